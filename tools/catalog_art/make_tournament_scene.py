#!/usr/bin/env python3
"""Writes the tournament hub scene (assets/scenes/Tournament.scene): the menu's boards (wait
timer, start, resume), the ladder with its 31 cards in bracket order, the win/loss screen, the
contestant list and the avatar selection, each panel an object of its own canvas.
Run: tools/catalog_art/make_tournament_scene.py  (rewrites the file; commit it)."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"

CREAM = "#f8f0dc"
GOLD = "#d6aa3e"
DARK = "#18161e"
NIGHT = "#1c2034"
PANEL = "#2c3150"
AVATARS = ["Miner", "Zazevovaro", "Rodurivu", "Raruzeze", "Dorururu", "Giant"]
AVATAR_COLOURS = ["#b8873a", "#a04a3a", "#4a7a3a", "#4a5aa0", "#7a4aa0", "#707070"]
NUM_ROUNDS = 5
CARD = (112, 72)


def rect(anchor, size=None, position=None):
    r = {"anchor": anchor}
    if size:
        r["size"] = list(size)
    if position:
        r["position"] = list(position)
    return r


def stretch(inset=0):
    if not inset:
        return {"anchor": "stretch"}
    return {"anchor": "stretch", "offsetMin": [inset, inset], "offsetMax": [-inset, -inset]}


def text(name, value, r, font, color=CREAM, align="center", wrap=False):
    style = {"size": font, "align": align, "verticalAlign": "middle", "outline": 2}
    if wrap:
        style["wrap"] = True
    return {"type": "Text", "name": name, "text": value, "color": color, "raycastTarget": False,
            "rect": stretch() if r == "stretch" else r, "style": style}


def image(name, color, r, children=None, active=True, raycast=False):
    w = {"type": "Image", "name": name, "color": color, "raycastTarget": raycast,
         "rect": stretch() if r == "stretch" else r}
    if children:
        w["children"] = children
    if not active:
        w["active"] = False
    return w


def group(name, r, children, active=True):
    w = {"type": "Widget", "name": name, "rect": stretch() if r == "stretch" else r, "children": children}
    if not active:
        w["active"] = False
    return w


def button(name, label, r, color=GOLD, children=None, font=28, label_color=DARK):
    kids = list(children or [])
    if label is not None:
        kids.append(text("Label", label, "stretch", font, label_color))
    return {"type": "Button", "name": name, "color": color, "rect": r, "children": kids}


def canvas_object(name, order, widgets, components, active=True, terms=None):
    comps = [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "sortingOrder": order,
                                           "widgets": widgets}}]
    if terms:
        comps.append({"type": "LocalizedTexts", "fields": {"widgets": [w for w, _ in terms],
                                                          "terms": [t for _, t in terms]}})
    comps += components
    o = {"name": name, "components": comps}
    if not active:
        o["active"] = False
    return o


# ---------------------------------------------------------------- the menu and its boards

def crown_row(name, label, colour, y):
    return group(name + "Row", rect([0.5, 0.5], (220, 44), (250, y)), [
        image("Crown", colour, rect([0, 0.5], (34, 28), (20, 0))),
        text("Label", label, rect([0, 0.5], (120, 40), (105, 0)), 22, align="left"),
        text(name, "0", rect([1, 0.5], (60, 40), (-30, 0)), 26, GOLD)])


def menu_widgets():
    timer = group("TimerScreen", "stretch", [
        group("WaitBoard", "stretch", [
            text("Title", "Next tournament in", rect([0.5, 1], (600, 60), (0, -60)), 34),
            text("Hours", "3", rect([0.5, 0.5], (90, 80), (-150, 40)), 64, GOLD),
            text("HoursLabel", "hours", rect([0.5, 0.5], (120, 40), (-60, 30)), 24, align="left"),
            text("Minutes", "0", rect([0.5, 0.5], (90, 80), (60, 40)), 64, GOLD),
            text("MinutesLabel", "minutes", rect([0.5, 0.5], (140, 40), (160, 30)), 24, align="left"),
            image("BarBack", "#14172a", rect([0.5, 0.5], (480, 26), (0, -40)), children=[
                image("Bar", "#c05a3a", {"anchor": "stretch", "offsetMin": [3, 3], "offsetMax": [-3, -3]})]),
            button("SkipButton", None, rect([0.5, 0, ], (300, 70), (0, 80)), children=[
                text("Label", "Skip", rect([0, 0.5], (150, 60), (80, 0)), 28, DARK),
                image("Gem", "#3fb6d8", rect([1, 0.5], (26, 26), (-100, 0))),
                text("Gems", "180", rect([1, 0.5], (80, 60), (-45, 0)), 28, DARK)]),
        ]),
        group("ReadyToStartBoard", "stretch", [
            text("Title", "A new tournament is ready", rect([0.5, 0.5], (640, 60), (0, 40)), 34),
            button("ReadyButton", "Enter", rect([0.5, 0], (240, 70), (0, 80)))], active=False),
    ], active=False)
    start = group("StartScreen", "stretch", [
        text("Title", "Choose the difficulty", rect([0.5, 1], (600, 60), (0, -50)), 34),
        button("Normal", "Normal", rect([0.5, 0.5], (220, 64), (-140, 70)), color="#6ab04a"),
        button("Hard", "Hard", rect([0.5, 0.5], (220, 64), (-140, 0)), color="#d6aa3e"),
        button("Insane", "Insane", rect([0.5, 0.5], (220, 64), (-140, -70)), color="#c0463a", label_color=CREAM),
        crown_row("NormalCrowns", "Normal", "#6ab04a", 70),
        crown_row("HardCrowns", "Hard", "#d6aa3e", 0),
        crown_row("InsaneCrowns", "Insane", "#c0463a", -70),
        text("Refusal", "", rect([0.5, 0], (640, 40), (0, 40)), 20, "#e07a6a", wrap=True),
    ], active=False)
    resume = group("ResumeScreen", "stretch", [
        text("Title", "Tournament in progress", rect([0.5, 1], (600, 60), (0, -50)), 34),
        text("Round", "First Round", rect([0.5, 0.5], (500, 50), (0, 50)), 40, GOLD),
        text("Difficulty", "Normal", rect([0.5, 0.5], (500, 40), (0, 0)), 28),
        button("ResumeButton", "Resume", rect([0.5, 0], (260, 70), (0, 80)), color="#6ab04a"),
    ], active=False)
    board = image("TournamentBoard", PANEL, rect([0.5, 0.5], (760, 440), (0, -20)), children=[
        image("Frame", "#00000000", "stretch"), timer, start, resume,
        button("ContestantsButton", "Contestants", rect([0, 0], (200, 54), (120, -40)), color="#8a7ab8",
               font=22, label_color=CREAM),
        button("AvatarButton", "Avatar", rect([1, 0], (200, 54), (-120, -40)), color="#8a7ab8", font=22,
               label_color=CREAM)], active=False)
    top = group("TopRightMenu", rect([1, 1], (420, 70), (-220, -45)), [
        button("AchievementsButton", "Achievements", rect([0, 0.5], (190, 56), (95, 0)), color="#5a6a9a",
               font=20, label_color=CREAM),
        button("ShopButton", "Shop", rect([1, 0.5], (190, 56), (-95, 0)), color="#3fb6d8", font=22)])
    return [
        image("Backdrop", NIGHT, "stretch"),
        image("Floor", "#262b45", {"anchor": "stretch", "offsetMin": [0, 0], "offsetMax": [0, -420]}),
        text("Heading", "Tournament", rect([0.5, 1], (600, 70), (0, -45)), 48, GOLD),
        group("CrownsBar", rect([0.5, 1], (200, 50), (0, -100)), [
            image("Crown", GOLD, rect([0, 0.5], (34, 28), (40, 0))),
            text("CrownsText", "0", rect([0, 0.5], (100, 44), (110, 0)), 30, GOLD, align="left")]),
        board,
        button("BackButton", "Back", rect([0, 1], (180, 60), (110, -45)), color="#3d2212", label_color=CREAM),
        top,
        image("TrophyRoom", "#00000000", "stretch", active=False),
        # The infinity pack's offer card: the store fills its name and price.
        button("sku_disable_ads_pack", None, rect([1, 0], (240, 92), (-140, 70)), color="#5a4a7a", children=[
            text("Name", "Infinity pack", rect([0.5, 0.7], (220, 34)), 22, GOLD),
            text("Price", "", rect([0.5, 0.28], (220, 30)), 20)]),
    ]


MENU_TERMS = [("Heading", "tournament_title"), ("BackButton/Label", "tournament_back"),
              ("TopRightMenu/AchievementsButton/Label", "tournament_achievements"),
              ("TopRightMenu/ShopButton/Label", "tournament_shop"),
              ("TournamentBoard/TimerScreen/WaitBoard/Title", "tournament_next_in"),
              ("TournamentBoard/TimerScreen/WaitBoard/HoursLabel", "tournament_hours"),
              ("TournamentBoard/TimerScreen/WaitBoard/MinutesLabel", "tournament_minutes"),
              ("TournamentBoard/TimerScreen/WaitBoard/SkipButton/Label", "tournament_skip"),
              ("TournamentBoard/TimerScreen/ReadyToStartBoard/Title", "tournament_ready"),
              ("TournamentBoard/TimerScreen/ReadyToStartBoard/ReadyButton/Label", "tournament_enter"),
              ("TournamentBoard/StartScreen/Title", "tournament_choose_difficulty"),
              ("TournamentBoard/StartScreen/Normal/Label", "Normal"),
              ("TournamentBoard/StartScreen/Hard/Label", "Hard"),
              ("TournamentBoard/StartScreen/Insane/Label", "Insane"),
              ("TournamentBoard/StartScreen/NormalCrownsRow/Label", "Normal"),
              ("TournamentBoard/StartScreen/HardCrownsRow/Label", "Hard"),
              ("TournamentBoard/StartScreen/InsaneCrownsRow/Label", "Insane"),
              ("TournamentBoard/ResumeScreen/Title", "tournament_in_progress"),
              ("TournamentBoard/ResumeScreen/ResumeButton/Label", "tournament_resume"),
              ("TournamentBoard/ContestantsButton/Label", "tournament_contestants"),
              ("TournamentBoard/AvatarButton/Label", "tournament_avatar")]


# ---------------------------------------------------------------- the ladder

LADDER_X = [0, 150, 380, 610, 840]  # distance of a round's cards from the middle
LADDER_TOP = 285
LADDER_PITCH = 80


def card_positions():
    """Per round r and entry p the card's place in the content: the first half of a round on
    the left, the second on the right, each pair's winner between its two cards."""
    pos = {}
    half = 8
    for p in range(16):
        side = -1 if p < half else 1
        i = p % half
        pos[(4, p)] = (side * LADDER_X[4], LADDER_TOP - 35 - i * LADDER_PITCH)
    for r in (3, 2, 1):
        for p in range(2 ** r):
            (x0, y0), (x1, y1) = pos[(r + 1, 2 * p)], pos[(r + 1, 2 * p + 1)]
            side = -1 if p < 2 ** (r - 1) else 1
            pos[(r, p)] = (side * LADDER_X[r], (y0 + y1) / 2)
    pos[(0, 0)] = (0, 150)
    return pos


