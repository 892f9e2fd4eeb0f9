#!/usr/bin/env bash
# tools/run.sh as a newcomer meets it on a machine with no display and no locale (LANG unset, as
# after "su -" or in a bare container): it starts the program on a display of its own, presses
# 生成plist and says what came of it. Where the file was written: that, where it is, and
# status 0. Over a read-only earlier file: that it could not be written, and a status that is
# not 0.
#   run_script_test.sh PROGRAM
set -euo pipefail
program=$1
run_script="$(dirname "$0")/../../tools/run.sh"
folder=$(mktemp -d)
trap 'chmod -R u+w "$folder"; rm -rf "$folder"' EXIT
cp "$program" "$folder/kavrena"
file="$folder/WeeWindowListSetting.plist"

run() {
    env -u LANG -u LC_ALL -u LANGUAGE -u LC_CTYPE -u DISPLAY -u WAYLAND_DISPLAY \
        KAVRENA_PROGRAM="$folder/kavrena" bash "$run_script" 2>&1
}
fail() {
    echo "$1"
    exit 1
}

said=$(run) || fail "run.sh failed where the file can be written: $said"
grep -qF "(the file was written: $file)" <<<"$said" || fail "run.sh said: $said"
[ -s "$file" ] || fail "no file at $file"

chmod 0444 "$file"
if said=$(run); then
    fail "run.sh said success over a read-only file: $said"
fi
grep -qF "(the file could not be written: $file)" <<<"$said" || fail "run.sh said: $said"
if grep -qF "(the file was written" <<<"$said"; then
    fail "run.sh said success as well: $said"
fi
echo "run.sh said what came of the save, in the POSIX locale"
