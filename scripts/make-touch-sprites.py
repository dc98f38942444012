#!/usr/bin/env python3
"""Draws the touch controls' sprites (white, tinted by the images' colours) into assets/ui/touch:
a stick's ring, its knob and a round button, anti-aliased, as 8-bit RGBA PNG files."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "ui", "touch")


def png(path, size, alpha):
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for x in range(size):
            a = max(0.0, min(1.0, alpha(x + 0.5 - size / 2, y + 0.5 - size / 2)))
            rows += bytes((255, 255, 255, int(round(a * 255))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def disc(r, edge=1.0):
    return lambda x, y: r - math.hypot(x, y) + 0.5 * edge


def ring(r_out, width):
    return lambda x, y: min(r_out - math.hypot(x, y) + 0.5, math.hypot(x, y) - (r_out - width) + 0.5)


def button(r, border):
    # a filled disc at a third of full strength inside a solid rim
    def a(x, y):
        d = math.hypot(x, y)
        outer = r - d + 0.5
        rim = min(outer, d - (r - border) + 0.5)
        return max(min(outer, 1.0) * 0.35, rim)
    return a


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "ring.png"), 128, ring(62, 6))
    png(os.path.join(OUT, "knob.png"), 128, disc(60))
    png(os.path.join(OUT, "button.png"), 128, button(62, 5))
