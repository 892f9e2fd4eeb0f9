#!/usr/bin/env bash
# Starts Xvfb on a free display, with the one screen the tests and benchmarks use (1024 x 768,
# 24 bits) and no TCP, and prints the display's number on standard output once it answers.
# Runs as long as the server does; end it to end the server.
exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp "$@" 2>/dev/null
