#!/usr/bin/env python3
"""Writes the weapon-and-armour sprite sheets in assets/skeletal/ from vector shapes.

The asset cache loads two sheets at start-up: skeletal/universal/universal.png (the
sword, spear, bow, arrow, quiver, bag, helm and shield of the ordinary figures) and
skeletal/giant/giant.png (the giant's club, spiked club, helm and bracer). Each piece is
drawn in a 64 x 64 cell, left to right, in the order listed below, anti-aliased by 4 x 4
supersampling, on a transparent background.
Run: tools/catalog_art/make_sheets.py
"""
import math
import os
import struct
import zlib

CELL = 64
SS = 4  # samples per pixel along each axis

STEEL = (0xb9, 0xbe, 0xc4, 0xff)
STEEL_DARK = (0x7d, 0x83, 0x8a, 0xff)
WOOD = (0x8a, 0x5a, 0x32, 0xff)
WOOD_DARK = (0x5e, 0x3c, 0x21, 0xff)
LEATHER = (0x9b, 0x6b, 0x3f, 0xff)
GOLD = (0xe3, 0xb4, 0x37, 0xff)
STRING = (0xe8, 0xe2, 0xd0, 0xff)
FLETCH = (0xc8, 0x3a, 0x2e, 0xff)


def poly(points, color):
    return ("poly", points, color)


def circle(cx, cy, r, color):
    return ("circle", (cx, cy, r), color)


def capsule(a, b, r, color):
    return ("capsule", (a, b, r), color)


def rect(x0, y0, x1, y1, color):
    return poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color)


# Pieces in cell units: x right, y down, 0..1 across the cell.
def sword():
    return [poly([(0.47, 0.08), (0.53, 0.08), (0.55, 0.66), (0.45, 0.66)], STEEL),
            poly([(0.47, 0.08), (0.50, 0.03), (0.53, 0.08)], STEEL),
            rect(0.495, 0.1, 0.505, 0.64, STEEL_DARK),
            rect(0.32, 0.66, 0.68, 0.71, GOLD),
            rect(0.46, 0.71, 0.54, 0.9, LEATHER),
            circle(0.5, 0.93, 0.04, GOLD)]


def spear():
    return [capsule((0.2, 0.85), (0.72, 0.33), 0.025, WOOD),
            poly([(0.70, 0.30), (0.90, 0.10), (0.76, 0.36)], STEEL),
            poly([(0.70, 0.30), (0.64, 0.24), (0.90, 0.10)], STEEL_DARK)]


def bow():
    parts = []
    steps = 14
    for i in range(steps):
        a0 = -1.1 + 2.2 * i / steps
        a1 = -1.1 + 2.2 * (i + 1) / steps
        p0 = (0.28 + 0.42 * math.cos(a0), 0.5 + 0.42 * math.sin(a0))
        p1 = (0.28 + 0.42 * math.cos(a1), 0.5 + 0.42 * math.sin(a1))
        parts.append(capsule(p0, p1, 0.035, WOOD))
    top = (0.28 + 0.42 * math.cos(-1.1), 0.5 + 0.42 * math.sin(-1.1))
    bottom = (0.28 + 0.42 * math.cos(1.1), 0.5 + 0.42 * math.sin(1.1))
    parts.append(capsule(top, bottom, 0.008, STRING))
    parts.append(rect(0.66, 0.44, 0.72, 0.56, LEATHER))
    return parts


def arrow():
    return [capsule((0.18, 0.82), (0.78, 0.22), 0.015, WOOD),
            poly([(0.76, 0.18), (0.88, 0.12), (0.82, 0.24)], STEEL),
            poly([(0.18, 0.82), (0.1, 0.84), (0.24, 0.7)], FLETCH),
            poly([(0.18, 0.82), (0.16, 0.9), (0.3, 0.76)], FLETCH)]


def quiver():
    return [poly([(0.34, 0.2), (0.62, 0.14), (0.72, 0.86), (0.44, 0.92)], LEATHER),
            poly([(0.34, 0.2), (0.62, 0.14), (0.63, 0.22), (0.35, 0.28)], WOOD_DARK),
            capsule((0.42, 0.18), (0.38, 0.04), 0.015, WOOD),
            capsule((0.52, 0.16), (0.52, 0.02), 0.015, WOOD),
            poly([(0.36, 0.06), (0.42, 0.0), (0.42, 0.1)], FLETCH),
            poly([(0.49, 0.04), (0.55, 0.0), (0.55, 0.08)], FLETCH)]


