#!/usr/bin/env bash
# Builds both programs and every test and runs them all: the Windows program's tests under
# Wine; the Linux program's tests and the end-to-end scenarios against both programs; the Linux
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer (but for the desktops and
# window managers); the release archives built twice, beside the Linux tests; and clang-format,
# clang-tidy and cppcheck, which run beside all that.
# Each build is a preset of CMakePresets.json, in build/PRESET.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib.sh

stage() { echo "== $1 (at ${SECONDS} s)"; }
# A fresh machine takes about three minutes to install the packages, most of it one processor
# unpacking: what the builds and lint need comes first, and what only the tests run (Wine, the
# desktops, the X servers, the validators) is installed beside the Windows build.
stage "packages"
first=("${KAVRENA_LINT_RUN_PACKAGES[@]}")
# sudo cannot ask for a password in the background: without root, all of them come first.
[ "$(id -u)" -eq 0 ] || first+=("${KAVRENA_TEST_PACKAGES[@]}")
kavrena_ensure_packages "${first[@]}"
jobs=$(kavrena_jobs)

# Lint and the release archives run beside the tests, at the lowest priority, each a session of
# its own. Their results do not depend on how the kernel shares the processors out: the command
# waits for each before it reads its status. Only the time does (where the kernel groups each
# session for scheduling, as Debian's does, they keep their share and end before the tests).
logs=()
installer=
# Everything the command starts carries this mark in its environment, whatever session or group
# it goes on to lead (the Wine sessions' and the desktops' daemons lead their own): on the way
# out, by any way (the end, a failed build or test, Ctrl-C), whatever still runs with it is ended.
export KAVRENA_TEST_COMMAND_RUN="$$.$(date +%s%N)"
marked=()
find_marked() { # fills marked with the pids of the live processes that carry the mark, but this shell
    local pid
    marked=()
    for pid in $(grep -lzxF "KAVRENA_TEST_COMMAND_RUN=$KAVRENA_TEST_COMMAND_RUN" \
        /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
        # The search's own processes match as well, and are gone by now.
        if [ "$pid" != "$$" ] && kill -0 "$pid" 2>/dev/null; then marked+=("$pid"); fi
    done
}
end_all() {
    local signal
    # An interrupted dpkg leaves the machine to be mended by hand: the install is waited for.
    [ -z "$installer" ] || wait "$installer" || true
    for signal in TERM KILL; do
        find_marked
        [ ${#marked[@]} -eq 0 ] || kill -"$signal" "${marked[@]}" 2>/dev/null || true
        for _ in $(seq 50); do
            find_marked
            [ ${#marked[@]} -gt 0 ] || break
            sleep 0.1
        done
    done
    # What the Wine sessions leave behind them besides processes: their displays' numbers.
    for session in wine-session wine-session-english; do
        bash tests/wine/wine-session.sh stop "build/$session" >/dev/null 2>&1 || true
    done
    rm -f "${logs[@]}"
}
trap end_all EXIT
# Ctrl-C, or a stop from outside, ends the command the same way: through end_all.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
beside() { # LOG COMMAND... : starts the command beside the tests; its pid is $!
    setsid nice -n 19 "${@:2}" >"$1" 2>&1 &
}
finish() { # PID LOG : waits for a job started beside, prints its output; its status is the job's
    local status=0
    wait "$1" || status=$?
    cat "$2"
    return "$status"
}

# The rest of the packages, in a session of its own: a scheduling group whose share of the
# processors the Windows build's compilers cannot take. The tests wait for it.
installer_log=$(mktemp)
logs+=("$installer_log")
setsid bash -c 'source tools/lib.sh && kavrena_ensure_packages "$@"' _ \
    "${KAVRENA_TEST_PACKAGES[@]}" >"$installer_log" 2>&1 &
installer=$!

stage "the Windows program and its tests, under Wine"
kavrena_build windows
# Lint only now, while the install ends: beside the compilers it would have taken a third of
# the processors from the install, which everything after waits for.
lint_log=$(mktemp)
logs+=("$lint_log")
beside "$lint_log" bash tools/lint.sh
lint=$!
finish "$installer" "$installer_log"
installer=
# Mostly Wine waiting for windows: it runs while the Linux tests compile.
windows_log=$(mktemp)
logs+=("$windows_log")
ctest --preset windows -j"$jobs" >"$windows_log" 2>&1 &
windows_tests=$!

stage "tests, and the end-to-end scenarios against both programs"
kavrena_build tests
finish "$windows_tests" "$windows_log"
# The end-to-end tests mostly wait on X servers and Wine: the release archives are built meanwhile.
release_log=$(mktemp)
logs+=("$release_log")
beside "$release_log" bash tests/release/reproducible.sh
release=$!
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

stage "the release archives, built from a clone and from its source archive, compared"
finish "$release" "$release_log"

stage "lint"
lint_status=0
finish "$lint" "$lint_log" || lint_status=$?
stage "done"
exit "$lint_status"
