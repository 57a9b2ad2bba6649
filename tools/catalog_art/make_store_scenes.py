#!/usr/bin/env python3
"""Writes the store screens' scenes: assets/scenes/SkinShop.scene (the skin shop: seven kind
previews, eight skin cards, the selected-skin panel with six bonus rows and its parts
preview, the unit showcase) and assets/scenes/ChestMenu.scene (the chest menu, the chest count,
the stars toward the next star chest and the daily chest widget with its four state panels),
assets/scenes/DealPanels.scene (the deal and the offer panel, and the two full-screen offers)
assets/scenes/SkinSelect.scene (the skin selection menu) and the templates FullScreenDealPanel
and root/FullScreenProPackDealPanel."""
import json
import pathlib

import make_showcase_clips
from make_armory_scene import button, image, rect_shape, text
from make_shop_scene import PACK_SKU, pack_card

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Canvas pixels (1280 x 720, y up from the bottom) to world units on a camera of size 5.
def world(px, py):
    return [round((px - 640) / 72.0, 3), round((py - 360) / 72.0, 3), 0]


def at(px, py):
    """A rect's anchor and offset for a centre given in canvas pixels."""
    return [0.5, 0.5], [px - 640, py - 360]


def fixed(name, kind, px, py, size, **extra):
    anchor, pos = at(px, py)
    w = {"type": kind, "name": name, "rect": {"anchor": anchor, "size": size, "position": pos}}
    w.update(extra)
    return w


def shape_object(name, shapes, order=-50, position=None, active=True):
    o = {"name": name, "components": [{"type": "ShapeRenderer", "fields": {"sortingOrder": order, "shapes": shapes}}]}
    if position:
        o["position"] = position
    if not active:
        o["active"] = False
    return o


