#!/bin/sh
# expect_exit.sh STATUS TEXT COMMAND...: passes when COMMAND exits with STATUS and
# its output contains TEXT (the script runner's failures must show the screen).
status=$1 text=$2
shift 2
output=$("$@" 2>&1)
actual=$?
printf '%s\n' "$output"
[ "$actual" -eq "$status" ] || { echo "exit $actual, expected $status"; exit 1; }
printf '%s\n' "$output" | grep -qF -- "$text" || { echo "missing: $text"; exit 1; }
