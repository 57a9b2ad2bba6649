#!/usr/bin/env python3
"""Writes the giant boss level's content: the breaking statue (its rubble animator, dust
particles and the two stone giants hidden inside), the sky and hills whose animators darken
for the giant's arrival, the level template "Level12", the fade overlay at "Assets/FadeOutIn"
and the closing scene's figure animations ("Giant-Stunned", "Giant-Grabbng-Raruzeze",
"Raruzeze-Lifted"). Running it twice changes nothing."""
import copy
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
T = ROOT / "assets" / "templates"
SK = ROOT / "assets" / "skeletons"


def write(path, data):
    text = json.dumps(data, indent=1) + "\n"
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
        print("wrote", path.relative_to(ROOT))


def poly(points, color):
    return {"kind": "polygon", "points": [list(p) for p in points], "color": color}


def shapes(name, parts, order=0, active=True, position=None):
    o = {"name": name, "components": [{"type": "ShapeRenderer", "fields": {
        "sortingLayerName": "Stage", "sortingOrder": order, "shapes": parts}}]}
    if not active:
        o["active"] = False
    if position:
        o["position"] = list(position)
    return o


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [list(k) for k in keys]}


# Rubble: the statue's stones, standing at first, tumbling apart on "BreakApart".
STONES = [
    ("StoneBase", [(-0.9, 0), (0.9, 0), (0.9, 0.7), (-0.9, 0.7)], "#6b6862ff", (-1.4, -0.2, -40)),
    ("StoneBody", [(-0.5, 0.7), (0.5, 0.7), (0.45, 2.1), (-0.45, 2.1)], "#8d8a84ff", (1.6, -1.4, 70)),
    ("StoneChest", [(-0.45, 2.1), (0.45, 2.1), (0.35, 2.7), (-0.35, 2.7)], "#a9a59dff", (-2.2, -2.2, 120)),
    ("StoneHead", [(-0.24, 2.7), (0.24, 2.7), (0.24, 3.1), (-0.24, 3.1)], "#a9a59dff", (2.6, -2.9, -160)),
]


def breaking_statue():
    base = json.loads((T / "structures" / "EnemyStatue.template").read_text())
    statue = copy.deepcopy(base)
    statue["name"] = "GiantBossStatue"
    rubble_curves = []
    for name, _, _, (dx, dy, rot) in STONES:
        rubble_curves += [curve(name, "position.x", [(0, 0), (1.2, dx)]),
                          curve(name, "position.y", [(0, 0), (0.4, 0.5), (1.2, dy / 3)]),
                          curve(name, "rotation.z", [(0, 0), (1.2, rot)])]
    rubble = {
        "name": "Rubble", "active": False,
        "components": [{"type": "Animator", "fields": {
            "clips": [{"name": "Stand", "length": 1, "loop": True, "curves": []},
                      {"name": "BreakApart", "length": 1.2, "loop": False, "curves": rubble_curves}],
            "states": [{"name": "Stand", "clip": "Stand"}, {"name": "BreakApart", "clip": "BreakApart"}],
            "transitions": [{"from": "", "trigger": "BreakApart", "to": "BreakApart"}]}}],
        "children": [shapes(n, [poly(p, c)], order=2) for n, p, c, _ in STONES],
    }
    dust = {"name": "Dust", "active": False, "position": [0, 1.2, 0], "components": [{"type": "ParticleSystem", "fields": {
        "sortingLayerName": "Foreground", "sortingOrder": 3,
        "settings": {"duration": 2.0, "looping": False, "playOnAwake": True, "startLifetime": [0.8, 1.8],
                     "startSpeed": [1.5, 4.5], "startSize": [0.08, 0.22], "startColor": "#8d8a84ff", "gravity": 4.0,
                     "space": "world", "maxParticles": 200, "rateOverTime": 0, "bursts": [[0, 120], [0.3, 60]],
                     "shapeRadius": 0.8, "arc": 3.1, "arcCenter": 1.5707963, "drag": 0.3}}}]}
    # Two stone giants step out of the broken statue; they only stand there, as a picture.
    giants = [{"name": "StoneGiant%d" % i, "active": False, "position": [x, 0, 0], "scale": [0.7, 0.7, 1],
               "template": "units/Giant"} for i, x in ((1, -0.6), (2, 0.7))]
    statue["children"] = statue["children"] + [rubble, dust] + giants
    return statue


