#!/usr/bin/env python3
"""Writes the campaign's front-end scenes: assets/scenes/CampaignMenu.scene (three save-slot
cards with a preview of each of the twelve campaign levels, and the difficulty choice),
assets/scenes/Intro.scene (the comic intro, its skip button and the event that ends it) and
assets/scenes/Debug.scene (the developer access panel and the level list)."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"

CREAM = "#f8f0dc"
GOLD = "#d6aa3e"
DARK = "#18161e"
BROWN = "#3d2212"
BG = [0.16, 0.12, 0.09, 1]
CAMPAIGN_LEVELS = 12


def norm(r):
    return {"anchor": "stretch"} if r == "stretch" else r


def rect(anchor, size=None, position=None):
    r = {"anchor": anchor}
    if size:
        r["size"] = list(size)
    if position:
        r["position"] = list(position)
    return r


def text(name, value, r, font, color=CREAM, align="center", active=True, wrap=False):
    w = {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False, "rect": norm(r),
         "style": {"size": font, "align": align, "verticalAlign": "middle", "wrap": wrap}}
    if not active:
        w["active"] = False
    return w


def image(name, color, r, children=None, active=True, raycast=False, **extra):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": raycast, "rect": norm(r)}
    w.update(extra)
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def button(name, label, r, color=GOLD, label_color=DARK, font=28, children=None, active=True):
    kids = list(children or [])
    if label is not None:
        kids.append(text("Label", label, "stretch", font, label_color))
    w = {"type": "Button", "name": name, "color": color, "rect": norm(r), "children": kids}
    if not active:
        w["active"] = False
    return w


def canvas(widgets, order=0):
    return {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": order,
                                         "widgets": widgets}}


def localized(pairs):
    return {"type": "LocalizedTexts", "fields": {"widgets": [w for w, _ in pairs], "terms": [t for _, t in pairs]}}


def camera(color=BG):
    return {"name": "Main Camera", "tag": "MainCamera",
            "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": color}}]}


def show_hide_animator(children, default):
    """Two states that show or hide the listed child objects; "Enter" and "Exit" switch."""
    def clip(name, value):
        return {"name": name, "length": 0.05, "loop": False, "events": [],
                "curves": [{"path": c, "property": "active", "keys": [[0, value]]} for c in children]}
    return {"type": "Animator", "fields": {
        "clips": [clip("Show", 1), clip("Hide", 0)],
        "states": [{"name": "Shown", "clip": "Show"}, {"name": "Hidden", "clip": "Hide"}],
        "transitions": [{"from": "", "trigger": "Enter", "to": "Shown"},
                        {"from": "", "trigger": "Exit", "to": "Hidden"}],
        "defaultState": default}}


# ---------------------------------------------------------------- the campaign menu

# One sky and ground per level: the campaign's road from the green valley to the ashen peaks.
LEVEL_LOOKS = [
    ("#6fa8d8", "#4f8a3a"), ("#79b0d6", "#5b8f3c"), ("#8fb6cf", "#6a8f40"), ("#d9a86a", "#7c7a3c"),
    ("#d88f5a", "#8a6a36"), ("#b77a66", "#7a5a3a"), ("#7d6e8f", "#5c5040"), ("#55607f", "#4a4a44"),
    ("#3f4a6a", "#3d3a3a"), ("#6b4a5a", "#4a3030"), ("#8a3f32", "#3a2a26"), ("#2c2436", "#262226"),
]


def level_preview(n):
    sky, ground = LEVEL_LOOKS[n - 1]
    return image(f"Level{n}", sky, "stretch", active=False, children=[
        image("Ground", ground, {"anchorMin": [0, 0], "anchorMax": [1, 0.35], "offsetMin": [0, 0],
                                 "offsetMax": [0, 0]}),
        image("OwnStatue", "#c8c0b0", rect([0.12, 0.35], (18, 44), (0, 22))),
        image("EnemyStatue", "#5a4a4a", rect([0.88, 0.35], (18, 44), (0, 22))),
        text("Number", str(n), rect([0.5, 0.7], (120, 60)), 40, CREAM),
    ])


def slot_card(index):
    x = (index - 1) * 400
    card = {
        "type": "Button", "name": "Card", "color": "#4a3320",
        "colors": {"normal": "#ffffff", "highlighted": "#fff2c8", "pressed": "#d8c8a0", "disabled": "#9f9f9f"},
        "rect": rect([0.5, 0.48], (360, 470), (x, 0)),
        "children": [
            image("Frame", "#2a1d12", {"anchor": "stretch", "offsetMin": [6, 6], "offsetMax": [-6, -6]}),
            text("SlotNumber", str(index + 1), rect([0, 1], (50, 50), (34, -30)), 30, GOLD),
            text("Title", "Continue Campaign", rect([0.5, 1], (250, 50), (-8, -34)), 26, GOLD),
            image("LevelPreviews", "#00000000", rect([0.5, 1], (320, 180), (0, -160)),
                  children=[level_preview(n) for n in range(1, CAMPAIGN_LEVELS + 1)]),
            text("Progress", "", rect([0.5, 1], (320, 40), (0, -275)), 24, CREAM),
            image("Completion", "#00000000", rect([0.5, 0], (320, 130), (0, 80)), children=[
                text("CampaignLabel", "Campaign", rect([0, 1], (150, 30), (75, -15)), 20, CREAM, align="left"),
                image("Bar", "#241a10", rect([0.5, 1], (320, 22), (0, -44)), children=[
                    image("Fill", "#7ed957", {"anchor": "stretch", "offsetMin": [2, 2], "offsetMax": [-2, -2]},
                          fillMethod="horizontal", fillAmount=0)]),
                text("BarText", "0%", rect([1, 1], (80, 30), (-40, -15)), 20, CREAM, align="right"),
                text("BonusLabel", "Bonus", rect([0, 1], (150, 30), (75, -75)), 20, CREAM, align="left"),
                image("BonusBar", "#241a10", rect([0.5, 1], (320, 22), (0, -104)), children=[
                    image("Fill", "#e0b84a", {"anchor": "stretch", "offsetMin": [2, 2], "offsetMax": [-2, -2]},
                          fillMethod="horizontal", fillAmount=0)]),
                text("BonusText", "0%", rect([1, 1], (80, 30), (-40, -75)), 20, CREAM, align="right"),
            ]),
            image("NewCampaign", "#00000000", {"anchor": "stretch", "offsetMin": [6, 6], "offsetMax": [-6, -6]},
                  active=False, children=[
                      text("Plus", "+", rect([0.5, 0.6], (200, 160)), 120, GOLD),
                      text("Label", "New Campaign", rect([0.5, 0.35], (320, 60)), 34, CREAM),
                  ]),
            button("DeleteButton", "X", rect([1, 1], (48, 48), (-30, -30)), color="#8a2a20", label_color=CREAM,
                   font=26),
            image("ConfirmDeletion", "#000000d8", {"anchor": "stretch", "offsetMin": [6, 6], "offsetMax": [-6, -6]},
                  active=False, raycast=True, children=[
                      text("Question", "Delete this campaign?", rect([0.5, 0.62], (320, 80)), 28, CREAM, wrap=True),
                      button("Yes", "Yes", rect([0.5, 0.38], (130, 60), (-75, 0)), color="#8a2a20", label_color=CREAM),
                      button("No", "No", rect([0.5, 0.38], (130, 60), (75, 0))),
                  ]),
        ],
    }
    return {"name": f"Slot{index}", "components": [
        canvas([card], order=2),
        localized([("Card/ConfirmDeletion/Question", "campaign_delete_question"),
                   ("Card/ConfirmDeletion/Yes/Label", "campaign_yes"),
                   ("Card/ConfirmDeletion/No/Label", "campaign_no"),
                   ("Card/Completion/CampaignLabel", "campaign_bar"),
                   ("Card/Completion/BonusLabel", "campaign_bonus_bar")]),
        {"type": "SaveSlot"},
    ]}


def difficulty_button(number, term, color, blurb_term):
    return button(f"Difficulty{number}", None, rect([0.5, 0.5], (300, 300), ((number - 1) * 340, -20)),
                  color=color, children=[
                      text("Label", term, rect([0.5, 0.78], (280, 60)), 40, DARK),
                      text("Skulls", "I" * (number + 1), rect([0.5, 0.52], (280, 60)), 40, DARK),
                      text("Blurb", "", rect([0.5, 0.22], (260, 90)), 20, DARK, wrap=True),
                  ])


def campaign_menu_scene():
    backdrop = [
        image("Backdrop", "#2a1d12", "stretch"),
        image("Hills", "#3a2e1e", {"anchorMin": [0, 0], "anchorMax": [1, 0.22], "offsetMin": [0, 0],
                                   "offsetMax": [0, 0]}),
    ]
    slot_list = [
        text("Title", "Campaign", rect([0.5, 1], (700, 80), (0, -50)), 52, "#ecd6a0"),
        button("BackToMainMenuButton", "Back", rect([0, 1], (180, 60), (110, -50)), color=BROWN,
               label_color=CREAM),
    ]
    difficulty = [
        image("Shade", "#140e08e8", "stretch", raycast=True),
        text("Title", "Choose a difficulty", rect([0.5, 1], (800, 80), (0, -70)), 48, "#ecd6a0"),
        difficulty_button(0, "Normal", "#7ed957", "campaign_normal_blurb"),
        difficulty_button(1, "Hard", "#e0b84a", "campaign_hard_blurb"),
        difficulty_button(2, "Insane", "#d8583c", "campaign_insane_blurb"),
        button("BackButton", "Back", rect([0, 1], (180, 60), (110, -50)), color=BROWN, label_color=CREAM),
    ]
    return {"name": "CampaignMenu", "objects": [
        camera(),
        {"name": "CampaignMenu", "components": [
            canvas(backdrop, order=0),
            {"type": "CampaignMenu", "fields": {
                "pickSaveSlotsScreen": {"ref": "CampaignMenu/SaveSlotsScreen"},
                "startNewGameScreen": {"ref": "CampaignMenu/DifficultyScreen"},
                "saveSlotAnimator": {"ref": "CampaignMenu/SaveSlotsScreen"},
                "difficultySelectAnimator": {"ref": "CampaignMenu/DifficultyScreen"}}},
        ], "children": [
            {"name": "SaveSlotsScreen", "components": [show_hide_animator(["SlotList", "Slots"], "Shown")],
             "children": [
                 {"name": "SlotList", "components": [
                     canvas(slot_list, order=1),
                     localized([("Title", "campaign_title"), ("BackToMainMenuButton/Label", "guide_back")])]},
                 {"name": "Slots", "children": [slot_card(i) for i in range(3)]},
             ]},
            {"name": "DifficultyScreen", "components": [show_hide_animator(["DifficultySelect"], "Hidden")],
             "children": [
                 {"name": "DifficultySelect", "active": False, "components": [
                     canvas(difficulty, order=3),
                     localized([("Title", "campaign_choose_difficulty"), ("Difficulty0/Label", "Normal"),
                                ("Difficulty1/Label", "Hard"), ("Difficulty2/Label", "Insane"),
                                ("Difficulty0/Blurb", "campaign_normal_blurb"),
                                ("Difficulty1/Blurb", "campaign_hard_blurb"),
                                ("Difficulty2/Blurb", "campaign_insane_blurb"),
                                ("BackButton/Label", "guide_back")])]},
             ]},
        ]},
    ]}


# ---------------------------------------------------------------- the intro

# The comic's panels: sky, ground and the caption's term. Scenes 7 and 8 are drawn through
# the intro's own camera (the night sky behind the panels).
INTRO_PANELS = [
    ("#6fa8d8", "#4f8a3a"), ("#79b0d6", "#5b8f3c"), ("#d9a86a", "#7c7a3c"), ("#d88f5a", "#8a6a36"),
    ("#7d6e8f", "#5c5040"), ("#55607f", "#4a4a44"), ("#00000000", "#3d3a3a"), ("#00000000", "#2a2226"),
]
INTRO_SCENE_SECONDS = 2.5


def stick(name, x, color, scale=1.0, weapon=None):
    """A stick figure standing on the panel's ground line at x (canvas units from the centre)."""
    def part(pname, w, h, px, py):
        return image(pname, color, rect([0.5, 0], (w * scale, h * scale), (px * scale, py * scale)))
    parts = [
        part("Head", 26, 26, 0, 108), part("Body", 6, 52, 0, 70), part("Arms", 44, 5, 0, 80),
        part("LeftLeg", 6, 44, -9, 22), part("RightLeg", 6, 44, 9, 22),
    ]
    if weapon == "sword":
        parts.append(image("Sword", "#d8d8e0", rect([0.5, 0], (5 * scale, 46 * scale), (26 * scale, 96 * scale))))
    elif weapon == "pick":
        parts.append(image("Pick", "#8a6a36", rect([0.5, 0], (5 * scale, 40 * scale), (24 * scale, 86 * scale))))
        parts.append(image("PickHead", "#b0b0b8", rect([0.5, 0], (26 * scale, 6 * scale), (24 * scale, 106 * scale))))
    return {"type": "Widget", "name": name, "rect": rect([0.5, 0], (80 * scale, 130 * scale), (x, 365 - 65 + 65 * scale)),
            "children": parts}


