#!/usr/bin/env bash
# The real zendrel.exe under Wine on Xvfb, driven as a person would with the keyboard: the
# smoke test's calculation, full-width operands pasted through the clipboard, the operator
# chosen with the arrow keys, the Tab ring both ways, Enter in box 2 with each modifier against
# Enter elsewhere, Space on the button, the focus kept across a switch to another window, Esc
# and Alt+F4 ending with status 0, the window 380 x 250 and centred; at 144 dpi (150 %) the
# window 570 x 375, centred, calculating and showing the longest result text. Boxes are read by
# selecting their text and copying it. Keys reach Wine in the order they are pressed, so a key
# waits for nothing; where the next step depends on a state outside that order (the input
# focus after an activation, the clipboard, a window or a process), it waits for that state.
# Every wait has a time limit.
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
key() { xdotool key --delay 80 "$@"; }
scripts=$(dirname "$0")/../../../scripts
. "$scripts/x-session.sh"  # waitFor
# Starts a Windows program, retrying only Wine's own failure to start it.
wine_run=$(realpath "$scripts/wine-run")

# Starts the program (with arguments it must ignore) from another directory, through the
# launcher in $launch; sets $window to its window once that is shown and active.
launch=("$wine_run")
start() {
  local before
  before=$(xdotool search --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | sort)
  (cd "$work" && exec "${launch[@]}" "$program" "$@") >>"$work/app.log" 2>&1 &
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
  # Keys go where the X input focus is.
  waitFor 10 sh -c "[ \"\$(xdotool getwindowfocus)\" = $1 ]" || fail "window $1 did not get the input focus"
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
  clipboardHolds() { [ "$(timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)" = "$1" ]; }
  waitFor 10 clipboardHolds "$1" || fail "the clipboard does not hold '$1'"
  key End shift+Home ctrl+v
}

expect_result() {
  local what=$1 want=$2 got
  got=$(read_box)
  [ "$got" = "$want" ] || fail "$what: the box shows '$got', not '$want'"
  echo "ok: $what -> $want"
}

# The window is the outer rectangle (Wine draws the frame): 380 x 250 at 96 dpi, each length
# scaled by DPI/96 (rounded to nearest) at other DPIs, centred on 1024 x 768 by its scaled size.
expect_outer() {
  local dpi=$1 info X Y W H
  local width=$(((380 * dpi + 48) / 96)) height=$(((250 * dpi + 48) / 96))
  info=$(xwininfo -id "$window")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  W=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  H=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  [ "$W" -eq "$width" ] && [ "$H" -eq "$height" ] || fail "outer size ${W}x${H} at $dpi dpi, not ${width}x${height}"
  [ "$X" -eq $(((1024 - width) / 2)) ] && [ "$Y" -eq $(((768 - height) / 2)) ] ||
    fail "window at $X,$Y at $dpi dpi, not centred"
  echo "ok: outer ${W}x${H} at $X,$Y at $dpi dpi"
}

start -x /nonexistent --anything
app_pid=$started_pid
expect_outer 96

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
# (The program's windows by their class, which Wine names after the program: $app_pid is the
# launcher's, not Wine's.)
program_class="^$(basename "$program" | sed 's/[.]/[.]/g')\$"
windows_before=$(xdotool search --onlyvisible --classname "$program_class" 2>/dev/null | wc -l)
key alt+Down
listOpen() { [ "$(xdotool search --onlyvisible --classname "$program_class" 2>/dev/null | wc -l)" -gt "$windows_before" ]; }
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

# At 144 dpi (150 %), as a Chinese laptop runs it: the scaled window calculates and shows the
# longest kind of result text, -1 / 3e300.
launch=("$(realpath "$(dirname "$0")/at_dpi.sh")" 144)
start
app_pid=$started_pid
expect_outer 144
xdotool type --delay 80 -- -1
key Tab Down Down Down Tab
xdotool type --delay 80 3e300
key Return Tab
expect_result "-1 / 3e300 at 144 dpi" "-3.333333333333e-301"
if [ -n "${ZENDREL_WINDOW_SCREENSHOT:-}" ]; then xwd -id "$window" -silent >"$ZENDREL_WINDOW_SCREENSHOT"; fi
expect_clean_exit "$app_pid" Escape
app_pid=
echo "ok: at 144 dpi Esc ends the program with status 0"

echo "PASS: calculations, Tab ring, Enter, Space, focus memory, Esc and Alt+F4, geometry at 96 and 144 dpi"
