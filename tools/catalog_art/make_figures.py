#!/usr/bin/env python3
"""Writes the stick-figure skeletons in assets/skeletons/ from one base rig.

Every kind shares the rig (bones, slots, shapes) and the body animations; each kind adds
its proportions, its set-up attachments and its own attacks. Animation lengths and hit
times are game data (the online match times attacks from them), so they are written here
once, by name, and checked by tests/platform/assets/figure_art_test.cpp.

Run: tools/catalog_art/make_figures.py  (rewrites the JSON files; commit them).
"""
import json
import math
import os

INK = "1c1c1cff"
STEEL = "c8ccd4ff"
WOOD = "8a5a2bff"
GOLD = "e0b030ff"
LIMB = 0.036

# Bones: name, parent, x, y, rotation (degrees), length. Figure faces +x, y up, feet at 0.
BONES = [
    ("root", None, 0, 0, 0, 0),
    ("hip", "root", 0, 0.59, 0, 0),
    ("torso", "hip", 0, 0, 90, 0.34),
    ("head", "torso", 0.34, 0, 0, 0.22),
    ("bone3", "torso", 0.31, 0, 0, 0),  # shoulder pivot: archers aim by turning it
    ("arm_upper_back", "bone3", 0, 0, 180, 0.22),
    ("arm_lower_back", "arm_upper_back", 0.22, 0, 0, 0.21),
    ("hand_back", "arm_lower_back", 0.21, 0, 0, 0),
    ("arm_upper_front", "bone3", 0, 0, 180, 0.22),
    ("arm_lower_front", "arm_upper_front", 0.22, 0, 0, 0.21),
    ("hand_front", "arm_lower_front", 0.21, 0, 0, 0),
    ("minerarm4", "arm_lower_front", 0.21, 0, 0, 0),  # where a miner's thrown rock leaves
    ("leg_upper_back", "hip", 0, 0, -90, 0.29),
    ("leg_lower_back", "leg_upper_back", 0.29, 0, 0, 0.27),
    ("leg_upper_front", "hip", 0, 0, -90, 0.29),
    ("leg_lower_front", "leg_upper_front", 0.29, 0, 0, 0.27),
]

# Slots back to front: name, bone, set-up attachment.
SLOTS = [
    ("root", "root", None),  # the selection star under the feet
    ("bag", "torso", None),
    ("Quiver1", "torso", None),
    ("leg_upper_back", "leg_upper_back", "limb"),
    ("leg_lower_back", "leg_lower_back", "shin"),
    ("weapon_back", "hand_back", None),
    ("arm_upper_back", "arm_upper_back", "limb"),
    ("arm_lower_back", "arm_lower_back", "limb"),
    ("torso", "torso", "torso"),
    ("head", "head", "head"),
    ("helm", "head", None),
    ("leg_upper_front", "leg_upper_front", "limb"),
    ("leg_lower_front", "leg_lower_front", "shin"),
    ("Arrow1", "hand_front", None),
    ("weapon", "hand_front", None),
    ("Swoosh", "hand_front", None),  # the blade's trail while a blow lands
    ("arm_upper_front", "arm_upper_front", "limb"),
    ("arm_lower_front", "arm_lower_front", "limb"),
    ("shield", "hand_front", None),
]


def capsule(a, b, r=LIMB, color=INK):
    return {"kind": "capsule", "from": list(a), "to": list(b), "radius": r, "color": color}


def poly(points, color):
    return {"kind": "polygon", "points": [list(p) for p in points], "color": color}


def shape(*parts):
    return {"type": "shape", "parts": list(parts)}


def star(radius, color):
    """A five-pointed star lying on the ground (flattened), with a soft shadow under it."""
    squash = 0.35
    shadow = [(round(radius * 1.2 * math.cos(i * math.pi / 8), 3), round(radius * 0.3 * math.sin(i * math.pi / 8), 3))
              for i in range(16)]
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = radius if i % 2 == 0 else radius * 0.42
        points.append((round(r * math.cos(a), 3), round(r * math.sin(a) * squash, 3)))
    return shape(poly(shadow, "00000059"), poly(points, color))


