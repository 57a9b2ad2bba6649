#!/usr/bin/env python3
"""Writes the battlefield structures and their effects as templates, and the tower's skeleton.

  templates/structures/FriendlyStatue, EnemyStatue  the side's stone statue on its plinth,
                                                    banner and sash in the side's colour
  templates/structures/Tower                        the capturable centre tower
  templates/units/Barricade, King                   pooled like units
  templates/effects/GoldIncome, GoldIncomeSash,
                    VFX_Spirit_Spawn                gold pop-ups and the tower's spawn glow
  templates/StoneParticleSystem, ChargeGauge        the battle's stone chips, the voltaic gauge
  skeletons/tower.skeleton.json                     courses that rise out of the ground

Parts are drawn in the shape format of make_shapes.py (y up, standing on y = 0) and turned
into ShapeRenderer shapes here. The king's figure comes from make_figures.py.
Run: tools/catalog_art/make_structures.py  (rewrites the files; commit them).
"""
import json
import math
import os

from make_shapes import GOLD, GOLD_DARK, INK, STONE, STONE_DARK, STONE_LIGHT, capsule, circle, poly, rect, statue

WOOD = "8a5a2bff"
WOOD_DARK = "5e3c1cff"
WOOD_LIGHT = "b07a45ff"
STEEL = "c8ccd4ff"
MORTAR = "4f4b45ff"
HOLE = "2a2622ff"
SIDES = {"Friendly": ("2f6fd0ff", "1f4f9aff"), "Enemy": ("c0392bff", "8e2418ff")}


def line(a, b, width, color):
    return {"kind": "line", "from": list(a), "to": list(b), "width": width, "color": color}


def spec(part):
    """A shape part as a ShapeRenderer shape."""
    color = "#" + part["color"]
    kind = part["kind"]
    if kind == "polygon":
        return {"kind": "polygon", "points": part["points"], "color": color}
    if kind == "circle":
        return {"kind": "circle", "points": [part["center"]], "radius": part["radius"], "color": color}
    if kind == "capsule":
        return {"kind": "capsule", "points": [part["from"], part["to"]], "radius": part["radius"], "color": color}
    if kind == "line":
        return {"kind": "stroke", "points": [part["from"], part["to"]], "width": part["width"], "color": color}
    raise ValueError(kind)


def shapes(parts, layer="Stage", order=0):
    return {"type": "ShapeRenderer",
            "fields": {"sortingLayerName": layer, "sortingOrder": order, "shapes": [spec(p) for p in parts]}}


def node(name, components=(), children=(), **extra):
    n = {"name": name}
    n.update(extra)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def ref(path):
    return {"ref": path}


def box(offset, size):
    return {"type": "BoxCollider2D", "fields": {"offset": [offset[0], offset[1], 0], "size": [size[0], size[1], 0]}}


# --- statue -----------------------------------------------------------------------------

def crown_parts(level):
    """Crown i + 1 sits on the statue's head for "statue_income" level i + 1: more points and stones each level."""
    width = 0.36 + 0.06 * level
    spikes = 3 if level == 1 else 5
    height = 0.16 + 0.05 * level
    step = width / (spikes - 1)
    pts = [(-width / 2, 0), (width / 2, 0)]
    for j in range(spikes):
        x = width / 2 - j * step
        pts.append((x, height))
        if j < spikes - 1:
            pts.append((x - step / 2, height * 0.45))
    parts = [poly(pts, GOLD), rect(-width / 2, 0, width / 2, 0.05, GOLD_DARK)]
    for i in range(level):
        x = -width / 2 + width * (i + 1) / (level + 1)
        parts.append(circle(round(x, 3), 0.1, 0.028, "c02828ff" if i % 2 == 0 else "2f6fd0ff"))
    if level == 3:
        parts.append(circle(0, round(height + 0.04, 3), 0.04, "fff2b0ff"))
    return parts


