#!/usr/bin/env python3
"""Writes assets/scenes/SagaMenu.scene: the saga's long map of weekly missions. The ground and its
overlay (with the two coordinate properties the menu sets), one mission card (the template the
menu copies for every mission: body, number, date line, lock, older-mission lock, this-week
ribbon, playable glow, three crowns with their "Unlock" animation, its own week decoration), the
week panel of a future card, the menu's canvas (back, shop, the two arrows to the current week,
the no-network notice and the pack's card) and the mission start panel (title, date, five bullet
lines, objective, crowns, reward, the three difficulty buttons, the shut face with the gem, video
and pack offers). The map share's objects, when its module is present, go under "MissionsMap"."""
import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
try:
    from saga_map_objects import map_objects  # the map's scroll, culling and decorations
except ImportError:
    def map_objects(month_banners=None):
        return []

CREAM = "#f8f0dc"
GOLD = "#d6aa3e"
DARK = "#18161e"
MISSIONS = 400
# The map's height in world units: 12 past the highest of the saga's map positions (list
# units, a hundredth of a world unit), as the game compiles them.
_HIGHEST = max(float(y) for y in re.findall(
    r"\{-?[0-9.]+f, (-?[0-9.]+)f\}", (ROOT / "modes/saga/saga_mission_pos.cpp").read_text()))
MAP_TOP = round(_HIGHEST / 100 + 12, 3)
MAP_BOTTOM = -14


def rgba(h):
    return h if len(h) == 9 else h + "ff"


def shape_renderer(shapes, order=0):
    return {"type": "ShapeRenderer", "fields": {"sortingOrder": order, "shapes": shapes}}


def text_renderer(value, order, ppu=100):
    return {"type": "TextRenderer", "fields": {"sortingOrder": order, "text": value, "pixelsPerUnit": ppu,
                                               "pivot": [0.5, 0.5]}}


def circle(c, r, color):
    return {"kind": "circle", "points": [list(c)], "radius": r, "color": rgba(color)}


def rect(corner, size, color):
    return {"kind": "rect", "points": [list(corner), list(size)], "color": rgba(color)}


def poly(points, color):
    return {"kind": "polygon", "points": [list(p) for p in points], "color": rgba(color)}


def stroke(points, width, color, closed=False):
    s = {"kind": "stroke", "points": [list(p) for p in points], "width": width, "color": rgba(color)}
    if closed:
        s["closed"] = True
    return s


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


def scale_clip(name, length, keys):
    return {"name": name, "length": length, "loop": False, "curves": [
        {"path": "", "property": "scale.x", "keys": keys},
        {"path": "", "property": "scale.y", "keys": keys}]}


# --- the world: ground, overlay, card template, week panel


def ground():
    w = 13.0
    shapes = [rect((-w, MAP_BOTTOM), (2 * w, MAP_TOP - MAP_BOTTOM), "#7d9a58")]
    # Fields, woods and water along the map, the same every time it is written.
    y = MAP_BOTTOM + 2
    k = 0
    while y < MAP_TOP - 2:
        side = -1 if k % 2 else 1
        x = side * (6.2 + 1.3 * math.sin(k * 1.3))
        if k % 5 == 0:
            shapes.append(circle((x, y), 1.4, "#6f8fb8"))
            shapes.append(circle((x + 0.4, y + 0.3), 0.9, "#86a6cc"))
        elif k % 3 == 0:
            shapes.append(rect((x - 1.3, y - 0.8), (2.6, 1.6), "#a8a05a"))
            shapes.append(stroke([(x - 1.2, y), (x + 1.2, y)], 0.05, "#8f8848"))
        else:
            for dx in (-0.7, 0.0, 0.7):
                shapes.append(rect((x + dx - 0.06, y - 0.55), (0.12, 0.35), "#5a3f26"))
                shapes.append(circle((x + dx, y - 0.1), 0.42, "#4c7436"))
        y += 4.7
        k += 1
    return obj("Ground", (0, 0, 5), [shape_renderer(shapes, -40)])


def overlay():
    # A soft darkening of both edges so the cards stand out in the middle.
    shapes = [rect((-13, MAP_BOTTOM), (3.5, MAP_TOP - MAP_BOTTOM), "#1b120b40"),
              rect((9.5, MAP_BOTTOM), (3.5, MAP_TOP - MAP_BOTTOM), "#1b120b40")]
    return obj("Overlay", (0, 0, 4), [shape_renderer(shapes, -30)])


