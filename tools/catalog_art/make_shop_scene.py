#!/usr/bin/env python3
"""Writes the store screens: assets/scenes/Shop.scene (the shop as its own scene),
assets/templates/Shop.template (the same screen over a battle), the loot-box opening overlay
assets/templates/sceneshop/OpenLootBox.template and the payment overlay
assets/templates/WaitingForPurchaseScreen.template."""
import json
import pathlib

from make_armory_scene import button, image, text

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The gem shop's cards, by product code (the widget's name is its sku).
GEM_SKUS = ["sku_gems_60", "sku_gems_330", "sku_gems_760", "sku_gems_1500", "sku_gems_4000", "sku_gems_8000",
            "sku_disable_ads_pack", "sku_starter_pack"]
CARDS_PER_FRONT = 10


def widget(name, rect, children=None, active=True, **extra):
    w = {"type": "Widget", "name": name, "raycastTarget": False, "rect": rect}
    w.update(extra)
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def item_card(i):
    col, row = i % 5, i // 5
    return {
        "type": "Button", "name": "Card%d" % i, "color": "#5b4327",
        "rect": {"anchor": [0.5, 0.5], "size": [120, 150], "position": [-260 + 130 * col, 95 - 165 * row]},
        "children": [
            image("Selected", "#ffe08a", {"anchor": "stretch", "offsetMin": [-4, -4], "offsetMax": [4, 4]},
                  active=False),
            image("Face", "#6e5532", {"anchor": "stretch", "offsetMin": [3, 3], "offsetMax": [-3, -3]}),
            image("Icon", "#ffffff", {"anchor": [0.5, 0.62], "size": [58, 58]}),
            text("Title", "", [0.5, 0.26], [116, 34], 14, "#f8f0dc"),
            text("Price", "", [0.35, 0.08], [60, 22], 16, "#8fd8ff"),
            text("Count", "0", [0.80, 0.92], [40, 22], 16, "#ffe08a"),
        ],
    }


def item_menu():
    def front(name, cloth, active):
        return widget(name, {"anchor": [0.38, 0.52], "size": [680, 360]}, active=active,
                      children=[image("Shelf", cloth, {"anchor": "stretch"})] +
                      [item_card(i) for i in range(CARDS_PER_FRONT)])
    return widget("ItemMenu", {"anchor": "stretch"}, children=[
        image("ChaosCloth", "#3b1820", {"anchor": [0.38, 0.52], "size": [700, 380]}, active=False),
        front("OrderFront", "#3a2b18", True),
        front("ChaosFront", "#2c1420", False),
        {"type": "Button", "name": "ChestCard", "color": "#7a5a2e",
         "rect": {"anchor": [0.38, 0.12], "size": [180, 70]}, "children": [
             image("Lid", "#b8862f", {"anchor": [0.2, 0.5], "size": [44, 34]}),
             text("Title", "Loot Box", [0.62, 0.62], [110, 26], 18, "#f8f0dc"),
             text("Count", "0", [0.62, 0.28], [110, 22], 16, "#ffe08a")]},
        button("OrderButton", "Order", [0.08, 0.75], [120, 52], "#4d6b8c", "#f8f0dc", 22, active=False),
        button("ChaosButton", "Chaos", [0.08, 0.75], [120, 52], "#8c3b4d", "#f8f0dc", 22),
        widget("Detail", {"anchor": [0.82, 0.52], "size": [300, 380]}, children=[
            image("Back", "#2a2014", {"anchor": "stretch"}),
            image("Icon", "#ffffff", {"anchor": [0.5, 0.80], "size": [80, 80]}),
            text("Title", "", [0.5, 0.62], [280, 34], 24, "#ecd6a0"),
            {"type": "Text", "name": "Description", "text": "", "color": "#f8f0dc", "raycastTarget": False,
             "rect": {"anchor": [0.5, 0.42], "size": [270, 90]},
             "style": {"size": 16, "align": "center", "verticalAlign": "middle", "wrap": True}},
            text("Cost", "", [0.5, 0.22], [200, 30], 24, "#8fd8ff"),
            button("Buy", "Buy", [0.5, 0.08], [180, 50], "#3f7a4a", "#f8f0dc", 26),
        ]),
    ])


