#!/usr/bin/env python3
"""Writes the big undead figures on the shared rig (make_figures.py):

- assets/skeletons/undead_giant.skeleton.json: the stone giant, a big rotten body in stone plates
  with a bone club;
- assets/skeletons/undead_tul_giant.skeleton.json: the giant Tul, the same body without plates and
  a small horned Tul riding on its shoulders;
- assets/skeletons/undead_tul.skeleton.json: the Tul, a tall rotten knight with a scythe.

The blows land where the online match times them from the animation's length: a plain blow at
half of it, the knock-up at a fifth, the earthquake and the summon at three quarters. Lengths
are whole multiples of 1/4 s or 1/5 s so both clocks agree on the same 1/4096 tick.

Run: tools/catalog_art/make_undead_giant.py  (rewrites the JSON files; commit them).
"""
import json
import os

import make_figures as mf

FLESH = "4f5a46ff"   # rotten grey-green
BONE = "d8d2bcff"
STONE = "77746cff"
STONE_DARK = "57544dff"
EYE = "b8e04aff"
RUST = "6d4a33ff"

# name: (length, hit time) in seconds.
BIG_MOVES = {
    "Zombie-Stone-Attack1": (2.0, 1.0), "Zombie-Stone-Slam": (2.5, 0.5), "Zombie-Stone-Quake": (2.0, 1.5),
    "Giant-Rider-Attack": (2.0, 1.0), "Giant-Rider-Slam": (2.5, 0.5), "Giant-Rider-Quake": (2.0, 1.5),
    "Giant-Rider-Summon": (2.0, 1.5),
}
TUL_MOVES = {"Zombie-Tul-Attack1": (1.5, 0.75), "Zombie-Tul-Attack2": (1.5, 0.75), "Zombie-Tul-Slam": (1.25, 0.25)}

SLUMP = mf.with_(mf.STAND, torso=-10, head=-12, arm_upper_front=30, arm_lower_front=10, arm_upper_back=18,
                 arm_lower_back=12)
CLUB_UP = mf.with_(mf.OVERHEAD_UP, torso=14, head=-6)
CLUB_DOWN = mf.with_(mf.OVERHEAD_DOWN, torso=-38)
# Both fists raised over the head, then driven into the ground in front.
FISTS_UP = mf.with_(mf.STAND, torso=16, head=10, arm_upper_front=185, arm_lower_front=20, arm_upper_back=175,
                    arm_lower_back=20, leg_upper_front=10, leg_upper_back=-14)
FISTS_DOWN = mf.with_(mf.STAND, torso=-46, head=-16, arm_upper_front=60, arm_lower_front=-5, arm_upper_back=52,
                      arm_lower_back=-5, leg_upper_front=42, leg_lower_front=-40, leg_upper_back=-30)
# The earthquake: a leg lifted high and stamped down.
STAMP_UP = mf.with_(mf.STAND, torso=8, leg_upper_front=95, leg_lower_front=-85, arm_upper_front=70,
                    arm_upper_back=-50, head=8)
STAMP_DOWN = mf.with_(mf.STAND, torso=-14, leg_upper_front=24, leg_lower_front=-8, arm_upper_front=40,
                      arm_upper_back=-30, head=-10)
# The summon: arms spread and lifted, then thrown down at the ground.
CALL_UP = mf.with_(mf.STAND, torso=10, head=18, arm_upper_front=140, arm_lower_front=-30, arm_upper_back=-140,
                   arm_lower_back=30)
CALL_DOWN = mf.with_(mf.STAND, torso=-24, head=-14, arm_upper_front=40, arm_lower_front=-10, arm_upper_back=-40,
                     arm_lower_back=10, leg_upper_front=20, leg_upper_back=-20)


def move(duration, hit, windup, strike, sound):
    """Wind-up, the blow at the hit time, a hold, back to the slump."""
    keys = [(0, SLUMP, mf.EASE), (hit * 0.6, windup, mf.EASE_IN), (hit, strike, mf.EASE_OUT),
            (hit + (duration - hit) * 0.35, strike, mf.EASE), (duration, SLUMP, "linear")]
    return mf.anim(duration, keys, [mf.ev(round(hit * 0.6, 4), "Sound", string=sound, float=0.8), mf.ev(hit, "Hit")])


