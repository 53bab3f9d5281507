#!/bin/sh
# The player's content update against a vantle-devserver on 127.0.0.1: a first run from an empty
# device downloads the boot labels, a second asks for no bundle, an offline one starts from the cache.
# usage: content_hotfix.sh PLAYER DEVSERVER CONTENT_ROOT SCRIPT WORK_DIR
set -eu
player=$1 devserver=$2 root=$3 script=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
"$devserver" --root "$root" --port 0 --request-log "$work/requests.log" >"$work/server.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q "^Serving" "$work/server.out" 2>/dev/null && break; sleep 0.05; done
url=$(sed -n 's/^Serving .* on \(http:[^ ]*\)$/\1/p' "$work/server.out")
[ -n "$url" ] || { echo "the dev server did not start"; cat "$work/server.out"; exit 1; }
run() {
    VANTLE_TEST_CONTENT_URL=$1 "$player" --test-mode --fps -1 --seconds 20 --data-dir "$work/data" --exec "$script" \
        >"$work/$2.out" 2>&1 || { cat "$work/$2.out"; exit 1; }
    grep "\[exec\]" "$work/$2.out"
}
expect() { grep -q "$2" "$work/$1.out" || { echo "run $1: missing \"$2\""; exit 1; }; }

run "$url" first
expect first "\[exec\] folder [0-9.]*, hotfix true after [1-9][0-9]* progress calls, last 1.0 of [1-9][0-9.]* bytes"
expect first "\[exec\] left 0.0, 1572864 bytes are 1.5 MB, 1.10.0 vs 1.9.5: 1"
expect first "\[exec\] mute download true"
bundles=$(grep -c "\.bundle" "$work/requests.log")
[ "$bundles" -ge 1 ] || { echo "the first run asked for no bundle"; exit 1; }

run "$url" second
expect second "\[exec\] folder [0-9.]*, hotfix true after 0 progress calls"
[ "$(grep -c "\.bundle" "$work/requests.log")" -eq "$bundles" ] || { echo "the second run asked for bundles"; exit 1; }

kill $server
run "http://127.0.0.1:9" offline
expect offline "\[exec\] folder [0-9.]*, hotfix true after 0 progress calls"
expect offline "\[exec\] left 0.0"
echo "content hotfix ok"