def statue_template(side):
    colour, dark = SIDES[side]
    body = statue()["parts"]
    # A banner down the front of the plinth and a sash across the stone fighter, in the side's colour.
    banner = [rect(-0.42, 0.36, 0.42, 0.69, dark), rect(-0.38, 0.39, 0.38, 0.66, colour),
              poly([(-0.38, 0.39), (0, 0.33), (0.38, 0.39)], colour),
              circle(0, 0.53, 0.08, GOLD), circle(0, 0.53, 0.05, colour)]
    sash = [poly([(-0.16, 2.5), (-0.06, 2.56), (0.16, 1.86), (0.06, 1.8)], colour),
            poly([(0.06, 1.8), (0.16, 1.86), (0.22, 1.7), (0.12, 1.66)], dark)]
    crowns = [node("Crown%d" % (i + 1), [shapes(crown_parts(i + 1), order=1)], active=False) for i in range(3)]
    return node(side + "Statue", [
        {"type": "MainStatue", "fields": {
            "type": 7, "prefabType": 7, "maxHealth": 1100, "health": 1100, "renderer": ref("Body"),
            "passiveIncomePerSecond": 1.0, "passiveIncomeUpgradePerLevel": 1.0, "passiveIncomeAwardPeriod": 5,
            "statueHealthUpgradePercentagePerLevel": 1.0, "isPassiveIncomeEnabled": True, "SHIELD_TIME": 8.0,
            "healthBarScalingRatio": 1.0}},
        {"type": "StatueSashView", "fields": {"passiveSashIncomeAwardPeriod": 10, "sashHealPeriod": 5}},
    ], [
        node("Body", [shapes(body + banner + sash)]),
        node("Collider", [box((0, 1.86), (1.8, 3.72))]),
        node("Crowns", [{"type": "CrownView"}], crowns, position=[0, 3.02, 0]),
    ], tag="Unit")


# --- tower ------------------------------------------------------------------------------

# The courses that sink below the ground, bottom up; the tower hides a course while its bone
# is under the ground. The names are the tower's own (Tower::level1name).
COURSES = ["Layer 25 copy 3", "Layer 27 copy 3", "Layer 26 copy 3", "Layer 19 Copy copy 3", "Layer 4 Copy 30 copy 3",
           "Layer 4 Copy 35 copy 3", "Layer 9 Copy copy 3", "Layer 4 Copy 26 copy 3", "Layer 18 Copy copy 3",
           "Layer 4 Copy 34 copy 3", "Layer 11 Copy copy 3", "Layer 4 Copy 24 copy 3", "Layer 17 Copy copy 3",
           "Layer 4 Copy 23 copy 3", "Layer 4 Copy 33 copy 3", "Layer 4 Copy 15 copy 3", "Layer 16 Copy copy 3",
           "Layer 21 copy 3", "Layer 4 Copy 32 copy 3"]
COURSE_HEIGHT = 0.17
SUNK = -2.75  # the base's drop while sunk: only the top courses and the battlements show
GATE_COURSES = 5
WINDOWS = {10, 11, 15, 16}


def course_width(i):
    return round(1.5 - 0.3 * i / (len(COURSES) - 1), 3)


def course_parts(i):
    w, h = course_width(i), COURSE_HEIGHT
    parts = [rect(-w / 2, 0, w / 2, h, MORTAR)]
    brick = 0.36
    x = -w / 2 - (brick / 2 if i % 2 else 0)
    k = 0
    while x < w / 2:
        x0, x1 = max(x, -w / 2), min(x + brick, w / 2)
        shade = (STONE, STONE_DARK, STONE, STONE_LIGHT)[(i * 3 + k) % 4]
        parts.append(rect(x0 + 0.012, 0.012, x1 - 0.012, h - 0.012, shade))
        x += brick
        k += 1
    if i < GATE_COURSES - 1:
        parts.append(rect(-0.27, 0, 0.27, h, HOLE))
    elif i == GATE_COURSES - 1:  # the gate's round top
        parts.append(poly([(0.27 * math.cos(a), 0.9 * h * math.sin(a)) for a in [math.pi * (1 - j / 8) for j in range(9)]],
                          HOLE))
    if i in WINDOWS:
        parts.append(rect(-0.05, 0.02, 0.05, h - 0.02, HOLE))
    return parts


