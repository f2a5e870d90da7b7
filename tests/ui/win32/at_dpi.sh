#!/usr/bin/env bash
# Runs a Windows program as on a screen of DPI dots per inch: the Wine prefix's LogPixels (what
# Windows' display scaling sets) for the run, 96 again afterwards, also when this script is
# ended early. The program gets no standard input.
# Usage: at_dpi.sh DPI PROGRAM [ARGUMENTS...]   (with the WINEPREFIX of scripts/test-windows)
set -uo pipefail
dpi=${1:?usage: at_dpi.sh DPI PROGRAM [ARGUMENTS...]}
shift
setDpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
}
setDpi "$dpi" || { echo "FAIL: LogPixels could not be set to $dpi"; exit 1; }
trap 'setDpi 96' EXIT
"$(dirname "$0")/../../../scripts/wine-run" "$@" &
program=$!
trap 'kill "$program" 2>/dev/null; exit 143' TERM INT
wait "$program"
