#!/usr/bin/env bash
# Start-up in instructions, as valgrind's callgrind counts them: from the process's start to its
# first request to map a window (the library END_AT_FIRST_MAP ends it there), on a private Xvfb.
# Counts do not move with the machine's load as times do; each program runs twice, and the
# counts of both runs are shown. The first program is measured against the second.
#   startup_instructions.sh END_AT_FIRST_MAP PROGRAM BASELINE
set -euo pipefail
shim=$(realpath "$1")
program=$(realpath "$2")
baseline=$(realpath "$3")
work=$(mktemp -d)
exec {display_fd}< <(exec bash "$(dirname "$0")/../tools/xvfb.sh")
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r -t 30 display <&"$display_fd"
mkdir -m 700 "$work/runtime"

count() { # PROGRAM RUN: prints the instructions the start took
    local out="$work/$(basename "$1").$2.callgrind"
    env -i PATH="$PATH" HOME="$work" LANG=C.UTF-8 DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/runtime" LD_PRELOAD="$shim" \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$1" >/dev/null 2>&1 || true
    sed -n 's/^totals: //p; s/^summary: //p' "$out" | head -n 1
}

base=$(count "$baseline" 1)
base_again=$(count "$baseline" 2)
first=$(count "$program" 1)
again=$(count "$program" 2)
awk -v program="$(basename "$program")" -v first="$first" -v again="$again" \
    -v baseline="$(basename "$baseline")" -v base="$base" -v base_again="$base_again" 'BEGIN {
    printf "%-24s %16s %16s %6s\n", "program", "instructions", "(again)", "ratio"
    printf "%-24s %16d %16d %6.3f\n", program, first, again, first / base
    printf "%-24s %16d %16d %6.3f\n", baseline, base, base_again, 1
}'
