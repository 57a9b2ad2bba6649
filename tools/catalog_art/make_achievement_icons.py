#!/usr/bin/env python3
"""Writes the achievement icons in assets/shapes/achievements/, one per achievement type.

Every icon is a round badge of radius 0.25 centred on 0: the rim colour tells the group
(campaign, first kills, feats, army, upgrades, crown, avatars, endless nights, saga), a
light glyph on the dark face tells the theme, and up to five pips under the glyph tell
tiers apart (difficulty, nights, saga length). The glyphs are made of few, fat convex
parts so they still read at 26 px on the cards.
The type names are read from progress/achievements_data.cpp, so a type without an icon
(or an icon without a type) stops the script.
Run: tools/catalog_art/make_achievement_icons.py
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_shapes import capsule, circle, poly, rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")

FACE = "2b2118ff"
FACE_EDGE = "17110cff"
STEEL = "dfe5ecff"
STEEL_DARK = "9aa4b0ff"
GOLD = "f2c24aff"
GOLD_DARK = "b8862aff"
WOOD = "b07a44ff"
BONE = "efe6d2ff"
PALE = "f4ecd8ff"
RED = "e0483cff"
GREEN = "6fd05aff"
VIOLET = "c890ffff"

# Rim colours by group.
RIMS = {
    "campaign": "e8b830ff",
    "kills": "c8382cff",
    "feats": "e8801eff",
    "army": "3ca24cff",
    "upgrades": "3a78d8ff",
    "crown": "9050d0ff",
    "avatars": "20aaa8ff",
    "endless": "7c8aa0ff",
    "saga": "d0488eff",
}


def darker(color, f=0.6):
    r, g, b, a = (int(color[i:i + 2], 16) for i in (0, 2, 4, 6))
    return "%02x%02x%02x%02x" % (int(r * f), int(g * f), int(b * f), a)


# --- parts (all polygons convex)

def transformed(parts, angle=0.0, scale=1.0, dx=0.0, dy=0.0):
    """The parts turned by `angle` degrees about 0, scaled, then moved."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def at(p):
        x, y = p
        return [round((x * c - y * s) * scale + dx, 4), round((x * s + y * c) * scale + dy, 4)]

    out = []
    for p in parts:
        q = dict(p)
        if "points" in q:
            q["points"] = [at(v) for v in q["points"]]
        if "center" in q:
            q["center"] = at(q["center"])
        for key in ("from", "to"):
            if key in q:
                q[key] = at(q[key])
        if "radius" in q:
            q["radius"] = round(q["radius"] * scale, 4)
        out.append(q)
    return out


# --- glyphs, drawn upright in about [-0.15, 0.15]

def sword():
    return [poly([(-0.026, -0.04), (0.026, -0.04), (0.026, 0.11), (0, 0.16), (-0.026, 0.11)], STEEL),
            rect(-0.004, -0.03, 0.006, 0.12, STEEL_DARK),
            rect(-0.08, -0.066, 0.08, -0.04, GOLD),
            rect(-0.016, -0.13, 0.016, -0.066, WOOD),
            circle(0, -0.14, 0.026, GOLD)]


def bow():
    parts = []
    cx, r = 0.06, 0.15
    steps = [100 + i * 16 for i in range(11)]
    pts = [(cx + r * math.cos(math.radians(a)), r * math.sin(math.radians(a))) for a in steps]
    for a, b in zip(pts, pts[1:]):
        parts.append(capsule(a, b, 0.02, WOOD))
    parts.append(capsule(pts[0], pts[-1], 0.006, PALE))
    parts += [capsule((-0.12, 0), (0.1, 0), 0.01, PALE),
              poly([(0.16, 0), (0.09, 0.04), (0.09, -0.04)], STEEL),
              poly([(-0.13, 0.0), (-0.09, 0.035), (-0.07, 0.035), (-0.1, 0.0)], RED),
              poly([(-0.13, 0.0), (-0.1, 0.0), (-0.07, -0.035), (-0.09, -0.035)], RED)]
    return parts


def spear():
    return [capsule((0, -0.16), (0, 0.06), 0.014, WOOD),
            poly([(0, 0.17), (0.04, 0.09), (0, 0.05), (-0.04, 0.09)], STEEL),
            rect(-0.022, 0.04, 0.022, 0.058, GOLD)]


def staff():
    return [capsule((0, -0.16), (0, 0.05), 0.016, WOOD),
            poly([(-0.05, 0.05), (0.05, 0.05), (0.03, 0.08), (-0.03, 0.08)], GOLD),
            circle(0, 0.11, 0.05, VIOLET),
            circle(-0.015, 0.125, 0.016, PALE)]