def card(n, at):
    w, h = CARD
    return {"type": "Image", "name": f"Card{n}", "color": "#3b4064", "raycastTarget": False,
            "rect": rect([0.5, 0.5], (w, h), at), "children": [
                image("Glow", "#ffe07a", {"anchor": "stretch", "offsetMin": [-3, -3], "offsetMax": [3, 3]},
                      active=False),
                image("Frame", "#3b4064", "stretch"),
                image("Portrait", "#59608a", rect([0.5, 0.5], (46, 46), (0, 8))),
                text("Name", "", rect([0.5, 0], (w - 6, 22), (0, 12)), 15),
                image("Cross", "#c0463a", rect([0.5, 0.5], (64, 8), (0, 10)), active=False),
                image("Star", GOLD, rect([1, 1], (22, 22), (-4, -4)), active=False)]}


def lines(pos):
    """The bracket's joints: from each pair of cards to the card of their winner."""
    out = []
    colour = "#59608a"
    for r in range(1, NUM_ROUNDS):
        for p in range(2 ** r):
            x, y = pos[(r, p)]
            px, py = pos[(r - 1, p // 2)]
            out.append(image(f"Line{r}_{p}", colour, rect([0.5, 0.5], (abs(px - x), 4), ((px + x) / 2, y))))
            if p % 2 == 0:
                y1 = pos[(r, p + 1)][1]
                if abs(y1 - y) > 1:
                    out.append(image(f"Joint{r}_{p}", colour, rect([0.5, 0.5], (4, abs(y1 - y)), (px, (y + y1) / 2))))
    return out


# The five looks a card is switched to, one per trigger. Neighbouring cards of the first round
# stand 8 units apart, so a look never grows a card over the next one.
CARD_LOOKS = [
    {"trigger": "ToBeRevealed", "frame": "#59608a", "alpha": 1.0, "scale": 1.0, "seconds": 0.25},
    {"trigger": "AlreadyEliminated", "frame": "#2a2d40", "alpha": 0.45, "scale": 1.0, "seconds": 0.0,
     "cross": True},
    {"trigger": "Highlight", "frame": "#7a6a30", "alpha": 1.0, "scale": 1.0, "seconds": 0.3, "glow": True},
    {"trigger": "Eliminated", "frame": "#402a30", "alpha": 0.5, "scale": 0.92, "seconds": 0.35, "cross": True},
    {"trigger": "Progress", "frame": "#3a6a44", "alpha": 1.0, "scale": 1.0, "seconds": 0.35},
]


def ladder_widgets():
    pos = card_positions()
    cards = []
    for r in range(NUM_ROUNDS):
        for p in range(2 ** r):
            cards.append(card(2 ** r - 1 + p, pos[(r, p)]))
    content = group("Content", rect([0.5, 0.5], (1880, 700), (0, 0)),
                    [group("Bounds", rect([0.5, 0.5], (1000, 600), (0, 0)), []),
                     image("Crown", GOLD, rect([0.5, 0.5], (60, 40), (0, 230)))] + lines(pos) + cards)
    view = image("Viewport", "#151829", {"anchor": "stretch", "offsetMin": [20, 20], "offsetMax": [-400, -20]},
                 children=[content], raycast=True)
    view["clipChildren"] = True
    side = image("RoundPanel", PANEL, {"anchor": [1, 0.5], "size": [360, 680], "position": [-200, 0]}, children=[
        text("Heading", "Next round", rect([0.5, 1], (320, 50), (0, -40)), 26),
        text("LevelTitle", "", rect([0.5, 1], (330, 50), (0, -90)), 30, GOLD),
        text("LevelDescription", "", rect([0.5, 1], (320, 110), (0, -170)), 19, wrap=True),
        text("SelfName", "You", rect([0.5, 0.5], (150, 30), (-80, 92)), 22, "#b0b4cc", align="left"),
        text("Versus", "vs", rect([0.5, 0.5], (100, 30), (60, 92)), 22, "#b0b4cc", align="right"),
        image("OpponentProfileImage", "#59608a", rect([0.5, 0.5], (180, 180), (0, -20))),
        text("OpponentName", "", rect([0.5, 0.5], (320, 44), (0, -135)), 28),
        button("ContinueButton", None, rect([0.5, 0], (300, 76), (0, 60)), color="#6ab04a", children=[
            text("Label", "PLAY NEXT ROUND", "stretch", 26, DARK)]),
    ])
    # The hub's own backdrop shows around the ladder: one full-screen fill less per frame.
    return [view, side]


LADDER_TERMS = [("RoundPanel/Heading", "tournament_next_round"), ("RoundPanel/Versus", "tournament_versus")]


# ---------------------------------------------------------------- win / loss

def win_loss_widgets():
    win = image("WinScreen", PANEL, rect([0.5, 0.5], (700, 460), (0, 0)), children=[
        text("Title", "Tournament won!", rect([0.5, 1], (600, 70), (0, -55)), 44, GOLD),
        image("NormalGem", "#6ab04a", rect([0.5, 1], (70, 56), (0, -130)), active=False),
        image("HardGem", "#d6aa3e", rect([0.5, 1], (70, 56), (0, -130)), active=False),
        image("InsaneGem", "#c0463a", rect([0.5, 1], (70, 56), (0, -130)), active=False),
        text("DifficultyLabel", "Difficulty", rect([0.5, 0.5], (240, 40), (-130, 10)), 24, align="left"),
        text("Difficulty", "", rect([0.5, 0.5], (240, 40), (130, 10)), 26, GOLD, align="right"),
        text("AvatarLabel", "Avatar", rect([0.5, 0.5], (240, 40), (-130, -35)), 24, align="left"),
        text("Avatar", "", rect([0.5, 0.5], (240, 40), (130, -35)), 26, GOLD, align="right"),
        text("CrownsLabel", "Crowns", rect([0.5, 0.5], (240, 40), (-130, -80)), 24, align="left"),
        text("CrownsTotal", "", rect([0.5, 0.5], (240, 40), (130, -80)), 26, GOLD, align="right"),
        text("Tap", "Tap to continue", rect([0.5, 0], (500, 40), (0, 40)), 22, "#b0b4cc")], active=False)
    loss = image("LossScreen", PANEL, rect([0.5, 0.5], (700, 420), (0, 0)), children=[
        text("Title", "Knocked out", rect([0.5, 1], (600, 70), (0, -55)), 44, "#e07a6a"),
        text("Question", "Continue this round?", rect([0.5, 0.5], (600, 50), (0, 40)), 28),
        button("ContinueButton", None, rect([0.5, 0], (300, 76), (-160, 70)), color="#3fb6d8", children=[
            text("Label", "Continue", rect([0, 0.5], (170, 60), (90, 0)), 26, DARK),
            image("Gem", "#1a6a9a", rect([1, 0.5], (24, 24), (-85, 0))),
            text("Gems", "100", rect([1, 0.5], (70, 60), (-38, 0)), 26, DARK)]),
        button("GiveUpButton", "Give up", rect([0.5, 0], (260, 76), (170, 70)), color="#6a4a4a",
               label_color=CREAM)], active=False)
    return [image("Shade", "#000000c0", "stretch", raycast=True), win, loss]


WIN_LOSS_TERMS = [("WinScreen/Title", "tournament_won"), ("WinScreen/DifficultyLabel", "tournament_difficulty"),
                  ("WinScreen/AvatarLabel", "tournament_avatar"), ("WinScreen/CrownsLabel", "tournament_crowns"),
                  ("WinScreen/Tap", "tournament_tap"), ("LossScreen/Title", "tournament_knocked_out"),
                  ("LossScreen/Question", "tournament_continue_question"),
                  ("LossScreen/ContinueButton/Label", "tournament_continue"),
                  ("LossScreen/GiveUpButton/Label", "tournament_give_up")]


# ---------------------------------------------------------------- contestants

def contestant_widgets():
    item = {"type": "Button", "name": "Item", "color": "#3b4064", "rect": rect([0.5, 1], (96, 96), (-150, -58)),
            "children": [image("Selected", GOLD, {"anchor": "stretch", "offsetMin": [-5, -5], "offsetMax": [5, 5]},
                               active=False),
                         image("Image", "#59608a", stretch(6)),
                         text("Name", "", rect([0.5, 0], (92, 22), (0, 14)), 14)]}
    grid = {"type": "GridLayout", "name": "Items", "rect": {"anchor": "stretch", "offsetMin": [10, 10],
                                                            "offsetMax": [-10, -10]},
            "cellSize": [96, 96], "spacing": [12, 12], "constraintCount": 4, "children": [item]}
    panel = image("List", PANEL, {"anchor": [0, 0.5], "size": [460, 600], "position": [270, -20]},
                  children=[grid], raycast=True)
    panel["clipChildren"] = True
    info = image("Info", PANEL, {"anchor": [1, 0.5], "size": [640, 600], "position": [-360, -20]}, children=[
        image("Icon", "#59608a", rect([0, 1], (220, 220), (140, -140))),
        text("Title", "", rect([1, 1], (360, 60), (-200, -70)), 36, GOLD, align="left"),
        text("RatingLabel", "Rating", rect([1, 1], (180, 44), (-290, -140)), 24, align="left"),
        text("Rating", "", rect([1, 1], (160, 44), (-120, -140)), 30, GOLD, align="left"),
        image("UserControl", "#c0463a", rect([1, 1], (190, 36), (-210, -200)), children=[
            text("Label", "Expert", "stretch", 20, CREAM)], active=False),
        text("Description", "", {"anchor": "stretch", "offsetMin": [30, 30], "offsetMax": [-30, -280]}, 22,
             align="left", wrap=True)])
    return [image("Shade", "#0a0c18f0", "stretch", raycast=True),
            text("Heading", "Contestants", rect([0.5, 1], (600, 60), (0, -40)), 40, GOLD),
            panel, info,
            button("CloseButton", "Close", rect([1, 1], (160, 56), (-100, -40)), color="#3d2212", label_color=CREAM)]


CONTESTANT_TERMS = [("Heading", "tournament_contestants"), ("Info/RatingLabel", "tournament_rating"),
                    ("Info/UserControl/Label", "tournament_expert"), ("CloseButton/Label", "tournament_close")]


# ---------------------------------------------------------------- avatars

def avatar_widgets():
    rows = []
    for i, (name, colour) in enumerate(zip(AVATARS, AVATAR_COLOURS)):
        x = -255 + (i % 3) * 130
        y = 130 - (i // 3) * 150
        rows.append({"type": "Button", "name": name, "color": "#3b4064", "rect": rect([0.5, 0.5], (112, 130), (x, y)),
                     "children": [
                         image("Selected", GOLD, {"anchor": "stretch", "offsetMin": [-5, -5], "offsetMax": [5, 5]},
                               active=False),
                         image("Unlocked", colour, stretch(8), active=False),
                         image("Locked", "#4a4a52", stretch(8), active=False),
                         text("Name", name, rect([0.5, 0], (108, 24), (0, 16)), 16),
                         image("Padlock", "#20202a", rect([0.5, 0.5], (40, 46), (0, 12)), active=False, children=[
                             image("Shackle", "#9a9aa8", rect([0.5, 1], (26, 18), (0, 10))),
                             image("Body", "#c8c8d0", rect([0.5, 0.5], (34, 28), (0, -6)))])]})
    large = group("LargeProfiles", rect([0.5, 0.5], (220, 220), (330, 110)),
                  [image(name, colour, "stretch", active=False) for name, colour in zip(AVATARS, AVATAR_COLOURS)])
    panel = image("Panel", PANEL, rect([0.5, 0.5], (1040, 600), (0, -20)), children=rows + [
        large,
        image("DisplayPicture", "#59608a", rect([0, 1], (60, 60), (50, -45))),
        text("ProfileTitle", "", rect([0.5, 0.5], (380, 50), (330, -40)), 32, GOLD),
        text("ProfileDescription", "", rect([0.5, 0.5], (380, 90), (330, -110)), 20, wrap=True),
        text("RequiredCrowns", "", rect([0.5, 0.5], (200, 40), (330, -170)), 24, "#e07a6a"),
        button("OkButton", "OK", rect([0.5, 0], (200, 64), (330, 50)), color="#6ab04a"),
        button("CloseButton", "Close", rect([0, 0], (160, 56), (100, 50)), color="#3d2212", label_color=CREAM)])
    return [image("Shade", "#0a0c18f0", "stretch", raycast=True),
            text("Heading", "Choose your avatar", rect([0.5, 1], (600, 60), (0, -40)), 40, GOLD), panel]


AVATAR_TERMS = [("Heading", "tournament_choose_avatar"), ("Panel/CloseButton/Label", "tournament_close")]


def tournament_scene():
    return {"name": "Tournament", "objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": [0.1, 0.1, 0.16, 1]}}]},
        canvas_object("Tournament", 0, menu_widgets(), [
            {"type": "TournamentMenu", "fields": {
                "tournamentBoard": "TournamentBoard", "timerScreen": "TournamentBoard/TimerScreen",
                "resumeScreen": "TournamentBoard/ResumeScreen", "startScreen": "TournamentBoard/StartScreen",
                "backButton": "BackButton", "topRightMenu": "TopRightMenu", "trophyRoom": "TrophyRoom",
                "crownsText": "CrownsBar/CrownsText",
                "normalCrowns": "TournamentBoard/StartScreen/NormalCrownsRow/NormalCrowns",
                "hardCrowns": "TournamentBoard/StartScreen/HardCrownsRow/HardCrowns",
                "insaneCrowns": "TournamentBoard/StartScreen/InsaneCrownsRow/InsaneCrowns",
                "tournamentScreen": "Ladder", "winLossCanvas": "WinLoss", "avatarSelection": "AvatarSelection",
                "contestantList": "Contestants"}}], terms=MENU_TERMS),
        canvas_object("Ladder", 1, ladder_widgets(), [
            {"type": "TournamentLadder", "fields": {"cardLooks": CARD_LOOKS}}], active=False, terms=LADDER_TERMS),
        canvas_object("Contestants", 2, contestant_widgets(), [{"type": "ContestantListMenu", "fields": {}}],
                      active=False, terms=CONTESTANT_TERMS),
        canvas_object("AvatarSelection", 3, avatar_widgets(), [
            {"type": "AvatarSelectMenu", "fields": {"avatarNames": AVATARS}}], active=False, terms=AVATAR_TERMS),
        canvas_object("WinLoss", 4, win_loss_widgets(), [
            {"type": "TournamentWinLossScreen", "fields": {"gemCostToContinue": 100}}], active=False,
            terms=WIN_LOSS_TERMS),
    ]}


def write(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
    print(f"wrote {path.relative_to(ROOT)}")


if __name__ == "__main__":
    write(SCENES / "Tournament.scene", tournament_scene())
