#!/usr/bin/env python3
"""Writes assets/scenes/Map.scene (the campaign map: 19 map points on a winding road, the trail's
dot, the flag, the level button template, the campaign and bonus markers, the trumpeter, the
avatar portrait, the notice and the menu bar) and assets/scenes/EndOfGame.scene (the
end-of-campaign screen with its times)."""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

# --- the road: start, the 12 campaign levels, the 6 bonus levels; about 250 dots at 0.4


def map_points():
    pts = [(-7.4, -2.9)]
    for n in range(1, 19):
        x = -7.4 + 1.52 * n
        # up and down across the land, a little uneven so the road looks walked
        y = (2.25 if n % 2 else -2.75) + 0.35 * math.sin(n * 1.7)
        pts.append((round(x, 3), round(y, 3)))
    return pts


POINTS = map_points()
MIN_X, MAX_X = 0.0, POINTS[-1][0] - 7.0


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


def stroke(points, width, color):
    return {"kind": "stroke", "points": [list(p) for p in points], "width": width, "color": rgba(color)}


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


def scale_clip(name, length, keys, loop=False):
    return {"name": name, "length": length, "loop": loop, "curves": [
        {"path": "", "property": "scale.x", "keys": keys},
        {"path": "", "property": "scale.y", "keys": keys}]}


def animator(clips, states, transitions, default):
    return {"type": "Animator", "fields": {"clips": clips, "states": states, "transitions": transitions,
                                           "defaultState": default}}


# --- canvas widgets


def text(name, value, anchor, size, font, color="#f8f0dc", align="center", position=None, active=True):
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


