#!/usr/bin/env python3
"""Draws the game's icon (a police badge on a night-blue tile with a light bar) as a
256x256 PNG, with the standard library only: python3 packaging/make_icon.py OUT.png"""
import math
import struct
import sys
import zlib

SIZE = 256


def star(cx, cy, outer, inner, points=6):
    corners = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return corners


def inside(polygon, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


BADGE = star(128, 148, 88, 52)


def pixel(x, y):
    # rounded tile
    margin, radius = 8, 44
    qx = min(max(x, margin + radius), SIZE - margin - radius)
    qy = min(max(y, margin + radius), SIZE - margin - radius)
    if math.hypot(x - qx, y - qy) > radius:
        return (0, 0, 0, 0)
    colour = (24, 44, 108, 255)
    # light bar across the top
    if 36 <= y <= 62 and 56 <= x <= 200:
        colour = (220, 40, 40, 255) if x < 128 else (40, 90, 230, 255)
    cx, cy = 128, 148
    r = math.hypot(x - cx, y - cy)
    if inside(BADGE, x, y):
        colour = (240, 196, 60, 255)
    if r <= 40:
        colour = (250, 250, 245, 255)
    if r <= 30:
        colour = (24, 44, 108, 255)
    return colour


def main(path):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "citypatrol.png")