# Who stands in each panel: (x, colour, scale, weapon).
LIGHT, DARK_ARMY = "#1a1a1a", "#3a0e10"
INTRO_FIGURES = [
    [(-200, LIGHT, 1, "pick"), (-60, LIGHT, 1, "pick")],
    [(-260, LIGHT, 1, "pick"), (-120, LIGHT, 1, "sword"), (0, LIGHT, 1, "sword")],
    [(260, DARK_ARMY, 1, "sword")],
    [(60, DARK_ARMY, 1, "sword"), (160, DARK_ARMY, 1, "sword"), (260, DARK_ARMY, 1, "sword"),
     (360, DARK_ARMY, 1, "sword")],
    [(-240, LIGHT, 1, None), (-120, LIGHT, 1, None)],
    [(0, LIGHT, 1.5, "sword")],
    [(120, "#5a2028", 1, "sword"), (220, "#5a2028", 1, "sword"), (320, "#5a2028", 1, "sword")],
    [(-300, "#c8c0b0", 1, "pick"), (-200, "#c8c0b0", 1, "sword"), (-100, "#c8c0b0", 1, "sword"),
     (200, "#5a2028", 1, "sword"), (300, "#5a2028", 1, "sword")],
]


def intro_panel(n):
    sky, ground = INTRO_PANELS[n - 1]
    widgets = [
        image("Sky", sky, {"anchor": "stretch", "offsetMin": [80, 90], "offsetMax": [-80, -60]}),
        image("Ground", ground, {"anchorMin": [0, 0], "anchorMax": [1, 0], "offsetMin": [80, 90],
                                 "offsetMax": [-80, 300]}),
        image("Statue", "#c8c0b0", rect([0.2, 0], (50, 130), (0, 365))),
        image("FarStatue", "#5a4a4a", rect([0.8, 0], (50, 130), (0, 365))),
        *[stick(f"Figure{i}", x, c, k, w) for i, (x, c, k, w) in enumerate(INTRO_FIGURES[n - 1])],
        image("Border", "#00000000", {"anchor": "stretch", "offsetMin": [80, 90], "offsetMax": [-80, -60]},
              outline={"color": CREAM, "distance": [4, 4]}),
        image("CaptionBox", "#f8f0dce8", rect([0.5, 0], (1000, 70), (0, 55)), children=[
            text("Caption", "", "stretch", 28, DARK, wrap=True)]),
    ]
    return {"name": f"Scene{n}", "active": n == 1, "components": [
        canvas(widgets, order=0), localized([("CaptionBox/Caption", f"intro_scene{n}")])]}


