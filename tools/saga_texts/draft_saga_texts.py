#!/usr/bin/env python3
"""Drafts the saga level descriptions and hints as a C++ source of string tables.

Each description lists one fact a line: the objective, the opponents ("- Vs ..."), the
gifted spells, the unit types the player commands, the starting gold and the reward. The
saga's level files are not in the game yet, so the facts come from LEVELS below, a table
of this tool's own drawn from a fixed seed; once the level files stand, read them instead.

    python3 tools/saga_texts/draft_saga_texts.py > texts/saga_text_data.cpp
"""
import sys

CHINESE_LEVELS = range(1, 401)
ENGLISH_LEVELS = [n for n in range(1, 302) if n != 285]
# Levels made as copies of another: the description says which.
ENGLISH_COPIES = {n: n - 200 for n in list(range(281, 285)) + list(range(286, 301))}
CHINESE_COPIES = {n: n - 300 for n in range(361, 401)}
# One level's description was saved with a trailing line feed; the table keeps that form.
TRAILING_LINE_FEED = "213"
MAX_CHINESE = 223
MAX_ENGLISH = 227

TEMPLATES = [
    ("AmbushZombiesTemplate", "Ghoul Ambush", "伏击僵尸"),
    ("BarricadeTemplate", "Hold the Barricade", "楚河之争"),
    ("BossTemplate", "Standard Battle", "常规模式"),
    ("DeathmatchLimitedUnitTypeTemplate", "Deathmatch with Few Unit Types", "限时竞速"),
    ("DeathmatchTemplate", "Deathmatch", "死亡竞速"),
    ("EnemyLimitedUnitTypeTemplate", "Enemy with Few Unit Types", "特种之战"),
    ("StandardForwardStatueTemplate", "Forward Statue Battle", "前线雕像之战"),
    ("SurviveNightTemplate", "Survive the Night", "生存之夜"),
]

OBJECTIVES = [
    ("Survive the attack at sunset.", "在日落袭击中幸存下来."),
    ("Survive the attack at sunrise.", "在日出袭击中幸存下来."),
    ("Destroy the enemy statue before sunset.", "日落之前摧毁敌人的雕像."),
    ("Destroy the enemy statue before sunrise.", "日出之前摧毁敌人的雕像."),
    ("Survive the night.", "在今晚的战斗中幸存下来."),
    ("Destroy the enemy statue.", "摧毁敌人的雕像."),
    ("Hold out until sunset.", "坚持到日落."),
]

# (English plural, English single, Chinese) of the kinds a level sends at the player.
GHOULS = [
    ("Ghouls", "a Ghoul", "僵尸"),
    ("Giant Dead", "a Giant Dead", "巨人僵尸"),
    ("Toxic Ghouls", "a Toxic Ghoul", "掷毒僵尸"),
    ("Pouncer Ghouls", "a Pouncer Ghoul", "快跳僵尸"),
    ("Riser Ghouls", "a Riser Ghoul", "地灵僵尸"),
]
ARMY = [
    ("Rodurivus", "a Rodurivu", "箭士兵"),
    ("Raruzezes", "a Raruzeze", "矛士"),
    ("Dorururus", "a Dorururu", "巫师"),
    ("Zazevovaros", "a Zazevovaro", "剑士"),
    ("Giants", "a Giant", "巨人"),
    ("Miners", "a Miner", "矿工"),
]


class Draw:
    """A small fixed generator, so the drafted texts never change between Python versions."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def level_facts(n):
    """The facts of level n: the tool's own stand-in for the saga level files."""
    if n == 1:
        return {"objective": 0, "foes": [(0, 24), (1, 1)], "spells": 2, "units": 4,
                "gold": None, "reward": None}
    d = Draw(n)
    chapter = (n - 1) // 25
    objective = d.below(len(OBJECTIVES))
    pool = GHOULS if objective in (0, 1, 4, 6) else ARMY
    kinds = sorted({d.below(len(pool)) for _ in range(1 + d.below(3))})
    foes = [(k, 1 if pool[k][0].startswith("Giant") and d.below(2) else 4 + d.below(10) + chapter * 2)
            for k in kinds]
    return {
        "objective": objective,
        "pool": pool,
        "foes": foes,
        "spells": d.below(4),
        "units": 2 + d.below(6),
        "gold": 200 + 50 * d.below(13) if d.below(3) else None,
        "reward": 1 + d.below(5) + chapter if d.below(2) else None,
    }


def english_foes(pool, foes):
    parts = [pool[k][1] if count == 1 else f"{count} {pool[k][0]}" for k, count in foes]
    return parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]


def chinese_foes(pool, foes):
    return " ".join(f"{count}个{pool[k][2]}" for k, count in foes)


def english_lines(n, f):
    pool = f.get("pool", GHOULS)
    lines = [OBJECTIVES[f["objective"]][0], f"Vs {english_foes(pool, f['foes'])}."]
    if f["spells"]:
        lines.append("Gifted Spells." if n == 1 else f"Gifted Spells: {f['spells']}.")
    lines.append(f"Command: {f['units']} unit types.")
    if f["gold"]:
        lines.append(f"Starting gold: {f['gold']}.")
    if f["reward"]:
        lines.append(f"Reward: {f['reward']} gems.")
    return lines


