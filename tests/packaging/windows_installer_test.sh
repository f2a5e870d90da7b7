#!/usr/bin/env bash
# The Windows installer and zip under Wine, used as a person on this system would use them, in a
# fresh prefix of the locale in LANG (C.UTF-8: an English system; zh_CN.UTF-8: a Chinese one,
# ANSI code page 936):
#   1. the installer in the system's language, walked through its pages with Enter, its finish
#      page starting Zendrel; the files, the shortcut and the Add/Remove Programs entry;
#   2. the calculator started from the shortcut's target, closed with Esc, status 0;
#   3. installing again without a folder keeps the remembered one; installing into another
#      folder (Chinese characters and spaces) and then a third moves the install: one copy,
#      one shortcut, one entry, and the folders an install created gone with it;
#   4. uninstalling while Zendrel runs: silently it stops with status 2 and removes nothing;
#      with its window it says so in the system's language, and after Zendrel is closed Retry
#      removes everything;
#   5. nothing left behind: folders, shortcut, entry, %TEMP%;
#   6. the zip unpacked into a Chinese path with spaces: both programs run from there.
# Usage: windows_installer_test.sh PREFIX_DIR SETUP.exe ZIP VERSION   (from scripts/package-windows)
set -uo pipefail

prefix_dir=$1
setup=$(realpath "$2")
zip=$(realpath "$3")
version=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/wine-session.sh"
rm -rf "$prefix_dir"
wineSessionStart "$prefix_dir" || exit 1

work=$(mktemp -d)
trap 'wineSessionStop; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok: $*"; }

drive_c=$WINEPREFIX/drive_c
start_menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
temp_dir=$(winepath -u "$(wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
[ -d "$temp_dir" ] || fail "no %TEMP% folder ($temp_dir)"

# What this system is: its ANSI code page, and the texts the installer must show on it.
acp=$("$root/scripts/wine-run" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' \
  /v ACP 2>/dev/null | tr -d '\r' | awk '$1 == "ACP" {print $3}')
case ${LANG:-} in
  zh_CN*)
    [ "$acp" = 936 ] || fail "the Chinese prefix has ANSI code page ${acp:-none}, not 936"
    setup_title="Zendrel $version 安装"
    uninstall_title="Zendrel $version 卸载"
    running_text="Zendrel 正在运行。请关闭 Zendrel，然后点“重试”继续卸载，或点“取消”退出，不删除任何文件。"
    ;;
  *)
    setup_title="Zendrel $version Setup"
    uninstall_title="Zendrel $version Uninstall"
    running_text="Zendrel is running. Close Zendrel, then choose Retry to uninstall, or Cancel to stop without removing anything."
    ;;
esac
echo "system: LANG=${LANG:-unset}, ANSI code page $acp"

# A registry key as text, read from an export (UTF-16), whatever the console's code page; fails
# when the key does not exist, with reg's message in $work/export.log.
exportKey() {
  local file=$work/export.reg
  rm -f "$file"
  # Through wine-run, which starts reg again when Wine failed to start it at all; the file's
  # Windows name by the Z: drive that every prefix maps to /, without starting winepath.
  "$root/scripts/wine-run" reg export "$1" "Z:${file//\//\\}" /y </dev/null \
    >"$work/export.log" 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}
