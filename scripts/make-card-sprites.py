#!/usr/bin/env python3
"""Draws the pictures of the career screens as 8-bit RGBA PNG files:
- assets/inventory/<item>_Obj.png: the side view of each weapon (item numbers 101 to 107), drawn from
  the boxes and cylinders of its model in src/platform/render/range_assets.cpp, and 0_Obj (no
  weapon) and 0_Empty (a slot without a weapon);
- assets/ui/tips/tip1.png to tip4.png: the tip cards (keys and mouse buttons of the controls)."""
import math
import os
import re
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SS = 3  # samples per pixel and axis


def write_png(path, w, h, px):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = px[y * w + x]
            rows += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


class Canvas:
    """Shapes drawn in order with coverage from supersampling; y grows downwards."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [bg] * (w * h)

    def shape(self, inside, colour, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            n += 1
                if n:
                    self.blend(x, y, colour, n / (SS * SS))

    def blend(self, x, y, c, cover):
        r, g, b, a = self.px[y * self.w + x]
        ca = c[3] * cover
        out_a = ca + a * (1 - ca)
        if out_a <= 0:
            return
        mix = lambda s, d: (s * ca + d * a * (1 - ca)) / out_a
        self.px[y * self.w + x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), out_a)

    def rrect(self, x0, y0, x1, y1, r, colour):
        def inside(x, y):
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, colour, (x0, y0, x1, y1))

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, colour):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                   (cx - r, cy - r, cx + r, cy + r))

    def poly(self, pts, colour):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                (xi, yi), (xj, yj) = pts[i], pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.shape(inside, colour, (min(xs), min(ys), max(xs), max(ys)))


# ---- weapons, from the model code ------------------------------------------------------------------

MATERIALS = {"gunMetal": (0.36, 0.38, 0.41), "polymer": (0.22, 0.23, 0.24), "steel": (0.66, 0.68, 0.71),
             "darkWood": (0.45, 0.28, 0.16), "wood": (0.62, 0.42, 0.24), "rubber": (0.14, 0.14, 0.14),
             "scopeBody": (0.2, 0.21, 0.22), "lens": (0.35, 0.55, 0.75), "brass": (0.85, 0.68, 0.3)}
NUM = r"(-?[\d.]+)f?"
VEC = r"\{" + NUM + r",\s*" + NUM + r",\s*" + NUM + r"\}"


def model_parts(source, name):
    body = re.search(r"Model RangeAssets::" + name + r"\(\) const \{(.*?)return m;", source, re.S).group(1)
    parts = []
    for line in body.splitlines():
        mat = re.search(r"materials\.(\w+)", line)
        if not mat:
            continue
        colour = MATERIALS.get(mat.group(1), (0.4, 0.4, 0.4))
        m = re.search(r"box\(" + VEC + r",\s*" + VEC + r"(?:,\s*pitch\(" + NUM + r"\))?\)", line)
        if m:
            v = [float(g) if g else 0.0 for g in m.groups()]
            parts.append(("box", v[1], v[2], v[4], v[5], v[6], colour))
            continue
        m = re.search(r"cylZ\(" + VEC + r",\s*" + NUM + r",\s*" + NUM + r"\)", line)
        if m:
            v = [float(g) for g in m.groups()]
            parts.append(("box", v[1], v[2], 2 * v[3], v[4], 0.0, colour))
    return parts


def draw_weapon(path, parts, w=256, h=128):
    # side view: forward (z) to the right, up (y) up; the parts' extent fills the picture
    corners = []
    for _, y, z, sy, sz, pitch, _ in parts:
        a = math.radians(pitch)
        for dy in (-sy / 2, sy / 2):
            for dz in (-sz / 2, sz / 2):
                corners.append((z + dz * math.cos(a) + dy * math.sin(a), y - dz * math.sin(a) + dy * math.cos(a)))
    zmin, zmax = min(c[0] for c in corners), max(c[0] for c in corners)
    ymin, ymax = min(c[1] for c in corners), max(c[1] for c in corners)
    scale = min((w - 24) / (zmax - zmin), (h - 20) / (ymax - ymin))
    ox, oy = w / 2 - (zmin + zmax) / 2 * scale, h / 2 + (ymin + ymax) / 2 * scale
    c = Canvas(w, h)
    for outline in (True, False):
        for _, y, z, sy, sz, pitch, colour in parts:
            a = math.radians(pitch)
            pts = []
            grow = 1.5 / scale if outline else 0
            for dy, dz in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
                py, pz = dy * (sy / 2 + grow), dz * (sz / 2 + grow)
                zz = z + pz * math.cos(a) + py * math.sin(a)
                yy = y - pz * math.sin(a) + py * math.cos(a)
                pts.append((ox + zz * scale, oy - yy * scale))
            c.poly(pts, (0.9, 0.9, 0.88, 0.9) if outline else colour + (1,))
    write_png(path, w, h, c.px)


def launcher_parts():
    return [("box", 0.0, 0.0, 0.1, 1.2, 0.0, MATERIALS["steel"]),
            ("box", -0.09, 0.1, 0.12, 0.04, 0.0, MATERIALS["polymer"]),
            ("box", 0.08, 0.15, 0.05, 0.12, 0.0, MATERIALS["gunMetal"])]


# ---- key caps and the tip cards ------------------------------------------------------------------

FONT = {  # 5 x 7
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}

KEY = (0.86, 0.86, 0.82, 1)
INK = (0.1, 0.1, 0.1, 1)
ORANGE = (0.95, 0.6, 0.2, 1)
BLUE = (0.4, 0.7, 0.95, 1)
WHITE = (0.92, 0.92, 0.9, 1)


def text(c, s, x, y, cell, colour):
    for i, ch in enumerate(s):
        for r, bits in enumerate(FONT[ch]):
            for k, bit in enumerate(bits):
                if bit == "1":
                    c.rrect(x + i * 6 * cell + k * cell, y + r * cell, x + i * 6 * cell + (k + 1) * cell,
                            y + (r + 1) * cell, 0, colour)


def key(c, label, x, y, w=64, h=64, colour=KEY):
    c.rrect(x, y + 5, x + w, y + h + 5, 9, (0, 0, 0, 0.5))
    c.rrect(x, y, x + w, y + h, 9, colour)
    cell = min(6, int((w - 16) / (6 * len(label) - 1)))
    tw, th = (6 * len(label) - 1) * cell, 7 * cell
    text(c, label, x + (w - tw) / 2, y + (h - th) / 2, cell, INK)


def mouse(c, x, y, left=None, right=None):
    c.rrect(x, y, x + 120, y + 180, 56, WHITE)
    if left:
        c.rrect(x + 6, y + 6, x + 58, y + 70, 22, left)
    if right:
        c.rrect(x + 62, y + 6, x + 114, y + 70, 22, right)
    c.rrect(x + 58, y + 4, x + 62, y + 72, 0, INK)
    c.rrect(x + 4, y + 70, x + 116, y + 74, 0, INK)


def arrow(c, x0, y0, x1, y1, colour, width=6):
    a = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(a) * width / 2, math.cos(a) * width / 2
    bx, by = x1 - math.cos(a) * 18, y1 - math.sin(a) * 18
    c.poly([(x0 + nx, y0 + ny), (bx + nx, by + ny), (bx - nx, by - ny), (x0 - nx, y0 - ny)], colour)
    c.poly([(x1, y1), (bx + nx * 3, by + ny * 3), (bx - nx * 3, by - ny * 3)], colour)


def card(path, draw):
    c = Canvas(640, 360)
    c.rrect(0, 0, 640, 360, 24, (0.08, 0.09, 0.08, 0.93))
    c.rrect(0, 0, 640, 360, 24, (0.85, 0.7, 0.3, 1))
    c.rrect(4, 4, 636, 356, 21, (0.1, 0.11, 0.1, 1))
    draw(c)
    write_png(path, 640, 360, c.px)


def tip_move(c):
    key(c, "W", 140, 70)
    key(c, "A", 68, 142)
    key(c, "S", 140, 142)
    key(c, "D", 212, 142)
    arrow(c, 172, 62, 172, 20, ORANGE)
    arrow(c, 60, 174, 18, 174, ORANGE)
    arrow(c, 284, 174, 326, 174, ORANGE)
    mouse(c, 440, 90)
    arrow(c, 430, 180, 380, 180, BLUE)
    arrow(c, 570, 180, 620, 180, BLUE)
    arrow(c, 500, 80, 500, 30, BLUE)
    c.rrect(68, 250, 290, 300, 9, (0.6, 0.6, 0.58, 1))  # the space bar: jump


def tip_shoot(c):
    mouse(c, 90, 90, left=ORANGE)
    mouse(c, 400, 90, right=BLUE)
    # fire: a crosshair; aim: the sight picture
    for cx, cy in ((280, 120),):
        c.ring(cx, cy, 34, 5, ORANGE)
        c.rrect(cx - 50, cy - 2.5, cx - 20, cy + 2.5, 0, ORANGE)
        c.rrect(cx + 20, cy - 2.5, cx + 50, cy + 2.5, 0, ORANGE)
        c.rrect(cx - 2.5, cy - 50, cx + 2.5, cy - 20, 0, ORANGE)
        c.rrect(cx - 2.5, cy + 20, cx + 2.5, cy + 50, 0, ORANGE)
    c.ring(580, 120, 40, 6, BLUE)
    c.disc(580, 120, 6, BLUE)


def tip_reload(c):
    key(c, "R", 70, 90, 110, 110, ORANGE)
    # a magazine going in
    c.poly([(236, 80), (286, 80), (300, 220), (250, 220)], (0.45, 0.47, 0.5, 1))
    c.rrect(232, 72, 290, 90, 4, (0.85, 0.68, 0.3, 1))
    arrow(c, 268, 300, 268, 240, ORANGE)
    key(c, "F", 380, 90)
    key(c, "G", 460, 90)
    key(c, "T", 540, 90)
    key(c, "C", 380, 200)
    key(c, "E", 460, 200)


def tip_menu(c):
    key(c, "ESC", 70, 90, 130, 90)
    key(c, "TAB", 70, 210, 130, 90, BLUE)
    key(c, "F5", 300, 140, 100, 90, ORANGE)
    key(c, "F9", 440, 140, 100, 90, ORANGE)
    arrow(c, 400, 120, 440, 120, WHITE, 4)
    arrow(c, 440, 250, 400, 250, WHITE, 4)


if __name__ == "__main__":
    inv = os.path.join(ROOT, "assets", "inventory")
    tips = os.path.join(ROOT, "assets", "ui", "tips")
    os.makedirs(inv, exist_ok=True)
    os.makedirs(tips, exist_ok=True)
    src = open(os.path.join(ROOT, "src", "platform", "render", "range_assets.cpp")).read()
    for item, name in ((101, "pistol"), (102, "revolver"), (103, "rifle"), (104, "smg"), (105, "boltRifle"),
                       (106, "shotgun")):
        draw_weapon(os.path.join(inv, "%d_Obj.png" % item), model_parts(src, name))
    draw_weapon(os.path.join(inv, "107_Obj.png"), launcher_parts())
    none = Canvas(256, 128)
    none.ring(128, 64, 44, 8, (0.6, 0.6, 0.6, 0.8))
    none.poly([(96, 38), (102, 32), (160, 90), (154, 96)], (0.6, 0.6, 0.6, 0.8))
    write_png(os.path.join(inv, "0_Obj.png"), 256, 128, none.px)
    empty = Canvas(256, 128)
    empty.rrect(8, 8, 248, 120, 12, (1, 1, 1, 0.12))
    write_png(os.path.join(inv, "0_Empty.png"), 256, 128, empty.px)
    for i, draw in enumerate((tip_move, tip_shoot, tip_reload, tip_menu), 1):
        card(os.path.join(tips, "tip%d.png" % i), draw)