def camera(color):
    return {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": color}}]}


# The preview kinds in the screen's order, with their skeletons and figure scales.
KINDS = [("miner", "MINER", 0.9), ("zazevovaro", "ZAZEVOVARO", 0.9), ("archer", "ARCHER", 0.9),
         ("raruzeze", "RARUZEZE", 0.9), ("dorururu", "DORURURU", 0.9), ("giant", "GIANT", 0.5)]
KIND_VALUES = {"ZAZEVOVARO": 1, "ARCHER": 2, "RARUZEZE": 3, "DORURURU": 4, "GIANT": 5, "MINER": 6}
KIND_X = [90 + 122 * i for i in range(7)]
KIND_Y = 575
FEET_Y = 515


def figure(name, skeleton, scale, order=0, animation="Stand"):
    return {"name": name, "scale": [scale, scale, scale], "components": [{"type": "SkeletonGraphic", "fields": {
        "skeleton": "Assets/Skeletons/%s.skeleton.json" % skeleton, "animation": animation, "sortingOrder": order}}]}


def star(name):
    return shape_object(name, [{"kind": "rect", "points": [[-0.35, -0.18], [0.7, 0.12]], "color": "#ffd84aff"}],
                        order=2, active=False)


def plain_statue():
    return shape_object("Plain", [rect_shape(-0.32, 0.0, 0.32, 0.22, "#6e6e78ff"),
                                  rect_shape(-0.2, 0.22, 0.2, 1.45, "#8c8c96ff"),
                                  rect_shape(-0.26, 1.45, 0.26, 1.62, "#d6aa3eff")], order=1)


def displays():
    kids = []
    for i, (skeleton, kind, scale) in enumerate(KINDS):
        name = kind.capitalize()
        path = "SkinShop/Displays/" + name
        kids.append({"name": name, "position": world(KIND_X[i], FEET_Y), "children": [
            figure("Figure", skeleton, scale), star("Star")], "components": [{"type": "UnitSkinDisplay", "fields": {
                "skeleton": {"ref": path + "/Figure"}, "selectedStar": {"ref": path + "/Star"}, "unitType": KIND_VALUES[kind]}}]})
    path = "SkinShop/Displays/Statue"
    kids.append({"name": "Statue", "position": world(KIND_X[6], FEET_Y), "children": [
        {"name": "Holder", "scale": [0.32, 0.32, 0.32]}, plain_statue(), star("Star")], "components": [
        {"type": "StatueSkinDisplay", "fields": {"statueParent": {"ref": path + "/Holder"},
                                                 "plainStatue": {"ref": path + "/Plain"},
                                                 "selectedStar": {"ref": path + "/Star"}}}]})
    return {"name": "Displays", "children": kids}


def showcase():
    """The unit showcase: the voltaic and the undead skins' clips, then the giant's own."""
    clips = make_showcase_clips.clips_named("Voltaic", "DeadToSpawn", "GiantAttack")
    order = {"Voltaic": 0, "DeadToSpawn": 1, "GiantAttack": 2}
    clips.sort(key=lambda c: order[c[1]])
    by_name = sorted(clips, key=lambda c: c[0])
    children = [shape_object("Background", [rect_shape(-2.2, -1.6, 2.2, 1.6, "#cfe3efff"),
                                            rect_shape(-2.2, -1.6, 2.2, -0.9, "#9bb47aff")], order=-30)]
    children[0]["active"] = False
    # The clips' stage fitted to this smaller backdrop: its ground on the grass.
    scale = round(make_showcase_clips.STAGE_SCALE * 4.4 / 5.2, 3)
    for entry in clips:
        children.append(make_showcase_clips.node(entry, "SkinShop/Showcase", position=[0, -0.95, 0], scale=scale))
    return {"name": "Showcase", "position": world(1100, 590), "children": children, "components": [
        {"type": "BaseAnimation", "fields": {
            "playMode": 5,
            "clipNames": [c[0] for c in by_name], "clipPaths": [c[1] for c in by_name],
            "listNames": [c[0] for c in clips], "listPaths": [c[1] for c in clips],
            "background": {"ref": "SkinShop/Showcase/Background"}}}]}


def card(i):
    px = 110 + 165 * (i % 4)
    py = 345 - 150 * (i // 4)
    anchor, pos = at(px, py)
    return {"type": "Button", "name": "Card%d" % i, "color": "#4a3a28",
            "rect": {"anchor": anchor, "size": [150, 135], "position": pos}, "children": [
                image("Glow", "#ffe08a60", {"anchor": "stretch", "offsetMin": [-5, -5], "offsetMax": [5, 5]},
                      active=False),
                image("Icon", "#c8b898", {"anchor": [0.5, 1.0], "size": [60, 60], "position": [0, -38]}),
                text("Name", "", [0.5, 0.0], [144, 34], 15, position=[0, 40]),
                image("Check", "#5fbf4a", {"anchor": [1.0, 1.0], "size": [30, 22], "position": [-18, -14]},
                      active=False, children=[text("Mark", "ON", "stretch", None, 12, "#10200c")]),
                {"type": "Widget", "name": "Cost", "raycastTarget": False,
                 "rect": {"anchor": [0.5, 0.0], "size": [120, 24], "position": [0, 13]}, "children": [
                     image("Gem", "#5ad0e0", {"anchor": [0.0, 0.5], "size": [16, 16], "position": [24, 0]}),
                     text("Gems", "0", "stretch", None, 17, "#ffe08a")]},
            ]}


def skin_shop():
    kind_buttons = []
    for i in range(7):
        anchor, pos = at(KIND_X[i], KIND_Y)
        name = "Kind%d" % i if i < 6 else "Statue"
        label = KINDS[i][1].capitalize() if i < 6 else "Statue"
        kind_buttons.append({"type": "Button", "name": name, "color": "#00000000",
                             "rect": {"anchor": anchor, "size": [112, 150], "position": pos},
                             "children": [text("Label", label, [0.5, 0.0], [112, 22], 15, "#ecd6a0",
                                               position=[0, -10])]})
    selected = [image(k[0], "#00000000", {"anchor": "stretch"}, active=False,
                      children=[text("Name", k[1].capitalize() + " skins", "stretch", None, 26, "#ecd6a0")])
                for k in KINDS]
    selected.append(image("statue", "#00000000", {"anchor": "stretch"}, active=False,
                          children=[text("Name", "Statue skins", "stretch", None, 26, "#ecd6a0")]))
    rows = [fixed("Row%d" % r, "Text", 1024, 372 - 28 * r, [430, 26], text="", color="#f8f0dc",
                  raycastTarget=False, style={"size": 17, "align": "left", "verticalAlign": "middle"})
            for r in range(6)]
    panel = {"type": "Widget", "name": "SelectedSkin", "raycastTarget": False, "rect": {"anchor": "stretch"},
             "children": [
                 fixed("Frame", "Image", 1024, 325, [460, 210], color="#2e2418e0", raycastTarget=False),
                 fixed("Title", "Text", 1024, 410, [440, 34], text="", color="#ffe08a", raycastTarget=False,
                       style={"size": 24, "align": "center", "verticalAlign": "middle"}),
                 {"type": "Widget", "name": "Description", "raycastTarget": False, "rect": {"anchor": "stretch"},
                  "children": rows},
                 fixed("UnitPreview", "Widget", 1024, 150, [450, 150], raycastTarget=False),
                 fixed("StatuePanel", "Widget", 1024, 150, [450, 150], raycastTarget=False, active=False,
                       children=[text("Bonus", "", "stretch", None, 18, "#ecd6a0")]),
                 fixed("Span", "Widget", 1024, 225, [300, 10], raycastTarget=False),
                 button("BuyButton", None, [0.5, 0.5], [220, 54], "#d6aa3e", position=[1024 - 640, 45 - 360],
                        children=[text("Caption", "Buy", [0.0, 0.5], [80, 40], 24, "#18161e", position=[50, 0]),
                                  {"type": "Widget", "name": "Cost", "raycastTarget": False,
                                   "rect": {"anchor": [1.0, 0.5], "size": [110, 40], "position": [-60, 0]},
                                   "children": [image("Gem", "#3a8fa0", {"anchor": [0.0, 0.5], "size": [18, 18],
                                                                         "position": [12, 0]}),
                                                text("Gems", "0", "stretch", None, 24, "#18161e")]}]),
                 button("EquipButton", "Equip", [0.5, 0.5], [220, 54], "#3f7a4a", "#f8f0dc", 24,
                        position=[1024 - 640, 45 - 360], active=False),
                 fixed("Equipped", "Image", 1024, 45, [220, 54], color="#1e2a1cc0", raycastTarget=False,
                       active=False, children=[text("Text", "Equipped", "stretch", None, 24, "#9fe07a")]),
                 fixed("NoEquip", "Image", 1024, 45, [420, 54], color="#3a1c1cc0", raycastTarget=False,
                       active=False, children=[text("Text", "Skins are equipped outside a battle", "stretch",
                                                    None, 18, "#ffb0a0")]),
             ]}
    widgets = [
        text("Title", "SKINS", [0.30, 0.955], [400, 50], 36, "#ecd6a0"),
        {"type": "Widget", "name": "Header", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": [
            button("BackButton", "Back", [0.06, 0.955], [120, 46], "#7a5a2e", "#f8f0dc", 24),
            button("SkinList", "All skins", [0.44, 0.955], [150, 46], "#7a5a2e", "#f8f0dc", 22),
            image("Gem", "#5ad0e0", {"anchor": [0.53, 0.955], "size": [22, 22]}),
            text("Gems", "0", [0.60, 0.955], [140, 40], 28, "#ffe08a", "left"),
        ]},
        {"type": "Widget", "name": "Kinds", "raycastTarget": False, "rect": {"anchor": "stretch"},
         "children": kind_buttons},
        {"type": "Widget", "name": "Selected", "raycastTarget": False,
         "rect": {"anchor": [0.5, 0.5], "size": [600, 36], "position": [340 - 640, 445 - 360]}, "children": selected},
        {"type": "Widget", "name": "Cards", "raycastTarget": False, "rect": {"anchor": "stretch"},
         "children": [card(i) for i in range(8)]},
        panel,
        {"type": "Widget", "name": "PackOffer", "raycastTarget": False,
         "rect": {"anchor": [0.5, 0.5], "size": [320, 96], "position": [360 - 640, 60 - 360]},
         "children": [pack_card(PACK_SKU, [0.5, 0.5], [0, 0])]},
        text("ShowcaseCaption", "", [0.5, 0.5], [320, 30], 20, "#ecd6a0", position=[1100 - 640, 455 - 360]),
        image("NotEnoughGems", "#000000b0", {"anchor": "stretch"}, active=False, raycastTarget=True, children=[
            image("Frame", "#3d2a18", {"anchor": [0.5, 0.5], "size": [560, 220]}),
            text("Text", "Not enough gems", [0.5, 0.5], [520, 60], 30, "#ecd6a0", position=[0, 40]),
            button("Close", "OK", [0.5, 0.5], [180, 60], "#d6aa3e", "#18161e", 28, position=[0, -55]),
        ]),
    ]
    backdrop = {"name": "Backdrop", "children": [
        shape_object("Wall", [rect_shape(-40, -30, 40, 30, "#2b2418ff")], order=-100),
        # The kinds' stage and the parts preview's box: world shapes, so the figures stand
        # in front of them.
        shape_object("Stage", [rect_shape(-8.9, 1.2, 3.7, 4.15, "#3a3020ff"),
                               rect_shape(-8.9, 1.2, 3.7, 1.55, "#4a3e2aff")], order=-60),
        shape_object("PreviewBox", [rect_shape(*world(796, 80)[:2], *world(1252, 222)[:2], "#3a3020ff")],
                     order=-60),
    ]}
    preview = {"name": "PanelPreview", "position": world(1024, 92), "children": [
        figure("Unit", "zazevovaro", 1.2, order=3), figure("Giant", "giant", 0.6, order=3)]}
    scene = {"name": "SkinShop", "objects": [
        camera([0.17, 0.14, 0.09, 1]),
        {"name": "SkinShop", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": widgets}},
            {"type": "SkinShop", "fields": {"selectedUnitToSkin": KIND_VALUES["ZAZEVOVARO"]}}],
         "children": [displays(), showcase(), preview]},
        backdrop,
    ]}
    return scene


