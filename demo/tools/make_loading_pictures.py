#!/usr/bin/env python3
"""Draws the loading view's pictures: a night-blue gradient background with soft tiles and the
title logo (merged tiles under a bar), written as PNGs below the package's PreInit/Texture."""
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


def logo(x, y, w=320, h=160):
    colours = [(245, 158, 46), (89, 209, 115), (92, 153, 242)]
    for i, (r, g, b) in enumerate(colours):
        cx, cy = 80 + i * 80, 70
        if max(abs(x - cx), abs(y - cy)) < 34:
            shade = 1 - 0.25 * (y - cy + 34) / 68
            return bytes((int(r * shade), int(g * shade), int(b * shade), 255))
    if 120 < y < 140 and 40 < x < 280:
        return bytes((250, 250, 255, 255))
    return b"\x00\x00\x00\x00"


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "package/Resources/PreInit/Texture")
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "loading_bg.png", 270, 518, background)
    write_png(out / "title_logo.png", 320, 160, logo)


if __name__ == "__main__":
    main()
