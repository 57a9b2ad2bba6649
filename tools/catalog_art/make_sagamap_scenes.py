#!/usr/bin/env python3
"""Writes assets/scenes/SagaMapPreview.scene: the saga map's objects (saga_map_objects.py)
with plain stand-in mission cards, to look at the map on its own."""
import json
import pathlib

from saga_map_objects import CARDS, card_position, map_objects

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"


def card(i):
    return {"name": f"Card{i}", "position": card_position(i), "components": [
        {"type": "ShapeRenderer", "fields": {"sortingOrder": 1, "shapes": [
            {"kind": "circle", "points": [[0, 0.25]], "radius": 0.42, "color": "#2a1d12ff"},
            {"kind": "circle", "points": [[0, 0.25]], "radius": 0.36, "color": "#d6aa3eff" if i % 2 else "#c9c2b0ff"}]}},
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 3, "widgets": [
            {"type": "Text", "name": "Number", "text": str(i + 1), "color": "#18161e", "raycastTarget": False,
             "rect": {"anchor": [0, 0], "size": [90, 50], "pivot": [0.5, 0.5]},
             "style": {"size": 30, "align": "center", "verticalAlign": "middle", "wrap": False}}]}},
        {"type": "MapCanvasAnchor", "fields": {"size": 0.9, "height": 0.25}},
        {"type": "MissionCard", "fields": {"lvl": i}}]}


def preview_scene():
    # The month banners' components are the saga menu's: plain flags here.
    objects = map_objects(month_banners=None)
    objects.append({"name": "Cards", "children": [card(i) for i in range(CARDS)]})
    return {"name": "SagaMapPreview", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5,
                                                      "backgroundColor": [0.55, 0.72, 0.86, 1]}}]},
        {"name": "MissionsMap", "children": objects},
    ]}


def write(scene):
    path = SCENES / f"{scene['name']}.scene"
    path.write_text(json.dumps(scene, separators=(",", ":"), ensure_ascii=False) + "\n", encoding="utf-8")
    print(f"wrote {path.relative_to(ROOT)}")


if __name__ == "__main__":
    write(preview_scene())