def shamble(duration, lean):
    """A dragging walk: the run with a heavy lean and hanging arms."""
    a = mf.run(duration, lean=lean, arm=0.35)
    for line in a["bones"].get("head", {}).get("rotate", []):
        line["value"] = -10
    return a


def big_animations(prefix, attack, slam, quake, summon=None):
    a = {}
    d, h = BIG_MOVES[attack]
    a[attack] = move(d, h, CLUB_UP, CLUB_DOWN, "Swing")
    d, h = BIG_MOVES[slam]
    a[slam] = move(d, h, FISTS_UP, FISTS_DOWN, "Swing")
    d, h = BIG_MOVES[quake]
    a[quake] = move(d, h, STAMP_UP, STAMP_DOWN, "giant-wind-up-earthquake")
    if summon:
        d, h = BIG_MOVES[summon]
        a[summon] = move(d, h, CALL_UP, CALL_DOWN, "GhoulsRiseDirt")
    a[prefix + "-Walk"] = shamble(1.3, -12)
    a[prefix + "-Death"] = mf.death(2.2, forward=True, jolt=0.3)
    return a


def stone_giant_animations():
    a = big_animations("Zombie-Stone", "Zombie-Stone-Attack1", "Zombie-Stone-Slam", "Zombie-Stone-Quake")
    a["Zombie-Stone-Stand"] = mf.loop(2.4, [SLUMP, mf.with_(SLUMP, torso=-12, head=-16)])
    return a


def tul_giant_animations():
    a = big_animations("Giant-Rider", "Giant-Rider-Attack", "Giant-Rider-Slam", "Giant-Rider-Quake",
                       "Giant-Rider-Summon")
    a["Giant-Rider-1"] = mf.loop(2.4, [SLUMP, mf.with_(SLUMP, torso=-8, head=-6, arm_upper_front=36)])
    return a


def tul_animations():
    a = {}
    for name in ("Zombie-Tul-Attack1", "Zombie-Tul-Attack2"):
        d, h = TUL_MOVES[name]
        a[name] = move(d, h, mf.OVERHEAD_UP, mf.OVERHEAD_DOWN, "Swing")
    d, h = TUL_MOVES["Zombie-Tul-Slam"]
    a["Zombie-Tul-Slam"] = move(d, h, FISTS_UP, FISTS_DOWN, "Swing")
    a["Zombie-Tul-Walk2"] = shamble(1.0, -8)
    a["Zombie-Tul-Stand"] = mf.loop(2.0, [SLUMP, mf.with_(SLUMP, head=-4)])
    a["Zombie-Tul-Death"] = mf.death(1.6, forward=True, jolt=0.2)
    return a


def flesh_limbs():
    """The rig's limbs and body in rotten flesh instead of ink."""
    out = {}
    for slot, bone, _ in mf.SLOTS:
        if bone.startswith(("arm_", "leg_")):
            length = mf.bone_length(bone)
            out[slot] = {"limb": mf.shape(mf.capsule((0, 0), (length, 0), mf.LIMB * 1.15, FLESH)),
                         "shin": mf.shape(mf.capsule((0, 0), (length, 0), mf.LIMB * 1.15, FLESH),
                                          mf.capsule((length, 0), (length + 0.01, 0.07), mf.LIMB, FLESH))}
    out["torso"] = {"torso": mf.shape(mf.capsule((0, 0), (0.34, 0), mf.LIMB * 1.5, FLESH),
                                      mf.capsule((0.08, -0.02), (0.2, 0.03), 0.012, BONE))}
    out["head"] = {"head": mf.shape({"kind": "circle", "center": [0.13, 0], "radius": 0.12, "color": FLESH},
                                    {"kind": "circle", "center": [0.16, 0.07], "radius": 0.022, "color": EYE})}
    return out


