#!/usr/bin/env bash
# Builds optimised and runs the benchmark programs: rendering the document, a save to disk,
# start-up against a Qt program that shows the same widgets and nothing more; then the Windows
# program's size and its start-up under Wine against a plain Win32 window with the same controls.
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
"$bench/kavrena_save_bench"
echo "== start-up on a private X server"
"$bench/kavrena_startup_bench" build/bench/qt/kavrena "$bench/kavrena_floor_window" \
    "$bench/kavrena_bare_window" "$bench/kavrena_bare_window_with_label"

echo "== the Windows program"
kavrena_build windows-bench
program=build/windows-bench/win32/kavrena.exe
echo "kavrena.exe: $(stat -c %s "$program") bytes; imports:" \
    $(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/.*DLL Name: //p')
echo "== its start-up under Wine, on the Wine session's display"
session="$PWD/build/wine-session"
bash tests/wine/wine-session.sh start "$session"
trap 'bash tests/wine/wine-session.sh stop "$session"' EXIT
while IFS= read -r line; do export "${line?}"; done < <(bash tests/wine/wine-session.sh environment "$session")
unset LC_ALL LC_CTYPE
KAVRENA_BENCH_DISPLAY=$DISPLAY "$bench/kavrena_startup_bench" "$program" \
    build/windows-bench/bench/kavrena_win32_floor_window.exe \
    build/windows-bench/bench/kavrena_bare_win32_window.exe