def chest_widget():
    """The daily chest: one panel per state, each with its button or its time."""
    def state_panel(name, caption, children):
        return image(name, "#3d2a18", {"anchor": "stretch"}, active=False,
                     children=[text("Caption", caption, [0.5, 1.0], [480, 44], 26, "#ecd6a0",
                                    position=[0, -34])] + children)

    def chest():
        return image("Chest", "#8a5a2a", {"anchor": [0.5, 0.5], "size": [120, 80], "position": [0, 30]}, children=[
            image("Lid", "#a86e34", {"anchor": [0.5, 1.0], "size": [130, 26], "position": [0, 4]}),
            image("Lock", "#ffd84a", {"anchor": [0.5, 0.5], "size": [20, 24], "position": [0, 6]})])
    return {"type": "Widget", "name": "DailyChest", "raycastTarget": False,
            "rect": {"anchor": [0.5, 0.5], "size": [500, 330], "position": [320, -20]}, "children": [
                state_panel("Waiting", "Next free chest", [
                    chest(), text("TimeLeft", "", [0.5, 0.0], [480, 40], 22, "#f8f0dc", position=[0, 50])]),
                state_panel("Ready", "A free chest is ready", [
                    chest(), button("StartButton", "Start unlocking", [0.5, 0.0], [260, 56], "#d6aa3e", "#18161e",
                                    24, position=[0, 50])]),
                state_panel("Unlocking", "Unlocking", [
                    chest(), text("TimeLeft", "", [0.5, 0.0], [480, 30], 20, "#f8f0dc", position=[0, 118]),
                    image("Bar", "#241a10", {"anchor": [0.5, 0.0], "size": [400, 16], "position": [0, 94]},
                          children=[image("Fill", "#7ed957", {"anchor": "stretch", "offsetMin": [2, 2],
                                                              "offsetMax": [-2, -2]},
                                          fillMethod="horizontal", fillAmount=1)]),
                    button("SkipButton", None, [0.5, 0.0], [260, 56], "#3f7a4a", position=[0, 48], children=[
                        text("Caption", "Skip for", [0.0, 0.5], [120, 40], 22, "#f8f0dc", position=[70, 0]),
                        image("Gem", "#5ad0e0", {"anchor": [1.0, 0.5], "size": [18, 18], "position": [-24, 0]}),
                        text("Cost", "0", [1.0, 0.5], [90, 40], 22, "#ffe08a", position=[-80, 0])])]),
                state_panel("Collect", "Your chest is unlocked", [
                    chest(), button("CollectButton", "Collect", [0.5, 0.0], [260, 56], "#d6aa3e", "#18161e", 26,
                                    position=[0, 50])]),
            ]}


