#!/usr/bin/env bash
# Starts Xvfb on a free display, with the one screen the tests and benchmarks use (1024 x 768,
# 24 bits) and no TCP, and prints the display's number on standard output once it answers.
# Runs as long as the server does; end it (SIGTERM) to end the server.
#
# The number is drawn at random from 100 to 999 rather than taken as the lowest free one: a
# server looking for the lowest free display tries the sockets of those that run, and one that
# ends gives its number up before its socket's name, so a server started meanwhile with that
# number could lose its socket and its clients find no server there ("could not connect to
# display"). A user's servers are also started and ended one at a time.
#
# The server never resets: by default it resets whenever its last client leaves, and the tests'
# short-lived clients (xdotool looking for a window every 50 ms) come and go all the time; a
# program that connected during a reset found no display ("could not connect to display"), a
# test in twenty or so on a loaded machine.
set -u
# Nothing for a caller's standard error, and that stream is not held open for as long as the
# server runs: a caller may wait for its end.
exec 2>/dev/null
lock="${TMPDIR:-/tmp}/kavrena-xvfb-$(id -u).lock"
take_lock() {
    if exec 9>>"$lock"; then
        flock -w 60 9 || true
    fi
}
take_lock
server=""
trap '[ -z "$server" ] || { take_lock; kill "$server" 2>/dev/null; wait "$server"; }' EXIT
trap 'exit 143' TERM INT HUP
for _ in $(seq 100); do
    number=$((RANDOM % 900 + 100))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    exec 8< <(exec Xvfb ":$number" -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" \
        2>/dev/null 8<&- 9>&-)
    server=$!
    if read -r -t 30 answered <&8 && [ "$answered" = "$number" ]; then
        exec 9>&-
        echo "$number"
        wait "$server"
        exit
    fi
    # Another server took the number first: that one ended, another number is drawn.
    wait "$server"
    server=""
done
exit 1
