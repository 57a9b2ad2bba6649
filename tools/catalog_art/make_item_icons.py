#!/usr/bin/env python3
"""Writes the interface icons in assets/shapes/icons/: one per store item, named by the
item's picture in the shop data ("spells/heal"), and the common rewards that fly to their
counters ("gems", "star", "lootbox"; "upgradeicon" is kept as it stands), and the pictures
of the interface itself ("spellbook", the spell bar's toggle).

A store item's icon is a rounded tile of radius 0.25 centred on 0 in the item's own colour
(the shop data's "color"), a lighter disc behind the glyph and a light glyph on it, so the
spell bar's cards and the reward flights tell the items apart at 60 px. The common rewards
are free-standing pictures (a cut gem, a star, a chest) that read at 18 px.
The names are read from assets/templates/ShopData.template, so an item without an icon
(or an icon no item names) stops the script.
Run: tools/catalog_art/make_item_icons.py
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_shapes import capsule, circle, poly, rect  # noqa: E402
from make_achievement_icons import (  # noqa: E402
    BONE, GOLD, GOLD_DARK, GREEN, PALE, RED, STEEL, STEEL_DARK, VIOLET, WOOD, bow, bust, club, coins, darker,
    flame, heart, pickaxe, shield, skull, spear, speed_lines, statue, sword, transformed)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "assets", "shapes", "icons")
# Kept as they stand: not written (nor removed) here.
KEPT = {"upgradeicon"}

INK = "1c1712ff"
CLOUD = "e8eef4ff"
CLOUD_DARK = "aab6c4ff"
BOLT = "ffe45cff"
ICE = "dff3ffff"
ACID = "b6f03cff"
GHOST = "f4f8ffd8"
STONE = "9a968eff"
STONE_DARK = "6e6a64ff"
CYAN = "3fd8f0ff"
CYAN_DARK = "1c8aa8ff"
CYAN_LIGHT = "bff6ffff"


def lighter(color, f=0.45):
    r, g, b, a = (int(color[i:i + 2], 16) for i in (0, 2, 4, 6))
    return "%02x%02x%02x%02x" % tuple([int(c + (255 - c) * f) for c in (r, g, b)] + [a])


def arc_points(cx, cy, r, a0, a1, n):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rounded_square(half, corner, color):
    pts = []
    for cx, cy, a in ((half - corner, half - corner, 0), (-half + corner, half - corner, 90),
                      (-half + corner, -half + corner, 180), (half - corner, -half + corner, 270)):
        pts += arc_points(cx, cy, corner, a, a + 90, 6)
    return poly(pts, color)


# --- glyphs, drawn upright in about [-0.16, 0.16]

def cloud(color=CLOUD, shade=CLOUD_DARK, dy=0.05):
    return [circle(-0.07, dy - 0.005, 0.055, shade), circle(0.075, dy - 0.005, 0.05, shade),
            circle(-0.07, dy, 0.05, color), circle(0.0, dy + 0.035, 0.07, color), circle(0.075, dy, 0.045, color),
            rect(-0.07, dy - 0.05, 0.075, dy, color)]


def bolt(color=BOLT):
    return [poly([(0.03, 0.05), (-0.05, -0.04), (0.0, -0.04)], color),
            poly([(0.0, -0.02), (0.03, -0.02), (-0.03, -0.16)], color),
            poly([(0.03, 0.05), (0.0, 0.05), (-0.05, -0.04)], color)]


def drop(x, y, r, color):
    return [circle(x, y, r, color), poly([(x - r * 0.95, y + r * 0.3), (x + r * 0.95, y + r * 0.3), (x, y + r * 2.4)], color)]


def arrow_down(length=0.22, color=PALE):
    half = length / 2
    return [capsule((0, half - 0.04), (0, -half + 0.05), 0.012, color),
            poly([(0, -half - 0.02), (0.04, -half + 0.06), (-0.04, -half + 0.06)], STEEL),
            poly([(0, half - 0.03), (0.035, half + 0.01), (0.035, half + 0.03), (0, half - 0.01)], RED),
            poly([(0, half - 0.03), (0, half - 0.01), (-0.035, half + 0.03), (-0.035, half + 0.01)], RED)]


def arrow_rain():
    parts = []
    for dx, dy in ((-0.08, 0.02), (0.08, 0.02), (0.0, -0.02)):
        parts += transformed(arrow_down(0.24), 20, dx=dx, dy=dy)
    return parts


def gold_rush():
    nugget = [poly([(0.1 * math.cos(math.radians(a)), 0.075 * math.sin(math.radians(a))) for a in range(15, 375, 60)],
                   GOLD), circle(-0.025, 0.02, 0.022, "fff2b0ff")]
    return (transformed(pickaxe(), -35, scale=0.85, dx=0.03, dy=0.04) + transformed(nugget, dx=-0.05, dy=-0.1)
            + transformed(speed_lines(), dx=0.0, dy=-0.06))


def rage():
    return transformed(flame(), scale=1.35, dy=0.0) + transformed(sword(), -35, scale=0.9)


def madness():
    zig = []
    for x in (-0.11, -0.06):
        zig += [capsule((x, 0.12), (x + 0.03, 0.08), 0.012, VIOLET), capsule((x + 0.03, 0.08), (x, 0.04), 0.012, VIOLET),
                capsule((x, 0.04), (x + 0.03, 0.0), 0.012, VIOLET)]
    return transformed(spear(), -35, scale=1.0, dx=0.03) + zig + transformed(speed_lines(), dy=-0.08)


def ghost(color=GHOST):
    body = arc_points(0, 0.03, 0.085, 0, 180, 10) + [(-0.085, -0.1), (-0.04, -0.07), (0.0, -0.1), (0.04, -0.07),
                                                      (0.085, -0.1)]
    return [poly(body, color), circle(-0.03, 0.04, 0.016, INK), circle(0.03, 0.04, 0.016, INK)]


def spirit_healer():
    halo = [capsule(a, b, 0.01, GOLD) for a, b in zip(arc_points(0, 0.14, 0.055, 0, 360, 12)[:-1],
                                                     arc_points(0, 0.14, 0.055, 0, 360, 12)[1:])]
    plus = [rect(0.075, -0.11, 0.105, -0.02, GREEN), rect(0.045, -0.08, 0.135, -0.05, GREEN)]
    return transformed(ghost(), scale=1.1, dx=-0.02, dy=-0.02) + transformed(halo, scale=0.8, dx=-0.02, dy=0.03) + plus


def statue_turret():
    beam = [capsule((0.0, 0.11), (0.16, 0.0), 0.014, BOLT), circle(0.15, 0.005, 0.03, "fff6c8ff")]
    return transformed(statue(), scale=1.05, dx=-0.05) + beam


def golden_spearman():
    return (transformed(spear(), -20, scale=1.0, dx=0.04) + transformed(shield(GOLD, GOLD_DARK), scale=0.9, dx=-0.05,
                                                                          dy=-0.03))


def the_elite():
    # Two crossed swords under a star: the best of the army.
    parts = transformed(sword(), 35, scale=0.85, dx=0.0, dy=-0.03) + transformed(sword(), -35, scale=0.85, dx=0.0,
                                                                                     dy=-0.03)
    outer, inner = 0.055, 0.023
    tips = [(outer * math.sin(math.radians(72 * i)), 0.115 + outer * math.cos(math.radians(72 * i))) for i in range(5)]
    valleys = [(inner * math.sin(math.radians(72 * i + 36)), 0.115 + inner * math.cos(math.radians(72 * i + 36)))
               for i in range(5)]
    parts.append(poly(valleys, GOLD))
    for i in range(5):
        parts.append(poly([valleys[i - 1], tips[i], valleys[i]], GOLD))
    return parts


def ancient_giant():
    head = [circle(-0.03, 0.02, 0.1, STONE), circle(-0.065, 0.035, 0.018, INK), circle(0.005, 0.035, 0.018, INK),
            rect(-0.075, -0.04, 0.015, -0.02, INK), poly([(-0.13, 0.06), (-0.1, 0.1), (0.05, 0.1), (0.07, 0.06)], PALE)]
    return head + transformed(club(), -20, scale=0.85, dx=0.09, dy=0.0)


def chest(scale=1.0):
    body = [rect(-0.14, -0.12, 0.14, 0.02, WOOD), rect(-0.14, -0.12, 0.14, -0.1, darker(WOOD, 0.7)),
            poly(arc_points(0, 0.02, 0.14, 0, 180, 10), darker(WOOD, 0.85)),
            rect(-0.15, 0.0, 0.15, 0.035, GOLD_DARK),
            rect(-0.1, -0.12, -0.07, 0.1, GOLD_DARK), rect(0.07, -0.12, 0.1, 0.1, GOLD_DARK),
            rect(-0.03, -0.04, 0.03, 0.04, GOLD), rect(-0.008, -0.03, 0.008, 0.0, INK)]
    return transformed(body, scale=scale)


def lightning_storm():
    return cloud(dy=0.06) + transformed(bolt(), dx=0.0, dy=-0.01) + transformed(bolt(), scale=0.6, dx=0.08, dy=0.0)


def acid_rain():
    parts = cloud(color="c8d8c0ff", shade="7f9878ff", dy=0.06)
    for x, y in ((-0.07, -0.06), (0.0, -0.11), (0.07, -0.06), (-0.035, -0.15), (0.05, -0.15)):
        parts += drop(x, y, 0.02, ACID)
    return parts


def training_haste():
    sand = GOLD
    glass = [poly([(-0.08, 0.12), (0.08, 0.12), (0.012, 0.0), (-0.012, 0.0)], "cfe8f0c0"),
             poly([(-0.012, 0.0), (0.012, 0.0), (0.08, -0.12), (-0.08, -0.12)], "cfe8f0c0"),
             poly([(-0.045, 0.07), (0.045, 0.07), (0.006, 0.01), (-0.006, 0.01)], sand),
             poly([(-0.006, -0.05), (0.006, -0.05), (0.06, -0.11), (-0.06, -0.11)], sand),
             rect(-0.003, -0.05, 0.003, 0.01, sand),
             rect(-0.1, 0.12, 0.1, 0.15, WOOD), rect(-0.1, -0.15, 0.1, -0.12, WOOD)]
    return transformed(glass, dx=-0.02) + transformed(speed_lines(), dx=0.24, dy=0.0)


def raise_gold():
    arrow = [poly([(0, 0.16), (0.07, 0.08), (-0.07, 0.08)], GREEN), rect(-0.028, 0.0, 0.028, 0.085, GREEN)]
    return transformed(coins(), scale=1.0, dx=-0.03, dy=-0.01) + transformed(arrow, dx=0.09, dy=-0.02)


def dead_thrower():
    return transformed(spear(), -35, scale=1.0, dx=0.06, dy=0.02) + transformed(skull(), scale=0.8, dx=-0.04, dy=-0.02)


def pouncer():
    parts = []
    for dx in (-0.07, 0.0, 0.07):
        parts.append(poly([(dx - 0.02, 0.14), (dx + 0.005, 0.14), (dx + 0.03, -0.13), (dx + 0.0, -0.14)], "f2e4d0ff"))
        parts.append(poly([(dx - 0.02, 0.14), (dx - 0.035, 0.1), (dx - 0.01, 0.1)], "f2e4d0ff"))
    return transformed(parts, -18) + [circle(-0.1, -0.1, 0.02, RED), circle(0.11, 0.09, 0.015, RED)]


def stone_giant():
    # A head of rock with glowing eyes on shoulders of rock.
    light, mid, dark = "d8d0c2ff", "b4aa9aff", "4a443cff"
    rocks = [poly([(-0.15, -0.14), (0.15, -0.14), (0.16, -0.04), (0.08, 0.02), (-0.08, 0.02), (-0.16, -0.04)], dark),
             poly([(-0.14, -0.13), (0.14, -0.13), (0.145, -0.05), (0.075, 0.0), (-0.075, 0.0), (-0.145, -0.05)], mid),
             poly([(-0.09, -0.02), (0.09, -0.02), (0.11, 0.09), (0.03, 0.16), (-0.06, 0.15), (-0.11, 0.08)], dark),
             poly([(-0.08, -0.01), (0.08, -0.01), (0.1, 0.085), (0.028, 0.145), (-0.055, 0.138), (-0.1, 0.075)], light),
             poly([(-0.06, 0.065), (-0.015, 0.05), (-0.015, 0.075), (-0.05, 0.085)], dark),
             poly([(0.06, 0.065), (0.015, 0.05), (0.015, 0.075), (0.05, 0.085)], dark),
             circle(-0.035, 0.066, 0.013, "ff9a3cff"), circle(0.035, 0.066, 0.013, "ff9a3cff"),
             rect(-0.04, 0.01, 0.04, 0.025, dark),
             poly([(-0.12, -0.11), (-0.03, -0.11), (-0.06, -0.05)], light), poly([(0.02, -0.11), (0.12, -0.11), (0.08, -0.05)], light)]
    return rocks


def golden_archer():
    parts = bow()
    gold = []
    for p in parts:
        q = dict(p)
        if q["color"] == WOOD:
            q["color"] = GOLD
        gold.append(q)
    return transformed(gold, scale=1.0)


def tul():
    return transformed(skull(crown=True), scale=1.1, dy=0.0)


def heal():
    return transformed(heart(), scale=1.2, dy=0.0) + [rect(-0.018, -0.05, 0.018, 0.09, PALE), rect(-0.07, 0.002, 0.07, 0.038, PALE)]


def tesla():
    coil = [poly([(-0.05, -0.15), (0.05, -0.15), (0.025, 0.06), (-0.025, 0.06)], STEEL_DARK)]
    for y in (-0.1, -0.05, 0.0, 0.05):
        coil.append(capsule((-0.045 + (y + 0.15) * 0.1, y), (0.045 - (y + 0.15) * 0.1, y), 0.012, GOLD_DARK))
    coil += [circle(0, 0.1, 0.045, STEEL), circle(-0.012, 0.11, 0.014, PALE)]
    sparks = [capsule((0.04, 0.12), (0.09, 0.15), 0.01, BOLT), capsule((0.09, 0.15), (0.08, 0.08), 0.01, BOLT),
              capsule((0.08, 0.08), (0.14, 0.06), 0.01, BOLT),
              capsule((-0.04, 0.12), (-0.09, 0.15), 0.01, BOLT), capsule((-0.09, 0.15), (-0.08, 0.08), 0.01, BOLT),
              capsule((-0.08, 0.08), (-0.14, 0.06), 0.01, BOLT)]
    return coil + sparks


def snowflake():
    parts = []
    for i in range(6):
        a = math.radians(90 + 60 * i)
        c, s = math.cos(a), math.sin(a)
        parts.append(capsule((0, 0), (0.15 * c, 0.15 * s), 0.014, ICE))
        for r in (0.07, 0.11):
            for side in (-1, 1):
                b = a + side * math.radians(45)
                p = (r * c, r * s)
                parts.append(capsule(p, (p[0] + 0.04 * math.cos(b), p[1] + 0.04 * math.sin(b)), 0.01, ICE))
    return parts + [circle(0, 0, 0.03, ICE)]


def statue_shield():
    bubble = [capsule(a, b, 0.012, "cfe4ffff") for a, b in zip(arc_points(0, -0.06, 0.16, 10, 170, 10)[:-1],
                                                             arc_points(0, -0.06, 0.16, 10, 170, 10)[1:])]
    return transformed(shield(STEEL, "3a78d8ff"), scale=1.15, dy=-0.01) + bubble


# --- free-standing pictures of the common rewards

def gem():
    # A brilliant seen from the side: the table, the crown's facets and the pavilion's point.
    parts = [poly([(-0.14, 0.04), (-0.07, 0.12), (0.07, 0.12), (0.14, 0.04), (0.0, -0.15)], CYAN_DARK),
             poly([(-0.125, 0.04), (-0.065, 0.105), (0.065, 0.105), (0.125, 0.04)], CYAN),
             poly([(-0.125, 0.04), (0.125, 0.04), (0.0, -0.13)], CYAN),
             poly([(-0.045, 0.04), (0.045, 0.04), (0.0, -0.13)], lighter(CYAN, 0.35)),
             poly([(-0.125, 0.04), (-0.045, 0.04), (0.0, -0.13)], darker(CYAN, 0.85)),
             poly([(-0.065, 0.105), (-0.03, 0.04), (-0.1, 0.04)], lighter(CYAN, 0.3)),
             poly([(0.065, 0.105), (0.1, 0.04), (0.03, 0.04)], darker(CYAN, 0.9)),
             poly([(-0.04, 0.105), (0.04, 0.105), (0.02, 0.06), (-0.02, 0.06)], CYAN_LIGHT),
             poly([(-0.08, 0.07), (-0.06, 0.095), (-0.045, 0.08)], "ffffffff")]
    return parts


def star_picture():
    outer, inner = 0.16, 0.068
    tips = [(outer * math.sin(math.radians(72 * i)), outer * math.cos(math.radians(72 * i))) for i in range(5)]
    valleys = [(inner * math.sin(math.radians(72 * i + 36)), inner * math.cos(math.radians(72 * i + 36)))
               for i in range(5)]
    edge = darker(GOLD, 0.7)
    parts = []
    for pts, color, grow in ((tips, edge, 1.14), (tips, GOLD, 1.0)):
        v = [(x * grow, y * grow) for x, y in valleys]
        t = [(x * grow, y * grow) for x, y in pts]
        parts.append(poly(v, color))
        for i in range(5):
            parts.append(poly([v[i - 1], t[i], v[i]], color))
    parts.append(poly([(0, 0.0), tips[0], valleys[0]], lighter(GOLD, 0.4)))
    parts.append(poly([(0, 0.0), valleys[4], tips[0]], lighter(GOLD, 0.2)))
    return parts


def luminance(color):
    r, g, b = (int(color[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def item_tile(name, color, glyph):
    face = color[:6] + "ff"
    # Light items get a deeper tile, so their light glyphs stand out on it.
    if luminance(face) > 0.5:
        face = darker(face, 0.5 / luminance(face))
    parts = [rounded_square(0.25, 0.07, darker(face, 0.45)), rounded_square(0.232, 0.058, darker(face, 0.75)),
             rounded_square(0.2, 0.05, face), circle(0, 0, 0.165, lighter(face, 0.3))]
    parts += glyph()
    return {"name": name, "parts": parts}


GLYPHS = {
    "spells/miner_gold_rush": gold_rush,
    "spells/zazevovaro_rage": rage,
    "spells/rodurivu_rain": arrow_rain,
    "spells/raruzeze_madness": madness,
    "spells/spawn_lusemi": spirit_healer,
    "spells/statue_turret": statue_turret,
    "spells/golden_raruzeze": golden_spearman,
    "spells/the_elite": the_elite,
    "spells/the_ancient_giant": ancient_giant,
    "store/basic_loot_box": chest,
    "spells/lightning_storm": lightning_storm,
    "spells/training_haste": training_haste,
    "spells/raise_gold": raise_gold,
    "spells/summon_dead_thrower": dead_thrower,
    "spells/summon_pouncer": pouncer,
    "spells/summon_stone_giant": stone_giant,
    "spells/summon_golden_rodurivu": golden_archer,
    "spells/summon_tul": tul,
    "spells/heal": heal,
    "spells/acid_rain": acid_rain,
    "spells/tesla": tesla,
    "spells/snow_storm": snowflake,
    "spells/shied": statue_shield,
}

def spellbook():
    # An open book with a star rising from it: the spell bar's toggle.
    page, edge = "f4ecd8ff", "b8a888ff"
    cover = "5a3a8cff"
    parts = [poly([(-0.17, -0.1), (0.0, -0.13), (0.17, -0.1), (0.17, 0.02), (0.0, -0.01), (-0.17, 0.02)], cover),
             poly([(-0.155, -0.075), (-0.005, -0.105), (-0.005, 0.005), (-0.155, 0.035)], edge),
             poly([(0.155, -0.075), (0.005, -0.105), (0.005, 0.005), (0.155, 0.035)], edge),
             poly([(-0.15, -0.06), (-0.005, -0.09), (-0.005, 0.02), (-0.15, 0.05)], page),
             poly([(0.15, -0.06), (0.005, -0.09), (0.005, 0.02), (0.15, 0.05)], page)]
    for y in (-0.045, -0.015):
        parts += [capsule((-0.125, y + 0.005), (-0.03, y - 0.015), 0.006, edge),
                  capsule((0.125, y + 0.005), (0.03, y - 0.015), 0.006, edge)]
    parts += transformed(star_picture(), scale=0.5, dy=0.1)
    parts += [circle(-0.1, 0.13, 0.012, GOLD), circle(0.11, 0.11, 0.01, GOLD), circle(0.06, 0.17, 0.008, GOLD)]
    return parts


COMMON = {
    "gems": gem,
    "star": star_picture,
    "lootbox": lambda: chest(1.1),
}

# Pictures of the interface itself, named by no shop data.
INTERFACE = {
    "spellbook": spellbook,
}


def shop_data():
    with open(os.path.join(ROOT, "assets", "templates", "ShopData.template")) as f:
        data = json.load(f)
    fields = data["components"][0]["fields"]
    items = [(i["image"], i["color"].lstrip("#")) for i in fields["items"]]
    return items, fields["CommonSprites"]


def within(shape, limit):
    for p in shape["parts"]:
        pts = p.get("points", []) + [p[k] for k in ("center", "from", "to") if k in p]
        for x, y in pts:
            if max(abs(x), abs(y)) + p.get("radius", 0) > limit:
                raise SystemExit("%s: a part reaches past the tile at (%.3f, %.3f)" % (shape["name"], x, y))


def file_of(name):
    return os.path.join(OUT, *name.split("/")) + ".shape.json"


def main():
    items, commons = shop_data()
    wanted = {name for name, _ in items} | set(commons)
    made = set(GLYPHS) | set(COMMON) | KEPT
    if wanted != made:
        raise SystemExit("icons and shop data differ: %s" % sorted(wanted ^ made))
    shapes = [item_tile(name, color, GLYPHS[name]) for name, color in items]
    shapes += [{"name": name, "parts": COMMON[name]()} for name in commons if name not in KEPT]
    shapes += [{"name": name, "parts": make()} for name, make in INTERFACE.items()]
    for shape in shapes:
        within(shape, 0.25)
    written = {os.path.normpath(file_of(s["name"])) for s in shapes}
    for folder, _, files in os.walk(OUT):
        for f in files:
            path = os.path.normpath(os.path.join(folder, f))
            rel = os.path.relpath(path, OUT)[: -len(".shape.json")]
            if f.endswith(".shape.json") and path not in written and rel not in KEPT:
                os.remove(path)
    for shape in shapes:
        path = file_of(shape["name"])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(shape, f, indent=1)
            f.write("\n")
    print("wrote", len(shapes), "icons to", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
