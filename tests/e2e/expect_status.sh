#!/usr/bin/env sh
# Runs a command and checks its exit status and that its output (both streams) contains a text.
#   expect_status.sh STATUS TEXT COMMAND [ARG...]
[ $# -ge 3 ] || { echo "usage: expect_status.sh STATUS TEXT COMMAND [ARG...]" >&2; exit 1; }
want="$1"
text="$2"
shift 2
out="$("$@" 2>&1)"
status=$?
printf '%s\n' "$out"
[ "$status" -eq "$want" ] || { echo "expect_status.sh: exit status $status, expected $want" >&2; exit 1; }
printf '%s\n' "$out" | grep -qF -- "$text" || { echo "expect_status.sh: output lacks: $text" >&2; exit 1; }
