#!/usr/bin/env bash
# The real zendrel.exe under Wine on Xvfb, driven as a person would with the keyboard: the
# smoke test's calculation, full-width operands pasted through the clipboard, the operator
# chosen with the arrow keys, the Tab ring both ways, Enter in box 2 with each modifier against
# Enter elsewhere, Space on the button, the focus kept across a switch to another window, Esc
# and Alt+F4 ending with status 0, the window 380 x 250 and centred. Boxes are read by
# selecting their text and copying it. Every wait has a time limit.
# Run from scripts/test-windows, which provides DISPLAY (1024 x 768, openbox) and WINEPREFIX.
# Usage: window_test.sh path/to/zendrel.exe
set -uo pipefail

program=$(realpath "${1:?usage: window_test.sh path/to/zendrel.exe}")
for tool in wine xdotool xclip xwininfo timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
if [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  echo "FAIL: needs the display and Wine prefix of scripts/test-windows"
  exit 1
fi

work=$(mktemp -d)
app_pid= other_pid=
cleanup() {
  for pid in $app_pid $other_pid; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/app.log" ] && sed "s/^/zendrel.exe: /" "$work/app.log"
  exit 1
}
key() { xdotool key --delay 80 "$@"; sleep 0.15; }
. "$(dirname "$0")/../../../scripts/x-session.sh"  # waitFor

# Starts the program (with arguments it must ignore) from another directory; sets $window to
# its window once that is shown and active.
start() {
  local before
  before=$(xdotool search --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | sort)
  (cd "$work" && exec wine "$program" "$@") >>"$work/app.log" 2>&1 &
  started_pid=$!
  window=
  for _ in $(seq 300); do
    window=$(comm -13 <(echo "$before") \
      <(xdotool search --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | sort) | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled Zendrel1.0 appeared"
  activate "$window"
}

activate() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "window $1 could not be activated"
  sleep 0.5
}

# Ends the program with a key and expects exit status 0.
expect_clean_exit() {
  local pid=$1 keys=$2 status=
  key "$keys"
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; status=$?; break; fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "the program did not end after $keys"
  [ "$status" -eq 0 ] || fail "exit status $status after $keys, not 0"
}

# The text of the focused edit box: selected and copied, then read from the clipboard.
read_box() {
  local text
  printf 'unchanged' | xclip -selection clipboard -i
  key End shift+Home ctrl+c
  for _ in $(seq 30); do
    text=$(timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
    [ "$text" != unchanged ] && break
    sleep 0.1
  done
  printf '%s' "$text"
}

# Replaces the focused box's text by pasting it.
paste_text() {
  printf '%s' "$1" | xclip -selection clipboard -i
  sleep 0.2
  key End shift+Home ctrl+v
}

expect_result() {
  local what=$1 want=$2 got
  got=$(read_box)
  [ "$got" = "$want" ] || fail "$what: the box shows '$got', not '$want'"
  echo "ok: $what -> $want"
}

start -x /nonexistent --anything
app_pid=$started_pid

# The window is the outer rectangle (Wine draws the frame): 380 x 250, centred on 1024 x 768.
info=$(xwininfo -id "$window")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
[ "$W" -eq 380 ] && [ "$H" -eq 250 ] || fail "outer size ${W}x${H}, not 380x250"
[ "$X" -eq $(((1024 - 380) / 2)) ] && [ "$Y" -eq $(((768 - 250) / 2)) ] || fail "window at $X,$Y, not centred"
echo "ok: outer 380x250 at $X,$Y"

# The smoke test's calculation, typed. The focus starts in box 1; Tab passes the operator list.
xdotool type --delay 80 1
key Tab Tab
xdotool type --delay 80 2
key Return
key Tab
expect_result "1 + 2 with Enter in box 2" 3

# Tab from the result box: the button, then round to box 1.
key Tab Tab
expect_result "Tab from the result box over the button to box 1" 1

# Shift+Tab from box 1 reaches the button; Space clicks it; Shift+Tab goes on to box 3.
key End
xdotool type --delay 80 0
key shift+Tab space shift+Tab
expect_result "Space on the button after Shift+Tab from box 1 (10 + 2)" 12

# Full-width operands pasted, the operator chosen with the arrow keys: "１２ａｂｃ" * "０．５".
key shift+Tab shift+Tab shift+Tab
paste_text "１２ａｂｃ"
key Tab Down Down Tab
paste_text "０．５"
key Return Tab
expect_result "full-width 12abc * 0.5" 6

# Enter elsewhere raises nothing: the result box keeps what was typed into it.
key End
xdotool type --delay 80 x
key Return Tab Return Tab Return Tab Return Tab Tab
expect_result "Enter in box 3, on the button, in box 1 and in the operator list" 6x

# Enter in box 2 calculates with every modifier and from the keypad.
for variant in Return ctrl+Return shift+Return alt+Return KP_Enter; do
  key End
  xdotool type --delay 80 x
  key shift+Tab "$variant" Tab
  expect_result "$variant in box 2" 6
done

# The focus comes back to box 2 after a switch to another window and back.
key shift+Tab
start
other_pid=$started_pid
other_window=$window
activate "$(xdotool search --onlyvisible --name '^Zendrel1\.0$' | grep -vx "$other_window" | head -n1)"
key End
xdotool type --delay 80 1
key Return Tab
expect_result "typing into box 2 after switching away and back (12 * 0.51)" 6.12

# Esc ends the other program from box 1 and this one from the operator list, each with 0.
activate "$other_window"
expect_clean_exit "$other_pid" Escape
other_pid=
echo "ok: Esc in box 1 ends the program with status 0"
activate "$(xdotool search --onlyvisible --name '^Zendrel1\.0$' | head -n1)"
key shift+Tab shift+Tab
# Esc on the open operator list closes the list only; the window and what was typed stay. (Had
# the list not opened, that Esc would have ended the program.)
windows_before=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)
key alt+Down
listOpen() { [ "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -gt "$windows_before" ]; }
waitFor 10 listOpen || fail "Alt+Down did not open the operator list"
key Escape
listClosed() { ! listOpen; }
waitFor 10 listClosed || fail "Esc did not close the open operator list"
kill -0 "$app_pid" 2>/dev/null || fail "Esc on the open operator list ended the program"
key shift+Tab
expect_result "box 1 after Esc on the open list" "１２ａｂｃ"
echo "ok: Esc on the open operator list closes the list and keeps the window"
key Tab
expect_clean_exit "$app_pid" Escape
app_pid=
echo "ok: Esc in the operator list ends the program with status 0"

# Alt+F4, the platform's shortcut for Close, ends it the same way.
start
app_pid=$started_pid
expect_clean_exit "$app_pid" alt+F4
app_pid=
echo "ok: Alt+F4 ends the program with status 0"

echo "PASS: calculations, Tab ring, Enter, Space, focus memory, Esc and Alt+F4, geometry"
