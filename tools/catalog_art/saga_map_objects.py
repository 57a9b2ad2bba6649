"""The saga map's own objects, placed by the saga menu's scene under its root "MissionsMap":
the tilted map camera and its scroll, the ground, the path line through the guide markers,
the pop-in decorations (trees, rocks, posed giants and zombies), the week signposts and the
month banners. Map positions are (x across, y up, z along the map)."""
import math
import re
from pathlib import Path

CARDS = 400
# The scroll's ends: at its near end the screen's bottom edge sees the ground's minimum z
# plus 8.6 (this camera), and at its far end the ground's maximum z. These bounds put the
# first card and the last one just above the bottom edge; the ground is drawn beyond them.
GROUND_MIN_Z = -4.6
# The saga's map positions (list units, y up the list), as the game compiles them.
_POSITIONS = [(float(x), float(y)) for x, y in re.findall(
    r"\{(-?[0-9.]+)f, (-?[0-9.]+)f\}",
    (Path(__file__).resolve().parents[2] / "modes/saga/saga_mission_pos.cpp").read_text())]
assert len(_POSITIONS) == CARDS, len(_POSITIONS)
ACROSS, ALONG = 0.0107, 0.0133
GROUND_MAX_Z = round(6.0 + (_POSITIONS[-1][1] - _POSITIONS[0][1]) * ALONG - 4.0, 4)
MONTHS = 12

# The mission list's two content heights between which its scroll pages (the saga menu's
# preset heights): a page of the list and two pages.
PRE_Y = 2800
NEXT_Y = 5600

# The saga offer panel's eight labels with their texts in the scene (the game puts the English
# ones in when the language is not Chinese).
OFFER_LABELS = [
    ("dealtip1", "解锁之前的所有周"), ("dealtip2", "宝石和星星奖励翻倍"), ("dealtip3", "去除广告"),
    ("dealtip4", "锦标赛次数无限"), ("buttondealtip1", "全部解锁"), ("buttondealtip2", "无限粉丝礼包"),
    ("buttondealtip3", "解锁"), ("buttondealtip4", "或"),
]


def card_position(i):
    """Where mission card i stands; the game's SagaMapCardPosition gives the same."""
    x, y = _POSITIONS[max(0, min(i, CARDS - 1))]
    return [round(x * ACROSS, 4), 0.0, round(6.0 + (y - _POSITIONS[0][1]) * ALONG, 4)]


def shape(shapes, order=0):
    return {"type": "ShapeRenderer", "fields": {"sortingOrder": order, "shapes": shapes}}


def circle(x, y, r, color):
    return {"kind": "circle", "points": [[x, y]], "radius": r, "color": color}


def poly(points, color):
    return {"kind": "polygon", "points": points, "color": color}


def tree(name, pos, tone):
    return {"name": name, "position": pos, "components": [
        shape([poly([[-0.12, 0], [0.12, 0], [0.09, 1.0], [-0.09, 1.0]], "#5a3b22ff"),
               circle(0, 1.45, 0.7, tone), circle(-0.35, 1.1, 0.45, tone), circle(0.35, 1.15, 0.45, tone)]),
        {"type": "PopinOnMissionsMap"}]}


def rock(name, pos):
    return {"name": name, "position": pos, "components": [
        shape([poly([[-0.6, 0], [0.6, 0], [0.4, 0.45], [-0.1, 0.6], [-0.5, 0.35]], "#8b8a84ff"),
               poly([[-0.1, 0.6], [0.4, 0.45], [0.15, 0.25]], "#a7a69fff")]),
        {"type": "PopinOnMissionsMap"}]}


def posed_figure(name, pos, kind):
    skeleton = "giant" if kind == "Giant" else "zombie"
    setter = "GiantSkeletalAnimationPoseSetter" if kind == "Giant" else "ZombieSkeletalAnimationPoseSetter"
    pose = "Giant-Attack" if kind == "Giant" else "Cheering"
    return {"name": name, "position": pos, "scale": [0.9, 0.9, 0.9], "components": [
        {"type": "SkeletonRenderer", "fields": {"skeleton": f"Assets/Skeletons/{skeleton}.skeleton.json",
                                                "animation": pose}},
        {"type": setter, "fields": {"animationToPlay": pose, "animationTimeToShow": 0.4}},
        {"type": "PopinSkeletalAnimation"}]}


