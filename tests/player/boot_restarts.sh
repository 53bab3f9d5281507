#!/bin/sh
# The game's ways back into the boot, called from Lua in the booted game (boot_restarts.lua):
# Restart, LocalizationRestart into another language, CheckRemoteHotfixRestart, then Exit. The
# loading view's states over the whole run, the init scene and its scripts once per start, the
# file run again after each restart, and the exit ending the run with the file done.
player=$1 devserver=$2 root=$3 work=$4 script=$5
rm -rf "$work" && mkdir -p "$work" || exit 1
. "$(dirname "$0")/boot_common.sh"

boot "$work/data" "http://127.0.0.1:$port" --seconds 30 --exec "$script" || fail "the run exited $?"
python3 - "$work/log" <<'PY' || fail "states"
import re, sys
states = re.findall(r"\[PreInitView\]Update state -> (\w+)", open(sys.argv[1]).read())
want = ["BeginInit", "CheckGrayRelease", "CheckUpdate", "DownLoadUpdate", "HotfixFinish", "SwitchScene",
        "SwitchScene",  # Restart
        "SwitchScene",  # LocalizationRestart
        "CheckGrayRelease", "CheckUpdate", "HotfixFinish", "SwitchScene"]  # CheckRemoteHotfixRestart
sys.exit(0 if states == want else f"states {states}")
PY
[ "$(grep -c '\[InitializeManager\] [0-9]* Lua scripts loaded' "$work/log")" -eq 4 ] || fail "four starts of the game"
[ "$(grep -c "the game's Lua restarted; the file runs again" "$work/log")" -eq 3 ] || fail "three reruns"
for step in 0 1 2 3; do grep -q "\[exec\] restarts: step $step " "$work/log" || fail "step $step"; done
grep -q '\[exec\] restarts: the texts changed language' "$work/log" || fail "language"
grep -q '\[exec\] restarts: back after the content check, exiting' "$work/log" || fail "exit"
kill "$server"
echo "boot restarts ok"
