#!/usr/bin/env python3
"""The scripted showcase clips of giants, undead, casters and missiles: their actors, effects
and start positions as our own scene data. Writes them into the armory's showcase template
(the clip list stays in name order) and offers them to the other stages that show them
(the skin shop). Running it again rewrites the same objects."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SHOWCASE = os.path.join(HERE, "..", "..", "assets", "templates", "armory", "Showcase.template")

# The stage: a clip's local units are 0.42 of the showcase's, its ground at the backdrop's grass.
STAGE_POSITION = [0, -1.5, 0]
STAGE_SCALE = 0.42
FIGURE = 1.75  # a figure's scale in the clip's units
LINE = "Assets/Resources_moved/lightning/LightningLine.template"


def figure(name, skeleton, at, animation="Stand", facing=1, order=-5, scale=FIGURE):
    return {"name": name, "position": [at[0], at[1], 0], "scale": [facing * scale, scale, scale], "components": [
        {"type": "SkeletonGraphic", "fields": {"skeleton": "Assets/Skeletons/%s.skeleton.json" % skeleton,
                                               "animation": animation, "sortingOrder": order}}]}


def fades(seconds):
    """Hides its object this long after it is shown: a burst that plays when shown."""
    return {"type": "SetInActiveAfterTime", "fields": {"secondsToWait": seconds}}


def shapes(name, parts, at=(0, 0), order=-4, active=False, fade=None):
    node = {"name": name, "position": [at[0], at[1], -0.05], "components": [
        {"type": "ShapeRenderer", "fields": {"sortingOrder": order, "shapes": parts}}]}
    if fade:
        node["components"].append(fades(fade))
    if not active:
        node["active"] = False
    return node


def circle(x, y, r, color):
    return {"kind": "circle", "points": [[x, y]], "radius": r, "color": color}


def polygon(points, color):
    return {"kind": "polygon", "points": [list(p) for p in points], "color": color}


def capsule(a, b, r, color):
    return {"kind": "capsule", "points": [list(a), list(b)], "radius": r, "color": color}


def dust(name, color="#b9a27aff"):
    return shapes(name, [circle(-0.45, 0.1, 0.22, color), circle(0.0, 0.18, 0.3, color), circle(0.45, 0.1, 0.22, color),
                         polygon([(-0.8, 0), (-0.3, 0.12), (0.3, 0.12), (0.8, 0)], "#8f7a58ff")], fade=0.6)


def dirt(name):
    return shapes(name, [circle(-0.35, 0.02, 0.14, "#6b4a2eff"), circle(0.3, 0.05, 0.12, "#7a5636ff"),
                         polygon([(-0.7, -0.05), (-0.2, 0.14), (0.25, 0.17), (0.75, -0.05)], "#5a3d24ff"),
                         circle(-0.1, 0.34, 0.07, "#6b4a2eff"), circle(0.2, 0.42, 0.06, "#7a5636ff")])


def flash(name, color, glow):
    return shapes(name, [circle(0, 0.5, 0.55, glow), circle(0, 0.5, 0.3, color)], order=-3, fade=0.5)


def arrow(name):
    # Points along +x: the clip turns it to its velocity.
    return shapes(name, [capsule((-0.4, 0), (0.35, 0), 0.025, "#7a4a22ff"), polygon([(0.33, -0.07), (0.5, 0), (0.33, 0.07)], "#c8ccd4ff"),
                         polygon([(-0.42, 0), (-0.5, 0.08), (-0.3, 0.02)], "#e8e8e8ff"),
                         polygon([(-0.42, 0), (-0.5, -0.08), (-0.3, -0.02)], "#e8e8e8ff")], order=-2)


def marker(name, at):
    return {"name": name, "position": [at[0], at[1], 0]}


def bolt(name):
    return {"name": name, "active": False, "components": [fades(0.5), {"type": "Lightning", "fields": {
        "MolniyaLych": LINE, "SortingLayer": "Default", "OrderLayer": 20, "HasLoop": True,
        "MaxTimeLifeLightning": 0.5, "DeltaTimeNextSubLightning": 0.09, "MaxTimeLifeSubLightning": 0.22,
        "ColorLightning": [0.55, 0.7, 1, 1], "QuantityIterations": 5, "OffsetLine": 0.3,
        "ProbabilityAdditionalLightning": 0.3, "AngleAdditionalLightning": 25, "LengthScaleAdditionalLightning": 0.7,
        "WidthLightning": 0.08, "WidthLightningGlow": 0.25}}]}


def crack(name, root):
    lines = [{"name": "SubCrack%d" % i, "components": [{"type": "LineRenderer", "fields": {
        "sortingOrder": -3, "useWorldSpace": True, "startWidth": 0.03, "endWidth": 0.01, "startColor": "#3a2a1aff", "endColor": "#3a2a1aff"}}]} for i in range(1, 7)]
    return {"name": name, "active": False, "children": lines, "components": [
        {"type": "LineRenderer", "fields": {"sortingOrder": -3, "startWidth": 0.06, "endWidth": 0.02, "useWorldSpace": True,
                                            "startColor": "#3a2a1aff", "endColor": "#3a2a1aff"}},
        {"type": "EarthquakeEffect", "fields": {"upDownVariance": 0.15}}]}


def clip(value, name, children, kind, fields):
    """`fields` names objects by their path below the clip; refs are made from them."""
    return value, name, children, kind, fields


def clips():
    out = []
    out.append(clip(0, "GiantAttack", [
        figure("Zazevovaro2", "zazevovaro", (-0.75, 0.57), order=-7),
        figure("Giant", "giant", (2.4, 0), facing=-1, order=-6),
        figure("Zazevovaro1", "zazevovaro", (-2, -0.32), order=-4),
        dust("GroundSlam"), crack("Crack", None), marker("CrackEnd", (-3.5, 0))],
        "GiantAttack", {"giant": "Giant", "zazevovaro1": "Zazevovaro1", "zazevovaro2": "Zazevovaro2",
                        "earthquakeEffect": "Crack", "groundSlam": "GroundSlam", "scalerenderPoint": "CrackEnd"}))
    out.append(clip(1, "DeadToSpawn", [
        figure("Giant", "giant", (1.6, 0), facing=-1, order=-6),
        figure("Zazevovaro", "zazevovaro", (-0.3, 0), order=-5),
        figure("Zombie", "zombie", (-0.3, 0), facing=-1, order=-5, animation="Zombie-Stand"),
        figure("Raruzeze", "raruzeze", (-2, 0), order=-4),
        dirt("DirtRise"), dust("GroundSlam")],
        "DeadToSpawn", {"killeder": "Zazevovaro", "zombie": "Zombie", "killer": "Giant", "raruzeze": "Raruzeze",
                        "DirtRise": "DirtRise", "GroundSlam": "GroundSlam"}))
    out.append(clip(3, "DorururuSpawn", [
        figure("Dorururu", "dorururu", (0.6, 0), facing=-1, order=-6),
        figure("Minion1", "minion", (0, 0), facing=-1, order=-7),
        figure("Minion2", "minion", (0, 0), facing=-1, order=-4),
        figure("Zazevovaro", "zazevovaro", (-6, 0), order=-5),
        flash("SpawnMinion", "#d8b0ffcc", "#a070e060"), flash("Stun", "#fff0a0dd", "#ffd04060")],
        "DorururuSpawn", {"dorururu": "Dorururu", "sword": "Zazevovaro", "minion1": "Minion1", "minion2": "Minion2",
                          "SpawmMinion": "SpawnMinion", "DorururuStun": "Stun"}))
    out.append(clip(5, "ArcherShot", [
        figure("Archer", "archer", (-3, 0), order=-5),
        figure("Zazevovaro", "zazevovaro", (3, 0), facing=-1, order=-5),
        arrow("Arrow"), marker("Release", (-3, 0.85))],
        "ArcherShot", {"archer": "Archer", "sword": "Zazevovaro", "arrow": "Arrow", "arrowPosition": "Release"}))
    out.append(clip(7, "VesparoParry", [
        figure("Archer", "archer", (-3, 0), order=-5),
        figure("Vesparo", "vesparo", (3, 0), facing=-1, order=-5),
        arrow("Arrow"), marker("Release", (-3, 0.85))],
        "VesparoParry", {"archer": "Archer", "shadow": "Vesparo", "arrow": "Arrow", "arrowPosition": "Release"}))
    out.append(clip(8, "NoktarisShot", [
        shapes("Shadow", [polygon([(-0.5, 0), (-0.3, 0.06), (0.3, 0.06), (0.5, 0), (0.3, -0.06), (-0.3, -0.06)], "#00000040")],
               at=(-3, 0), order=-8, active=True),
        figure("Noktaris", "noktaris", (-3, 2), order=-5, animation="Noktaris-Flap"),
        figure("Zazevovaro", "zazevovaro", (3, 0), facing=-1, order=-5),
        arrow("Arrow"), marker("Release", (-3, 2.9))],
        "NoktarisShot", {"noktaris": "Noktaris", "sword": "Zazevovaro", "shadow": "Shadow", "arrow": "Arrow",
                         "arrowPosition": "Release"}))
    out.append(clip(9, "Voltaic", [
        figure("Zazevovaro", "zazevovaro", (-2.5, 0.25), order=-7),
        figure("Giant", "giant", (2, 0), facing=-1, order=-6),
        figure("Raruzeze", "raruzeze", (-2, 0), order=-5),
        bolt("Strike1"), bolt("Strike2"),
        shapes("Ground1", [polygon([(-0.5, 0), (-0.2, 0.08), (0.2, 0.08), (0.5, 0), (0.2, -0.08), (-0.2, -0.08)], "#2a2a3aaa")], order=-8),
        shapes("Ground2", [polygon([(-0.5, 0), (-0.2, 0.08), (0.2, 0.08), (0.5, 0), (0.2, -0.08), (-0.2, -0.08)], "#2a2a3aaa")], order=-8),
        flash("Spark1", "#e0f0ffdd", "#7fb0ff60"), flash("Spark2", "#e0f0ffdd", "#7fb0ff60"), dust("GroundSlam")],
        "Voltaic", {"giant": "Giant", "raruzeze": "Raruzeze", "sword": "Zazevovaro", "LigthingSpellStrike": "Strike1",
                    "LightingGround": "Ground1", "LightingSpark": "Spark1", "LigthingSpellStrike2": "Strike2",
                    "LightingGround2": "Ground2", "LightingSpark2": "Spark2", "groundSlam": "GroundSlam"}))
    out.append(clip(14, "AshenGiantShot", [
        figure("AshenGiant", "ashen_giant", (-5, 0), order=-6, animation="Ashen-Giant-Catapult-Stand"),
        figure("Zazevovaro", "zazevovaro", (5, 0), facing=-1, order=-5),
        shapes("Rock", [circle(0, 0, 0.26, "#5a5048ff"), circle(-0.07, 0.07, 0.1, "#7a7068ff")], order=-2),
        marker("Release", (-4.6, 2.7)),
        shapes("Impact", [circle(0, 0, 0.45, "#c0b0a080"), circle(0.15, 0.1, 0.15, "#6a6058ff"), circle(-0.2, -0.05, 0.12, "#6a6058ff")],
               order=-2, fade=0.5)],
        "AshenGiantShot", {"archer": "AshenGiant", "sword": "Zazevovaro", "arrow": "Rock", "arrowPosition": "Release",
                           "effect": "Impact"}))
    archers = [("Archer1", (-2.4, 0), -5), ("Archer2", (-3.4, 0.35), -7), ("Archer3", (-4.4, -0.3), -4)]
    out.append(clip(21, "ZozodoShot",
        [figure(n, "archer", at, order=o) for n, at, o in archers] +
        [figure("Zazevovaro", "zazevovaro", (3, 0), facing=-1, order=-5)] +
        [arrow("Arrow%d" % (i + 1)) for i in range(len(archers))],
        "ZozodoShot", {"sword": "Zazevovaro", "archers": [n for n, _, _ in archers],
                       "arrows": ["Arrow%d" % (i + 1) for i in range(len(archers))]}))
    return out


PATH_LISTS = {"ZozodoShot": ("archers", "arrows")}


def node(entry, root, position=None, scale=STAGE_SCALE):
    """The clip's object; `root` is the path of the player's object in refs ("" in its template);
    a smaller stage gives its own ground height and scale."""
    value, name, children, kind, fields = entry
    base = (root + "/" if root else "") + name
    kids = []
    for c in children:
        c = json.loads(json.dumps(c))
        for comp in c.get("components", []):
            if comp["type"] == "EarthquakeEffect":
                comp["fields"]["lineRenderer"] = {"ref": base + "/" + c["name"]}
        kids.append(c)
    f = {}
    for key, path in fields.items():
        if key in PATH_LISTS.get(kind, ()):
            f[key] = path  # paths below the clip object
        else:
            f[key] = {"ref": base + "/" + path}
    f["baseAnimation"] = {"ref": root}
    return {"name": name, "active": False, "position": position or STAGE_POSITION,
            "scale": [scale, scale, scale], "children": kids,
            "components": [{"type": kind, "fields": f}]}


def clips_named(*names):
    return [e for e in clips() if e[1] in names]


def place(stage, entries, root, names_key="clipNames", paths_key="clipPaths", lists=True):
    """Puts the clips into a stage (a player's object): replaces objects of the same name, keeps
    the clip list in name order and adds the clips to the play list."""
    by_name = {e[1]: e for e in entries}
    stage["children"] = [c for c in stage["children"] if c["name"] not in by_name]
    stage["children"].extend(node(e, root) for e in entries)
    fields = next(c for c in stage["components"] if c["type"] == "BaseAnimation")["fields"]
    keys = [(names_key, paths_key)] + ([("listNames", "listPaths")] if lists else [])
    for nk, pk in keys:
        pairs = dict(zip(fields.get(pk, []), fields.get(nk, [])))
        for value, name, *_ in entries:
            pairs[name] = value
        ordered = sorted(pairs.items(), key=lambda p: (p[1], p[0]))
        fields[nk] = [v for _, v in ordered]
        fields[pk] = [n for n, _ in ordered]


def main():
    with open(SHOWCASE) as f:
        stage = json.load(f)
    place(stage, clips(), "")
    with open(SHOWCASE, "w") as f:
        json.dump(stage, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(SHOWCASE))


if __name__ == "__main__":
    main()
