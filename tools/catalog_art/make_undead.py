#!/usr/bin/env python3
"""Writes assets/skeletons/zombie*.skeleton.json: the walking dead on the shared rig
(make_figures.py), in the rotten flesh of the big undead (make_undead_giant.py).

One figure for every small undead kind: the shambling walk, the runner's lope, the rise out of
the ground, the fall into crawling and the crawl, the bites and claws upright and crawling, the
pounce, the gut throw and the summoner's call. The templates pick the sets.

The online match times every move from its length alone: a blow, a throw and a summon at half of
it, a pounce at 7/12. The "Hit" events sit at the same fractions, and the lengths are chosen so
both clocks land on the same 1/4096 tick or the next.

Run: tools/catalog_art/make_undead.py  (rewrites the JSON file; commit it).
"""
import json
import os

import make_figures as mf
import make_undead_giant as ug

# name: (length, hit time) in seconds.
MOVES = {
    "Zombie-Attack1": (1.0, 0.5),
    "Zombie-Crawler-Attack1": (1.0, 0.5),
    "Zombie-Crawler-Attack2": (1.25, 0.625),
    "Zombie-Attack2": (1.25, 0.625),   # the gut throw
    "Zombie-Summon": (1.5, 0.75),      # the summoner's call
    "Zombie-Pounce": (1.2, 0.7),       # 7/12
    "Zombie-Slam": (1.25, 0.25),       # the big ghouls' knock-up: a fifth of it
}
RISE = 1.6
TRANSITION = 1.0

# Upright: hunched, head hanging forward, arms reaching out.
HUNCH = mf.with_(mf.STAND, torso=-18, head=-20, arm_upper_front=95, arm_lower_front=-10, arm_upper_back=80,
                 arm_lower_back=-5)
CLAW_BACK = mf.with_(HUNCH, torso=-4, head=-6, arm_upper_front=150, arm_lower_front=40, arm_upper_back=130)
CLAW_DOWN = mf.with_(HUNCH, torso=-32, head=-26, arm_upper_front=70, arm_lower_front=-20, arm_upper_back=55,
                     leg_upper_front=30, leg_lower_front=-30, leg_upper_back=-20)
THROW_BACK = mf.with_(mf.STAND, torso=14, head=6, arm_upper_front=200, arm_lower_front=50, arm_upper_back=70,
                      leg_upper_back=-24, leg_upper_front=14)
THROW_OUT = mf.with_(mf.STAND, torso=-26, head=-12, arm_upper_front=75, arm_lower_front=0, arm_upper_back=60,
                     leg_upper_front=32, leg_lower_front=-28, leg_upper_back=-30)
CALL_UP = mf.with_(mf.STAND, torso=8, head=20, arm_upper_front=150, arm_lower_front=-20, arm_upper_back=-150,
                   arm_lower_back=20)
CALL_DOWN = mf.with_(mf.STAND, torso=-30, head=-18, arm_upper_front=35, arm_lower_front=-10, arm_upper_back=-35,
                     arm_lower_back=10, leg_upper_front=24, leg_upper_back=-20)
CROUCH = mf.with_(HUNCH, torso=-40, leg_upper_front=70, leg_lower_front=-110, leg_upper_back=50,
                  leg_lower_back=-110, arm_upper_front=60, arm_upper_back=50)
LEAP = mf.with_(HUNCH, torso=-50, head=-10, leg_upper_front=40, leg_lower_front=-20, leg_upper_back=-60,
                leg_lower_back=-30, arm_upper_front=100, arm_lower_front=0, arm_upper_back=95)

# Crawling: the body along the ground, legs dragged behind, arms pulling in front.
CRAWL_HIP = -0.42
CRAWL_A = {"torso": -78, "head": 60, "leg_upper_front": -78, "leg_lower_front": -8, "leg_upper_back": -84,
           "leg_lower_back": -4, "arm_upper_front": 120, "arm_lower_front": 30, "arm_upper_back": 150,
           "arm_lower_back": 10}
CRAWL_B = dict(CRAWL_A, arm_upper_front=150, arm_lower_front=10, arm_upper_back=120, arm_lower_back=30, head=56)
CRAWL_REACH = dict(CRAWL_A, torso=-68, head=50, arm_upper_front=100, arm_lower_front=-10, arm_upper_back=105)
CRAWL_SNAP = dict(CRAWL_A, torso=-82, head=70, arm_upper_front=160, arm_lower_front=20, arm_upper_back=160)