def swoosh():
    """A pale crescent around the weapon's tip, along the path of a swing."""
    outer = [(round(0.62 * math.cos(math.radians(a)), 3), round(0.62 * math.sin(math.radians(a)), 3)) for a in range(40, 141, 10)]
    inner = [(round(0.42 * math.cos(math.radians(a)), 3), round(0.42 * math.sin(math.radians(a)), 3)) for a in range(140, 39, -10)]
    return shape(poly(outer + inner, "ffffff59"))


def bone_length(name):
    return next(b[5] for b in BONES if b[0] == name)


def skins():
    limb = {}
    for slot, bone, _ in SLOTS:
        if bone.startswith(("arm_", "leg_")):
            length = bone_length(bone)
            limb[slot] = {"limb": shape(capsule((0, 0), (length, 0))),
                          "shin": shape(capsule((0, 0), (length, 0)), capsule((length, 0), (length + 0.01, 0.07), LIMB * 0.9))}
    default = dict(limb)
    default["torso"] = {"torso": shape(capsule((0, 0), (0.34, 0), LIMB * 1.25))}
    default["head"] = {"head": shape({"kind": "circle", "center": [0.13, 0], "radius": 0.115, "color": INK})}
    default["helm"] = {"helm": shape(poly([(0.12, -0.13), (0.27, -0.1), (0.28, 0.05), (0.2, 0.13), (0.12, 0.13)], STEEL),
                                     poly([(0.2, 0.13), (0.26, 0.1), (0.32, 0.18), (0.25, 0.2)], "b02020ff"))}
    # Weapons sit along the hand's local +y: forward when the arm hangs, up when it is raised.
    default["weapon"] = {
        "sword": shape(poly([(-0.018, 0.06), (0.018, 0.06), (0.014, 0.5), (0, 0.56), (-0.014, 0.5)], STEEL),
                       capsule((-0.06, 0.06), (0.06, 0.06), 0.016, GOLD),
                       capsule((0, -0.04), (0, 0.06), 0.018, WOOD)),
        "spear": shape(capsule((0, -0.45), (0, 0.75), 0.016, WOOD),
                       poly([(-0.035, 0.72), (0.035, 0.72), (0, 0.88)], STEEL)),
        "pickaxe": shape(capsule((0, -0.05), (0, 0.42), 0.018, WOOD),
                         poly([(-0.16, 0.37), (0, 0.45), (0.16, 0.37), (0.17, 0.4), (0, 0.5), (-0.17, 0.4)], STEEL)),
        "club": shape(capsule((0, -0.05), (0, 0.3), 0.03, WOOD), capsule((0, 0.3), (0, 0.62), 0.07, WOOD)),
        "bow": shape(capsule((0.02, -0.34), (0.09, -0.17), 0.014, WOOD), capsule((0.09, -0.17), (0.11, 0), 0.014, WOOD),
                     capsule((0.11, 0), (0.09, 0.17), 0.014, WOOD), capsule((0.09, 0.17), (0.02, 0.34), 0.014, WOOD),
                     {"kind": "line", "from": [0.02, -0.34], "to": [0.02, 0.34], "width": 0.006, "color": "e8e8e8ff"}),
    }
    default["Arrow1"] = {"Arrow1": shape({"kind": "line", "from": [0.02, -0.02], "to": [0.02, 0.45], "width": 0.012, "color": WOOD},
                                         poly([(-0.005, 0.45), (0.045, 0.45), (0.02, 0.51)], STEEL))}
    default["shield"] = {"shield": shape(poly([(0.02, -0.2), (0.08, -0.18), (0.1, 0), (0.08, 0.2), (0.02, 0.22), (-0.02, 0)], "6b4a2aff"),
                                         {"kind": "circle", "center": [0.05, 0.01], "radius": 0.03, "color": GOLD})}
    default["root"] = {"Starwdropshadow": star(0.32, "f2c230ff"), "StarEnemy": star(0.32, "d23c32ff")}
    default["Swoosh"] = {"Swoosh": swoosh()}
    default["bag"] = {"bag": shape(poly([(0.05, -0.04), (0.25, -0.06), (0.27, -0.2), (0.07, -0.22)], "9c7a4aff"))}
    default["Quiver1"] = {"Quiver1": shape(poly([(0.02, -0.05), (0.34, -0.12), (0.34, -0.18), (0.02, -0.11)], "7a4a22ff"),
                                           {"kind": "line", "from": [0.32, -0.13], "to": [0.42, -0.12], "width": 0.01, "color": "e8e8e8ff"})}
    return {"default": default}