def club():
    return [poly([(-0.018, -0.15), (0.018, -0.15), (0.05, 0.08), (-0.05, 0.08)], WOOD),
            circle(0, 0.09, 0.06, WOOD),
            circle(-0.035, 0.13, 0.016, STEEL), circle(0.04, 0.11, 0.016, STEEL), circle(0.0, 0.04, 0.014, STEEL)]


def pickaxe():
    head = []
    r = 0.14
    steps = [30 + i * 15 for i in range(9)]
    pts = [(r * math.cos(math.radians(a)), r * math.sin(math.radians(a)) - 0.02) for a in steps]
    for a, b in zip(pts, pts[1:]):
        head.append(capsule(a, b, 0.022, STEEL))
    return [capsule((0, -0.16), (0, 0.11), 0.017, WOOD)] + head


def skull(crown=False):
    parts = [circle(0, 0.035, 0.105, BONE),
             rect(-0.06, -0.1, 0.06, -0.02, BONE),
             circle(-0.042, 0.03, 0.03, FACE), circle(0.042, 0.03, 0.03, FACE),
             poly([(0, -0.005), (0.015, -0.035), (-0.015, -0.035)], FACE)]
    parts += [rect(x - 0.006, -0.1, x + 0.006, -0.06, FACE) for x in (-0.03, 0.0, 0.03)]
    if crown:
        parts = transformed(parts, scale=0.85, dy=-0.025) + transformed(crown_glyph(), scale=0.55, dy=0.12)
    return parts


def crossbones():
    bone = []
    for a, b in (((-0.1, -0.1), (0.1, 0.1)), ((-0.1, 0.1), (0.1, -0.1))):
        bone.append(capsule(a, b, 0.018, BONE))
        for (x, y) in (a, b):
            bone += [circle(x + 0.012, y, 0.022, BONE), circle(x, y + 0.012 if y < 0 else y - 0.012, 0.022, BONE)]
    return bone + transformed(skull(), scale=0.8, dy=0.01)


def crown_glyph():
    parts = [rect(-0.13, -0.09, 0.13, -0.03, GOLD)]
    for x, top in ((-0.105, 0.08), (0, 0.11), (0.105, 0.08)):
        parts.append(poly([(x - 0.05, -0.031), (x + 0.05, -0.031), (x, top)], GOLD))
        parts.append(circle(x, top, 0.022, GOLD))
    parts += [circle(-0.065, -0.06, 0.016, RED), circle(0, -0.06, 0.018, "4aa8ffff"), circle(0.065, -0.06, 0.016, GREEN)]
    return parts


def star(color=GOLD):
    outer, inner = 0.15, 0.062
    tips = [(outer * math.sin(math.radians(72 * i)), outer * math.cos(math.radians(72 * i))) for i in range(5)]
    valleys = [(inner * math.sin(math.radians(72 * i + 36)), inner * math.cos(math.radians(72 * i + 36))) for i in range(5)]
    parts = [poly(valleys, color)]
    for i in range(5):
        parts.append(poly([valleys[i - 1], tips[i], valleys[i]], color))
    return parts


def flag():
    return [capsule((-0.08, -0.15), (-0.08, 0.14), 0.014, WOOD),
            rect(-0.07, 0.0, 0.12, 0.14, RED),
            rect(-0.07, 0.05, 0.12, 0.085, GOLD),
            rect(-0.14, -0.16, -0.02, -0.135, WOOD)]


def trophy():
    return [poly([(-0.1, 0.14), (0.1, 0.14), (0.06, 0.0), (-0.06, 0.0)], GOLD),
            circle(0, 0.01, 0.06, GOLD),
            capsule((-0.1, 0.11), (-0.14, 0.06), 0.014, GOLD), capsule((-0.14, 0.06), (-0.07, 0.02), 0.014, GOLD),
            capsule((0.1, 0.11), (0.14, 0.06), 0.014, GOLD), capsule((0.14, 0.06), (0.07, 0.02), 0.014, GOLD),
            rect(-0.016, -0.1, 0.016, -0.03, GOLD_DARK),
            rect(-0.07, -0.14, 0.07, -0.1, GOLD),
            rect(-0.04, 0.1, -0.02, 0.13, PALE)]


def shield(color=STEEL, emblem=RED):
    return [poly([(-0.11, 0.12), (0.11, 0.12), (0.11, 0.01), (0, -0.14), (-0.11, 0.01)], color),
            rect(-0.016, -0.08, 0.016, 0.1, emblem), rect(-0.08, 0.03, 0.08, 0.062, emblem)]