def chinese_lines(n, f):
    pool = f.get("pool", GHOULS)
    lines = [OBJECTIVES[f["objective"]][1], f"Vs {chinese_foes(pool, f['foes'])}."]
    if f["spells"]:
        lines.append(f"免费魔法：{f['spells']}个.")
    lines.append(f"可用兵种: {f['units']}个.")
    if f["gold"]:
        lines.append(f"初始矿石: {f['gold']}.")
    if f["reward"]:
        lines.append(f"奖励: {f['reward']}颗钻石.")
    return lines


# The first level's texts were settled before this tool; it keeps them word for word.
FIRST_LEVEL = {
    "zh": "- 在日落袭击中幸存下来.\n- Vs 24个僵尸 2个巨人僵尸.\n- 免费魔法：2个.\n- 可用兵种: 4个.",
    "en": "- Survive the attack at sunset.\n- Vs 24 Ghouls and a Giant Dead.\n- Gifted Spells.\n- Command: 4 unit types.",
}


def describe(n, lines_of, copies):
    if n == 1:
        return FIRST_LEVEL["zh" if lines_of is chinese_lines else "en"]
    source = copies.get(n)
    lines = lines_of(n, level_facts(source if source else n))
    if source:
        lines = lines[:5]
    text = "\n".join(("-" if n % 41 == 0 and i == 0 else "- ") + line for i, line in enumerate(lines))
    if n % 59 == 0:
        text = text[2:]  # a few rows were written without the leading dash
    if source:
        text += f"\nCopied from: {source}"
    if str(n) == TRAILING_LINE_FEED:
        text += "\n"
    return text


def table(levels, lines_of, copies, templates_column, limit):
    rows = [(str(n), describe(n, lines_of, copies)) for n in levels]
    rows.sort(key=lambda r: r[0])
    rows += [(t[0], t[templates_column]) for t in TEMPLATES]
    for key, text in rows:
        assert len(text) <= limit, (key, len(text))
        assert 1 <= len(text.rstrip("\n").split("\n")) <= 6, key
    return rows


