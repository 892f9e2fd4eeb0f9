#!/usr/bin/env bash
# Builds Kavrena and starts it. On a machine with no display it starts the program on a
# virtual one instead and writes the default file through the real button.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

kavrena_ensure_packages "${KAVRENA_PROGRAM_PACKAGES[@]}" "${KAVRENA_FONT_PACKAGES[@]}"
kavrena_build release
program="$PWD/build/release/qt/kavrena"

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
"$program" &
program_pid=$!
trap 'kill "$program_pid" "$xvfb_pid" 2>/dev/null || true; [ -z "$runtime_dir" ] || rm -rf "$runtime_dir"' EXIT

wait_for_window() { # NAME: prints the id of the visible window with exactly that name
    local attempt
    for attempt in $(seq 200); do
        if xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; then
            return 0
        fi
        sleep 0.05
    done
    echo "The window \"$1\" did not appear." >&2
    return 1
}

# The window's caption, read from the build's generated version header.
caption=$(sed -n 's/^#define KAVRENA_CAPTION "\(.*\)"$/\1/p' build/release/generated/kavrena_version.h)
window=$(wait_for_window "${caption//./\\.}")
# The window starts with the focus on 生成plist: Space presses it, as it would for a person.
xdotool windowfocus --sync "$window" key space
box=$(wait_for_window '信息')
xdotool windowfocus --sync "$box" key Return
sleep 0.3
xdotool windowfocus --sync "$window" key Escape
wait "$program_pid" || true

echo "Kavrena wrote $(dirname "$program")/WeeWindowListSetting.plist"