def darkening(base_name, name, trigger, color):
    data = json.loads((T / "backgrounds" / (base_name + ".template")).read_text())
    data["name"] = name
    paths = [c["name"] for c in data.get("children", [])]
    curves = []
    for p in paths:
        for ch, v in zip("rgb", color):
            curves.append(curve(p, "color." + ch, [(0, 1), (3, v)]))
    data["components"] = [c for c in data.get("components", []) if c.get("type") != "Animator"] + [
        {"type": "Animator", "fields": {
            "clips": [{"name": "Calm", "length": 1, "loop": True, "curves": []},
                      {"name": trigger, "length": 3, "loop": False, "curves": curves}],
            "states": [{"name": "Calm", "clip": "Calm"}, {"name": trigger, "clip": trigger}],
            "transitions": [{"from": "", "trigger": trigger, "to": trigger}]}}]
    return data


def level():
    src = json.loads((T / "levels" / "Level3RodurivuTutorial.template").read_text())
    fields = src["components"][0]["fields"]
    f = {
        "title": "giant_level_title",
        "description": "giant_level_description",
        "toWin": "giant_level_to_win",
        "tip": "giant_level_tip",
        "winMessage": "giant_level_win",
        "levelType": 0,
        "goldDistrubtionType": 0,
        "additionalMaxPopulation": 150,
        "backgroundMusic": "music/BattleTheme.mp3",
        "giantBossMusic": "music/GiantBossTheme.mp3",
        "friendlyTeam": {"statue": "structures/FriendlyStatue", "statueHealth": 15000, "startingGold": 6000,
                         "unitTypes": [6, 1, 2, 3, 4, 5],
                         "startingUnits": [6] * 6 + [1] * 4 + [3] * 4 + [2] * 30 + [5] * 18,
                         "aiAttackMilitaryPopulationTarget": 24,
                         "buildTargets": [{"unitType": 6, "numberOfUnit": 7}, {"unitType": 5, "numberOfUnit": 8},
                                          {"unitType": 2, "numberOfUnit": 12}, {"unitType": 1, "numberOfUnit": 4},
                                          {"unitType": 3, "numberOfUnit": 4}]},
        "enemyTeam": {"statue": "structures/GiantBossStatue", "statueHealth": 1200, "startingGold": 300,
                      "unitTypes": [6, 1, 2, 3], "startingUnits": [6, 6, 1, 1, 2],
                      "aiAttackMilitaryPopulationTarget": 9,
                      "buildTargets": [{"unitType": 6, "numberOfUnit": 2}, {"unitType": 1, "numberOfUnit": 4},
                                       {"unitType": 2, "numberOfUnit": 2}, {"unitType": 3, "numberOfUnit": 2}]},
        "backgroundPrefab": "backgrounds/GiantSky",
        "middlegroundPrefab": "backgrounds/GiantHills",
        "foregroundPrefab": "backgrounds/Field",
        "desperationSpawnGroup": {"units": [1, 1, 3]},
        "hardAdditionalDesperationSpawnGroup": {"units": [1, 3]},
        "insaneAdditionalDesperationSpawnGroup": {"units": [1, 1, 3, 3]},
        "userDesperationSpawnGroup": {"units": [3, 3]},
        "rewards": fields.get("rewards", []),
    }
    return {"name": "Level12", "components": [{"type": "GiantBossLevel", "fields": f}]}


def fade():
    data = json.loads((T / "FadeOutIn.template").read_text())
    data["components"][-1]["fields"]["startAlpha"] = 0
    return data


def rot(*keys):
    return {"rotate": [{"time": t, "value": v} for t, v in keys]}


def move(*keys):
    return {"translate": [{"time": t, "x": x, "y": y} for t, x, y in keys]}


