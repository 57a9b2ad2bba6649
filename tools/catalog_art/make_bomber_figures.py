#!/usr/bin/env python3
"""Writes the figures of the bomber (a runner with a powder keg on its back and a lit fuse in
hand) and the crawler (a low beast on all fours that moves in lunges), on the base rig of
make_figures.py.

The attack lengths and hit times are game data: the online match times the blows from the
event-time table. The bomber's blast lands three quarters into its attack, where a bomber
killed before it could attack also goes off. The crawler's run is a lunge: it pushes off in
the first 40 % of the stride and gathers itself in the middle fifth, where the game drags it
to a halt.

Run: tools/catalog_art/make_bomber_figures.py  (rewrites the JSON files; commit them).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_figures as mf
from make_figures import anim, ev, loop, with_, STAND, EASE, EASE_IN, EASE_OUT, shape, capsule, poly

ROOT = os.path.join(HERE, "..", "..", "assets", "skeletons")
INK, WOOD = mf.INK, mf.WOOD


def dump(name, data):
    with open(os.path.join(ROOT, name + ".skeleton.json"), "w") as f:
        json.dump(data, f, indent=1, separators=(",", ":"))
        f.write("\n")


# ---- bomber
BOMBER = {"Bomber-Attack": (1.0, 0.75)}


def keg():
    """A banded powder keg worn on the back, its fuse sticking up."""
    return shape(poly([(0.02, 0.06), (0.34, 0.1), (0.36, 0.3), (0.02, 0.34)], "5a3a20ff"),
                 poly([(0.08, 0.06), (0.12, 0.06), (0.12, 0.34), (0.08, 0.34)], "2b1d14ff"),
                 poly([(0.26, 0.08), (0.3, 0.08), (0.3, 0.32), (0.26, 0.32)], "2b1d14ff"),
                 capsule((0.36, 0.2), (0.46, 0.24), 0.01, "c8b080ff"))


def torch():
    """A short lit fuse-stick held up in the hand."""
    return shape(capsule((0, -0.04), (0, 0.22), 0.016, WOOD),
                 poly([(-0.05, 0.22), (0.05, 0.22), (0.03, 0.32), (0, 0.4), (-0.03, 0.32)], "ff8a2eff"),
                 poly([(-0.025, 0.23), (0.025, 0.23), (0, 0.33)], "ffe070ff"))


def bomber_animations():
    a = {}
    d, h = BOMBER["Bomber-Attack"]
    crouch = with_(STAND, torso=-30, head=-10, leg_upper_front=50, leg_lower_front=-80, leg_upper_back=20,
                   leg_lower_back=-90, arm_upper_front=120, arm_lower_front=30, arm_upper_back=110, arm_lower_back=30)
    burst = with_(STAND, torso=10, head=15, arm_upper_front=170, arm_lower_front=0, arm_upper_back=-170,
                  arm_lower_back=0, leg_upper_front=30, leg_upper_back=-30)
    a["Bomber-Attack"] = anim(d, [(0, STAND, EASE), (h * 0.7, crouch, EASE_IN), (h, burst, EASE_OUT), (d, burst, "linear")],
                              [ev(0.05, "Sound", string="FireSpell", float=0.4), ev(h, "Hit")],
                              translate={"hip": [(0, 0, 0, "linear"), (h * 0.7, 0, -0.12, EASE_IN), (h, 0, 0.2, EASE_OUT),
                                                 (d, 0, 0.2, "linear")]})
    a["Bomber-Run"] = mf.run(0.5, lean=-20, arm=1.2)
    return a


mf.OWN_ATTACHMENTS["bomber"] = {"bag": {"keg": keg()}, "weapon": {"torch": torch()}}
mf.KINDS["bomber"] = ({"torso": (1.0, 0.95)}, {"bag": "keg", "weapon": "torch"}, bomber_animations)
dump("bomber", mf.skeleton("bomber"))

# ---- crawler: the base rig bent over on all fours, the arms as forelegs
CRAWLER = {"Crawler-Attack1": (0.8, 0.46)}
# Torso leans forward to near level; the arms reach down to the ground ahead.
LOW = {"torso": -68, "head": 50, "arm_upper_front": 112, "arm_lower_front": -20, "arm_upper_back": 98,
       "arm_lower_back": -14, "leg_upper_front": 40, "leg_lower_front": -70, "leg_upper_back": 22, "leg_lower_back": -74}
LOW_HIP = -0.16


def crawler_animations():
    a = {}
    push = with_(LOW, torso=-76, arm_upper_front=140, arm_upper_back=128, leg_upper_front=-5, leg_lower_front=-20,
                 leg_upper_back=-20, leg_lower_back=-30)
    gather = with_(LOW, torso=-60, arm_upper_front=88, arm_upper_back=80, leg_upper_front=70, leg_lower_front=-120,
                   leg_upper_back=58, leg_lower_back=-125)
    d = 0.8
    # Push off (0 .. 40 %), hold gathered (40 .. 60 %), then reach for the next stride.
    a["Crawler-Run"] = anim(d, [(0, LOW, EASE_OUT), (d * 0.3, push, EASE), (d * 0.45, gather, EASE), (d * 0.6, gather, EASE),
                                (d, LOW, "linear")],
                            [ev(round(d * 0.1, 4), "Step"), ev(round(d * 0.45, 4), "Step")],
                            translate={"hip": [(0, 0, LOW_HIP, "linear"), (d * 0.3, 0.04, LOW_HIP + 0.06, EASE),
                                               (d * 0.45, 0, LOW_HIP - 0.04, EASE), (d * 0.6, 0, LOW_HIP - 0.04, EASE),
                                               (d, 0, LOW_HIP, "linear")]})
    a["Crawler-Stand"] = loop(1.6, [LOW, with_(LOW, torso=-66, head=44)],
                              translate={"hip": [(0, 0, LOW_HIP, "linear"), (0.8, 0, LOW_HIP - 0.02, EASE), (1.6, 0, LOW_HIP, "linear")]})
    d, h = CRAWLER["Crawler-Attack1"]
    rear = with_(LOW, torso=-40, head=30, arm_upper_front=150, arm_lower_front=40, arm_upper_back=140, arm_lower_back=40)
    swipe = with_(LOW, torso=-80, head=60, arm_upper_front=80, arm_lower_front=-10, arm_upper_back=60)
    a["Crawler-Attack1"] = anim(d, [(0, LOW, EASE), (h * 0.6, rear, EASE_IN), (h, swipe, EASE_OUT), (d, LOW, "linear")],
                                [ev(round(h * 0.6, 4), "Sound", string="Swing", float=0.5), ev(h, "Hit")],
                                translate={"hip": [(0, 0, LOW_HIP, "linear"), (h * 0.6, -0.05, LOW_HIP + 0.08, EASE_IN),
                                                   (h, 0.12, LOW_HIP, EASE_OUT), (d, 0, LOW_HIP, "linear")]})
    return a


def fangs():
    return shape(poly([(0.2, -0.1), (0.28, -0.16), (0.26, -0.08)], "f0ece0ff"),
                 poly([(0.14, -0.11), (0.2, -0.17), (0.2, -0.09)], "f0ece0ff"),
                 {"kind": "circle", "center": [0.18, 0.04], "radius": 0.025, "color": "d83030ff"})


mf.OWN_ATTACHMENTS["crawler"] = {"helm": {"fangs": fangs()}}
mf.KINDS["crawler"] = ({"root": (1.05, 1.0), "torso": (1.15, 1.1)}, {"helm": "fangs"}, crawler_animations)
dump("crawler", mf.skeleton("crawler"))
