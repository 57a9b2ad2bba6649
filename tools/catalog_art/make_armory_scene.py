#!/usr/bin/env python3
"""Writes assets/scenes/Armory.scene: the armory screen's layout, its upgrade buttons (the
statue's at positions 5 to 7 of the list), the card and the card's upgrade button."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]


def text(name, value, anchor, size, font, color="#f8f0dc", align="center", position=None, active=True):
    rect = {"anchor": anchor}
    if size:
        rect["size"] = size
    if position:
        rect["position"] = position
    w = {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False, "rect": rect,
         "style": {"size": font, "align": align, "verticalAlign": "middle"}}
    if not active:
        w["active"] = False
    return w


def image(name, color, rect, children=None, active=True, **extra):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": False, "rect": rect}
    w.update(extra)
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def button(name, label, anchor, size, color="#d6aa3e", label_color="#18161e", font=26, position=None, children=None,
           active=True):
    rect = {"anchor": anchor, "size": size}
    if position:
        rect["position"] = position
    kids = [text("Label", label, "stretch", None, font, label_color)] if label is not None else []
    kids[0:0] = children or []
    if label is not None:
        kids[-1]["rect"] = {"anchor": "stretch"}
    w = {"type": "Button", "name": name, "color": color, "rect": rect, "children": kids}
    if not active:
        w["active"] = False
    return w


def upgrade_button(name, position, size=(104, 64)):
    w, h = size
    return {
        "type": "Button", "name": name, "color": "#5a4630",
        "colors": {"normal": "#ffffff", "highlighted": "#fff2c8", "pressed": "#d8c8a0", "disabled": "#9fe07a"},
        "rect": {"anchor": [0.5, 0.5], "size": [w, h], "position": list(position)},
        "children": [
            image("Highlight", "#ffe08a", {"anchor": "stretch", "offsetMin": [-3, -3], "offsetMax": [3, 3]},
                  active=False),
            image("Select", "#ffe08a", {"anchor": [0.5, 1.0], "size": [16, 6], "position": [0, 4]}),
            {"type": "Text", "name": "Label", "text": name, "color": "#f8f0dc", "raycastTarget": False,
             "rect": {"anchor": "stretch", "offsetMin": [2, 16], "offsetMax": [-2, -2]},
             "style": {"size": 15, "align": "center", "verticalAlign": "middle", "wrap": True}},
            image("Gauge", "#241a10", {"anchor": [0.5, 0.0], "size": [w - 12, 10], "position": [0, 9]},
                  children=[image("UpgradeFill", "#7ed957", {"anchor": "stretch", "offsetMin": [1, 1],
                                                             "offsetMax": [-1, -1]},
                                  fillMethod="horizontal", fillAmount=0)]),
        ],
    }


# The armory's own upgrade buttons in list order; positions 5 to 7 are the statue's.
UPGRADES = [
    ("miner_bag", 0, "MINER"), ("miner_pickaxe", 0, "MINER"),
    ("zazevovaro_speed", 0, "ZAZEVOVARO"), ("zazevovaro_sword", 1, "ZAZEVOVARO"),
    ("rodurivu_arrow", 1, "ARCHER"),
    ("statue_health", 0, "STATUE"), ("statue_income", 1, "STATUE"), ("castle_archer", 2, "STATUE"),
    ("raruzeze_helmet", 3, "RARUZEZE"), ("raruzeze_shield", 3, "RARUZEZE"), ("raruzeze_spear", 4, "RARUZEZE"),
    ("dorururu_stun", 5, "DORURURU"), ("dorururu_summon", 6, "DORURURU"),
    ("giant_health", 7, "GIANT"),
]


# The standard mode's sky (#2b2418), the camera's clear colour.
STANDARD_SKY = [43 / 255, 36 / 255, 24 / 255, 1]

# Where the ground starts, in world units on the camera's size of 5 (300 of 720 pixels up).
GROUND_TOP = -5 + 10 * 300 / 720


def rect_shape(x0, y0, x1, y1, color):
    return {"kind": "rect", "points": [[x0, y0], [x1 - x0, y1 - y0]], "color": color}


def backdrop():
    """The mode backgrounds above the ground and the ground, wide enough for any screen shape."""
    def sky(name, color, active=True):
        o = {"name": name, "components": [{"type": "ShapeRenderer", "fields": {
            "sortingOrder": -100, "shapes": [rect_shape(-40, GROUND_TOP, 40, 30, color)]}}]}
        if not active:
            o["active"] = False
        return o
    # The standard sky is the camera's own clear colour, so its half of the screen is not
    # filled a second time; the object stays as the mode's backdrop.
    return {"name": "Backdrop", "children": [
        {"name": "StandardModeBackground"},
        sky("TournamentModeBackground", "#1d2838ff", active=False),
        sky("EndlessModeBackground", "#2c1622ff", active=False),
        {"name": "Ground", "components": [{"type": "ShapeRenderer", "fields": {
            "sortingOrder": -100, "shapes": [rect_shape(-40, -30, 40, GROUND_TOP, "#3a2e1eff")]}}]},
    ]}


def panels():
    """The world panels beside the screen: the unlock panel with its showcase and the card of
    the kind it is open for, the team slot row with its chooser (scaled to the slots' band)."""
    return [
        {"name": "Showcase", "template": "armory/Showcase", "position": [-3.2, 0.3, 0]},
        {"name": "UnitPreviewCard", "template": "armory/UnitPreviewCard", "position": [-7.2, 2.6, 0],
         "components": [{"type": "MatchUnit", "fields": {"canDrag": False}}]},
        {"name": "UnitUnlockPanel", "template": "armory/UnitUnlockPanel",
         "components": [{"type": "UnlockPanel", "fields": {
             "newArmoryMenu": {"ref": "Armory"}, "baseAnimation": {"ref": "Showcase"},
             "aniBackground": {"ref": "Showcase/Background"}}}]},
        {"name": "UnitTeamEditor", "template": "armory/UnitTeamEditor", "position": [0, TEAM_ROW_Y - 2.6 * TEAM_SCALE, 0],
         "scale": [TEAM_SCALE, TEAM_SCALE, 1],
         "components": [{"type": "MatchUnitPanel", "fields": {"newArmoryMenu": {"ref": "Armory"}}}]},
    ]


# The team slot row's centre (the slots' band at 0.28 of the screen's height) and its scale.
TEAM_ROW_Y = -5 + 10 * 0.28
TEAM_SCALE = 0.6


def main():
    unit_buttons = [u for i, u in enumerate(UPGRADES) if not 5 <= i <= 7]
    statue_buttons = [u for i, u in enumerate(UPGRADES) if 5 <= i <= 7]
    row = [upgrade_button(u[0], (-540 + 108 * k, 0)) for k, u in enumerate(unit_buttons)]
    statue_row = [upgrade_button(u[0], (0, 78 - 64 * k), (104, 56)) for k, u in enumerate(statue_buttons)]
    entries = []
    for i, (uid, min_level, unit) in enumerate(UPGRADES):
        parent = "StatueUpgrades" if 5 <= i <= 7 else "UpgradeRow"
        entries.append({"button": parent + "/" + uid, "upgrade": uid, "minLevel": min_level, "unit": unit})

    # The card widget is the tap and drag area with the kind's name; the animated preview card
    # (a world object) is drawn behind it, and a locked kind's card is dimmed over it.
    card = [{
        "type": "Button", "name": "Card", "color": "#00000000",
        "colors": {"normal": "#ffffff", "highlighted": "#ffffff", "pressed": "#ffffff", "disabled": "#ffffff"},
        "rect": {"anchor": [0.5, 0.5], "size": [80, 116]},
        "children": [
            image("NameBand", "#2a1e12c8", {"anchor": [0.5, 0.0], "size": [80, 20], "position": [0, 10]}),
            {"type": "Text", "name": "Name", "text": "", "color": "#f8f0dc", "raycastTarget": False,
             "rect": {"anchor": [0.5, 0.0], "size": [80, 20], "position": [0, 10]},
             "style": {"size": 11, "align": "center", "verticalAlign": "middle", "wrap": True}},
            image("Lock", "#101010", {"anchor": "stretch"}, active=False, alpha=0.55, children=[
                text("Mark", "?", "stretch", None, 40, "#c8c0b0")]),
            {"type": "VerticalLayout", "name": "Upgrades", "raycastTarget": False, "spacing": 4,
             "childAlignment": "upperCenter",
             "rect": {"anchor": [0.5, 0.0], "pivot": [0.5, 1.0], "size": [96, 220], "position": [0, -8]}},
        ],
    }]
    card_upgrade = [upgrade_button("Upgrade", (0, 0), (96, 52))]

    widgets = [
        # The backgrounds end where the ground starts, so no pixel is filled twice.
        # The backgrounds and the ground are world shapes (see backdrop()), so the unit cards,
        # the team slots and the showcase, which are world objects, show in front of them.
        text("ScreenTitle", "ARMORY", [0.5, 0.95], [600, 56], 40, "#ecd6a0"),
        {"type": "Widget", "name": "Header", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": [
            text("PointsCaption", "Upgrade points", [0.86, 0.95], [220, 40], 22, "#c8b898", "right"),
            text("UpgradePoints", "0", [0.96, 0.95], [80, 48], 36, "#ffe08a"),
            # Above the cards, clear of the team slot row and of the cards dragged onto it.
            text("Title", "", [0.5, 0.865], [900, 34], 24, "#ecd6a0"),
            text("Description", "", [0.5, 0.82], [900, 30], 18, "#f8f0dc"),
            text("FlyText", "", [0.5, 0.20], [600, 34], 24, "#ff9a7a", active=False),
        ]},
        image("Statue", "#8c8c96", {"anchor": [0.04, 0.62], "size": [60, 190]}, children=[
            image("Crown", "#d6aa3e", {"anchor": [0.5, 1.0], "size": [54, 18], "position": [0, 6]})]),
        {"type": "Widget", "name": "StatueUpgrades", "raycastTarget": False,
         "rect": {"anchor": [0.04, 0.62], "size": [110, 220], "position": [82, -20]}, "children": statue_row},
        # Beside the statue's buttons, on the statue's anchor, on any screen shape.
        button("CastleArcherCard", None, [0.04, 0.62], [70, 100], "#00000000", position=[179, 24], children=[
            image("NameBand", "#2a1e12c8", {"anchor": [0.5, 0.0], "size": [70, 18], "position": [0, 9]}),
            text("Name", "Castle Archer", [0.5, 0.0], [70, 18], 10, "#f8f0dc", position=[0, 9])]),
        # The page's six cards stand at their places scaled up, so six preview cards fit side by side.
        {"type": "Widget", "name": "MatchPanel", "raycastTarget": False,
         "rect": {"anchor": [0.5, 0.5], "size": [620, 170], "position": [110, 120], "scale": [1.25, 1.25]}},
        {"type": "Widget", "name": "Pages", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": [
            text("UnitText", "", [0.5, 0.5], [300, 30], 22, "#ecd6a0", position=[110, 0]),
            button("LeftButton", "<", [0.5, 0.5], [60, 40], "#7a5a2e", "#f8f0dc", 30, position=[-70, 0]),
            button("RightButton", ">", [0.5, 0.5], [60, 40], "#7a5a2e", "#f8f0dc", 30, position=[290, 0]),
        ]},
        # Where the armory unit display stands: the figure of the kind chosen last.
        {"type": "Widget", "name": "UnitDisplaySpot", "raycastTarget": False,
         "rect": {"anchor": [1.0, 0.5], "size": [160, 180], "position": [-120, 130]}},
        # From the left edge, so narrower screens cut none of the row's first buttons.
        {"type": "Widget", "name": "UpgradeRow", "raycastTarget": False,
         "rect": {"anchor": [0.0, 0.40], "pivot": [0.0, 0.5], "size": [1200, 70], "position": [40, 0]},
         "children": row},
        button("UpgradeButton", "Upgrade", [0.5, 0.14], [240, 66], "#b8452f", "#f8f0dc", 30),
        button("VideoOffer", "Watch a video: +1 point", [0.80, 0.14], [260, 56], "#3f7a4a", "#f8f0dc", 20),
        {"type": "Widget", "name": "Footer", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": [
            button("BackButton", "Back", [0.08, 0.05], [130, 48], "#7a5a2e", "#f8f0dc", 24, active=False),
            button("MapButton", "Map", [0.26, 0.05], [150, 48], "#7a5a2e", "#f8f0dc", 24),
            button("ShopButton", "Shop", [0.40, 0.05], [150, 48], "#7a5a2e", "#f8f0dc", 24),
            button("SkinButton", "Skins", [0.54, 0.05], [150, 48], "#7a5a2e", "#f8f0dc", 24),
            button("ReadyButton", "Ready", [0.90, 0.05], [200, 56], "#d6aa3e", "#18161e", 30),
        ]},
        image("YouHavePointsLeftToSpend", "#000000b0", {"anchor": "stretch"}, active=False, raycastTarget=True,
              children=[
                  image("Frame", "#3d2a18", {"anchor": [0.5, 0.5], "size": [620, 240]}),
                  text("Text", "You still have upgrade points to spend!", [0.5, 0.5], [600, 60], 28, "#ecd6a0",
                       position=[0, 40]),
                  button("CloseButton", "OK", [0.5, 0.5], [180, 60], "#d6aa3e", "#18161e", 28, position=[0, -60]),
              ]),
        image("TipPanel", "#000000c0", {"anchor": [0.5, 0.5], "size": [500, 80]}, active=False,
              children=[text("Text", "", "stretch", None, 22)]),
        # The team slots' and the unlock panel's widgets come with the unit-team editor and the
        # unlock panel themselves.
        {"type": "Widget", "name": "UnitTeamSlots", "active": False, "raycastTarget": False,
         "rect": {"anchor": [0.5, 0.28], "size": [700, 90]}},
        text("TipImage", "Drag a card into a slot to take it into battle", [0.5, 0.36], [700, 30], 20, "#ffe08a",
             active=False),
        {"type": "Widget", "name": "UnitUnlockPanel", "active": False, "rect": {"anchor": "stretch"}},
    ]
    for w in widgets:
        if w.get("raycastTarget") is True and w["type"] == "Image":
            pass
    scene = {
        "name": "Armory",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [
                {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": STANDARD_SKY}}]},
            {"name": "Armory", "components": [
                {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": widgets}},
                {"type": "ArmoryMenu", "fields": {
                    "upgradeButtons": entries, "matchUnitObject": card, "cardUpgradeButtonObject": card_upgrade,
                    "unlockPanel": {"ref": "UnitUnlockPanel"}, "previewCard": {"ref": "UnitPreviewCard"},
                    "teamSlots": {"ref": "UnitTeamEditor/Row"}, "teamEditor": {"ref": "UnitTeamEditor"},
                    "standardBackdrop": {"ref": "Backdrop/StandardModeBackground"},
                    "tournamentBackdrop": {"ref": "Backdrop/TournamentModeBackground"},
                    "endlessBackdrop": {"ref": "Backdrop/EndlessModeBackground"},
                    "upgradeBoxObject": "armory/UpgradeBox", "upgradeBoxes": {"ref": "UpgradeBoxes"},
                    "rosterCardObject": "armory/UnitPreviewCard", "rosterCards": {"ref": "RosterCards"},
                    "unitDisplay": {"ref": "ArmoryUnitDisplay"}}},
            ]},
            backdrop(),
            {"name": "UpgradeBoxes"},
            {"name": "RosterCards"},
            {"name": "ArmoryUnitDisplay", "template": "armory/ArmoryUnitDisplay"},
        ] + panels(),
    }
    out = ROOT / "assets" / "scenes" / "Armory.scene"
    out.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
