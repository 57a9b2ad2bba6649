#!/usr/bin/env python3
"""Writes the tower chain: its nine level templates (assets/templates/levels/tower/Tower1 ..
Tower9, the last the undead giant boss), the fog line they place (levels/tower/Fog) and the
tower map scene (assets/scenes/TowerMap.scene: one chapter, its placed node and the arrows).
Run: tools/catalog_art/make_tower_scenes.py  (rewrites the files; commit them)."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "assets" / "templates" / "levels" / "tower"
SCENES = ROOT / "assets" / "scenes"

# Unit kinds and items by their numbers.
ZAZEVOVARO, ARCHER, RARUZEZE, DORURURU, GIANT, MINER = 1, 2, 3, 4, 5, 6
ZOMBIE, ZOMBIE_RISER, ZOMBIE_TANK, ZOMBIE_THROWER, ZOMBIE_RUNNER = 15, 16, 17, 18, 19
CASTLE_ARCHER = 999
MINER_GOLD_RUSH, RODURIVU_RAIN, STATUE_TURRET = 0, 2, 5

BACKS = [("backgrounds/Sky", "backgrounds/Hills"), ("backgrounds/DuskSky", "backgrounds/AutumnHills"),
         ("backgrounds/NightSky", "backgrounds/FrostHills")]


def side(statue, health, gold, kinds, start, target=None, build=None, spawns=None):
    s = {"statue": statue, "statueHealth": health, "startingGold": gold, "unitTypes": kinds,
         "startingUnits": start}
    if target:
        s["aiAttackMilitaryPopulationTarget"] = target
    if build:
        s["buildTargets"] = [{"unitType": k, "numberOfUnit": n} for k, n in build]
    if spawns:
        s["spawnGroups"] = spawns
    return s


def spawn(time, units, message):
    return {"time": time, "units": units, "message": message, "hasWarning": True, "warningSeconds": 10,
            "warningMessage": "tower_spawn_warning"}


# One row per level: title, description, tip term, own kinds, enemy kinds, enemy build, spells,
# extra wave units, assassination, fog.
LEVEL_ROWS = [
    dict(title="The Centre Tower", kinds=[MINER, ZAZEVOVARO], enemy=[MINER, ZAZEVOVARO],
         build=[(MINER, 2), (ZAZEVOVARO, 3)], spells=[], extra=[{"wave": 2, "types": [ZAZEVOVARO]}],
         assassin=False, fog=False, tip="tower_level_tip_1", statue=400, gold=150, own_statue=3000),
    dict(title="Fog Over The Tower", kinds=[MINER, ZAZEVOVARO, ARCHER], enemy=[MINER, ZAZEVOVARO, ARCHER],
         build=[(MINER, 3), (ZAZEVOVARO, 4), (ARCHER, 2)], spells=[],
         extra=[{"wave": 1, "types": [ZAZEVOVARO]}, {"wave": 3, "types": [ZAZEVOVARO, ARCHER]}],
         assassin=False, fog=True, tip="tower_level_tip_2", statue=550, gold=250),
    dict(title="Gold Under The Tower", kinds=[MINER, ZAZEVOVARO, ARCHER], enemy=[MINER, ZAZEVOVARO, ARCHER],
         build=[(MINER, 4), (ZAZEVOVARO, 5), (ARCHER, 3)], spells=[{"item": MINER_GOLD_RUSH, "times": 1}],
         extra=[{"wave": 2, "types": [ZAZEVOVARO, ZAZEVOVARO]}], assassin=False, fog=True,
         tip="tower_level_tip_3", statue=600, gold=300),
    dict(title="Close Quarters", kinds=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE],
         enemy=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE], build=[(MINER, 3), (ZAZEVOVARO, 4), (ARCHER, 3), (RARUZEZE, 1)],
         spells=[{"item": RODURIVU_RAIN, "times": 1}], extra=[{"wave": 1, "types": [ARCHER, ARCHER]}],
         assassin=False, fog=True, tip="tower_level_tip_4", statue=600, gold=300),
    dict(title="The Tower's King", kinds=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE],
         enemy=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE], build=[(MINER, 4), (ZAZEVOVARO, 5), (ARCHER, 3), (RARUZEZE, 2)],
         spells=[{"item": MINER_GOLD_RUSH, "times": 1}],
         extra=[{"wave": 2, "types": [RARUZEZE]}, {"wave": 4, "types": [RARUZEZE, ZAZEVOVARO]}],
         assassin=False, fog=True, tip="tower_level_tip_5", statue=650, gold=300),
    dict(title="Risers At The Throne", kinds=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE],
         enemy=[MINER, ZAZEVOVARO, ARCHER, ZOMBIE, ZOMBIE_RISER],
         build=[(MINER, 4), (ZAZEVOVARO, 4), (ARCHER, 3), (ZOMBIE, 3)],
         spells=[{"item": RODURIVU_RAIN, "times": 1}, {"item": STATUE_TURRET, "times": 1}],
         extra=[{"wave": 1, "types": [ZOMBIE_RISER]}, {"wave": 3, "types": [ZOMBIE, ZOMBIE_RISER]}],
         assassin=True, fog=True, tip="tower_level_tip_6", statue=650, gold=350),
    dict(title="The Giant's Road", kinds=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE, GIANT],
         enemy=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE, GIANT],
         build=[(MINER, 5), (ZAZEVOVARO, 5), (ARCHER, 4), (RARUZEZE, 2), (GIANT, 1)],
         spells=[{"item": MINER_GOLD_RUSH, "times": 1}, {"item": RODURIVU_RAIN, "times": 2}],
         extra=[{"wave": 2, "types": [GIANT]}, {"wave": 4, "types": [ZAZEVOVARO, ZAZEVOVARO, ARCHER]}],
         assassin=True, fog=True, tip="tower_level_tip_7", statue=700, gold=350),
    dict(title="Night Of The Dead", kinds=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE, GIANT],
         enemy=[MINER, ZOMBIE, ZOMBIE_RUNNER, ZOMBIE_TANK, ZOMBIE_THROWER, ZOMBIE_RISER],
         build=[(MINER, 4), (ZOMBIE, 5), (ZOMBIE_RUNNER, 3), (ZOMBIE_TANK, 1), (ZOMBIE_THROWER, 2)],
         spells=[{"item": RODURIVU_RAIN, "times": 2}, {"item": STATUE_TURRET, "times": 1}],
         extra=[{"wave": 1, "types": [ZOMBIE, ZOMBIE_RISER]}, {"wave": 3, "types": [ZOMBIE_TANK, CASTLE_ARCHER]}],
         assassin=True, fog=True, tip="tower_level_tip_8", statue=750, gold=350),
]

BOSS = dict(title="The Tul-giant", kinds=[MINER, ZAZEVOVARO, ARCHER, RARUZEZE, GIANT],
            enemy=[MINER, ZOMBIE, ZOMBIE_RISER], build=[(MINER, 1), (ZOMBIE, 1)],
            spells=[{"item": RODURIVU_RAIN, "times": 2}],
            extra=[{"wave": 2, "types": [ZOMBIE_RISER, ZOMBIE_RISER]}], assassin=True, fog=True,
            tip="tower_level_tip_9", statue=750, gold=0, own_statue=4000, own_gold=4000,
            own_start=[MINER, MINER, MINER, MINER, GIANT, GIANT, GIANT, ZAZEVOVARO, ZAZEVOVARO, ZAZEVOVARO, ZAZEVOVARO,
                       ZAZEVOVARO, ARCHER, ARCHER, ARCHER, ARCHER, ARCHER, ARCHER])


def level(n, row, boss=False):
    sky, hills = BACKS[(n - 1) // 3]
    fields = {
        "title": row["title"],
        "levelType": 0,
        "goldDistrubtionType": 0,
        "description": f"tower_level_{n}_description",
        "toWin": "tower_boss_to_win" if boss else "Destroy The Enemy Statue",
        "tip": row["tip"],
        "winMessage": "tower_win_message",
        "friendlyTeam": side("structures/FriendlyStatue", row.get("own_statue", 1500 + 50 * n),
                             row.get("own_gold", 700 + 25 * n), row["kinds"],
                             row.get("own_start", [MINER, MINER, MINER]), target=4),
        "enemyTeam": side("structures/EnemyStatue", row["statue"], row["gold"], row["enemy"], [MINER, MINER],
                          target=5 + n // 2, build=row["build"],
                          spawns=[spawn(150 + 10 * n, [row["enemy"][1]] * (2 + n // 3), "tower_spawn_message")]),
        "backgroundPrefab": sky,
        "middlegroundPrefab": hills,
        "foregroundPrefab": "backgrounds/Field",
        "backgroundMusic": "music/BattleTheme.mp3",
        "desperationSpawnGroup": {"units": [row["enemy"][1]] * (2 + n // 2) + ([CASTLE_ARCHER] if boss else [])},
        "userDesperationSpawnGroup": {"units": [ZAZEVOVARO, ZAZEVOVARO]},
        "tower": "structures/Tower",
        "fog": "levels/tower/Fog",
        "isCreateFog": row["fog"],
        "isCreateKing": n >= 5,
        "isAssassinationKing": row["assassin"],
        "spellLists": row["spells"],
        "chargedExtraUnitList": row["extra"],
        "waitTime": 5,
    }
    kind = "CenterTowerBossLevel" if boss else "CenterTowerLevel"
    return {"name": f"Tower{n}", "components": [{"type": kind, "fields": fields}]}


def fog():
    # A grey veil that starts at the line and runs far past the enemy's end of the field.
    veil = [{"kind": "polygon", "points": [[0, -12], [120, -12], [120, 14], [0, 14]], "color": "#39404ab8"},
            {"kind": "polygon", "points": [[-1.2, -12], [0, -12], [0, 14], [-1.2, 14]], "color": "#39404a88"},
            {"kind": "polygon", "points": [[-2.4, -12], [-1.2, -12], [-1.2, 14], [-2.4, 14]], "color": "#39404a44"}]
    return {"name": "Fog", "position": [10, 0, -4], "components": [
        {"type": "Fog", "fields": {}},
        {"type": "ShapeRenderer", "fields": {"sortingLayerName": "Stage", "sortingOrder": 400, "shapes": veil}}]}


# ---------------------------------------------------------------- the tower map

CREAM = "#f8f0dc"
GOLD = "#d6aa3e"
DARK = "#18161e"
SITES0 = [(326.9, -214.9), (-104, -187), (192, -178), (442, -122), (396, 26), (109, -30), (-169, -30), (-438, -11),
          (-281, 184)]


def rect(anchor, size=None, position=None):
    r = {"anchor": anchor}
    if size:
        r["size"] = list(size)
    if position:
        r["position"] = list(position)
    return r


def text(name, value, r, font, color=CREAM):
    return {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False,
            "rect": "stretch" and ({"anchor": "stretch"} if r == "stretch" else r),
            "style": {"size": font, "align": "center", "verticalAlign": "middle", "outline": 2}}


def image(name, color, r, children=None, active=True):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": False,
         "rect": {"anchor": "stretch"} if r == "stretch" else r}
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def button(name, label, r, color=GOLD, children=None, font=28, label_color=DARK):
    kids = list(children or [])
    if label is not None:
        kids.append(text("Label", label, "stretch", font, label_color))
    return {"type": "Button", "name": name, "color": color, "rect": r, "children": kids}


def node():
    """The placed node: a round stone with its three state faces, the marker and its number."""
    inner = {"anchor": "stretch", "offsetMin": [8, 8], "offsetMax": [-8, -8]}
    return {"type": "Button", "name": "Node", "color": "#2a2622", "rect": rect([0.5, 0.5], (96, 96), SITES0[0]),
            "children": [
                image("Choiced", "#fff6c8", {"anchor": "stretch", "offsetMin": [-10, -10], "offsetMax": [10, 10]},
                      active=False),
                image("Locked", "#6b6b70", inner, active=False, children=[
                    image("Bar", "#3a3a3e", rect([0.5, 0.5], (40, 12), (0, -14)))]),
                image("Next", "#e0b84a", inner, active=False),
                image("Won", "#4f9a3a", inner, active=False, children=[
                    image("Flag", "#f8f0dc", rect([0.5, 0.5], (16, 24), (22, 22)))]),
                text("Title", "1", "stretch", 40, CREAM),
            ]}


def path_marks():
    """Stepping stones between the nodes' places, drawn once under the nodes."""
    marks = []
    for i in range(len(SITES0) - 1):
        (x0, y0), (x1, y1) = SITES0[i], SITES0[i + 1]
        for k in (1, 2, 3):
            t = k / 4
            marks.append(image(f"Step{i}_{k}", "#7a6a50", rect([0.5, 0.5], (14, 14), (x0 + (x1 - x0) * t,
                                                                                     y0 + (y1 - y0) * t))))
    return marks