# --- animation helpers --------------------------------------------------------------

EASE = [0.42, 0, 0.58, 1]
EASE_OUT = [0.1, 0.6, 0.4, 1]
EASE_IN = [0.6, 0, 0.9, 0.4]


def anim(duration, keys, events=(), slots=None, translate=None):
    """keys: list of (time, {bone: rotation offset}, curve). Bones missing in a key hold 0."""
    bones = {}
    names = sorted({b for _, pose, _ in keys for b in pose})
    for b in names:
        line = []
        for t, pose, curve in keys:
            k = {"time": round(t, 4), "value": pose.get(b, 0)}
            if curve != "linear":
                k["curve"] = curve
            line.append(k)
        bones[b] = {"rotate": line}
    for b, line in (translate or {}).items():
        bones.setdefault(b, {})["translate"] = [
            {"time": round(t, 4), "x": x, "y": y, **({"curve": c} if c != "linear" else {})} for t, x, y, c in line]
    a = {"duration": duration, "bones": bones}
    if events:
        a["events"] = [dict(e) for e in events]
    if slots:
        a["slots"] = slots
    return a


def ev(time, name, **payload):
    e = {"time": time, "name": name}
    e.update(payload)
    return e


def loop(duration, poses, curve=EASE, events=(), translate=None):
    """Evenly spaced poses with the first repeated at the end so the loop closes."""
    n = len(poses)
    keys = [(duration * i / n, poses[i], curve) for i in range(n)] + [(duration, poses[0], curve)]
    return anim(duration, keys, events, translate=translate)


STAND = {"leg_upper_front": 8, "leg_lower_front": -6, "leg_upper_back": -8, "leg_lower_back": -4,
         "arm_upper_front": 14, "arm_lower_front": 22, "arm_upper_back": -10, "arm_lower_back": 18}
GUARD = dict(STAND, arm_upper_front=55, arm_lower_front=50, torso=-6)


def with_(base, **changes):
    pose = dict(base)
    pose.update(changes)
    return pose


def run(duration=0.6, lean=-14, arm=1.0):
    a = {"torso": lean, "leg_upper_front": 38, "leg_lower_front": -20, "leg_upper_back": -34, "leg_lower_back": -70,
         "arm_upper_front": -40 * arm, "arm_lower_front": 70, "arm_upper_back": 45 * arm, "arm_lower_back": 60}
    mid = {"torso": lean, "leg_upper_front": 0, "leg_lower_front": -80, "leg_upper_back": 0, "leg_lower_back": -10,
           "arm_upper_front": 0, "arm_lower_front": 80, "arm_upper_back": 0, "arm_lower_back": 80}
    b = {"torso": lean, "leg_upper_front": -34, "leg_lower_front": -70, "leg_upper_back": 38, "leg_lower_back": -20,
         "arm_upper_front": 45 * arm, "arm_lower_front": 60, "arm_upper_back": -40 * arm, "arm_lower_back": 70}
    mid2 = {"torso": lean, "leg_upper_front": 0, "leg_lower_front": -10, "leg_upper_back": 0, "leg_lower_back": -80,
            "arm_upper_front": 0, "arm_lower_front": 80, "arm_upper_back": 0, "arm_lower_back": 80}
    bob = [(0, 0, -0.02, "linear"), (duration / 4, 0, 0.03, "linear"), (duration / 2, 0, -0.02, "linear"),
           (duration * 3 / 4, 0, 0.03, "linear"), (duration, 0, -0.02, "linear")]
    return loop(duration, [a, mid, b, mid2], "linear",
                events=[ev(round(duration / 4, 4), "Step"), ev(round(duration * 3 / 4, 4), "Step")],
                translate={"hip": bob})


def swing(duration, hit, windup, strike, follow=None, name_sound="Swing", sound_at=None, translate=None):
    """An attack: guard -> wind-up -> strike at the hit time -> follow-through -> guard."""
    follow = follow or strike
    wind_t = hit * 0.55
    keys = [(0, STAND, EASE), (wind_t, windup, EASE_IN), (hit, strike, EASE_OUT),
            (hit + (duration - hit) * 0.4, follow, EASE), (duration, STAND, "linear")]
    events = [ev(round(sound_at if sound_at is not None else wind_t, 4), "Sound", string=name_sound, float=0.6),
              ev(hit, "Hit")]
    # The trail shows from just before the blow lands until the follow-through.
    trail = {"Swoosh": {"attachment": [{"time": round(hit * 0.8, 4), "name": "Swoosh"},
                                       {"time": round(hit + (duration - hit) * 0.4, 4), "name": None}]}}
    return anim(duration, keys, events, slots=trail, translate=translate)


