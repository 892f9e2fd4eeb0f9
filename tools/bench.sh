#!/usr/bin/env bash
# Builds optimised and runs the benchmark programs: rendering the document, a save to disk,
# start-up against a Qt program that shows the same widgets and nothing more, timed and counted
# in instructions; then the Windows
# program's size and its start-up under Wine against a plain Win32 window with the same controls,
# on a Chinese and on an English Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

kavrena_ensure_packages "${KAVRENA_BUILD_PACKAGES[@]}" "${KAVRENA_BENCHMARK_PACKAGES[@]}" \
    "${KAVRENA_WINDOWS_TEST_PACKAGES[@]}"

kavrena_build bench
bench=build/bench/bench
echo "== rendering the settings document"
"$bench/kavrena_document_bench"
echo "== one save, from the click to the file on disk"
"$bench/kavrena_save_bench" --benchmark_filter=generateAndSave
echo "== start-up on a private X server"
"$bench/kavrena_startup_bench" build/bench/qt/kavrena "$bench/kavrena_floor_window" \
    "$bench/kavrena_bare_window" "$bench/kavrena_bare_window_with_label"
echo "== start-up in instructions, to the first request to map a window (callgrind)"
bash bench/startup_instructions.sh "$bench/libkavrena_end_at_first_map.so" build/bench/qt/kavrena \
    "$bench/kavrena_floor_window"

echo "== the Windows program"
kavrena_build windows-bench
program=build/windows-bench/win32/kavrena.exe
echo "kavrena.exe: $(stat -c %s "$program") bytes; imports:" \
    $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/.*DLL Name: //p')
# Under Wine, against a floor in each locale's font: an English Windows' message font draws no
# Chinese, so there the program and its floor both draw in the system's Chinese font. Wine's
# start-ups vary more than Qt's, so each program runs more often.
wine_startup() { # SESSION_DIR LOCALE FLOOR [with-saves]
    local session=$1 locale=$2 floor=$3 settings display
    KAVRENA_WINE_LOCALE=$locale bash tests/wine/wine-session.sh start "$session"
    # shellcheck disable=SC2064 # the session of this call, not of the last
    trap "bash tests/wine/wine-session.sh stop '$session'" EXIT
    mapfile -t settings < <(bash tests/wine/wine-session.sh environment "$session")
    display=$(printf '%s\n' "${settings[@]}" | sed -n 's/^DISPLAY=//p')
    env -u LC_ALL -u LC_CTYPE "${settings[@]}" KAVRENA_STARTUP_RUNS="${KAVRENA_STARTUP_RUNS:-101}" \
        KAVRENA_BENCH_DISPLAY="$display" "$bench/kavrena_startup_bench" "$program" "$floor" \
        "$floors/kavrena_bare_win32_window.exe"
    if [ "${4:-}" = with-saves ]; then
        echo "== its saves under Wine, in an empty and in a crowded folder"
        env -u LC_ALL -u LC_CTYPE "${settings[@]}" \
            KAVRENA_WINDOWS_SAVER="$floors/kavrena_win32_save_loop.exe" \
            "$bench/kavrena_save_bench" --benchmark_filter=windowsSaves
    fi
    bash tests/wine/wine-session.sh stop "$session"
    trap - EXIT
}
floors=build/windows-bench/bench
echo "== its start-up under Wine, on a Chinese Windows"
wine_startup "$PWD/build/wine-session" zh_CN.UTF-8 "$floors/kavrena_win32_floor_window.exe" \
    with-saves
echo "== its start-up under Wine, on an English Windows"
wine_startup "$PWD/build/wine-session-english" C.UTF-8 \
    "$floors/kavrena_win32_floor_window_chinese_font.exe"