def chest_menu():
    menu = {"type": "Widget", "name": "ChestMenu", "raycastTarget": False,
            "rect": {"anchor": [0.5, 0.5], "size": [500, 430], "position": [-300, -20]}, "children": [
                image("Frame", "#3d2a18", {"anchor": "stretch"}),
                text("Caption", "Your chests", [0.5, 1.0], [480, 44], 26, "#ecd6a0", position=[0, -34]),
                image("Chest", "#8a5a2a", {"anchor": [0.5, 0.5], "size": [120, 80], "position": [-60, 90]},
                      children=[image("Lid", "#a86e34", {"anchor": [0.5, 1.0], "size": [130, 26],
                                                         "position": [0, 4]})]),
                text("Count", "0", [0.5, 0.5], [100, 60], 44, "#ffe08a", position=[70, 90]),
                button("OpenButton", "Open a chest", [0.5, 0.5], [260, 56], "#d6aa3e", "#18161e", 24,
                       position=[0, 10]),
                image("StarChests", "#2e2418", {"anchor": [0.5, 0.5], "size": [460, 70], "position": [0, -70]},
                      children=[text("Caption", "Star chests", [0.0, 0.5], [150, 40], 20, "#ecd6a0",
                                     position=[85, 0]),
                                text("Count", "0 x", [0.5, 0.5], [80, 40], 22, "#ffe08a", position=[10, 0]),
                                button("CollectButton", "Collect", [1.0, 0.5], [130, 50], "#d6aa3e", "#18161e",
                                       20, position=[-75, 0])]),
                button("VideoButton", "Watch a video: +1 star", [0.5, 0.5], [300, 52], "#3f7a4a", "#f8f0dc", 20,
                       position=[0, -150]),
            ]}
    stars = {"type": "Widget", "name": "Stars", "raycastTarget": False,
             "rect": {"anchor": [0.5, 0.5], "size": [400, 60], "position": [320, 210]}, "children": [
                 text("Caption", "Stars to the next chest", [0.5, 1.0], [400, 26], 18, "#ecd6a0", position=[0, -8]),
                 image("Bar", "#241a10", {"anchor": [0.5, 0.0], "size": [300, 18], "position": [-40, 14]},
                       children=[image("Fill", "#ffd84a", {"anchor": "stretch", "offsetMin": [2, 2],
                                                           "offsetMax": [-2, -2]},
                                       fillMethod="horizontal", fillAmount=0)]),
                 text("Text", "0/20", [1.0, 0.0], [90, 30], 20, "#ffe08a", position=[-40, 14])]}
    widgets = [
        text("Title", "CHESTS", [0.5, 0.955], [500, 50], 36, "#ecd6a0"),
        {"type": "Widget", "name": "Header", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": [
            button("BackButton", "Back", [0.06, 0.955], [120, 46], "#7a5a2e", "#f8f0dc", 24),
        ]},
        image("ChestCount", "#8a5a2a", {"anchor": [0.80, 0.955], "size": [40, 28]},
              children=[text("Text", "0", [1.0, 0.5], [60, 30], 22, "#ffe08a", "left", position=[40, 0])]),
        menu, stars, chest_widget(),
    ]
    menu["children"].append({"type": "Widget", "name": "ChestOffer", "raycastTarget": False,
                             "rect": {"anchor": [0.5, 0.0], "size": [320, 96], "position": [300, -58]},
                             "children": [pack_card(PACK_SKU, [0.5, 0.5], [0, 0])]})
    return {"name": "ChestMenu", "objects": [
        camera([0.17, 0.14, 0.09, 1]),
        {"name": "ChestMenu", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": widgets}},
            {"type": "ChestMenu", "fields": {}}, {"type": "ChestInventoryCount", "fields": {}},
            {"type": "StarsPanel", "fields": {}}, {"type": "DailyChest", "fields": {}}]},
    ]}