# A key that must exist. Now and then, under Wine, reg fails to read a key that is there (seen
# right after an uninstaller stopped because Zendrel runs; the next read has it): such a failure
# is said on standard error and the key read once more, so that a key really missing still
# fails the check.
exportExistingKey() {
  exportKey "$1" && return 0
  echo "note: reg did not export $1 ($(tr -d '\r' <"$work/export.log" | tail -n 1));" \
    "reading it again" >&2
  sleep 1
  exportKey "$1"
}
# A value of the Add/Remove Programs entry ENTRY (its export): strings unescaped, DWORDs in
# decimal.
entry_value() {  # ENTRY NAME
  python3 -c '
import sys
prefix = "\"%s\"=" % sys.argv[1]
for line in sys.stdin:
    line = line.rstrip("\n")
    if line.startswith(prefix):
        value = line[len(prefix):]
        if value.startswith("dword:"):
            print(int(value[6:], 16))
        else:
            print(value[1:-1].replace("\\\"", "\"").replace("\\\\", "\\"))
' "$2" <<<"$1"
}
expectValue() {  # ENTRY NAME VALUE
  local value
  value=$(entry_value "$1" "$2")
  [ "$value" = "$3" ] || fail "$2 is '$value', not '$3'"
}
unix_path() { printf '%s\n' "$drive_c/$(printf '%s' "${1#C:\\}" | tr '\\' '/')"; }

# Runs a Windows program and waits for its end; NSIS takes /D= and _?= only unquoted, so a
# folder with spaces is handed over as several words.
run_with_folder() {
  local program=$1 switch=$2 folder=$3
  shift 3
  local words
  read -ra words <<<"$switch$folder"
  wine "$program" "$@" "${words[@]}" </dev/null >/dev/null 2>&1
}

waitForWindow() {  # NAME_REGEX -> the window id on standard output
  local id=
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] && echo "$id"
}
windowGone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Esc on a Zendrel window until it is gone: a key that arrives before Wine has activated the
# window is pressed again.
closeWithEscape() {
  local window=$1
  for _ in $(seq 10); do
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key Escape
    waitFor 2 sh -c "! xwininfo -id $window 2>/dev/null | grep -q IsViewable" && return 0
  done
  return 1
}

# Starts zendrel.exe and expects its window, closed with Esc, to end it with status 0.
startAndClose() {
  local program=$1 what=$2 pid window status
  (cd "$work" && exec wine "$program" </dev/null >/dev/null 2>&1) &
  pid=$!
  window=$(waitForWindow '^Zendrel1\.0$') || fail "$what: no window"
  closeWithEscape "$window" || fail "$what: Esc did not close the window"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "$what: exit status $status after Esc"
  ok "$what: the window opened and Esc ended it with status 0"
}

# The shortcut's target as the shell link stores it (UTF-16 in its string data).
shortcutTarget() {
  python3 - "$1" <<'EOF'
import re, sys
data = open(sys.argv[1], "rb").read()
for start in (0, 1):
    text = data[start:].decode("utf-16-le", "replace")
    match = re.search(r"[A-Za-z]:\\[^\x00\ufffd]*?zendrel\.exe", text)
    if match:
        print(match.group(0))
        break
EOF
}

expected_sizes=$work/expected
mkdir -p "$expected_sizes" && (cd "$expected_sizes" && unzip -q "$zip")
shipped=$(ls "$expected_sizes"/*/)

# The state of a complete install in FOLDER.
expectInstalledIn() {
  local folder=$1 dir name total=0 size target shortcuts entries entry
  dir=$(unix_path "$folder")
  for name in $shipped uninstall.exe; do
    [ -f "$dir/$name" ] || fail "$folder\\$name is missing"
    total=$((total + $(stat -c %s "$dir/$name")))
  done
  for name in $shipped; do
    cmp -s "$dir/$name" "$expected_sizes"/*/"$name" || fail "the installed $name differs from the zip's"
  done
  [ "$(ls -A "$dir" | wc -l)" -eq $(($(wc -w <<<"$shipped") + 1)) ] ||
    fail "unexpected files in $folder: $(ls -A "$dir" | tr '\n' ' ')"
  shortcuts=$(ls "$start_menu" | grep -ci zendrel)
  [ "$shortcuts" -eq 1 ] || fail "$shortcuts Start-menu shortcuts, not one"
  target=$(shortcutTarget "$start_menu/Zendrel.lnk")
  [ "$target" = "$folder\\zendrel.exe" ] || fail "the shortcut points to '$target', not into $folder"
  entries=$(exportExistingKey "$uninstall_key" | grep -c '^"DisplayName"=".*Zendrel')
  [ "$entries" -eq 1 ] || fail "$entries Add/Remove Programs entries, not one"
  entry=$(exportExistingKey "$uninstall_key\\Zendrel") || fail "no Add/Remove Programs entry"
  expectValue "$entry" DisplayName "Zendrel $version"
  expectValue "$entry" DisplayVersion "$version"
  expectValue "$entry" InstallLocation "$folder"
  expectValue "$entry" DisplayIcon "$folder\\zendrel.exe,0"
  expectValue "$entry" UninstallString "\"$folder\\uninstall.exe\""
  size=$(($(entry_value "$entry" EstimatedSize)))
  [ "$size" -eq $(((total + 1023) / 1024)) ] ||
    fail "EstimatedSize is $size KiB, but the installed files take $(((total + 1023) / 1024)) KiB"
  ok "installed in $folder: $(wc -w <<<"$shipped") files and the uninstaller ($size KiB), one shortcut, one entry"
}

expectNothingOf() {  # FOLDER [CREATED_PARENT]
  local folder
  for folder in "$@"; do
    [ ! -e "$(unix_path "$folder")" ] || fail "left behind: $folder ($(ls -A "$(unix_path "$folder")" | tr '\n' ' '))"
  done
}

temp_before=$(ls -A "$temp_dir" 2>/dev/null)

# --- 1. The installer's pages, in the system's language, with Enter from the welcome page to the
# finish page, whose Enter starts Zendrel.
wine "$setup" </dev/null >/dev/null 2>&1 &
setup_pid=$!
installer=$(waitForWindow "^$setup_title") || fail "no installer window titled '$setup_title'"
ok "the installer speaks the system's language: '$setup_title'"
# A picture of the welcome page for the documentation, when asked for (xwd's format).
if [ -n "${ZENDREL_INSTALLER_SCREENSHOT:-}" ]; then
  sleep 2  # the page drawn completely: nothing to wait for from outside
  xwd -id "$installer" -silent >"$ZENDREL_INSTALLER_SCREENSHOT"
fi
timeout 10 xdotool windowactivate --sync "$installer" >/dev/null 2>&1 || fail "the installer could not be activated"
started=
for _ in $(seq 120); do
  xdotool key Return
  started=$(xdotool search --onlyvisible --name '^Zendrel1\.0$' 2>/dev/null | head -n1)
  [ -n "$started" ] && break
  sleep 0.5
done
[ -n "$started" ] || fail "the finish page did not start Zendrel"
wait "$setup_pid" || fail "the installer ended with status $?"
closeWithEscape "$started" || fail "Esc did not close the Zendrel that the finish page started"
ok "welcome, licence, folder, progress and finish pages; Finish started Zendrel"
default_folder='C:\Program Files\Zendrel'
expectInstalledIn "$default_folder"

# --- 2. The calculator from the shortcut's target, as the Start menu starts it.
startAndClose "$(unix_path "$(shortcutTarget "$start_menu/Zendrel.lnk")")" "started from the shortcut"

# --- 3. Installing again: the remembered folder, then other folders.
wine "$setup" /S </dev/null >/dev/null 2>&1 || fail "the silent reinstall failed"
expectInstalledIn "$default_folder"
ok "a second install without a folder stays in the remembered one"

first='C:\工具 箱\Zendrel 计算器'
second='C:\计算 工具\Zendrel'
run_with_folder "$setup" /D= "$first" /S || fail "the install into $first failed"
expectInstalledIn "$first"
[ -d "$drive_c/Program Files" ] || fail "the upgrade removed Program Files"
expectNothingOf "$default_folder"
run_with_folder "$setup" /D= "$second" /S || fail "the install into $second failed"
expectInstalledIn "$second"
expectNothingOf "$first" 'C:\工具 箱'
ok "installing into another folder moved the install: one copy, its folders gone"

# --- 4. Installing and uninstalling while Zendrel runs.
second_dir=$(unix_path "$second")
(cd "$work" && exec wine "$second_dir/zendrel.exe" </dev/null >/dev/null 2>&1) &
app_pid=$!
app=$(waitForWindow '^Zendrel1\.0$') || fail "the installed Zendrel showed no window"
status=0
wine "$setup" /S </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a silent install while Zendrel runs ended with status $status, not 2"
expectInstalledIn "$second"
ok "a silent install while Zendrel runs stops with status 2 and changes nothing"
status=0
run_with_folder "$second_dir/uninstall.exe" '_?=' "$second" /S || status=$?
[ "$status" -eq 2 ] || fail "the silent uninstall while Zendrel runs ended with status $status, not 2"
expectInstalledIn "$second"
ok "a silent uninstall while Zendrel runs stops with status 2 and removes nothing"

# With its window, as Add/Remove Programs starts it: the uninstaller copies itself to %TEMP%
# and runs from there. Wine's trace of message boxes shows what the box says.
WINEDEBUG=+msgbox wine "$second_dir/uninstall.exe" </dev/null >/dev/null 2>"$work/uninstall.log" &
uninstaller=$(waitForWindow "^$uninstall_title ") || fail "no uninstaller window titled '$uninstall_title'"
timeout 10 xdotool windowactivate --sync "$uninstaller" >/dev/null 2>&1 || true
xdotool key Return  # the confirmation page's Uninstall
waitFor 30 grep -q 'MSGBOX_OnInit' "$work/uninstall.log" || fail "the uninstaller said nothing while Zendrel runs"
said=$(grep -a -m1 'MSGBOX_OnInit' "$work/uninstall.log" |
  python3 -c 'import re,sys; t=sys.stdin.read().split("L\"",1)[1].rsplit("\"",1)[0]; print(re.sub(r"\\u?([0-9a-f]{4})", lambda m: chr(int(m.group(1),16)), t))')
[ "$said" = "$running_text" ] || fail "while Zendrel runs the uninstaller says '$said'"
expectInstalledIn "$second"
ok "with its window the uninstaller says, in the system's language: $said"
closeWithEscape "$app" || fail "Esc did not close Zendrel"
wait "$app_pid"
box=$(waitForWindow "^$uninstall_title\$") || fail "the uninstaller's message box is gone"
timeout 10 xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return  # Retry
waitFor 30 test ! -e "$second_dir" || fail "after Retry the uninstaller did not remove $second"
# The last page: Close.
for _ in $(seq 60); do
  windowGone "^$uninstall_title" && break
  uninstaller=$(xdotool search --onlyvisible --name "^$uninstall_title" 2>/dev/null | head -n1)
  [ -n "$uninstaller" ] && timeout 5 xdotool windowactivate --sync "$uninstaller" >/dev/null 2>&1 && xdotool key Return
  sleep 0.5
done
windowGone "^$uninstall_title" || fail "the uninstaller's window did not close"
ok "after Zendrel was closed, Retry uninstalled it"

# --- 5. Nothing left behind; the uninstaller's copy in %TEMP% removes itself once it has ended.
expectNothingOf "$second" 'C:\计算 工具'
[ -z "$(ls "$start_menu" | grep -i zendrel)" ] || fail "the shortcut is left behind"
if exportKey "$uninstall_key\\Zendrel" >/dev/null; then fail "the Add/Remove Programs entry is left behind"; fi
waitFor 30 test "$(ls -A "$temp_dir" 2>/dev/null)" = "$temp_before" ||
  fail "left in %TEMP%: $(ls -A "$temp_dir" | tr '\n' ' ')"
ok "nothing left: folders, shortcut, entry, %TEMP%"

# --- 6. The zip, unpacked into a Chinese path with spaces.
unpacked="$drive_c/用户 文件/下载 目录"
mkdir -p "$unpacked" && (cd "$unpacked" && unzip -q "$zip")
calc=$(ls "$unpacked"/*/zendrel-calc.exe)
answer=$(cd "$work" && wine "$calc" '１２abc' '*' 0.5 </dev/null 2>/dev/null | tr -d '\r')
[ "$answer" = 6 ] || fail "zendrel-calc.exe from the zip answered '$answer' to １２abc * 0.5"
ok "zendrel-calc.exe from $(basename "$(dirname "$calc")") in a Chinese path: １２abc * 0.5 = 6"
startAndClose "$(ls "$unpacked"/*/zendrel.exe)" "zendrel.exe from the zip in a Chinese path"

echo "PASS: the installer and the zip on a system with LANG=${LANG:-unset} (code page $acp)"
