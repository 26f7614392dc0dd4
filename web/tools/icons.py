#!/usr/bin/env python3
"""Draws the app's home-screen icons: a lit AND gate on the app's background.

    python3 icons.py OUT_DIR        writes icon-192.png and icon-512.png

The gate sits inside the middle 60 %, so the icons also work masked to a circle
(purpose "maskable"). Plain Python: nothing to install.
"""
import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (0x1E, 0x22, 0x27)
GATE = (0xD9, 0xDD, 0xE3)
WIRE = (0x9A, 0xA3, 0xAF)
LAMP = (0xFF, 0xD2, 0x4A)


def colour_at(x, y):
    """The colour at (x, y) in the unit square, y downwards."""
    # The lamp the gate lights, and the wire to it.
    if (x - 0.78) ** 2 + (y - 0.5) ** 2 <= 0.075 ** 2:
        return LAMP
    if 0.66 <= x <= 0.72 and abs(y - 0.5) <= 0.02:
        return WIRE
    # The gate: a square back and a round front.
    if 0.30 <= x <= 0.50 and 0.32 <= y <= 0.68:
        return GATE
    if x >= 0.50 and (x - 0.50) ** 2 + (y - 0.5) ** 2 <= 0.18 ** 2:
        return GATE
    # Its two inputs.
    if 0.18 <= x <= 0.30 and (abs(y - 0.41) <= 0.02 or abs(y - 0.59) <= 0.02):
        return WIRE
    return BACKGROUND


def draw(size, samples):
    rows = []
    step = 1.0 / (size * samples)
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            r = g = b = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px * samples + sx + 0.5) * step, (py * samples + sy + 0.5) * step)
                    r += c[0]
                    g += c[1]
                    b += c[2]
            n = samples * samples
            row += bytes((round(r / n), round(g / n), round(b / n)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: icons.py OUT_DIR")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size, samples in ((192, 3), (512, 2)):
        (out / f"icon-{size}.png").write_bytes(png(size, draw(size, samples)))


if __name__ == "__main__":
    main()
