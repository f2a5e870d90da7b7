# Sourced by the Windows scripts: an Xvfb display with a window manager and a private Wine
# prefix with its server running, so that Windows programs and tests run under Wine as on a
# desktop, without touching ~/.wine.
#
#   wineSessionStart PREFIX_DIR   starts an X session (x-session.sh: 1024 x 768, openbox) and
#                                 the Wine server, creating and preparing the prefix on first
#                                 use (10-15 s)
#   wineSessionStop               ends the Wine server, openbox and Xvfb (also run on exit)
#
# The prefix is prepared once: Tahoma and Marlett copied into its Fonts folder, SimSun replaced
# by WenQuanYi Micro Hei so that Chinese texts have glyphs, and Wine's own window frames
# (Decorated=N), so that an X window is a Windows window's outer rectangle.

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
unset WAYLAND_DISPLAY

wine_session_dir=
. "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"

wineSessionStop() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  xSessionStop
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
  xSessionStart --window-manager || return 1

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