def intro_scene():
    count = len(INTRO_PANELS)
    clips, states = [], []
    for n in range(1, count + 1):
        curves = [{"path": f"Scene{m}", "property": "active", "keys": [[0, 1 if m == n else 0]]}
                  for m in range(1, count + 1)]
        events = []
        if n == count:
            events.append({"time": INTRO_SCENE_SECONDS, "function": "Skip", "parameter": ""})
        clips.append({"name": f"Scene{n}", "length": INTRO_SCENE_SECONDS, "loop": False, "curves": curves,
                      "events": events})
        states.append({"name": f"Scene{n}", "clip": f"Scene{n}", "next": f"Scene{n + 1}" if n < count else ""})
    animation = {"name": "IntroAnimation", "components": [
        {"type": "Animator", "fields": {"clips": clips, "states": states, "transitions": [],
                                        "defaultState": "Scene1"}},
        {"type": "SkipIntroAtEnd", "fields": {"intro": {"ref": "Intro"}}},
        {"type": "IntroCameraSwitcher", "fields": {"mainCamera": {"ref": "IntroCamera"},
                                                   "animator": {"ref": "IntroAnimation"},
                                                   "exceptionScenes": ["Scene7", "Scene8"]}},
    ], "children": [intro_panel(n) for n in range(1, count + 1)]}
    skip = [button("SkipButton", "Skip", rect([1, 1], (180, 60), (-110, -40)), color=BROWN, label_color=CREAM)]
    return {"name": "Intro", "objects": [
        camera([0.08, 0.06, 0.05, 1]),
        {"name": "IntroCamera", "components": [{"type": "Camera", "enabled": False, "fields": {
            "orthographicSize": 5, "depth": 1, "backgroundColor": [0.05, 0.06, 0.16, 1]}}]},
        {"name": "Intro", "components": [
            canvas(skip, order=10), localized([("SkipButton/Label", "intro_skip")]),
            {"type": "Intro", "fields": {"introAnimationObject": {"ref": "IntroAnimation"},
                                         "mainCamera": {"ref": "AfterIntro"}}}]},
        animation,
        {"name": "AfterIntro", "active": False, "components": [canvas([image("Cover", "#140e08", "stretch")], 20)]},
    ]}