def gem_card(sku, i):
    col, row = i % 4, i // 4
    return {
        "type": "Button", "name": sku, "color": "#233a5a",
        "rect": {"anchor": [0.5, 0.5], "size": [200, 150], "position": [-330 + 220 * col, 120 - 165 * row]},
        "children": [
            text("Name", "", [0.5, 0.88], [190, 26], 17, "#ecd6a0"),
            text("Gems", "", [0.5, 0.66], [190, 34], 28, "#8fd8ff"),
            text("Chests", "", [0.85, 0.66], [40, 24], 14, "#ffe08a"),
            text("Price", "", [0.5, 0.40], [190, 30], 24, "#f8f0dc"),
            text("FullPrice", "", [0.5, 0.24], [190, 20], 15, "#9a9a9a", active=False),
            widget("Countdown", {"anchor": [0.5, 0.08], "size": [190, 22]}, active=False, children=[
                image("Bar", "#d6aa3e", {"anchor": "stretch"}, fillMethod="horizontal", fillAmount=1),
                text("Text", "", "stretch", None, 12, "#18161e"),
                text("Off", "", [0.9, 2.6], [70, 22], 15, "#ff9a7a")]),
            image("Double", "#e04a3a", {"anchor": [0.08, 0.9], "size": [36, 24]}, active=False, children=[
                text("Label", "x2", "stretch", None, 15, "#ffffff")]),
        ],
    }


def pack_card(sku, anchor, position):
    """A paid pack offered beside another screen (chests, skins): the gem card's parts, compact."""
    return {
        "type": "Button", "name": sku, "color": "#233a5a", "active": False,
        "rect": {"anchor": anchor, "size": [320, 96], "position": position},
        "children": [
            text("Name", "", [0.5, 0.84], [300, 24], 17, "#ecd6a0"),
            image("GemIcon", "#5ad0e0", {"anchor": [0.1, 0.5], "size": [18, 18]}),
            text("Gems", "", [0.28, 0.5], [110, 30], 24, "#8fd8ff"),
            image("ChestIcon", "#8a5a2a", {"anchor": [0.5, 0.5], "size": [22, 16]}),
            text("Chests", "", [0.6, 0.5], [40, 24], 18, "#ffe08a"),
            text("Price", "", [0.82, 0.5], [100, 28], 22, "#f8f0dc"),
            text("FullPrice", "", [0.82, 0.2], [100, 18], 13, "#9a9a9a", active=False),
            widget("Countdown", {"anchor": [0.4, 0.12], "size": [220, 18]}, active=False, children=[
                image("Bar", "#d6aa3e", {"anchor": "stretch"}, fillMethod="horizontal", fillAmount=1),
                text("Text", "", "stretch", None, 11, "#18161e"),
                text("Off", "", [1.2, 0.5], [60, 18], 13, "#ff9a7a")]),
            image("Double", "#e04a3a", {"anchor": [0.05, 0.82], "size": [30, 20]}, active=False, children=[
                text("Label", "x2", "stretch", None, 13, "#ffffff")]),
        ],
    }


# The paid pack offered beside the chests and the skins.
PACK_SKU = "sku_starter_pack"


def hour_gift():
    steps = []
    labels = ["20 Gems", "40 Gems", "40 Gems", "", "", ""]
    for i in range(6):
        steps.append({"type": "Button", "name": "Step%d" % i, "color": "#ffffff",
                      "rect": {"anchor": [0.5, 0.5], "size": [92, 62], "position": [-245 + 98 * i, -10]},
                      "children": [image("Face", "#3f7a4a", {"anchor": "stretch", "offsetMin": [2, 2],
                                                             "offsetMax": [-2, -2]}),
                                   text("Amount", labels[i], [0.5, 0.65], [88, 24], 14, "#f8f0dc"),
                                   text("Timer", "", [0.5, 0.25], [88, 20], 13, "#ffe08a")]})
    return widget("HourGift", {"anchor": [0.5, 0.16], "size": [620, 110]}, children=[
        image("Back", "#1c2a1c", {"anchor": "stretch"}),
        text("WindowText", "", [0.5, 0.85], [600, 24], 17, "#ecd6a0")] + steps)


