#!/bin/sh
# Records a play of the merge game, replays it from a fresh start, compares board and score: PLAYER PACKAGE WORK
player=$1 package=$2 work=$3 here=$(dirname "$0")
rm -rf "$work" && mkdir -p "$work"
export MERGE_RECORDING="$work/play.txt"
run() { "$player" --package "$package" --boot-scene MergeBoot --fps -1 --data-dir "$work/$1" --exec "$here/$1.lua" >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }; }
run record
run replay
recorded=$(sed -n 's/.*\[exec\] recorded [0-9]* gestures; \(board .*\)$/\1/p' "$work/record.log")
start=$(sed -n 's/.*\[exec\] start \(board .*\)$/\1/p' "$work/replay.log")
replayed=$(sed -n 's/.*\[exec\] replayed; \(board .*\)$/\1/p' "$work/replay.log")
echo "recorded: $recorded"; echo "start:    $start"; echo "replayed: $replayed"
[ -n "$recorded" ] && [ "$recorded" = "$replayed" ] && [ "$start" != "$recorded" ] && echo "playthrough ok"
