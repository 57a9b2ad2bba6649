/*
 * Checks the persona texts that LangSpecial builds in Chinese: which personas exist, how many
 * lines each has for each moment of a battle, and which names and descriptions must differ. Each
 * test fills the map itself before reading it, so the cases can run alone or in any order. The map
 * is shared by the whole process, so a later test fills it again, and the first test checks that a
 * second fill does not grow it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texts/lang_special.h"

namespace ardenfall {
namespace {

using Lines = LangSpecial::Lines;

// An absent list counts as 0, the same as an empty one, so callers that care about the difference
// must check has_value() first.
std::size_t Count(const Lines& l) { return l ? l->size() : 0; }

TEST(PersonaTexts, FillHoldsEveryPersonaButFiller) {
  LangSpecial::InitPersonalityTipChineseMsg();
  const auto& map = LangSpecial::PersonalityTipChineseMsg();
  // 43 is the 44 type names less FILLER, which has a name but no record.
  EXPECT_EQ(map.size(), 43u);
  EXPECT_EQ(map.count("FILLER"), 0u);
  ASSERT_EQ(LangSpecial::PersonaTypeNames().size(), 44u);
  for (const auto& [id, record] : map) {
    EXPECT_EQ(record.id, id);
    EXPECT_EQ(record.warningMessage, "敌人的增援部队马上就到!") << id;
    EXPECT_FALSE(record.name.empty()) << id;
  }
  // A second fill rebuilds the same content.
  const auto before = map.size();
  // Entries added twice would show up here as a larger map.
  LangSpecial::InitPersonalityTipChineseMsg();
  EXPECT_EQ(LangSpecial::PersonalityTipChineseMsg().size(), before);
}

TEST(PersonaTexts, LinesPerMoment) {
  LangSpecial::InitPersonalityTipChineseMsg();
  const auto& map = LangSpecial::PersonalityTipChineseMsg();
  // start, spells, ahead, statue hurt, won, lost; -1 = absent
  struct Case {
    const char* id;
    // In the order of the comment above. 0 means a list that is present but empty, as PLAYER has
    // for the last four moments; FILLER1 has no such lists at all.
    std::vector<int> counts;
  };
  const std::vector<Case> cases = {
      {"PLAYER", {1, 1, 0, 0, 0, 0}},       {"GRANDMA", {1, 2, 1, 1, 1, 1}},  {"CHEERLEADER", {1, 2, 1, 1, 1, 1}},
      {"FOOTBALLER", {1, 1, 1, 1, 1, 2}},   {"NERD", {1, 5, 1, 1, 1, 1}},     {"TACTICIAN", {1, 2, 1, 1, 1, 1}},
      {"HIPPIE", {2, 6, 1, 1, 1, 1}},       {"UBERGRANDMA", {2, 5, 1, 1, 2, 1}}, {"HACKER", {1, 5, 1, 1, 1, 1}},
      {"PRO", {1, 1, 1, 1, 1, 1}},          {"FILLER1", {1, 1, -1, -1, -1, -1}}, {"FILLER18", {1, 1, -1, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    auto it = map.find(c.id);
    // Fatal, because the iterator is dereferenced on the next line.
    ASSERT_NE(it, map.end()) << c.id;
    const auto& m = it->second;
    // This order must match the columns of `counts`, since both are read with the same index.
    const std::vector<const Lines*> lists = {&m.startOfBattle, &m.whenUsingGlobalSpells, &m.aiHasAdvantage,
                                             &m.aiHasJustLostAFairBitOfStatueHealth, &m.aiWon, &m.aiLost};
    for (std::size_t i = 0; i < lists.size(); ++i) {
      if (c.counts[i] < 0) {
        EXPECT_FALSE(lists[i]->has_value()) << c.id << " list " << i << " absent";
      } else {
        ASSERT_TRUE(lists[i]->has_value()) << c.id << " list " << i;
        EXPECT_EQ(Count(*lists[i]), static_cast<std::size_t>(c.counts[i])) << c.id << " list " << i;
      }
    }
  }
  const auto& cheer = map.at("CHEERLEADER").whenUsingGlobalSpells.value();
  // The table above has already fixed the size at 2; here both lines must be the same text.
  EXPECT_EQ(cheer[0], cheer[1]);
  const auto& hacker = map.at("HACKER");
  // All five spell lines of HACKER repeat its opening line.
  for (const auto& line : *hacker.whenUsingGlobalSpells) EXPECT_EQ(line, hacker.startOfBattle->front());

  const auto& filler = map.at("FILLER7");
  EXPECT_EQ(filler.description, "你将面临军团来袭!");
  EXPECT_EQ(*filler.startOfBattle, std::vector<std::string>{"我们上!!"});
  EXPECT_EQ(*filler.whenUsingGlobalSpells, std::vector<std::string>{"为了自由而战!!"});
  const auto& player = map.at("PLAYER");
  EXPECT_EQ(player.name, "You");
  EXPECT_EQ(player.description, "你将面临军团来袭!");
  EXPECT_EQ(*player.startOfBattle, std::vector<std::string>{"Here I come!!"});
  EXPECT_EQ(*player.whenUsingGlobalSpells, std::vector<std::string>{"Rodurivu's FIRRREEE!!"});
}

TEST(PersonaTexts, NamesAndDescriptionsAreOwn) {
  LangSpecial::InitPersonalityTipChineseMsg();
  const auto& map = LangSpecial::PersonalityTipChineseMsg();
  std::set<std::string> names, descriptions, fillerNames;
  // Indices 2 to 25 are 24 personas, which must not share a name or a description. insert().second
  // is false for a value already in the set, so the second holder of a duplicate is the one
  // reported.
  for (std::size_t i = 2; i < 26; ++i) {
    const auto& m = map.at(std::string(LangSpecial::PersonaTypeNames()[i]));
    EXPECT_TRUE(names.insert(m.name).second) << m.id;
    EXPECT_TRUE(descriptions.insert(m.description).second) << m.id;
  }
  // Fillers are held only to distinct names, compared among themselves. Their descriptions are
  // left out because they may repeat: FILLER7 has the same one as PLAYER.
  for (int i = 1; i <= 18; ++i) EXPECT_TRUE(fillerNames.insert(map.at("FILLER" + std::to_string(i)).name).second);
}

}  // namespace
}  // namespace ardenfall