def hold_hip(duration, y):
    return {"hip": [(0, 0, y, "linear"), (duration, 0, y, "linear")]}


def move(duration, hit, start, windup, strike, sound, end=None, translate=None):
    """Wind-up, the blow at the hit time, a hold, back to the start pose."""
    end = end or start
    keys = [(0, start, mf.EASE), (hit * 0.6, windup, mf.EASE_IN), (hit, strike, mf.EASE_OUT),
            (hit + (duration - hit) * 0.35, strike, mf.EASE), (duration, end, "linear")]
    return mf.anim(duration, keys, [mf.ev(round(hit * 0.6, 4), "Sound", string=sound, float=0.6), mf.ev(hit, "Hit")],
                   translate=translate)


def shamble(duration, lean, arm):
    """The rig's run, slowed, with a heavy lean and the arms held out."""
    a = mf.run(duration, lean=lean, arm=arm)
    for bone, value in (("head", -18), ("arm_upper_front", 95), ("arm_upper_back", 80)):
        line = a["bones"].setdefault(bone, {}).setdefault("rotate", [])
        if not line:
            line.extend({"time": round(duration * i / 4, 4), "value": value} for i in range(5))
        else:
            for k in line:
                k["value"] = value + k["value"] * 0.25
    return a


def crawl(duration):
    a = mf.loop(duration, [CRAWL_A, CRAWL_B], translate={"hip": [(0, 0, CRAWL_HIP, "linear"),
                                                                (duration / 2, 0.02, CRAWL_HIP + 0.02, mf.EASE),
                                                                (duration, 0, CRAWL_HIP, "linear")]})
    a["events"] = [mf.ev(round(duration / 2, 4), "Step")]
    return a