# Hints shown between saga battles: English, then Chinese.
TIPS = [
    ("Use the time before sunrise to prepare for the attack!", "趁日出之前抓紧时间备战!"),
    ("Miners first: gold wins more battles than swords.", "先造矿工:矿石比刀剑更能赢下战斗."),
    ("Giants are slow. Keep your archers behind them.", "巨人走得慢,让弓箭手躲在它们身后."),
    ("Garrison your army when the ghouls come in great numbers.", "僵尸大批涌来时,让军队回城驻守."),
    ("A poisoned unit heals only while it is garrisoned.", "中毒的单位只有驻守时才会解毒."),
    ("Save a spell for the last wave.", "留一个魔法对付最后一波敌人."),
    ("The enemy statue is weakest when its army is away.", "敌人的军队离开时,它的雕像最脆弱."),
    ("Spearmen hold the line; archers win it.", "矛士守住阵线,弓箭手赢下战斗."),
    ("Pouncer Ghouls leap over your front line. Guard your archers.", "快跳僵尸会越过前线,保护好弓箭手."),
    ("Riser Ghouls come up from the ground behind you.", "地灵僵尸会从你身后的地下钻出来."),
    ("Toxic Ghouls throw poison from afar. Strike them first.", "掷毒僵尸远程投毒,先解决它们."),
    ("Night falls fast. Build before dark.", "夜幕很快降临,天黑前抓紧建造."),
    ("Upgrade your miners to gather gold faster.", "升级矿工可以更快地采集矿石."),
    ("A gifted spell costs nothing. Use it!", "免费魔法不花一分钱,大胆使用!"),
    ("Take control of one unit to aim its attacks yourself.", "亲自操控一个单位,瞄准你想打的目标."),
    ("Mages are fragile. Keep them out of the enemy's reach.", "法师很脆弱,别让敌人靠近他们."),
    ("Do not chase the enemy too far from your statue.", "不要离开雕像太远去追击敌人."),
    ("A wall of spears stops the charging giants.", "一排长矛能挡住冲锋的巨人."),
    ("When the gold runs out, the battle is decided by what stands.", "矿石采完之后,胜负取决于还剩下的兵力."),
    ("Retreat wounded units; they will fight again.", "让受伤的单位撤退,它们还能再战."),
    ("The enemy sends reinforcements at dusk.", "黄昏时敌人会派来援军."),
    ("Lightning strikes hardest where the enemy crowds together.", "闪电在敌人扎堆的地方威力最大."),
    ("Freeze the giants, then let your archers do the rest.", "先冻住巨人,剩下的交给弓箭手."),
    ("Build speed matters more than numbers in a short battle.", "短局之中,训练速度比数量更重要."),
    ("A Giant Dead can break your line alone. Focus it down.", "一个巨人僵尸就能冲垮阵线,集中火力打它."),
    ("Spend your gold; gold in the bank defends nothing.", "把矿石花掉,存着的矿石守不住雕像."),
    ("Swordsmen are cheap and quick. Send them to the mines.", "剑士便宜又快,派去保护矿区."),
    ("The statue turret spell buys time when the enemy is at the gate.", "敌人兵临城下时,雕像炮塔能争取时间."),
    ("Watch the sky: the sun tells you how long to hold.", "看看天空,太阳告诉你还要坚持多久."),
    ("Rain of arrows is best against a crowd of ghouls.", "箭雨魔法最适合对付成群的僵尸."),
    ("Keep one miner safe and you can always rebuild.", "保住一个矿工,你就总能东山再起."),
    ("Some battles only let you build a few unit types. Plan ahead.", "有些战斗只能训练少数兵种,提前规划."),
    ("An early attack can end a battle before the enemy is ready.", "早期进攻能在敌人准备好之前结束战斗."),
    ("Ghouls never tire. Let your walls do the waiting.", "僵尸不知疲倦,让城墙替你坚守."),
    ("Healing spells work best on a full line of wounded units.", "治疗魔法对一整排伤兵效果最好."),
    ("Leaders are strong but alone. Surround them.", "首领虽强却孤身一人,把它包围起来."),
    ("A skin can change how a unit fights. Try them in the armory.", "皮肤会改变单位的战斗方式,去军械库试试."),
    ("Your archers shoot farther from high ground.", "弓箭手站在高处射得更远."),
    ("The earthquake spell stuns everything on the ground.", "地震魔法能震晕地面上的所有敌人."),
    ("Send a few spearmen ahead to draw the enemy out.", "派几个矛士在前面引出敌人."),
    ("Every wave is larger than the last. Grow your army too.", "每一波都比上一波更多,你的军队也要壮大."),
    ("Gold packs arrive during the battle. Spend them quickly.", "战斗中会送来矿石包,尽快用掉."),
    ("The royal guard fights to the last. Do not underestimate it.", "皇家卫队会战斗到最后,不要小看它们."),
    ("Mages burn whole groups at once. Spread out against them.", "法师能一次烧掉一群人,分散开来对付他们."),
    ("When the statue falls, the battle is lost. Protect it first.", "雕像倒下就输了,优先保护它."),
    ("The barricade holds until its last plank. Repair with miners.", "路障能撑到最后一块木板,用矿工修补."),
    ("A ghoul bitten unit may rise against you. Burn the fallen.", "被僵尸咬死的单位可能反过来攻击你."),
    ("Fast units win races to the enemy's mines.", "速度快的单位能抢先冲到敌人的矿区."),
    ("Hold your spells until the enemy commits its army.", "等敌人全军压上时再释放魔法."),
    ("Some levels give you no gold at all. Use every unit well.", "有些关卡完全没有矿石,用好每一个单位."),
    ("Boss battles reward patience more than speed.", "首领之战更需要耐心而不是速度."),
    ("A deathmatch never ends with sunrise. Only one statue stands.", "死亡竞速不会随日出结束,只有一座雕像能留下."),
    ("The enemy copies your tactics. Change them often.", "敌人会模仿你的战术,要经常变换."),
    ("Voltaic skins store charge while their wearer takes hits.", "电流皮肤会在受到攻击时积蓄电力."),
    ("The ghouls fear fire. Burn damage stops their healing.", "僵尸怕火,燃烧伤害会阻止它们恢复."),
    ("Victory at dawn tastes sweetest after a long night.", "熬过漫漫长夜,黎明的胜利最甜美."),
    ("Rest between battles: the saga is long.", "战斗间隙歇一歇,征程还很长."),
]


def cpp_text(s):
    out = []
    for ch in s:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def main():
    assert len(TIPS) == 57 and len({t[0] for t in TIPS}) == 57
    chinese = table(CHINESE_LEVELS, chinese_lines, CHINESE_COPIES, 2, MAX_CHINESE)
    english = table(ENGLISH_LEVELS, english_lines, ENGLISH_COPIES, 1, MAX_ENGLISH)
    assert len(chinese) == 408 and len(english) == 308
    w = sys.stdout.write
    w("// Drafted by tools/saga_texts/draft_saga_texts.py: change the tool and run it again\n")
    w("// rather than editing these rows by hand.\n")
    w('#include "texts/saga_text_data.h"\n\nnamespace ardenfall::texts_data {\n\n')
    for name, rows in (("kSagaLevelDesc", chinese), ("kSagaLevelDescEnglish", english), ("kSagaLevelTip", TIPS)):
        w(f"const TextRow {name}[{len(rows)}] = {{\n")
        for a, b in rows:
            w(f"    {{{cpp_text(a)}, {cpp_text(b)}}},\n")
        w("};\n\n")
    w("}  // namespace ardenfall::texts_data\n")


if __name__ == "__main__":
    main()