def flame():
    return [circle(0, -0.05, 0.09, "f07a28ff"), poly([(-0.088, -0.03), (0.088, -0.03), (0.01, 0.16)], "f07a28ff"),
            circle(0, -0.07, 0.05, GOLD), poly([(-0.048, -0.06), (0.048, -0.06), (0.005, 0.05)], GOLD)]


def moon():
    return [circle(0.0, 0.02, 0.12, PALE), circle(0.055, 0.06, 0.105, FACE)]


def heart():
    return [circle(-0.055, 0.05, 0.07, RED), circle(0.055, 0.05, 0.07, RED),
            poly([(-0.122, 0.03), (0.122, 0.03), (0, -0.13)], RED),
            circle(-0.07, 0.07, 0.018, PALE)]


def bust(color=PALE):
    half = [(0.1 * math.cos(math.radians(a)), -0.14 + 0.1 * math.sin(math.radians(a))) for a in range(0, 181, 20)]
    return [poly(half, color), circle(0, 0.03, 0.065, color)]


def people(n, spread=0.095):
    parts = []
    xs = [spread * (i - (n - 1) / 2) for i in range(n)]
    # The middle one in front.
    order = sorted(range(n), key=lambda i: -abs(xs[i]))
    for i in order:
        front = abs(xs[i]) < 1e-6
        parts += transformed(bust(PALE if front else STEEL_DARK), scale=0.85 if front else 0.7, dx=xs[i],
                             dy=0.0 if front else 0.02)
    return parts


def coins():
    parts = []
    for i, y in enumerate((-0.11, -0.07, -0.03)):
        parts += [capsule((-0.09, y), (0.09, y), 0.026, GOLD_DARK), capsule((-0.09, y + 0.006), (0.09, y + 0.006), 0.02, GOLD)]
    return parts + [circle(0.03, 0.07, 0.075, GOLD_DARK), circle(0.03, 0.07, 0.06, GOLD),
                    rect(0.018, 0.035, 0.042, 0.105, GOLD_DARK)]


def gold_bag():
    return [circle(0, -0.05, 0.1, WOOD), poly([(-0.04, 0.03), (0.04, 0.03), (0.07, 0.1), (-0.07, 0.1)], WOOD),
            rect(-0.05, 0.03, 0.05, 0.055, GOLD_DARK),
            circle(0.0, -0.05, 0.05, GOLD), rect(-0.012, -0.08, 0.012, -0.02, GOLD_DARK)]


def up_arrow(color=GREEN):
    return [poly([(0, 0.16), (0.11, 0.04), (-0.11, 0.04)], color), rect(-0.045, -0.14, 0.045, 0.045, color)]


def barricade():
    parts = [capsule((-0.13, -0.12), (0.11, 0.12), 0.02, WOOD), capsule((0.13, -0.12), (-0.11, 0.12), 0.02, WOOD),
             rect(-0.15, -0.04, 0.15, 0.0, WOOD)]
    parts += [poly([(0.11, 0.12), (0.155, 0.165), (0.125, 0.1)], STEEL),
              poly([(-0.11, 0.12), (-0.155, 0.165), (-0.125, 0.1)], STEEL)]
    return parts


def statue():
    return [rect(-0.11, -0.15, 0.11, -0.1, STEEL_DARK), rect(-0.08, -0.1, 0.08, -0.06, STEEL),
            poly([(-0.05, -0.06), (0.05, -0.06), (0.035, 0.08), (-0.035, 0.08)], STEEL),
            circle(0, 0.115, 0.045, STEEL)]


def speed_lines():
    return [capsule((-0.16, y), (-0.08, y), 0.009, PALE) for y in (0.05, 0.0, -0.05)]


# --- composed themes

def weapon(kind):
    return {"ZAZEVOVARO": lambda: transformed(sword(), -35), "ARCHER": bow, "RODURIVU": bow,
            "RARUZEZE": lambda: transformed(spear(), -35), "DORURURU": staff,
            "GIANT": lambda: transformed(club(), -30), "MINER": lambda: transformed(pickaxe(), -30),
            "STATUE": statue}[kind]()


def upgraded(kind):
    return transformed(weapon(kind), scale=0.9, dx=-0.025, dy=-0.01) + transformed(up_arrow(), scale=0.4, dx=0.1, dy=0.1)


def avatar(kind):
    return transformed(bust(), scale=1.05, dx=-0.02, dy=0.0) + transformed(weapon(kind), scale=0.5, dx=0.095, dy=0.06)


