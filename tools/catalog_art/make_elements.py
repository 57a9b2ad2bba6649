#!/usr/bin/env python3
"""Writes assets/skeletons/element_*.skeleton.json: the elementals on the shared rig.

Each elemental is the rig's stick body drawn in its element's colours, with a head and a
body mark of its own, and its own attacks. The hit times are game data: a match times the
plain elementals' blows from the event-time table (battle/core/match/unit_status.cpp) by
animation name, the fire elemental's throw at 1.2 s and the air elemental's call at 2 s.
The air elemental's call is long (3.5 s) because a match ends its attack state at 6/10 of
the animation, which must come after the call.

Run: tools/catalog_art/make_elements.py  (rewrites the JSON files; commit them).
"""
import copy
import json
import os

import make_figures as mf

# name: (length, hit time) in seconds.
ATTACKS = {
    "element_miner": {"ElementMiner-Attack1": (1.0, 0.6)},
    "element_earth": {"Earth-Attack1": (1.6, 1.1), "Earth-Attack2": (1.7, 1.2)},
    "element_fire": {"Fire-Attack1": (2.0, 1.2)},
    "element_water": {"Water-Attack1": (1.2, 0.8), "Water-Attack2": (1.3, 0.85)},
    "element_air": {"Air-Attack1": (3.5, 2.0)},
    "element_tree": {"Tree-Attack1": (1.8, 1.25)},
    "element_lava": {"Lava-Attack1": (1.4, 0.95)},
    "element_hurricane": {"Hurricane-Attack1": (1.2, 0.8)},
    "element_chrome": {"Chrome-Attack1": (1.5, 1.0), "Chrome-Attack2": (1.5, 1.0)},
    "element_scorpion": {"Scorpion-Attack1": (1.1, 0.7)},
}

# kind: (body colour, glow colour, proportions)
LOOKS = {
    "element_miner": ("8a7a5aff", "e0c070ff", {"root": (0.85, 0.85)}),
    "element_earth": ("6b5438ff", "a08050ff", {"root": (1.25, 1.25), "torso": (1.2, 1.3)}),
    "element_fire": ("d2461eff", "ffc83cff", {}),
    "element_water": ("2a6fc8ff", "8cd0ffff", {}),
    "element_air": ("8ca4bcff", "f4f8ffff", {}),
    "element_tree": ("3c6e2aff", "8cc850ff", {"root": (1.5, 1.5), "torso": (1.2, 1.3)}),
    "element_lava": ("5a2a1eff", "ff7a1aff", {"root": (1.35, 1.35), "torso": (1.15, 1.2)}),
    "element_hurricane": ("7890a8ff", "d8f0ffff", {"root": (1.3, 1.3)}),
    "element_chrome": ("8c949cff", "e8f0f8ff", {"root": (1.6, 1.6), "torso": (1.25, 1.3)}),
    "element_scorpion": ("a06a28ff", "f0c060ff", {"root": (1.1, 1.1)}),
}


def circle(center, radius, color):
    return {"kind": "circle", "center": list(center), "radius": radius, "color": color}


def head_shapes(kind, body, glow):
    """The head: a ring of the element around a bright core."""
    if kind in ("element_fire", "element_lava"):
        flame = mf.poly([(0.02, -0.12), (0.2, -0.16), (0.36, -0.06), (0.46, 0.0), (0.34, 0.06), (0.2, 0.16), (0.02, 0.12)],
                        glow)
        return mf.shape(flame, circle((0.14, 0), 0.1, body), circle((0.16, 0.03), 0.03, "fff4c8ff"))
    if kind == "element_water":
        drop = mf.poly([(0.02, -0.11), (0.2, -0.12), (0.4, 0.0), (0.2, 0.12), (0.02, 0.11)], glow)
        return mf.shape(drop, circle((0.14, 0), 0.1, body))
    if kind in ("element_air", "element_hurricane"):
        return mf.shape(circle((0.14, 0), 0.13, glow), circle((0.2, 0.07), 0.07, glow), circle((0.2, -0.07), 0.07, glow),
                        circle((0.14, 0), 0.08, body))
    if kind == "element_tree":
        leaves = mf.poly([(0.05, -0.18), (0.3, -0.22), (0.45, 0.0), (0.3, 0.22), (0.05, 0.18)], glow)
        return mf.shape(leaves, circle((0.13, 0), 0.11, body))
    if kind == "element_scorpion":
        tail = mf.shape(circle((0.13, 0), 0.11, body), mf.capsule((0.2, 0.05), (0.42, 0.16), 0.03, body),
                        mf.poly([(0.4, 0.12), (0.5, 0.2), (0.42, 0.22)], glow))
        return tail
    # earth, miner, chrome: a faceted stone
    stone = mf.poly([(0.02, -0.1), (0.12, -0.14), (0.26, -0.1), (0.28, 0.06), (0.18, 0.14), (0.04, 0.1)], body)
    return mf.shape(stone, circle((0.15, 0.02), 0.035, glow))


def body_shapes(body, glow, width=1.6):
    return mf.shape(mf.capsule((0, 0), (0.34, 0), mf.LIMB * width * 1.6, body), mf.capsule((0.04, 0), (0.3, 0), mf.LIMB * width * 0.7, glow))


