#!/usr/bin/env python3
"""Writes the mounted raider's figure, assets/skeletons/ripprider.skeleton.json.

The rider is the shared stick-figure rig (make_figures.py) sat on a horse of its own bones.
The horse's gallop and stand play on track 0; the rider's blows key only the upper body, so
they lie over the gallop on track 2. A blow lands at 7/12 of its animation, as the online
match times it (trunc(length x 4096) / 12 x 7).

Run: tools/catalog_art/make_rider.py  (rewrites the JSON file; commit it).
"""
import json
import math
import os

import make_figures as mf

BROWN = "6e4526ff"
DARK = "3a2414ff"
SADDLE = "8c2f24ff"
SEAT = 1.16  # the rider's hip above the ground

HORSE_BONES = [
    ("horse", "root", 0, 0.95, 0, 0),
    ("horse_neck", "horse", 0.42, 0.08, 58, 0.42),
    ("horse_head", "horse_neck", 0.42, 0, -100, 0.3),
    ("horse_tail", "horse", -0.55, 0.1, 205, 0.38),
    ("horse_leg_upper_far_front", "horse", 0.36, -0.08, -90, 0.45),
    ("horse_leg_lower_far_front", "horse_leg_upper_far_front", 0.45, 0, 0, 0.42),
    ("horse_leg_upper_far_back", "horse", -0.4, -0.08, -90, 0.45),
    ("horse_leg_lower_far_back", "horse_leg_upper_far_back", 0.45, 0, 0, 0.42),
    ("horse_leg_upper_near_front", "horse", 0.42, -0.08, -90, 0.45),
    ("horse_leg_lower_near_front", "horse_leg_upper_near_front", 0.45, 0, 0, 0.42),
    ("horse_leg_upper_near_back", "horse", -0.34, -0.08, -90, 0.45),
    ("horse_leg_lower_near_back", "horse_leg_upper_near_back", 0.45, 0, 0, 0.42),
]
HORSE_LEGS = [b[0] for b in HORSE_BONES if "leg" in b[0]]
# The rider straddles the horse: thighs forward, shins down.
SEATED = {"leg_upper_front": 62, "leg_lower_front": -78, "leg_upper_back": 56, "leg_lower_back": -74}


def bones():
    out = []
    for name, parent, x, y, rot, length in mf.BONES + HORSE_BONES:
        if name == "hip":
            y = SEAT
        # Seated in the set-up pose, so a blow that keys no legs leaves them in the saddle.
        rot += SEATED.get(name, 0)
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for key, value in (("x", x), ("y", y), ("rotation", rot), ("length", length)):
            if value:
                b[key] = value
        out.append(b)
    return out


def slots():
    far = [("horse_leg_upper_far_back", None), ("horse_leg_lower_far_back", None),
           ("horse_leg_upper_far_front", None), ("horse_leg_lower_far_front", None), ("horse_tail", None)]
    body = [("horse", None), ("horse_neck", None), ("horse_head", None)]
    near = [("horse_leg_upper_near_back", None), ("horse_leg_lower_near_back", None),
            ("horse_leg_upper_near_front", None), ("horse_leg_lower_near_front", None)]
    out = [{"name": "root", "bone": "root"}]
    rider = [s for s in mf.SLOTS if s[0] != "root"]
    order = far + [("leg_upper_back",), ("leg_lower_back",)] + body + near
    for entry in order:
        name = entry[0]
        entry_def = next((s for s in rider if s[0] == name), None)
        if entry_def:
            out.append(_slot(entry_def))
        else:
            out.append({"name": name, "bone": name, "attachment": name})
    for entry_def in rider:
        if entry_def[0] in ("leg_upper_back", "leg_lower_back"):
            continue
        out.append(_slot(entry_def))
    return out


def _slot(entry_def):
    name, bone, attachment = entry_def
    chosen = {"weapon": "sword", "helm": "helm"}.get(name, attachment)
    s = {"name": name, "bone": bone}
    if chosen:
        s["attachment"] = chosen
    return s