def behind():
    figure = [circle(-0.07, 0.08, 0.04, PALE), capsule((-0.07, 0.03), (-0.07, -0.1), 0.04, PALE)]
    dagger = [poly([(-0.0, 0.0), (0.04, 0.022), (0.09, 0.022), (0.09, -0.022), (0.04, -0.022)], STEEL),
              rect(0.09, -0.05, 0.11, 0.05, GOLD), rect(0.11, -0.013, 0.16, 0.013, WOOD)]
    return figure + transformed(dagger, dy=0.0)


def thrown_spear():
    return transformed(spear(), -70, dx=0.03) + speed_lines()


def sword_jump():
    chevrons = []
    for y in (0.06, 0.12):
        chevrons += [capsule((-0.14, y - 0.03), (-0.1, y), 0.012, PALE), capsule((-0.1, y), (-0.06, y - 0.03), 0.012, PALE)]
    return transformed(sword(), 180 + 20, dx=0.04, dy=0.0) + chevrons


def phalanx():
    parts = []
    for x in (-0.08, 0.08, 0.0):
        parts += transformed(spear(), scale=0.8, dx=x + 0.03, dy=0.03)
        parts += transformed(shield(STEEL if x == 0 else STEEL_DARK), scale=0.62, dx=x, dy=-0.05)
    return parts


def archer_clan():
    # Three arrows fanned from their tails, like a volley.
    arrow = transformed([capsule((0, -0.12), (0, 0.08), 0.011, PALE),
                         poly([(0, 0.16), (0.04, 0.08), (-0.04, 0.08)], STEEL),
                         poly([(0, -0.08), (0.035, -0.12), (0.035, -0.14), (0, -0.1)], RED),
                         poly([(0, -0.08), (0, -0.1), (-0.035, -0.14), (-0.035, -0.12)], RED)], dy=0.14)
    parts = []
    for angle in (28, -28, 0):
        parts += transformed(arrow, angle, scale=0.95, dy=-0.14)
    return parts


def economy():
    return transformed(coins(), scale=0.85, dx=-0.04, dy=-0.01) + transformed(pickaxe(), -35, scale=0.7, dx=0.06, dy=0.04)


def max_population():
    return transformed(people(3), scale=1.0, dy=0.01) + [rect(-0.12, 0.12, 0.12, 0.145, GREEN)]


def no_upgrades():
    return transformed(up_arrow(STEEL_DARK), scale=0.9) + [capsule((-0.12, -0.12), (0.12, 0.12), 0.022, RED)]


# --- the table: group, glyph, pips