def gate_animator():
    """The arch rises from the ground, or grows in place; it sinks again when hidden."""
    def clip(name, length, keys_y, keys_x=None):
        curves = [{"path": "Arch", "property": "scale.y", "keys": keys_y}]
        curves.append({"path": "Arch", "property": "scale.x", "keys": keys_x or [[0, 1]]})
        return {"name": name, "length": length, "loop": False, "events": [], "curves": curves}
    return {"type": "Animator", "fields": {
        "clips": [clip("Rise", 0.6, [[0, 0], [0.45, 1.1], [0.6, 1]]),
                  clip("Bloom", 0.5, [[0, 0.6], [0.5, 1]], [[0, 0.6], [0.5, 1]]),
                  clip("Hide", 0.05, [[0, 0]])],
        "states": [{"name": "Rise", "clip": "Rise"}, {"name": "Bloom", "clip": "Bloom"},
                   {"name": "Hide", "clip": "Hide"}],
        "defaultState": "Hide"}}


def gate(name, pos, missions):
    """A stone arch that stands once the listed missions are completed."""
    return {"name": name, "position": pos, "components": [
        gate_animator(),
        {"type": "PopInWithDistanceToCamera", "fields": {
            "animations": ["Rise", "Bloom"], "hideAnimation": "Hide",
            "onlyIfTheseMissionsHaveBeenCompleted": [""] * len(missions), "onlycompletedidx": missions}}],
        "children": [{"name": "Arch", "components": [
            shape([poly([[-1.1, 0], [-0.8, 0], [-0.8, 1.6], [-1.1, 1.6]], "#6d6257ff"),
                   poly([[0.8, 0], [1.1, 0], [1.1, 1.6], [0.8, 1.6]], "#6d6257ff"),
                   poly([[-1.25, 1.6], [1.25, 1.6], [1.25, 1.95], [-1.25, 1.95]], "#857869ff")])]}]}


def label(name, pos, value, color="#f8f0dc"):
    """A signpost whose board is an interface canvas over its map point, culled off screen."""
    return {"name": name, "position": pos, "components": [
        shape([poly([[-0.05, 0], [0.05, 0], [0.05, 1.2], [-0.05, 1.2]], "#4a3320ff")]),
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 2, "widgets": [
            {"type": "Image", "name": "Board", "color": "#3d2212e0", "raycastTarget": False,
             "rect": {"anchor": [0, 0], "size": [190, 52], "pivot": [0.5, 0]},
             "children": [{"type": "Text", "name": "Text", "text": value, "color": color, "raycastTarget": False,
                           "rect": {"anchor": "stretch"},
                           "style": {"size": 30, "align": "center", "verticalAlign": "middle", "wrap": False}}]}]}},
        {"type": "MapCanvasAnchor", "fields": {"size": 0.9, "height": 1.0}},
        {"type": "CullMissionModeCanvasIfOffScreen"}]}


def banner(i, pos, month_component):
    """A month's flag beside the path; its board names the month (set by the game)."""
    components = [
        shape([poly([[-0.04, 0], [0.04, 0], [0.04, 2.2], [-0.04, 2.2]], "#3a2a1aff"),
               poly([[0.04, 2.2], [1.1, 2.0], [0.04, 1.6]], "#b8452fff")]),
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 2, "widgets": [
            {"type": "Text", "name": "Text", "text": "", "color": "#f8f0dc", "raycastTarget": False,
             "rect": {"anchor": [0, 0], "size": [260, 50], "pivot": [0.5, 0]},
             "style": {"size": 28, "align": "center", "verticalAlign": "middle", "wrap": False}}]}},
        {"type": "MapCanvasAnchor", "fields": {"size": 0.9, "height": 2.4}},
        {"type": "CullMissionModeCanvasIfOffScreen"},
        {"type": "PopinOnMissionsMap"}]
    if month_component:
        components.append({"type": month_component})
    return {"name": f"Banner{i}", "position": pos, "components": components}


