#!/usr/bin/env python3
"""Draws the loading view's background, a night-blue gradient with soft tiles, as a PNG below the
package's PreInit/Texture (the title logos per language are under Resources/Loading)."""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def background(x, y, w=270, h=518):
    t = y / h
    r, g, b = 0.05 + 0.10 * t, 0.07 + 0.12 * t, 0.16 + 0.22 * t
    cell = 54
    cx, cy = x % cell, y % cell
    if 6 < cx < cell - 6 and 6 < cy < cell - 6 and ((x // cell) + (y // cell)) % 3 == 0:
        r, g, b = r + 0.05, g + 0.06, b + 0.08
    return bytes(int(min(1, c) * 255) for c in (r, g, b)) + b"\xff"


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "package/Resources/PreInit/Texture")
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "loading_bg.png", 270, 518, background)


if __name__ == "__main__":
    main()
