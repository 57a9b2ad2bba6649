#!/usr/bin/env python3
"""Writes the tournament opponents' portraits, three sets of one shape per opponent kind:

- assets/shapes/personas/icons/<Name>: the round ladder icon (label "profilesicon"): a disc
  in the tier's colour with the head in front;
- assets/shapes/personas/full/<Name>Full: the large portrait of the info panel (label
  "charactersicon"): the stick figure from the waist up, with its prop;
- assets/shapes/personas/transparent/<Name>: the head alone on nothing (label
  "profilestransparent").

Every head is the game's stick-figure head (a plain disc) told apart by what it wears: hair,
hat, helmet, glasses, beard, and the colour of its clothes. Art spans about -0.25..0.25.
The kind names and tiers are read from the persona templates, so run
make_persona_templates.py first.
Run: tools/catalog_art/make_persona_portraits.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_shapes import capsule, circle, poly, rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TEMPLATES = os.path.join(ROOT, "assets", "templates", "tournament", "personas")
OUT = os.path.join(ROOT, "assets", "shapes", "personas")

INK = "1b1712ff"
SKIN = "f1d3b3ff"
TIER_DISCS = {0: ("6b8f5aff", "3f5a34ff"), 1: ("4f7fb0ff", "2f4d6eff"), 2: ("a860c0ff", "67387aff"),
              3: ("e2b13cff", "9a7522ff")}

# What each named opponent wears: hair/hat style, its colour, clothes colour, extras.
LOOKS = {
    "GRANDMA": ("bun", "d9d9dfff", "b86a8aff", ["glasses"]),
    "CHEERLEADER": ("ponytail", "f0c040ff", "e0483cff", ["pompom"]),
    "FOOTBALLER": ("short", "5a3a22ff", "2f9a4aff", ["ball"]),
    "CLIMBER": ("beanie", "e07a2aff", "3a7ad0ff", ["rope"]),
    "BIKER": ("helmet", "2b2b2bff", "3a3a3aff", ["visor"]),
    "SKATER": ("cap", "3ab0c8ff", "f2c24aff", ["board"]),
    "GOTH": ("long", "141018ff", "2a2030ff", ["lipstick"]),
    "BRO": ("short", "c08a4aff", "e8e8e8ff", ["headband", "dumbbell"]),
    "NERD": ("parted", "4a3020ff", "7a9a5aff", ["glasses", "book"]),
    "GAMER": ("short", "222222ff", "6a3ad0ff", ["headset", "pad"]),
    "TACTICIAN": ("bicorne", "24324aff", "2a3e6aff", ["medal"]),
    "PRO": ("cap", "c82a2aff", "1e1e1eff", ["shades", "trophy"]),
    "CAVEMAN": ("wild", "6a4020ff", "a86a30ff", ["beard", "club"]),
    "HIPPIE": ("long", "b07a3aff", "e8a0d8ff", ["flower", "peace"]),
    "FARMER": ("straw", "e8c870ff", "4a70b0ff", ["beard", "fork"]),
    "DOCTOR": ("short", "6a5040ff", "f4f4f4ff", ["mirror", "cross"]),
    "VAMPIRE": ("widow", "141414ff", "1a1a1aff", ["cape", "fangs"]),
    "SNOWBOARDER": ("beanie", "40c0e0ff", "f07030ff", ["goggles", "board"]),
    "PUNK": ("mohawk", "e03aa0ff", "303030ff", ["spikes"]),
    "CHEF": ("toque", "f8f8f8ff", "f8f8f8ff", ["moustache", "pan"]),
    "METALFAN": ("long", "2a1a10ff", "141414ff", ["guitar"]),
    "RICHTEEN": ("swept", "e8c040ff", "e8c040ff", ["shades", "coin"]),
    "UBERGRANDMA": ("bun", "f4f4f4ff", "8a2a2aff", ["crown", "glasses", "sword"]),
    "HACKER": ("hood", "2a3a2aff", "2a3a2aff", ["screen"]),
}
FILLER_HAIR = ["short", "parted", "cap", "beanie", "long", "bun", "short", "wild", "swept"]
FILLER_HAIR_COLOURS = ["4a3020ff", "c08a4aff", "222222ff", "a04020ff", "d9d9dfff", "6a4020ff"]
FILLER_CLOTHES = ["8a6a4aff", "5a7a5aff", "6a6a8aff", "9a4a4aff", "4a6a8aff", "7a5a8aff"]


def icon_name(kind):
    return kind[:1].upper() + kind[1:].lower()


def look_of(kind, index):
    if kind in LOOKS:
        return LOOKS[kind]
    i = index
    return (FILLER_HAIR[i % len(FILLER_HAIR)], FILLER_HAIR_COLOURS[(i * 5) % len(FILLER_HAIR_COLOURS)],
            FILLER_CLOTHES[(i * 7) % len(FILLER_CLOTHES)], ["glasses"] if i % 4 == 1 else [])


def arc(cx, cy, r, a0, a1, steps=8):
    return [(cx + r * math.cos(a0 + (a1 - a0) * k / steps), cy + r * math.sin(a0 + (a1 - a0) * k / steps))
            for k in range(steps + 1)]


def head(cx, cy, r, style, hair, extras):
    """The head at (cx, cy) of radius r: what is behind it, the face, then what is in front."""
    back, front = [], []
    if style == "long":
        back.append(poly(arc(cx, cy + 0.1 * r, 1.15 * r, 0.0, math.pi) + [(cx - 1.15 * r, cy - 1.1 * r),
                                                                           (cx + 1.15 * r, cy - 1.1 * r)], hair))
    if style == "bun":
        back.append(circle(cx, cy + 1.05 * r, 0.45 * r, hair))
    if style == "ponytail":
        back.append(capsule((cx + 0.8 * r, cy + 0.6 * r), (cx + 1.3 * r, cy - 0.6 * r), 0.28 * r, hair))
    if style == "hood":
        back.append(circle(cx, cy, 1.3 * r, hair))
    if "cape" in extras:
        back.append(poly([(cx - 1.2 * r, cy - 0.6 * r), (cx - 0.9 * r, cy + 0.9 * r), (cx, cy - 0.4 * r),
                          (cx + 0.9 * r, cy + 0.9 * r), (cx + 1.2 * r, cy - 0.6 * r)], "8a1020ff"))
    face = [circle(cx, cy, r * 1.06, INK), circle(cx, cy, r, SKIN)]
    # Eyes and mouth: the game's faces are two dots and a line.
    eyes = [circle(cx - 0.35 * r, cy + 0.1 * r, 0.1 * r, INK), circle(cx + 0.35 * r, cy + 0.1 * r, 0.1 * r, INK)]
    mouth = [capsule((cx - 0.25 * r, cy - 0.45 * r), (cx + 0.25 * r, cy - 0.45 * r), 0.05 * r, INK)]
    top = arc(cx, cy, 1.02 * r, 0.15, math.pi - 0.15)
    if style in ("short", "parted", "swept", "long", "bun", "ponytail", "wild", "widow"):
        shape = top + [(cx - 0.95 * r, cy + 0.35 * r), (cx + 0.95 * r, cy + 0.35 * r)]
        front.append(poly(shape, hair))
        if style == "parted":
            front.append(capsule((cx - 0.2 * r, cy + 1.0 * r), (cx - 0.1 * r, cy + 0.5 * r), 0.05 * r, SKIN))
        if style == "swept":
            front.append(poly([(cx - 1.0 * r, cy + 0.5 * r), (cx + 1.2 * r, cy + 1.1 * r), (cx + 0.9 * r, cy + 0.4 * r)],
                              hair))
        if style == "wild":
            for k in range(5):
                a = 0.4 + k * 0.6
                front.append(circle(cx + 0.95 * r * math.cos(a), cy + 0.95 * r * math.sin(a), 0.3 * r, hair))
        if style == "widow":
            front.append(poly([(cx - 0.5 * r, cy + 0.75 * r), (cx, cy + 0.3 * r), (cx + 0.5 * r, cy + 0.75 * r)], hair))
    elif style == "mohawk":
        for k in range(5):
            x = cx - 0.4 * r + k * 0.2 * r
            front.append(poly([(x - 0.12 * r, cy + 0.8 * r), (x, cy + 1.7 * r), (x + 0.12 * r, cy + 0.8 * r)], hair))
    elif style in ("cap", "beanie", "straw", "helmet", "toque", "bicorne"):
        if style == "helmet":
            front.append(poly(arc(cx, cy, 1.15 * r, -0.2, math.pi + 0.2, 10), hair))
        elif style == "toque":
            front.append(rect(cx - 0.6 * r, cy + 0.7 * r, cx + 0.6 * r, cy + 1.2 * r, hair))
            for dx in (-0.45, 0.0, 0.45):
                front.append(circle(cx + dx * r, cy + 1.45 * r, 0.4 * r, hair))
        elif style == "bicorne":
            front.append(poly([(cx - 1.4 * r, cy + 0.6 * r), (cx, cy + 1.5 * r), (cx + 1.4 * r, cy + 0.6 * r)], hair))
            front.append(circle(cx, cy + 1.0 * r, 0.15 * r, "e8c040ff"))
        elif style == "straw":
            front.append(rect(cx - 1.5 * r, cy + 0.55 * r, cx + 1.5 * r, cy + 0.75 * r, hair))
            front.append(poly(arc(cx, cy + 0.7 * r, 0.7 * r, 0.0, math.pi), hair))
        else:
            front.append(poly(top + [(cx - 1.0 * r, cy + 0.3 * r), (cx + 1.0 * r, cy + 0.3 * r)], hair))
            if style == "cap":
                front.append(poly([(cx, cy + 0.45 * r), (cx + 1.6 * r, cy + 0.35 * r), (cx + 1.5 * r, cy + 0.55 * r),
                                   (cx, cy + 0.65 * r)], hair))
            if style == "beanie":
                front.append(circle(cx, cy + 1.15 * r, 0.22 * r, "f4f4f4ff"))
    for e in extras:
        if e == "glasses":
            for dx in (-0.35, 0.35):
                front.append(circle(cx + dx * r, cy + 0.1 * r, 0.22 * r, INK))
                front.append(circle(cx + dx * r, cy + 0.1 * r, 0.15 * r, "cfe8f4ff"))
        elif e in ("shades", "goggles", "visor"):
            colour = {"shades": INK, "goggles": "f0a020ff", "visor": "3a4a6aff"}[e]
            front.append(rect(cx - 0.7 * r, cy - 0.05 * r, cx + 0.7 * r, cy + 0.3 * r, colour))
        elif e in ("beard", "moustache"):
            if e == "beard":
                front.append(poly(arc(cx, cy - 0.2 * r, 0.85 * r, math.pi + 0.2, 2 * math.pi - 0.2) +
                                  [(cx + 0.8 * r, cy - 0.1 * r), (cx - 0.8 * r, cy - 0.1 * r)], hair))
            else:
                front.append(capsule((cx - 0.4 * r, cy - 0.3 * r), (cx + 0.4 * r, cy - 0.3 * r), 0.1 * r, "4a3020ff"))
        elif e == "headband":
            front.append(rect(cx - 1.0 * r, cy + 0.45 * r, cx + 1.0 * r, cy + 0.65 * r, "e0483cff"))
        elif e == "headset":
            front.append(capsule((cx - 1.0 * r, cy + 0.2 * r), (cx - 0.8 * r, cy + 0.9 * r), 0.12 * r, INK))
            front.append(circle(cx - 1.0 * r, cy, 0.25 * r, "6a3ad0ff"))
        elif e == "crown":
            front.append(poly([(cx - 0.6 * r, cy + 0.9 * r), (cx - 0.6 * r, cy + 1.5 * r), (cx - 0.3 * r, cy + 1.2 * r),
                               (cx, cy + 1.6 * r), (cx + 0.3 * r, cy + 1.2 * r), (cx + 0.6 * r, cy + 1.5 * r),
                               (cx + 0.6 * r, cy + 0.9 * r)], "f2c24aff"))
        elif e == "flower":
            for k in range(5):
                a = k * 2 * math.pi / 5
                front.append(circle(cx + 0.7 * r + 0.15 * r * math.cos(a), cy + 0.8 * r + 0.15 * r * math.sin(a),
                                    0.12 * r, "f4f080ff"))
        elif e == "fangs":
            for dx in (-0.12, 0.12):
                front.append(poly([(cx + dx * r - 0.06 * r, cy - 0.42 * r), (cx + dx * r, cy - 0.65 * r),
                                   (cx + dx * r + 0.06 * r, cy - 0.42 * r)], "f8f8f8ff"))
        elif e == "lipstick":
            mouth = [capsule((cx - 0.2 * r, cy - 0.45 * r), (cx + 0.2 * r, cy - 0.45 * r), 0.08 * r, "7a1030ff")]
        elif e == "mirror":
            front.append(circle(cx, cy + 0.85 * r, 0.22 * r, "c8d4dcff"))
    return back + face + eyes + mouth + front


PROPS = {
    "pompom": lambda x, y, s: [circle(x, y, 0.06 * s, "e0483cff"), circle(x + 0.03 * s, y + 0.02 * s, 0.04 * s, "f4f4f4ff")],
    "ball": lambda x, y, s: [circle(x, y, 0.05 * s, "f4f4f4ff"), circle(x, y, 0.02 * s, INK)],
    "rope": lambda x, y, s: [capsule((x, y + 0.06 * s), (x, y - 0.08 * s), 0.012 * s, "c8a060ff")],
    "board": lambda x, y, s: [capsule((x - 0.07 * s, y - 0.07 * s), (x + 0.03 * s, y + 0.1 * s), 0.02 * s, "e07a2aff")],
    "dumbbell": lambda x, y, s: [capsule((x - 0.05 * s, y), (x + 0.05 * s, y), 0.01 * s, INK),
                                 circle(x - 0.05 * s, y, 0.025 * s, INK), circle(x + 0.05 * s, y, 0.025 * s, INK)],
    "book": lambda x, y, s: [rect(x - 0.04 * s, y - 0.05 * s, x + 0.04 * s, y + 0.05 * s, "7a2a2aff")],
    "pad": lambda x, y, s: [rect(x - 0.06 * s, y - 0.03 * s, x + 0.06 * s, y + 0.03 * s, "303030ff")],
    "medal": lambda x, y, s: [circle(x, y, 0.03 * s, "f2c24aff")],
    "trophy": lambda x, y, s: [poly([(x - 0.04 * s, y + 0.06 * s), (x + 0.04 * s, y + 0.06 * s), (x, y - 0.01 * s)],
                                    "f2c24aff"), rect(x - 0.01 * s, y - 0.06 * s, x + 0.01 * s, y, "f2c24aff")],
    "club": lambda x, y, s: [capsule((x, y - 0.08 * s), (x + 0.04 * s, y + 0.1 * s), 0.025 * s, "8a5a2aff")],
    "peace": lambda x, y, s: [circle(x, y, 0.04 * s, "f4f4f4ff"), circle(x, y, 0.03 * s, "e8a0d8ff")],
    "fork": lambda x, y, s: [capsule((x, y - 0.1 * s), (x, y + 0.08 * s), 0.008 * s, "8a5a2aff"),
                             rect(x - 0.03 * s, y + 0.08 * s, x + 0.03 * s, y + 0.1 * s, "9aa4b0ff")],
    "cross": lambda x, y, s: [rect(x - 0.01 * s, y - 0.03 * s, x + 0.01 * s, y + 0.03 * s, "e0483cff"),
                              rect(x - 0.03 * s, y - 0.01 * s, x + 0.03 * s, y + 0.01 * s, "e0483cff")],
    "spikes": lambda x, y, s: [poly([(x - 0.03 * s, y), (x, y + 0.05 * s), (x + 0.03 * s, y)], "c0c0c0ff")],
    "pan": lambda x, y, s: [circle(x, y, 0.045 * s, "303030ff"),
                            capsule((x + 0.04 * s, y), (x + 0.1 * s, y - 0.02 * s), 0.01 * s, "303030ff")],
    "guitar": lambda x, y, s: [circle(x, y - 0.03 * s, 0.04 * s, "c02020ff"),
                               capsule((x, y), (x + 0.06 * s, y + 0.1 * s), 0.01 * s, INK)],
    "coin": lambda x, y, s: [circle(x, y, 0.035 * s, "f2c24aff"), circle(x, y, 0.022 * s, "d8a830ff")],
    "sword": lambda x, y, s: [capsule((x, y - 0.04 * s), (x, y + 0.12 * s), 0.01 * s, "dfe5ecff"),
                              rect(x - 0.03 * s, y - 0.045 * s, x + 0.03 * s, y - 0.035 * s, "b8862aff")],
    "screen": lambda x, y, s: [rect(x - 0.07 * s, y - 0.04 * s, x + 0.07 * s, y + 0.05 * s, "202020ff"),
                               rect(x - 0.06 * s, y - 0.03 * s, x + 0.06 * s, y + 0.04 * s, "30d060ff")],
}


def icon(name, tier, look):
    style, hair, _, extras = look
    disc, rim = TIER_DISCS[tier]
    parts = [circle(0, 0, 0.25, rim), circle(0, 0, 0.235, disc)]
    parts += head(0.0, -0.01, 0.13, style, hair, [e for e in extras if e not in PROPS and e != "cape"])
    return {"name": name, "parts": parts}


def transparent(name, look):
    style, hair, _, extras = look
    return {"name": name, "parts": head(0.0, -0.02, 0.15, style, hair, [e for e in extras if e not in PROPS])}


def full(name, tier, look):
    style, hair, clothes, extras = look
    disc, rim = TIER_DISCS[tier]
    parts = [rect(-0.25, -0.25, 0.25, 0.25, rim), rect(-0.235, -0.235, 0.235, 0.235, disc)]
    # The stick body from the waist up: shoulders, a shirt, two arms.
    parts.append(poly([(-0.13, -0.235), (-0.11, -0.02), (0.11, -0.02), (0.13, -0.235)], clothes))
    parts.append(capsule((-0.11, -0.03), (-0.17, -0.15), 0.022, clothes))
    parts.append(capsule((0.11, -0.03), (0.17, -0.13), 0.022, clothes))
    parts.append(capsule((0.0, -0.02), (0.0, -0.23), 0.012, INK))
    parts += head(0.0, 0.07, 0.085, style, hair, [e for e in extras if e not in PROPS])
    for e in extras:
        if e in PROPS:
            parts += PROPS[e](0.17, -0.13, 1.0)
    return {"name": name, "parts": parts}


def kinds():
    out = []
    for file in sorted(os.listdir(TEMPLATES)):
        if not file.endswith(".template"):
            continue
        with open(os.path.join(TEMPLATES, file), encoding="utf-8") as f:
            doc = json.load(f)
        fields = doc["components"][0]["fields"]
        out.append((fields["type"], doc["name"], fields["tier"]))
    if not out:
        sys.exit("no persona templates: run make_persona_templates.py first")
    return sorted(out)


def write(folder, shape):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, shape["name"] + ".shape.json"), "w") as f:
        json.dump(shape, f, separators=(",", ":"))
        f.write("\n")


def main():
    sets = {s: os.path.join(OUT, s) for s in ("icons", "full", "transparent")}
    for folder in sets.values():
        if os.path.isdir(folder):
            for old in os.listdir(folder):
                os.remove(os.path.join(folder, old))
    count = 0
    for index, name, tier in kinds():
        kind = name.upper()
        look = look_of(kind, index)
        write(sets["icons"], icon(name, tier, look))
        write(sets["full"], full(name + "Full", tier, look))
        write(sets["transparent"], transparent(name, look))
        count += 3
    print("wrote %d portraits" % count)


if __name__ == "__main__":
    main()
