#!/usr/bin/env python3
"""Writes the endless night's templates: its level, the stormy night sky with its stars, the
rainy field with the night's sign post, and the moon and sun that ride on the camera.

Run from the repository root: python3 tools/catalog_art/make_endlessrun_templates.py
"""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "templates")


def write(rel, tree):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def shape(order, shapes, layer="Stage"):
    return {"type": "ShapeRenderer", "fields": {"sortingLayerName": layer, "sortingOrder": order, "shapes": shapes}}


def rect(x, y, w, h, color):
    return {"kind": "rect", "points": [[x, y], [w, h]], "color": color}


def circle(x, y, r, color, segments=24):
    return {"kind": "circle", "points": [[x, y]], "radius": r, "segments": segments, "color": color}


def poly(points, color):
    return {"kind": "polygon", "points": points, "color": color}


def sky():
    bands = []
    top = [0x0c, 0x12, 0x24]
    low = [0x22, 0x2a, 0x44]
    steps = 9
    for i in range(steps):
        t = i / (steps - 1)
        c = [round(top[k] + (low[k] - top[k]) * t) for k in range(3)]
        y = 8.6 - i * 1.3
        bands.append(rect(-16, y - 1.3, 32, 1.4, "#%02x%02x%02xff" % tuple(c)))
    rng = random.Random(43)
    stars = []
    for i in range(6):
        group = []
        for _ in range(9):
            x = rng.uniform(-15.5, 15.5)
            y = rng.uniform(1.2, 8.0)
            group.append(circle(round(x, 3), round(y, 3), round(rng.uniform(0.025, 0.06), 3), "#eef2ffff", 6))
        stars.append({"name": "Stars%d" % i, "components": [shape(-296, group)]})
    clouds = []
    for x, y, r in [(-9.0, 5.6, 0.9), (-7.8, 5.9, 1.1), (-6.6, 5.5, 0.8), (4.5, 6.4, 1.0), (5.8, 6.7, 1.2),
                    (7.2, 6.3, 0.9), (11.0, 5.2, 0.7), (12.1, 5.4, 0.9)]:
        clouds.append(circle(x, y, r, "#1b2236e0", 20))
    peaks = [[-16, -3.5]]
    for i in range(65):
        x = -16 + i * 0.5
        peaks.append([x, round(0.6 + 0.5 * abs(((i * 7) % 13) - 6) / 6.0, 3)])
    peaks.append([16, -3.5])
    return {
        "name": "EndlessNightSky",
        "position": [0, 0, 30],
        "components": [],
        "children": [
            {"name": "Gradient", "components": [shape(-300, bands)]},
            {"name": "Stars", "components": [], "children": stars},
            {"name": "Clouds", "components": [shape(-295, clouds)]},
            {"name": "Peaks", "components": [shape(-294, [poly(peaks, "#141a2aff")])]},
        ],
    }


def field():
    ground = [rect(-40, -8, 80, 5.8, "#3c4a3aff"), rect(-40, -3.0, 80, 0.78, "#394636ff"),
              rect(-40, -3.9, 80, 0.9, "#364333ff"), rect(-40, -4.8, 80, 0.9, "#333f30ff"),
              rect(-40, -8, 80, 3.2, "#2f3a2cff"), rect(-40, -2.3, 80, 0.12, "#46553fff")]
    graves = []
    for x in [-30.2, -24.6, -19.1, 13.4, 19.8, 26.5]:
        graves.append(poly([[x - 0.18, -2.25], [x - 0.18, -1.85], [x, -1.7], [x + 0.18, -1.85], [x + 0.18, -2.25]],
                           "#5a5f66ff"))
    rain = {"type": "ParticleSystem", "fields": {"sortingLayerName": "Stage", "sortingOrder": 40, "settings": {
        "duration": 1.0, "looping": True, "startLifetime": [0.9, 1.3], "startSpeed": [9.0, 11.0],
        "startSize": [0.03, 0.05], "startColor": "#a8c0e0a0", "gravity": 3.0, "maxParticles": 400,
        "rateOverTime": 260, "shapeRadius": 16.0, "arc": 0.25, "arcCenter": 4.4, "seed": 7}}}
    post = [rect(-0.06, -1.2, 0.12, 1.6, "#4a3626ff"), poly([[-0.85, 0.15], [0.85, 0.15], [0.95, 0.4], [0.85, 0.65],
                                                             [-0.85, 0.65]], "#6b4e33ff")]
    return {
        "name": "EndlessNightField",
        "components": [],
        "children": [
            {"name": "Ground", "components": [shape(-100, ground)]},
            {"name": "Graves", "components": [shape(-99, graves)]},
            {"name": "Rain", "position": [0, 9, 0], "tag": "NotInBounds", "components": [rain]},
            {"name": "SignPost", "position": [-3.0, -1.0, 0], "components": [shape(-98, post)], "children": [
                {"name": "Text", "position": [0, 0.4, 0], "components": [
                    {"type": "EndlessGhoulsSignPost"},
                    {"type": "TextRenderer", "fields": {"sortingLayerName": "Stage", "sortingOrder": -97,
                                                        "text": "Night 1", "pixelsPerUnit": 90,
                                                        "color": [0.95, 0.9, 0.75, 1.0]}}]}]},
        ],
    }