def crown_shape(color):
    return [poly([(-0.26, -0.12), (-0.26, 0.14), (-0.13, 0.03), (0, 0.2), (0.13, 0.03), (0.26, 0.14),
                  (0.26, -0.12)], color), circle((0, 0.24), 0.045, color)]


def card_template():
    w, h = 3.0, 1.5
    body = [rect((-w / 2 - 0.06, -h / 2 - 0.06), (w + 0.12, h + 0.12), "#3d2212"),
            rect((-w / 2, -h / 2), (w, h), "#efe2c0")]
    lock = [rect((-w / 2, -h / 2), (w, h), "#30303a9a"),
            rect((1.0, -0.05), (0.36, 0.3), "#c9a45a"),
            stroke([(1.06, 0.25), (1.06, 0.38), (1.3, 0.38), (1.3, 0.25)], 0.05, "#c9a45a")]
    older = [rect((-w / 2, -h / 2), (w, h), "#2a1d127a"),
             stroke([(-w / 2, -h / 2), (w / 2, h / 2)], 0.07, "#5a4a3a"),
             stroke([(-w / 2, h / 2), (w / 2, -h / 2)], 0.07, "#5a4a3a"),
             rect((1.0, -0.05), (0.36, 0.3), "#8a8a96")]
    ribbon = [poly([(-1.1, 0.62), (1.1, 0.62), (1.0, 0.95), (-1.0, 0.95)], "#b8452f")]
    glow = [stroke([(-w / 2 - 0.12, -h / 2 - 0.12), (w / 2 + 0.12, -h / 2 - 0.12), (w / 2 + 0.12, h / 2 + 0.12),
                    (-w / 2 - 0.12, h / 2 + 0.12)], 0.1, "#ffd75a", closed=True)]
    unlock = scale_clip("Unlock", 0.8, [[0, 0], [0.4, 1.7], [0.8, 1]])
    still = scale_clip("Still", 0.05, [[0, 1], [0.05, 1]])
    crown = obj("Crown", (-1.05, 0.3, -0.3), [
        {"type": "Animator", "fields": {
            "clips": [still, unlock],
            "states": [{"name": "Still", "clip": "Still"}, {"name": "Unlock", "clip": "Unlock", "next": "Still"}],
            "transitions": [{"from": "", "trigger": "Unlock", "to": "Unlock"}], "defaultState": "Still"}},
    ], children=[
        obj("Normal", (0, 0, 0), [shape_renderer(crown_shape("#c98a3a"), 16)]),
        obj("Hard", (0, 0, 0), [shape_renderer(crown_shape("#d8dce8"), 16)], active=False),
        obj("Insane", (0, 0, 0), [shape_renderer(crown_shape("#ff5a3a"), 16)], active=False),
    ], active=False)
    panel = obj("Panel", (0, 0, 0), [shape_renderer(body, 10)], children=[
        obj("PlayablePanel", (0, 0, 0.1), [shape_renderer(glow, 9)], active=False),
        obj("LevelTitle", (0, 0.1, -0.1), [text_renderer("1", 14, 60)]),
        obj("Date", (0, -0.42, -0.1), [text_renderer("", 14, 110)]),
        obj("Description", (0, -0.2, -0.1), [text_renderer("", 14, 130)]),
        obj("LockPanel", (0, 0, -0.2), [shape_renderer(lock, 12)], active=False),
        obj("PreviousLockPanel", (0, 0, -0.2), [shape_renderer(older, 12)], active=False),
        obj("ThisWeekPanel", (0, 0, -0.2), [shape_renderer(ribbon, 13)], children=[
            obj("Text", (0, 0.785, -0.1), [text_renderer("This Week!", 15, 130)])], active=False),
        crown,
    ])
    decoration = obj("FutureWeekPanel", (0, 1.05, -0.4), [
        shape_renderer([circle((0, 0), 0.3, "#5a4a7a"), circle((0, 0), 0.24, "#8f6fc8")], 18)], children=[
        obj("Text", (0, 0, -0.1), [text_renderer("1", 19, 110)])], active=False)
    return obj("MissionCard", (0, -7, 0), [
        {"type": "MissionCard"},
        {"type": "MapPointButton", "fields": {"radius": 0.8}},
        {"type": "AudioSource", "fields": {"loop": False, "playOnAwake": False, "volume": 0.7}},
    ], children=[panel, decoration])


