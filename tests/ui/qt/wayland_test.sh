#!/usr/bin/env bash
# The program on a Wayland desktop, under a headless weston.
# With XWayland: whether the desktop asks for Wayland (XDG_SESSION_TYPE=wayland) or the user
# does (QT_QPA_PLATFORM=wayland), the window must come up on the X11 side, where the window
# manager gets a fixed size and a close button only. For each of maximize, fullscreen and a
# resize the test starts the program, asks the window manager for it, checks that the window
# is alive in its normal state, closes it with Esc and expects exit status 0. Its size is
# reported, not checked: see below.
# Without XWayland: the window runs on Wayland itself; it must live through a few seconds
# without a protocol error and never ask for maximize (the Wayland traffic is read from the
# client library's debug log), and the toolkit must draw no title bar of its own: that title
# bar carries maximize and minimize buttons, and maximizing a fixed-size window is a protocol
# error that kills the connection. wayland_frame_probe runs the shell and its window, reports
# that frame from inside and closes the window with Esc: exit status 0.
# Usage: wayland_test.sh path/to/zendrel path/to/wayland_frame_probe path/to/describe_window
set -uo pipefail

usage="usage: wayland_test.sh path/to/zendrel path/to/wayland_frame_probe path/to/describe_window"
program=$(realpath "${1:?$usage}")
probe=$(realpath "${2:?$usage}")
# The outer size and the controls' extent, from the window description.
read -r _ outer_width outer_height _ extent_width extent_height < <("${3:?$usage}" | paste -sd' ')
for tool in weston Xwayland xdotool wmctrl xwininfo timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
weston_pid= app_pid=
cleanup() {
  for pid in $app_pid $weston_pid; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && grep -v 'wl_\|xdg_\|zwp_\|zxdg_\|wp_' "$work/app.log" | head -n 20 | sed 's/^/  zendrel: /'
  failures=$((failures + 1))
}

# Starts a headless weston on socket $1 with the extra options that follow; waits for it.
startWeston() {
  local socket=$1; shift
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1024 \
    --height=768 "$@" >"$work/weston-$socket.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0; sleep 0.1; done
  echo "FAIL: weston did not start"; cat "$work/weston-$socket.log"; exit 1
}
stopWeston() { kill "$weston_pid" 2>/dev/null; wait "$weston_pid" 2>/dev/null; weston_pid=; }

# Waits up to 10 s for the program to end; sets `status`.
awaitEnd() {
  status=
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then wait "$app_pid"; status=$?; app_pid=; return 0; fi
    sleep 0.1
  done
  return 1
}

clientSize() { xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }

# --- With XWayland ---------------------------------------------------------------------------
# Socket names of this run alone; XWayland picks a free X display itself.
x_socket=zendrel-x-$$ wayland_socket=zendrel-w-$$
startWeston "$x_socket" --xwayland
display=$(grep -o 'xserver listening on display :[0-9]*' "$work/weston-$x_socket.log" | grep -o ':[0-9]*$')
[ -n "$display" ] || { echo "FAIL: weston started no XWayland"; cat "$work/weston-$x_socket.log"; exit 1; }

