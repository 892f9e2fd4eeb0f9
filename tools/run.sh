#!/usr/bin/env bash
# Builds Kavrena and starts it. On a machine with no display it starts the program on a
# virtual one instead, writes the default file through the real button, closes the box and
# says whether a new file is there and where, or that none could be written (then it exits
# with status 1).
# KAVRENA_PROGRAM names a program built already, to start in place of building one.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

kavrena_ensure_packages "${KAVRENA_PROGRAM_PACKAGES[@]}" "${KAVRENA_FONT_PACKAGES[@]}" \
    "${KAVRENA_TRANSLATION_PACKAGES[@]}"
program=${KAVRENA_PROGRAM:-}
if [ -z "$program" ]; then
    kavrena_build release
    program="$PWD/build/release/qt/kavrena"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

echo "There is no display here: starting Kavrena on a virtual display (Xvfb) instead."
kavrena_ensure_packages "${KAVRENA_RUN_PACKAGES[@]}"

exec {display_fd}< <(bash tools/xvfb.sh)
xvfb_pid=$!
read -r -t 15 display_number <&"$display_fd"
export DISPLAY=":$display_number" QT_QPA_PLATFORM=xcb
runtime_dir=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime_dir=$(mktemp -d)
    export XDG_RUNTIME_DIR="$runtime_dir"
fi
# Qt works in UTF-8 whatever the locale, and names its windows so; where the shell has no UTF-8
# locale (started without LANG) the program gets one, as Qt would take it anyway, so that its
# windows' names read the same to xdotool.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
    export LC_ALL=C.UTF-8
fi
"$program" &
program_pid=$!
# The virtual display is gone before the script ends, so that the next one can take its number.
stop() {
    kill "$program_pid" "$xvfb_pid" 2>/dev/null || true
    local attempt
    for attempt in $(seq 100); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -z "$runtime_dir" ] || rm -rf "$runtime_dir"
}
trap stop EXIT

# The program's windows are found by its process, not by their captions or texts: the script
# knows the window and its box only as the first and the second window the program shows.
wait_for_window() { # COUNT: prints the id of the newest of the program's visible windows, once it shows COUNT
    local attempt windows
    for attempt in $(seq 200); do
        windows=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true)
        if [ "$(grep -c . <<<"$windows")" -ge "$1" ]; then
            sort -n <<<"$windows" | tail -n 1
            return 0
        fi
        sleep 0.05
    done
    echo "Kavrena did not show its window." >&2
    return 1
}

# What is at the file's name before the save: a save that succeeds puts a new file there.
file="$(dirname "$program")/WeeWindowListSetting.plist"
file_before=$(stat -c '%d %i %Y %Z' "$file" 2>/dev/null || true)
window=$(wait_for_window 1)
# The window starts with the focus on 生成plist: Space presses it, as it would for a person.
xdotool windowfocus --sync "$window" key space
box=$(wait_for_window 2)
xdotool windowfocus --sync "$box" key Return
sleep 0.3
xdotool windowfocus --sync "$window" key Escape
wait "$program_pid" || true

if [ "$(stat -c '%d %i %Y %Z' "$file" 2>/dev/null || true)" = "$file_before" ]; then
    echo "Kavrena: 没有写成文件 (the file could not be written: $file)" >&2
    exit 1
fi
echo "Kavrena: 文件已写好 (the file was written: $file)"