def week_panel():
    shapes = [rect((-1.5, -0.55), (3.0, 1.1), "#2a1d12e8"), stroke([(-1.5, -0.55), (1.5, -0.55), (1.5, 0.55),
                                                                    (-1.5, 0.55)], 0.06, GOLD, closed=True)]
    return obj("FutureWeekPanel", (0, 0, -1), [shape_renderer(shapes, 30)], children=[
        obj("Week", (0, 0.2, -0.1), [text_renderer("WEEK 1", 31, 70)]),
        obj("Date", (0, -0.25, -0.1), [text_renderer("", 31, 110)]),
    ], active=False)


# --- canvases


def text(name, value, anchor, size, font, color=CREAM, align="center", position=None, active=True):
    r = {"anchor": anchor}
    if size:
        r["size"] = size
    if position:
        r["position"] = position
    w = {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False, "rect": r,
         "style": {"size": font, "align": align, "verticalAlign": "middle", "wrap": True}}
    if not active:
        w["active"] = False
    return w


def image(name, color, r, children=None, active=True, raycast=False):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": raycast, "rect": r}
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def button(name, label, anchor, size, color=GOLD, label_color=DARK, font=24, position=None, children=None,
           active=True):
    r = {"anchor": anchor, "size": size}
    if position:
        r["position"] = position
    kids = list(children or [])
    if label is not None:
        kids.append(text("Label", label, "stretch", None, font, label_color))
        kids[-1]["rect"] = {"anchor": "stretch"}
    w = {"type": "Button", "name": name, "color": color, "rect": r, "children": kids}
    if not active:
        w["active"] = False
    return w


def menu_canvas():
    bar = image("TopBar", "#2a1d12d8", {"anchor": [0.5, 1.0], "size": [1280, 76], "position": [0, -38]}, children=[
        text("Title", "Saga", [0.5, 0.5], [400, 50], 34, "#ecd6a0"),
        button("ShopButton", "Shop", [1.0, 0.5], [150, 52], "#3f6b3a", CREAM, position=[-245, 0]),
        button("BackButton", "Back", [1.0, 0.5], [150, 52], "#4a4a4a", CREAM, position=[-85, 0]),
    ])
    up = button("ArrowUp", "This week \u2191", [0.5, 1.0], [240, 54], "#b8452f", CREAM, 24, position=[0, -112],
                active=False)
    down = button("ArrowDown", "This week \u2193", [0.5, 0.0], [240, 54], "#b8452f", CREAM, 24, position=[0, 50],
                  active=False)
    tip = image("NettingTip", "#2a1d12e8", {"anchor": [0.0, 1.0], "size": [420, 56], "position": [230, -112]},
                active=False, children=[text("Text", "No network: the saga's dates may be out of step.", "stretch",
                                             None, 18)])
    tip["children"][0]["rect"] = {"anchor": "stretch"}
    pack = button("sku_disable_ads_pack", None, [1.0, 0.0], [260, 92], "#5a4a7a", position=[-150, 70], active=False,
                  children=[text("Name", "Infinity pack", [0.5, 0.7], [240, 34], 22, "#ffe08a"),
                            text("Price", "", [0.5, 0.28], [240, 30], 20)])
    week = image("CurrentWeekPanel", "#b8452f", {"anchor": [0.0, 0.0], "size": [200, 44], "position": [120, 50]},
                 active=False, children=[text("Text", "This Week!", "stretch", None, 22)])
    week["children"][0]["rect"] = {"anchor": "stretch"}
    return [bar, up, down, tip, pack, week]


def crowns_row():
    kids = []
    for i, (name, color) in enumerate((("Normal", "#c98a3a"), ("Hard", "#d8dce8"), ("Insane", "#ff5a3a"))):
        x = -90 + 90 * i
        kids.append(image(name + "Shadow", "#00000055", {"anchor": [0.5, 0.5], "size": [54, 40], "position": [x, 0]}))
        kids.append(image(name + "Completed", color, {"anchor": [0.5, 0.5], "size": [54, 40], "position": [x, 0]},
                          active=False))
        kids.append(text(name + "Caption", name, [0.5, 0.5], [90, 24], 16, "#c8b898", position=[x, -34]))
    kids.append(image("Crown", GOLD, {"anchor": [0.5, 0.5], "size": [40, 30], "position": [150, 0]}, active=False))
    kids.append(image("NoCrown", "#555555", {"anchor": [0.5, 0.5], "size": [40, 30], "position": [150, 0]},
                      active=False))
    return {"type": "Widget", "name": "Crowns", "rect": {"anchor": [0.5, 0.5], "size": [320, 80],
                                                          "position": [-150, -70]}, "children": kids}


