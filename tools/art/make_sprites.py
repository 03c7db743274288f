#!/usr/bin/env python3
"""Draws the game's small UI sprites into assets/resources/sprites/ (plain PNG, no libraries):
    python3 tools/art/make_sprites.py
ring.png — the touch feedback: a white ring with soft edges over a faint disc. White everywhere,
shape in the alpha channel only, so tinting and filtering give no dark fringes.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "resources", "sprites")


def write_png(path, size, alpha_at):
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for x in range(size):
            a = max(0.0, min(1.0, alpha_at(x + 0.5, y + 0.5)))
            rows += bytes((255, 255, 255, int(round(a * 255))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def ring(size=128, outer=0.47, width=0.085, fill=0.18):
    c = size / 2.0

    def alpha(x, y):
        r = math.hypot(x - c, y - c) / size  # 0 at the centre, 0.5 at the edge
        aa = 1.0 / size  # one pixel of soft edge
        band = 1.0 - abs(r - (outer - width / 2)) / (width / 2)
        edge = min(1.0, max(0.0, (outer - r) / aa))
        inside = fill * edge if r < outer - width / 2 else 0.0
        return max(min(1.0, band * (width / 2) / aa), 0.0) * edge if band > 0 else inside

    return alpha


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "ring.png"), 128, ring())
    print("wrote", os.path.normpath(os.path.join(OUT, "ring.png")))


if __name__ == "__main__":
    main()