def bag():
    return [poly([(0.24, 0.42), (0.76, 0.42), (0.84, 0.86), (0.16, 0.86)], LEATHER),
            poly([(0.34, 0.42), (0.42, 0.3), (0.58, 0.3), (0.66, 0.42)], WOOD_DARK),
            capsule((0.3, 0.44), (0.7, 0.44), 0.025, WOOD_DARK),
            circle(0.5, 0.64, 0.07, GOLD)]


def helm():
    parts = [poly([(0.2, 0.72)] + [(0.5 + 0.32 * math.cos(a), 0.66 - 0.46 * math.sin(a))
                                   for a in [math.pi * i / 16 for i in range(17)][::-1]] + [(0.8, 0.72)], STEEL)]
    parts.append(rect(0.18, 0.66, 0.82, 0.74, STEEL_DARK))
    parts.append(rect(0.47, 0.2, 0.53, 0.86, STEEL_DARK))
    return parts


def shield():
    return [poly([(0.18, 0.14), (0.82, 0.14), (0.82, 0.5), (0.5, 0.92), (0.18, 0.5)], WOOD),
            poly([(0.26, 0.2), (0.74, 0.2), (0.74, 0.48), (0.5, 0.82), (0.26, 0.48)], WOOD_DARK),
            circle(0.5, 0.42, 0.1, STEEL)]


def club():
    return [capsule((0.22, 0.86), (0.62, 0.3), 0.04, WOOD),
            capsule((0.58, 0.36), (0.74, 0.14), 0.11, WOOD_DARK),
            circle(0.7, 0.2, 0.1, WOOD)]


def spiked_club():
    parts = club()
    for a in range(0, 360, 45):
        r = math.radians(a)
        base = (0.68 + 0.11 * math.cos(r), 0.22 + 0.11 * math.sin(r))
        tip = (0.68 + 0.2 * math.cos(r), 0.22 + 0.2 * math.sin(r))
        side = (-math.sin(r) * 0.03, math.cos(r) * 0.03)
        parts.append(poly([(base[0] + side[0], base[1] + side[1]), tip, (base[0] - side[0], base[1] - side[1])], STEEL))
    return parts


def giant_helm():
    parts = helm()
    parts.append(poly([(0.22, 0.4), (0.06, 0.12), (0.3, 0.3)], STEEL_DARK))
    parts.append(poly([(0.78, 0.4), (0.94, 0.12), (0.7, 0.3)], STEEL_DARK))
    return parts


def bracer():
    return [poly([(0.3, 0.2), (0.7, 0.24), (0.66, 0.8), (0.34, 0.84)], LEATHER),
            rect(0.3, 0.3, 0.7, 0.36, STEEL_DARK),
            rect(0.32, 0.64, 0.68, 0.7, STEEL_DARK)]


SHEETS = {
    "universal": [sword, spear, bow, arrow, quiver, bag, helm, shield],
    "giant": [club, spiked_club, giant_helm, bracer],
}


def inside(shape, x, y):
    kind, data, _ = shape
    if kind == "circle":
        cx, cy, r = data
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "capsule":
        (ax, ay), (bx, by), r = data
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= r * r
    hit = False
    pts = data
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def bounds(shape):
    kind, data, _ = shape
    if kind == "circle":
        cx, cy, r = data
        return cx - r, cy - r, cx + r, cy + r
    if kind == "capsule":
        (ax, ay), (bx, by), r = data
        return min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r
    xs = [p[0] for p in data]
    ys = [p[1] for p in data]
    return min(xs), min(ys), max(xs), max(ys)


def render(pieces):
    width, height = CELL * len(pieces), CELL
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for index, piece in enumerate(pieces):
        shapes = piece()
        boxes = [bounds(s) for s in shapes]
        for py in range(height):
            for px in range(CELL):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        x = (px + (sx + 0.5) / SS) / CELL
                        y = (py + (sy + 0.5) / SS) / CELL
                        color = None
                        for shape, (x0, y0, x1, y1) in zip(shapes, boxes):
                            if x0 <= x <= x1 and y0 <= y <= y1 and inside(shape, x, y):
                                color = shape[2]  # later shapes paint over earlier ones
                        if color:
                            a = color[3] / 255.0
                            acc[0] += color[0] * a
                            acc[1] += color[1] * a
                            acc[2] += color[2] * a
                            acc[3] += a
                n = SS * SS
                alpha = acc[3] / n
                if alpha > 0:
                    pixels[py][index * CELL + px] = (round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                                                     round(acc[2] / acc[3]), round(alpha * 255))
    return width, height, pixels


def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletal")
    for name, pieces in SHEETS.items():
        folder = os.path.join(root, name)
        os.makedirs(folder, exist_ok=True)
        width, height, pixels = render(pieces)
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png(width, height, pixels))


if __name__ == "__main__":
    main()