def death(duration, forward, jolt=0.0, head=0):
    """Falls over backwards (or forwards) and lies still; head shots snap the head first."""
    d = 1 if forward else -1
    keys = [(0, STAND, EASE)]
    if jolt:
        keys.append((jolt, with_(STAND, head=head, torso=-d * 12), EASE_OUT))
    # Lying flat: torso along the ground (pointing back on the back, forward on the face),
    # legs along the ground the other way, arms along the body.
    lie = {"torso": 90 if not forward else -90, "head": 8 * d,
           "leg_upper_front": 90 if not forward else -90, "leg_lower_front": -6 * d,
           "leg_upper_back": 84 if not forward else -84, "leg_lower_back": -14 * d,
           "arm_upper_front": 18 if not forward else -8, "arm_lower_front": 10 if not forward else 4,
           "arm_upper_back": -12, "arm_lower_back": 14,
           "hand_front": -118 if not forward else 94}  # the weapon falls flat with the arm
    kneel = {"torso": -d * 30, "head": head, "leg_upper_front": 70, "leg_lower_front": -110, "leg_upper_back": 40,
             "leg_lower_back": -120, "arm_upper_front": 60, "arm_lower_front": 40, "arm_upper_back": 90, "arm_lower_back": 30}
    keys += [(duration * 0.35, kneel, EASE_IN), (duration * 0.7, lie, EASE_OUT), (duration, lie, "linear")]
    ground = -0.55
    drop = [(0, 0, 0, "linear"), (duration * 0.35, -0.04, -0.24, EASE_IN), (duration * 0.7, -0.12, ground, EASE_OUT),
            (duration, -0.12, ground, "linear")]
    return anim(duration, keys, [ev(round(duration * 0.68, 4), "Sound", string="BodyFall", float=0.5)],
                translate={"hip": drop})


def hit_reaction(duration, head, front, big):
    s = 1.6 if big else 1.0
    d = 1 if front else -1  # a blow from the front throws the body back
    peak = {"torso": 12 * s * d, "head": (18 if head else 6) * s * d, "arm_upper_front": -15 * s, "arm_upper_back": 20 * s}
    return anim(duration, [(0, {}, EASE_OUT), (duration * 0.3, peak, EASE), (duration, {}, "linear")])


def reversed_anim(a):
    """The same motion played backwards (walking backwards)."""
    d = a["duration"]
    for lines in a["bones"].values():
        for line in lines.values():
            line.reverse()
            for k in line:
                k["time"] = round(d - k["time"], 4)
                k.pop("curve", None)
    return a