def top_parts():
    parts = [rect(-0.8, 0, 0.8, 0.2, STONE_DARK), rect(-0.76, 0.02, 0.76, 0.18, STONE_LIGHT)]
    for x in (-0.76, -0.3, 0.08, 0.52):
        parts.append(rect(x, 0.2, x + 0.24, 0.46, STONE_LIGHT))
        parts.append(rect(x + 0.02, 0.22, x + 0.22, 0.44, STONE))
    parts.append(capsule((0, 0.2), (0, 1.15), 0.025, WOOD_DARK))
    return parts


def pennant(colour, dark):
    return [poly([(0, 0), (0.62, -0.13), (0, -0.3)], colour), poly([(0, -0.12), (0.3, -0.15), (0, -0.2)], dark),
            circle(0, 0.02, 0.04, GOLD)]


def glow_parts():
    return [circle(0, 0, 0.42, "a0e8ff50"), circle(0, 0, 0.28, "c8f4ff90"), circle(0, 0, 0.14, "f0fcffe0")]


def tower_skeleton():
    bones = [{"name": "root"}, {"name": "base", "parent": "root"}]
    slots, skin = [], {}
    for i, name in enumerate(COURSES):
        bones.append({"name": name, "parent": "base", "y": round(i * COURSE_HEIGHT, 4)})
        slots.append({"name": name, "bone": name, "attachment": name})
        skin[name] = {name: {"type": "shape", "parts": course_parts(i)}}
    top_y = round(len(COURSES) * COURSE_HEIGHT, 4)
    bones += [{"name": "Top", "parent": "base", "y": top_y},
              {"name": "flag", "parent": "Top", "y": 1.13},
              {"name": "glow", "parent": "Top", "y": 0.75}]
    slots += [{"name": "TopStone", "bone": "Top", "attachment": "Top"},
              {"name": "Top", "bone": "flag"},  # "Top-Red" or "Top-Blue" once a side pushes the bar
              {"name": "Glow", "bone": "glow"}]
    skin["TopStone"] = {"Top": {"type": "shape", "parts": top_parts()}}
    skin["Top"] = {"Top-Red": {"type": "shape", "parts": pennant(*SIDES["Enemy"])},
                   "Top-Blue": {"type": "shape", "parts": pennant(*SIDES["Friendly"])}}
    skin["Glow"] = {"Glow": {"type": "shape", "parts": glow_parts()}}

    def base_at(keys):
        return {"base": {"translate": [{"time": t, "x": x, "y": y} for t, x, y in keys]}}

    def glow(on, keys=None):
        a = {"slots": {"Glow": {"attachment": [{"time": 0, "name": "Glow" if on else None}]}}}
        if keys:
            a["bones"] = {"glow": {"scale": [{"time": t, "x": s, "y": s} for t, s in keys]}}
        return a

    def anim(duration, bones, slots_and_glow):
        a = {"duration": duration, "bones": dict(bones)}
        a["bones"].update(slots_and_glow.get("bones", {}))
        a["slots"] = slots_and_glow["slots"]
        return a

    def wave(duration):
        return {"flag": {"rotate": [{"time": round(duration * i / 4, 4), "value": v} for i, v in enumerate((0, 6, -4, 5, 0))]}}

    shake = [(0, 0, SUNK)]
    for j in range(1, 16):
        t = round(4.0 * j / 16, 4)
        shake.append((t, round(0.03 * (-1) ** j, 3), round(SUNK * (1 - j / 16), 4)))
    shake.append((4.0, 0, 0))
    animations = {
        "Down": anim(2.0, base_at([(0, 0, SUNK), (2.0, 0, SUNK)]), glow(False)),
        "Rise": anim(4.0, base_at(shake), glow(False)),
        "Up": anim(2.0, {**base_at([(0, 0, 0), (2.0, 0, 0)]), **wave(2.0)}, glow(False)),
        "Spawn-Activate-1": anim(1.5, {**base_at([(0, 0, 0), (1.5, 0, 0)]), **wave(1.5)},
                                 glow(True, [(0, 0.05), (1.2, 1.0), (1.5, 1.1)])),
        "Spawn-1-Up": anim(1.0, {**base_at([(0, 0, 0), (1.0, 0, 0)]), **wave(1.0)},
                           glow(True, [(0, 1.1), (0.5, 1.3), (1.0, 1.1)])),
    }
    return {"name": "tower", "bones": bones, "slots": slots, "skins": {"default": skin},
            "animations": dict(sorted(animations.items()))}


