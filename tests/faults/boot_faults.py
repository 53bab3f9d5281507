#!/usr/bin/env python3
"""The CDN faults at each step of the real player's boot (test mode, GameBoot) against the dev server.

  boot_faults.py PLAYER DEVSERVER CONTENT_ROOT WORK EXPECTED_TSV [--all]

Steps: "boot catalog" (the catalog check), "boot Default" and "boot Lua" (the hotfix of each label:
the tables' bundle, the scripts' bundle), "boot init scene" (a warm boot, every bundle faulted: the
init scene's loads must come from the cache). Each case boots from an empty data folder; a boot that
ends on the network-error window is then relaunched against the mended server. After every boot each
stored bundle and catalog must be byte-identical to the server's. Prints "fault<TAB>case<TAB>expected
<TAB>seen<TAB>1" per case (scripts/faults reads them); without --all, the first case of each step.
Exits 1 when a case is not as expected.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

FOLDER = "/vantle_hotfix/local/1.34.0/"
# The remote bundles of the demo content, by the group they carry: read from the served catalog,
# since every content change renames them.
TABLES, SCRIPTS = "dataconfig", "lua"


def remote_bundles(root):
    with open(os.path.join(root, "1.34.0", "catalog_1.34.0.json"), encoding="utf-8") as f:
        catalog = json.load(f)
    return {b["name"]: b["loadPath"].rsplit("/", 1)[-1] for b in catalog["bundles"] if b["remote"]}


def fault_targets(root):
    """What each step's faults are played on (paths below FOLDER; a catalog prefix covers hash and json)."""
    bundles = remote_bundles(root)
    return {
        "boot catalog": ["catalog_"],
        "boot Default": [bundles[TABLES]],
        "boot Lua": [bundles[SCRIPTS]],
        "boot init scene": list(bundles.values()),
    }


