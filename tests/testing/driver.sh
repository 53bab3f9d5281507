#!/bin/sh
# The booted game in test mode (the boot creates the testing server from its content template)
# driven by scripts/testing-driver over 127.0.0.1: PLAYER DRIVER DEVSERVER CONTENT_ROOT WORK
# (the player runs until this script ends, so a slow machine cannot end it between two requests)
player=$1 driver=$2 devserver=$3 content=$4 work=$5
. "$(dirname "$0")/../player/booted_game.sh"
rm -rf "$work" && mkdir -p "$work"
start_devserver "$content" "$work"
s="python3 $driver --server http://127.0.0.1:$testing_port"
boot_game "$work/data" --fps 60 --seconds 60 >"$work/player.log" 2>&1 &
pid=$!
trap 'kill $pid $server 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; cat "$work/player.log"; exit 1; }
for _ in $(seq 100); do grep -q "\[Game\] board started" "$work/player.log" && break; sleep 0.1; done
grep -q "WebServer url: http://127.0.0.1:$testing_port/" "$work/player.log" ||
    fail "the boot did not create the testing server"
[ "$($s ping)" = "Server is Up." ] || fail ping
$s tap /input/BoardCanvas/Board/Cell_0_0 --camera "" | grep -qx true || fail tap
$s record || fail record
$s stop >/dev/null || fail stop
$s screenshot "$work/shot.png" 2>/dev/null && fail "screenshot offered"
$s download http://127.0.0.1:1/x ../outside && fail "download outside the test folder"
$s log >/dev/null || fail log
grep -q "simulate event position:.* path:/input/BoardCanvas/Board/Cell_0_0" "$work/player.log" || fail "no simulated press"
echo "driver ok"