def skins():
    skin = mf.skins()
    d = skin["default"]
    body = [(-0.6, -0.05), (-0.5, 0.16), (-0.1, 0.2), (0.35, 0.18), (0.55, 0.06), (0.52, -0.12), (0.2, -0.2),
            (-0.3, -0.2), (-0.58, -0.14)]
    d["horse"] = {"horse": mf.shape(mf.poly(body, BROWN),
                                    mf.poly([(-0.18, 0.18), (0.14, 0.19), (0.12, 0.05), (-0.16, 0.05)], SADDLE))}
    d["horse_neck"] = {"horse_neck": mf.shape(mf.capsule((0, 0), (0.42, 0), 0.09, BROWN),
                                              mf.poly([(0.05, 0.07), (0.42, 0.1), (0.4, 0.05), (0.05, 0.03)], DARK))}
    d["horse_head"] = {"horse_head": mf.shape(mf.poly([(-0.04, -0.08), (0.3, -0.05), (0.32, 0.03), (-0.02, 0.09)], BROWN),
                                              mf.poly([(-0.05, 0.06), (-0.12, 0.1), (-0.02, 0.1)], DARK))}
    d["horse_tail"] = {"horse_tail": mf.shape(mf.capsule((0, 0), (0.38, 0), 0.045, DARK))}
    for leg in HORSE_LEGS:
        length = 0.45 if "upper" in leg else 0.42
        parts = [mf.capsule((0, 0), (length, 0), 0.05 if "upper" in leg else 0.035, BROWN if "near" in leg else DARK)]
        if "lower" in leg:
            parts.append(mf.poly([(length - 0.02, -0.05), (length + 0.03, -0.05), (length + 0.03, 0.06), (length - 0.02, 0.05)], "1c1c1cff"))
        d[leg] = {leg: mf.shape(*parts)}
    return skin


def gallop(duration=0.5):
    a = {"horse_leg_upper_near_front": 40, "horse_leg_lower_near_front": 20, "horse_leg_upper_far_front": 25,
         "horse_leg_lower_far_front": 50, "horse_leg_upper_near_back": -30, "horse_leg_lower_near_back": 10,
         "horse_leg_upper_far_back": -40, "horse_leg_lower_far_back": 5, "horse_neck": -8, "horse_tail": -10}
    b = {"horse_leg_upper_near_front": -30, "horse_leg_lower_near_front": 10, "horse_leg_upper_far_front": -40,
         "horse_leg_lower_far_front": 5, "horse_leg_upper_near_back": 40, "horse_leg_lower_near_back": 70,
         "horse_leg_upper_far_back": 25, "horse_leg_lower_far_back": 60, "horse_neck": 6, "horse_tail": 10}
    for pose in (a, b):
        pose.update(SEATED)
        pose.update({"torso": -10, "arm_upper_front": 30, "arm_lower_front": 60, "arm_upper_back": 20, "arm_lower_back": 70})
    bob = [(0, 0, 0, "linear"), (duration / 4, 0, 0.06, "linear"), (duration / 2, 0, 0, "linear"),
           (duration * 3 / 4, 0, 0.06, "linear"), (duration, 0, 0, "linear")]
    return mf.loop(duration, [a, b], mf.EASE, events=[mf.ev(round(duration / 2, 4), "Step")],
                   translate={"horse": bob, "hip": bob})


def stand(duration=2.0):
    rest = dict(SEATED, torso=-2, arm_upper_front=14, arm_lower_front=30)
    return mf.loop(duration, [rest, dict(rest, horse_neck=-10, horse_head=8, horse_tail=6, head=3)])


# The blows: (length, hit) with hit at 7/12 of the length.
ATTACKS = {"Ripprider-Attack1": 1.2, "Ripprider-Attack2": 0.96}