def gem_shop():
    return image("GemShop", "#101a28f2", {"anchor": "stretch", "offsetMin": [0, 60], "offsetMax": [0, -60]},
                 raycastTarget=True, children=[
                     text("Title", "Gems", [0.5, 0.95], [400, 40], 30, "#8fd8ff"),
                     widget("Cards", {"anchor": [0.5, 0.55], "size": [900, 340]},
                            children=[gem_card(s, i) for i, s in enumerate(GEM_SKUS)]),
                     button("WatchAd", "Watch An Ad To Earn Gems", [0.86, 0.95], [300, 40], "#3f7a4a", "#f8f0dc", 16),
                     button("Offers", "Special offers", [0.14, 0.95], [220, 40], "#7a5a2e", "#f8f0dc", 18),
                     text("DoubleTip", "", [0.5, 0.89], [600, 26], 17, "#ffd75a"),
                     button("Restore", "Restore purchases", [0.14, 0.05], [220, 36], "#3d2a18", "#f8f0dc", 15),
                     # Ten gems a video, a short wait apart; "Go" shows while one may be watched.
                     button("VideoGems", "Watch An Ad To Earn Gems", [0.84, 0.05], [340, 36], "#2f5f6a", "#f8f0dc", 15,
                            children=[image("Go", "#ffe08a", {"anchor": [0.04, 0.5], "size": [12, 12]}),
                                      text("Amount", "+10", [0.94, 0.5], [40, 30], 15, "#8fd8ff")]),
                     hour_gift(),
                     button("Close", "X", [0.97, 0.95], [40, 40], "#7a5a2e", "#f8f0dc", 22),
                     # Over the cards where the channel takes no payments.
                     image("NoPayMask", "#000000b0", {"anchor": [0.5, 0.55], "size": [900, 340]}, raycastTarget=True,
                           active=False),
                 ])


def chests_menu():
    return widget("ChestsMenu", {"anchor": "stretch"}, active=False, children=[
        image("Chest", "#8a5a22", {"anchor": [0.3, 0.55], "size": [180, 130]}, children=[
            image("Lid", "#b8862f", {"anchor": [0.5, 1.0], "size": [190, 40], "position": [0, 10]})]),
        text("Caption", "Open a chest for four rewards", [0.3, 0.36], [500, 30], 22, "#ecd6a0"),
        text("Count", "0", [0.3, 0.75], [200, 30], 24, "#ffe08a"),
        button("OpenChest", "Open a chest", [0.3, 0.24], [260, 52], "#3f7a4a", "#f8f0dc", 22),
        button("More", "Stars and chests", [0.3, 0.13], [260, 46], "#7a5a2e", "#f8f0dc", 20),
        text("OddsTitle", "Chances of each reward", [0.75, 0.89], [540, 28], 20, "#ecd6a0"),
        widget("Odds", {"anchor": [0.53, 0.84], "size": [10, 20], "pivot": [0.0, 1.0]}, children=[
            widget("Row", {"anchor": [0.0, 0.5], "pivot": [0.0, 0.5], "size": [270, 15], "position": [0, 0]},
                   children=[
                text("Title", "", [0.40, 0.5], [210, 15], 11, "#f8f0dc", "left"),
                text("Odds", "", [0.90, 0.5], [50, 15], 11, "#ffe08a", "right")])]),
    ])


def skin_menu():
    return widget("SkinMenu", {"anchor": "stretch"}, active=False, children=[
        text("Caption", "Skins for your army", [0.5, 0.6], [600, 40], 30, "#ecd6a0"),
        button("Open", "Browse skins", [0.5, 0.45], [260, 60], "#d6aa3e", "#18161e", 26),
    ])


