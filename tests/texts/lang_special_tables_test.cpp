/*
 * Checks the fixed text tables of LangSpecial: their sizes, their keys and the form of their
 * cells. The helpers build the expected key sets and count characters instead of bytes, since much
 * of the text is Chinese in UTF-8. The tests then walk the tables row by row, splitting cells at
 * line breaks, colons or commas. A few cells are compared word for word, to catch rows or columns
 * that have shifted while keeping their form.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "texts/lang_special.h"

namespace ardenfall {
namespace {

// The eight keys that are not level numbers. Both description tables hold them beside the numbered
// levels.
const std::set<std::string> kTemplates = {
    "AmbushZombiesTemplate", "BarricadeTemplate",   "BossTemplate",
    "DeathmatchLimitedUnitTypeTemplate", "DeathmatchTemplate", "EnemyLimitedUnitTypeTemplate",
    "StandardForwardStatueTemplate", "SurviveNightTemplate"};

// Counts the bytes that do not continue a UTF-8 character, those whose top two bits are not 10.
// "经典" is 6 bytes and gives 2.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Collects column 0 and fails on a key that occurs twice, which the returned set alone would hide.
std::set<std::string> Keys(const TextTable& t) {
  std::set<std::string> keys;
  for (int r = 0; r < t.rows(); ++r) EXPECT_TRUE(keys.insert(t.at(r, 0)).second) << "key twice: " << t.at(r, 0);
  return keys;
}

// The template keys plus the numbers `from` to `to`, both included, less `except`. Levels(1, 400)
// gives 408 keys and Levels(1, 301, {285}) gives 308, the row counts tested in Sizes.
std::set<std::string> Levels(int from, int to, std::set<int> except = {}) {
  std::set<std::string> keys = kTemplates;
  for (int n = from; n <= to; ++n)
    if (!except.count(n)) keys.insert(std::to_string(n));
  return keys;
}

TEST(TextTables, Sizes) {
  struct Case {
    const char* name;
    const TextTable& table;
    int rows;
    int columns;
  };
  const std::vector<Case> cases = {
      {"SkinEnhanceType", LangSpecial::SkinEnhanceType(), 20, 4},
      {"SkinClassName", LangSpecial::SkinClassName(), 8, 2},
      {"UnitSkinEnhanceType", LangSpecial::UnitSkinEnhanceType(), 48, 2},
      {"SagaLevelTip", LangSpecial::SagaLevelTip(), 57, 2},
      {"SagaLevelDesc", LangSpecial::SagaLevelDesc(), 408, 2},
      {"SagaLevelDescEnglish", LangSpecial::SagaLevelDescEnglish(), 308, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table.rows(), c.rows) << c.name;
    EXPECT_EQ(c.table.columns(), c.columns) << c.name;
  }
  EXPECT_TRUE(LangSpecial::SpecialChineseMsg().empty());
}

TEST(TextTables, SagaDescriptionKeysAndForm) {
  struct Case {
    const char* name;
    const TextTable& table;
    std::set<std::string> keys;
    std::size_t limit;
    std::set<int> copied;  // levels whose text ends with the level they were copied from
  };
  std::set<int> englishCopies, chineseCopies;
  // The English table has no level 285, so it is left out here too, which leaves 19 copies.
  for (int n = 281; n <= 300; ++n)
    if (n != 285) englishCopies.insert(n);
  for (int n = 361; n <= 400; ++n) chineseCopies.insert(n);
  const std::vector<Case> cases = {
      {"Chinese", LangSpecial::SagaLevelDesc(), Levels(1, 400), 223, chineseCopies},
      {"English", LangSpecial::SagaLevelDescEnglish(), Levels(1, 301, {285}), 227, englishCopies},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(c.table), c.keys) << c.name;
    for (int r = 0; r < c.table.rows(); ++r) {
      const std::string& key = c.table.at(r, 0);
      const std::string& text = c.table.at(r, 1);
      // Fatal, because back() below needs at least one character.
      ASSERT_FALSE(text.empty()) << c.name << " " << key;
      EXPECT_LE(CodePoints(text), c.limit) << c.name << " " << key;
      EXPECT_EQ(text.find('\r'), std::string::npos) << c.name << " " << key;
      // Level 213 must end with a line break and no other text may; the comparison checks both
      // directions.
      EXPECT_EQ(text.back() == '\n', key == "213") << c.name << " " << key;
      // That one trailing break is cut off, or the split below would yield an empty last line.
      const std::string body = key == "213" ? text.substr(0, text.size() - 1) : text;
      std::vector<std::string> lines;
      // Splits at each line break. On the last line `end` is npos, so the length is huge and
      // substr() cuts it to what is left.
      for (std::size_t at = 0;;) {
        const std::size_t end = body.find('\n', at);
        lines.push_back(body.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
      }
      for (const auto& line : lines) EXPECT_FALSE(line.empty()) << c.name << " " << key << ": an empty line";
      // Templates have a single line and skip the level checks; std::stoi below would throw on
      // their names.
      if (kTemplates.count(key)) {
        EXPECT_EQ(lines.size(), 1u) << c.name << " " << key;
        continue;
      }
      EXPECT_GE(lines.size(), 2u) << c.name << " " << key;
      EXPECT_LE(lines.size(), 6u) << c.name << " " << key;
      EXPECT_NE(lines[1].find("Vs "), std::string::npos) << c.name << " " << key << ": the opponents line";
      const bool copied = c.copied.count(std::stoi(key)) > 0;
      // rfind() from position 0 can match only at the start, so this is a prefix test. It must
      // hold for the listed levels and fail for the others.
      EXPECT_EQ(lines.back().rfind("Copied from: ", 0) == 0, copied) << c.name << " " << key;
    }
  }
  EXPECT_EQ(LangSpecial::SagaLevelDesc().at(LangSpecial::SagaLevelDesc().findRow(0, "1"), 1),
            "- 在日落袭击中幸存下来.\n- Vs 24个僵尸 2个巨人僵尸.\n- 免费魔法：2个.\n- 可用兵种: 4个.");
  EXPECT_EQ(LangSpecial::SagaLevelDescEnglish().at(LangSpecial::SagaLevelDescEnglish().findRow(0, "1"), 1),
            "- Survive the attack at sunset.\n- Vs 24 Ghouls and a Giant Dead.\n- Gifted Spells.\n- Command: 4 unit types.");
}

TEST(TextTables, SkinRows) {
  const TextTable& enhance = LangSpecial::SkinEnhanceType();
  EXPECT_EQ(enhance.at(0, 2), "经典");
  EXPECT_EQ(enhance.at(1, 2), "小偷:受到伤害时生命恢复");
  EXPECT_EQ(enhance.at(13, 1), "User control Splash ");
  EXPECT_EQ(enhance.at(15, 3), "");
  EXPECT_EQ(enhance.at(16, 3), "");
  // Two rows share their first cell, so column 0 of this table is not a unique key.
  EXPECT_EQ(enhance.at(16, 0), enhance.at(17, 0));
  // Row 0 is left out because its text, checked above, has no colon.
  for (int r = 1; r <= 17; ++r) {
    // A two-character label, an ASCII colon, a description.
    const std::string& t = enhance.at(r, 2);
    const std::size_t colon = t.find(':');
    ASSERT_NE(colon, std::string::npos) << r;
    EXPECT_EQ(CodePoints(t.substr(0, colon)), 2u) << r;
    EXPECT_GT(CodePoints(t.substr(colon + 1)), 2u) << r;
  }

  const TextTable& units = LangSpecial::UnitSkinEnhanceType();
  std::set<std::string> expected;
  // Six units with eight variants each make the 48 rows expected in Sizes.
  for (const char* unit : {"archer", "giant", "dorururu", "miner", "raruzeze", "zazevovaro"})
    for (const char* variant : {"Default", "Fur", "Ice", "Lava", "Leaf", "Purple", "Undead", "Voltaic"}) {
      std::string key = std::string(unit) + variant;
      // Two of the archer's variants are stored under another unit name, so the built key is
      // swapped before it is added.
      if (key == "archerLeaf") key = "rodurivuLeaf";
      if (key == "archerVoltaic") key = "rodurivuVoltaic";
      expected.insert(key);
    }
  EXPECT_EQ(Keys(units), expected);
  for (int r = 0; r < units.rows(); ++r) {
    // Decimal numbers 0..19 joined by single commas, nothing else.
    const std::string& list = units.at(r, 1);
    // For "3,12" the first pass takes "3" and moves `at` to 2; the second finds no comma, takes
    // "12" and stops. A leading, doubled or trailing comma gives an empty part and fails.
    std::size_t at = 0;
    for (;;) {
      const std::size_t comma = list.find(',', at);
      const std::string part = list.substr(at, comma - at);
      ASSERT_FALSE(part.empty()) << units.at(r, 0);
      // Together with the check for an empty part, this keeps std::stoi from throwing on text that
      // is not a number.
      ASSERT_EQ(part.find_first_not_of("0123456789"), std::string::npos) << units.at(r, 0);
      EXPECT_LE(std::stoi(part), 19) << units.at(r, 0);
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
}

TEST(TextTables, TipsArePairsOfHints) {
  const TextTable& tips = LangSpecial::SagaLevelTip();
  EXPECT_EQ(tips.at(0, 0), "Use the time before sunrise to prepare for the attack!");
  // Called only for its check that no English hint occurs twice; the returned set is not needed.
  Keys(tips);
  for (int r = 0; r < tips.rows(); ++r) {
    EXPECT_FALSE(tips.at(r, 0).empty()) << r;
    EXPECT_FALSE(tips.at(r, 1).empty()) << r;
    // Bytes outnumber code points only if some character takes more than one byte, so a hint in
    // plain ASCII fails here.
    EXPECT_GT(tips.at(r, 1).size(), CodePoints(tips.at(r, 1))) << "row " << r << " holds Chinese";
  }
}

}  // namespace
}  // namespace ardenfall
