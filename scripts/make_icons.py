#!/usr/bin/env python3
"""Draws the browser build's app icons (web/icons/) in the game's colours: the night-blue of
its screens, a gold patrol star and the red and blue of a light bar. Standard library only;
the same files on every run.

Usage: make_icons.py [FOLDER]   (web/icons)
"""
import math
import os
import struct
import sys
import zlib

NIGHT = (11, 26, 51)
NIGHT_LIGHT = (35, 56, 94)
GOLD = (246, 196, 68)
GOLD_DARK = (196, 140, 30)
RED = (230, 48, 56)
BLUE = (74, 163, 255)
WHITE = (255, 255, 255)
SAMPLES = 4  # per pixel and axis, for smooth edges


def star_contains(x, y, cx, cy, outer, inner, points=5):
    """Whether (x, y) lies in a star of `points` tips pointing up."""
    angle = math.atan2(x - cx, cy - y)
    distance = math.hypot(x - cx, y - cy)
    sector = math.pi / points
    a = ((angle + sector) % (2 * sector)) - sector
    # the edge from a tip (angle 0, outer) to a notch (angle sector, inner), in polar form
    tip = (0.0, -outer)
    notch = (inner * math.sin(sector), -inner * math.cos(sector))
    px, py = distance * math.sin(abs(a)), -distance * math.cos(a)
    cross = (notch[0] - tip[0]) * (py - tip[1]) - (notch[1] - tip[1]) * (px - tip[0])
    return cross >= 0


def rounded_box(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) <= radius


def colour_at(u, v, maskable):
    """The icon's colour at (u, v) in 0..1, v down."""
    # a maskable icon keeps its picture inside the middle 80 % circle
    scale = 0.78 if maskable else 1.0
    x, y = 0.5 + (u - 0.5) / scale, 0.5 + (v - 0.5) / scale
    if not maskable and not rounded_box(u, v, 0.0, 0.0, 1.0, 1.0, 0.2):
        return None
    if math.hypot(x - 0.5, y - 0.56) <= 0.36:
        base = NIGHT_LIGHT
    else:
        base = NIGHT
    # the light bar: red on the left, blue on the right, a white gap between
    if rounded_box(x, y, 0.22, 0.12, 0.78, 0.24, 0.05):
        if 0.48 <= x <= 0.52:
            return WHITE
        return RED if x < 0.5 else BLUE
    if star_contains(x, y, 0.5, 0.6, 0.31, 0.13):
        inner = star_contains(x, y, 0.5, 0.6, 0.25, 0.105)
        return GOLD if inner else GOLD_DARK
    return base


def draw(size, maskable):
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size, maskable)
                    if c is None:
                        continue
                    total[0] += c[0]
                    total[1] += c[1]
                    total[2] += c[2]
                    total[3] += 255
            n = SAMPLES * SAMPLES
            alpha = total[3] // n
            if alpha == 0:
                row += bytes(4)
            else:
                covered = total[3] // 255
                row += bytes([total[0] // covered, total[1] // covered, total[2] // covered, alpha])
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "web", "icons")
    os.makedirs(folder, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(draw(size, maskable))


if __name__ == "__main__":
    main()