def table():
    rows = {
        "FINISH_NORMAL": ("campaign", flag, 1),
        "FINISH_HARD": ("campaign", flag, 2),
        "FINISH_INSANE": ("campaign", flag, 3),
        "FINISH_NORMAL_100": ("campaign", trophy, 1),
        "FINISH_HARD_100": ("campaign", trophy, 2),
        "FINISH_INSANE_100": ("campaign", trophy, 3),
        "FIRST_KILL_AS_ZAZEVOVARO": ("kills", lambda: weapon("ZAZEVOVARO"), 0),
        "FIRST_KILL_AS_ARCHER": ("kills", lambda: weapon("ARCHER"), 0),
        "FIRST_KILL_AS_RARUZEZE": ("kills", lambda: weapon("RARUZEZE"), 0),
        "FIRST_KILL_AS_DORURURU": ("kills", lambda: weapon("DORURURU"), 0),
        "FIRST_KILL_AS_GIANT": ("kills", lambda: weapon("GIANT"), 0),
        "DAMAGE_FROM_BEHIND": ("feats", behind, 0),
        "THROW_A_SPEAR": ("feats", thrown_spear, 0),
        "SWORD_JUMP": ("feats", sword_jump, 0),
        "DROP_OFF_GOLD": ("army", gold_bag, 0),
        "MAX_POPULATION": ("army", max_population, 0),
        "EIGHT_MINERS": ("army", economy, 0),
        "PHALANX": ("army", phalanx, 0),
        "ARCHER_CLAN": ("army", archer_clan, 0),
        "FULL_MINER": ("upgrades", lambda: upgraded("MINER"), 0),
        "FULL_RODURIVU": ("upgrades", lambda: upgraded("RODURIVU"), 0),
        "FULL_ZAZEVOVARO": ("upgrades", lambda: upgraded("ZAZEVOVARO"), 0),
        "FULL_RARUZEZE": ("upgrades", lambda: upgraded("RARUZEZE"), 0),
        "FULL_DORURURU": ("upgrades", lambda: upgraded("DORURURU"), 0),
        "FULL_STATUE": ("upgrades", lambda: upgraded("STATUE"), 0),
        "FULL_GIANT": ("upgrades", lambda: upgraded("GIANT"), 0),
        "DONT_NEED_NO_UPGRADES": ("upgrades", no_upgrades, 0),
        "WIN_NORMAL_CROWN": ("crown", crown_glyph, 1),
        "WIN_HARD_CROWN": ("crown", crown_glyph, 2),
        "WIN_INSANE_CROWN": ("crown", crown_glyph, 3),
        "UNLOCK_ALL_AVATARS": ("avatars", lambda: people(3, 0.1), 0),
        "UNLOCK_RODURIVU_AVATAR": ("avatars", lambda: avatar("RODURIVU"), 0),
        "UNLOCK_RARUZEZE_AVATAR": ("avatars", lambda: avatar("RARUZEZE"), 0),
        "UNLOCK_DORURURU_AVATAR": ("avatars", lambda: avatar("DORURURU"), 0),
        "UNLOCK_GIANT_AVATAR": ("avatars", lambda: avatar("GIANT"), 0),
        "ENDLESS_DEAD_1_DAY": ("endless", moon, 1),
        "ENDLESS_DEAD_5_DAY": ("endless", moon, 2),
        "ENDLESS_DEAD_10_DAY": ("endless", moon, 3),
        "ENDLESS_DEAD_20_DAY": ("endless", moon, 4),
        "ENDLESS_DEAD_KILL_100": ("endless", skull, 0),
        "ENDLESS_DEAD_KILL_1000": ("endless", crossbones, 0),
        "ENDLESS_DEAD_KILL_TUL_WITH_USER": ("endless", lambda: skull(crown=True), 0),
        "ENDLESS_DEAD_BARRICADE": ("endless", lambda: transformed(barricade(), scale=0.8), 0),
        "ENDLESS_DEAD_DERAROV_LIVES": ("endless", heart, 0),
        "FINISH_SAGA_5": ("saga", star, 1),
        "FINISH_SAGA_20": ("saga", star, 2),
        "FINISH_SAGA_50": ("saga", star, 3),
        "FINISH_SAGA_100": ("saga", star, 4),
        "FINISH_SAGA_200": ("saga", star, 5),
    }
    return rows


def badge(name, group, glyph, pips):
    rim = RIMS[group]
    parts = [circle(0, 0, 0.25, darker(rim, 0.55)), circle(0, 0, 0.236, rim),
             circle(0, 0, 0.196, FACE_EDGE), circle(0, 0, 0.185, FACE)]
    if pips:
        parts += transformed(glyph(), scale=0.78, dy=0.035)
        # Along the bottom of the face, as large as five can be and still show at 26 px.
        for i in range(pips):
            a = math.radians(270 + 24 * (i - (pips - 1) / 2))
            x, y = round(0.142 * math.cos(a), 4), round(0.142 * math.sin(a), 4)
            parts += [circle(x, y, 0.031, darker(rim, 0.45)), circle(x, y, 0.025, rim)]
    else:
        parts += glyph()
    return {"name": name, "parts": parts}


def type_names():
    with open(os.path.join(ROOT, "progress", "achievements_data.cpp")) as f:
        text = f.read()
    block = re.search(r"kNames\[\]\s*=\s*\{(.*?)\};", text, re.S)
    return re.findall(r'"([A-Z0-9_]+)"', block.group(1))


def within_badge(shape):
    """Every glyph point lies on the face (radius 0.185), so nothing pokes past the rim."""
    for p in shape["parts"][4:]:
        pts = p.get("points", []) + [p[k] for k in ("center", "from", "to") if k in p]
        for x, y in pts:
            if math.hypot(x, y) + p.get("radius", 0) > 0.2:
                raise SystemExit("%s: a part reaches past the face at (%.3f, %.3f)" % (shape["name"], x, y))


def main():
    names = type_names()
    rows = table()
    if sorted(names) != sorted(rows):
        raise SystemExit("icons and types differ: %s" % sorted(set(names) ^ set(rows)))
    out_dir = os.path.join(ROOT, "assets", "shapes", "achievements")
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        if old.endswith(".shape.json") and old[: -len(".shape.json")] not in rows:
            os.remove(os.path.join(out_dir, old))
    for name in names:
        group, glyph, pips = rows[name]
        shape = badge(name, group, glyph, pips)
        within_badge(shape)
        path = os.path.join(out_dir, name + ".shape.json")
        with open(path, "w") as f:
            json.dump(shape, f, indent=1)
            f.write("\n")
    print("wrote", len(names), "icons to", os.path.relpath(out_dir))


if __name__ == "__main__":
    main()
