#!/usr/bin/env bash
# The program where no window can be created: no display at all, an X display or a Wayland
# socket that nobody serves, a platform plugin that does not exist. Each case must end within
# 10 s with exit status 255 and the fatal-error text on standard error (no box can be shown),
# never with the toolkit's own abort.
# Usage: start_failure_test.sh path/to/zendrel
set -uo pipefail

program=$(realpath "${1:?usage: start_failure_test.sh path/to/zendrel}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# label | environment settings (env(1) syntax: the unsettings -u NAME first)
cases=(
  "no display|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
  "X display nobody serves|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711"
  "Wayland socket nobody serves|-u DISPLAY WAYLAND_DISPLAY=zendrel-none QT_QPA_PLATFORM=wayland"
  "missing platform plugin|QT_QPA_PLATFORM=zendrel-missing-plugin"
)

failures=0
for entry in "${cases[@]}"; do
  label=${entry%%|*}
  read -ra settings <<<"${entry#*|}"
  env "${settings[@]}" XDG_RUNTIME_DIR="$work/runtime" timeout -s KILL 10 "$program" \
    >"$work/out" 2>"$work/err"
  status=$?
  problem=
  if [ "$status" -ne 255 ]; then
    problem="exit status $status, not 255"
  elif ! grep -q '运行时出错!' "$work/err" || ! grep -q '错误信息：载入启动窗口失败' "$work/err"; then
    problem="standard error lacks the fatal-error text"
  elif grep -q 'Reinstalling the application' "$work/err"; then
    problem="the toolkit's own abort text reached standard error"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL: $label: $problem"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  else
    echo "ok: $label"
  fi
done
[ "$failures" -eq 0 ] && echo "PASS: every start without a usable display ends with status 255"
exit $((failures > 0))