TARGETS = {}
KNOBS = {
    "404": "status:404",
    "5xx": "status:503",
    "time-out": "delay:1.5",
    "reset": "reset",
    "truncated": "truncate:100,times:1",  # cut once: the retry resumes it
    "wrong bytes": "corrupt",
    "wrong length": None,  # the served file grows
    "slow drip": "stall:100:1.5",
}
EXTRA = b"extra bytes"
STARTED = "[exec] booted game ok"
REFUSED = "[Addressable]Hotfix error, can't start game"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, devserver, root, work, faults):
        self.port = free_port()
        self.requests = os.path.join(work, f"requests-{self.port}.log")
        args = [devserver, "--root", root, "--port", str(self.port), "--request-log", self.requests]
        for fault in faults:
            args += ["--fault", fault]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.02)
        raise RuntimeError("the dev server did not start")

    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def bundle_requests(self):
        with open(self.requests) as f:
            return sum(1 for line in f if ".bundle" in line)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def boot(player, exec_script, data, server, log):
    """Boots until the game is up or the boot refuses to start it; the player's own log."""
    args = [player, "--boot-scene", "GameBoot", "--test-mode", "--data-dir", data, "--seconds", "20",
            "--set", f"net.content.testHost={server.url()}", "--set", f"net.analytics.testHost={server.url()}",
            "--set", f"testing.port={free_port()}", "--exec", exec_script]
    with open(log, "wb") as out:
        process = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT)
        while process.poll() is None:
            time.sleep(0.05)
            with open(log, "rb") as f:
                if REFUSED.encode() in f.read():
                    time.sleep(0.3)
                    process.send_signal(signal.SIGTERM)
        process.wait()
    with open(log, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if STARTED in text:
        return "game started"
    if REFUSED in text and "network error window opened" in text:
        return "error window"
    return "neither started nor refused"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def cache_state(data, root):
    """Every stored bundle and catalog is the server's, byte for byte. Besides them the cache may
    hold only the resume files of a download ("download.part", "download.recv"), and only a
    beginning of their bundle's bytes (all of them when the player quit after the last byte came but
    before the bundle was checked and moved into place)."""
    bundles = os.path.join(data, "ContentBundles")
    for dirpath, _, files in os.walk(bundles):
        for name in files:
            path = os.path.join(dirpath, name)
            parts = os.path.relpath(path, bundles).split(os.sep)
            served = os.path.join(root, "1.34.0", f"{parts[0]}_{parts[1]}.bundle") if len(parts) == 3 else ""
            if not os.path.exists(served):
                return "cache half-written"
            whole, kept = read(served), read(path)
            if parts[2] in ("download.part", "download.recv"):
                if not whole.startswith(kept):
                    return "cache half-written"
            elif parts[2] != "__data" or kept != whole:
                return "cache corrupt"
    catalogs = os.path.join(data, "ContentCatalogs")
    if os.path.isdir(catalogs):
        for name in os.listdir(catalogs):
            served = os.path.join(root, "1.34.0", name)
            if not os.path.exists(served) or read(served) != read(os.path.join(catalogs, name)):
                return "catalog corrupt"
    return "cache whole"


def served_root(root, work, step, fault):
    """The content tree to serve: the built one, or a copy whose faulted files are longer."""
    if fault != "wrong length":
        return root
    copy = os.path.join(work, "root")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(root, copy)
    for name in os.listdir(os.path.join(copy, "1.34.0")):
        if any(name.startswith(target) for target in TARGETS[step]):
            with open(os.path.join(copy, "1.34.0", name), "ab") as f:
                f.write(EXTRA)
    return copy


def run_case(args, step, fault):
    player, devserver, root, work = args
    case_dir = os.path.join(work, f"{step}-{fault}".replace(" ", "_"))
    shutil.rmtree(case_dir, ignore_errors=True)
    os.makedirs(case_dir)
    exec_script = os.path.join(os.path.dirname(player), "package", "Scripts", "Exec", "booted_game.lua")
    data = os.path.join(case_dir, "data")
    knob = KNOBS[fault]
    faults = [FOLDER + target + "=" + knob for target in TARGETS[step]] if knob else []
    if step == "boot init scene":  # the cache filled by a clean boot first
        clean = Server(devserver, root, case_dir, [])
        try:
            if boot(player, exec_script, data, clean, os.path.join(case_dir, "warm.log")) != "game started":
                return "the clean boot did not start"
        finally:
            clean.stop()
    faulted = Server(devserver, served_root(root, case_dir, step, fault), case_dir, faults)
    try:
        first = boot(player, exec_script, data, faulted, os.path.join(case_dir, "first.log"))
        requested = faulted.bundle_requests()
    finally:
        faulted.stop()
    cache = cache_state(data, root)
    if step == "boot init scene":
        return f"{first} from the cache, " + ("no bundle requested" if requested == 0 else f"{requested} bundle requests")
    seen = f"{first}, {cache}"
    if first != "game started":
        mended = Server(devserver, root, case_dir, [])
        try:
            again = boot(player, exec_script, data, mended, os.path.join(case_dir, "relaunch.log"))
        finally:
            mended.stop()
        seen += f"; relaunched: {again}, {cache_state(data, root)}"
    return seen


def main():
    if len(sys.argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    args = sys.argv[1:5]
    TARGETS.update(fault_targets(args[2]))
    everything = "--all" in sys.argv[6:]
    rows = []
    for line in open(sys.argv[5], encoding="utf-8"):
        if line.startswith("boot "):
            case, expected = line.rstrip("\n").split("\t")
            step, fault = case.rsplit("/", 1)
            rows.append((step, fault, expected))
    if not everything:
        seen_steps = set()
        rows = [r for r in rows if r[0] not in seen_steps and not seen_steps.add(r[0])]
    failed = False
    for step, fault, expected in rows:
        seen = run_case(args, step, fault)
        print(f"fault\t{step}/{fault}\t{expected}\t{seen}\t1", flush=True)
        failed |= seen != expected
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
