#!/usr/bin/env bash
# The program under a range of address-space limits (ulimit -v) in a real X server. Each run
# must, within 10 s, either show its window normally or end with exit status 255 after the
# fatal-error text (on standard error, or in the "错误" box, which the test dismisses). It
# must never hang and never end by a signal. The one end accepted besides: the dynamic loader
# refusing to map a library (status 127), which happens before any code of the program runs.
# Usage: low_memory_test.sh path/to/zendrel [limits in MiB...]   (default 60 70 ... 200)
set -uo pipefail

program=$(realpath "${1:?usage: low_memory_test.sh path/to/zendrel [MiB...]}")
shift
limits=("$@")
[ ${#limits[@]} -gt 0 ] || limits=($(seq 60 10 200))
for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
app_pid=
. "$(dirname "$0")/../../../scripts/x-session.sh"
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
  xSessionStop
  rm -rf "$work"
}
trap cleanup EXIT

xSessionStart || { echo "FAIL: no X session"; exit 1; }
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Every condition must hold (xdotool matches any one by default).
visibleWindow() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1; }

failures=0
for mib in "${limits[@]}"; do
  (ulimit -v $((mib * 1024)) && exec "$program") >"$work/out" 2>"$work/err" &
  app_pid=$!
  outcome= status=
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      wait "$app_pid"; status=$?; outcome=ended; break
    fi
    if [ -n "$(visibleWindow "$app_pid" '^Zendrel1\.0$')" ]; then outcome=started; break; fi
    if box=$(visibleWindow "$app_pid" '^错误$') && [ -n "$box" ]; then
      # The fatal-error box: dismissed with Return as a user would (sent to the box itself if
      # the focus did not go there); the program must then end.
      outcome="a box that did not end the program"
      for attempt in 1 2 3; do
        xdotool windowfocus --sync "$box" 2>/dev/null; xdotool key Return 2>/dev/null
        xdotool key --window "$box" Return 2>/dev/null
        if timeout 2 tail --pid="$app_pid" -f /dev/null; then
          wait "$app_pid"; status=$?; outcome="ended after the box"; break
        fi
      done
      break
    fi
    sleep 0.1
  done
  verdict=ok
  case "$outcome" in
    started)
      kill -KILL "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null
      detail="started normally" ;;
    "a box that did not end the program")
      kill -KILL "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null
      verdict=FAIL detail="$outcome" ;;
    ended*)
      detail="$outcome with status $status"
      if [ "$status" -eq 255 ]; then
        if [ "$outcome" = ended ] && ! grep -q '运行时出错!' "$work/err"; then
          verdict=FAIL detail="$detail but without the fatal-error text on standard error"
        fi
      elif [ "$status" -eq 127 ] && grep -q 'error while loading shared libraries' "$work/err"; then
        detail="$detail: the dynamic loader could not map a library (before the program runs)"
      else
        verdict=FAIL
      fi ;;
    *)
      # What it waits for: its threads, and whether it has any window at all.
      threads=$(ps -L -o comm=,wchan= -p "$app_pid" 2>/dev/null | tr -s ' ' | paste -sd ';')
      windows=$(xdotool search --pid "$app_pid" 2>/dev/null | wc -l)
      kill -KILL "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null
      verdict=FAIL
      detail="neither a window nor an end after 10 s: hanging (threads: $threads; windows: $windows)" ;;
  esac
  app_pid=
  echo "$verdict: ulimit -v $((mib * 1024)) ($mib MiB): $detail"
  if [ "$verdict" = FAIL ]; then
    failures=$((failures + 1))
    head -n5 "$work/err" | sed 's/^/  stderr: /'
  fi
done
[ "$failures" -eq 0 ] && echo "PASS: every limit ends with status 255 or starts normally"
exit $((failures > 0))