def deal_widget(position):
    """The running deal: its product, the countdown and its bar, the discount and a buy button."""
    return image("Deal", "#3d2a18", {"anchor": [0.5, 0.5], "size": [460, 250], "position": position}, children=[
        text("Caption", "Limited offer", [0.5, 1.0], [440, 36], 22, "#ecd6a0", position=[0, -26]),
        text("Title", "", [0.5, 1.0], [440, 40], 28, "#ffe08a", position=[0, -66]),
        image("OffBadge", "#b8452f", {"anchor": [1.0, 1.0], "size": [90, 40], "position": [-52, -26]},
              children=[text("Off", "", "stretch", None, 22, "#f8f0dc")]),
        text("TimeLeft", "", [0.5, 0.5], [440, 30], 20, "#f8f0dc", position=[0, -6]),
        image("Bar", "#241a10", {"anchor": [0.5, 0.5], "size": [380, 16], "position": [0, -34]}, children=[
            image("Fill", "#ffd84a", {"anchor": "stretch", "offsetMin": [2, 2], "offsetMax": [-2, -2]},
                  fillMethod="horizontal", fillAmount=1)]),
        button("BuyButton", "Buy", [0.5, 0.0], [220, 54], "#d6aa3e", "#18161e", 26, position=[0, 40]),
    ])


