#!/usr/bin/env python3
"""Adds to the kinds' skeletons what the unit showcase's clips of giants, undead, casters and
missiles play: named animations made from the kind's own poses, the skins' club and helmet,
the minions' kit and the green zombie skin. Run after the figure generators; it only adds
what is missing, so running it twice changes nothing."""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "skeletons")

# kind -> new animation -> the kind's animation it is made from
ANIMATIONS = {
    "zazevovaro": {"Zazevovaro-Run": "Run", "Zazevovaro-Stand1": "Stand", "Generic-Fallback": "Knockdown",
                   "Hit-Head-Butt": "Hit-Head-Front-Big-1"},
    "minion": {"Zazevovaro-Run": "Run", "Zazevovaro-Stand1": "Stand"},
    "raruzeze": {"Raruzeze-Run": "Run", "Raruzeze-Stand1": "Stand", "Raruzeze-Attack1a": "Raruzeze-Attack2",
                 "Generic-Fallback": "Knockdown"},
    "giant": {"Giant-Stand": "Stand", "Giant-Walk": "Walk"},
    "zombie": {"Zombie-Death1": "Zombie-Death"},
    "dorururu": {"Dorururu-Stand": "Stand"},
    "archer": {"Rodurivu-Draw": "attack1"},
    "noktaris": {"Rodurivu-Draw": "attack1"},
}


def poly(points, color):
    return {"kind": "polygon", "points": [list(p) for p in points], "color": color}


def shape(*parts):
    return {"type": "shape", "parts": list(parts)}


def capsule(a, b, r, color):
    return {"kind": "capsule", "from": list(a), "to": list(b), "radius": r, "color": color}


def club(head, band):
    return shape(capsule((0, -0.05), (0, 0.3), 0.03, "6b4a2aff"), capsule((0, 0.3), (0, 0.62), 0.075, head),
                 capsule((-0.07, 0.42), (0.07, 0.46), 0.02, band), capsule((-0.07, 0.52), (0.07, 0.56), 0.02, band))


def helm(color, crest):
    return shape(poly([(0.1, -0.14), (0.28, -0.11), (0.3, 0.06), (0.2, 0.15), (0.1, 0.14)], color),
                 poly([(0.22, 0.12), (0.3, 0.08), (0.38, 0.2), (0.27, 0.22)], crest))


# kind -> slot -> attachment name -> shape
ATTACHMENTS = {
    "giant": {
        "weapon": {"skins/bone/giant/giant_club_bone-3": club("e8e2d0ff", "8a8270ff"),
                   "skins/voltaic/giant-voltaic/giant_club_volt-3": club("3a4a7aff", "7fe0ffff")},
        "giant-helm": {"skins/bone/giant/giant_helm_bone-3": helm("e8e2d0ff", "6a6a5aff"),
                       "skins/voltaic/giant-voltaic/giant_helm_volt-3": helm("2e3a66ff", "7fe0ffff")},
    },
    "minion": {
        "helm": {"upgrades/minionhelm": helm("6f7f8fff", "c0392bff")},
        "weapon": {"upgrades/minionsword": shape(poly([(-0.016, 0.05), (0.016, 0.05), (0.012, 0.36), (0, 0.41), (-0.012, 0.36)], "c8ccd4ff"),
                                                 capsule((-0.05, 0.05), (0.05, 0.05), 0.014, "d4a93aff"))},
    },
}

# kind -> new slot, drawn over the slot it follows
SLOTS = {"giant": [("giant-helm", "head", "helm")]}

GREEN = {"torso": "5f7a3aff", "head": "6f8f3fff"}


def green_skin(default):
    """The zombie's own attachments in a sicklier green, for the risen dead."""
    skin = {}
    for slot, colour in GREEN.items():
        for name, attachment in default.get(slot, {}).items():
            a = copy.deepcopy(attachment)
            if a.get("parts"):
                a["parts"][0]["color"] = colour
            skin.setdefault(slot, {})[name] = a
    return skin


def add(kind, data):
    anims = data["animations"]
    for name, source in ANIMATIONS.get(kind, {}).items():
        if name not in anims and source in anims:
            anims[name] = copy.deepcopy(anims[source])
    data["animations"] = dict(sorted(anims.items()))
    for slot, bone, after in SLOTS.get(kind, []):
        names = [s["name"] for s in data["slots"]]
        if slot not in names:
            data["slots"].insert(names.index(after) + 1, {"name": slot, "bone": bone})
    for slot, attachments in ATTACHMENTS.get(kind, {}).items():
        own = data["skins"]["default"].setdefault(slot, {})
        for name, a in attachments.items():
            own.setdefault(name, a)
    if kind == "zombie" and "Zombie-Green" not in data["skins"]:
        data["skins"]["Zombie-Green"] = green_skin(data["skins"]["default"])


def main():
    for kind in sorted(set(ANIMATIONS) | set(ATTACHMENTS)):
        path = os.path.join(ROOT, kind + ".skeleton.json")
        with open(path) as f:
            text = f.read()
        data = json.loads(text)
        add(kind, data)
        compact = True
        out = json.dumps(data, indent=1, separators=(",", ":") if compact else None)
        if out + "\n" != text:
            with open(path, "w") as f:
                f.write(out + "\n")
            print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
