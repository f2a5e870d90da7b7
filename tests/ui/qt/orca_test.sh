#!/usr/bin/env bash
# What a blind user hears: the screen reader itself (Orca) listens to the program in a private
# X display on a private session bus, with speech-dispatcher speaking to a null audio device,
# and orca_test.py drives the window by keyboard and checks what Orca says at each step.
# Nothing here touches the screen reader or speech server of anyone else on the machine: every
# process runs on the private buses with private XDG directories and is ended by its own id.
# Usage: orca_test.sh path/to/zendrel [locale]   (default zh_CN.UTF-8)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb openbox xdotool dbus-run-session dbus-send speech-dispatcher "$launcher" \
            /usr/bin/orca /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

if [ "${1:-}" != --inside ]; then
  program=$(realpath "${1:?usage: orca_test.sh path/to/zendrel [locale]}")
  language=${2:-zh_CN.UTF-8}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime"
  mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache"
  env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
      XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" ZENDREL_WORK="$work" \
      LANG="$language" LANGUAGE= LC_ALL="$language" \
    timeout -s KILL 170 dbus-run-session -- "$0" --inside "$program" 2>&1 |
    grep -v 'dbus-daemon\|Failed to set fd limit\|SpiRegistry daemon'
  status=${PIPESTATUS[0]}
  # The whole transcript, for a reader of a failure or of the log.
  [ -n "${ZENDREL_ORCA_TRANSCRIPT:-}" ] && cp "$work/orca.log" "$ZENDREL_ORCA_TRANSCRIPT"
  exit "$status"
fi

# Inside the private session bus.
program=$2
bus_pid= speech_pid=
. "$here/../../../scripts/x-session.sh"
cleanup() {
  for pid in $speech_pid $bus_pid; do kill "$pid" 2>/dev/null; done
  xSessionStop
  wait 2>/dev/null
}
trap cleanup EXIT
# Keyboard focus follows activation through a window manager, as on a desktop.
xSessionStart --window-manager || exit 1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

"$launcher" --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
waitFor 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress || { echo "FAIL: the accessibility bus did not start"; exit 1; }

# speech-dispatcher blocks its client after the first utterance when it cannot play it, so it
# plays to libao's null device; it runs in the foreground on the private runtime directory.
speech_config="$XDG_CONFIG_HOME/speech-dispatcher"
mkdir -p "$speech_config"
cp -r /etc/speech-dispatcher/. "$speech_config/"
printf '\nAudioOutputMethod "libao"\nDefaultModule espeak-ng\n' >>"$speech_config/speechd.conf"
printf 'default_driver=null\n' >"$HOME/.libao"
speech-dispatcher --run-single --timeout 0 --config-dir "$speech_config" \
  --log-dir "$ZENDREL_WORK" >"$ZENDREL_WORK/speechd.out" 2>&1 &
speech_pid=$!
waitFor 10 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
  { echo "FAIL: speech-dispatcher did not start: $(cat "$ZENDREL_WORK/speechd.out")"; exit 1; }

/usr/bin/python3 "$here/orca_test.py" "$program" "$ZENDREL_WORK"
