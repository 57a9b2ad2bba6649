#!/usr/bin/env python3
"""Writes the figures of the healer (lusemi, on the base rig of make_figures.py) and of the
fire-storm dragon (a rig of its own: body, neck, head and jaw, two wings, two legs, a tail).

Hit times are game data: the online match times the heal swing and the dragon's claw from the
event-time table (battle/core/match/unit_status.cpp). The dragon's breath and storm carry no
"Hit" event: offline their release comes 2 s after the cast and finds the ability only while
its animation is below 95 %, so both last well over 2.1 s.

Run: tools/catalog_art/make_healer_and_dragon.py  (rewrites the JSON files; commit them).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_figures as mf
from make_figures import anim, ev, loop, with_, STAND, EASE, EASE_IN, EASE_OUT, shape, capsule, poly

ROOT = os.path.join(HERE, "..", "..", "assets", "skeletons")

# name: (length, hit time) in seconds.
HEALER = {"Lusemi-Attack1": (1.2, 0.7), "Lusemi-Heal": (1.2, 0.3)}
DRAGON_CLAW = {"Dragon-Attack1": (1.6, 0.9)}
DRAGON_ABILITY = {"Dragon-FireBreath": 2.6, "Dragon-FireStorm": 2.6}


def dump(name, data):
    with open(os.path.join(ROOT, name + ".skeleton.json"), "w") as f:
        json.dump(data, f, indent=1, separators=(",", ":"))
        f.write("\n")
    print("wrote", name)


# ---- the healer: a robed figure with a hood and a staff topped by a green light

ROBE = "e8e4d8ff"
TRIM = "3f9a5aff"
GLOW = "7dffa0d0"


def robe():
    return shape(capsule((0, 0), (0.34, 0), 0.06, ROBE),
                 poly([(0.08, -0.08), (0.08, 0.08), (-0.3, 0.17), (-0.34, 0.0), (-0.3, -0.17)], ROBE),
                 poly([(-0.29, -0.17), (-0.33, 0.0), (-0.29, 0.17), (-0.27, 0.16), (-0.3, 0.0), (-0.27, -0.16)], TRIM),
                 poly([(0.0, -0.03), (0.34, -0.02), (0.34, 0.02), (0.0, 0.03)], TRIM))


def hood():
    return shape(poly([(0.0, -0.14), (0.2, -0.15), (0.32, -0.08), (0.35, 0.05), (0.27, 0.15), (0.08, 0.15), (0.0, 0.08)], ROBE),
                 poly([(0.26, -0.06), (0.31, -0.03), (0.31, 0.06), (0.26, 0.08)], TRIM))


def staff():
    return shape(capsule((0, -0.35), (0, 0.6), 0.016, mf.WOOD),
                 {"kind": "circle", "center": [0, 0.66], "radius": 0.075, "color": GLOW},
                 {"kind": "circle", "center": [0, 0.66], "radius": 0.04, "color": "f0fff4ff"},
                 poly([(-0.05, 0.58), (0.05, 0.58), (0.03, 0.62), (-0.03, 0.62)], mf.GOLD))


RAISED = with_(STAND, torso=4, head=10, arm_upper_front=160, arm_lower_front=20, arm_upper_back=-30)
OFFERED = with_(STAND, torso=-12, head=-4, arm_upper_front=95, arm_lower_front=0, arm_upper_back=40, arm_lower_back=30,
                leg_upper_front=18, leg_upper_back=-14)
BLESS = with_(STAND, torso=-2, head=14, arm_upper_front=175, arm_lower_front=0, arm_upper_back=170, arm_lower_back=10)


def healer_animations():
    a = {}
    d, h = HEALER["Lusemi-Attack1"]
    # The staff rises, then reaches toward the patient at the hit.
    a["Lusemi-Attack1"] = anim(d, [(0, STAND, EASE), (h * 0.6, RAISED, EASE_IN), (h, OFFERED, EASE_OUT),
                                   (h + 0.2, OFFERED, EASE), (d, STAND, "linear")],
                               [ev(round(h * 0.5, 4), "Sound", string="HealSpell", float=0.4), ev(h, "Hit")])
    d, h = HEALER["Lusemi-Heal"]
    a["Lusemi-Heal"] = anim(d, [(0, STAND, EASE), (h, BLESS, EASE_OUT), (d * 0.7, BLESS, EASE), (d, STAND, "linear")],
                            [ev(h, "Hit")])
    a["Lusemi-Stand1"] = loop(2.4, [with_(STAND, arm_upper_front=30), with_(STAND, arm_upper_front=34, head=4, torso=-2)])
    return a


mf.OWN_ATTACHMENTS["lusemi"] = {"torso": {"robe": robe()}, "helm": {"hood": hood()}, "weapon": {"staff": staff()}}
mf.KINDS["lusemi"] = ({"torso": (1.0, 0.98)}, {"weapon": "staff", "helm": "hood", "torso": "robe"}, healer_animations)
dump("lusemi", mf.skeleton("lusemi"))

# ---- the dragon

SCALE = "b8322aff"
DARK = "7c1d18ff"
BELLY = "eba048ff"
MEMBRANE = "8e2a20c8"
HORN = "f2e2c4ff"
FIRE = "ffb030e0"
FIRE_CORE = "fff0a0ff"

# name, parent, x, y, rotation, length. Faces +x, feet at 0.
DRAGON_BONES = [
    ("root", None, 0, 0, 0, 0),
    ("body", "root", -0.45, 1.05, 0, 0.9),
    ("neck", "body", 0.85, 0.05, 45, 0.5),
    ("head", "neck", 0.5, 0, -55, 0.38),
    ("jaw", "head", 0.06, -0.07, -8, 0.3),
    ("tail1", "body", 0.02, 0, 188, 0.55),
    ("tail2", "tail1", 0.55, 0, 14, 0.5),
    ("wing_back", "body", 0.5, 0.12, 118, 0.85),
    ("wing_front", "body", 0.42, 0.14, 104, 0.95),
    ("leg_back", "body", 0.12, -0.08, -98, 0.5),
    ("shin_back", "leg_back", 0.5, 0, 12, 0.5),
    ("leg_front", "body", 0.74, -0.08, -84, 0.5),
    ("shin_front", "leg_front", 0.5, 0, -10, 0.5),
]

# Back to front: name, bone, set-up attachment.
DRAGON_SLOTS = [
    ("root", "root", None),
    ("wing_back", "wing_back", "wing"),
    ("leg_back", "leg_back", "leg"),
    ("shin_back", "shin_back", "shin"),
    ("tail2", "tail2", "tail2"),
    ("tail1", "tail1", "tail1"),
    ("body", "body", "body"),
    ("leg_front", "leg_front", "leg"),
    ("shin_front", "shin_front", "shin"),
    ("neck", "neck", "neck"),
    ("jaw", "jaw", "jaw"),
    ("head", "head", "head"),
    ("flame", "jaw", None),  # shown while the breath pours out
    ("wing_front", "wing_front", "wing"),
    ("Swoosh", "head", None),
]


def wing(length, color):
    tip = (length, 0)
    return shape(capsule((0, 0), tip, 0.03, DARK),
                 poly([(0, 0), tip, (length * 0.8, -0.32), (length * 0.55, -0.2), (length * 0.35, -0.36), (length * 0.12, -0.22)], color))


def dragon_skins():
    base = mf.skins()["default"]
    s = {"root": base["root"], "Swoosh": base["Swoosh"]}
    s["body"] = {"body": shape(poly([(-0.05, -0.05), (0.1, 0.2), (0.5, 0.26), (0.85, 0.18), (0.98, 0.0), (0.85, -0.2),
                                     (0.45, -0.26), (0.08, -0.2)], SCALE),
                               poly([(0.12, -0.18), (0.45, -0.24), (0.82, -0.18), (0.8, -0.1), (0.45, -0.14), (0.14, -0.1)], BELLY),
                               poly([(0.25, 0.23), (0.32, 0.34), (0.38, 0.25)], DARK),
                               poly([(0.5, 0.26), (0.57, 0.37), (0.63, 0.25)], DARK),
                               poly([(0.72, 0.21), (0.78, 0.31), (0.83, 0.2)], DARK))}
    s["neck"] = {"neck": shape(capsule((0, 0), (0.5, 0), 0.1, SCALE), capsule((0.05, -0.07), (0.48, -0.06), 0.035, BELLY))}
    s["head"] = {"head": shape(poly([(-0.04, -0.08), (0.26, -0.06), (0.4, -0.02), (0.4, 0.04), (0.24, 0.1), (0.04, 0.12), (-0.06, 0.06)], SCALE),
                               {"kind": "circle", "center": [0.15, 0.05], "radius": 0.025, "color": "ffe060ff"},
                               poly([(0.02, 0.1), (-0.14, 0.22), (0.08, 0.12)], HORN),
                               poly([(0.1, 0.11), (0.0, 0.24), (0.15, 0.12)], HORN))}
    s["jaw"] = {"jaw": shape(poly([(0.0, -0.02), (0.3, -0.03), (0.3, 0.01), (0.0, 0.04)], DARK))}
    s["flame"] = {"flame": shape(poly([(0.3, 0.0), (1.0, -0.25), (1.9, -0.18), (2.5, 0.0), (1.9, 0.24), (1.0, 0.22)], FIRE),
                                 poly([(0.3, 0.0), (1.0, -0.1), (1.7, 0.0), (1.0, 0.1)], FIRE_CORE))}
    s["tail1"] = {"tail1": shape(capsule((0, 0), (0.55, 0), 0.08, SCALE))}
    s["tail2"] = {"tail2": shape(capsule((0, 0), (0.45, 0), 0.05, SCALE), poly([(0.42, -0.09), (0.62, 0.0), (0.42, 0.09)], DARK))}
    s["wing_back"] = {"wing": wing(0.85, "6e1f18c0")}
    s["wing_front"] = {"wing": wing(0.95, MEMBRANE)}
    for part in ("back", "front"):
        s["leg_" + part] = {"leg": shape(capsule((0, 0), (0.5, 0), 0.075, SCALE if part == "front" else DARK))}
        s["shin_" + part] = {"shin": shape(capsule((0, 0), (0.5, 0), 0.05, SCALE if part == "front" else DARK),
                                           poly([(0.47, -0.02), (0.52, 0.14), (0.56, -0.02)], HORN))}
    return {"default": s}


REST = {}
CROUCH = {"leg_back": 20, "shin_back": -35, "leg_front": 20, "shin_front": -30}
ROAR = {"neck": 25, "head": 20, "jaw": -30, "wing_front": 25, "wing_back": 20}


def flap(duration, events=(), depth=1.0, bob=0.06):
    up = {"wing_front": 28 * depth, "wing_back": 24 * depth, "tail1": 6, "tail2": 8}
    down = {"wing_front": -34 * depth, "wing_back": -28 * depth, "tail1": -4, "tail2": -8}
    lift = [(0, 0, 0, "linear"), (duration / 2, 0, bob, EASE), (duration, 0, 0, "linear")]
    return loop(duration, [up, down], EASE, events=events, translate={"body": lift})


def stride(duration):
    a = {"leg_front": 32, "shin_front": -10, "leg_back": -30, "shin_back": 25, "wing_front": 10, "tail1": 5}
    b = {"leg_front": -30, "shin_front": 40, "leg_back": 32, "shin_back": -10, "wing_front": -10, "tail1": -5}
    bob = [(0, 0, 0, "linear"), (duration / 4, 0, 0.05, EASE), (duration / 2, 0, 0, "linear"),
           (duration * 3 / 4, 0, 0.05, EASE), (duration, 0, 0, "linear")]
    return loop(duration, [a, b], EASE, events=[ev(round(duration / 2, 4), "Step")], translate={"body": bob})


def collapse(duration, forward=True):
    d = 1 if forward else -1
    lie = {"leg_back": 70, "shin_back": -120, "leg_front": 70, "shin_front": -120, "neck": -50 * d, "head": 30,
           "jaw": -10, "wing_front": -70, "wing_back": -60, "tail1": -10, "body": -6 * d}
    keys = [(0, REST, EASE_IN), (duration * 0.4, with_(lie, neck=20, jaw=-25), EASE_OUT), (duration * 0.75, lie, EASE),
            (duration, lie, "linear")]
    drop = [(0, 0, 0, "linear"), (duration * 0.4, 0, -0.25, EASE_IN), (duration * 0.75, 0, -0.78, EASE_OUT),
            (duration, 0, -0.78, "linear")]
    return anim(duration, keys, [ev(round(duration * 0.7, 4), "Sound", string="BodyFall", float=0.7)], translate={"body": drop})


def recoil(duration, big, front):
    s = 1.6 if big else 1.0
    d = 1 if front else -1
    peak = {"neck": 14 * s * d, "head": 10 * s * d, "body": 4 * s * d, "wing_front": 12 * s, "jaw": -12 * s}
    return anim(duration, [(0, REST, EASE_OUT), (duration * 0.3, peak, EASE), (duration, REST, "linear")])


def dragon_animations():
    a = {}
    a["Stand"] = flap(2.0, depth=0.35, bob=0.04)
    a["Dragon-Stand1"] = flap(1.6, depth=0.5, bob=0.05)
    a["Run"] = stride(0.6)
    a["Walk"] = stride(0.9)
    a["Transition-To-Stand"] = anim(0.4, [(0, {"neck": -10, "wing_front": 15}, EASE), (0.4, REST, "linear")])
    a["Idle"] = anim(2.4, [(0, REST, EASE), (0.6, {"neck": 20, "head": -20}, EASE), (1.4, {"neck": -10, "head": 25, "tail2": 20}, EASE),
                           (2.4, REST, "linear")])
    a["Control-Unit1"] = anim(1.0, [(0, REST, EASE), (0.3, ROAR, EASE_OUT), (0.7, ROAR, EASE), (1.0, REST, "linear")],
                              [ev(0.3, "Sound", string="smallDragonRoarSound", float=0.5)])
    a["Cheering"] = flap(0.8, depth=1.2, bob=0.12)
    for name in ("Block", "Block2", "Block-Neutral"):
        a[name] = anim(1.0, [(0, REST, EASE), (1.0, REST, "linear")])
    d, h = DRAGON_CLAW["Dragon-Attack1"]
    rear = {"neck": 30, "head": 15, "jaw": -8, "wing_front": 20, "leg_front": -25, "shin_front": 50}
    bite = {"neck": -30, "head": 25, "jaw": -30, "wing_front": -15, "leg_front": 35, "shin_front": -15, "body": -6}
    a["Dragon-Attack1"] = anim(d, [(0, REST, EASE), (h * 0.6, rear, EASE_IN), (h, bite, EASE_OUT), (h + 0.25, bite, EASE),
                                   (d, REST, "linear")],
                               [ev(round(h * 0.5, 4), "Sound", string="Swing", float=0.6), ev(h, "Hit")])
    # The breath: rear back, then pour fire at the ground ahead until near the end.
    d = DRAGON_ABILITY["Dragon-FireBreath"]
    inhale = {"neck": 40, "head": 20, "jaw": -5, "wing_front": 30, "wing_back": 25, "body": 6}
    pour = {"neck": -5, "head": 0, "jaw": -14, "wing_front": -10, "wing_back": -8, "body": -4}
    pour2 = dict(pour, neck=-10, head=4)
    a["Dragon-FireBreath"] = anim(d, [(0, REST, EASE), (0.45, inhale, EASE_IN), (0.6, pour, EASE_OUT), (1.4, pour2, EASE),
                                      (2.2, pour, EASE), (d, REST, "linear")],
                                  [ev(0.5, "Sound", string="FireSpell", float=0.7)],
                                  slots={"flame": {"attachment": [{"time": 0.55, "name": "flame"}, {"time": 2.25, "name": None}]}})
    # The storm: wings up, a climb, a beat down at 1 s and another as the wide blast comes.
    d = DRAGON_ABILITY["Dragon-FireStorm"]
    spread = {"wing_front": 45, "wing_back": 40, "neck": 30, "head": 10, "jaw": -20, "leg_back": 20, "leg_front": -20}
    beat = {"wing_front": -50, "wing_back": -44, "neck": -10, "jaw": -35, "leg_back": -10, "leg_front": 15}
    climb = [(0, 0, 0, "linear"), (0.8, 0, 0.35, EASE_OUT), (1.0, 0, 0.2, EASE_IN), (2.0, 0, 0.4, EASE), (d, 0, 0, "linear")]
    a["Dragon-FireStorm"] = anim(d, [(0, REST, EASE), (0.8, spread, EASE_IN), (1.0, beat, EASE_OUT), (1.7, spread, EASE),
                                     (2.0, beat, EASE_OUT), (d, REST, "linear")],
                                 [ev(0.1, "Sound", string="smallDragonRoarSound", float=0.6)], translate={"body": climb})
    for name, dur, fwd in (("Death", 1.2, True), ("Death1", 1.3, True), ("Death2", 1.4, False), ("Death-Headshot", 1.2, False),
                           ("Death-Headshot-Forward", 1.2, True), ("Death-Headshot-Spear", 1.3, False),
                           ("Death-Headshot-Raruzeze-Spear", 1.4, False), ("Death-Headshot-Forward-Spear", 1.3, True),
                           ("Fall", 1.2, True), ("Fall-Long", 2.0, True), ("Knockdown", 1.6, True)):
        a[name] = collapse(dur, fwd)
    for name in ("Fall", "Fall-Long", "Knockdown"):
        # It gets up again.
        for lines in a[name]["bones"].values():
            for line in lines.values():
                last = line[-1]
                line[-1] = {"time": last["time"], **({"value": 0} if "value" in last else {"x": 0, "y": 0})}
    for head in (True, False):
        for front in (True, False):
            for big in (False, True):
                name = "Hit-%s-%s-%s-1" % ("Head" if head else "Mid", "Front" if front else "Back", "Big" if big else "Small")
                a[name] = recoil(0.5 if big else 0.35, big, front)
    return a


def dragon_skeleton():
    bones = []
    for name, parent, x, y, rot, length in DRAGON_BONES:
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for key, value in (("x", x), ("y", y), ("rotation", rot), ("length", length)):
            if value:
                b[key] = value
        bones.append(b)
    slots = []
    for name, bone, attachment in DRAGON_SLOTS:
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        slots.append(s)
    return {"name": "fire_storm_dragon", "bones": bones, "slots": slots, "skins": dragon_skins(),
            "points": {"weapon_tip": {"bone": "jaw", "x": 0.3}, "arrow_spawn": {"bone": "jaw", "x": 0.3},
                       "head_top": {"bone": "head", "x": 0.2, "y": 0.2}, "health_bar": {"bone": "head", "x": 0.2, "y": 0.35}},
            "events": {"Hit": {}, "Mine": {}, "Step": {}, "Sound": {"string": "", "float": 1}},
            "animations": dict(sorted(dragon_animations().items()))}


dump("fire_storm_dragon", dragon_skeleton())
