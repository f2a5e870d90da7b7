# Sourced by the tests and scripts that need a desktop: a private Xvfb display, optionally with
# a window manager, on a display number that Xvfb itself picks as free, so that runs on one
# machine never collide.
#
#   xSessionStart [--window-manager] [--screen WxH]
#                       starts Xvfb (default 1024x768) and, if asked, openbox; exports DISPLAY
#                       and returns once the server (and the window manager) answer
#   xSessionStop        ends both (also run on exit unless the caller sets its own trap)
#   waitFor SECONDS COMMAND...
#                       runs COMMAND every 0.05 s until it succeeds; fails after SECONDS
#
# Fails with a message on standard error when the server or the window manager do not start
# (after one more try).

x_session_xvfb=
x_session_wm=
x_session_dir=

xSessionStop() {
  local pid
  for pid in $x_session_wm $x_session_xvfb; do kill "$pid" 2>/dev/null || true; done
  for pid in $x_session_wm $x_session_xvfb; do wait "$pid" 2>/dev/null || true; done
  x_session_wm= x_session_xvfb=
  if [ -n "$x_session_dir" ]; then rm -rf "$x_session_dir"; fi
  x_session_dir=
}

waitFor() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

xSessionStart() {
  # Another run starting X servers at the same moment can make one start fail; one more try
  # then, said on standard error.
  xSessionStartOnce "$@" && return 0
  xSessionStop
  echo "xSessionStart: trying once more" >&2
  xSessionStartOnce "$@"
}

xSessionStartOnce() {
  local manager=0 screen=1024x768
  while [ $# -gt 0 ]; do
    case $1 in
      --window-manager) manager=1 ;;
      --screen) screen=$2; shift ;;
      *) echo "xSessionStart: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  x_session_dir=$(mktemp -d)
  local display_fd
  exec {display_fd}>"$x_session_dir/display"
  Xvfb -displayfd "$display_fd" -screen 0 "${screen}x24" -nolisten tcp >"$x_session_dir/xvfb.log" 2>&1 &
  x_session_xvfb=$!
  exec {display_fd}>&-
  if ! waitFor 10 test -s "$x_session_dir/display"; then
    echo "Xvfb did not start: $(cat "$x_session_dir/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$x_session_dir/display")
  unset WAYLAND_DISPLAY
  if [ "$manager" -eq 1 ]; then
    # Activation by xdotool and switching between windows go through the window manager.
    openbox >"$x_session_dir/openbox.log" 2>&1 &
    x_session_wm=$!
    if ! waitFor 10 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"; then
      echo "openbox did not start: $(cat "$x_session_dir/openbox.log")" >&2
      return 1
    fi
  fi
}
