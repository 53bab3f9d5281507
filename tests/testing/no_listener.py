#!/usr/bin/env python3
"""Runs the player without test mode and checks that it listens on no TCP port at all (the testing
server's 9003 included), whatever other tests on the machine listen on. Usage: no_listener.py PLAYER DATA_DIR"""
import os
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


player, data = sys.argv[1], sys.argv[2]
proc = subprocess.Popen([player, "--fps", "60", "--frames", "120", "--data-dir", data],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
ports = sorted(port for inode, port in listening_inodes().items() if inode in socket_inodes(proc.pid))
proc.wait()
if ports:
    print("the player listens on", ports)
    sys.exit(1)
print("no listener without test mode")
