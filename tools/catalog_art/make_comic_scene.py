#!/usr/bin/env python3
"""Writes assets/scenes/Comic.scene: the comic-book cut scene.

Four panels appear one after another (an Animator clip switches their objects on); the
clip's events show the skip button only while skipping is offered: off for the first
panel, on from 1.5 s, off again while the third panel comes in (6.0 s to 7.5 s), on to the
end. At the end (or on skip) the scene goes on to the one its component names.

Run from the repository root: python3 tools/catalog_art/make_comic_scene.py
"""
import json
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "assets/scenes/Comic.scene"

CLIP_LENGTH = 12.0
# (time, event): the skip button's stretches.
EVENTS = [(0.0, "TurnOffSkipButton"), (1.5, "TurnOnSkipButton"), (6.0, "TurnOffSkipButton"),
          (7.5, "TurnOnSkipButton")]
# When each panel comes in.
PANEL_TIMES = [0.0, 3.0, 6.0, 9.0]
CAPTIONS = [
    "Long ago two statues stood in peace at the ends of the field.",
    "Then the enemy came over the hills with swords and bows.",
    "Our miners dug gold, and the gold became an army.",
    "Now the army waits for you. Lead it!",
]
PANEL_W, PANEL_H = 560, 300
# Panel centres on a 1280 x 720 canvas, two rows of two.
PANEL_AT = [(-300, 170), (300, 170), (-300, -170), (300, -170)]


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    return {"anchor": list(anchor), "position": [x, y], "size": [w, h]}


def image(name, color, r, children=None):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": False, "rect": r}
    if children:
        w["children"] = children
    return w


def text(name, value, r, size=24, color="#2b1d10"):
    return {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False, "rect": r,
            "style": {"size": size, "align": "center", "verticalAlign": "middle", "wrap": True}}


def stick_figure(name, x, y, color, weapon=None):
    """A stick figure from bars: head, body, two legs, an arm and maybe a weapon."""
    parts = [
        image(name + "Head", color, rect(x, y + 62, 22, 22)),
        image(name + "Body", color, rect(x, y + 30, 6, 44)),
        image(name + "LegL", color, rect(x - 7, y, 6, 30)),
        image(name + "LegR", color, rect(x + 7, y, 6, 30)),
        image(name + "Arm", color, rect(x + 10, y + 38, 24, 5)),
    ]
    if weapon == "sword":
        parts.append(image(name + "Sword", "#9aa3ad", rect(x + 26, y + 56, 5, 40)))
    elif weapon == "pick":
        parts.append(image(name + "Pick", "#6b4a2a", rect(x + 24, y + 50, 5, 30)))
        parts.append(image(name + "PickHead", "#9aa3ad", rect(x + 24, y + 66, 24, 6)))
    elif weapon == "bow":
        parts.append(image(name + "Bow", "#6b4a2a", rect(x + 24, y + 40, 5, 48)))
    return parts


def statue(name, x, color):
    return [image(name + "Base", "#6d655c", rect(x, -70, 70, 24)),
            image(name + "Pillar", color, rect(x, -22, 40, 80)),
            image(name + "Top", color, rect(x, 30, 24, 24))]


def panel_art(i):
    ground = image("Ground", "#7d8a4a", rect(0, -100, PANEL_W - 24, 40))
    sky = image("Sky", "#b9d2e6", rect(0, 10, PANEL_W - 24, 180))
    art = [sky, ground]
    if i == 0:
        art += statue("Ours", -200, "#3a66a8") + statue("Theirs", 200, "#a83a3a")
    elif i == 1:
        art.append(image("Hill", "#8c9a5a", rect(120, -40, 260, 80)))
        for k, x in enumerate((60, 120, 180)):
            art += stick_figure(f"Foe{k}", x, -80, "#5a1a1a", "sword" if k != 1 else "bow")
    elif i == 2:
        art.append(image("Mine", "#4a3a2a", rect(-150, -60, 120, 70)))
        art.append(image("Gold", "#e8c040", rect(-150, -40, 40, 16)))
        art += stick_figure("Miner", -60, -80, "#1a2a4a", "pick")
        art += stick_figure("Sword", 120, -80, "#1a2a4a", "sword")
    else:
        art += statue("Ours", -210, "#3a66a8")
        for k, x in enumerate((-100, -40, 20, 80)):
            art += stick_figure(f"Army{k}", x, -80, "#1a2a4a", "sword" if k % 2 == 0 else "bow")
    return art


def panel_object(i):
    x, y = PANEL_AT[i]
    frame = image("Frame", "#f3e6c4", rect(x, y, PANEL_W, PANEL_H), [
        image("Border", "#2b1d10", rect(0, 0, PANEL_W - 8, PANEL_H - 8)),
        image("Paper", "#f3e6c4", rect(0, 0, PANEL_W - 16, PANEL_H - 16), panel_art(i)),
        image("CaptionBox", "#fff7dd", rect(0, PANEL_H / 2 - 36, PANEL_W - 40, 48), [
            text("Caption", CAPTIONS[i], {"anchor": "stretch"}, size=22)]),
    ])
    return {"name": f"Panel{i + 1}", "active": i == 0, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 10 + i,
                                      "widgets": [frame]}}]}


def skip_object():
    button = {"type": "Button", "name": "Skip", "color": "#2f6fb0e0",
              "rect": {"anchor": [1, 0], "pivot": [1, 0], "position": [-20, 20], "size": [170, 56]},
              "children": [text("Text", "Skip", {"anchor": "stretch"}, size=28, color="#ffffff")]}
    return {"name": "SkipButton", "active": False, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 30, "widgets": [button]}}]}


def clip():
    curves = []
    for i, t in enumerate(PANEL_TIMES):
        keys = [[0.0, 1.0 if t == 0 else 0.0]]
        if t > 0:
            keys += [[t - 0.01, 0.0], [t, 1.0]]
        keys.append([CLIP_LENGTH, 1.0])
        curves.append({"path": f"Panel{i + 1}", "property": "active", "keys": keys})
        # Each panel drops in from a little above.
        curves.append({"path": f"Panel{i + 1}", "property": "position.y",
                       "keys": [[t, 0.4], [t + 0.35, 0.0], [CLIP_LENGTH, 0.0]]})
    return {"name": "Play", "length": CLIP_LENGTH, "loop": False, "curves": curves,
            "events": [{"time": t, "function": f, "parameter": ""} for t, f in EVENTS]}


def scene():
    camera = {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.16, 0.12, 0.09, 1]}}]}
    backdrop = {"name": "Backdrop", "components": [{"type": "Canvas", "fields": {
        "referenceResolution": [1280, 720], "sortingOrder": 0,
        "widgets": [image("Backdrop", "#2a1d12", {"anchor": "stretch"})]}}]}
    comic = {"name": "Comic", "components": [
        {"type": "Animator", "fields": {"clips": [clip()],
                                        "states": [{"name": "Play", "clip": "Play", "speed": 1, "next": ""}]}},
        {"type": "ComicBookCutSceneEvents", "fields": {"skipButton": {"ref": "Comic/SkipButton"}, "nextScene": "MainMenu"}},
    ], "children": [panel_object(i) for i in range(4)] + [skip_object()]}
    return {"name": "Comic", "objects": [camera, backdrop, comic]}


if __name__ == "__main__":
    OUT.write_text(json.dumps(scene(), indent=1, ensure_ascii=False) + "\n")
    print(f"wrote {OUT}")