def tower_map_scene():
    chapter = image("Chapter0", "#00000000", "stretch", children=path_marks() + [
        image("Tower", "#8f8676", rect([0.5, 0.5], (70, 150), (0, 60)), children=[
            image("Top", "#6b6254", rect([0.5, 1], (90, 24), (0, -6)))]),
        node()])
    widgets = [
        image("Backdrop", "#2d3a2a", "stretch"),
        image("Ground", "#3f5236", {"anchor": "stretch", "offsetMin": [40, 40], "offsetMax": [-40, -90]}),
        text("Heading", "Tower", rect([0.5, 1], (600, 70), (0, -45)), 48, "#ecd6a0"),
        chapter,
        button("BackButton", "Back", rect([0, 1], (180, 60), (110, -45)), color="#3d2212", label_color=CREAM),
        button("PrevChapter", "<", rect([0, 0.5], (70, 90), (50, 0)), font=40),
        button("NextChapter", ">", rect([1, 0.5], (70, 90), (-50, 0)), font=40),
    ]
    return {"name": "TowerMap", "objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.1, 0.13, 0.1, 1]}}]},
        {"name": "TowerMap", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 0, "widgets": widgets}},
            {"type": "LocalizedTexts", "fields": {"widgets": ["Heading", "BackButton/Label"],
                                                  "terms": ["tower_map_title", "tower_map_back"]}},
            {"type": "TowermapMenu", "fields": {"chapterRoots": ["Chapter0"], "levelNodes": ["Chapter0/Node"]}}]},
    ]}


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    print(f"wrote {path.relative_to(ROOT)}")


if __name__ == "__main__":
    for n, row in enumerate(LEVEL_ROWS, start=1):
        write(LEVELS / f"Tower{n}.template", level(n, row))
    write(LEVELS / "Tower9.template", level(9, BOSS, boss=True))
    write(LEVELS / "Fog.template", fog())
    write(SCENES / "TowerMap.scene", tower_map_scene())