OFFER_SKUS = ["sku_gems_330", "sku_starter_pack", "sku_three_giant", "sku_no_ads"]


def offers_widget(position):
    cards = [image("Card%d" % i, "#2e2418", {"anchor": "stretch", "offsetMin": [10, 80], "offsetMax": [-10, -50]},
                   active=False, children=[text("Name", "", [0.5, 0.7], [400, 40], 26, "#ffe08a"),
                                           text("Price", "", [0.5, 0.3], [400, 36], 24, "#f8f0dc")])
             for i in range(len(OFFER_SKUS))]
    return image("Offers", "#3d2a18", {"anchor": [0.5, 0.5], "size": [460, 250], "position": position}, children=[
        text("Caption", "Special offer", [0.5, 1.0], [440, 36], 22, "#ecd6a0", position=[0, -26])] + cards + [
        button("BuyButton", "Buy", [0.5, 0.0], [220, 54], "#d6aa3e", "#18161e", 26, position=[0, 40])])


def deal_panels_scene():
    widgets = [
        text("Title", "OFFERS", [0.5, 0.955], [500, 50], 36, "#ecd6a0"),
        {"type": "Widget", "name": "Header", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": [
            button("BackButton", "Back", [0.06, 0.955], [120, 46], "#7a5a2e", "#f8f0dc", 24),
            button("FullScreenDealButton", "Full-screen deal", [0.35, 0.12], [260, 56], "#7a5a2e", "#f8f0dc", 22),
            button("ProPackButton", "Pro pack", [0.65, 0.12], [260, 56], "#7a5a2e", "#f8f0dc", 22),
        ]},
        deal_widget([-270, 60]), offers_widget([270, 60]),
    ]
    return {"name": "DealPanels", "objects": [
        camera([0.17, 0.14, 0.09, 1]),
        {"name": "DealPanels", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": widgets}},
            {"type": "DealPanel", "fields": {}},
            {"type": "Offers", "fields": {"skus": OFFER_SKUS, "placement": 1}},
            {"type": "DealPanelsMenu", "fields": {}}]},
    ]}


