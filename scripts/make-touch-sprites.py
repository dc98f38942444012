#!/usr/bin/env python3
"""Draws the touch controls' sprites (white, tinted by the images' colours) into assets/ui/touch:
a stick's ring, its knob, a round button and round buttons with an arrow (the sight's turrets),
anti-aliased, as 8-bit RGBA PNG files."""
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


def arrow_button(r, border, dx, dy):
    # the round button with a solid triangle pointing along (dx, dy), y down as in the image
    base = button(r, border)
    tip, back, half = 0.42 * r, 0.22 * r, 0.36 * r

    def a(x, y):
        along = x * dx + y * dy        # towards the tip
        across = -x * dy + y * dx
        # inside the triangle: behind the tip's two edges and ahead of its base, with a soft edge
        slope = half / (tip + back)
        edge = min(tip - along - abs(across) / slope, along + back) * slope + 0.5
        return max(base(x, y), min(edge, 1.0))
    return a


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "ring.png"), 128, ring(62, 6))
    png(os.path.join(OUT, "knob.png"), 128, disc(60))
    png(os.path.join(OUT, "button.png"), 128, button(62, 5))
    for name, dx, dy in (("up", 0, -1), ("down", 0, 1), ("left", -1, 0), ("right", 1, 0)):
        png(os.path.join(OUT, "button_" + name + ".png"), 128, arrow_button(62, 5, dx, dy))
