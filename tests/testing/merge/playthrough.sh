#!/bin/sh
# Records a play of the booted merge game, replays it from a fresh start, compares board and
# score: PLAYER DEVSERVER CONTENT_ROOT WORK
player=$1 devserver=$2 content=$3 work=$4 here=$(dirname "$0")
. "$here/../../player/booted_game.sh"
rm -rf "$work" && mkdir -p "$work"
start_devserver "$content" "$work"
export MERGE_RECORDING="$work/play.txt"
run() { boot_game "$work/$1" --fps -1 --exec "$here/$1.lua" >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }; }
run record
run replay
recorded=$(sed -n 's/.*\[exec\] recorded [0-9]* gestures; \(board .*\)$/\1/p' "$work/record.log")
start=$(sed -n 's/.*\[exec\] start \(board .*\)$/\1/p' "$work/replay.log")
replayed=$(sed -n 's/.*\[exec\] replayed; \(board .*\)$/\1/p' "$work/replay.log")
echo "recorded: $recorded"; echo "start:    $start"; echo "replayed: $replayed"
[ -n "$recorded" ] && [ "$recorded" = "$replayed" ] && [ "$start" != "$recorded" ] && echo "playthrough ok"
