#!/bin/sh
# The player in test mode driven by scripts/testing-driver over 127.0.0.1: PLAYER DRIVER PORT DATA
# (the player runs until this script ends, so a slow machine cannot end it between two requests)
player=$1 driver=$2 port=$3 data=$4
s="python3 $driver --server http://127.0.0.1:$port"
"$player" --test-mode --set testing.port="$port" --fps 60 --seconds 60 --data-dir "$data" >"$data.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
for i in $(seq 50); do $s ping >/dev/null 2>&1 && break; sleep 0.1; done
fail() { echo "FAIL: $*"; cat "$data.log"; exit 1; }
[ "$($s ping)" = "Server is Up." ] || fail ping
$s tap /BootCanvas/Badge/Inner --camera "" | grep -qx true || fail tap
$s record || fail record
$s stop >/dev/null || fail stop
$s screenshot "$data.png" 2>/dev/null && fail "screenshot offered"
$s download http://127.0.0.1:1/x ../outside && fail "download outside the test folder"
$s log >/dev/null || fail log
grep -q "simulate event position:.* path:/BootCanvas/Badge/Inner" "$data.log" || fail "no simulated press"
echo "driver ok"
