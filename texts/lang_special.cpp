/*
 * Chooses the text to show for the interface language, which is asked for again at every call, so
 * a language change shows from the next lookup on. Messages and titles are matched by substring
 * against the phrase lists here, while skins, skin classes and saga descriptions are read from the
 * TextTable rows that LangSpecial hands out. Months go through the localizer's own terms. Nothing
 * is cached here, and the lookups can be called in any order.
 */
#include "texts/lang_special.h"

#include <charconv>
#include <span>
#include <string_view>

#include "platform/loc/localizer.h"

namespace ardenfall {

namespace {

// The same rule as LangSpecial::IsChinese, asked here directly: this layer sits below the
// start-up services that define it.
bool InterfaceIsChinese() {
  // A substring test, so a name like "ChineseSimplified" counts as well as plain "Chinese". It is
  // case-sensitive: "chinese" would not match.
  return platform::Localizer::global().currentLanguage().find("Chinese") != std::string::npos;
}

// A key matches anywhere in a text and with exact case. Short keys therefore reach far: "King"
// catches any spawn message with that word that no earlier key has claimed.
struct Phrase {
  std::string_view english;
  std::string_view chinese;
};

// In every list a key that contains another key stands before it, so the longer one wins.
constexpr Phrase kGhoulsNames[] = {
    {"Giant Ghouls", "巨灵僵尸"},
    {"Toxic Ghouls", "掷毒僵尸"},
    {"Pouncer Ghouls", "快跳僵尸"},
    {"Riser Ghouls", "地灵僵尸"},
    {"Giant Raruzeze Ghouls", "矛僵首领"},
    {"Raruzeze Ghouls", "矛士僵尸"},
    {"Dead-Tul-Giant", "图尔骑士巨人"},
    {"Dead-Tul", "图尔骑士"},
    {"Stone Giant", "盔甲巨人僵尸"},
};
// Used in a Chinese interface for a name that holds none of the keys above, so an unknown ghoul
// still gets a Chinese name.
constexpr std::string_view kGhoulsFallback = "缓行僵尸";

constexpr Phrase kExtraPhrases[] = {{"We are here to help", "我们是来帮忙的"}};

// "10 More Blood Blades Incoming" also contains "Blood Blades Incoming". Were the shorter key
// first, the message would lose its number. A new key needs the same check against the whole list.
constexpr Phrase kSpawnGroupPhrases[] = {
    {"Enemy reinforcements are about to arrive", "小心,敌人的增援部队马上就到了..."},
    {"Here are some reinforcements", "援军来了,祝你好运..."},
    {"10 More Blood Blades Incoming", "又来了10个血刃剑士"},
    {"Blood Blades Incoming", "血刃剑士来袭!"},
    {"Incoming! 12 more on the way", "来了，12个...还不止!!!"},
    {"Our mining reinforcements have been cut off", "我们的采矿援军被灭了"},
    {"It's... Massive", "..大量的.."},
    {"The King has Arrived", "国王已经到了"},
    {"King", "国王在这里"},
    {"Tul", "图尔骑士来了"},
    {"the Prince of the Savage Tribes of Doveduda", "是伊纳莫塔野蛮部落的王子"},
    {"Toxic Ghouls incoming! Garrison to cure Poisoned units", "毒气来袭，驻防模式可以解毒"},
    {"Another wave of Ghouls incoming get ready", "又一波僵尸来袭,准备好"},
    {"Whats the noise!? An earthquake", "什么声音！？地震"},
    {"The Final Wave here", "最后一波来了...."},
    {"Enemy boss on the way", "Boss来了"},
    {"the Princes of the Tribes of Doveduda", "伊纳莫塔部落的王子"},
    {"The Royal siblings, Derarov and Zozodo are here to help", "有王室的兄弟姐妹来帮忙了"},
    {"The Golden Raruzezes have sent a soldier", "黄金矛士来了"},
    {"the Prince of the Borderland Flame Feeders", "火焰喂食者王子"},
    {"We're here to help", "我们是来帮忙的"},
    {"Xenophon", "首领来了"},
    {"Zozodo", "箭士兵家庭的领袖来了"},
    {"The final wave of 2 Raruzezes and 8 Rodurivus is coming get ready", "最后一波：2个矛士和8个箭士兵..."},
    {"going for our Statue! Stop that thing", "这是为了我们的雕像,住手"},
    {"Leader of the Miners is here to help", "矿工首领来帮忙了"},
    {"the Princess of the Woodland Tribes", "西部大陆的王子"},
};

// "Deathmatch Limited Unit Type" contains two other keys, "Limited Unit Type" and "Deathmatch",
// and so has to stand before both.
constexpr Phrase kSagaLevelTitles[] = {
    {"Ambush Zombies Level", "伏击僵尸"},
    {"Standard", "常规模式"},
    {"Ambush Level", "伏击"},
    {"Boss", "首领之战"},
    {"Barricade", "楚河之争"},
    {"Deathmatch Limited Unit Type", "限时竞速"},
    {"Limited Unit Type", "限额挑战"},
    {"Survive Night", "生存之夜"},
    {"Attack Before Sunset", "日落之战"},
    {"Ambush At Sunset", "黄晕伏击"},
    {"Deathmatch", "死亡竞速"},
    {"Gold rush", "淘金热"},
    {"Undead United", "僵尸联盟"},
    // Lower case after its first word, so it never meets "Limited Unit Type" above.
    {"Enemy limited unit type", "特种之战"},
};

// List order decides, not the position in the message: "Here is some gold. Use this gold to build
// an army" gets the first entry's text, although the other key comes earlier in the sentence.
constexpr Phrase kGiftPhrases[] = {
    {"Use this gold to build an army", "用这些矿石训练你的军队,1分钟后还有更多.."},
    {"Here is some gold", "这是一些矿石,一分钟后你可得到一个黄金矿石包..."},
    {"This is the last of the gold", "这是最后的矿石了,要好好使用它哦..."},
    {"You will need these", "你可能需要这些"},
    {"powerup your Raruzezes and their Spears", "与敌人开战时,这些魔法会提升你的矛士战力"},
    {"Use this spell when the enemy is close", "让敌人靠近时才释放这个魔法"},
    {"These Rodurivu Rain spells should help", "敌人太多了，快使用箭雨魔法"},
    {"Wait until they attack, then use this wisely", "敌人进攻时,使用这个魔法是明智之举"},
    {"The Tul sends his regards.", "国王向你问好"},
    {"This Statue Turret spell", "等敌人靠近雕像时，可以使用雕像炮塔魔法自我保护"},
    {"Christmas", "新年快乐"},
    {"Use this spell to train units instantly", "使用此魔法可以不用等待,立即训练出军队"},
    {"This spell should help", "这个魔法会帮助到你的"},
    {"This spell should cut them down to size", "这个魔法会让敌人变小!!"},
    {"These spells should help", "这些魔法会帮助到你的"},
    {"You may need these", "你可能需要这些"},
    {"This should help!", "这个会帮忙到你的!"},
    {"The enemy looks strong! These spells will help", "敌人看起来很强大,这些魔法会帮助到你..."},
};

// Tested in this order; the first class word found picks the row of the class table.
constexpr std::string_view kSkinClassWords[] = {"classic", "leaf", "ice", "savage", "lava", "vamp", "undead", "voltaic"};

// The term is the key given to the localizer; it differs from the English word for March and May.
// GetMonthTrans picks an entry by position, so the table must stay in calendar order.
struct MonthTerm {
  std::string_view term;
  std::string_view english;
};
// "March" and "May" are ordinary words elsewhere in the term tables, so the months use
// their own keys for those two.
constexpr MonthTerm kMonthTerms[] = {
    {"January", "January"}, {"February", "February"}, {"MarchMonth", "March"},   {"April", "April"},
    {"MayMonth", "May"},    {"June", "June"},         {"July", "July"},          {"August", "August"},
    {"September", "September"}, {"October", "October"}, {"November", "November"}, {"December", "December"},
};

// The Chinese text of the first phrase the text contains, or none.
const Phrase* FirstContained(std::span<const Phrase> phrases, std::string_view text) {
  // The result points into one of the constant lists and stays valid; null means that no key was
  // found.
  for (const Phrase& p : phrases)
    if (text.find(p.english) != std::string_view::npos) return &p;
  return nullptr;
}

std::string SubstringLookup(std::span<const Phrase> phrases, const std::string& text) {
  // Other languages get the text back before any search. In Chinese a match replaces the whole
  // text, so whatever stood around the key is dropped.
  if (!InterfaceIsChinese()) return text;
  const Phrase* p = FirstContained(phrases, text);
  return p ? std::string(p->chinese) : text;
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// ASCII only: the other bytes of a UTF-8 text pass unchanged, so Chinese stays whole.
std::string AsciiLower(std::string s) {
  // Plain range tests do not depend on the C locale, and they avoid tolower, which is undefined
  // for negative char values.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

std::string LangSpecial::GetGhoulsNameTrans(const std::string& ghoulsname) {
  if (!InterfaceIsChinese()) return ghoulsname;
  // Not done through SubstringLookup, because that would return an unmatched name in English.
  const Phrase* p = FirstContained(kGhoulsNames, ghoulsname);
  return std::string(p ? p->chinese : kGhoulsFallback);
}

// These four differ only in their list, and the lists are not interchangeable: "We are here to
// help" is a key here, while "We're here to help" belongs to the spawn-group list.
std::string LangSpecial::GetExtraTransMsg(const std::string& msg) { return SubstringLookup(kExtraPhrases, msg); }
std::string LangSpecial::GetSpawnGroupTransMsg(const std::string& msg) { return SubstringLookup(kSpawnGroupPhrases, msg); }
std::string LangSpecial::GetSagaLevelTitle(const std::string& title) { return SubstringLookup(kSagaLevelTitles, title); }
std::string LangSpecial::GetGiftTransMsg(const std::string& msg) { return SubstringLookup(kGiftPhrases, msg); }

std::string LangSpecial::GetSagaLevelObjectTransMsg(const std::string& msg) {
  if (!InterfaceIsChinese()) return msg;
  // The order of the tests settles texts with several words. "Attack the Statue before Sunset"
  // gives the sunset text about the statue, since statue is asked before attack. "Attack" without
  // a time of day or a statue comes back unchanged.
  const bool statue = Contains(msg, "Statue");
  const bool attack = Contains(msg, "Attack");
  if (Contains(msg, "Sunset"))
    return statue ? "日落之前,摧毁敌人的雕像." : attack ? "在敌人的袭击中坚持到日落." : "日落之前幸存下来";
  if (Contains(msg, "Sunrise"))
    return statue ? "日出之前,摧毁敌人的雕像." : attack ? "在敌人的袭击中坚持到日出." : "日出之前幸存下来";
  // Stands before the plain statue test, so an objective with both "Night" and "Statue" gets the
  // night text.
  if (Contains(msg, "Night")) return "在今晚的战斗中幸存下来.";
  if (statue) return "摧毁敌人的雕像.";
  return msg;
}

std::vector<std::string> LangSpecial::GetSkinEnhanceTypeDesc(const std::string& skinname) {
  const TextTable& skins = UnitSkinEnhanceType();
  const int row = skins.findRow(0, skinname);
  std::string_view list = row >= 0 ? std::string_view(skins.at(row, 1)) : std::string_view();
  // A missing row and an empty cell both become the one-entry list "0", so the result has at least
  // one text.
  if (list.empty()) list = "0";
  const int column = InterfaceIsChinese() ? 2 : 1;
  const TextTable& enhancements = SkinEnhanceType();
  std::vector<std::string> out;
  // Trace of "3,12": the comma is at 1, so part is "3" and two characters are removed; then no
  // comma is left, part is "12" and the loop ends.
  for (;;) {
    const std::size_t comma = list.find(',');
    const std::string_view part = list.substr(0, comma);
    int number = -1;
    // from_chars accepts no leading space, so in "3, 12" the second part fails and becomes entry
    // 0. The check of end refuses "7x", where parsing stops early.
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), number);
    // The table's lists hold only 0..19; anything else would be a broken row, shown as Classic
    // rather than read out of bounds.
    if (ec != std::errc() || end != part.data() + part.size() || number < 0 || number >= enhancements.rows())
      number = 0;
    out.push_back(enhancements.at(number, column));
    // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return out;
}

std::string LangSpecial::GetTranslateOfSkinClass(const std::string& skinclassname) {
  if (skinclassname.empty() || !InterfaceIsChinese()) return skinclassname;
  const std::string lower = AsciiLower(skinclassname);
  const TextTable& classes = SkinClassName();
  // The position in the word list is also the row in the class table, so both must keep the same
  // order. "Leaf Sword" is lowered to "leaf sword" and gives row 1; a title without a class word
  // gives row 0.
  for (int row = 0; row < static_cast<int>(std::size(kSkinClassWords)); ++row)
    if (Contains(lower, kSkinClassWords[row])) return classes.at(row, 1);
  return classes.at(0, 1);
}

std::string LangSpecial::GetSagaLevelDescTransMsg(const std::string& levelidx) {
  // The two tables do not hold the same number of levels. A level missing from the chosen one
  // gives an empty text, with no second try in the other.
  const TextTable& table = InterfaceIsChinese() ? SagaLevelDesc() : SagaLevelDescEnglish();
  const int row = table.findRow(0, levelidx);
  return row >= 0 ? table.at(row, 1) : std::string();
}

std::string LangSpecial::GetMonthTrans(int monthid) {
  // Guards the index below: 0 and 13 come back as "0" and "13", while 5 reads entry 4, May.
  if (monthid < 1 || monthid > 12) return std::to_string(monthid);
  const MonthTerm& m = kMonthTerms[monthid - 1];
  // Upper-casing comes after translation, so it also applies to translated terms, but only to
  // their ASCII letters.
  return AsciiUpper(platform::Localizer::global().translate(m.term, std::string(m.english)));
}

std::string LangSpecial::GetUnlockedOfBattlenum(int battlenum) {
  const std::string n = std::to_string(battlenum);
  // The number is put in without a range check, so 12 gives "第12关解锁". Every language other than
  // Chinese gets the English sentence.
  if (InterfaceIsChinese()) return "第" + n + "关解锁";
  return "Complete Campaign Level " + n + " to unlock";
}

}  // namespace ardenfall