def start_panel_canvas():
    bullets = {"type": "Widget", "name": "Bullets", "rect": {"anchor": [0.5, 0.5], "size": [640, 150],
                                                              "position": [0, 95]},
               "children": [text("Bullet%d" % k, "", [0.5, 1.0], [640, 30], 21, align="left",
                                 position=[0, -15 - 30 * k]) for k in range(5)]}
    unlocked = {"type": "Widget", "name": "Unlocked", "rect": {"anchor": [0.5, 0.0], "size": [700, 80],
                                                                "position": [0, 60]}, "children": [
        button("NormalButton", "Normal", [0.5, 0.5], [200, 64], "#3f6b3a", CREAM, 28, position=[-220, 0]),
        button("HardButton", "Hard", [0.5, 0.5], [200, 64], "#d6aa3e", DARK, 28, position=[0, 0]),
        button("InsaneButton", "Insane", [0.5, 0.5], [200, 64], "#b8452f", CREAM, 28, position=[220, 0]),
    ]}
    shut = {"type": "Widget", "name": "GemsLocked", "rect": {"anchor": [0.5, 0.0], "size": [700, 110],
                                                              "position": [0, 70]}, "active": False, "children": [
        text("Caption", "This mission is shut.", [0.5, 1.0], [660, 30], 20, "#ffd75a", position=[0, -4]),
        button("GemButton", None, [0.5, 0.5], [200, 60], "#2f6f8f", position=[-220, -12], children=[
            text("Label", "Open for", [0.5, 0.5], [120, 40], 20, CREAM, position=[-30, 0]),
            text("Price", "100", [0.5, 0.5], [70, 40], 22, "#bfefff", position=[60, 0])]),
        button("VideoButton", "Watch a video", [0.5, 0.5], [200, 60], "#5a4a7a", CREAM, 20, position=[0, -12]),
        button("PackButton", "Infinity pack", [0.5, 0.5], [200, 60], "#7a5a2e", CREAM, 20, position=[220, -12]),
        text("UnableToAfford", "Not enough gems.", [0.5, 0.0], [400, 30], 20, "#ff8a7a", position=[0, -14],
             active=False),
    ]}
    reward = image("Reward", "#4a3622", {"anchor": [0.5, 0.5], "size": [240, 110], "position": [210, -70]},
                   children=[
        text("Caption", "Reward", [0.5, 1.0], [220, 26], 18, "#ecd6a0", position=[0, -14]),
        image("Card", "#2a1d12", {"anchor": [0.5, 0.4], "size": [220, 66]}, children=[
            image("Image", "#ffd75a", {"anchor": [0.0, 0.5], "size": [44, 44], "position": [32, 0]}),
            text("Title", "", [0.5, 0.5], [150, 30], 18, position=[30, 12]),
            text("Amount", "", [0.5, 0.5], [150, 26], 18, "#ffe08a", position=[30, -14])])])
    panel = image("Panel", "#2a1d12", {"anchor": [0.5, 0.5], "size": [780, 580]}, raycast=True, children=[
        text("Title", "Mission", [0.5, 1.0], [600, 56], 40, "#ecd6a0", position=[0, -40]),
        text("Date", "", [0.5, 1.0], [600, 28], 18, "#c8b898", position=[0, -80]),
        bullets,
        text("ObjectiveCaption", "Objective", [0.0, 0.5], [160, 28], 20, "#c8b898", "left", position=[150, -10]),
        text("Objective", "", [0.0, 0.5], [500, 28], 22, "#ffe08a", "left", position=[490, -10]),
        crowns_row(),
        reward,
        unlocked,
        shut,
        {"type": "Widget", "name": "Locked", "rect": {"anchor": [0.5, 0.0], "size": [10, 10]}, "active": False},
        button("CloseButton", "X", [1.0, 1.0], [56, 56], "#4a4a4a", CREAM, 28, position=[-36, -36]),
        text("Tip", "", [0.5, 0.0], [700, 40], 24, "#ffd75a", position=[0, 20], active=False),
    ])
    backdrop = image("Backdrop", "#000000a0", {"anchor": "stretch"}, raycast=True)
    return [backdrop, panel]


