#!/bin/sh
# Files the player meets at start: a stored-preferences file it cannot read is kept aside before
# anything overwrites it; a malformed boot scene gives one accurate error.
# Usage: files.sh PLAYER PACKAGE WORK
set -u
player=$1 package=$2 work=$3
rm -rf "$work"
mkdir -p "$work/data"
fail() { echo "$1"; cat "$work/log"; exit 1; }

printf '{"int": {"level": 1' >"$work/data/PlayerPrefs.json"
"$player" --frames 2 --fps -1 --data-dir "$work/data" >"$work/log" 2>&1 || fail "the run failed"
aside=$(ls "$work/data" | grep '^PlayerPrefs\.unreadable-.*\.json$')
[ -n "$aside" ] || fail "the unreadable file was not kept"
[ "$(cat "$work/data/$aside")" = '{"int": {"level": 1' ] || fail "the kept file changed"
grep -q "kept as .*$aside" "$work/log" || fail "no log line names the kept file"

cp -r "$package" "$work/package"
echo '{"objects": [{"id": 1, "name": 3}]}' >"$work/package/Scenes/Boot.scene.json"
"$player" --package "$work/package" --frames 2 --fps -1 --data-dir "$work/data" >"$work/log" 2>&1
[ $? -eq 1 ] || fail "a malformed boot scene did not exit 1"
[ "$(grep -c '^\[Error\]' "$work/log")" -eq 1 ] || fail "expected exactly one error"
grep -q 'Boot.scene.json: /: expected "name" as a string' "$work/log" || fail "the error does not say what is wrong"
grep -q '^  at ' "$work/log" && fail "a package error printed a stack trace"
echo "files: ok"