def tower_template():
    crack = [poly([(-1.6, 0), (-0.9, 0.06), (-0.4, 0.01), (0, 0.08), (0.5, 0.02), (1.0, 0.07), (1.6, 0),
                   (1.0, -0.06), (0.45, -0.02), (0, -0.09), (-0.45, -0.03), (-1.0, -0.07)], "3a3028ff"),
             poly([(-0.8, 0.02), (-1.2, 0.25), (-0.7, 0.05)], "3a3028ff"),
             poly([(0.7, 0.03), (1.3, 0.3), (0.9, 0.02)], "3a3028ff")]
    dust = {"type": "ParticleSystem", "fields": {"sortingLayerName": "Foreground", "sortingOrder": 1, "settings": {
        "duration": 1.0, "looping": True, "startLifetime": [0.8, 1.6], "startSpeed": [0.4, 1.2], "startSize": [0.25, 0.5],
        "startColor": "#9b9389b0", "gravity": -0.15, "maxParticles": 80, "rateOverTime": 30, "shapeRadius": 0.9,
        "arc": 2.6, "arcCenter": 1.5707963, "drag": 0.6, "useUnscaledTime": True,
        "colorOverLifetime": [[0, "#a59d92b0"], [1, "#7a736a00"]], "sizeOverLifetime": [1, 2], "circleSegments": 8}}}
    return node("Tower", [
        {"type": "Tower", "fields": {"type": 31, "prefabType": 31, "range": 3, "getGoldTimeRate": 10.0,
                                      "renderer": ref("Skeleton"), "skeletonAnimation": ref("Skeleton"),
                                      "crack": ref("Crack"), "dust": ref("Dust"), "healthBarScalingRatio": 1.0}},
    ], [
        node("Skeleton", [{"type": "SkeletonRenderer", "fields": {
            "skeleton": "Assets/Skeletons/tower.skeleton.json", "animation": "Down", "loop": True,
            "sortingLayerName": "Stage"}}]),
        node("Collider", [box((0, 1.9), (1.5, 3.8))]),
        node("Crack", [shapes(crack, order=-1)], scale=[0.25, 0.25, 0.6]),
        node("Dust", [dust], active=False),
    ], tag="Unit")


# --- barricade --------------------------------------------------------------------------

