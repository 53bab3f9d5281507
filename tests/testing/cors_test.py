#!/usr/bin/env python3
"""A page served by the dev server calls the testing server from headless chromium: from an
allowed origin the answer is readable, from another origin the browser refuses it.

cors_test.py PLAYER DEVSERVER WORKDIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

GAME_PORT, ALLOWED_PORT, OTHER_PORT = 19431, 19432, 19433
PAGE = """<!doctype html><html><body><pre id="out">pending</pre><script>
fetch("http://127.0.0.1:%d/")
  .then(r => r.text()).then(t => { document.getElementById("out").textContent = "read:" + t; })
  .catch(e => { document.getElementById("out").textContent = "refused:" + e.name; });
</script></body></html>"""


def wait_up(url):
    for _ in range(100):
        try:
            urllib.request.urlopen(url, timeout=1).read()
            return
        except OSError:
            time.sleep(0.1)
    sys.exit(f"not up: {url}")


def browse(chromium, url, profile):
    args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", "--virtual-time-budget=5000", "--dump-dom", url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    return subprocess.run(args, capture_output=True, text=True, timeout=60).stdout


def main():
    player, devserver, work = sys.argv[1:4]
    chromium = shutil.which("chromium")
    if not chromium:
        sys.exit("chromium is missing: scripts/bootstrap --test installs it")
    os.makedirs(work, exist_ok=True)
    root = tempfile.mkdtemp(dir=work)
    with open(os.path.join(root, "cors.html"), "w") as f:
        f.write(PAGE % GAME_PORT)
    procs = [subprocess.Popen([player, "--test-mode", "--set", f"testing.port={GAME_PORT}",
                               "--set", f'testing.allowedOrigins=["http://127.0.0.1:{ALLOWED_PORT}"]',
                               "--fps", "60", "--frames", "3000", "--data-dir", os.path.join(root, "data")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    for port in (ALLOWED_PORT, OTHER_PORT):
        procs.append(subprocess.Popen([devserver, "--root", root, "--host", "127.0.0.1", "--port", str(port)],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    try:
        wait_up(f"http://127.0.0.1:{GAME_PORT}/")
        for port in (ALLOWED_PORT, OTHER_PORT):
            wait_up(f"http://127.0.0.1:{port}/cors.html")
        allowed = browse(chromium, f"http://127.0.0.1:{ALLOWED_PORT}/cors.html", tempfile.mkdtemp(dir=work))
        other = browse(chromium, f"http://127.0.0.1:{OTHER_PORT}/cors.html", tempfile.mkdtemp(dir=work))
    finally:
        for p in procs:
            p.terminate()
            p.wait(timeout=10)
    print("allowed origin:", "read:Server is Up." in allowed and "read" or allowed[-300:])
    print("other origin:", "refused:TypeError" in other and "refused" or other[-300:])
    ok = "read:Server is Up." in allowed and "refused:TypeError" in other
    print("cors ok" if ok else "cors FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