def full_screen_deal():
    widgets = [image("Shade", "#000000c0", {"anchor": "stretch"}, raycastTarget=True),
               deal_widget([0, 0]),
               button("CloseButton", "X", [0.5, 0.5], [50, 50], "#7a5a2e", "#f8f0dc", 26, position=[250, 145])]
    return {"name": "FullScreenDealPanel", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 50, "widgets": widgets}},
        {"type": "DealPanel", "fields": {}}, {"type": "FullScreenDealPanel", "fields": {}}]}


def full_screen_pro_pack():
    widgets = [image("Shade", "#000000c0", {"anchor": "stretch"}, raycastTarget=True),
               image("ProPack", "#3d2a18", {"anchor": [0.5, 0.5], "size": [520, 300]}, children=[
                   text("Title", "Pro pack", [0.5, 1.0], [480, 50], 34, "#ffe08a", position=[0, -40]),
                   text("Text", "No advertisements, and the infinity pack", [0.5, 0.5], [480, 60], 22,
                        "#f8f0dc", position=[0, 20]),
                   text("Price", "", [0.5, 0.5], [300, 40], 26, "#ecd6a0", position=[0, -30]),
                   button("BuyButton", "Buy", [0.5, 0.0], [220, 54], "#d6aa3e", "#18161e", 26, position=[0, 44]),
                   button("CloseButton", "X", [1.0, 1.0], [50, 50], "#7a5a2e", "#f8f0dc", 26,
                          position=[-30, -30])])]
    return {"name": "FullScreenProPackDealPanel", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 50, "widgets": widgets}},
        {"type": "FullScreenProPackDealPanel", "fields": {}}]}


# The festival rows: kind value, skin name, title, skeleton and pose.
FESTIVAL = [(59, "lava", "Lava Fire Elemental", "element_fire", "Stand"),
            (61, "ballon", "Balloon Air Elemental", "element_air", "Air-Stand"),
            (61, "thunder", "Thundercloud Air Elemental", "element_air", "Air-Stand")]