def offer_labels(font=26):
    """The offer panel's eight Text widgets, for the panel's own layout to place."""
    return [{"type": "Text", "name": name, "text": value, "color": "#f8f0dc", "raycastTarget": False,
             "rect": {"anchor": [0.5, 0.5], "size": [420, 44]},
             "style": {"size": font, "align": "center", "verticalAlign": "middle", "wrap": False}}
            for name, value in OFFER_LABELS]


def map_objects(month_banners=("MonthBanners", "MissionMonthBanner")):
    """The scene objects under "MissionsMap" (paths in refs start there). month_banners names
    the banners' root component and each banner's; None leaves them plain flags."""
    objects = [
        {"name": "MapCamera", "position": [0, 7.5, -6], "rotation": [42, 0, 0],
         "components": [{"type": "TiltedCamera", "fields": {"fieldOfView": 46}}]},
        {"name": "MapScroll", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": -30000, "widgets": []}},
            {"type": "MissionsScroll", "fields": {"camera": {"ref": "MissionsMap/MapCamera"},
                                                  "background": {"ref": "MissionsMap/Ground"},
                                                  "map": {"ref": "MissionsMap"}}}]},
        {"name": "Ground", "position": [0, 0, 0], "components": [
            {"type": "SagaMapGround", "fields": {"width": 14, "minZ": GROUND_MIN_Z, "maxZ": GROUND_MAX_Z,
                                                 "stripe": 2.6}}]},
        {"name": "PathLine", "components": [
            {"type": "LineRenderer", "fields": {"startWidth": 0.08, "endWidth": 0.08, "startColor": "#e8d7a8",
                                                "endColor": "#e8d7a8", "sortingOrder": -50}},
            {"type": "MissionsLineCreater", "fields": {"line": {"ref": "MissionsMap/PathLine"},
                                                       "missionCardsRoot": {"ref": "MissionsMap/PathGuides"},
                                                       "numPointsOnCurve": 1000}}]},
        {"name": "PathGuides", "children": [
            {"name": f"Guide{i}", "position": card_position(i), "components": [{"type": "MissionsLineGuide"}]}
            for i in range(CARDS)]},
    ]
    decorations = []
    tones = ["#3f6b3aff", "#4f7d3fff", "#2f5b34ff"]
    for k in range(160):
        z = 3.0 + k * 6.6
        side = -1 if k % 2 == 0 else 1
        x = side * (5.2 + 1.2 * math.sin(k * 1.7))
        if k % 5 == 3:
            decorations.append(rock(f"Rock{k}", [round(x, 3), 0, round(z, 3)]))
        else:
            decorations.append(tree(f"Tree{k}", [round(x, 3), 0, round(z, 3)], tones[k % 3]))
    for k in range(30):
        z = 10.0 + k * 34.0
        x = -4.0 if k % 2 == 0 else 4.2
        decorations.append(posed_figure(f"Figure{k}", [x, 0, z], "Giant" if k % 3 == 0 else "Zombie"))
    for k, missions in enumerate([[3, 4], [10, 11], [20, 21]]):
        z = card_position(missions[-1])[2] + 1.3
        decorations.append(gate(f"Gate{k}", [0.0, 0, z], missions))
    objects.append({"name": "Decorations", "children": decorations})
    # Beside the path, clear of the cards (which keep within 3.2 of the middle).
    labels = [label(f"WeekSign{w}", [-4.7 if w % 2 else 4.7, 0, card_position(w * 2)[2] - 0.8], f"Week {w + 1}")
              for w in range(CARDS // 2)]
    objects.append({"name": "Labels", "children": labels})
    # Switched on only to film the map: it keeps the boards out of the picture.
    objects.append({"name": "Film", "active": False, "components": [
        {"type": "MissionModeFilm", "fields": {"stuffToDisableWhenFilming": ["MissionsMap/Labels"]}}]})
    root_component, month_component = month_banners or (None, None)
    objects.append({"name": "MonthBanners", "components": [{"type": root_component}] if root_component else [],
                    "children": [banner(i, [6.3, 0, card_position(i * 34)[2]], month_component)
                                 for i in range(MONTHS)]})
    return objects
