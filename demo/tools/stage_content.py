#!/usr/bin/env python3
"""Stages the demo content for the content build: a copy of SRC in STAGE in which every Lua
script of the "Lua" label (Assets/Scripts/Lua/**/*.lua.bytes) is enciphered with the package's
file cipher (byte i XOR key[i mod len], key = storage.fileCipherKey of SETTINGS), as the shell
deciphers them."""
import json
import shutil
import sys
from pathlib import Path


def encipher(data: bytes, key: bytes) -> bytes:
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: stage_content.py SRC STAGE SETTINGS")
    src, stage, settings = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    key = json.loads(settings.read_text())["storage"]["fileCipherKey"].encode("ascii")
    if stage.exists():
        shutil.rmtree(stage)
    shutil.copytree(src, stage)
    for script in sorted((stage / "Assets/Scripts/Lua").rglob("*.lua.bytes")):
        script.write_bytes(encipher(script.read_bytes(), key))


if __name__ == "__main__":
    main()