def skin_select():
    """The skin selection menu: the kinds, then one card per skin of the chosen kind with its
    figure (the first card's figure stands here; the menu makes the others from it)."""
    kinds = []
    for i, (skeleton, kind, scale) in enumerate(KINDS):
        kinds.append(button(kind.capitalize(), kind.capitalize(), [0.5, 0.5], [180, 80], "#7a5a2e", "#f8f0dc", 24,
                            position=[-500 + 200 * i, 170]))
    rows, figures = [], []
    for i, (kind, name, title, skeleton, animation) in enumerate(FESTIVAL):
        px = 340 + 300 * i
        rows.append(fixed("Row%d" % i, "Image", px, 150, [280, 190], color="#3d2a18", raycastTarget=False, children=[
            text("Title", title, [0.5, 1.0], [270, 28], 18, "#ffe08a", position=[0, -18]),
            text("Power0", "", [0.5, 1.0], [270, 24], 14, "#f8f0dc", position=[0, -48]),
            text("Power1", "", [0.5, 1.0], [270, 24], 14, "#f8f0dc", position=[0, -72]),
            button("BuyButton", None, [0.5, 0.0], [160, 40], "#d6aa3e", position=[0, 30], children=[
                image("Gem", "#3a8fa0", {"anchor": [0.0, 0.5], "size": [16, 16], "position": [30, 0]}),
                text("Price", "0", "stretch", None, 20, "#18161e")]),
            image("Owned", "#1e2a1c", {"anchor": [0.5, 0.0], "size": [160, 40], "position": [0, 30]}, active=False,
                  children=[text("Text", "Owned", "stretch", None, 20, "#9fe07a")])]))
        fig = figure("Festival%d" % i, skeleton, 0.9, order=3, animation=animation)
        fig["position"] = world(px, 262)
        figures.append(fig)
    # Nearly clear: the card's figure stands behind the canvas.
    card = [{"type": "Button", "name": "Card", "color": "#ffe8c018",
             "rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [200, 280]}, "children": [
                 text("Title", "", [0.5, 0.0], [190, 30], 17, "#ffe08a", position=[0, 108]),
                 {"type": "Text", "name": "Description", "text": "", "color": "#f8f0dc", "raycastTarget": False,
                  "rect": {"anchor": [0.5, 0.0], "size": [190, 46], "position": [0, 70]},
                  "style": {"size": 12, "align": "center", "verticalAlign": "middle", "wrap": True}},
                 button("SelectButton", "Select", [0.5, 0.0], [150, 36], "#3f7a4a", "#f8f0dc", 18,
                        position=[0, 26], active=False),
                 button("BuyButton", None, [0.5, 0.0], [150, 36], "#d6aa3e", position=[0, 26], active=False,
                        children=[image("Gem", "#3a8fa0", {"anchor": [0.0, 0.5], "size": [16, 16],
                                                           "position": [30, 0]}),
                                  text("Price", "0", "stretch", None, 18, "#18161e")]),
             ]}]
    widgets = [
        text("Title", "CHOOSE A SKIN", [0.5, 0.955], [600, 50], 36, "#ecd6a0"),
        {"type": "Widget", "name": "Kinds", "raycastTarget": False, "rect": {"anchor": "stretch"}, "children": kinds + [
            button("BackButton", "Back", [0.06, 0.955], [120, 46], "#7a5a2e", "#f8f0dc", 24),
            text("FestivalCaption", "Festival skins", [0.5, 0.5], [600, 40], 28, "#ecd6a0", position=[0, 40]),
            {"type": "Widget", "name": "Festival", "raycastTarget": False, "rect": {"anchor": "stretch"},
             "children": rows}]},
        {"type": "Widget", "name": "Skins", "raycastTarget": False, "rect": {"anchor": "stretch"}, "active": False,
         "children": [
             button("BackButton", "Back", [0.06, 0.955], [120, 46], "#7a5a2e", "#f8f0dc", 24),
             {"type": "Widget", "name": "List", "raycastTarget": False,
              "rect": {"anchor": [0, 1], "pivot": [0, 1], "size": [1260, 580], "position": [10, -70]}}]},
        image("NotEnoughGems", "#000000b0", {"anchor": "stretch"}, active=False, raycastTarget=True, children=[
            image("Frame", "#3d2a18", {"anchor": [0.5, 0.5], "size": [560, 220]}),
            text("Text", "Not enough gems", [0.5, 0.5], [520, 60], 30, "#ecd6a0", position=[0, 40]),
            button("Close", "OK", [0.5, 0.5], [180, 60], "#d6aa3e", "#18161e", 28, position=[0, -55]),
        ]),
    ]
    figure_at = world(110, 510)
    fig = figure("CardFigure", "archer", 1.0, order=3)
    fig["position"] = figure_at
    fig["active"] = False
    return {"name": "SkinSelect", "objects": [
        camera([0.17, 0.14, 0.09, 1]),
        {"name": "SkinSelect", "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": widgets}},
            {"type": "SelectSkinMenu", "fields": {"card": card}},
            {"type": "SpringDaySkins", "fields": {"rowKinds": [f[0] for f in FESTIVAL],
                                                  "rowSkins": [f[1] for f in FESTIVAL]}}],
         # The festival figures stand with the kinds' page: the menu hides them with it.
         "children": [fig, {"name": "FestivalFigures", "children": figures}]},
    ]}


def main():
    outs = [("scenes", s) for s in (skin_shop(), chest_menu(), deal_panels_scene(), skin_select())]
    outs += [("templates", full_screen_deal()), ("templates/root", full_screen_pro_pack())]
    for folder, data in outs:
        kind = "scene" if folder == "scenes" else "template"
        out = ROOT / "assets" / folder / (data["name"] + "." + kind)
        out.write_text(json.dumps(data, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
