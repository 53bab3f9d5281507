#!/bin/sh
# The booted game's subsystems from Lua (Scripts/Exec/subsystems.lua) against the dev server as
# content host, analytics sink and API stand-in; then what only the outside sees: the stand-in
# accepted the signed request, the sink holds this run's record, the database and the key-value
# file are enciphered on disk, and the sprite and platform facts are the content's and the device's.
#   subsystems.sh PLAYER DEVSERVER CONTENT-ROOT PACKAGE CONTENT-SOURCE WORKDIR
player=$1 devserver=$2 root=$3 package=$4 source=$5 work=$6
rm -rf "$work" && mkdir -p "$work" || exit 1
fail() { echo "FAIL: $1"; cat "$work/log" "$work/server.log"; kill "$server" 2>/dev/null; exit 1; }

"$devserver" --root "$root" --port 0 --analytics-log "$work/bi.jsonl" --api-settings "$package/settings.json" \
    >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q "^Serving" "$work/server.log" && break; sleep 0.1; done
url=$(sed -n 's/^Serving .* on \(http:[^ ]*\)$/\1/p' "$work/server.log")
[ -n "$url" ] || fail "the dev server did not start"
host=${url%/}

run=$(python3 -c 'import secrets; print(secrets.token_hex(8))')
SUBSYSTEMS_RUN=$run LC_ALL=C.UTF-8 "$player" --package "$package" --boot-scene GameBoot --test-mode \
    --data-dir "$work/data" --seconds 0 \
    --set "net.content.testHost=$host" --set "net.analytics.testHost=$host" \
    --set "net.control.testHost=$host" --set "net.business.testHost=$host" \
    --exec "$package/Scripts/Exec/subsystems.lua" >"$work/log" 2>&1 || fail "the player exited $?"
kill "$server"
wait "$server" 2>/dev/null
grep -q '\[exec\] subsystems ok' "$work/log" || fail "the exec script did not finish"

grep -q "\[api\] accepted POST /api/subsystems/probe for user 1029384756 (" "$work/server.log" ||
    fail "the API stand-in did not accept the signed request as the signed-in user"

python3 - "$work/bi.jsonl" "$run" <<'PY' || fail "the analytics record is not at the sink"
import json, sys
records = [r for line in open(sys.argv[1]) for r in json.loads(line)["data"]]
sys.exit(0 if any(r.get("event") == "subsystems" and r.get("action") == "probe" and r.get("scene") == "exec"
                  and r.get("msg") == sys.argv[2] for r in records) else "no record")
PY

# Neither store keeps this run's text in the clear; sqlcipher reads the row with the package's key.
db=$work/data/subsystems.db
[ -f "$db" ] && [ -f "$work/data/subsystems.dict" ] || fail "no database or key-value file"
grep -q "SQLite format 3" "$db" && fail "the database is not encrypted"
grep -q "$run" "$db" "$work/data/subsystems.dict" && fail "a store holds the run's text in the clear"
key=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["storage"]["fileCipherKey"])' "$package/settings.json")
row=$(printf "PRAGMA key = '%s';\nSELECT note FROM probe WHERE id = 1;\n" "$key" | sqlcipher -batch "$db" | tail -n 1)
[ "$row" = "row $run" ] || fail "sqlcipher reads '$row' from the database"

python3 - "$work/log" "$source/Assets/Art/gem.png" "$package/device.json" <<'PY' || fail "sprite or platform facts"
import json, re, struct, sys
log = open(sys.argv[1]).read()
png = open(sys.argv[2], "rb").read(24)
size = "%dx%d" % struct.unpack(">II", png[16:24])
if f"[exec] assets: sprite Assets/Art/gem.png is {size}" not in log:
    sys.exit(f"the sprite is not {size}")
device = json.load(open(sys.argv[3]))
if f"[exec] platform: model {device['model']}, network {device['mcc']}-{device['mnc']}," not in log:
    sys.exit("the platform facts are not the device profile's")
PY

echo "subsystems checked inside and outside"
