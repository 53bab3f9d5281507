#!/bin/sh
# Stops the player with signals: one runs the normal quit (saves kept) and exits 0; two end it at
# once with 128 + the signal; SIGUSR1 toggles the pause. Usage: signals.sh PLAYER DATA_DIR SCRIPT PAUSE_SCRIPT
set -u
player=$1 data=$2 script=$3 pause_script=$4

start() {  # fps [script]
    rm -rf "$data"
    "$player" --fps "$1" --data-dir "$data" --exec "${2:-$script}" >"$data.log" 2>&1 &
    pid=$!
    # The script logs once it runs; give the boot a few seconds at most.
    for _ in $(seq 50); do grep -q "waiting for a signal" "$data.log" 2>/dev/null && return; sleep 0.1; done
    echo "the player did not start"; cat "$data.log"; exit 1
}

expect() {  # code what
    wait "$pid"
    code=$?
    [ "$code" -eq "$1" ] || { echo "$2: exit $code, expected $1"; cat "$data.log"; exit 1; }
}

for signal in INT TERM; do
    start 60
    kill -s "$signal" "$pid"
    expect 0 "one SIG$signal"
    grep -q "SIG$signal received, quitting" "$data.log" || { echo "no quit line"; exit 1; }
    grep -q '"signal.level":7' "$data/PlayerPrefs.json" || { echo "SIG$signal lost the saves"; exit 1; }
done

# At 2 frames a second the quit the first signal asks for starts at the next frame, well after the
# second signal (two at once would merge into one).
start 2
kill -s INT "$pid"; sleep 0.1; kill -s INT "$pid"
expect 130 "two SIGINT"
start 2
kill -s TERM "$pid"; sleep 0.1; kill -s TERM "$pid"
expect 143 "two SIGTERM"
# SIGUSR1 pauses, a second one resumes; the script sees both and ends the run.
start 60 "$pause_script"
kill -s USR1 "$pid"
for _ in $(seq 50); do grep -q "paused by a signal" "$data.log" && break; sleep 0.1; done
kill -s USR1 "$pid"
expect 0 "SIGUSR1 twice"
grep -q "resumed by a signal" "$data.log" || { echo "no resume"; cat "$data.log"; exit 1; }
echo "signals: ok"