def zombie_animations():
    a = {}
    a["Zombie-Walk"] = shamble(1.2, -16, 0.3)
    a["Zombie-Run"] = shamble(0.7, -24, 0.5)
    a["Zombie-Stand"] = mf.loop(2.0, [HUNCH, mf.with_(HUNCH, torso=-20, head=-26, arm_upper_front=88)])
    a["Zombie-Crawl"] = crawl(1.4)
    a["Zombie-Crawl-Stand"] = mf.loop(2.0, [CRAWL_A, dict(CRAWL_A, head=52)], translate=hold_hip(2.0, CRAWL_HIP))

    d, h = MOVES["Zombie-Attack1"]
    a["Zombie-Attack1"] = move(d, h, HUNCH, CLAW_BACK, CLAW_DOWN, "Swing")
    for name in ("Zombie-Crawler-Attack1", "Zombie-Crawler-Attack2"):
        d, h = MOVES[name]
        a[name] = move(d, h, CRAWL_A, CRAWL_SNAP, CRAWL_REACH, "Swing", translate=hold_hip(d, CRAWL_HIP))
    d, h = MOVES["Zombie-Attack2"]
    a["Zombie-Attack2"] = move(d, h, HUNCH, THROW_BACK, THROW_OUT, "Swing")
    d, h = MOVES["Zombie-Summon"]
    a["Zombie-Summon"] = move(d, h, HUNCH, CALL_UP, CALL_DOWN, "GhoulsRiseDirt")
    d, h = MOVES["Zombie-Slam"]
    a["Zombie-Slam"] = move(d, h, HUNCH, ug.FISTS_UP, ug.FISTS_DOWN, "Swing")
    d, h = MOVES["Zombie-Pounce"]
    keys = [(0, HUNCH, mf.EASE), (h * 0.45, CROUCH, mf.EASE_IN), (h * 0.75, LEAP, mf.EASE_OUT), (h, CLAW_DOWN, mf.EASE),
            (d, HUNCH, "linear")]
    air = [(0, 0, 0, "linear"), (h * 0.45, 0, -0.18, mf.EASE_IN), (h * 0.75, 0.3, 0.35, mf.EASE_OUT),
           (h, 0.5, 0, mf.EASE_IN), (d, 0.5, 0, "linear")]
    a["Zombie-Pounce"] = mf.anim(d, keys, [mf.ev(round(h * 0.45, 4), "Sound", string="Swing", float=0.6),
                                           mf.ev(h, "Hit")], translate={"hip": air})

    # Out of the ground: from below the feet, an arm first, then the body climbing up.
    buried = mf.with_(HUNCH, torso=-60, head=-30, arm_upper_front=170, arm_lower_front=10, arm_upper_back=140,
                      leg_upper_front=80, leg_lower_front=-120, leg_upper_back=70, leg_lower_back=-120)
    kneel = mf.with_(HUNCH, torso=-40, leg_upper_front=70, leg_lower_front=-110, leg_upper_back=10,
                     leg_lower_back=-100)
    a["Zombie-Rise-Up"] = mf.anim(RISE, [(0, buried, "linear"), (RISE * 0.4, buried, mf.EASE),
                                         (RISE * 0.75, kneel, mf.EASE), (RISE, HUNCH, "linear")],
                                  [mf.ev(0.0, "Sound", string="GhoulsRiseDirt", float=0.8)],
                                  translate={"hip": [(0, 0, -0.95, "linear"), (RISE * 0.4, 0, -0.45, mf.EASE_OUT),
                                                     (RISE * 0.75, 0, -0.2, mf.EASE), (RISE, 0, 0, "linear")]})
    # Knocked down onto the belly, then the first pull along the ground.
    a["Zombie-Deathinto-Crawl"] = mf.anim(
        TRANSITION, [(0, HUNCH, mf.EASE), (TRANSITION * 0.3, kneel, mf.EASE_IN), (TRANSITION * 0.65, CRAWL_SNAP, mf.EASE_OUT),
                     (TRANSITION, CRAWL_A, "linear")],
        [mf.ev(round(TRANSITION * 0.6, 4), "Sound", string="BodyFall", float=0.5)],
        translate={"hip": [(0, 0, 0, "linear"), (TRANSITION * 0.3, 0, -0.2, mf.EASE_IN),
                           (TRANSITION * 0.65, 0, CRAWL_HIP, mf.EASE_OUT), (TRANSITION, 0, CRAWL_HIP, "linear")]})
    flat = dict(CRAWL_A, torso=-90, head=80, arm_upper_front=175, arm_upper_back=170, arm_lower_front=0)
    a["Zombie-Crawl-Death"] = mf.anim(1.0, [(0, CRAWL_A, mf.EASE), (0.3, CRAWL_SNAP, mf.EASE_OUT), (0.7, flat, mf.EASE),
                                           (1.0, flat, "linear")],
                                      [mf.ev(0.6, "Sound", string="BodyFall", float=0.4)],
                                      translate={"hip": [(0, 0, CRAWL_HIP, "linear"), (0.7, 0, CRAWL_HIP - 0.08, mf.EASE),
                                                         (1.0, 0, CRAWL_HIP - 0.08, "linear")]})
    # Over the crawl on the hit track: keyed from the crawling pose, so the body stays down.
    flinch = dict(CRAWL_A, head=CRAWL_A["head"] + 18, torso=CRAWL_A["torso"] + 6)
    a["Zombie-Crawl-Hit-1"] = mf.anim(0.35, [(0, CRAWL_A, mf.EASE_OUT), (0.1, flinch, mf.EASE), (0.35, CRAWL_A, "linear")],
                                      translate=hold_hip(0.35, CRAWL_HIP))
    a["Zombie-Death"] = mf.death(1.2, forward=True, jolt=0.15)
    return a


# file: proportions (bone -> (scaleX, scaleY)) and set-up attachments. The spear ghouls carry the
# rig's spear, shield and helm; the big ghouls are the same body, larger.
FIGURES = {
    "zombie": ({}, {}),
    "zombie_tank": ({"root": (1.1, 1.1), "torso": (1.1, 1.05)}, {"weapon": "spear", "shield": "shield", "helm": "helm"}),
    "zombie_leader": ({"root": (1.7, 1.7), "torso": (1.25, 1.15)}, {}),
    "zombie_tank_leader": ({"root": (1.9, 1.9), "torso": (1.25, 1.15)},
                           {"weapon": "spear", "shield": "shield", "helm": "helm"}),
}


def main():
    limbs = ug.flesh_limbs()
    for kind, (proportions, setup) in FIGURES.items():
        mf.KINDS[kind] = (proportions, setup, zombie_animations)
        data = mf.skeleton(kind)
        for slot, own in limbs.items():
            data["skins"]["default"][slot] = own
        ug.write(kind, data)


if __name__ == "__main__":
    main()
