#!/usr/bin/env python3
"""Writes the vector shapes in assets/shapes/: statue, wall, gold mine and effects.

Shapes stand on y = 0 and are centred on x = 0, in world units (a figure is about 1.2 tall).
Their extents are game data (colliders and the battlefield bounds are read from them), so
tests/platform/assets/shape_art_test.cpp checks them.
Run: tools/catalog_art/make_shapes.py
"""
import json
import math
import os

STONE = "8d8a84ff"
STONE_DARK = "6b6862ff"
STONE_LIGHT = "a9a59dff"
GOLD = "e3b437ff"
GOLD_DARK = "b5862aff"
ROCK = "5d5147ff"
INK = "1c1c1cff"


def poly(points, color):
    return {"kind": "polygon", "points": [[round(x, 4), round(y, 4)] for x, y in points], "color": color}


def rect(x0, y0, x1, y1, color):
    return poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color)


def circle(x, y, r, color):
    return {"kind": "circle", "center": [x, y], "radius": r, "color": color}


def capsule(a, b, r, color):
    return {"kind": "capsule", "from": list(a), "to": list(b), "radius": r, "color": color}


def statue():
    parts = [rect(-0.9, 0, 0.9, 0.35, STONE_DARK), rect(-0.75, 0.35, 0.75, 0.7, STONE),
             rect(-0.6, 0.7, 0.6, 0.85, STONE_LIGHT)]
    # A giant stone fighter with a raised sword on the plinth.
    body = STONE_LIGHT
    parts += [capsule((-0.22, 0.9), (-0.12, 1.75), 0.09, body), capsule((0.22, 0.9), (0.12, 1.75), 0.09, body),
              capsule((0, 1.75), (0, 2.55), 0.13, body), circle(0, 2.85, 0.24, body),
              capsule((0, 2.45), (0.45, 2.2), 0.08, body), capsule((0.45, 2.2), (0.55, 2.7), 0.07, body),
              capsule((0, 2.45), (-0.4, 2.05), 0.08, body),
              poly([(0.5, 2.7), (0.6, 2.7), (0.6, 3.6), (0.55, 3.72), (0.5, 3.6)], "c8ccd4ff"),
              capsule((0.4, 2.72), (0.7, 2.72), 0.03, GOLD)]
    return {"name": "Statue", "parts": parts}


def wall():
    parts = []
    rows, height, width = 7, 2.1, 0.7
    h = height / rows
    for r in range(rows):
        offset = 0 if r % 2 == 0 else width / 4
        x = -width / 2 - offset
        while x < width / 2:
            x0, x1 = max(x, -width / 2), min(x + width / 2, width / 2)
            color = STONE if (r + int((x + 1) * 10)) % 3 else STONE_DARK
            parts.append(rect(x0 + 0.01, r * h + 0.01, x1 - 0.01, (r + 1) * h - 0.01, color))
            x += width / 2
    parts.append(rect(-width / 2 - 0.05, height, width / 2 + 0.05, height + 0.12, STONE_LIGHT))
    for i in range(3):  # battlements
        x = -width / 2 + i * width / 2.5
        parts.append(rect(x, height + 0.12, x + 0.16, height + 0.32, STONE_LIGHT))
    return {"name": "Wall", "parts": parts}


def gold_mine():
    parts = [poly([(-1.0, 0), (-0.7, 0.55), (-0.25, 0.95), (0.3, 1.05), (0.75, 0.6), (1.0, 0)], ROCK),
             poly([(-0.6, 0), (-0.35, 0.5), (0.1, 0.7), (0.45, 0.45), (0.6, 0)], "4a4038ff")]
    nuggets = [(-0.55, 0.35, 0.09), (-0.2, 0.62, 0.11), (0.2, 0.78, 0.08), (0.5, 0.4, 0.1), (-0.1, 0.25, 0.12),
               (0.3, 0.15, 0.09), (0.7, 0.18, 0.07)]
    for x, y, r in nuggets:
        parts.append(poly([(x + r * math.cos(a), y + r * 0.8 * math.sin(a)) for a in
                           [i * 2 * math.pi / 6 + 0.3 for i in range(6)]], GOLD))
        parts.append(circle(x - r * 0.3, y + r * 0.25, r * 0.25, "fff2b0ff"))
    return {"name": "GoldMine", "parts": parts}


def burst(name, color, count, inner, outer, y=0.0):
    parts = []
    for i in range(count):
        a = 2 * math.pi * i / count
        b = a + math.pi / count
        parts.append(poly([(inner * math.cos(a - 0.25), y + inner * math.sin(a - 0.25)), (outer * math.cos(b), y + outer * math.sin(b)),
                           (inner * math.cos(a + 0.25), y + inner * math.sin(a + 0.25))], color))
    parts.append(circle(0, y, inner * 1.05, color))
    return {"name": name, "parts": parts}


def effects():
    return {
        "BloodSplash": {"name": "BloodSplash", "parts": [circle(0, 0, 0.08, "a01010e0"), circle(0.1, 0.05, 0.05, "a01010e0"),
                                                         circle(-0.08, 0.07, 0.04, "a01010e0"), circle(0.05, -0.09, 0.035, "a01010e0"),
                                                         circle(0.18, 0.12, 0.025, "a01010e0")]},
        "Dust": {"name": "Dust", "parts": [circle(0, 0.08, 0.12, "b9a98a90"), circle(0.14, 0.05, 0.09, "b9a98a80"),
                                           circle(-0.13, 0.04, 0.08, "b9a98a80")]},
        "Spark": burst("Spark", "ffe680ff", 8, 0.04, 0.16),
        "BlockTick": burst("BlockTick", "dfe8ffff", 6, 0.03, 0.12),
        "GroundCrack": {"name": "GroundCrack", "parts": [poly([(-0.8, 0), (-0.3, 0.03), (0, 0.0), (0.35, 0.04), (0.8, 0), (0.35, -0.02), (0, -0.04), (-0.3, -0.02)], "3a3028ff")]},
        "Arrow": {"name": "Arrow", "parts": [{"kind": "line", "from": [-0.45, 0], "to": [0.4, 0], "width": 0.015, "color": "8a5a2bff"},
                                             poly([(0.4, -0.03), (0.5, 0), (0.4, 0.03)], "c8ccd4ff"),
                                             poly([(-0.45, 0), (-0.52, 0.05), (-0.38, 0)], "e8e8e8ff"),
                                             poly([(-0.45, 0), (-0.52, -0.05), (-0.38, 0)], "e8e8e8ff")]},
        "ShieldBubble": {"name": "ShieldBubble", "parts": [circle(0, 0.7, 0.85, "80b0ff40"), circle(0, 0.7, 0.75, "a0c8ff30")]},
        "Coin": {"name": "Coin", "parts": [circle(0, 0, 0.09, GOLD_DARK), circle(0, 0, 0.07, GOLD), circle(-0.02, 0.02, 0.02, "fff2b0ff")]},
    }


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "shapes")
    out = {"Statue.shape.json": statue(), "Wall.shape.json": wall(), "GoldMine.shape.json": gold_mine()}
    for name, shape in effects().items():
        out[os.path.join("effects", name + ".shape.json")] = shape
    for rel, shape in out.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(shape, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
