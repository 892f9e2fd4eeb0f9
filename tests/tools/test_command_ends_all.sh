#!/usr/bin/env bash
# The test command (tools/test.sh) ends everything it started, whichever way it ends: after a
# build that fails once the Windows tests run beside it, and after Ctrl-C while they run. It runs
# the command twice in a clone of this commit, so it is run by hand, not by the command itself:
#   bash tests/tools/test_command_ends_all.sh
# A process counts as the command's when it carries the mark this test gives the command's
# environment, or when it runs in, from or on the clone (one that cleared its environment).
set -euo pipefail
source=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
clone=$(mktemp -d /tmp/kavrena-test-command.XXXXXX)
log=$clone.log
trap 'rm -rf "$clone" "$log"' EXIT
git clone -q "$source" "$clone"
mark="KAVRENA_TEST_COMMAND_UNDER_TEST=$clone"

fail() {
    echo "FAILED: $1" >&2
    exit 1
}

left_running() { # prints each process of the command's that still runs, with its command line
    local proc
    for proc in /proc/[0-9]*; do
        [ "${proc#/proc/}" != "$$" ] || continue
        if grep -qzxF "$mark" "$proc/environ" 2>/dev/null ||
            [[ "$(readlink "$proc/cwd" 2>/dev/null)" == "$clone"* ]] ||
            [[ "$(readlink "$proc/exe" 2>/dev/null)" == "$clone"* ]] ||
            [[ "$(tr '\0' ' ' 2>/dev/null <"$proc/cmdline")" == *"$clone/"* ]]; then
            echo "${proc#/proc/}: $(tr '\0' ' ' 2>/dev/null <"$proc/cmdline")"
        fi
    done
}

expect_nothing_left() { # WHEN
    local left
    left=$(left_running)
    [ -z "$left" ] || fail "$1, the command left these running:
$left"
    echo "ok: $1, nothing of the command's runs"
}

# The command in a process group of its own, as a terminal runs it; its pid (= its group) in $!.
start_command() {
    (cd "$clone" && exec env "$mark" CI=true setsid bash tools/test.sh </dev/null >"$log" 2>&1) &
}

wait_bounded() { # PID SECONDS: the command's status; fails when it has not ended in time
    local pid=$1 status=0
    timeout "$2" tail --pid="$pid" -f /dev/null || fail "the command did not end within $2 s"
    wait "$pid" || status=$?
    return "$status"
}

# 1. A compile error in a test only the Linux build has, which it compiles once the Windows
#    tests run.
echo '#error planted by the test of the test command' >>"$clone/tests/posix/atomic_file_writer_test.cpp"
start_command
status=0
wait_bounded $! 1800 || status=$?
[ "$status" -ne 0 ] || fail "the command succeeded with a compile error in the tests"
grep -q "planted by the test of the test command" "$log" || fail "the command failed elsewhere: $(tail -n 30 "$log")"
grep -q '^== tests' "$log" || fail "the command failed before the Windows tests: $(tail -n 30 "$log")"
expect_nothing_left "after a failed build of the tests"

# 2. Ctrl-C (SIGINT to the command's process group) while the Windows tests run under Wine.
git -C "$clone" checkout -q -- tests/posix/atomic_file_writer_test.cpp
start_command
command=$!
for _ in $(seq 1800); do
    [[ "$(left_running)" != *"ctest --preset windows"* ]] || break
    kill -0 "$command" 2>/dev/null || fail "the command ended before its Windows tests: $(tail -n 30 "$log")"
    sleep 0.5
done
sleep 10 # the Wine sessions and the first Windows programs are up
[[ "$(left_running)" == *Xvfb* ]] || fail "no display ran when the command was interrupted"
kill -INT -- "-$command"
status=0
wait_bounded "$command" 120 || status=$?
[ "$status" -ne 0 ] || fail "the command said it passed after Ctrl-C"
expect_nothing_left "after Ctrl-C while the Windows tests ran"
