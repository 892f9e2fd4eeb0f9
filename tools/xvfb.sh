#!/usr/bin/env bash
# Starts Xvfb on a free display, with the one screen the tests and benchmarks use (1024 x 768,
# 24 bits) and no TCP, and prints the display's number on standard output once it answers.
# Runs as long as the server does; end it (SIGTERM) to end the server.
#
# A user's servers start and end one at a time: a server that ends takes its socket's name away
# after it has given up its display number, so one that starts meanwhile and takes that number
# loses its socket, and its clients find no server there ("could not connect to display"). The
# lock is held while a server starts, until its display answers, and while it ends.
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
exec 8< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp "$@" 2>/dev/null 8<&- 9>&-)
server=$!
trap 'take_lock; kill "$server" 2>/dev/null; wait "$server"' EXIT
trap 'exit 143' TERM INT HUP
read -r -t 30 number <&8 || exit 1
exec 9>&-
echo "$number"
wait "$server"
