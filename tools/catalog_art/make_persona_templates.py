#!/usr/bin/env python3
"""Writes the tournament opponents' templates in assets/templates/tournament/personas/.

One template per persona kind (24 named opponents and 18 fillers), each an object with one
"Personality" component carrying every field: identity, ladder tier and rating, hand
control skill, build speed by difficulty, statue, army (units, starting units, overrides,
build targets), timed and desperation spawn groups, special spells and its lines.
The kind names are read from battle/ai/personality.h, so a kind without a template (or a
template without a kind) stops the script.
Run: tools/catalog_art/make_persona_templates.py
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
OUT = os.path.join(ROOT, "assets", "templates", "tournament", "personas")

# Unit kinds (battle/core/units/unit_type.h).
ZAZ, ARCHER, RARU, DORU, GIANT, MINER = 1, 2, 3, 4, 5, 6
CLASSIC = [MINER, ZAZ, ARCHER, RARU, DORU, GIANT]
# Store items (battle/core/match/item_type.h).
ITEMS = {
    "MINER_GOLD_RUSH": 0, "ZAZEVOVARO_RAGE": 1, "RODURIVU_RAIN": 2, "RARUZEZE_MADNESS": 3,
    "SPAWN_LUSEMI": 4, "STATUE_TURRET": 5, "GOLDEN_RARUZEZE": 6, "THE_ELITE": 7,
    "THE_ANCIENT_GIANT": 8, "LIGHTNING_STORM": 10, "TRAINING_HASTE": 11, "RAISE_GOLD": 12,
    "SUMMON_DEAD_THROWER": 13, "SUMMON_POUNCER": 14, "SUMMON_STONE_GIANT": 15,
    "SUMMON_GOLDEN_RODURIVU": 16, "HEAL": 18, "ACID_RAIN": 19, "TESLA": 20, "SNOW_STORM": 21,
    "SHIED": 22,
}
TIERS = {"BOTTOM": 0, "MID": 1, "TOP": 2, "ULTRATOP": 3}
SKILLS = {"LIMITED": 0, "USES": 1, "PRO": 2}


def spell(item, gap, first=0.0, limit=0, insane=False):
    return {"spell": ITEMS[item], "timeToWaitBetweenCasts": gap, "lastCastTime": 0.0,
            "onlyCastOnInsane": insane, "maxTimesCanCast": limit, "currentTimesCast": 0,
            "timeToWaitBeforeFirstCasting": first}


def group(time, units, message="", always_attack=False, insane=False, hard=False, warning=False):
    g = {"time": time, "units": units, "message": message, "doesAlwaysAttack": always_attack,
         "onlyOnInsane": insane, "onlyOnHard": hard}
    if warning:
        g.update({"hasWarning": True, "warningSeconds": 15.0})
    return g


def override(unit, health=0.0, damage=0.0, cost=0.0, run=0.0, speed=0.0):
    o = {"unit": unit}
    for key, value in (("healthMultiplier", health), ("damageMultiplier", damage), ("costModifier", cost),
                       ("runOverrideModifier", run), ("attackSpeedModifier", speed)):
        if value:
            o[key] = value
    return o


def target(unit, count):
    return {"unitType": unit, "numberOfUnit": count}


# The named opponents: (kind, name, tier, skill, rating, description, build factors by
# difficulty, statue skin or None, attack population, units available, starting units,
# overrides, build targets, timed groups, three desperation groups, spells, statue turret,
# only on insane, not on insane, lines (start, spells, advantage, losing statue, won, lost)).
NAMED = [
    ("GRANDMA", "Grandma Wren", "BOTTOM", "LIMITED", 1.0,
     "She knits between battles and never forgets a birthday. Her swordsmen walk slowly, but they walk together.",
     (1.2, 1.1, 1.0), None, 10, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ],
     [override(ZAZ, health=1.1)], [target(MINER, 4), target(ZAZ, 6)],
     [group(60, [ZAZ, ZAZ], "Grandma's grandsons arrive!")],
     ([ZAZ, ZAZ], [ZAZ], [ARCHER]), [spell("HEAL", 40, first=30, limit=2)], False, False, False,
     (["Come here, dear, Grandma is going to war."], ["A little something from my handbag!"],
      ["Slowly does it. I have all afternoon."], ["Oh, my poor back!"],
      ["Eat something before you come back, dear."], ["Grandma is getting too old for this."])),
    ("CHEERLEADER", "Captain Vee", "BOTTOM", "LIMITED", 1.5,
     "Captain of the squad. She shouts the orders and her army shouts them back.",
     (1.1, 1.0, 0.95), None, 12, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, ZAZ],
     [override(ZAZ, run=1.1)], [target(MINER, 4), target(ZAZ, 8)],
     [group(75, [ZAZ, ZAZ, ZAZ], "The whole squad joins in!")],
     ([ZAZ, ZAZ, ZAZ], [ZAZ], [ZAZ, RARU]), [spell("TRAINING_HASTE", 45, first=20)], False, False, False,
     (["Ready? Okay! Let's win this!"], ["Give me a T! Give me an H!", "Go, team, go!"],
      ["We're ahead! Keep it up!"], ["The team needs a cheer!"],
      ["Victory dance, everyone!"], ["We'll get them next season."])),
    ("FOOTBALLER", "Rook Ballard", "BOTTOM", "USES", 1.5,
     "A striker who only knows one direction: straight ahead at the goal.",
     (1.1, 1.0, 0.95), None, 8, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, RARU],
     [override(RARU, damage=1.1)], [target(MINER, 4), target(RARU, 6)],
     [group(50, [RARU, RARU], "Substitutes come on!")],
     ([RARU, RARU], [RARU], [ZAZ, RARU]), [spell("ZAZEVOVARO_RAGE", 50, first=25)], False, False, False,
     (["Kick-off! Everybody forward!"], ["Watch this shot!"], ["That's what I call possession."],
      ["Where is my defence?"], ["Man of the match, again!"], ["Referee! That was never fair!", "Just bad luck."])),
    ("CLIMBER", "Tamsin Crag", "BOTTOM", "LIMITED", 2.0,
     "She has stood on the highest peaks. Your wall is only a small hill.",
     (1.1, 1.0, 0.9), None, 10, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ARCHER],
     [override(ARCHER, damage=1.1)], [target(MINER, 4), target(ARCHER, 6)],
     [group(70, [ARCHER, ARCHER], "The rope team reaches the top!")],
     ([ARCHER, ARCHER], [ZAZ], [ARCHER]), [spell("RODURIVU_RAIN", 45, first=30, limit=3)], False, False, False,
     (["Ropes tied. Let's climb!"], ["Rocks coming down from the summit!"], ["I can see the top from here."],
      ["I nearly slipped..."], ["Another summit conquered."], ["This mountain was too steep."])),
    ("BIKER", "Dax Throttle", "BOTTOM", "USES", 2.0,
     "Loud engine, louder jacket. Dax rides in fast and leaves the thinking to others.",
     (1.0, 0.95, 0.9), None, 8, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ],
     [override(ZAZ, run=1.2), override(RARU, run=1.1)], [target(MINER, 5), target(ZAZ, 5), target(RARU, 3)],
     [group(45, [ZAZ, RARU], "The gang rolls in!")],
     ([ZAZ, RARU], [RARU], [ZAZ, ZAZ]), [spell("MINER_GOLD_RUSH", 60, first=15)], False, False, False,
     (["Full throttle!"], ["Look at this drift!"], ["You can't even see my tail lights."], ["Flat tyre?"],
      ["First across the line!"], ["My bike broke down."])),
    ("SKATER", "Kit Ollie", "BOTTOM", "USES", 2.0,
     "A street kid on a board, weaving through the lines faster than anyone can aim.",
     (1.0, 0.95, 0.9), None, 8, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ],
     [override(ZAZ, run=1.15)], [target(MINER, 4), target(ZAZ, 5), target(ARCHER, 3)],
     [group(55, [ZAZ, ARCHER], "The crew drops in!")],
     ([ZAZ, ARCHER], [ZAZ], [ARCHER]), [spell("TRAINING_HASTE", 50, first=20)], False, False, True,
     (["Starting with an ollie!"], ["Kickflip!"], ["Too easy, too cool."], ["Wiped out..."],
      ["Perfect landing!"], ["My board snapped..."])),
    ("GOTH", "Morwen Vale", "MID", "USES", 2.5,
     "Dressed in black, she fights from the shadows and strikes when the sky goes dark.",
     (1.0, 0.9, 0.85), "statueskins/VoltaicStatue", 12, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, ARCHER, DORU], [override(DORU, damage=1.15)], [target(MINER, 5), target(ARCHER, 4), target(DORU, 3)],
     [group(80, [DORU, ARCHER], "Shadows gather at the front.")],
     ([DORU, ARCHER], [DORU], [DORU, DORU]), [spell("LIGHTNING_STORM", 55, first=40, limit=3)], False, False, False,
     (["Darkness falls."], ["Into the abyss with you."], ["Everything is in shadow now."],
      ["The light... it burns."], ["Silence is the finest victory."], ["The night always ends..."])),
    ("BRO", "Brock Hale", "MID", "USES", 2.5,
     "Never skips a training day. Brings giants because they lift more.",
     (1.0, 0.9, 0.85), None, 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, GIANT],
     [override(GIANT, health=1.15)], [target(MINER, 5), target(ZAZ, 5), target(GIANT, 2)],
     [group(90, [GIANT], "The gym buddies show up!")],
     ([GIANT, ZAZ], [ZAZ, ZAZ], [GIANT]), [spell("ZAZEVOVARO_RAGE", 45, first=30)], False, False, False,
     (["Let's get a workout in, bro!"], ["Check out these arms!"], ["Light weight, bro."],
      ["This set is heavy..."], ["Good session today!"], ["Tomorrow I train twice as hard."])),
    ("NERD", "Percival Quill", "MID", "LIMITED", 3.0,
     "He has calculated every step of this battle. Your chances, he says, are small.",
     (0.95, 0.9, 0.85), None, 12, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, DORU],
     [override(DORU, health=1.1, damage=1.1)], [target(MINER, 6), target(DORU, 5), target(ARCHER, 3)],
     [group(85, [DORU, DORU], "The experiment continues.")],
     ([DORU, DORU], [ARCHER], [DORU]), [spell("TESLA", 50, first=35, limit=4)], False, False, False,
     (["By my calculations, you are going to lose."], ["In theory this always hits.", "Experiment confirmed!"],
      ["Exactly as predicted."], ["There is an error in my sums."], ["Quod erat demonstrandum."],
      ["I need to check my working."])),
    ("CAVEMAN", "Ugg", "MID", "LIMITED", 2.5,
     "Walked out of the stone age with a club and a giant friend. Talks with the club.",
     (1.0, 0.9, 0.85), None, 10, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, GIANT],
     [override(GIANT, damage=1.1)], [target(MINER, 4), target(GIANT, 3), target(ZAZ, 4)],
     [group(100, [GIANT, ZAZ], "Ugg's tribe comes down the hill!")],
     ([GIANT], [ZAZ, ZAZ], [GIANT]),
     [spell("SUMMON_STONE_GIANT", 90, first=60, limit=1, insane=True), spell("ZAZEVOVARO_RAGE", 60, first=45)],
     False, False, False,
     (["Ugg smash!"], ["Big rock!"], ["Ugg winning. Ugg happy."], ["Ouch. Ugg cave hurt."],
      ["Ugg best!"], ["Ugg go home now."])),
    ("HIPPIE", "Sunny Meadows", "MID", "LIMITED", 2.5,
     "Would rather share a song than fight, but her friends will not let her statue fall.",
     (1.0, 0.9, 0.85), None, 12, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ARCHER],
     [override(ARCHER, health=1.1)], [target(MINER, 5), target(ARCHER, 5), target(RARU, 3)],
     [group(80, [RARU, ARCHER], "Friends join the circle.")],
     ([ARCHER, RARU], [ARCHER], [RARU, RARU]), [spell("HEAL", 35, first=25)], False, False, False,
     (["Peace, friend. Well... after this."], ["Feel the good vibes!"], ["Go with the flow, man."],
      ["Bad vibes, really bad vibes."], ["Love wins."], ["Peace out."])),
    ("FARMER", "Old Hollis", "MID", "USES", 3.0,
     "Works his fields from dawn to dusk, and his miners work just as hard.",
     (0.95, 0.9, 0.85), None, 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, MINER, ZAZ],
     [override(MINER, cost=0.9)], [target(MINER, 8), target(ZAZ, 5), target(RARU, 3)],
     [group(95, [RARU, RARU], "The farmhands leave the fields!")],
     ([RARU, ZAZ], [RARU], [ZAZ, RARU]), [spell("RAISE_GOLD", 60, first=30), spell("MINER_GOLD_RUSH", 70, first=50)],
     False, False, False,
     (["Off my land!"], ["The harvest is in!"], ["A good year for the crops."], ["Hail on my barley!"],
      ["Back to the fields."], ["Not a good season."])),
    ("CHEF", "Marcel Flambé", "MID", "USES", 3.0,
     "Swings a cleaver and a frying pan, and likes his battles well done.",
     (0.95, 0.9, 0.85), "statueskins/BlazingStatue", 12, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, ZAZ, RARU], [override(RARU, damage=1.15)], [target(MINER, 5), target(RARU, 5), target(ZAZ, 3)],
     [group(85, [RARU, ZAZ], "The kitchen staff charges!")],
     ([RARU, RARU], [ZAZ], [DORU]), [spell("ACID_RAIN", 55, first=40, limit=3)], False, False, False,
     (["Service! Everybody to your stations!"], ["A pinch of something spicy!"], ["Cooking nicely."],
      ["My soufflé is sinking!"], ["Chef's compliments."], ["Burnt. Completely burnt."])),
    ("GAMER", "Pixel", "TOP", "PRO", 3.5,
     "Plays all night and clicks faster than you can blink. Steers a unit like it's a game pad.",
     (0.9, 0.85, 0.8), None, 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, ARCHER],
     [override(ARCHER, speed=1.1)], [target(MINER, 6), target(ARCHER, 5), target(RARU, 4)],
     [group(80, [RARU, ARCHER], "Respawn!")],
     ([ARCHER, RARU], [RARU, ZAZ], [ARCHER, DORU]), [spell("RARUZEZE_MADNESS", 50, first=35)], False, False, False,
     (["New level. Let's go!"], ["Ultimate ready!"], ["You're a noob."], ["Low health, heal up!"],
      ["Game over. GG."], ["Lag! That doesn't count!"])),
    ("TACTICIAN", "Marshal Ferrand", "TOP", "USES", 3.5,
     "Has read every book on warfare and keeps his lines in perfect order.",
     (0.9, 0.85, 0.8), None, 16, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, RARU, ARCHER],
     [override(RARU, health=1.1), override(ARCHER, damage=1.1)],
     [target(MINER, 6), target(RARU, 5), target(ARCHER, 5), target(DORU, 2)],
     [group(100, [RARU, RARU, ARCHER], "The reserve takes the field.", warning=True)],
     ([RARU, ARCHER], [RARU], [ARCHER, ARCHER]), [spell("SHIED", 60, first=40, limit=2)], False, False, False,
     (["All war is deception."], ["Exactly where I wanted you.", "The trap is sprung!"],
      ["The formation holds."], ["A flank has given way."], ["As planned."], ["I shall revise my strategy."])),
    ("DOCTOR", "Dr. Ilse Marrow", "TOP", "USES", 3.5,
     "A brilliant surgeon: she mends her own army as fast as she breaks yours.",
     (0.9, 0.85, 0.8), None, 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, DORU],
     [override(ZAZ, health=1.15)], [target(MINER, 6), target(ZAZ, 5), target(DORU, 4)],
     [group(90, [DORU, ZAZ], "The orderlies arrive.")],
     ([ZAZ, DORU], [ZAZ], [DORU, DORU]), [spell("HEAL", 30, first=20), spell("ACID_RAIN", 70, first=60, limit=2)],
     False, False, False,
     (["Time for your check-up."], ["This won't hurt a bit."], ["The prognosis is grim... for you."],
      ["Nurse! Bandages!"], ["The operation was a success."], ["I need a second opinion."])),
    ("VAMPIRE", "Count Vesper", "TOP", "USES", 4.0,
     "Slept a hundred years and woke up hungry. The night is his home ground.",
     (0.9, 0.85, 0.8), None, 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, DORU],
     [override(DORU, damage=1.2)], [target(MINER, 6), target(DORU, 4), target(ZAZ, 5)],
     [group(95, [DORU, DORU], "The count's servants rise.")],
     ([DORU, ZAZ, ZAZ], [DORU], [DORU, GIANT]), [spell("SUMMON_DEAD_THROWER", 60, first=45, limit=3)],
     False, False, False,
     (["Good evening..."], ["Rise, my children of the night!"], ["I can smell your fear."],
      ["The sun! Close the curtains!"], ["Another century of victories."], ["Back to my coffin..."])),
    ("SNOWBOARDER", "Frost Lindqvist", "TOP", "PRO", 4.0,
     "Comes down the mountain in a cloud of snow and steers a single fighter like a board.",
     (0.9, 0.85, 0.8), "statueskins/GlacialStatue", 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, ARCHER, RARU], [override(RARU, run=1.15)], [target(MINER, 6), target(RARU, 5), target(ARCHER, 4)],
     [group(85, [RARU, ARCHER], "An avalanche of fighters!")],
     ([RARU, ARCHER], [RARU], [ARCHER, GIANT]), [spell("SNOW_STORM", 55, first=35, limit=3)], False, False, False,
     (["Fresh powder today!"], ["Snow storm incoming!"], ["Smooth run."], ["Hit a tree..."],
      ["Gold medal run!"], ["Too much ice on the slope."])),
    ("PUNK", "Riot", "TOP", "USES", 3.5,
     "Bright mohawk, no rules, and an army that charges whenever it feels like it.",
     (0.9, 0.85, 0.8), None, 10, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, RARU],
     [override(ZAZ, damage=1.15, speed=1.1)], [target(MINER, 5), target(ZAZ, 6), target(RARU, 4)],
     [group(70, [ZAZ, ZAZ, RARU], "The mosh pit spills over!", always_attack=True)],
     ([ZAZ, ZAZ], [RARU], [ZAZ, GIANT]), [spell("RARUZEZE_MADNESS", 45, first=30)], False, False, False,
     (["No rules!"], ["Chaos!"], ["Anarchy wins!"], ["Who turned the music down?"],
      ["Encore!"], ["The gig is over."])),
    ("METALFAN", "Thorne Riffard", "TOP", "PRO", 4.0,
     "Long hair, loud guitars. The battlefield is his stage and the lightning is his light show.",
     (0.9, 0.85, 0.8), "statueskins/VoltaicStatue", 14, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, ZAZ, GIANT], [override(GIANT, damage=1.1)], [target(MINER, 6), target(ZAZ, 5), target(GIANT, 2)],
     [group(90, [GIANT, ZAZ], "The road crew joins the show!")],
     ([GIANT, ZAZ], [ZAZ, ZAZ], [GIANT]), [spell("LIGHTNING_STORM", 50, first=35, limit=4)], False, False, False,
     (["Are you ready to rock?"], ["Feel the thunder!"], ["Turn it up to eleven!"], ["I broke a string!"],
      ["Standing ovation!"], ["The amp blew up."])),
    ("PRO", "Ace Calloway", "ULTRATOP", "PRO", 4.5,
     "A veteran of a thousand battles who never makes a mistake and never stops steering.",
     (0.85, 0.8, 0.75), None, 16, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT], [MINER, ZAZ, ARCHER, RARU],
     [override(ARCHER, damage=1.1), override(RARU, health=1.1)],
     [target(MINER, 7), target(ARCHER, 5), target(RARU, 5), target(GIANT, 2)],
     [group(90, [RARU, ARCHER, ARCHER], "A fresh squad, right on time.", warning=True)],
     ([RARU, ARCHER, ZAZ], [RARU, RARU], [ARCHER, GIANT]),
     [spell("RODURIVU_RAIN", 50, first=30), spell("ZAZEVOVARO_RAGE", 60, first=50)], False, False, False,
     (["Good luck. You'll need it."], ["Textbook."], ["Just as I practised."], ["Interesting. You've improved."],
      ["Good game."], ["Well played. Really."])),
    ("RICHTEEN", "Sterling Vance", "ULTRATOP", "USES", 4.5,
     "Spends his allowance on golden soldiers and buys his way out of every problem.",
     (0.85, 0.8, 0.75), "statueskins/GoldenStatue", 16, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, MINER, RARU, ARCHER], [override(MINER, cost=0.8), override(RARU, health=1.15)],
     [target(MINER, 8), target(RARU, 6), target(ARCHER, 4), target(GIANT, 2)],
     [group(80, [RARU, RARU], "Daddy sent reinforcements!")],
     ([RARU, RARU, ARCHER], [GIANT], [RARU, GIANT]),
     [spell("GOLDEN_RARUZEZE", 70, first=40, limit=2), spell("RAISE_GOLD", 45, first=20)], False, False, True,
     (["Do you know who my father is?"], ["Money well spent!"], ["You can't afford to beat me."],
      ["That statue was expensive!"], ["Too rich for you."], ["I'll just buy a new army."])),
    ("UBERGRANDMA", "Granny Ironside", "ULTRATOP", "PRO", 5.0,
     "The legend. Long before the knitting she was the queen of every battlefield, and she still is.",
     (0.8, 0.75, 0.7), "statueskins/BlazingStatue", 18, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, ZAZ, ZAZ, ARCHER, DORU], [override(ZAZ, health=1.2, damage=1.1), override(DORU, damage=1.15)],
     [target(MINER, 7), target(ZAZ, 6), target(DORU, 4), target(GIANT, 2)],
     [group(70, [ZAZ, ZAZ, DORU], "The old guard returns!", warning=True), group(140, [GIANT], "", insane=True)],
     ([ZAZ, ZAZ, DORU], [GIANT], [DORU, DORU]),
     [spell("THE_ELITE", 90, first=60, limit=2), spell("HEAL", 35, first=25)], True, True, False,
     (["Sit down, dear. Let me show you how it's done."], ["In my day we did this without spells!"],
      ["You remind me of my first husband. He lost too."], ["Now you've made Granny cross."],
      ["Off to bed with you."], ["Well I never! Well fought, dear."])),
    ("HACKER", "Null", "ULTRATOP", "PRO", 5.0,
     "Hides behind a screen and sees every move you make before you make it.",
     (0.8, 0.75, 0.7), "statueskins/VoltaicStatue", 18, [MINER, ZAZ, ARCHER, RARU, DORU, GIANT],
     [MINER, MINER, ARCHER, DORU], [override(DORU, damage=1.2), override(ARCHER, speed=1.1)],
     [target(MINER, 8), target(ARCHER, 5), target(DORU, 5), target(GIANT, 2)],
     [group(75, [DORU, ARCHER], "Uploading more units...", warning=True), group(150, [GIANT, DORU], "", hard=True)],
     ([DORU, ARCHER, ARCHER], [DORU], [GIANT, DORU]),
     [spell("TESLA", 45, first=30), spell("LIGHTNING_STORM", 70, first=55, limit=3, insane=True)], True, False, False,
     (["Access granted."], ["Running exploit.exe", "sudo cast spell"], ["Your defences are offline."],
      ["Firewall breach!"], ["Connection terminated."], ["Rebooting..."])),
]

# Fillers: the other entrants of the ladder. Plain armies, a spell now and then.
FILLER_NAMES = [
    ("Private Ansel", "A new recruit who has read half of the manual."),
    ("Brother Oswin", "A quiet monk who fights only in tournaments."),
    ("Lady Petra", "Brought her family's old banner and her family's old army."),
    ("Milo the Baker", "Up before dawn, in the arena by noon."),
    ("Sergeant Brisk", "Shouts a lot; wins sometimes."),
    ("Nell Tanner", "Learned to fight from a book with the last pages missing."),
    ("Corwin Ash", "Came for the crowd, stayed for the prize."),
    ("Hattie Flint", "Builds miners first, asks questions later."),
    ("Jory Pike", "His spears are longer than his patience."),
    ("Wilma Stout", "Never retreats, even when she should."),
    ("Edric Moss", "Plays it safe behind the wall."),
    ("Fen Larkspur", "Always one archer short of a plan."),
    ("Tobias Reed", "Came second in a village tournament once."),
    ("Greta Hammond", "Swings first, thinks never."),
    ("Quill Barrow", "Counts every coin twice before spending it."),
    ("Rosalind Vey", "Elegant, patient and usually too late."),
    ("Ulric Stone", "Brings a giant to every fight, just in case."),
    ("Ivy Thatcher", "Believes luck is a strategy."),
]
FILLER_ARMIES = [
    ([MINER, ZAZ], [target(MINER, 4), target(ZAZ, 5)], [ZAZ]),
    ([MINER, ARCHER], [target(MINER, 4), target(ARCHER, 4)], [ARCHER]),
    ([MINER, RARU], [target(MINER, 4), target(RARU, 4)], [RARU]),
    ([MINER, DORU], [target(MINER, 4), target(DORU, 3)], [DORU]),
    ([MINER, GIANT], [target(MINER, 4), target(GIANT, 1), target(ZAZ, 3)], [GIANT]),
    ([MINER, ZAZ, ARCHER], [target(MINER, 5), target(ZAZ, 3), target(ARCHER, 3)], [ZAZ, ARCHER]),
]
FILLER_SPELLS = [None, "MINER_GOLD_RUSH", None, "ZAZEVOVARO_RAGE", None, "HEAL"]


def kind_names():
    """The Type members of battle/ai/personality.h, in order."""
    text = open(os.path.join(ROOT, "battle", "ai", "personality.h"), encoding="utf-8").read()
    body = re.search(r"enum Type : int \{(.*?)\};", text, re.S).group(1)
    names = [n.strip().split("=")[0].strip() for n in body.split(",")]
    return [n for n in names if n]


def icon_name(kind):
    return kind[:1].upper() + kind[1:].lower()


def fields(kind_index, kind, name, tier, skill, rating, description, build, skin, attack_target, units, starting,
           overrides, targets, groups, desperation, spells, turret, only_insane, not_insane, lines):
    start, spell_lines, advantage, losing, won, lost = lines
    f = {
        "type": kind_index,
        "userControlSkill": SKILLS[skill],
        "tier": TIERS[tier],
        "onlyOnInsane": only_insane,
        "notOnInsane": not_insane,
        "rating": rating,
        "name": name,
        "description": description,
        "unitBuildQueueSpeedModifier": build[0],
        "unitBuildQueueSpeedModifierHard": build[1],
        "unitBuildQueueSpeedModifierInsane": build[2],
    }
    if skin:
        f["statueSkin"] = skin
    f.update({
        "statue": "structures/EnemyStatue",
        "statueHealth": 1000,
        "startingGold": 500,
        "aiAttackMilitaryPopulationTarget": attack_target,
        "unitsAvailable": units,
        "startingUnits": starting,
        "customUnits": overrides,
        "buildTargets": targets,
        "spawnGroups": groups,
        "desperationSpawnGroup": {"units": desperation[0]},
        "hardAdditionalDesperationSpawnGroup": {"units": desperation[1]},
        "insaneAdditionalDesperationSpawnGroup": {"units": desperation[2]},
        "startOfBattle": start,
        "hasSaidStartOfBattle": False,
        "whenUsingGlobalSpells": spell_lines,
        "aiHasAdvantage": advantage,
        "hasSaidAiWinning": False,
        "aiHasJustLostAFairBitOfStatueHealth": losing,
        "hasSaidAiLosing": False,
        "aiWon": won,
        "hasSaidWon": False,
        "aiLost": lost,
        "timeBetweenUnitSelections": 20.0,
        "timeOfNextUserControlAction": 5.0,
        "wasInPassiveMode": True,
        "specialAbilities": spells,
        "hasStatueTurretDesperation": turret,
    })
    return f


def filler(i, kind_index):
    name, description = FILLER_NAMES[i]
    starting, targets, desperation = FILLER_ARMIES[i % len(FILLER_ARMIES)]
    item = FILLER_SPELLS[i % len(FILLER_SPELLS)]
    spells = [spell(item, 70, first=50, limit=2)] if item else []
    lines = (["Good luck out there."], ["Here goes nothing!"], ["Is this... working?"], ["Oh no, oh no."],
             ["I actually won!"], ["Well, that was quick."])
    rating = round(0.5 + (i % 5) * 0.25, 2)
    # Two only come on INSANE and one never does: the pools differ by difficulty.
    only_insane = i in (16, 17)
    not_insane = i == 0
    return fields(kind_index, "FILLER%d" % (i + 1), name, "BOTTOM", "LIMITED", rating, description,
                  (1.2, 1.15, 1.1), None, 8, list(CLASSIC), starting, [], targets,
                  [group(90, [starting[-1]], "")], (desperation, [ZAZ], [ZAZ]), spells, False,
                  only_insane, not_insane, lines)


def main():
    kinds = kind_names()
    persona_kinds = kinds[2:]  # FILLER and PLAYER are no opponents
    documents = {}
    for row in NAMED:
        kind = row[0]
        if kind not in kinds:
            sys.exit("no persona kind %s" % kind)
        documents[kind] = fields(kinds.index(kind), *row)
    for i in range(18):
        kind = "FILLER%d" % (i + 1)
        documents[kind] = filler(i, kinds.index(kind))
    missing = [k for k in persona_kinds if k not in documents]
    if missing:
        sys.exit("no template for " + ", ".join(missing))
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".template"):
            os.remove(os.path.join(OUT, old))
    for kind in persona_kinds:
        doc = {"name": icon_name(kind), "components": [{"type": "Personality", "fields": documents[kind]}]}
        with open(os.path.join(OUT, icon_name(kind) + ".template"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
    print("wrote %d persona templates" % len(persona_kinds))


if __name__ == "__main__":
    main()
