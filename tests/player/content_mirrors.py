#!/usr/bin/env python3
"""The player of a normal build over three vantle-devserver mirrors on 127.0.0.1.

The first mirror answers 503 to everything below /hotfix/, so the gray-release probe of a folder that
does not exist moves to the second (404: back to the in-pack version), the catalog check moves to the second
and every bundle's first request fails there and is retried on the next mirror. The second mirror is
also the analytics sink: the events of the content update arrive there with their texts.
usage: content_mirrors.py PLAYER DEVSERVER CONTENT_ROOT SCRIPT WORK_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys


def start_server(devserver, root, work, name, extra):
    log = os.path.join(work, name + ".requests")
    proc = subprocess.Popen([devserver, "--root", root, "--port", "0", "--request-log", log] + extra,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    line = proc.stdout.readline()
    match = re.search(r"on (http://127\.0\.0\.1:\d+)", line)
    if not match:
        sys.exit("dev server did not start: " + line)
    return proc, match.group(1), log


def read(path):
    return open(path).read() if os.path.exists(path) else ""


def main():
    player, devserver, root, script, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    sink = os.path.join(work, "analytics.jsonl")
    servers = [start_server(devserver, root, work, "a", ["--fault", "/hotfix/=status:503"]),
               start_server(devserver, root, work, "b", ["--analytics-log", sink]),
               start_server(devserver, root, work, "c", [])]
    try:
        urls = [url for _, url, _ in servers]
        settings = ["net.content.mirrors=" + json.dumps(urls), "net.content.testHost=" + urls[0],
                    "net.analytics.mirrors=" + json.dumps([urls[1]] * 3), "net.analytics.testHost=" + urls[1]]
        overrides = [arg for setting in settings for arg in ("--set", setting)]
        out = subprocess.run([player, "--data-dir", os.path.join(work, "data"), "--fps", "60", "--seconds", "30",
                              "--network", "lan", "--exec", script] + overrides,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60).stdout
    finally:
        for proc, _, _ in servers:
            proc.kill()
            proc.wait()
    open(os.path.join(work, "player.out"), "w").write(out)
    result = re.search(r"\[exec\] mirrors: .*", out)
    print(result.group(0) if result else out[-2000:])
    failures = []
    if not re.search(r"hotfix true, last progress 1\.0 of [1-9][0-9.]* bytes", out):
        failures.append("the hotfix did not end at 1 with its total")
    requests = [read(log) for _, _, log in servers]
    probes = [r.count("GET /hotfix/9.9.9\n") for r in requests]
    print("gray-release probes per mirror", probes)
    inpack = next(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
    if probes != [1, 1, 0] or "folder %s," % inpack not in (result.group(0) if result else ""):
        failures.append("the gray release did not fall back on the second mirror's 404")
    hashes = [r.count(".hash") for r in requests]
    bundles = [r.count(".bundle") for r in requests]
    print("catalog hash requests per mirror", hashes, "bundle requests per mirror", bundles)
    if hashes[:2] != [1, 1]:
        failures.append("the catalog check did not move from the first mirror to the second")
    if bundles[0] < 1 or bundles[1] < 1 or bundles[0] != bundles[1]:
        failures.append("the bundles did not move from the first mirror to the second")
    records = [json.loads(line) for line in read(sink).splitlines() if line.strip()]
    events = []
    for body in records:
        for record in body.get("data", []) if isinstance(body, dict) else []:
            if isinstance(record, dict) and record.get("event") == "net":
                events.append((record.get("action", ""), record.get("scene", ""), record.get("msg", "")))
    print("net events at the sink:", [(a, s) for a, s, _ in events])
    expected = [("addr", "ck_f", "url=" + urls[0] + "/hotfix/"), ("addr", "hdl_ok", "Download success 2")]
    for action, scene, text in expected:
        if not any(a == action and s == scene and t.startswith(text) for a, s, t in events):
            failures.append("no %s/%s event with \"%s\" at the sink" % (action, scene, text))
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print("content mirrors ok")


main()