requests=(
  "maximize|wmctrl -i -r WINDOW -b add,maximized_vert,maximized_horz"
  "fullscreen|wmctrl -i -r WINDOW -b add,fullscreen"
  "resize|wmctrl -i -r WINDOW -e 0,-1,-1,700,500"
)
for platformChoice in "desktop session" "QT_QPA_PLATFORM=wayland"; do
  for entry in "${requests[@]}"; do
    request=${entry%%|*} command=${entry#*|}
    what="XWayland, $platformChoice, $request"
    if [ "$platformChoice" = "desktop session" ]; then extra=(-u QT_QPA_PLATFORM); else extra=("$platformChoice"); fi
    env "${extra[@]}" WAYLAND_DISPLAY="$x_socket" DISPLAY="$display" XDG_SESSION_TYPE=wayland \
      "$program" >"$work/app.log" 2>&1 &
    app_pid=$!
    window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
      fail "$what: no X11 window titled Zendrel1.0 (the program did not use XWayland)"
      kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=
      continue
    fi
    DISPLAY=$display ${command//WINDOW/$window} 2>/dev/null
    sleep 1
    # The window must come back to (or stay in) its normal state. Its fixed size (a client area
    # between the controls' extent and the outer size, the window manager's frame deciding
    # where in between) comes back too in most runs, but it cannot be a check: weston's X window
    # manager now and then keeps the size it forced after the state is undone (about one run in
    # ten, after a maximize or a fullscreen), and as far as we can tell the program is not told:
    # asking for the fixed size again once the state is gone did not help. That size is
    # reported on a "note:" line.
    settled= resized=
    for _ in $(seq 100); do
      sleep 0.1
      kill -0 "$app_pid" 2>/dev/null || break
      size=$(DISPLAY=$display clientSize "$window")
      states=$(DISPLAY=$display xprop -id "$window" _NET_WM_STATE 2>/dev/null)
      width=${size%x*} height=${size#*x}
      grep -q 'MAXIMIZED\|FULLSCREEN' <<<"$states" && continue
      settled=yes
      if [ "${width:-0}" -ge "$extent_width" ] && [ "$width" -le "$outer_width" ] &&
         [ "${height:-0}" -ge "$extent_height" ] && [ "$height" -le "$outer_height" ]; then
        resized=
        break
      fi
      resized=$size
    done
    if ! kill -0 "$app_pid" 2>/dev/null; then
      awaitEnd; fail "$what: the program ended with status $status after the request"; continue
    fi
    if [ -z "$settled" ]; then
      fail "$what: the window stays maximized or fullscreen ($states)"
      kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=
      continue
    fi
    [ -z "$resized" ] ||
      echo "note: $what: weston's window manager kept the size $resized, not the fixed size"
    # Sent to the window itself: a headless weston has no keyboard that could focus it.
    DISPLAY=$display xdotool key --window "$window" Escape 2>/dev/null
    if ! awaitEnd; then
      fail "$what: Esc did not end the program"
      kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=
    elif [ "$status" -ne 0 ]; then
      fail "$what: exit status $status after Esc, not 0"
    else
      echo "ok: $what: normal state at $size, exit status 0 after Esc"
    fi
  done
done
stopWeston

# --- Without XWayland ------------------------------------------------------------------------
startWeston "$wayland_socket"
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$wayland_socket" XDG_SESSION_TYPE=wayland \
  WAYLAND_DEBUG=1 "$program" >"$work/app.log" 2>&1 &
app_pid=$!
what="Wayland without XWayland"
shown=
for _ in $(seq 100); do
  grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/app.log" && { shown=yes; break; }
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
sleep 3
if [ -z "$shown" ]; then
  fail "$what: the window never appeared"
elif ! kill -0 "$app_pid" 2>/dev/null; then
  awaitEnd; fail "$what: the program ended with status $status"
elif grep -q 'set_maximized\|set_fullscreen' "$work/app.log"; then
  fail "$what: the program asked for maximize or fullscreen"
else
  echo "ok: $what: alive after 3 s, never asked for maximize or fullscreen"
fi
kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=

env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$wayland_socket" XDG_SESSION_TYPE=wayland \
  timeout 20 "$probe" >"$work/probe.out" 2>"$work/app.log"
status=$?
frame=$(grep -o '^frame .*' "$work/probe.out")
if [ "$frame" != "frame 0 0 0 0" ]; then
  fail "$what: the toolkit draws its own title bar, with maximize (${frame:-no frame reported})"
elif [ "$status" -ne 0 ]; then
  fail "$what: exit status $status after Esc, not 0"
else
  echo "ok: $what: no title bar of the toolkit's own, exit status 0 after Esc"
fi
stopWeston

[ "$failures" -eq 0 ] && echo "PASS: the window comes back to its normal state and ends with status 0 under Wayland"
exit $((failures > 0))
