# Sourced by the Windows scripts: an Xvfb display with a window manager and a private Wine
# prefix with its server running, so that Windows programs and tests run under Wine as on a
# desktop, without touching ~/.wine.
#
#   wineSessionStart PREFIX_DIR   starts Xvfb (1024 x 768), openbox and the Wine server,
#                                 creating and preparing the prefix on first use (10-15 s)
#   wineSessionStop               ends the Wine server, openbox and Xvfb (also run on exit)
#
# The prefix is prepared once: Tahoma and Marlett copied into its Fonts folder, SimSun replaced
# by WenQuanYi Micro Hei so that Chinese texts have glyphs, and Wine's own window frames
# (Decorated=N), so that an X window is a Windows window's outer rectangle.

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
unset WAYLAND_DISPLAY

wine_session_xvfb=
wine_session_wm=
wine_session_dir=

wineSessionStop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  local pid
  for pid in $wine_session_wm $wine_session_xvfb; do kill "$pid" 2>/dev/null || true; done
  wine_session_wm= wine_session_xvfb=
  if [ -n "$wine_session_dir" ]; then rm -rf "$wine_session_dir"; fi
  wine_session_dir=
}

wineSessionStart() {
  local prefix=$1
  mkdir -p "$prefix"
  export WINEPREFIX
  WINEPREFIX=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
  trap wineSessionStop EXIT

  wine_session_dir=$(mktemp -d)
  exec {display_fd}>"$wine_session_dir/display"
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$wine_session_dir/xvfb.log" 2>&1 &
  wine_session_xvfb=$!
  exec {display_fd}>&-
  local _
  for _ in $(seq 100); do [ -s "$wine_session_dir/display" ] && break; sleep 0.1; done
  if [ ! -s "$wine_session_dir/display" ]; then
    echo "Xvfb did not start: $(cat "$wine_session_dir/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$wine_session_dir/display")
  # Activation by xdotool and switching between windows go through the window manager.
  openbox >"$wine_session_dir/openbox.log" 2>&1 &
  wine_session_wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done

  local fresh=0
  [ -f "$WINEPREFIX/system.reg" ] || fresh=1
  # The server first: Wine stalls when parallel tests race to start it.
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1
  if [ "$fresh" -eq 1 ]; then
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
      /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"SimSun"="WenQuanYi Micro Hei"' '' \
      '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
      '"Decorated"="N"' '' >"$wine_session_dir/prefix.reg"
    # The server holds the registry; it writes it into the prefix when it ends.
    wine regedit /S "$(winepath -w "$wine_session_dir/prefix.reg")" </dev/null >/dev/null 2>&1
  fi
}
