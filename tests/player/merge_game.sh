#!/bin/sh
# The merge game end to end, booted from the content: the dev server as content host, analytics
# sink and API stand-in; a first run plays the board to its goal, a second one resumes it from
# the encrypted database.
#   merge_game.sh PLAYER DEVSERVER CONTENT_ROOT PACKAGE WORKDIR
set -eu
player=$1 devserver=$2 content=$3 package=$4 work=$5
. "$(dirname "$0")/booted_game.sh"
rm -rf "$work" && mkdir -p "$work/data"
start_devserver "$content" "$work" --api-settings "$package/settings.json"
run() { boot_game "$work/data" --fps 120 --exec "$package/Scripts/Exec/$1"; }
run merge_play.lua
run merge_resume.lua
grep -q "\[api\] accepted POST /api/merge/goal for user 1029384756" "$work/server.log" ||
    { echo "the goal request was not accepted"; cat "$work/server.log"; exit 1; }
for action in start merge goal goal_reported resume; do
    grep -q "\"action\":\"$action\"" "$work/bi.jsonl" || { echo "no analytics record $action"; exit 1; }
done
db=$(find "$work/data" -name merge_game.db | head -n 1)
[ -n "$db" ] || { echo "no database file"; exit 1; }
if head -c 15 "$db" | grep -q "SQLite format 3"; then echo "the database is not encrypted"; exit 1; fi
key=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["storage"]["fileCipherKey"])' "$package/settings.json")
state=$(printf "PRAGMA key = '%s';\nSELECT state FROM board;\n" "$key" | sqlcipher -batch "$db" | tail -n 1)
echo "sqlcipher reads the board: $state"
[ "${state#240;}" != "$state" ] || { echo "sqlcipher could not read the saved board"; exit 1; }
echo "merge game: played, resumed, signed and reported"