def barricade_parts():
    parts = []
    # A palisade of sharpened logs on two rails, with stakes jutting out at its foot.
    for side in (-1, 1):
        a, b = (side * 0.5, 0.12), (side * 1.05, 0.5)
        parts += [capsule(a, b, 0.04, WOOD_DARK),
                  poly([(round(b[0] - side * 0.02, 3), round(b[1] + 0.05, 3)), (round(b[0] + side * 0.12, 3), round(b[1] + 0.08, 3)),
                        (round(b[0] + side * 0.03, 3), round(b[1] - 0.04, 3))], WOOD_LIGHT)]
    for i in range(7):
        x = round(-0.78 + i * 0.26, 3)
        top = 1.0 + 0.06 * ((i * 5) % 3)
        parts += [capsule((x, 0.02), (x, top), 0.075, WOOD if i % 2 else WOOD_DARK),
                  poly([(x - 0.075, top), (x, round(top + 0.22, 3)), (x + 0.075, top)], WOOD_LIGHT)]
    for y in (0.3, 0.72):
        parts.append(capsule((-0.92, y), (0.92, y), 0.045, WOOD_DARK))
        for x in (-0.52, 0.0, 0.52):  # rope lashings
            parts.append(rect(x - 0.05, y - 0.06, x + 0.05, y + 0.06, "c9b48aff"))
    return parts


def barricade_template():
    return node("Barricade", [
        {"type": "Barricade", "fields": {"type": 14, "prefabType": 14, "maxHealth": 1000, "health": 1000,
                                          "renderer": ref("Body"), "healthBarScalingRatio": 1.0}},
    ], [
        node("Body", [shapes(barricade_parts())]),
        node("Collider", [box((0, 0.65), (1.9, 1.3))]),
    ], tag="Unit")


# --- king -------------------------------------------------------------------------------

def king_template():
    fields = {
        "type": 29, "prefabType": 29, "customAttackSpeedModifier": 1.0, "skeletonAnimation": ref("Skeleton"),
        "standAnimations": ["Stand"], "transitionToStandAnimations": ["Transition-To-Stand"], "runAnimations": ["Run"],
        "idleAnimations": ["Idle"], "deathAnimations": ["Death", "Death1", "Death2"], "blockAnimations": ["Block", "Block2"],
        "neutralAnimationAfterBlocking": "Block-Neutral", "fallAnimations": ["Fall"], "fallLongAnimations": ["Fall-Long"],
        "knockdownAnimations": ["Knockdown"], "hitFrontHeadSmall": ["Hit-Head-Front-Small-1"],
        "hitFrontHeadBig": ["Hit-Head-Front-Big-1"], "hitBackHeadSmall": ["Hit-Head-Back-Small-1"],
        "hitBackHeadBig": ["Hit-Head-Back-Big-1"], "hitFrontMidSmall": ["Hit-Mid-Front-Small-1"],
        "hitFrontMidBig": ["Hit-Mid-Front-Big-1"], "hitBackMidSmall": ["Hit-Mid-Back-Small-1"],
        "hitBackMidBig": ["Hit-Mid-Back-Big-1"], "maxHealth": 300, "health": 300, "attackDamage": 50,
        "attackRange": 1.6, "runPower": 45, "formationGroup": 5, "attackAnimations": ["King-Attack1", "King-Attack2"],
        "stoppingDrag": 8, "runningDrag": 2, "blockingDrag": 6, "healthBarScalingRatio": 1.0,
        "matchBodyCollider": [-0.22, 0.0, 0.44, 1.2], "matchHeadCollider": [-0.13, 1.05, 0.26, 0.26]}
    return node("King", [
        {"type": "Unit", "fields": fields}, {"type": "AnalogPhysics"},
        {"type": "Rigidbody2D", "fields": {"gravityScale": 0.0, "freezeRotation": True, "mass": 1.0}},
    ], [
        node("Skeleton", [{"type": "SkeletonRenderer", "fields": {
            "skeleton": "Assets/Skeletons/king.skeleton.json", "sortingLayerName": "Stage"}}]),
    ], tag="Unit")


# --- effects ----------------------------------------------------------------------------

def coin_parts():
    return [circle(0, 0, 0.13, GOLD_DARK), circle(0, 0, 0.1, GOLD), rect(-0.02, -0.06, 0.02, 0.06, GOLD_DARK),
            circle(-0.035, 0.035, 0.025, "fff2b0ff")]