def base_animations():
    a = {}
    a["Run"] = run()
    a["Walk"] = run(0.9, lean=-6, arm=0.6)
    a["Stand"] = loop(2.0, [STAND, with_(STAND, torso=-2, head=3, arm_lower_front=26, arm_lower_back=22)])
    a["Transition-To-Stand"] = anim(0.4, [(0, with_(STAND, torso=-12, leg_upper_front=25, leg_upper_back=-20), EASE), (0.4, STAND, "linear")])
    a["Idle"] = anim(2.4, [(0, STAND, EASE), (0.5, with_(STAND, head=20, torso=4), EASE), (1.2, with_(STAND, head=-15, torso=2), EASE),
                           (1.9, with_(STAND, arm_upper_front=150, arm_upper_back=-150, head=10), EASE), (2.4, STAND, "linear")])
    a["Control-Unit1"] = anim(1.0, [(0, STAND, EASE), (0.3, with_(STAND, arm_upper_front=170, arm_lower_front=10, head=12), EASE),
                                    (0.7, with_(STAND, arm_upper_front=160, arm_lower_front=20, head=8), EASE), (1.0, STAND, "linear")],
                              [ev(0.3, "Sound", string="Select", float=0.4)])
    a["Cheering"] = loop(1.2, [with_(STAND, arm_upper_front=165, arm_upper_back=-160, head=15),
                               with_(STAND, arm_upper_front=140, arm_lower_front=40, arm_upper_back=-140, arm_lower_back=30, head=5)],
                         translate={"hip": [(0, 0, 0, "linear"), (0.3, 0, 0.06, EASE), (0.6, 0, 0, "linear"), (0.9, 0, 0.06, EASE), (1.2, 0, 0, "linear")]})
    # Block overlays key only the arms (and torso lean) so they lie over run or stand.
    a["Block"] = loop(1.0, [{"torso": -8, "arm_upper_front": 80, "arm_lower_front": 70, "arm_upper_back": 60, "arm_lower_back": 80},
                            {"torso": -6, "arm_upper_front": 76, "arm_lower_front": 74, "arm_upper_back": 56, "arm_lower_back": 84}])
    a["Block2"] = loop(1.0, [{"torso": -14, "arm_upper_front": 100, "arm_lower_front": 60, "arm_upper_back": 70, "arm_lower_back": 70},
                             {"torso": -12, "arm_upper_front": 96, "arm_lower_front": 64, "arm_upper_back": 66, "arm_lower_back": 74}])
    a["Block-Neutral"] = anim(1.0, [(0, {"arm_upper_front": 80, "arm_lower_front": 70}, EASE), (1.0, {}, "linear")])
    a["Fall"] = death(1.2, forward=False)
    a["Fall"]["events"] = [ev(0.82, "Sound", string="BodyFall", float=0.5)]
    a["Fall-Long"] = death(2.0, forward=False)
    a["Knockdown"] = anim(1.6, [(0, STAND, EASE), (0.35, {"torso": 60, "leg_upper_front": 60, "leg_upper_back": 40, "arm_upper_front": 120, "arm_upper_back": 150}, EASE_OUT),
                                (1.0, {"torso": 50, "leg_upper_front": 80, "leg_lower_front": -100, "leg_upper_back": 70, "leg_lower_back": -110}, EASE),
                                (1.6, STAND, "linear")],
                          translate={"hip": [(0, 0, 0, "linear"), (0.35, -0.25, -0.3, EASE_OUT), (1.0, -0.3, -0.3, EASE), (1.6, -0.3, 0, "linear")]})
    a["Death"] = death(1.0, forward=False)
    a["Death1"] = death(1.1, forward=False, jolt=0.12)
    a["Death2"] = death(1.2, forward=True, jolt=0.15)
    a["Death-Headshot"] = death(1.0, forward=False, jolt=0.08, head=40)
    a["Death-Headshot-Forward"] = death(1.0, forward=True, jolt=0.08, head=-40)
    a["Death-Headshot-Spear"] = death(1.3, forward=False, jolt=0.1, head=55)
    a["Death-Headshot-Raruzeze-Spear"] = death(1.4, forward=False, jolt=0.1, head=60)
    a["Death-Headshot-Forward-Spear"] = death(1.3, forward=True, jolt=0.1, head=-55)
    for head in (True, False):
        for front in (True, False):
            for big in (False, True):
                name = "Hit-%s-%s-%s-1" % ("Head" if head else "Mid", "Front" if front else "Back", "Big" if big else "Small")
                a[name] = hit_reaction(0.5 if big else 0.35, head, front, big)
    return a


# Hit times (seconds) of the attack animations; the online match reads these exact values.
SWORD = {
    "Zazevovaro-Attack1": (1.4, 1.025), "Zazevovaro-Attack2": (1.2, 0.91), "Zazevovaro-Attack2a": (0.42, 0.165),
    "Zazevovaro-Attack3": (0.45, 0.165), "Zazevovaro-Jump": (1.4, 0.98), "Zazevovaro-Jump2": (1.4, 0.98),
}
ARCHER = {"attack1": (0.7, 0.459), "attack2": (0.7, 0.444)}
SPEAR = {
    "Raruzeze-Attack1": (1.2, 0.88), "Raruzeze-Attack2": (1.25, 0.95), "Raruzeze-Attack3": (1.25, 0.95),
    "Raruzeze-Block-Attack1": (1.15, 0.87), "Raruzeze-Block-Attack2": (1.15, 0.87), "Raruzeze-Overhead": (1.1, 0.81),
    "Raruzeze-Throw": (1.2, 0.84),
}
MINER = {"Miner-Attack1": (1.0, 0.678), "Miner-Mine": (1.6, 1.22)}
GIANT = {"Giant-Attack": (2.2, 1.67), "Giant-Attack2": (2.3, 1.78), "Giant-Stomp": (1.8, 1.25)}
KING = {"King-Attack1": (1.3, 0.95), "King-Attack2": (1.1, 0.78)}

