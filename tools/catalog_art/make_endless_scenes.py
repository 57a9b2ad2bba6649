#!/usr/bin/env python3
"""Writes the endless nights' screens: assets/scenes/EndlessGhoulsPlay.scene (the stormy menu),
EndlessGhoulsIntro.scene (the night falling over the graveyard), EndOfGhouls.scene (the nights
survived), the templates under assets/templates/endless/ (the menu's bolt, the battle's alerts,
the kind panel and the survivors rows) and their texts in assets/texts/terms_endless_menus.json."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
REF = [1280, 720]


def rgba(h):
    return h if len(h) == 9 else h + "ff"


def shape_renderer(shapes, order=0, layer=None):
    fields = {"sortingOrder": order, "shapes": shapes}
    if layer:
        fields["sortingLayerName"] = layer
    return {"type": "ShapeRenderer", "fields": fields}


def circle(c, r, color):
    return {"kind": "circle", "points": [list(c)], "radius": r, "color": rgba(color)}


def rect(corner, size, color):
    return {"kind": "rect", "points": [list(corner), list(size)], "color": rgba(color)}


def poly(points, color):
    return {"kind": "polygon", "points": [list(p) for p in points], "color": rgba(color)}


def obj(name, position=None, components=None, children=None, active=True, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = list(position)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    o.update(extra)
    return o


def text(name, value, anchor, size, font, color="#e8e4f0", align="center", position=None, active=True):
    rect_ = {"anchor": anchor}
    if size:
        rect_["size"] = size
    if position:
        rect_["position"] = position
    w = {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False, "rect": rect_,
         "style": {"size": font, "align": align, "verticalAlign": "middle", "wrap": True}}
    if not active:
        w["active"] = False
    return w


def image(name, color, rect_, children=None, active=True, raycast=False):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": raycast, "rect": rect_}
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def button(name, label, anchor, size, color="#5b4a8a", label_color="#f0ecff", font=26, position=None,
           children=None, active=True):
    rect_ = {"anchor": anchor, "size": size}
    if position:
        rect_["position"] = position
    kids = list(children or [])
    if label is not None:
        kids.append(text("Label", label, "stretch", None, font, label_color))
        kids[-1]["rect"] = {"anchor": "stretch"}
    w = {"type": "Button", "name": name, "color": color, "rect": rect_, "children": kids}
    if not active:
        w["active"] = False
    return w


def camera(color, children=None):
    return obj("Main Camera", (0, 0, -10), [{"type": "Camera", "fields": {"orthographicSize": 5,
                                                                          "backgroundColor": color}}],
               tag="MainCamera", children=children)


# --- the graveyard under the storm, shared by the menu and the intro


def graveyard(name="Background"):
    sky = [rect((-10, -5.2), (20, 10.4), "#1a1830")]
    clouds = [circle((x, y), r, "#2b2946") for x, y, r in
              [(-7, 3.8, 1.8), (-4.6, 4.3, 1.6), (-1.5, 3.9, 2.1), (2.2, 4.4, 1.7), (5.4, 3.9, 2.0), (8.2, 4.2, 1.5)]]
    hills = [poly([(-10, -5.2), (-10, -1.6), (-6, -0.9), (-2, -1.8), (2, -1.1), (6, -2.0), (10, -1.3), (10, -5.2)],
                  "#16241c"),
             poly([(-10, -5.2), (-10, -2.8), (-5, -2.3), (0, -3.0), (5, -2.4), (10, -2.9), (10, -5.2)], "#0f1913")]
    graves = []
    for i, x in enumerate([-7.5, -5.8, -3.9, -1.2, 1.4, 3.6, 5.9, 7.8]):
        base = -2.7 - 0.15 * (i % 3)
        graves.append(rect((x - 0.3, base), (0.6, 0.9), "#5d5f6e"))
        graves.append(circle((x, base + 0.9), 0.3, "#5d5f6e"))
        graves.append(rect((x - 0.05, base + 0.25), (0.1, 0.45), "#3a3c48"))
    crosses = []
    for x, y in [(-6.7, -1.7), (2.6, -1.9), (8.6, -2.1)]:
        crosses.append(rect((x - 0.06, y), (0.12, 1.1), "#4a4c5a"))
        crosses.append(rect((x - 0.35, y + 0.7), (0.7, 0.12), "#4a4c5a"))
    tree = [poly([(-9.2, -2.2), (-9.0, 1.6), (-8.8, -2.2)], "#141218"),
            poly([(-9.0, 0.9), (-8.0, 1.9), (-8.1, 2.0), (-9.0, 1.2)], "#141218"),
            poly([(-9.0, 0.3), (-9.9, 1.1), (-9.8, 1.2), (-9.0, 0.6)], "#141218")]
    return obj(name, (0, 0, 5), children=[
        obj("Sky", (0, 0, 0.4), [shape_renderer(sky, -30)]),
        obj("Moon", (5.8, 1.5, 0.3), [shape_renderer([circle((0, 0), 1.25, "#e9e4c630"),
                                                       circle((0, 0), 0.9, "#e9e4c6"),
                                                       circle((-0.3, 0.2), 0.18, "#cfc9a8"),
                                                       circle((0.25, -0.3), 0.12, "#cfc9a8")], -28)]),
        obj("Clouds", (0, 0, 0.2), [shape_renderer(clouds, -26)]),
        obj("Hills", (0, 0, 0.1), [shape_renderer(hills, -24)]),
        obj("Graves", (0, 0, 0), [shape_renderer(graves + crosses + tree, -22)]),
    ])


# --- the menu


def menu_widgets():
    return [
        # Behind everything: a double tap on the sky calls up lightning.
        {"type": "Button", "name": "Background", "color": "#00000000", "rect": {"anchor": "stretch"}, "children": []},
        text("Title", "Endless Nights", [0.5, 0.9], [900, 80], 56, "#d8d0ff"),
        image("Menu", "#14122ad0", {"anchor": [0.5, 0.45], "size": [460, 380]}, children=[
            text("CurrentDay", "Night 1", [0.5, 0.88], [420, 50], 36, "#f2e9a6"),
            text("Difficulty", "Normal", [0.5, 0.76], [420, 36], 26, "#b8b0d8"),
            button("Continue", "Continue", [0.5, 0.56], [320, 64], "#6b4aa8", font=30),
            button("NewGame", "New game", [0.5, 0.36], [320, 64], "#3f5e8a", font=30),
            button("MainMenu", "Main menu", [0.5, 0.14], [320, 56], "#4a4a58", font=26),
        ]),
        image("Stats", "#14122ab8", {"anchor": [0.5, 0.1], "size": [560, 96]}, children=[
            text("TotalKilledCaption", "Undead slain", [0.3, 0.74], [260, 40], 22, "#b8b0d8", "right"),
            text("TotalKilled", "0", [0.78, 0.74], [220, 40], 26, "#f2e9a6", "left"),
            text("BestDaysCaption", "Best run", [0.3, 0.28], [260, 40], 22, "#b8b0d8", "right"),
            text("BestDays", "0 nights", [0.78, 0.28], [220, 40], 26, "#f2e9a6", "left"),
        ]),
        image("AreYouSure", "#0c0a1af2", {"anchor": [0.5, 0.45], "size": [660, 420]}, active=False, raycast=True,
              children=[
                  text("Question", "A new run ends the nights you have survived. Start again?", [0.5, 0.68],
                       [540, 110], 28, "#f0ecff"),
                  button("Sure", "Start again", [0.3, 0.2], [220, 60], "#a8452f"),
                  button("Cancel", "Keep playing", [0.7, 0.2], [220, 60], "#4a4a58"),
              ]),
        image("DifficultySelect", "#0c0a1af2", {"anchor": [0.5, 0.45], "size": [660, 420]}, active=False,
              raycast=True, children=[
                  text("Choose", "Choose the darkness", [0.5, 0.85], [560, 50], 32, "#d8d0ff"),
                  button("Normal", "Normal", [0.2, 0.5], [170, 80], "#3f6b3a", font=28),
                  button("Hard", "Hard", [0.5, 0.5], [170, 80], "#8a6a2e", font=28),
                  button("Insane", "Insane", [0.8, 0.5], [170, 80], "#8a2e2e", font=28),
                  button("Close", "Back", [0.5, 0.14], [180, 52], "#4a4a58", font=24),
              ]),
        image("ReplayPanel", "#0c0a1af2", {"anchor": [0.5, 0.45], "size": [660, 420]}, active=False, raycast=True,
              children=[
                  text("Text", "", [0.5, 0.66], [600, 130], 26, "#f0ecff"),
                  button("Resume", None, [0.32, 0.18], [250, 70], "#2e7a8a", children=[
                      text("Caption", "Resume", [0.38, 0.5], [140, 50], 28, "#f0ecff"),
                      image("GemIcon", "#5ec8e8", {"anchor": [0.72, 0.5], "size": [24, 24]}),
                      text("Gems", "30", [0.88, 0.5], [60, 50], 28, "#bfefff"),
                  ]),
                  button("Close", "Not now", [0.72, 0.18], [200, 60], "#4a4a58"),
              ]),
        text("Tip", "", [0.5, 0.24], [800, 40], 24, "#ffb0a0", active=False),
    ]


def bolt_template():
    return {"name": "MenuBolt", "components": [
        {"type": "Lightning", "fields": {
            "MolniyaLych": "Assets/Resources_moved/lightning/LightningLine.template",
            "SortingLayer": "Foreground", "OrderLayer": 14,
            "MaxTimeLifeLightning": 0.45, "DeltaTimeNextSubLightning": 0.12, "MaxTimeLifeSubLightning": 0.45,
            "ColorLightning": [0.75, 0.8, 1, 1], "QuantityIterations": 5, "OffsetLine": 0.45,
            "AngleAdditionalLightning": 28, "LengthScaleAdditionalLightning": 0.55,
            "ProbabilityAdditionalLightning": 0.4, "WidthLightning": 0.07, "WidthLightningGlow": 0.24}}]}


def menu_scene():
    menu = obj("EndlessGhoulsMenu", None, [
        {"type": "Canvas", "fields": {"referenceResolution": REF, "widgets": menu_widgets(), "sortingOrder": 4}},
        {"type": "EndlessGhoulsMenu", "fields": {
            "nextLightningStrike": 3.0, "minTimeBetweenLightning": 1.0, "lightningColorAdd": [0.55, 0.55, 0.7, 1],
            "lightningFadeFactor": 4.0, "lightningPrefab": "Assets/Resources_moved/endless/MenuBolt.template"}},
    ])
    return {"name": "EndlessGhoulsPlay", "objects": [camera([0.1, 0.09, 0.19, 1]), graveyard(), menu]}


# --- the intro: night falls, the moon rises, hands break from the graves


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def intro_scene():
    length = 9.0
    hands = []
    for i, x in enumerate([-5.8, -1.2, 3.6]):
        hands.append(obj("Hand%d" % i, (x, -4.4, 0), [shape_renderer([
            rect((-0.08, 0), (0.16, 0.7), "#7d9b6a"),
            poly([(-0.2, 0.7), (-0.25, 1.0), (-0.1, 0.8), (0, 1.05), (0.08, 0.8), (0.22, 1.0), (0.2, 0.7)],
                 "#7d9b6a")], -21)]))
    clip = {"name": "Nightfall", "length": length, "loop": False, "curves": [
        curve("Background/Moon", "position.y", [[0, -1.5], [4, 1.5], [length, 1.5]]),
        curve("Dusk", "color.a", [[0, 1.0], [3.5, 0.0], [length, 0.0]]),
        curve("Hand0", "position.y", [[0, -4.4], [4.5, -4.4], [5.5, -3.5], [length, -3.5]]),
        curve("Hand1", "position.y", [[0, -4.4], [5.2, -4.4], [6.2, -3.5], [length, -3.5]]),
        curve("Hand2", "position.y", [[0, -4.4], [5.9, -4.4], [6.9, -3.5], [length, -3.5]]),
    ]}
    widgets = [
        text("Line1", "The dead do not rest in these lands.", [0.5, 0.8], [1000, 60], 36, "#e8e4f0"),
        text("Line2", "Hold the statue until sunrise, night after night.", [0.5, 0.7], [1000, 50], 28, "#c8c0e0"),
        button("SkipButton", "Skip", [0.92, 0.08], [150, 56], "#4a4a58", active=False),
    ]
    intro = obj("EndlessGhoulsIntro", None, [
        {"type": "Canvas", "fields": {"referenceResolution": REF, "widgets": widgets, "sortingOrder": 4}},
        {"type": "Animation", "fields": {"clips": [clip], "clip": "Nightfall", "playAutomatically": True}},
        {"type": "EndlessGhoulsIntro", "fields": {"introAnimation": {"ref": "EndlessGhoulsIntro"}}},
    ], children=[graveyard(), obj("Earth", (0, 0, -0.5), [shape_renderer(
        [rect((-10, -5.2), (20, 2.0), "#0f1913")], -20)]), obj("Dusk", (0, 0, 5.35), [shape_renderer(
        [rect((-10, -5.2), (20, 10.4), "#6a3a5a")], -29)])] + hands)
    return {"name": "EndlessGhoulsIntro", "objects": [camera([0.1, 0.09, 0.19, 1]), intro]}


# --- the end of a run


def end_scene():
    widgets = [
        image("Backdrop", "#0c0a14e0", {"anchor": "stretch"}),
        image("Panel", "#1a1630f4", {"anchor": [0.5, 0.5], "size": [780, 380]}, children=[
            text("Title", "The night has fallen on you", [0.5, 0.82], [720, 60], 40, "#d8d0ff"),
            text("Survived", "", [0.5, 0.52], [720, 80], 44, "#f2e9a6"),
            button("MainMenuButton", "Main menu", [0.5, 0.15], [260, 64], "#6b4aa8", font=30),
        ]),
    ]
    end = obj("EndOfGhouls", None, [
        {"type": "Canvas", "fields": {"referenceResolution": REF, "widgets": widgets, "sortingOrder": 4}},
        {"type": "EndOfGhoulsMenu"},
    ])
    return {"name": "EndOfGhouls", "objects": [camera([0.06, 0.05, 0.1, 1]), graveyard(), end]}


# --- the battle's widgets

# The watched kinds: the panel's records (title, its two terms, the badge colour).
KINDS = [
    ("ZOMBIE", "Zombie", "#7d9b6a"),
    ("ZOMBIE_RISER", "Riser", "#8a7a5a"),
    ("ZOMBIE_THROWER", "Thrower", "#6a8a9b"),
    ("ZOMBIE_RUNNER", "Runner", "#b0a040"),
    ("ZOMBIE_TANK", "Tank", "#8a4a4a"),
    ("ZOMBIE_TUL", "Tul", "#6a5a9b"),
    ("ZOMBIE_LEADER", "Leader", "#b07030"),
    ("ZOMBIE_TANK_LEADER", "Tank Leader", "#a03030"),
]
KIND_TEXTS = {
    "ZOMBIE": ("Slow and many. They walk straight at your army and never stop.", "Weak alone, deadly in a crowd",
               "步履缓慢却数量众多，径直冲向你的军队，永不停歇。", "单个弱小，成群致命"),
    "ZOMBIE_RISER": ("Rises from the ground among your units, far from the wall.", "Guard your miners",
                     "从你的部队之间破土而出，远离城墙。", "保护好你的矿工"),
    "ZOMBIE_THROWER": ("Throws rotten flesh over the front line.", "Hits from afar",
                       "越过前线投掷腐肉。", "远程攻击"),
    "ZOMBIE_RUNNER": ("Fast and hungry: reaches your archers before the walkers.", "Quick but frail",
                      "迅捷而饥饿：比步行者更早扑向你的弓箭手。", "迅速但脆弱"),
    "ZOMBIE_TANK": ("A swollen giant of the dead that takes many blows.", "Slow, very tough",
                    "膨胀的亡灵巨物，能承受许多打击。", "缓慢，极其坚韧"),
    "ZOMBIE_TUL": ("A tall ghoul that breaks shields.", "Strong against shields",
                   "高大的食尸鬼，能击碎盾牌。", "克制盾牌"),
    "ZOMBIE_LEADER": ("Leads the horde and makes it fight harder.", "Strikes hard",
                      "率领尸群，使其更加凶猛。", "攻击强劲"),
    "ZOMBIE_TANK_LEADER": ("The biggest of the dead. Bring everything you have.", "The night's worst",
                           "最庞大的亡灵。倾尽全力吧。", "最可怕的夜之魔物"),
}


def alerts_template():
    alerts = [button("Alert%d" % i, None, [0.0, 0.72], [84, 84], "#1a1630e0", position=[60 + 96 * i, 0],
                     active=False, children=[
                         image("Image", "#ffffff", {"anchor": [0.5, 0.55], "size": [56, 56]}),
                         text("New", "New!", [0.5, 0.1], [80, 22], 16, "#f2e9a6"),
                     ]) for i in range(4)]
    widgets = [{"type": "Widget", "name": "Alerts", "rect": {"anchor": "stretch"}, "children": alerts}]
    panel = [
        image("Shade", "#00000090", {"anchor": "stretch"}, raycast=True),
        image("Panel", "#1a1630f6", {"anchor": [0.5, 0.5], "size": [700, 400]}, raycast=True, children=[
            text("Caption", "A new kind of undead!", [0.5, 0.9], [640, 44], 26, "#b8b0d8"),
            image("Preview", "#ffffff", {"anchor": [0.2, 0.52], "size": [150, 150]}),
            text("Title", "", [0.62, 0.72], [400, 56], 40, "#f2e9a6"),
            text("Description", "", [0.62, 0.48], [400, 120], 24, "#f0ecff"),
            text("Points", "", [0.62, 0.28], [400, 40], 24, "#ffb070"),
            button("Close", "Fight on", [0.5, 0.1], [220, 58], "#6b4aa8"),
        ]),
    ]
    records = [{"type": k, "title": title, "description": "endless_kind_%s" % k.lower(),
                "points": "endless_kind_%s_points" % k.lower(), "notificationImage": colour}
               for k, title, colour in KINDS]
    opening = {"name": "Open", "length": 0.35, "loop": False, "curves": [
        curve("", "scale.x", [[0, 0], [0.25, 1.08], [0.35, 1]]),
        curve("", "scale.y", [[0, 0], [0.25, 1.08], [0.35, 1]])]}
    return {"name": "EndlessAlerts", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": REF, "widgets": widgets, "sortingOrder": 30}},
        {"type": "EndlessDeadAlertManager"},
    ], "children": [
        {"name": "NewUnitPanel", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": REF, "widgets": panel, "sortingOrder": 40}},
            # The battle is paused while it opens: the opening runs on unscaled time.
            {"type": "Animation", "fields": {"clips": [opening], "clip": "Open", "playAutomatically": False,
                                             "useUnscaledTime": True}},
            {"type": "EndlessGhoulsNewUnitMenu", "fields": {"units": records}},
        ]},
    ]}


# The survivors rows: the player's kinds, the counted-together kinds beside them.
SURVIVORS = [
    ("MINER", [], "#c8a040"), ("ZAZEVOVARO", ["ZAZEVOVARO_GENERAL"], "#8a8a9a"), ("ARCHER", ["ARCHER_ELITE"], "#5a8a4a"),
    ("RARUZEZE", ["RARUZEZE_GOLD", "RARUZEZE_ELITE"], "#9a5a3a"), ("DORURURU", [], "#5a6aa0"),
    ("GIANT", ["GIANT_LEADER"], "#7a5a8a"),
]


def survivors_template():
    rows = [{"type": "Widget", "name": "Row%d" % i, "rect": {"anchor": [0.5, 1.0], "size": [120, 48],
                                                          "position": [-300 + 120 * i, -24]}, "children": [
        image("Image", "#ffffff", {"anchor": [0.3, 0.5], "size": [36, 36]}),
        text("Text", "x0", [0.75, 0.5], [60, 40], 26, "#f0ecff", "left"),
    ]} for i in range(len(SURVIVORS))]
    widgets = [image("Rows", "#14122ab0", {"anchor": [0.5, 0.5], "size": [760, 60]}, children=rows)]
    records = [{"type": k, "smuggledInTypes": extra, "sprite": colour} for k, extra, colour in SURVIVORS]
    return {"name": "EndlessSurvivors", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": REF, "widgets": widgets, "sortingOrder": 12}},
        {"type": "EndlessDeadSurvivorsDisplay", "fields": {"unitsToShow": records}},
    ]}


# --- texts

TERMS = {
    "Endless Nights": ("endless_title", "无尽之夜"),
    "Continue": ("endless_continue", "继续"),
    "New game": ("endless_new_game", "新游戏"),
    "Main menu": ("endless_main_menu", "主菜单"),
    "Undead slain": ("endless_undead_slain", "击杀亡灵"),
    "Best run": ("endless_best_run", "最佳战绩"),
    "A new run ends the nights you have survived. Start again?": ("endless_are_you_sure",
                                                                  "新的挑战将结束你当前的夜晚。确定重新开始吗？"),
    "Start again": ("endless_start_again", "重新开始"),
    "Keep playing": ("endless_keep_playing", "继续游戏"),
    "Choose the darkness": ("endless_choose_difficulty", "选择黑暗的程度"),
    "Back": ("endless_back", "返回"),
    "Resume": ("endless_resume", "恢复"),
    "Not now": ("endless_not_now", "暂不"),
    "The dead do not rest in these lands.": ("endless_intro_line1", "这片土地上的亡者永不安息。"),
    "Hold the statue until sunrise, night after night.": ("endless_intro_line2", "守住雕像直到日出，一夜又一夜。"),
    "Skip": ("endless_skip", "跳过"),
    "The night has fallen on you": ("endless_end_title", "黑夜吞没了你"),
    "A new kind of undead!": ("endless_new_kind", "新的亡灵出现了！"),
    "Fight on": ("endless_fight_on", "继续战斗"),
}
# Texts code fills in (the number's place is {0}).
CODE_TERMS = {
    "endless_night": ("Night {0}", "第{0}夜"),
    "endless_nights": ("nights", "夜"),
    # Follows the number directly on the end screen.
    "endless_nights_end": (" nights", "夜"),
    "endless_survived_for": ("You have survived for", "你坚持了"),
    "endless_cannot_resume": ("This run cannot be resumed.", "无法恢复这次挑战。"),
}
for k, (desc, points, zh_desc, zh_points) in KIND_TEXTS.items():
    CODE_TERMS["endless_kind_%s" % k.lower()] = (desc, zh_desc)
    CODE_TERMS["endless_kind_%s_points" % k.lower()] = (points, zh_points)


def localize(doc):
    """Adds a LocalizedTexts component beside every canvas for its texts with terms."""
    def objects(o):
        yield o
        for c in o.get("children", []):
            yield from objects(c)
    roots = doc["objects"] if "objects" in doc else [doc]
    for root in roots:
        for o in objects(root):
            comps = o.get("components", [])
            for c in comps:
                if c["type"] != "Canvas":
                    continue
                paths, terms = [], []

                def walk(ws, prefix):
                    for w in ws:
                        path = prefix + w["name"]
                        if w["type"] == "Text" and w.get("text") in TERMS:
                            paths.append(path)
                            terms.append(TERMS[w["text"]][0])
                        walk(w.get("children", []), path + "/")
                walk(c["fields"]["widgets"], "")
                if paths:
                    comps.append({"type": "LocalizedTexts", "fields": {"widgets": paths, "terms": terms}})
                break
    return doc


def write_terms():
    terms = {term: {"English": en, "Chinese (Simplified)": zh} for en, (term, zh) in TERMS.items()}
    for term, (en, zh) in CODE_TERMS.items():
        terms[term] = {"English": en, "Chinese (Simplified)": zh}
    doc = {"languages": ["English", "Chinese (Simplified)"], "terms": terms}
    out = ROOT / "assets" / "texts" / "terms_endless_menus.json"
    out.write_text(json.dumps(doc, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def main():
    write_terms()
    for scene in (menu_scene(), intro_scene(), end_scene()):
        out = ROOT / "assets" / "scenes" / (scene["name"] + ".scene")
        out.write_text(json.dumps(localize(scene), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    folder = ROOT / "assets" / "templates" / "endless"
    folder.mkdir(parents=True, exist_ok=True)
    for tmpl in (bolt_template(), localize(alerts_template()), survivors_template()):
        (folder / (tmpl["name"] + ".template")).write_text(json.dumps(tmpl, ensure_ascii=False, indent=1) + "\n",
                                                           encoding="utf-8")
    print("wrote EndlessGhoulsPlay, EndlessGhoulsIntro, EndOfGhouls and the endless templates")


if __name__ == "__main__":
    main()
