#!/usr/bin/env bash
# The window as a screen reader sees it: the program runs in Xvfb on a private session bus
# with the accessibility bus and its registry, switched on as a screen reader switches it on;
# accessibility_test.py then reads the accessible tree and counts announcements.
# Usage: accessibility_test.sh path/to/zendrel
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-run-session dbus-send "$launcher" /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "FAIL: python3-pyatspi is not installed"; exit 1; }

if [ "${1:-}" != --inside ]; then
  program=$(realpath "${1:?usage: accessibility_test.sh path/to/zendrel}")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" ZENDREL_WORK="$work" \
    timeout -s KILL 90 dbus-run-session -- "$0" --inside "$program" 2>&1 |
    grep -v 'dbus-daemon\|Failed to set fd limit\|SpiRegistry daemon'
  exit "${PIPESTATUS[0]}"
fi

# Inside the private session bus.
program=$2
app_pid= bus_pid=
. "$here/../../../scripts/x-session.sh"
cleanup() { for pid in $app_pid $bus_pid; do kill "$pid" 2>/dev/null; done; xSessionStop; wait 2>/dev/null; }
trap cleanup EXIT
xSessionStart || exit 1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

"$launcher" --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null 2>&1 && break
  sleep 0.1
done

"$program" >"$ZENDREL_WORK/app.log" 2>&1 &
app_pid=$!
/usr/bin/python3 "$here/accessibility_test.py"