OVERHEAD_UP = with_(STAND, torso=8, arm_upper_front=175, arm_lower_front=30, arm_upper_back=150, arm_lower_back=30)
OVERHEAD_DOWN = with_(STAND, torso=-28, arm_upper_front=70, arm_lower_front=0, arm_upper_back=40, arm_lower_back=20,
                      leg_upper_front=35, leg_lower_front=-30, leg_upper_back=-25)
THRUST_BACK = with_(GUARD, torso=6, arm_upper_front=40, arm_lower_front=110, leg_upper_back=-20)
THRUST_OUT = with_(GUARD, torso=-18, arm_upper_front=88, arm_lower_front=0, leg_upper_front=30, leg_lower_front=-25,
                   leg_upper_back=-30)


def sword_animations():
    a = {}
    d, h = SWORD["Zazevovaro-Attack1"]
    a["Zazevovaro-Attack1"] = swing(d, h, OVERHEAD_UP, OVERHEAD_DOWN)
    d, h = SWORD["Zazevovaro-Attack2"]
    a["Zazevovaro-Attack2"] = swing(d, h, with_(STAND, torso=10, arm_upper_front=-60, arm_lower_front=60),
                                    with_(STAND, torso=-20, arm_upper_front=100, arm_lower_front=10, leg_upper_front=30))
    for name in ("Zazevovaro-Attack2a", "Zazevovaro-Attack3"):
        d, h = SWORD[name]
        a[name] = swing(d, h, THRUST_BACK, THRUST_OUT, sound_at=0.02)
    for name, height in (("Zazevovaro-Jump", 0.45), ("Zazevovaro-Jump2", 0.6)):
        d, h = SWORD[name]
        air = [(0, 0, 0, "linear"), (h * 0.5, 0.2, height, EASE_OUT), (h, 0.45, 0, EASE_IN), (d, 0.45, 0, "linear")]
        a[name] = swing(d, h, with_(OVERHEAD_UP, leg_upper_front=70, leg_lower_front=-90, leg_upper_back=30, leg_lower_back=-100),
                        OVERHEAD_DOWN, translate={"hip": air})
    a["Zazevovaro-Leader"] = anim(1.0, [(0, STAND, EASE), (0.4, with_(STAND, arm_upper_front=175), EASE), (1.0, STAND, "linear")])
    return a


def archer_animations():
    a = {}
    draw = {"arm_upper_front": 92, "arm_lower_front": -2, "arm_upper_back": 88, "arm_lower_back": 150, "torso": -4}
    nock = {"arm_upper_front": 92, "arm_lower_front": -2, "arm_upper_back": 80, "arm_lower_back": 40, "torso": -2}
    for name, (d, h) in ARCHER.items():
        # 0 -> h: the string comes back (the draw power poses this part); h: release.
        a[name] = anim(d, [(0, nock, "linear"), (h, draw, EASE_OUT), (h + 0.08, nock, EASE), (d, nock, "linear")],
                       [ev(0.02, "Sound", string="DrawBow", float=0.5), ev(h, "Hit")],
                       slots={"Arrow1": {"attachment": [{"time": 0, "name": "Arrow1"}, {"time": h, "name": None}, {"time": round(d - 0.05, 4), "name": "Arrow1"}]}})
    a["Rodurivu-Hold"] = loop(1.0, [nock, with_(nock, torso=-3)])
    a["Rodurivu-Walk"] = run(0.8, lean=-4, arm=0.0)
    a["Rodurivu-Walk2"] = reversed_anim(run(0.9, lean=4, arm=0.0))
    a["Rodurivu-Run"] = run(0.6, lean=-12, arm=0.3)
    tuck = {"torso": -80, "head": -30, "leg_upper_front": 120, "leg_lower_front": -150, "leg_upper_back": 110,
            "leg_lower_back": -150, "arm_upper_front": 60, "arm_upper_back": 60}
    a["Roll-1"] = anim(0.6, [(0, STAND, EASE), (0.15, tuck, "linear"), (0.45, dict(tuck, torso=-300), EASE), (0.6, STAND, "linear")],
                       translate={"hip": [(0, 0, 0, "linear"), (0.15, 0.1, -0.25, "linear"), (0.45, 0.6, -0.25, EASE), (0.6, 0.7, 0, "linear")]})
    return a


