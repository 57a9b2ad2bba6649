#!/usr/bin/env python3
"""Writes the figures of the stealth swordsman (vesparo), the charging knight (brammokan, a
rider on a horse) and the king's offline leader pose, on the base rig of make_figures.py.

The attack lengths and hit times are game data: the online match times the blows from the
event-time table, and the kinds' tests check the figures against it.

Run: tools/catalog_art/make_stealth_figures.py  (rewrites the JSON files; commit them).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_figures as mf
from make_figures import anim, ev, loop, swing, with_, STAND, GUARD, EASE, EASE_IN, EASE_OUT, shape, capsule, poly

ROOT = os.path.join(HERE, "..", "..", "assets", "skeletons")
INK, STEEL, GOLD, WOOD = mf.INK, mf.STEEL, mf.GOLD, mf.WOOD

def dump(name, data):
    with open(os.path.join(ROOT, name + ".skeleton.json"), "w") as f:
        json.dump(data, f, indent=1, separators=(",", ":"))
        f.write("\n")

# ---- king: the offline leader pose of a king holding the line at its tower
# (re-adds it after make_figures.py rewrote king.skeleton.json)
k = json.load(open(os.path.join(ROOT, "king.skeleton.json")))
k["animations"]["Zazevovaro-Leader"] = mf.sword_animations()["Zazevovaro-Leader"]
k["animations"] = dict(sorted(k["animations"].items()))
dump("king", k)

# ---- vesparo: a hooded swordsman with a long thin blade
VESPARO = {"Vesparo-Attack1": (0.6, 0.28)}
def vesparo_animations():
    a = {}
    d, h = VESPARO["Vesparo-Attack1"]
    a["Vesparo-Attack1"] = swing(d, h, with_(mf.THRUST_BACK, torso=10), with_(mf.THRUST_OUT, torso=-24), sound_at=0.02)
    guard_high = with_(GUARD, torso=-10, arm_upper_front=120, arm_lower_front=60, arm_upper_back=100, arm_lower_back=70,
                       leg_upper_front=25, leg_lower_front=-30, leg_upper_back=-20)
    a["Vesparo-Parry"] = anim(0.6, [(0, STAND, EASE_OUT), (0.12, guard_high, EASE), (0.4, guard_high, EASE), (0.6, STAND, "linear")],
                              [ev(0.05, "Sound", string="Swing", float=0.5)],
                              slots={"Swoosh": {"attachment": [{"time": 0.08, "name": "Swoosh"}, {"time": 0.3, "name": None}]}})
    crouch = with_(STAND, torso=-12, head=6, leg_upper_front=30, leg_lower_front=-40, leg_upper_back=-10, leg_lower_back=-30,
                   arm_upper_front=40, arm_lower_front=60)
    a["Vesparo-Stand1"] = loop(2.0, [crouch, with_(crouch, torso=-14, head=4)],
                               translate={"hip": [(0, 0, -0.04, "linear"), (1.0, 0, -0.05, EASE), (2.0, 0, -0.04, "linear")]})
    return a

def hood():
    return shape(poly([(0.02, -0.15), (0.2, -0.16), (0.33, -0.1), (0.36, 0.04), (0.28, 0.15), (0.1, 0.16), (0.0, 0.08)], "2a2238ff"),
                 poly([(0.12, 0.1), (0.2, 0.1), (0.2, 0.16), (0.12, 0.16)], "7a1f2bff"),
                 poly([(0.0, -0.14), (-0.12, -0.2), (-0.2, -0.3), (-0.05, -0.18)], "7a1f2bff"))

def blade():
    return shape(poly([(-0.012, 0.05), (0.012, 0.05), (0.01, 0.6), (-0.004, 0.66), (-0.012, 0.6)], "dfe4ecff"),
                 capsule((-0.04, 0.05), (0.04, 0.05), 0.012, "2a2238ff"),
                 capsule((0, -0.08), (0, 0.05), 0.016, "7a1f2bff"))

mf.OWN_ATTACHMENTS["vesparo"] = {"helm": {"hood": hood()}, "weapon": {"katana": blade()}}
mf.KINDS["vesparo"] = ({"torso": (1.0, 0.97)}, {"weapon": "katana", "helm": "hood"}, vesparo_animations)
dump("vesparo", mf.skeleton("vesparo"))

# ---- brammokan: an armoured knight on a horse, with a lance
BRAMM = {"Bramm-Attack1": (1.3, 0.905), "Bramm-Attack2": (1.25, 0.88), "Bramm-Attack3": (1.2, 0.87)}
HORSE = "6b4a32ff"
MANE = "2b1d14ff"
ARMOUR = "9aa0aaff"

HORSE_BONES = [
    ("root", None, 0, 0, 0, 0),
    ("horse_body", "root", 0, 0.98, 0, 0),
    ("horse_neck", "horse_body", 0.42, 0.08, 55, 0.42),
    ("horse_head", "horse_neck", 0.42, 0, -95, 0.34),
    ("horse_tail", "horse_body", -0.5, 0.08, 210, 0.38),
    ("horse_leg_front_far", "horse_body", 0.36, -0.1, -90, 0.44),
    ("horse_shin_front_far", "horse_leg_front_far", 0.44, 0, 0, 0.44),
    ("horse_leg_back_far", "horse_body", -0.38, -0.1, -90, 0.44),
    ("horse_shin_back_far", "horse_leg_back_far", 0.44, 0, 0, 0.44),
    ("horse_leg_front", "horse_body", 0.4, -0.1, -90, 0.44),
    ("horse_shin_front", "horse_leg_front", 0.44, 0, 0, 0.44),
    ("horse_leg_back", "horse_body", -0.42, -0.1, -90, 0.44),
    ("horse_shin_back", "horse_leg_back", 0.44, 0, 0, 0.44),
]
RIDER = {"hip": ("horse_body", -0.04, 0.2, 0, 0),
         "leg_upper_back": ("hip", 0, 0, -35, 0.29), "leg_upper_front": ("hip", 0, 0, -35, 0.29),
         "leg_lower_back": ("leg_upper_back", 0.29, 0, -75, 0.27), "leg_lower_front": ("leg_upper_front", 0.29, 0, -75, 0.27)}

def bramm_bones():
    bones = list(HORSE_BONES)
    for name, parent, x, y, rot, length in mf.BONES:
        if name == "root":
            continue
        if name in RIDER:
            parent, x, y, rot, length = RIDER[name]
        bones.append((name, parent, x, y, rot, length))
    return bones

def gallop(duration, reach=1.0, lance=None):
    f = 34 * reach
    a = {"horse_leg_front": f, "horse_shin_front": -10, "horse_leg_front_far": f * 0.6, "horse_shin_front_far": -30,
         "horse_leg_back": -f, "horse_shin_back": 30, "horse_leg_back_far": -f * 0.6, "horse_shin_back_far": 20,
         "horse_neck": 4, "horse_tail": -8, "torso": -6}
    b = {"horse_leg_front": -f, "horse_shin_front": 60, "horse_leg_front_far": -f * 0.6, "horse_shin_front_far": 50,
         "horse_leg_back": f, "horse_shin_back": -20, "horse_leg_back_far": f * 0.6, "horse_shin_back_far": -10,
         "horse_neck": -4, "horse_tail": 8, "torso": -10}
    if lance:
        a.update(lance)
        b.update(lance)
    bob = [(0, 0, 0, "linear"), (duration / 2, 0, 0.06, EASE), (duration, 0, 0, "linear")]
    return loop(duration, [a, b], EASE, events=[ev(round(duration / 2, 4), "Step")], translate={"horse_body": bob})

def collapse(duration, forward=True):
    d = 1 if forward else -1
    keys = [(0, {}, EASE_IN),
            (duration * 0.4, {"horse_leg_front": 40, "horse_shin_front": -100, "horse_leg_front_far": 40, "horse_shin_front_far": -100,
                              "horse_body": -10 * d, "torso": -30, "horse_neck": -20}, EASE_OUT),
            (duration * 0.75, {"horse_leg_front": 70, "horse_shin_front": -140, "horse_leg_front_far": 70, "horse_shin_front_far": -140,
                               "horse_leg_back": -70, "horse_shin_back": 140, "horse_leg_back_far": -70, "horse_shin_back_far": 140,
                               "horse_body": 0, "torso": -60, "head": -20, "horse_neck": -40, "arm_upper_front": -20}, EASE),
            (duration, {"horse_leg_front": 70, "horse_shin_front": -140, "horse_leg_front_far": 70, "horse_shin_front_far": -140,
                        "horse_leg_back": -70, "horse_shin_back": 140, "horse_leg_back_far": -70, "horse_shin_back_far": 140,
                        "torso": -60, "head": -20, "horse_neck": -40, "arm_upper_front": -20}, "linear")]
    drop = [(0, 0, 0, "linear"), (duration * 0.4, 0, -0.2, EASE_IN), (duration * 0.75, 0, -0.62, EASE_OUT), (duration, 0, -0.62, "linear")]
    return anim(duration, keys, [ev(round(duration * 0.7, 4), "Sound", string="BodyFall", float=0.6)], translate={"horse_body": drop})

def bramm_animations():
    a = {}
    stand = {"horse_neck": 0, "torso": 0}
    breathe = {"horse_neck": -4, "horse_head": 3, "horse_tail": 5, "torso": -2, "head": 3}
    a["Stand"] = loop(2.0, [stand, breathe])
    a["Bramm-Stand1"] = loop(2.4, [with_(stand, arm_upper_front=30), with_(breathe, arm_upper_front=34)])
    a["Idle"] = anim(2.4, [(0, {}, EASE), (0.8, {"horse_neck": -25, "horse_head": 15, "head": 15}, EASE),
                           (1.6, {"horse_neck": -20, "horse_head": 10, "head": -10}, EASE), (2.4, {}, "linear")])
    a["Transition-To-Stand"] = anim(0.4, [(0, {"horse_neck": 8, "torso": -8}, EASE), (0.4, {}, "linear")])
    a["Run"] = gallop(0.6)
    a["Bramm-Run"] = gallop(0.6)
    a["Walk"] = gallop(0.9, 0.6)
    lance_low = {"arm_upper_front": 12, "arm_lower_front": 4, "torso": -18}  # the lance levelled ahead
    a["Bramm-Run-Charge"] = gallop(0.45, 1.2, lance_low)
    rear = {"horse_body": 12, "horse_leg_front": 50, "horse_shin_front": -90, "horse_leg_front_far": 40, "horse_shin_front_far": -80,
            "horse_neck": 15, "torso": 8, "arm_upper_front": 150}
    a["Bramm-Into-Charge"] = anim(0.5, [(0, {}, EASE), (0.25, rear, EASE_OUT), (0.5, dict(lance_low), "linear")],
                                  [ev(0.05, "Sound", string="Charge", float=0.8)])
    a["Bramm-Run-Into-Charge"] = anim(0.4, [(0, {"horse_leg_front": 30, "horse_leg_back": -30}, EASE), (0.2, rear, EASE_OUT),
                                            (0.4, dict(lance_low), "linear")],
                                      [ev(0.05, "Sound", string="Charge", float=0.8)])
    thrust_back = {"torso": 10, "arm_upper_front": 60, "arm_lower_front": 100, "horse_neck": 4}
    thrust_out = {"torso": -24, "arm_upper_front": 92, "arm_lower_front": 0, "horse_neck": -6}
    d, h = BRAMM["Bramm-Attack1"]
    a["Bramm-Attack1"] = swing(d, h, thrust_back, thrust_out)
    d, h = BRAMM["Bramm-Attack2"]
    a["Bramm-Attack2"] = swing(d, h, {"torso": 12, "arm_upper_front": 170, "arm_lower_front": 20}, {"torso": -28, "arm_upper_front": 70, "arm_lower_front": 0})
    d, h = BRAMM["Bramm-Attack3"]
    a["Bramm-Attack3"] = swing(d, h, {"torso": 6, "arm_upper_front": -40, "arm_lower_front": 60}, {"torso": -20, "arm_upper_front": 110, "arm_lower_front": 0})
    for name, dur, fwd in (("Death", 1.2, True), ("Death1", 1.3, True), ("Death2", 1.4, False), ("Death-Headshot", 1.2, False),
                           ("Death-Headshot-Forward", 1.2, True), ("Death-Headshot-Spear", 1.3, False),
                           ("Death-Headshot-Raruzeze-Spear", 1.4, False), ("Death-Headshot-Forward-Spear", 1.3, True),
                           ("Fall", 1.2, True), ("Fall-Long", 2.0, True), ("Knockdown", 1.6, True)):
        a[name] = collapse(dur, fwd)
    for name in ("Fall", "Knockdown"):
        # The horse gets up again.
        c = a[name]
        for lines in c["bones"].values():
            for line in lines.values():
                line[-1] = {"time": line[-1]["time"], **({"value": 0} if "value" in line[-1] else {"x": 0, "y": 0})}
    return a

def bramm_skins():
    base = mf.skins()["default"]
    s = dict(base)
    def limb(length, r=0.05):
        return shape(capsule((0, 0), (length, 0), r, HORSE))
    s["horse_body"] = {"horse_body": shape(poly([(-0.56, -0.06), (-0.5, 0.14), (-0.2, 0.22), (0.3, 0.2), (0.55, 0.1), (0.56, -0.08),
                                                 (0.35, -0.2), (-0.3, -0.2), (-0.52, -0.16)], HORSE),
                                            poly([(-0.3, 0.18), (0.32, 0.18), (0.3, -0.12), (-0.28, -0.12)], "5a2030cc"),
                                            poly([(-0.12, 0.24), (0.14, 0.24), (0.1, 0.14), (-0.1, 0.14)], "3a2a1aff"))}
    s["horse_neck"] = {"horse_neck": shape(capsule((0, 0), (0.42, 0), 0.11, HORSE), capsule((0.05, 0.08), (0.4, 0.06), 0.035, MANE))}
    s["horse_head"] = {"horse_head": shape(poly([(-0.04, -0.09), (0.3, -0.06), (0.36, 0.0), (0.3, 0.06), (-0.04, 0.09)], HORSE),
                                           {"kind": "circle", "center": [0.06, -0.04], "radius": 0.018, "color": INK},
                                           poly([(-0.06, 0.04), (-0.12, 0.1), (-0.02, 0.08)], HORSE))}
    s["horse_tail"] = {"horse_tail": shape(capsule((0, 0), (0.38, 0.04), 0.04, MANE))}
    for side in ("", "_far"):
        col = HORSE if not side else "4e3624ff"
        for part in ("front", "back"):
            s["horse_leg_%s%s" % (part, side)] = {"leg": shape(capsule((0, 0), (0.44, 0), 0.055, col))}
            s["horse_shin_%s%s" % (part, side)] = {"shin": shape(capsule((0, 0), (0.44, 0), 0.035, col),
                                                                 poly([(0.42, -0.05), (0.48, -0.05), (0.48, 0.06), (0.42, 0.06)], INK))}
    s["torso"] = {"torso": shape(capsule((0, 0), (0.34, 0), 0.06, ARMOUR))}
    s["helm"] = {"greathelm": shape(poly([(0.02, -0.13), (0.3, -0.13), (0.32, 0.13), (0.02, 0.13)], ARMOUR),
                                    poly([(0.14, -0.13), (0.18, -0.13), (0.18, 0.13), (0.14, 0.13)], INK),
                                    poly([(0.3, -0.02), (0.44, -0.06), (0.44, 0.02)], "b02020ff"))}
    s["weapon"] = dict(base["weapon"])
    s["weapon"]["lance"] = shape(capsule((0, -0.3), (0, 1.1), 0.02, WOOD), poly([(-0.04, 1.05), (0.04, 1.05), (0, 1.3)], STEEL),
                                 poly([(-0.07, 0.0), (0.07, 0.0), (0.03, 0.12), (-0.03, 0.12)], STEEL))
    return {"default": s}

def bramm_skeleton():
    bones = []
    for name, parent, x, y, rot, length in bramm_bones():
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for key, value in (("x", x), ("y", y), ("rotation", rot), ("length", length)):
            if value:
                b[key] = value
        bones.append(b)
    horse_slots = [("horse_tail", "horse_tail", "horse_tail"),
                   ("horse_leg_front_far", "horse_leg_front_far", "leg"), ("horse_shin_front_far", "horse_shin_front_far", "shin"),
                   ("horse_leg_back_far", "horse_leg_back_far", "leg"), ("horse_shin_back_far", "horse_shin_back_far", "shin")]
    horse_front = [("horse_body", "horse_body", "horse_body"), ("horse_neck", "horse_neck", "horse_neck"),
                   ("horse_head", "horse_head", "horse_head"),
                   ("horse_leg_front", "horse_leg_front", "leg"), ("horse_shin_front", "horse_shin_front", "shin"),
                   ("horse_leg_back", "horse_leg_back", "leg"), ("horse_shin_back", "horse_shin_back", "shin")]
    slots = []
    setup = {"weapon": "lance", "helm": "greathelm"}
    rider = mf.SLOTS
    order = [rider[0]] + horse_slots + [sl for sl in rider[1:6]] + horse_front + list(rider[6:])
    for name, bone, attachment in order:
        s = {"name": name, "bone": bone}
        chosen = setup.get(name, attachment)
        if chosen:
            s["attachment"] = chosen
        slots.append(s)
    animations = mf.base_animations()
    animations.update(bramm_animations())
    return {"name": "brammokan", "bones": bones, "slots": slots, "skins": bramm_skins(),
            "points": {"weapon_tip": {"bone": "hand_front", "y": 1.25}, "arrow_spawn": {"bone": "hand_front", "x": 0.02, "y": 0.05},
                       "head_top": {"bone": "head", "x": 0.26}, "health_bar": {"bone": "head", "x": 0.45}},
            "events": {"Hit": {}, "Mine": {}, "Step": {}, "Sound": {"string": "", "float": 1}},
            "animations": dict(sorted(animations.items()))}

dump("brammokan", bramm_skeleton())
print("wrote vesparo, brammokan and the king's leader pose")
