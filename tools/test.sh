#!/usr/bin/env bash
# Builds both programs and every test and runs them all: the Windows program's tests under
# Wine; the Linux program's tests and the end-to-end scenarios against both programs; the Linux
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer (but for the desktops and
# window managers); the release archives built twice; and clang-format, clang-tidy and cppcheck,
# which run beside all that at the lowest priority, on what the tests leave of the processors.
# Each build is a preset of CMakePresets.json, in build/PRESET.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

kavrena_ensure_packages "${KAVRENA_BUILD_PACKAGES[@]}" "${KAVRENA_TEST_PACKAGES[@]}"
jobs=$(kavrena_jobs)
stage() { echo "== $1 (at ${SECONDS} s)"; }

lint_log=$(mktemp)
# In a process group of its own, so that an early end takes every clang-tidy with it. A session
# of its own is also a scheduling group of its own (the kernel's autogroups), which takes its
# share of the processors whatever its nice value: lint is done by the time the tests are.
setsid nice -n 19 bash tools/lint.sh >"$lint_log" 2>&1 &
lint=$!
trap 'kill -- "-$lint" 2>/dev/null || true; rm -f "$lint_log"' EXIT

stage "the Windows program and its tests, under Wine"
kavrena_build windows
# Mostly Wine waiting for windows: it runs while the Linux tests compile.
windows_log=$(mktemp)
ctest --preset windows -j"$jobs" >"$windows_log" 2>&1 &
windows_tests=$!
trap 'kill -- "-$lint" 2>/dev/null || true; rm -f "$lint_log" "$windows_log"' EXIT

stage "tests, and the end-to-end scenarios against both programs"
kavrena_build tests
windows_status=0
wait "$windows_tests" || windows_status=$?
cat "$windows_log"
[ "$windows_status" -eq 0 ]
ctest --preset tests -j"$jobs"

stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
kavrena_build sanitizers
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset sanitizers -j"$jobs"
# The end-to-end tests are not built again: those of the build above start the sanitized
# program. The desktop and window-manager suites test what compositors and window managers do
# with the window, not memory, and already ran above.
ctest --preset sanitized-program -j"$jobs"

stage "the release archives, built twice from two clones and compared byte for byte"
bash tests/release/reproducible.sh

stage "lint"
lint_status=0
wait "$lint" || lint_status=$?
cat "$lint_log"
stage "done"
exit "$lint_status"