def spear_animations():
    a = {}
    for name in ("Raruzeze-Attack2", "Raruzeze-Attack3", "Raruzeze-Block-Attack1", "Raruzeze-Block-Attack2"):
        d, h = SPEAR[name]
        a[name] = swing(d, h, with_(THRUST_BACK, arm_upper_back=70, arm_lower_back=60), with_(THRUST_OUT, arm_upper_back=75, arm_lower_back=55))
    d, h = SPEAR["Raruzeze-Attack1"]  # head butt: shield forward, head down
    a["Raruzeze-Attack1"] = swing(d, h, with_(GUARD, torso=15, head=20), with_(GUARD, torso=-30, head=-30, leg_upper_front=30))
    d, h = SPEAR["Raruzeze-Overhead"]
    a["Raruzeze-Overhead"] = swing(d, h, OVERHEAD_UP, OVERHEAD_DOWN)
    d, h = SPEAR["Raruzeze-Throw"]
    a["Raruzeze-Throw"] = swing(d, h, with_(STAND, torso=15, arm_upper_front=150, arm_lower_front=40, leg_upper_back=-25),
                                with_(STAND, torso=-25, arm_upper_front=60, arm_lower_front=10, leg_upper_front=30))
    a["Raruzeze-Throw"]["slots"] = {"weapon": {"attachment": [{"time": 0, "name": "spear"}, {"time": h, "name": None}]}}
    a["Raruzeze-Block-Walk"] = run(0.8, lean=-10, arm=0.0)
    a["Raruzeze-Block-Crouch"] = loop(1.0, [with_(GUARD, torso=-20, leg_upper_front=40, leg_lower_front=-60, leg_upper_back=10, leg_lower_back=-60),
                                            with_(GUARD, torso=-18, leg_upper_front=40, leg_lower_front=-62, leg_upper_back=10, leg_lower_back=-62)],
                                      translate={"hip": [(0, 0, -0.1, "linear"), (0.5, 0, -0.11, EASE), (1.0, 0, -0.1, "linear")]})
    for i, name in enumerate(("Hit-Raruzeze-Block-1", "Hit-Raruzeze-Block-2")):
        a[name] = anim(0.4, [(0, {}, EASE_OUT), (0.12, {"torso": 10 + 5 * i, "arm_upper_front": -20, "head": 8}, EASE), (0.4, {}, "linear")],
                       [ev(0.0, "Sound", string="Block", float=0.5)])
    return a


def miner_animations():
    a = {}
    d, h = MINER["Miner-Attack1"]
    a["Miner-Attack1"] = swing(d, h, OVERHEAD_UP, OVERHEAD_DOWN)
    d, h = MINER["Miner-Mine"]
    dig_down = with_(OVERHEAD_DOWN, torso=-45, arm_upper_front=40, leg_upper_front=45, leg_lower_front=-50)
    a["Miner-Mine"] = anim(d, [(0, STAND, EASE), (h * 0.6, OVERHEAD_UP, EASE_IN), (h, dig_down, EASE_OUT), (h + 0.15, dig_down, EASE), (d, STAND, "linear")],
                           [ev(round(h * 0.6, 4), "Sound", string="Swing", float=0.4), ev(h, "Mine")])
    a["Miner-Stand1"] = loop(2.0, [with_(STAND, torso=-4), with_(STAND, torso=-6, head=-6)])
    return a


def giant_animations():
    a = {}
    for name in ("Giant-Attack", "Giant-Attack2"):
        d, h = GIANT[name]
        a[name] = swing(d, h, with_(OVERHEAD_UP, torso=12), with_(OVERHEAD_DOWN, torso=-35))
    d, h = GIANT["Giant-Stomp"]
    lift = with_(STAND, leg_upper_front=80, leg_lower_front=-70, arm_upper_front=60, arm_upper_back=-40, torso=6)
    a["Giant-Stomp"] = anim(d, [(0, STAND, EASE), (h * 0.7, lift, EASE_IN), (h, with_(STAND, leg_upper_front=20, torso=-10), EASE_OUT), (d, STAND, "linear")],
                            [ev(h, "Hit"), ev(h, "Sound", string="GroundSlam", float=1.0)])
    a["Giant-Death"] = death(2.0, forward=True, jolt=0.3)
    return a