def element_skin(kind):
    body, glow, _ = LOOKS[kind]
    skin = mf.skins()
    default = skin["default"]
    # Limbs in the element's colour.
    for slot, attachments in default.items():
        if slot.startswith(("arm_", "leg_")):
            for name, a in attachments.items():
                for part in a["parts"]:
                    part["color"] = body
                    part["radius"] = part.get("radius", mf.LIMB) * 1.5
    default["torso"] = {"torso": body_shapes(body, glow)}
    default["head"] = {"head": head_shapes(kind, body, glow)}
    # The elementals carry no weapons; the hands glow.
    glow_hand = mf.shape(circle((0, 0.03), 0.06, glow))
    default["weapon"] = {"glow": glow_hand}
    for slot in ("helm", "shield", "Arrow1", "bag", "Quiver1", "weapon_back"):
        default.pop(slot, None)
    # Looks the element skins swap in.
    if kind == "element_air":
        default["torso"]["balloon"] = mf.shape(circle((0.22, 0), 0.22, "d84a4aff"), circle((0.26, 0.06), 0.06, "f4a0a0ff"),
                                               mf.capsule((0, 0), (0.08, 0), 0.02, mf.WOOD))
        default["head"]["thunder"] = mf.shape(circle((0.14, 0), 0.14, "3c3c5aff"), circle((0.2, 0.08), 0.08, "3c3c5aff"),
                                              mf.poly([(0.1, -0.02), (0.22, 0.02), (0.16, 0.02), (0.26, 0.1), (0.12, 0.04),
                                                       (0.18, 0.04)], "ffe050ff"))
    if kind == "element_fire":
        default["torso"]["lava"] = body_shapes("3a1a12ff", "ff7a1aff", width=1.9)
        default["head"]["lava"] = head_shapes("element_lava", "3a1a12ff", "ff7a1aff")
    return skin


REACH = mf.with_(mf.STAND, torso=-20, arm_upper_front=95, arm_lower_front=0, arm_upper_back=60, arm_lower_back=20,
                 leg_upper_front=28, leg_lower_front=-24, leg_upper_back=-26)
RAISE = mf.with_(mf.STAND, torso=10, arm_upper_front=170, arm_lower_front=20, arm_upper_back=150, arm_lower_back=30)
# Hovering: legs trail, arms out.
HOVER = mf.with_(mf.STAND, leg_upper_front=30, leg_lower_front=-40, leg_upper_back=10, leg_lower_back=-50,
                 arm_upper_front=60, arm_upper_back=-50)


def cast(duration, hit, sound):
    """Both hands raised to gather the element, thrown forward at the hit."""
    keys = [(0, mf.STAND, mf.EASE), (hit * 0.7, RAISE, mf.EASE_IN), (hit, REACH, mf.EASE_OUT),
            (hit + (duration - hit) * 0.4, REACH, mf.EASE), (duration, mf.STAND, "linear")]
    return mf.anim(duration, keys, [mf.ev(round(hit * 0.5, 4), "Sound", string=sound, float=0.5), mf.ev(hit, "Hit")])


def hover_cast(duration, hit):
    keys = [(0, HOVER, mf.EASE), (hit * 0.8, mf.with_(HOVER, torso=12, arm_upper_front=175, arm_upper_back=170), mf.EASE_IN),
            (hit, mf.with_(HOVER, torso=-15, arm_upper_front=110, arm_upper_back=100), mf.EASE_OUT),
            (duration, HOVER, "linear")]
    bob = [(0, 0, 0, "linear"), (hit, 0, 0.12, mf.EASE), (duration, 0, 0, "linear")]
    return mf.anim(duration, keys, [mf.ev(round(hit * 0.6, 4), "Sound", string="Thunder", float=0.5), mf.ev(hit, "Hit")],
                   translate={"hip": bob})


def animations_for(kind):
    def extra():
        a = {}
        for name, (d, h) in ATTACKS[kind].items():
            if kind == "element_air":
                a[name] = hover_cast(d, h)
            elif kind == "element_fire":
                a[name] = cast(d, h, "FireSpell")
            else:
                a[name] = mf.swing(d, h, mf.OVERHEAD_UP, mf.OVERHEAD_DOWN)
        if kind == "element_air":
            a["Air-Fly"] = mf.loop(1.2, [HOVER, mf.with_(HOVER, torso=-6, arm_upper_front=40, arm_upper_back=-30)],
                                   translate={"hip": [(0, 0, 0, "linear"), (0.6, 0, 0.08, mf.EASE), (1.2, 0, 0, "linear")]})
            a["Air-Stand"] = mf.loop(1.6, [HOVER, mf.with_(HOVER, head=6, arm_upper_front=70)],
                                     translate={"hip": [(0, 0, 0, "linear"), (0.8, 0, 0.06, mf.EASE), (1.6, 0, 0, "linear")]})
        return a

    return extra


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletons")
    for kind in ATTACKS:
        body, glow, proportions = LOOKS[kind]
        mf.KINDS[kind] = (proportions, {"weapon": "glow", "helm": None}, animations_for(kind))
        data = mf.skeleton(kind)
        data["skins"] = element_skin(kind)
        # The removed slots stay (skins and the unit base look them up) but show nothing.
        for s in data["slots"]:
            if s["name"] not in data["skins"]["default"]:
                s.pop("attachment", None)
        path = os.path.join(root, kind + ".skeleton.json")
        with open(path, "w") as f:
            json.dump(data, f, indent=1, separators=(",", ":"))
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
