#!/usr/bin/env bash
# The real window under Xvfb with a window manager: start zendrel (with toolkit options it
# must ignore), wait for "Zendrel1.0", type 1 Tab, open the operator list and dismiss it with
# Esc (the window must stay), Tab 2 Return as a person would, copy the result box to the
# clipboard, expect "3", press Esc, expect exit status 0; then once more,
# closed by the window manager. Also checks the outer size, the centred place and the
# working directory. Every wait has a time limit.
# Usage: smoke_test.sh path/to/zendrel path/to/describe_window
set -uo pipefail

program=$(realpath "${1:?usage: smoke_test.sh path/to/zendrel path/to/describe_window}")
# The outer size and the controls' extent, from the window description.
read -r _ outer_width outer_height _ extent_width extent_height < <("${2:?no describe_window}" | paste -sd' ')
for tool in Xvfb openbox xdotool xclip xprop xwininfo timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
app_pid=
. "$(dirname "$0")/../../../scripts/x-session.sh"
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  xSessionStop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && sed "s/^/zendrel: /" "$work/app.log"
  exit 1
}

xSessionStart --window-manager || fail "no X session"
unset QT_QPA_PLATFORM

cd "$work"
"$program" -qwindowtitle X -reverse -style windows >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window titled Zendrel1.0 appeared"
timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be activated"
isActive() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
waitFor 10 isActive || fail "the window did not become active"

# Frame and client as the window manager sees them: the outer size, centred.
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
info=$(xwininfo -id "$window")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
WIDTH=$(awk '/^ *Width:/ {print $2}' <<<"$info")
HEIGHT=$(awk '/^ *Height:/ {print $2}' <<<"$info")
outer_w=$((WIDTH + left + right)) outer_h=$((HEIGHT + top + bottom))
[ "$outer_w" -eq "$outer_width" ] && [ "$outer_h" -eq "$outer_height" ] ||
  fail "outer size ${outer_w}x${outer_h}, not ${outer_width}x${outer_height}"
[ "$WIDTH" -ge "$extent_width" ] && [ "$HEIGHT" -ge "$extent_height" ] ||
  fail "client area ${WIDTH}x${HEIGHT} clips the controls (${extent_width}x${extent_height})"
frame_x=$((X - left)) frame_y=$((Y - top))
[ "$frame_x" -eq $(((1024 - outer_width) / 2)) ] && [ "$frame_y" -eq $(((768 - outer_height) / 2)) ] ||
  fail "window at ${frame_x},${frame_y}, not centred"

# The working directory is the program's directory, wherever it was started.
[ "$(readlink "/proc/$app_pid/cwd")" = "$(cd "$(dirname "$program")" && pwd -P)" ] ||
  fail "working directory $(readlink "/proc/$app_pid/cwd")"

xdotool type --delay 50 1
xdotool key --delay 50 Tab
# Esc on the open operator list closes the list only; the window and what was typed stay. (Had
# the list not opened, that Esc would have ended the program.)
visibleWindows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
windows_before=$(visibleWindows)
xdotool key alt+Down
listOpen() { [ "$(visibleWindows)" -gt "$windows_before" ]; }
waitFor 10 listOpen || fail "Alt+Down did not open the operator list"
xdotool key Escape
listClosed() { ! listOpen; }
waitFor 10 listClosed || fail "Esc did not close the open operator list"
kill -0 "$app_pid" 2>/dev/null || fail "Esc on the open operator list ended the program"
xdotool key --delay 50 Tab
xdotool type --delay 50 2
xdotool key --delay 50 Return
# Tab to the result box, select all of it and copy it, as a person would.
xdotool key --delay 50 Tab ctrl+a ctrl+c
clipboardHolds() { [ "$(timeout 1 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
waitFor 5 clipboardHolds 3
result=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
[ "$result" = "3" ] || fail "the result box shows '$result', not '3'"

# Ends the program with a key and expects exit status 0.
expect_clean_exit() {
  local key=$1 status=
  xdotool key "$key"
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then wait "$app_pid"; status=$?; break; fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "the program did not end after $key"
  app_pid=
  [ "$status" -eq 0 ] || fail "exit status $status after $key, not 0"
}
expect_clean_exit Escape

# Closed by the window manager (its Close shortcut), the program ends the same way.
"$program" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no window on the second start"
timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be activated"
waitFor 10 isActive || fail "the window did not become active"
expect_clean_exit alt+F4

echo "PASS: 1 + 2 = $result, outer ${outer_w}x${outer_h}, client ${WIDTH}x${HEIGHT}, exit status 0 after Esc and after Close"