def blow(duration, windup, strike):
    # The match's own hit time, trunc(length x 4096) / 12 x 7, read back to the same tick.
    hit = math.ceil(int(duration * 4096) // 12 * 7 / 4096 * 1e4) / 1e4
    rest = {"torso": -10, "arm_upper_front": 30, "arm_lower_front": 60, "arm_upper_back": 20, "arm_lower_back": 70, "head": 0}
    keys = [(0, rest, mf.EASE), (hit * 0.55, windup, mf.EASE_IN), (hit, strike, mf.EASE_OUT),
            (hit + (duration - hit) * 0.4, strike, mf.EASE), (duration, rest, "linear")]
    events = [mf.ev(round(hit * 0.55, 4), "Sound", string="Swing", float=0.6), mf.ev(hit, "Hit")]
    trail = {"Swoosh": {"attachment": [{"time": round(hit * 0.8, 4), "name": "Swoosh"},
                                       {"time": round(hit + (duration - hit) * 0.4, 4), "name": None}]}}
    return mf.anim(duration, keys, events, slots=trail)


def fallen(a):
    """The rider's fall from the saddle reaches the ground; the horse sinks down with him."""
    for line in a["bones"].get("hip", {}).get("translate", []):
        line["y"] = round(line["y"] * SEAT / 0.59, 4)
    d = a["duration"]
    a["bones"]["horse"] = {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": round(d * 0.7, 4), "x": 0, "y": -0.5}],
                           "rotate": [{"time": 0, "value": 0}, {"time": round(d * 0.7, 4), "value": 8}]}
    for leg in HORSE_LEGS:
        a["bones"][leg] = {"rotate": [{"time": 0, "value": 0},
                                      {"time": round(d * 0.7, 4), "value": 80 if "upper" in leg else -150}]}
    return a


def animations():
    a = mf.base_animations()
    a["Run"] = gallop()
    a["Walk"] = gallop(0.8)
    a["Stand"] = stand()
    a["Transition-To-Stand"] = mf.anim(0.4, [(0, dict(SEATED, torso=-8), mf.EASE), (0.4, dict(SEATED), "linear")])
    over = {"torso": 10, "arm_upper_front": 170, "arm_lower_front": 30, "arm_upper_back": 40, "arm_lower_back": 60, "head": 6}
    down = {"torso": -30, "arm_upper_front": 60, "arm_lower_front": 0, "arm_upper_back": 10, "arm_lower_back": 60, "head": -10}
    a["Ripprider-Attack1"] = blow(ATTACKS["Ripprider-Attack1"], over, down)
    back = {"torso": 8, "arm_upper_front": 20, "arm_lower_front": 120, "arm_upper_back": 30, "arm_lower_back": 60}
    out = {"torso": -22, "arm_upper_front": 92, "arm_lower_front": 0, "arm_upper_back": 10, "arm_lower_back": 70}
    a["Ripprider-Attack2"] = blow(ATTACKS["Ripprider-Attack2"], back, out)
    for name in list(a):
        if name.startswith(("Death", "Fall", "Knockdown")):
            a[name] = fallen(a[name])
        elif name not in ("Run", "Walk"):
            # Keyed legs of the foot figure would kick out of the saddle.
            for leg in SEATED:
                if leg in a[name]["bones"]:
                    for k in a[name]["bones"][leg].get("rotate", []):
                        k["value"] = SEATED[leg]
    # Leg keys are offsets from the seated set-up pose.
    for anim in a.values():
        for leg, seat in SEATED.items():
            for k in anim["bones"].get(leg, {}).get("rotate", []):
                k["value"] = round(k["value"] - seat, 4)
    return a


def skeleton():
    data = mf.skeleton("zazevovaro")
    data["name"] = "ripprider"
    data["bones"] = bones()
    data["slots"] = slots()
    data["skins"] = skins()
    data["animations"] = dict(sorted(animations().items()))
    return data


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletons",
                        "ripprider.skeleton.json")
    with open(path, "w") as f:
        json.dump(skeleton(), f, indent=1, separators=(",", ":"))
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
