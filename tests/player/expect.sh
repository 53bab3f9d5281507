#!/bin/sh
# Runs a command and passes when it exits with CODE, its output matches PATTERN and, unless AVOID
# is empty, does not match AVOID (grep -E). Usage: expect.sh CODE PATTERN AVOID command...
set -u
code=$1 pattern=$2 avoid=$3
shift 3
output=$("$@" 2>&1)
status=$?
fail() { printf '%s\n--- exit %s, output:\n%s\n' "$1" "$status" "$output"; exit 1; }
[ "$status" -eq "$code" ] || fail "expected exit $code"
printf '%s\n' "$output" | grep -Eq -- "$pattern" || fail "no line matches: $pattern"
[ -z "$avoid" ] || ! printf '%s\n' "$output" | grep -Eq -- "$avoid" || fail "a line matches: $avoid"
exit 0