def image(name, color, rect_, children=None, active=True, raycast=False, **extra):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": raycast, "rect": rect_}
    w.update(extra)
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def button(name, label, anchor, size, color="#d6aa3e", label_color="#18161e", font=24, position=None,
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


def reminder(name, anchor, position):
    return image(name, "#d0392b", {"anchor": anchor, "size": [18, 18], "position": position}, active=False)


def map_canvas():
    bar = image("MenuBar", "#2a1d12d8", {"anchor": [0.5, 1.0], "size": [1280, 76], "position": [0, -38]}, children=[
        image("GemIcon", "#5ec8e8", {"anchor": [0.0, 0.5], "size": [30, 30], "position": [40, 0]}),
        text("Gems", "0", [0.0, 0.5], [110, 40], 28, "#bfefff", "left", position=[115, 0]),
        reminder("GemsReminder", [0.0, 0.5], [62, 16]),
        text("PointsCaption", "Points", [0.0, 0.5], [110, 40], 22, "#c8b898", "right", position=[280, 0]),
        text("UpgradePoints", "0", [0.0, 0.5], [60, 40], 30, "#ffe08a", position=[370, 0]),
        reminder("PointsReminder", [0.0, 0.5], [396, 16]),
        button("ArmoryButton", "Armory", [1.0, 0.5], [150, 52], "#7a5a2e", "#f8f0dc", position=[-520, 0]),
        button("ShopButton", "Shop", [1.0, 0.5], [150, 52], "#3f6b3a", "#f8f0dc", position=[-355, 0]),
        button("RankButton", "Rank", [1.0, 0.5], [120, 52], "#5a4a7a", "#f8f0dc", position=[-210, 0],
               active=False),
        button("BackButton", "Back", [1.0, 0.5], [120, 52], "#4a4a4a", "#f8f0dc", position=[-75, 0]),
    ])
    play = button("PlayButtonBottomRight", "Play", [1.0, 0.0], [200, 76], "#b8452f", "#f8f0dc", font=36,
                  position=[-120, 58])
    reward = image("ExtraRewardPanel", "#2a1d12e8", {"anchor": [0.5, 0.0], "size": [300, 120],
                                                      "position": [-300, 80]}, active=False, children=[
        text("Title", "Extra reward", [0.5, 0.82], [280, 30], 20, "#ecd6a0"),
        image("RewardCard", "#4a3622", {"anchor": [0.5, 0.36], "size": [260, 64]}, children=[
            image("Glow", "#ffd75a", {"anchor": [0.0, 0.5], "size": [40, 40], "position": [32, 0]}),
            text("Name", "", [0.5, 0.5], [180, 56], 20, "#f8f0dc", position=[24, 0]),
        ]),
    ])
    unlock_btn = button("ExtraRewardUnlockButton", None, [0.5, 0.5], [420, 70], "#2a1d12e0", position=[125, 0],
                        children=[
        text("Title", "", [0.5, 0.72], [400, 30], 16, "#f8f0dc"),
        image("Bar", "#1b120b", {"anchor": [0.5, 0.28], "size": [300, 14], "position": [-30, 0]}, children=[
            image("Fill", "#7ed957", {"anchor": "stretch", "offsetMin": [1, 1], "offsetMax": [-1, -1]},
                  fillMethod="horizontal", fillAmount=0)]),
        text("Tip", "0%", [0.5, 0.28], [70, 24], 18, "#ffe08a", position=[160, 0]),
    ])
    # The button stands 125 right of this strip's centre up to level 2 and 100 left of it after.
    progress = {"type": "Widget", "name": "ExtraRewardProgress", "rect": {"anchor": [0.5, 0.0], "size": [420, 70],
                                                                           "position": [-60, 48]},
                "children": [unlock_btn]}
    unlock_panel = image("ExtraRewardUnlockPanel", "#2a1d12f4", {"anchor": [0.5, 0.5], "size": [640, 300]},
                         active=False, raycast=True, children=[
        text("Title", "Map rewards", [0.5, 0.84], [600, 50], 32, "#ecd6a0"),
        text("Text", "Win level 3 for a new look for your army. Win level 7 to open the bonus levels, "
                     "where skins and spells are won.", [0.5, 0.5], [560, 120], 22),
        button("Close", "Close", [0.5, 0.14], [150, 48], "#4a4a4a", "#f8f0dc"),
    ])
    tip = text("Tip", "", [0.5, 0.5], [700, 60], 28, "#ffd75a", active=False)
    soon = text("ComingSoon", "More levels soon", [0.5, 0.3], [400, 40], 24, active=False)
    title = text("MapTitle", "Campaign", [0.5, 1.0], [300, 40], 30, "#ecd6a0", position=[-40, -38])
    return [bar, title, play, reward, progress, unlock_panel, tip, soon]


def notice_canvas():
    # A strip under the menu bar, not a cover: the map stays playable while it shows.
    return [{"type": "Widget", "name": "Panel", "rect": {"anchor": "stretch"}, "children": [
        image("Card", "#2a1d12e8", {"anchor": [1.0, 1.0], "size": [620, 64], "position": [-320, -118]}, raycast=True,
              children=[
            text("Text", "Tap any level you have opened on the map to play it again.", [0.0, 0.5], [450, 56], 20,
                 align="left", position=[240, 0]),
        ]),
        button("Close", "Got it", [1.0, 1.0], [120, 46], "#b8452f", "#f8f0dc", font=22, position=[-85, -118]),
    ]}]


# --- world art


def land():
    # The land is the camera's own background and the sea two strips along its edges, so a
    # frame fills most pixels once.
    width = POINTS[-1][0] + 24
    shapes = [rect((-12, 3.8), (width, 2.2), "#6f9fc8"), rect((-12, -6), (width, 1.4), "#6f9fc8")]
    for i, (x, y) in enumerate(POINTS):
        if i % 3 == 1:
            shapes.append(circle((x + 0.8, y * 0.4), 0.9, "#9ab872"))
    for i in range(0, int(POINTS[-1][0] + 20), 3):
        x = -9.5 + i
        y = 3.3 if i % 2 else -4.0
        shapes.append(poly([(x - 0.5, y), (x, y + 1.0), (x + 0.5, y)], "#7a8a6a"))
        shapes.append(poly([(x - 0.25, y + 0.5), (x, y + 1.0), (x + 0.25, y + 0.5)], "#f0f4f0"))
    for i in range(11):
        x = -8.5 + 2.9 * i
        y = 0.0 + (0.9 if i % 2 else -0.6)
        shapes.append(rect((x - 0.05, y - 0.5), (0.1, 0.4), "#5a3f26"))
        shapes.append(circle((x, y), 0.38, "#4f7f3a"))
    return obj("Land", (0, 0, 1), [shape_renderer(shapes, -30)])


def map_point_objects():
    kids = []
    for i, (x, y) in enumerate(POINTS):
        bonus = i >= 13
        ring = "#c9a45a" if not bonus else "#8f6fc8"
        shapes = [circle((0, 0), 0.34, "#5a3f26"), circle((0, 0), 0.27, ring)]
        label = "Start" if i == 0 else str(i)
        kids.append(obj("Start" if i == 0 else "Level%d" % i, (x, y, 0.5), [shape_renderer(shapes, -10)], children=[
            obj("Number", (0, -0.58, 0), [{"type": "TextRenderer", "fields": {
                "sortingOrder": 6, "text": label, "pixelsPerUnit": 60, "pivot": [0.5, 0.5]}}])]))
    return obj("MapPoints", (0, 0, 0), children=kids)


def flag():
    shapes = [
        stroke([(0, 0), (0, 1.2)], 0.07, "#3a2a1a"),
        poly([(0.03, 1.2), (0.75, 1.0), (0.03, 0.78)], "#b8452f"),
        circle((0, 1.22), 0.06, "#ffd75a"),
        poly([(-0.2, 0), (0.2, 0), (0.12, 0.07), (-0.12, 0.07)], "#3a2a1a"),
    ]
    rise = scale_clip("Rise", 0.4, [[0, 0.2], [0.25, 1.2], [0.4, 1]])
    idle = scale_clip("Idle", 0.05, [[0, 1], [0.05, 1]])
    return obj("Flag", (POINTS[1][0], POINTS[1][1], -0.5), [
        shape_renderer(shapes, 8),
        animator([idle, rise], [{"name": "Idle", "clip": "Idle"}, {"name": "Rise", "clip": "Rise", "next": "Idle"}],
                 [{"from": "", "trigger": "FlagArrived", "to": "Rise"}], "Idle"),
        {"type": "AudioSource", "fields": {"loop": False, "playOnAwake": False, "volume": 0.8}},
        {"type": "MapPointButton", "fields": {"radius": 0.7}},
    ])


def level_buttons():
    template = obj("LevelButton", (0, 0, 0.2), [
        shape_renderer([circle((0, 0), 0.42, "#ffffff22")], -5),
        {"type": "MapPointButton", "fields": {"radius": 0.45}},
    ])
    return obj("LevelButtons", (0, 0, 0), children=[template])


def campaign_markers():
    kids = []
    # Marker i stands on map point i: the start and each level already won.
    for n in range(0, 12):
        x, y = POINTS[n]
        check = [circle((0, 0), 0.16, "#2f6f3a"), stroke([(-0.08, 0.0), (-0.02, -0.07), (0.09, 0.08)], 0.04,
                                                           "#f8f0dc")]
        kids.append(obj("Passed%d" % n, (x + 0.32, y + 0.3, 0.1), [shape_renderer(check, 4)]))
    return obj("CampaignMarkers", (0, 0, 0), children=kids)


def bonus_markers():
    kids = []
    pulse = scale_clip("Unlock", 0.8, [[0, 0], [0.4, 1.6], [0.8, 1]])
    still = scale_clip("Still", 0.05, [[0, 1], [0.05, 1]])
    for i, n in enumerate(range(13, 19)):
        x, y = POINTS[n]
        crown = [poly([(-0.22, -0.1), (-0.22, 0.12), (-0.11, 0.02), (0, 0.16), (0.11, 0.02), (0.22, 0.12),
                       (0.22, -0.1)], "#ffffff"), circle((0, 0.2), 0.04, "#ffffff")]
        kids.append(obj("Bonus%d" % n, (x, y + 0.55, 0.1), [
            shape_renderer(crown, 5),
            animator([still, pulse], [{"name": "Still", "clip": "Still"},
                                      {"name": "Unlock", "clip": "Unlock", "next": "Still"}],
                     [{"from": "", "trigger": "unlocked", "to": "Unlock"}], "Still"),
        ]))
    return obj("BonusMarkers", (0, 0, 0), children=kids)


def trumpeter():
    x, y = POINTS[12]
    shapes = [
        circle((0, 0.62), 0.12, "#2a2a2a"),
        stroke([(0, 0.5), (0, 0.15)], 0.05, "#2a2a2a"),
        stroke([(0, 0.15), (-0.12, -0.15)], 0.05, "#2a2a2a"),
        stroke([(0, 0.15), (0.12, -0.15)], 0.05, "#2a2a2a"),
        stroke([(0, 0.42), (0.2, 0.6)], 0.05, "#2a2a2a"),
        stroke([(0.1, 0.62), (0.45, 0.72)], 0.04, "#d6aa3e"),
        poly([(0.45, 0.72), (0.58, 0.84), (0.6, 0.6)], "#d6aa3e"),
    ]
    return obj("TrumpetMan", (x - 0.8, y + 0.2, 0.1), [shape_renderer(shapes, 5)], active=False)


AVATARS = [("Miner", "#c08a2a"), ("Zazevovaro", "#b8452f"), ("Rodurivu", "#3f6b3a"), ("Raruzeze", "#2f6f8f"),
           ("Dorururu", "#5a4a7a"), ("Giant", "#7a5a2e")]


def face(color):
    return [circle((0, 0), 0.42, "#2a1d12"), circle((0, 0), 0.37, color), circle((0, 0.05), 0.16, "#f8f0dc"),
            stroke([(0, -0.11), (0, -0.3)], 0.05, "#f8f0dc")]


def portrait():
    pics = [obj(name, (0, 0, 0), [shape_renderer(face(color), 20)], active=False) for name, color in AVATARS]
    return obj("Portrait", (-8.1, -4.05, 9.5), [
        shape_renderer(face("#8a8a8a"), 20),
        {"type": "ProfileDisplayPicture", "fields": {
            "avatarNames": [n for n, _ in AVATARS], "avatarPictures": ["Avatars/" + n for n, _ in AVATARS],
            "profile": {"ref": "Main Camera/Portrait"}}},
    ], children=[obj("Avatars", (0, 0, 0), children=pics)])


def dots():
    return obj("Dots", (0, 0, 0), children=[
        obj("FirstDot", (0, 0, 0.3), [shape_renderer([circle((0, 0), 0.075, "#5a3f26")], -8)])])


def map_scene():
    start_x = 0.0
    camera = obj("Main Camera", (start_x, 0, -10), [
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.655, 0.761, 0.494, 1]}},
        {"type": "MapCameraDrag", "fields": {"minX": MIN_X, "maxX": round(MAX_X, 3)}},
    ], tag="MainCamera", children=[portrait()])
    map_object = obj("Map", None, [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": map_canvas(), "sortingOrder": 4}},
        {"type": "MapTrail", "fields": {
            "firstDot": {"ref": "Dots/FirstDot"}, "rate": 0.35, "SPACING": 0.4, "RANDOMNESS": 0.03,
            "playButton": {"ref": "Flag"}, "mapPoints": {"ref": "MapPoints"},
            "campaignFinishedMap": {"ref": "Map"}, "marchingSound": {"ref": "MarchSound"},
            "marchingClip": "MapMarch", "arrivalClip": "MapFlagArrived"}},
        {"type": "CampaignFinishedMap", "fields": {
            "buttonPrefab": {"ref": "LevelButtons/LevelButton"}, "mapPoints": {"ref": "MapPoints"},
            "trumpetMan": {"ref": "TrumpetMan"}, "mapTrail": {"ref": "Map"},
            "standardCampaignFinishedMarkersParent": {"ref": "CampaignMarkers"},
            "bonusLevelFinishedMarkersParent": {"ref": "BonusMarkers"},
            "completedColor": "#ffd75aff", "notCompletedColor": "#9a9aa6ff"}},
        {"type": "MapMenu"},
    ])
    notice = obj("TapToPlayNotice", None, [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": notice_canvas(),
                                      "sortingOrder": 6}},
        {"type": "TapToPlayAnyLevelOnlyShowOnce"},
    ])
    return {"name": "Map", "objects": [
        camera, land(), map_point_objects(), dots(), level_buttons(), campaign_markers(), bonus_markers(),
        trumpeter(), flag(),
        obj("MarchSound", (0, 0, 0), [{"type": "AudioSource", "fields": {"loop": False, "playOnAwake": False,
                                                                         "volume": 0.6}}]),
        map_object, notice]}


