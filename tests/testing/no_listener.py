#!/usr/bin/env python3
"""Runs the player without test mode and checks that it listens on no TCP port at all (the testing
server's 9003 included), whatever other tests on the machine listen on; with DEVSERVER and CONTENT_ROOT it
boots the game from the content (which creates the testing server in test mode only) and checks that it
reached the board. Usage: no_listener.py PLAYER DATA_DIR [DEVSERVER CONTENT_ROOT]"""
import json
import os
import shutil
import subprocess
import sys
import time


def listening_inodes():
    inodes = {}
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            next(lines)
            for line in lines:
                fields = line.split()
                if fields[3] == "0A":  # LISTEN
                    inodes[fields[9]] = int(fields[1].rsplit(":", 1)[1], 16)
    return inodes


def socket_inodes(pid):
    found = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except OSError:
            continue
        if target.startswith("socket:["):
            found.add(target[8:-1])
    return found


def booted_game(devserver, content, data):
    """The dev server serving the content, and the player options that boot the game from it
    outside test mode (the content channel's production mirrors)."""
    server = subprocess.Popen([devserver, "--root", content, "--port", "0"], stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().rsplit(" ", 1)[-1].strip().rstrip("/")
    mirrors = json.dumps([url] * 3)
    return server, ["--boot-scene", "GameBoot", "--set", f"net.content.mirrors={mirrors}",
                    "--set", f"net.analytics.mirrors={mirrors}"]


def reached_game(log_path):
    with open(log_path, errors="replace") as log:
        return "[Game] board started" in log.read()


player, data = sys.argv[1], sys.argv[2]
shutil.rmtree(data, ignore_errors=True)
server, options = booted_game(*sys.argv[3:5], data) if len(sys.argv) == 5 else (None, [])
log_path = data + ".log"
with open(log_path, "w") as log:
    proc = subprocess.Popen([player, "--fps", "60", "--frames", "120", "--data-dir", data, *options],
                            stdout=log, stderr=subprocess.STDOUT)
# Listening would start in the boot, before the game's board shows.
for _ in range(15):
    time.sleep(0.1)
    if server and reached_game(log_path):
        break
else:
    time.sleep(0.5)
ports = sorted(port for inode, port in listening_inodes().items() if inode in socket_inodes(proc.pid))
proc.wait()
if server:
    server.terminate()
    if not reached_game(log_path):
        print("the booted game did not start; see", log_path)
        sys.exit(1)
if ports:
    print("the player listens on", ports)
    sys.exit(1)
print("no listener without test mode")
