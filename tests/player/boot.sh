#!/bin/sh
# The game's boot against the dev server, from an empty data folder: the loading view's states in
# order, each once; the download and its analytics event; the seven tables and the scripts; the
# game's Awake. Then a warm boot that requests no bundle, an offline boot that still reaches the game, a first boot with the
# server unreachable that stays on the error window, and a cached script bundle gone bad, which
# must not hang the loading view.
player=$1 devserver=$2 root=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
. "$(dirname "$0")/boot_common.sh"
dead="http://127.0.0.1:$(free_port)"

boot "$work/data" "http://127.0.0.1:$port" || fail "cold boot exited $?"
python3 - "$work/log" <<'PY' || fail "cold boot states"
import re, sys
states = re.findall(r"\[PreInitView\]Update state -> (\w+)", open(sys.argv[1]).read())
want = ["BeginInit", "CheckGrayRelease", "CheckUpdate", "DownLoadUpdate", "HotfixFinish", "SwitchScene"]
sys.exit(0 if states == want else f"states {states}")
PY
[ "$(grep -c 'DataResource loading Assets/DataConfig/' "$work/log")" -eq 7 ] || fail "cold boot: seven tables"
grep -q '\[UrlPolling\].* -> .*\.bundle' "$work/log" || fail "cold boot downloaded no bundle"
grep -q '\[PreInitView\] \[##########\] 100% downloaded' "$work/log" || fail "cold boot: no download progress"
grep -q '\[InitializeManager\] 10 Lua scripts loaded' "$work/log" || fail "cold boot: scripts"
grep -q '\[Game\] board started' "$work/log" || fail "cold boot: the game's first screen"
python3 - "$work/bi.jsonl" <<'PY' || fail "cold boot: the download's analytics event did not reach the sink"
import json, sys
events = [e for line in open(sys.argv[1]) for e in json.loads(line)["data"]]
sys.exit(0 if any(e.get("event") == "net" and e.get("action") == "addr" and e.get("scene") == "hdl_ok"
                  for e in events) else "no hdl_ok")
PY

exec_script=$(dirname "$player")/package/Scripts/Exec/booted_game.lua
boot "$work/data" "http://127.0.0.1:$port" --seconds 0 --exec "$exec_script" || fail "warm boot exited $?"
grep -q '\.bundle' "$work/log" && fail "warm boot requested a bundle"
python3 - "$work/log" <<'PY' || fail "warm boot: --exec before Awake"
import sys
log = open(sys.argv[1]).read()
awake, done = log.find("[Game] merge game ready"), log.find("[exec] booted game ok: 20 cells, v1.34.0 E2")
sys.exit(0 if 0 <= awake < done else "order")
PY

boot "$work/data" "$dead" || fail "offline boot exited $?"
grep -q '\[Game\] board resumed' "$work/log" || fail "offline boot: the game's first screen"

boot "$work/fresh" "$dead" || fail "unreachable first boot exited $?"
grep -q "\[Addressable\]Hotfix error, can't start game" "$work/log" || fail "unreachable first boot started the game"
grep -q 'network error window opened' "$work/log" || fail "unreachable first boot: no error window"
grep -q '\[Demo\] Lua is up' "$work/log" && fail "unreachable first boot reached Lua"

lua_bundle=$(python3 -c 'import hashlib; print(hashlib.sha256(b"lua").hexdigest()[:32])')
# Same size, other bytes: the cache still counts it, the archive no longer opens.
for f in "$work/data/ContentBundles/$lua_bundle"/*/__data; do
    python3 -c "import sys; p = sys.argv[1]; n = len(open(p, 'rb').read()); open(p, 'wb').write(b'x' * n)" "$f"
done
boot "$work/data" "$dead" || fail "broken script boot exited $?"
grep -q 'Addressables load lua Assets/Scripts/Lua/.* failed' "$work/log" || fail "broken script: no load error"
grep -q '\[InitializeManager\] 10 Lua script(s) did not load' "$work/log" || fail "broken script: no clear error"
grep -q 'network error window opened' "$work/log" || fail "broken script: no error window"
grep -q '\[Demo\] Lua is up' "$work/log" && fail "broken script: Lua started without the full set"

kill "$server"
echo "boot ok"