STONE_PLATES = mf.shape(mf.poly([(0.02, -0.1), (0.3, -0.12), (0.34, 0.1), (0.04, 0.12)], STONE),
                        mf.poly([(0.1, -0.05), (0.22, -0.07), (0.24, 0.02), (0.12, 0.04)], STONE_DARK))
STONE_HELM = mf.shape(mf.poly([(0.1, -0.14), (0.28, -0.12), (0.3, 0.1), (0.18, 0.15), (0.1, 0.13)], STONE),
                      {"kind": "circle", "center": [0.17, 0.07], "radius": 0.022, "color": EYE})
BONE_CLUB = mf.shape(mf.capsule((0, -0.05), (0, 0.32), 0.03, BONE), mf.capsule((0, 0.32), (0, 0.6), 0.075, BONE),
                     {"kind": "circle", "center": [0, 0.62], "radius": 0.08, "color": BONE})
# The Tul riding on the giant's shoulders: a small hunched figure with a horned helm, drawn on
# the head slot above and behind the giant's own head.
RIDER = mf.shape(mf.capsule((0.24, -0.04), (0.46, -0.06), 0.03, FLESH),
                 {"kind": "circle", "center": [0.52, -0.07], "radius": 0.06, "color": FLESH},
                 mf.poly([(0.5, -0.13), (0.64, -0.2), (0.56, -0.08)], BONE),
                 mf.poly([(0.5, -0.01), (0.64, 0.04), (0.56, -0.05)], BONE),
                 mf.capsule((0.3, -0.05), (0.36, 0.1), 0.022, FLESH))
TUL_HELM = mf.shape(mf.poly([(0.12, -0.13), (0.27, -0.12), (0.28, 0.1), (0.12, 0.13)], RUST),
                    mf.poly([(0.22, -0.12), (0.38, -0.2), (0.26, -0.05)], BONE),
                    mf.poly([(0.22, 0.1), (0.38, 0.18), (0.26, 0.04)], BONE))
SCYTHE = mf.shape(mf.capsule((0, -0.3), (0, 0.7), 0.016, mf.WOOD),
                  mf.poly([(0, 0.7), (0.34, 0.6), (0.42, 0.46), (0.28, 0.56), (0, 0.62)], mf.STEEL))


def write(kind, data):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletons")
    path = os.path.join(root, kind + ".skeleton.json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1, separators=(",", ":"))
        f.write("\n")
    print("wrote", os.path.relpath(path))


def main():
    limbs = flesh_limbs()
    mf.KINDS["undead_giant"] = ({"root": (2.3, 2.3), "torso": (1.3, 1.2)}, {"weapon": "bone_club", "bag": "plates",
                                                                             "helm": "stone_helm"},
                                stone_giant_animations)
    mf.OWN_ATTACHMENTS["undead_giant"] = dict(limbs, weapon={"bone_club": BONE_CLUB}, bag={"plates": STONE_PLATES},
                                              helm={"stone_helm": STONE_HELM, "rider": RIDER})
    mf.KINDS["undead_tul"] = ({"root": (1.25, 1.25), "torso": (1.05, 1.1)}, {"weapon": "scythe", "helm": "tul_helm"},
                              tul_animations)
    mf.OWN_ATTACHMENTS["undead_tul"] = dict(limbs, weapon={"scythe": SCYTHE}, helm={"tul_helm": TUL_HELM})
    mf.KINDS["undead_tul_giant"] = ({"root": (2.3, 2.3), "torso": (1.3, 1.2)}, {"weapon": "bone_club", "helm": "rider"},
                                    tul_giant_animations)
    mf.OWN_ATTACHMENTS["undead_tul_giant"] = dict(limbs, weapon={"bone_club": BONE_CLUB}, helm={"rider": RIDER})
    for kind in ("undead_giant", "undead_tul_giant", "undead_tul"):
        data = mf.skeleton(kind)
        # The flesh limbs replace the rig's ink ones.
        for slot, own in limbs.items():
            data["skins"]["default"][slot] = own
        write(kind, data)


if __name__ == "__main__":
    main()