def sash_parts():
    return [poly([(-0.15, 0.1), (-0.05, 0.14), (0.15, -0.08), (0.05, -0.12)], "d8c060ff"),
            poly([(0.05, -0.12), (0.15, -0.08), (0.18, -0.2), (0.08, -0.2)], "a88a30ff"), circle(-0.1, 0.12, 0.04, GOLD)]


def pop_up(name, icon, tint, seconds=1.3):
    """Floats up from where it is put and fades; the battle writes "+" and the gold into its text."""
    rise = {"name": "Rise", "length": seconds, "loop": False, "curves": [
        {"path": "Rise", "property": "position.y", "keys": [[0, 0], [seconds * 0.25, 0.35], [seconds, 0.8]]},
        {"path": "Rise", "property": "scale.x", "keys": [[0, 0.6], [0.15, 1.15], [0.3, 1]]},
        {"path": "Rise", "property": "scale.y", "keys": [[0, 0.6], [0.15, 1.15], [0.3, 1]]},
        {"path": "Rise/Text", "property": "color.a", "keys": [[0, 1], [seconds * 0.7, 1], [seconds, 0]]},
        {"path": "Rise/Icon", "property": "color.a", "keys": [[0, 1], [seconds * 0.7, 1], [seconds, 0]]}]}
    return node(name, [
        {"type": "SetInActiveAfterTime", "fields": {"secondsToWait": seconds, "effect": name}},
        {"type": "Animation", "fields": {"clips": [rise], "playAutomatically": True, "useUnscaledTime": True}},
    ], [
        node("Rise", children=[
            node("Icon", [shapes(icon, "Overlay", 10)], position=[-0.22, 0.02, 0]),
            node("Text", [{"type": "TextRenderer", "fields": {
                "sortingLayerName": "Overlay", "sortingOrder": 11, "text": "+0", "pixelsPerUnit": 70,
                "pivot": [0, 0.5], "color": tint}}], position=[-0.06, 0, 0]),
        ]),
    ])


def spirit_spawn():
    wisps = {"type": "ParticleSystem", "fields": {"sortingLayerName": "Stage", "sortingOrder": 5, "settings": {
        "duration": 1.2, "looping": False, "startLifetime": [0.9, 1.6], "startSpeed": [0.6, 1.8],
        "startSize": [0.1, 0.24], "startColor": "#c8f4ffd0", "gravity": -1.2, "maxParticles": 90,
        "rateOverTime": 40, "bursts": [[0, 24]], "shapeRadius": 0.7, "arc": 1.4, "arcCenter": 1.5707963, "drag": 0.5,
        "useUnscaledTime": True, "colorOverLifetime": [[0, "#f0fcffff"], [0.5, "#a0e8ffc0"], [1, "#6cc8ff00"]],
        "sizeOverLifetime": [1, 0.3], "circleSegments": 8}}}
    ring_parts = [circle(0, 0, 1.0, "a0e8ff40"), circle(0, 0, 0.8, "c8f4ff30")]
    ring = {"name": "Ring", "length": 1.6, "loop": False, "curves": [
        {"path": "Ring", "property": "scale.x", "keys": [[0, 0.2], [0.6, 1.3], [1.6, 1.6]]},
        {"path": "Ring", "property": "scale.y", "keys": [[0, 0.06], [0.6, 0.35], [1.6, 0.4]]},
        {"path": "Ring", "property": "color.a", "keys": [[0, 0], [0.3, 1], [1.6, 0]]}]}
    return node("VFX_Spirit_Spawn", [
        {"type": "SetInActiveAfterTime", "fields": {"secondsToWait": 2.0, "effect": "VFX_Spirit_Spawn"}},
        {"type": "Animation", "fields": {"clips": [ring], "playAutomatically": True, "useUnscaledTime": True}},
    ], [
        node("Wisps", [wisps], position=[0, 0.2, 0]),
        node("Ring", [shapes(ring_parts, "Stage", 4)]),
    ])