def shop_widgets():
    return [
        image("Backdrop", "#2b2418", {"anchor": "stretch"}),
        image("Grass", "#3a5a2a", {"anchor": [0.5, 0.0], "size": [2600, 80], "pivot": [0.5, 0.0]}),
        # The shopkeeper: a stick figure behind the counter (its component moves it).
        widget("Shopkeeper", {"anchor": [0.07, 0.3], "size": [90, 230]}, children=[
            image("Legs", "#e8dcc0", {"anchor": [0.5, 0.2], "size": [12, 90]}),
            image("Body", "#e8dcc0", {"anchor": [0.5, 0.55], "size": [14, 100]}),
            image("Arms", "#e8dcc0", {"anchor": [0.5, 0.65], "size": [80, 10]}),
            image("Head", "#e8dcc0", {"anchor": [0.5, 0.9], "size": [40, 40]}),
            image("Apron", "#7a3b2e", {"anchor": [0.5, 0.45], "size": [40, 60]})]),
        widget("Header", {"anchor": [0.88, 0.95], "size": [220, 50]}, children=[
            image("Counter", "#183048", {"anchor": "stretch"}),
            image("Gem", "#8fd8ff", {"anchor": [0.15, 0.5], "size": [26, 26]}),
            text("Gems", "0", [0.6, 0.5], [150, 44], 30, "#8fd8ff")]),
        text("ScreenTitle", "SHOP", [0.6, 0.95], [200, 50], 38, "#ecd6a0"),
        widget("Tabs", {"anchor": [0.25, 0.95], "size": [520, 50]}, children=[
            button("Items", "Items", [0.12, 0.5], [120, 46], "#7a5a2e", "#f8f0dc", 22),
            button("Skins", "Skins", [0.37, 0.5], [120, 46], "#7a5a2e", "#f8f0dc", 22),
            button("Chests", "Chests", [0.62, 0.5], [120, 46], "#7a5a2e", "#f8f0dc", 22),
            button("Gems", "Gems", [0.87, 0.5], [120, 46], "#2e5a7a", "#f8f0dc", 22)]),
        item_menu(),
        skin_menu(),
        chests_menu(),
        gem_shop(),
        widget("Footer", {"anchor": "stretch"}, children=[
            button("BackButton", "Back", [0.08, 0.05], [130, 48], "#7a5a2e", "#f8f0dc", 24),
            button("ReadyButton", "Ready", [0.90, 0.05], [200, 56], "#d6aa3e", "#18161e", 30, active=False)]),
        image("CantAfford", "#000000b0", {"anchor": "stretch"}, active=False, raycastTarget=True, children=[
            image("Frame", "#3d2a18", {"anchor": [0.5, 0.5], "size": [560, 220]}),
            text("Text", "Not enough gems!", [0.5, 0.5], [520, 50], 30, "#ecd6a0", position=[0, 40]),
            button("Close", "OK", [0.5, 0.5], [160, 56], "#d6aa3e", "#18161e", 26, position=[0, -50])]),
        image("WelcomeFade", "#000000a0", {"anchor": "stretch"}, raycastTarget=True),
        widget("Welcome", {"anchor": [0.5, 0.5], "size": [600, 240]}, children=[
            image("Frame", "#3d2a18", {"anchor": "stretch"}),
            {"type": "Text", "name": "Message", "text": "Welcome to the shop! Spend gems on spells, chests and skins.",
             "color": "#ecd6a0", "raycastTarget": False, "rect": {"anchor": [0.5, 0.62], "size": [560, 110]},
             "style": {"size": 24, "align": "center", "verticalAlign": "middle", "wrap": True}},
            text("Gift", "Here are 40 gems to start with!", [0.5, 0.55], [560, 60], 28, "#8fd8ff", active=False),
            button("OK", "OK", [0.5, 0.16], [160, 54], "#d6aa3e", "#18161e", 26)]),
    ]


def shop_components(sorting):
    return [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": sorting,
                                      "widgets": shop_widgets()}},
        {"type": "Shop"},
        {"type": "ItemShop"},
        {"type": "GemShopCards"},
        {"type": "GemShopAd"},
        {"type": "HourVideo"},
        {"type": "WatchVideo"},
        {"type": "PurchaseManager"},
        {"type": "RestoreTransactionsIOS", "fields": {"widget": "GemShop/Restore"}},
        {"type": "ShowForcedAd"},
        {"type": "WelcomeToTheShopMessage", "fields": {"welcomeGiftEventId": "CgkI_welcome_shop_gift"}},
        {"type": "ShopKeep", "fields": {"animationToPlayWhenGainingGems": "cheer", "restingAnimation": "idle"}},
        {"type": "ShopCounterScaler", "fields": {"scalingFactor": 0.2, "aspectRatioXOffsetFactor": 0.0,
                                                 "widget": "Header"}},
    ]


