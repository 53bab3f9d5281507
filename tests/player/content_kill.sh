#!/bin/sh
# kill -9 of the player in the middle of a bundle download, then a restart: no partial bundle is
# ever taken into the cache, the download resumes, the cache ends identical to the server's bundles.
# usage: content_kill.sh PLAYER DEVSERVER CONTENT_ROOT SCRIPT WORK_DIR
set -eu
player=$1 devserver=$2 root=$3 script=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
version=$(ls "$root" | grep -v index.html | head -n 1)
# every bundle answer stops after 100 bytes for a long while: the player is caught mid-download
"$devserver" --root "$root" --port 0 --control --request-log "$work/requests.log" \
    --fault "/vantle_hotfix/local/$version/=stall:100:30" >"$work/server.out" 2>&1 &
server=$!
player_pid=
trap 'kill $server 2>/dev/null || true; [ -z "$player_pid" ] || kill -9 $player_pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q "^Serving" "$work/server.out" 2>/dev/null && break; sleep 0.05; done
url=$(sed -n 's/^Serving .* on \(http:[^ ]*\)$/\1/p' "$work/server.out")
[ -n "$url" ] || { echo "the dev server did not start"; exit 1; }
# the catalog hash itself gets through (the longer prefix wins)
curl -sf --data-binary "/vantle_hotfix/local/$version/catalog=delay:0" "$url/_devserver/faults" >/dev/null

VANTLE_TEST_CONTENT_URL=$url "$player" --test-mode --fps 60 --seconds 30 --data-dir "$work/data" \
    --exec "$script" >"$work/killed.out" 2>&1 &
player_pid=$!
# the bundle answers have begun (and stalled) once their files exist and the first bytes are out
for _ in $(seq 200); do
    [ -n "$(find "$work/data/ContentBundles" -name 'download.*' 2>/dev/null)" ] && break
    sleep 0.05
done
[ -n "$(find "$work/data/ContentBundles" -name 'download.*' 2>/dev/null)" ] || {
    echo "the player never started a bundle"; tail -n 20 "$work/killed.out"; exit 1; }
sleep 0.5
kill -9 $player_pid
wait $player_pid 2>/dev/null || true
player_pid=
[ -z "$(find "$work/data/ContentBundles" -name __data)" ] || { echo "a bundle entered the cache before its end"; exit 1; }
echo "killed mid-download with $(find "$work/data/ContentBundles" -name 'download.*' | wc -l) partial file(s)"

curl -sf -X DELETE "$url/_devserver/faults" >/dev/null
VANTLE_TEST_CONTENT_URL=$url "$player" --test-mode --fps -1 --seconds 20 --data-dir "$work/data" \
    --exec "$script" >"$work/restart.out" 2>&1 || { tail -n 20 "$work/restart.out"; exit 1; }
grep -q "\[exec\] folder [0-9.]*, hotfix true" "$work/restart.out" || { echo "the restart did not finish"; tail -n 20 "$work/restart.out"; exit 1; }
if grep -q " bytes=" "$work/requests.log"; then echo "resumed with a range request"; else echo "restarted from the first byte"; fi
for data in $(find "$work/data/ContentBundles" -name __data); do
    hash_dir=$(dirname "$data") name=$(basename "$(dirname "$hash_dir")")_$(basename "$hash_dir")
    cmp -s "$data" "$root/$version/$name.bundle" || { echo "cached $name differs from the server's"; exit 1; }
done
[ -z "$(find "$work/data/ContentBundles" -name 'download.*')" ] || { echo "partial files were left"; exit 1; }
echo "content kill ok: $(find "$work/data/ContentBundles" -name __data | wc -l) bundles identical to the server's"