def stone_particles():
    """Chips knocked off statues and barricades: the battle moves it to the hit and asks for a few."""
    return node("StoneParticleSystem", [
        {"type": "StoneParticleSystem", "fields": {"particleSystem": ref("")}},
        {"type": "ParticleSystem", "fields": {"sortingLayerName": "Foreground", "sortingOrder": 3, "settings": {
            "duration": 1.0, "looping": False, "playOnAwake": False, "startLifetime": [0.5, 1.1],
            "startSpeed": [1.5, 3.5], "startSize": [0.05, 0.12], "startColor": "#8d8a84ff", "gravity": 7.0,
            "space": "world", "maxParticles": 240, "rateOverTime": 0, "bursts": [], "shapeRadius": 0.2, "arc": 2.2,
            "arcCenter": 1.5707963, "drag": 0.2, "useUnscaledTime": True,
            "colorOverLifetime": [[0, "#a9a59dff"], [0.8, "#6b6862ff"], [1, "#6b686200"]], "circleSegments": 5}}},
    ])


def charge_gauge():
    """The voltaic charge gauge over a unit's head: fills with the charges held, pulses faster as they build."""
    bolt = [poly([(-0.03, 0.1), (0.05, 0.1), (0.0, 0.02), (0.06, 0.02), (-0.05, -0.12), (-0.01, -0.02), (-0.06, -0.02)],
                 "9fe0ffff")]
    pulse = {"name": "Pulse", "length": 1.0, "loop": True, "curves": [
        {"path": "Bolt", "property": "scale.x", "keys": [[0, 1], [0.5, 1.3], [1.0, 1]]},
        {"path": "Bolt", "property": "scale.y", "keys": [[0, 1], [0.5, 1.3], [1.0, 1]]}]}
    return node("ChargeGauge", [
        {"type": "ChargeIndicator", "fields": {"bar": ref("Panel/Bar"), "animator": ref("Panel"), "panel": ref("Panel")}},
    ], [
        node("Panel", [{"type": "Animator", "fields": {"clips": [pulse], "states": [{"name": "Pulse", "clip": "Pulse"}]}}], [
            node("Back", [{"type": "BarImage", "fields": {"width": 0.62, "barHeight": 0.1, "color": [0.05, 0.08, 0.15, 0.7],
                                                          "sortingLayerName": "Stage", "sortingOrder": 2}}],
                 position=[0.06, 0, 0.001]),
            node("Bar", [{"type": "BarImage", "fields": {"width": 0.58, "barHeight": 0.06, "fillAmount": 0,
                                                         "color": [0.45, 0.8, 1.0, 1.0], "sortingLayerName": "Stage",
                                                         "sortingOrder": 3}}], position=[0.06, 0, 0]),
            node("Bolt", [shapes(bolt, "Stage", 4)], position=[-0.33, 0, 0]),
        ], active=False),
    ], position=[0, 1.62, 0])


def main():
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    templates = {
        "structures/FriendlyStatue": statue_template("Friendly"),
        "structures/EnemyStatue": statue_template("Enemy"),
        "structures/Tower": tower_template(),
        "units/Barricade": barricade_template(),
        "units/King": king_template(),
        "effects/GoldIncome": pop_up("GoldIncome", coin_parts(), [1.0, 0.85, 0.3, 1.0]),
        "effects/GoldIncomeSash": pop_up("GoldIncomeSash", sash_parts(), [1.0, 0.95, 0.6, 1.0]),
        "effects/VFX_Spirit_Spawn": spirit_spawn(),
        "StoneParticleSystem": stone_particles(),
        "ChargeGauge": charge_gauge(),
    }
    out = {os.path.join("templates", rel + ".template"): t for rel, t in templates.items()}
    out[os.path.join("skeletons", "tower.skeleton.json")] = tower_skeleton()
    for rel, doc in out.items():
        path = os.path.join(assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
