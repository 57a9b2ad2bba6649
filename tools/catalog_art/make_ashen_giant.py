#!/usr/bin/env python3
"""Writes assets/skeletons/ashen_giant.skeleton.json: the catapult giant on the shared rig.

The body animations are the rig's (make_figures.py); this adds the catapult pose and its throw.
The throw is held at its start and scrubbed by the draw power up to 0.8 s (the release pose);
after the release it plays on and the stone leaves at 1.3 s, the "Hit" event. The online match
times the stone from the same table (battle/core/match/unit_status.cpp).

Run: tools/catalog_art/make_ashen_giant.py  (rewrites the JSON file; commit it).
"""
import json
import os

import make_figures as mf

# name: (length, hit time) in seconds.
THROWS = {"Ashen-Giant-Catapult-Throw": (1.8, 1.3), "Ashen-Giant-Throw1": (1.8, 1.3)}
RELEASE = 0.8

ASH = "5a5550ff"
STONE = "8c8c84ff"

# The catapult's arm held in the front hand along the hand's +y, with a cup and its stone.
CATAPULT = mf.shape(mf.capsule((0, -0.1), (0, 0.7), 0.03, mf.WOOD),
                    mf.poly([(-0.11, 0.66), (0.11, 0.66), (0.09, 0.78), (-0.09, 0.78)], mf.WOOD),
                    {"kind": "circle", "center": [0, 0.8], "radius": 0.085, "color": STONE})
EMPTY_CUP = mf.shape(mf.capsule((0, -0.1), (0, 0.7), 0.03, mf.WOOD),
                     mf.poly([(-0.11, 0.66), (0.11, 0.66), (0.09, 0.78), (-0.09, 0.78)], mf.WOOD))
# Grey ash over the shoulders.
MANTLE = mf.shape(mf.poly([(0.18, -0.16), (0.36, -0.14), (0.38, 0.14), (0.18, 0.16)], ASH))

# Arms back over the shoulder with the loaded cup (the start of the pull), and thrown forward.
HOLD = mf.with_(mf.STAND, arm_upper_front=150, arm_lower_front=30, arm_upper_back=120, arm_lower_back=40, torso=4)
PULLED = mf.with_(mf.STAND, torso=18, arm_upper_front=200, arm_lower_front=40, arm_upper_back=170, arm_lower_back=50,
                  leg_upper_back=-25, leg_upper_front=15)
THROWN = mf.with_(mf.STAND, torso=-24, arm_upper_front=70, arm_lower_front=5, arm_upper_back=60, arm_lower_back=15,
                  leg_upper_front=30, leg_lower_front=-25, leg_upper_back=-30)


def throw(duration, hit, lean=0):
    pulled = mf.with_(PULLED, torso=PULLED["torso"] + lean)
    keys = [(0, HOLD, "linear"), (RELEASE, pulled, "linear"), (hit, THROWN, mf.EASE_OUT),
            (hit + 0.2, THROWN, mf.EASE), (duration, HOLD, "linear")]
    events = [mf.ev(RELEASE, "Sound", string="ShootBow", float=0.6), mf.ev(hit, "Hit")]
    # The stone leaves the cup at the hit and the cup is loaded again at the end.
    slots = {"weapon": {"attachment": [{"time": 0, "name": "catapult"}, {"time": hit, "name": "catapult_empty"},
                                       {"time": round(duration - 0.05, 4), "name": "catapult"}]}}
    return mf.anim(duration, keys, events, slots=slots)


def ashen_animations():
    a = {}
    for i, (name, (d, h)) in enumerate(THROWS.items()):
        a[name] = throw(d, h, lean=4 * i)
    a["Ashen-Giant-Catapult-Stand"] = mf.loop(1.6, [HOLD, mf.with_(HOLD, torso=2, head=-4)])
    a["Ashen-Giant-Death"] = mf.death(2.0, forward=True, jolt=0.3)
    return a


def main():
    mf.KINDS["ashen_giant"] = ({"root": (2.3, 2.3), "torso": (1.25, 1.2)}, {"weapon": "catapult", "helm": "mantle"},
                               ashen_animations)
    mf.OWN_ATTACHMENTS["ashen_giant"] = {"weapon": {"catapult": CATAPULT, "catapult_empty": EMPTY_CUP},
                                         "helm": {"mantle": MANTLE}}
    data = mf.skeleton("ashen_giant")
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletons")
    path = os.path.join(root, "ashen_giant.skeleton.json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1, separators=(",", ":"))
        f.write("\n")
    print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