def end_scene():
    widgets = [
        image("Backdrop", "#1b120b", {"anchor": "stretch"}),
        image("Panel", "#2a1d12f4", {"anchor": [0.5, 0.5], "size": [760, 500]}, children=[
            text("Title", "Campaign complete!", [0.5, 0.86], [700, 70], 46, "#ecd6a0"),
            text("DifficultyCaption", "Difficulty", [0.27, 0.66], [300, 40], 26, "#c8b898", "right"),
            text("Difficulty", "", [0.72, 0.66], [280, 40], 30, "#ffe08a", "left"),
            text("TimeCaption", "Battle time", [0.27, 0.52], [300, 40], 26, "#c8b898", "right"),
            text("Time", "00:00", [0.72, 0.52], [280, 40], 30, "#ffe08a", "left"),
            text("TotalTimeCaption", "Total play time", [0.27, 0.38], [300, 40], 26, "#c8b898", "right",
                 active=False),
            text("TotalTime", "", [0.72, 0.38], [280, 40], 30, "#ffe08a", "left", active=False),
            button("MapButton", "Map", [0.3, 0.13], [220, 60], "#3f6b3a", "#f8f0dc", font=28),
            button("MainMenuButton", "Main menu", [0.7, 0.13], [220, 60], "#b8452f", "#f8f0dc", font=28),
        ]),
    ]
    show = {"name": "Shown", "length": 0.05, "loop": False, "curves": [
        {"path": "", "property": "scale.x", "keys": [[0, 1], [0.05, 1]]}]}
    # The animator's total-time state has nothing to move; the screen shows the two texts.
    end = obj("EndOfGame", None, [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": widgets}},
        animator([show], [{"name": "Plain", "clip": "Shown"}, {"name": "WithTotalTime", "clip": "Shown"}],
                 [{"from": "", "trigger": "DoesHaveTotalPlayTime", "to": "WithTotalTime"}], "Plain"),
        {"type": "EndOfGame", "fields": {"panelAnimator": {"ref": "EndOfGame"}}},
    ])
    fade = obj("Fade", None, [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 20, "widgets": [
            image("Black", "#000000", {"anchor": "stretch"})]}},
        {"type": "FadeOutIn", "fields": {"startAlpha": 1}},
    ], tag="Fade")
    camera = obj("Main Camera", None, [{"type": "Camera", "fields": {"orthographicSize": 5,
                                                                      "backgroundColor": [0.1, 0.07, 0.05, 1]}}],
                 tag="MainCamera")
    return {"name": "EndOfGame", "objects": [camera, end, fade]}