def loot_box_card(i):
    return {"type": "Image", "name": "Card%d" % i, "color": "#3d2a18", "raycastTarget": False, "active": False,
            "rect": {"anchor": [0.5, 0.5], "size": [170, 220], "position": [-285 + 190 * i, -40]},
            "children": [
                image("Rare", "#ffe08a", {"anchor": "stretch", "offsetMin": [-5, -5], "offsetMax": [5, 5]},
                      active=False),
                image("Face", "#5b4327", {"anchor": "stretch", "offsetMin": [3, 3], "offsetMax": [-3, -3]}),
                image("Icon", "#ffffff", {"anchor": [0.5, 0.66], "size": [70, 70]}),
                {"type": "Text", "name": "Title", "text": "", "color": "#f8f0dc", "raycastTarget": False,
                 "rect": {"anchor": [0.5, 0.3], "size": [160, 44]},
                 "style": {"size": 15, "align": "center", "verticalAlign": "middle", "wrap": True}},
                text("Amount", "", [0.5, 0.1], [160, 26], 20, "#ffe08a"),
                widget("GemPanel", {"anchor": [0.5, 0.5], "size": [160, 40]}, active=False, children=[
                    text("GemAmount", "", "stretch", None, 26, "#8fd8ff")]),
                text("AlreadyOwned", "Already owned", [0.5, 0.9], [160, 24], 15, "#ff9a7a", active=False)]}


def loot_box_template():
    widgets = [widget("OpenMenu", {"anchor": "stretch"}, active=False, children=[
        image("Dim", "#000000c8", {"anchor": "stretch"}, raycastTarget=True),
        image("Chest", "#8a5a22", {"anchor": [0.5, 0.72], "size": [170, 110]}, children=[
            image("Lid", "#b8862f", {"anchor": [0.5, 0.5], "size": [180, 36], "position": [0, 50]}),
            image("Lock", "#ffe08a", {"anchor": [0.5, 0.5], "size": [22, 26]})]),
        text("Caption", "", [0.5, 0.9], [700, 30], 22, "#ecd6a0"),
        widget("Cards", {"anchor": [0.5, 0.4], "size": [800, 240]}, children=[loot_box_card(i) for i in range(4)]),
        button("OpenNext", "Open another", [0.3, 0.08], [220, 54], "#3f7a4a", "#f8f0dc", 22, children=[
            text("Count", "0", [1.0, 1.0], [36, 24], 16, "#ffe08a")]),
        button("Close", "Close", [0.7, 0.08], [180, 54], "#7a5a2e", "#f8f0dc", 24, active=False),
        widget("BuyChests", {"anchor": [0.5, 0.08], "size": [320, 96]}, active=False,
               children=[pack_card(PACK_SKU, [0.5, 0.5], [0, 0])]),
    ])]
    return {"name": "OpenLootBox", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 60, "widgets": widgets}},
        {"type": "OpenLootBoxScreen"}]}


def waiting_template():
    widgets = [image("Dim", "#000000b0", {"anchor": "stretch"}, raycastTarget=True, children=[
        text("Text", "Waiting for the store...", [0.5, 0.5], [600, 50], 30, "#ecd6a0")])]
    return {"name": "WaitingForPurchaseScreen", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": 70, "widgets": widgets}},
        {"type": "WaitingForPurchaseScreen"}]}


def write(path, data):
    path.write_text(json.dumps(data, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")


def main():
    scene = {"name": "Shop", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.17, 0.14, 0.09, 1]}}]},
        {"name": "Shop", "components": shop_components(0)},
    ]}
    write(ROOT / "assets" / "scenes" / "Shop.scene", scene)
    # Over a battle the shop draws above the HUD.
    write(ROOT / "assets" / "templates" / "Shop.template", {"name": "Shop", "components": shop_components(50)})
    write(ROOT / "assets" / "templates" / "sceneshop" / "OpenLootBox.template", loot_box_template())
    write(ROOT / "assets" / "templates" / "WaitingForPurchaseScreen.template", waiting_template())


if __name__ == "__main__":
    main()