# ---------------------------------------------------------------- the debug scene

DEBUG_LEVELS = ["Level1", "Level2", "Level3RodurivuTutorial", "RodurivuTutorial", "RosterLevel"]


def debug_scene():
    widgets = [
        image("Backdrop", "#1b1c22", "stretch"),
        text("Title", "Debug", rect([0.5, 1], (600, 80), (0, -50)), 52, "#ecd6a0"),
        button("BackButton", "Back", rect([0, 1], (180, 60), (110, -50)), color=BROWN, label_color=CREAM),
        text("Mode", "", rect([0.5, 1], (700, 40), (0, -110)), 26, CREAM),
        text("ModeOn", "Developer mode is on", rect([0.5, 1], (700, 40), (0, -110)), 26, "#7ed957"),
        text("ModeOff", "Developer mode is off: type the access code", rect([0.5, 1], (700, 40), (0, -110)), 26,
             "#e0b84a"),
        image("PasswordField", "#f8f0dc", rect([0.5, 1], (360, 50), (-120, -170)), raycast=True),
        button("EnterDevMode", "Enter", rect([0.5, 1], (110, 50), (130, -170)), font=24),
        button("LeaveDevMode", "Leave", rect([0.5, 1], (110, 50), (250, -170)), color=BROWN, label_color=CREAM,
               font=24),
        text("LevelsTitle", "Levels", rect([0.5, 1], (600, 40), (0, -240)), 30, GOLD),
        {"type": "GridLayout", "name": "Levels", "rect": rect([0.5, 1], (1100, 220), (0, -380)),
         "cellSize": [340, 60], "spacing": [20, 16], "constraintCount": 3, "childAlignment": "upperCenter"},
        button("LevelButton", "Level", rect([0.5, 0.5], (340, 60)), color="#4a6a8a", label_color=CREAM, font=24),
        image("DevTools", "#00000000", rect([0.5, 0], (1100, 80), (0, 70)), children=[
            button("ResetCampaign", "Reset Campaign", rect([0.5, 0.5], (300, 60), (-340, 0)), color="#8a2a20",
                   label_color=CREAM, font=24),
            button("NextLevel", "Next Level", rect([0.5, 0.5], (300, 60), (0, 0)), font=24),
            button("HackGems", "Give 16 Gems", rect([0.5, 0.5], (300, 60), (340, 0)), color="#4a6a8a",
                   label_color=CREAM, font=24),
        ]),
    ]
    return {"name": "Debug", "objects": [
        camera([0.1, 0.1, 0.13, 1]),
        {"name": "Debug", "components": [
            canvas(widgets, order=0),
            {"type": "DevModeAccessMenu", "fields": {"showWhenInDevMode": ["ModeOn", "DevTools"],
                                                      "hideWhenInDevMode": ["ModeOff"], "devMenu": "Mode"}},
            {"type": "DebugController", "fields": {"levelContent": "Levels", "buttonPrefab": "LevelButton",
                                                    "levelNames": DEBUG_LEVELS}},
            {"type": "HackGems", "fields": {"button": "DevTools/HackGems"}},
        ]},
    ]}


def write(scene):
    path = SCENES / f"{scene['name']}.scene"
    path.write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    print(f"wrote {path.relative_to(ROOT)}")


if __name__ == "__main__":
    write(campaign_menu_scene())
    write(intro_scene())
    write(debug_scene())
