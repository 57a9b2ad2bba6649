#!/usr/bin/env python3
"""Writes assets/templates/lobby/MatchCardsPanel.template (the lobby's claim cards, replay
entries and spell panel on one canvas, with their card widgets) and assets/scenes/MatchCards.scene,
which shows the panel on its own."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
INK = "#3a2816"
PAPER = "#ecd9b0"
LIGHT = "#f8f0dc"
# The six tier pictures: bronze, silver, elite, master, king, legend.
TIER_COLORS = ["#a86b3c", "#b8bec8", "#4f9a5a", "#4f6fc0", "#b05ad0", "#e8b830"]
# The store's spells the chooser offers, in its order (item numbers).
SPELLS = [0, 2, 1, 3, 5, 10, 11, 12, 18]


def rect(anchor, position, size, pivot=None):
    r = {"anchor": anchor, "position": position, "size": size}
    if pivot:
        r["pivot"] = pivot
    return r


def text(name, value, r, size=14, color=INK, align="left", active=True):
    w = {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False, "rect": r,
         "style": {"size": size, "align": align, "verticalAlign": "middle"}}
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


def button(name, label, r, color="#2f6e1e", size=13, active=True):
    w = {"type": "Button", "name": name, "color": color, "rect": r,
         "children": [text("Label", label, {"anchor": "stretch"}, size, LIGHT, "center")]}
    if not active:
        w["active"] = False
    return w


def reward_parts():
    """The widgets both claim cards show on their right half."""
    return [
        image("GemIcon", "#1d7f9a", rect([0, 0.5], [168, 10], [12, 12])),
        text("Gems", "x0", rect([0, 0.5], [200, 10], [48, 18]), 13, "#1d7f9a"),
        image("PointIcon", "#7ed957", rect([0, 0.5], [228, 10], [12, 12])),
        text("Upgrades", "x0", rect([0, 0.5], [258, 10], [44, 18]), 13, "#2f6e1e"),
        image("BoxGroup", "#b07a3c", rect([0, 0.5], [168, -14], [14, 12]),
              [text("Count", "x0", rect([0, 0.5], [30, 0], [40, 16]), 12)], active=False),
        image("Spell", "#9fd4ff", rect([0, 0.5], [218, -14], [14, 12]),
              [text("Name", "spell", rect([0, 0.5], [34, 0], [50, 16]), 11)], active=False),
        image("Unit", "#c8402e", rect([0, 0.5], [268, -14], [14, 12]),
              [text("Name", "", rect([0, 0.5], [40, 0], [60, 16]), 11)], active=False),
        button("Claim", "Claim", rect([1, 0.5], [-40, 0], [64, 26]), active=False),
        text("Locked", "Locked", rect([1, 0.5], [-40, 0], [64, 26]), 12, "#7a6a58", "center", active=False),
        text("Claimed", "Claimed", rect([1, 0.5], [-40, 0], [64, 26]), 12, "#2f6e1e", "center", active=False),
    ]


def reward_card():
    tiers = [image("Rank%d" % i, c, rect([0, 0.5], [22, 0], [28, 28]), active=False)
             for i, c in enumerate(TIER_COLORS)]
    stars = {"type": "Widget", "name": "Stars", "rect": rect([0, 0.5], [90, -12], [70, 12]),
             "children": [image("Star%d" % i, "#e8b830", rect([0, 0.5], [6 + 14 * i, 0], [10, 10]), active=False)
                          for i in range(5)]}
    return [image("Card", PAPER, rect([0, 1], [0, 0], [400, 52], [0, 1]), tiers + [
        text("RankText", "", rect([0, 0.5], [90, 9], [70, 18]), 13),
        stars,
        text("ScoreText", "", rect([0, 0.5], [146, -12], [44, 16]), 11, "#6b4a26", "right"),
    ] + reward_parts())]


def achievement_card():
    return [image("Card", PAPER, rect([0, 1], [0, 0], [400, 52], [0, 1]), [
        {"type": "Text", "name": "Description", "text": "", "color": INK, "raycastTarget": False,
         "rect": rect([0, 0.5], [80, 0], [150, 44]), "style": {"size": 11, "align": "left", "verticalAlign": "middle",
                                                              "wrap": True}},
    ] + reward_parts())]


def replay_row():
    return [image("Row", PAPER, rect([0, 1], [0, 0], [420, 70], [0, 1]), [
        text("Time", "", rect([0, 1], [70, -12], [130, 18]), 12),
        text("Id", "", rect([0, 1], [280, -12], [150, 18]), 8, "#6b4a26"),
        text("GameTime", "", rect([0, 1], [346, -12], [50, 18]), 12, INK, "right"),
        text("Player1", "", rect([0, 1], [95, -34], [180, 18]), 11),
        text("Player2", "", rect([0, 1], [265, -34], [150, 18]), 11),
        text("Res", "", rect([0, 1], [346, -34], [50, 18]), 13, "#2f6e1e", "right"),
        text("Outdated", "older version", rect([0, 0], [70, 12], [130, 18]), 11, "#a03020", active=False),
        button("Play", "Play", rect([1, 0], [-160, 14], [64, 22])),
        button("Share", "Share", rect([1, 0], [-90, 14], [64, 22]), "#1d5f8a"),
        button("Delete", "Delete", rect([1, 0], [-20, 14], [36, 22]), "#8a2e1e", 11),
    ])]


def choose_spell():
    return [image("Entry", "#d8c8a0", rect([0, 1], [0, 0], [44, 58], [0, 1]), [
        image("Picture", "#ffffff", rect([0.5, 1], [0, -18], [30, 30])),
        text("Name", "", rect([0.5, 0], [0, 10], [44, 16]), 8, INK, "center"),
    ], raycast=True)]


def spell_slot():
    return [image("Slot", "#6b5a44", rect([0, 1], [0, 0], [96, 96], [0, 1]), [
        {"type": "Widget", "name": "Chosen", "rect": {"anchor": "stretch"}, "active": False, "children": [
            image("Picture", "#ffffff", rect([0.5, 0.5], [0, 10], [52, 52])),
            text("Name", "", rect([0.5, 0], [0, 12], [92, 16]), 10, LIGHT, "center"),
            button("Remove", "x", rect([1, 1], [-10, -10], [18, 18]), "#8a2e1e", 12),
        ]},
        image("Frame", "#00000000", {"anchor": "stretch"}),
        image("Empty", "#4a3c2c", {"anchor": "stretch", "offsetMin": [6, 6], "offsetMax": [-6, -6]},
              [text("Label", "Locked", {"anchor": "stretch"}, 12, "#b8a888", "center")]),
    ])]


def column(name, title, x, width, height):
    return {"type": "Widget", "name": name, "rect": rect([0, 1], [x, -70], [width, height], [0, 1]), "children": [
        text("Title", title, rect([0, 1], [width / 2, -14], [width, 24]), 18, "#ecd6a0", "center"),
        button("Up", "<", rect([1, 1], [-58, -14], [26, 22]), "#7a5a2e", 14),
        button("Down", ">", rect([1, 1], [-16, -14], [26, 22]), "#7a5a2e", 14),
        {"type": "VerticalLayout", "name": "List", "spacing": 4, "clipChildren": True, "raycastTarget": False,
         "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, -30]}},
    ]}


def canvas_widgets():
    spells = {"type": "Widget", "name": "Spells", "rect": rect([0, 1], [860, -420], [400, 260], [0, 1]), "children": [
        text("Title", "Match spells", rect([0, 1], [200, -14], [400, 24]), 18, "#ecd6a0", "center"),
        {"type": "HorizontalLayout", "name": "Chooser", "spacing": 0, "raycastTarget": False,
         "rect": rect([0, 1], [200, -60], [400, 58])},
        {"type": "HorizontalLayout", "name": "Slots", "spacing": 16, "raycastTarget": False,
         "rect": rect([0, 1], [200, -160], [320, 96])},
    ]}
    return [
        image("Backdrop", "#2a1d12", {"anchor": "stretch"}),
        button("Back", "Back", rect([0, 1], [60, -24], [90, 34]), "#7a5a2e", 16),
        text("Heading", "Rewards, replays and spells", rect([0, 1], [340, -24], [440, 36]), 24, "#ecd6a0"),
        text("Status", "", rect([1, 1], [-300, -24], [580, 30]), 15, LIGHT, "right"),
        column("Rewards", "Rank rewards", 20, 400, 630),
        column("Achievements", "Match achievements", 435, 400, 630),
        column("Replays", "Replays", 850, 420, 340),
        spells,
        image("Dragged", "#ffffff", rect([0, 0], [0, 0], [40, 40]), active=False),
    ]


def main():
    panel = {
        "name": "MatchCardsPanel",
        "components": [
            {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": canvas_widgets()}},
            {"type": "MatchCardsPanel", "fields": {
                "rewardCard": reward_card(), "achievementCard": achievement_card(), "replayRow": replay_row(),
                "chooseSpell": choose_spell(), "spellSlot": spell_slot(), "spellItems": SPELLS}},
        ],
    }
    (ROOT / "assets/templates/lobby/MatchCardsPanel.template").write_text(json.dumps(panel, indent=1) + "\n")
    scene = {"name": "MatchCards", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.16, 0.11, 0.07, 1]}}]},
        {"name": "MatchCardsPanel", "template": "lobby/MatchCardsPanel"},
    ]}
    (ROOT / "assets/scenes/MatchCards.scene").write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