# The fixed texts of the two scenes in both languages, by their English text.
TERMS = {
    "Points": ("map_points", "升级点"),
    "Campaign": ("map_campaign", "战役"),
    "Armory": ("map_armory", "军械库"),
    "Shop": ("map_shop", "商店"),
    "Rank": ("map_rank", "排行"),
    "Back": ("map_back", "返回"),
    "Play": ("map_play", "开战"),
    "Extra reward": ("map_extra_reward", "额外奖励"),
    "Map rewards": ("map_map_rewards", "地图奖励"),
    "Win level 3 for a new look for your army. Win level 7 to open the bonus levels, where skins and spells are won.":
        ("map_rewards_text", "通过第3关，你的军队将获得新外观。通过第7关，将开启奖励关卡，可赢得皮肤和魔法。"),
    "Close": ("map_close", "关闭"),
    "More levels soon": ("map_more_levels_soon", "更多关卡即将到来"),
    "Tap any level you have opened on the map to play it again.":
        ("map_tap_any_level", "点击地图上任意已开启的关卡，即可再次挑战。"),
    "Got it": ("map_got_it", "知道了"),
    "Campaign complete!": ("endofgame_campaign_complete", "战役完成！"),
    "Difficulty": ("endofgame_difficulty", "难度"),
    "Battle time": ("endofgame_battle_time", "战斗时间"),
    "Total play time": ("endofgame_total_play_time", "总游戏时间"),
    "Map": ("endofgame_map", "地图"),
    "Main menu": ("endofgame_main_menu", "主菜单"),
}


def localize(scene):
    """Adds a LocalizedTexts component to every canvas object for its texts with terms."""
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
    terms = {term: {"English": en, "Chinese (Simplified)": zh} for en, (term, zh) in TERMS.items()}
    doc = {"languages": ["English", "Chinese (Simplified)"], "terms": terms}
    out = ROOT / "assets" / "texts" / "terms_map.json"
    out.write_text(json.dumps(doc, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")


def main():
    write_terms()
    for scene in (localize(map_scene()), localize(end_scene())):
        out = ROOT / "assets" / "scenes" / (scene["name"] + ".scene")
        out.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print("wrote Map.scene, EndOfGame.scene")


if __name__ == "__main__":
    main()