def saga_scene():
    camera = obj("Main Camera", (0, 0, -10), [
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.49, 0.6, 0.35, 1]}},
    ], tag="MainCamera")
    menu = obj("SagaMenu", None, [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": menu_canvas(), "sortingOrder": 4}},
        {"type": "SagaMenu", "fields": {
            "missionList": {"ref": "MissionList"}, "missionStartPanel": {"ref": "MissionStartPanel"},
            "background": {"ref": "Ground"}, "overlay": {"ref": "Overlay"},
            "showInitalDelay": 0.25, "timeToShowOver": 2.0,
            # ease-out: the first cards come quickly, the last ones settle
            "curveToShowOver": [0.0, 0.28, 0.5, 0.66, 0.78, 0.87, 0.93, 0.97, 1.0],
            "mapWidth": 10.0, "futureWeekPanel": {"ref": "FutureWeekPanel"},
            "futureWeekText": {"ref": "FutureWeekPanel/Week"}, "futureWeekTextDate": {"ref": "FutureWeekPanel/Date"},
            "camera": {"ref": "Main Camera"}}},
    ])
    start = obj("MissionStartPanel", None, [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": start_panel_canvas(),
                                      "sortingOrder": 8}},
        {"type": "MenuController"},
        {"type": "MissionsStartPanel", "fields": {"showMinerLoadingForLongerLoadTimes": True}},
    ])
    objects = [camera, ground(), overlay(), obj("MissionList", (0, 0, 0), children=[card_template()]), week_panel(),
               menu, start]
    # Each month's flag carries the menu's banner component; their root is a plain holder.
    extra = map_objects(month_banners=(None, "MissionMonthBanner"))
    if extra:
        objects.append(obj("MissionsMap", (0, 0, 0), children=extra))
    return {"name": "SagaMenu", "objects": objects}


TERMS = {
    "Saga": ("saga_title", "传奇"),
    "Shop": ("saga_shop", "商店"),
    "Back": ("saga_back", "返回"),
    "This week \u2191": ("saga_this_week_up", "本周 \u2191"),
    "This week \u2193": ("saga_this_week_down", "本周 \u2193"),
    "No network: the saga's dates may be out of step.": ("saga_no_network", "无网络：传奇的日期可能不准确。"),
    "Infinity pack": ("saga_infinity_pack", "无限礼包"),
    "This Week!": ("this_week", None),
    "Mission": ("Mission", None),
    "Objective": ("saga_objective", "目标"),
    "Normal": ("Normal", None),
    "Hard": ("Hard", None),
    "Insane": ("Insane", None),
    "Reward": ("saga_reward", "奖励"),
    "This mission is shut.": ("saga_mission_shut", "此任务已关闭。"),
    "Open for": ("saga_open_for", "开启需"),
    "Watch a video": ("saga_watch_video", "观看视频"),
    "Not enough gems.": ("saga_not_enough_gems", "宝石不足。"),
    "This mission cannot be loaded.": ("saga_cannot_load", "无法加载此任务。"),
}
# Texts the menu writes itself, looked up by term ("Week" and "Mission" are the menus' own).
CODE_TERMS = {
    "saga_unlocked": ("Unlocked", "开启于"),
}


def localize(scene):
    for o in scene["objects"]:
        for c in o.get("components", []):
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
                o["components"].append({"type": "LocalizedTexts", "fields": {"widgets": paths, "terms": terms}})
                break
    return scene


def write_terms():
    # A term without a text here belongs to another table.
    terms = {term: {"English": en, "Chinese (Simplified)": zh} for en, (term, zh) in TERMS.items() if zh}
    for term, (en, zh) in CODE_TERMS.items():
        terms[term] = {"English": en, "Chinese (Simplified)": zh}
    doc = {"languages": ["English", "Chinese (Simplified)"], "terms": terms}
    out = ROOT / "assets" / "texts" / "terms_saga_menu.json"
    out.write_text(json.dumps(doc, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def main():
    write_terms()
    scene = localize(saga_scene())
    out = ROOT / "assets" / "scenes" / "SagaMenu.scene"
    out.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print("wrote SagaMenu.scene")


if __name__ == "__main__":
    main()