ANIMATIONS = {
    "giant": {
        # Swaying on its feet, head hanging: it waits for the last blow.
        "Giant-Stunned": {"duration": 2.0, "bones": {
            "torso": rot((0, -18), (1.0, -26), (2.0, -18)),
            "head": rot((0, -25), (1.0, -35), (2.0, -25)),
            "arm_upper_front": rot((0, -10), (1.0, 5), (2.0, -10)),
            "arm_upper_back": rot((0, 12), (1.0, -4), (2.0, 12)),
            "arm_lower_front": rot((0, 20), (2.0, 20)), "arm_lower_back": rot((0, 25), (2.0, 25)),
            "leg_upper_front": rot((0, 8), (1.0, 14), (2.0, 8)), "leg_lower_front": rot((0, -12), (2.0, -12)),
            "leg_upper_back": rot((0, -8), (1.0, -2), (2.0, -8)), "leg_lower_back": rot((0, -10), (2.0, -10)),
            "hip": move((0, 0, 0), (1.0, 0.02, -0.06), (2.0, 0, 0))}},
        # Reaches out, closes its hand round the spear fighter, lifts him high, then falls.
        "Giant-Grabbng-Raruzeze": {"duration": 6.0, "bones": {
            "torso": rot((0, -20), (1.0, 10), (2.0, 0), (4.5, -5), (5.2, -60), (6.0, -80)),
            "head": rot((0, -20), (1.0, 5), (3.0, 15), (5.0, 20), (6.0, -30)),
            "arm_upper_front": rot((0, -10), (1.0, 80), (2.5, 120), (4.5, 130), (5.5, 60), (6.0, 20)),
            "arm_lower_front": rot((0, 20), (1.0, 10), (2.5, -10), (4.5, -15), (6.0, 30)),
            "arm_upper_back": rot((0, 12), (2.0, -20), (4.5, -30), (6.0, 40)),
            "arm_lower_back": rot((0, 25), (6.0, 25)),
            "leg_upper_front": rot((0, 8), (4.5, 8), (5.5, 40), (6.0, 70)),
            "leg_lower_front": rot((0, -12), (5.5, -60), (6.0, -20)),
            "leg_upper_back": rot((0, -8), (4.5, -8), (5.5, 30), (6.0, 60)),
            "leg_lower_back": rot((0, -10), (5.5, -50), (6.0, -20)),
            "hip": move((0, 0, 0), (4.5, 0, 0), (5.5, -0.2, -0.2), (6.0, -0.35, -0.45))}},
    },
    "raruzeze": {
        # Grabbed round the waist: lifted off the ground, legs kicking, the spear thrust home at
        # the top, then dropped back to his feet as the giant falls.
        "Raruzeze-Lifted": {"duration": 6.0, "bones": {
            "hip": move((0, 0, 0), (1.0, 0.1, 0.3), (2.5, 0.35, 1.8), (4.5, 0.4, 2.0), (5.3, 0.3, 1.9),
                        (6.0, 0.0, 0.0)),
            "torso": rot((0, -5), (1.0, 10), (2.5, 20), (4.3, 25), (4.6, -10), (6.0, 0)),
            "arm_upper_front": rot((0, -40), (2.5, 60), (4.2, 80), (4.5, 150), (5.0, 140), (6.0, -40)),
            "arm_lower_front": rot((0, 70), (2.5, 40), (4.5, -10), (6.0, 70)),
            "arm_upper_back": rot((0, 45), (2.5, 120), (4.5, 100), (6.0, 45)),
            "arm_lower_back": rot((0, 60), (6.0, 60)),
            "leg_upper_front": rot((0, 38), (1.5, -20), (2.5, 30), (3.5, -20), (4.5, 20), (6.0, 38)),
            "leg_lower_front": rot((0, -20), (2.0, -60), (3.0, -10), (4.0, -60), (6.0, -20)),
            "leg_upper_back": rot((0, -34), (1.5, 20), (2.5, -30), (3.5, 20), (4.5, -20), (6.0, -34)),
            "leg_lower_back": rot((0, -70), (2.0, -10), (3.0, -60), (4.0, -10), (6.0, -70))}},
    },
}


def add_animations():
    for kind, anims in ANIMATIONS.items():
        path = SK / (kind + ".skeleton.json")
        text = path.read_text()
        data = json.loads(text)
        for name, anim in anims.items():
            data["animations"][name] = anim
        data["animations"] = dict(sorted(data["animations"].items()))
        if kind == "raruzeze" and "Raruzeze" not in data["skins"]:
            # The closing scene's skin: the spear fighter as he stands in the battle.
            data["skins"]["Raruzeze"] = {}
        out = json.dumps(data, indent=1, separators=(",", ":")) + "\n"
        if out != text:
            path.write_text(out)
            print("wrote", path.relative_to(ROOT))


def main():
    write(T / "structures" / "GiantBossStatue.template", breaking_statue())
    write(T / "backgrounds" / "GiantSky.template", darkening("Sky", "GiantSky", "EndBossParticles2", (0.55, 0.35, 0.35)))
    write(T / "backgrounds" / "GiantHills.template", darkening("Hills", "GiantHills", "EndBossParticles", (0.5, 0.4, 0.4)))
    write(T / "levels" / "Level12.template", level())
    write(T / "root" / "FadeOutIn.template", fade())
    add_animations()


if __name__ == "__main__":
    main()
