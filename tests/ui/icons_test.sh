#!/usr/bin/env bash
# The icons in ui/icons are exactly what scripts/make-icon draws: regenerated into a scratch
# folder, every file must match the checked-in one byte for byte.
# Usage: icons_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:?usage: icons_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$source_dir/scripts/make-icon" "$work" || { echo "FAIL: make-icon failed"; exit 1; }
status=0
for file in "$work"/*; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$source_dir/ui/icons/$name"; then
    echo "FAIL: ui/icons/$name is not what scripts/make-icon draws"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "PASS: $(ls "$work" | wc -l) icon files match their generator"
exit "$status"