def moon():
    return {"name": "Moon", "position": [2.6, 2.0, 19.5], "components": [shape(-290, [
        circle(0, 0, 0.95, "#e8e4d040", 32), circle(0, 0, 0.7, "#f2efdfff", 32),
        circle(-0.2, 0.15, 0.12, "#d8d4c2ff", 12), circle(0.22, -0.18, 0.09, "#d8d4c2ff", 12)])]}


def sun():
    return {"name": "Sun", "position": [0, -6, 19], "components": [shape(-289, [
        circle(0, 0, 1.6, "#ffb86030", 40), circle(0, 0, 1.1, "#ffcf7080", 40), circle(0, 0, 0.8, "#ffe3a0ff", 40)])]}


def level():
    waves = [  # rating cost of one undead of each kind
        {"unitType": 15, "value": 5, "levelBeforeCanBeSeen": 0, "maxNumber": 60},   # ZOMBIE
        {"unitType": 16, "value": 8, "levelBeforeCanBeSeen": 1, "maxNumber": 30},   # ZOMBIE_RISER
        {"unitType": 18, "value": 10, "levelBeforeCanBeSeen": 1, "maxNumber": 25},  # ZOMBIE_THROWER
        {"unitType": 20, "value": 7, "levelBeforeCanBeSeen": 2, "maxNumber": 30},   # ZOMBIE_RISER_CRAWLER
        {"unitType": 19, "value": 6, "levelBeforeCanBeSeen": 4, "maxNumber": 40},   # ZOMBIE_RUNNER
        {"unitType": 17, "value": 25, "levelBeforeCanBeSeen": 6, "maxNumber": 10},  # ZOMBIE_TANK
    ]
    return {"name": "EndlessGhouls", "components": [{"type": "EndlessGhouls", "fields": {
        "title": "Endless Nights",
        "description": "The dead rise every night. Hold your statue until sunrise.",
        "toWin": "Survive until Sunrise",
        "tip": "Survivors, gold and the statue's wounds carry over to the next night.",
        "winMessage": "You survived the night!",
        "levelType": 0,
        "goldDistrubtionType": 0,
        "additionalMaxPopulation": 10,
        "friendlyTeam": {"statue": "structures/FriendlyStatue", "statueHealth": 3000, "startingGold": 500,
                         "unitTypes": [6, 1, 2, 3, 4, 5], "startingUnits": [],
                         "aiAttackMilitaryPopulationTarget": 60},
        "enemyTeam": {"statue": "structures/EnemyStatue", "statueHealth": 100000, "startingGold": 0,
                      "unitTypes": [], "startingUnits": [], "aiAttackMilitaryPopulationTarget": 0},
        "backgroundPrefab": "backgrounds/EndlessNightSky",
        "foregroundPrefab": "backgrounds/EndlessNightField",
        "backgroundMusic": "music/NightTheme.mp3",
        "endlessLevelMusic": ["music/NightTheme.mp3", "music/BattleTheme.mp3"],
        "numberOfNoScalingLevelsAtStart": 3,
        "scalingFactor": 0.12,
        "sunPositionBeforeRising": [-4.0, -6.0, 19.0],
        "sunPositionEnd": [-4.0, 2.6, 19.0],
        "nightTime": 180,
        "waveUnits": waves,
    }}]}


write("backgrounds/EndlessNightSky.template", sky())
write("backgrounds/EndlessNightField.template", field())
write("levelbackgrounds/Moon.template", moon())
# "levelbackgrounds/Sun" is the saga's and the campaign's sun too; the night sets its own positions.
write("levels/endless/EndlessGhouls.template", level())
