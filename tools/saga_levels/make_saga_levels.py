#!/usr/bin/env python3
"""Writes the saga's 400 mission templates from the hand-made mission kinds.

The kinds (defence at sunset, survive the night, attack before sunset, plain battle) live
in assets/templates/levels/saga/kinds/ as whole level templates. Each mission
"levels/saga/<n>" is an instance of one kind with its own title, day length, gifts and
reward, drawn from a fixed generator so the files never change between runs:

    python3 tools/saga_levels/make_saga_levels.py            # writes the 400 files
    python3 tools/saga_levels/make_saga_levels.py --check    # fails when a file differs
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "templates", "levels", "saga")
COUNT = 400

# kind template, titles the missions of that kind take
KINDS = [
    ("levels/saga/kinds/DefenceAtSunset", ["Ambush At Sunset", "Barricade", "Ambush Level"]),
    ("levels/saga/kinds/SurviveNight", ["Survive Night", "Undead United"]),
    ("levels/saga/kinds/AttackBeforeSunset", ["Attack Before Sunset", "Deathmatch"]),
    ("levels/saga/kinds/PlainBattle", ["Standard", "Boss", "Gold rush"]),
]
# Spells a first play may bring (item numbers).
SPELLS = [1, 2, 3, 10, 18, 21]


class Draw:
    """A small fixed generator, the same on every Python version."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def mission(n):
    d = Draw(n)
    # Level 1 is a plain battle to learn the saga on; then the kinds take turns with a draw.
    kind = 3 if n == 1 else (n + d.below(3)) % len(KINDS)
    address, titles = KINDS[kind]
    fields = {"title": titles[d.below(len(titles))]}
    week = (n - 1) // 2
    if kind != 3:
        fields["timeForSunToSet"] = 120 + 5 * d.below(13)
    gems = 10 + 5 * min(week // 10, 8)
    fields["rewards"] = [{"lootType": 0, "amount": gems, "rarity": 1}]
    if d.below(4) == 0:
        fields["upgradePoints"] = 1 + d.below(3)
    if d.below(3) == 0:
        fields["itemsToGiftOnFirstPlay"] = [SPELLS[d.below(len(SPELLS))] for _ in range(1 + d.below(2))]
    if d.below(2) == 0:
        fields["goldGifts"] = [{"friendlyAmount": 100 + 50 * d.below(5), "enemyAmount": 0,
                                "time": 20 + 10 * d.below(6), "message": "Gold from the villages!"}]
    return {"name": str(n), "template": address, "components": [{"type": "SagaLevel", "fields": fields}]}


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    differ = []
    for n in range(1, COUNT + 1):
        text = json.dumps(mission(n), indent=1, ensure_ascii=False) + "\n"
        path = os.path.join(OUT, "%d.template" % n)
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                differ.append(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if differ:
        print("out of date: " + ", ".join(differ[:5]), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