def king_animations():
    a = {}
    d, h = KING["King-Attack1"]
    a["King-Attack1"] = swing(d, h, OVERHEAD_UP, OVERHEAD_DOWN)
    d, h = KING["King-Attack2"]
    a["King-Attack2"] = swing(d, h, with_(STAND, torso=10, arm_upper_front=-60, arm_lower_front=60),
                              with_(STAND, torso=-20, arm_upper_front=100, arm_lower_front=10, leg_upper_front=30))
    a["King-Cheer"] = loop(1.2, [with_(STAND, arm_upper_front=170, arm_lower_front=10, head=12),
                                 with_(STAND, arm_upper_front=150, arm_lower_front=30, head=6)])
    return a


def crown():
    """A gold crown with three points and red and blue stones, worn where a helm goes."""
    band = poly([(0.2, -0.13), (0.3, -0.13), (0.3, 0.13), (0.2, 0.13)], GOLD)
    points = poly([(0.3, -0.13), (0.42, -0.15), (0.35, -0.06), (0.45, 0), (0.35, 0.06), (0.42, 0.15), (0.3, 0.13)], GOLD)
    return shape(band, points,
                 {"kind": "circle", "center": [0.25, 0], "radius": 0.025, "color": "c02828ff"},
                 {"kind": "circle", "center": [0.25, -0.08], "radius": 0.018, "color": "2f6fd0ff"},
                 {"kind": "circle", "center": [0.25, 0.08], "radius": 0.018, "color": "2f6fd0ff"})


# Attachments only some kinds carry: kind -> slot -> name -> shape.
OWN_ATTACHMENTS = {"king": {"helm": {"crown": crown()}}}

# kind: file, proportions (bone -> (scaleX, scaleY)), set-up attachments, extra animations
KINDS = {
    "zazevovaro": ({}, {"weapon": "sword"}, sword_animations),
    "archer": ({}, {"weapon_back": None, "weapon": "bow", "Quiver1": "Quiver1"}, archer_animations),
    "raruzeze": ({}, {"weapon": "spear", "shield": "shield", "helm": "helm"}, spear_animations),
    "miner": ({"torso": (1.0, 1.05)}, {"weapon": "pickaxe", "bag": "bag"}, miner_animations),
    "giant": ({"root": (2.2, 2.2), "torso": (1.2, 1.2)}, {"weapon": "club"}, giant_animations),
    "king": ({"root": (1.1, 1.1)}, {"weapon": "sword", "helm": "crown"}, king_animations),
}


def skeleton(kind):
    proportions, setup, extra = KINDS[kind]
    bones = []
    for name, parent, x, y, rot, length in BONES:
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for key, value, default in (("x", x, 0), ("y", y, 0), ("rotation", rot, 0), ("length", length, 0)):
            if value != default:
                b[key] = value
        if name in proportions:
            b["scaleX"], b["scaleY"] = proportions[name]
        bones.append(b)
    slots = []
    for name, bone, attachment in SLOTS:
        s = {"name": name, "bone": bone}
        chosen = setup.get(name, attachment)
        if name == "Arrow1" and kind == "archer":
            chosen = "Arrow1"
        if chosen:
            s["attachment"] = chosen
        slots.append(s)
    animations = base_animations()
    animations.update(extra())
    skin = skins()
    for slot, own in OWN_ATTACHMENTS.get(kind, {}).items():
        skin["default"].setdefault(slot, {}).update(own)
    data = {
        "name": kind,
        "bones": bones,
        "slots": slots,
        "skins": skin,
        "points": {
            "weapon_tip": {"bone": "hand_front", "y": 0.55},
            "arrow_spawn": {"bone": "hand_front", "x": 0.02, "y": 0.05},
            "head_top": {"bone": "head", "x": 0.26},
            "health_bar": {"bone": "head", "x": 0.45},
        },
        "events": {"Hit": {}, "Mine": {}, "Step": {}, "Sound": {"string": "", "float": 1}},
        "animations": dict(sorted(animations.items())),
    }
    return data


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletons")
    os.makedirs(root, exist_ok=True)
    for kind in KINDS:
        path = os.path.join(root, kind + ".skeleton.json")
        with open(path, "w") as f:
            json.dump(skeleton(kind), f, indent=1, separators=(",", ":"))
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
