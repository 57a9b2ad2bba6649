/*
 * Checks how a Personality chooses its lines and description by the current language. Under
 * English it returns its own fields; under Chinese (Simplified) it returns the texts LangSpecial
 * holds for its type, or its own fields when the type has no entry. The fixture prepares the
 * global localizer and those texts before a test body runs. The tests then add components to the
 * fixture's world, set a type and fields, switch the language and compare what the getters return.
 */
#include "battle/ai/personality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/loc/localizer.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

// Ties the enum to the text table: TypeName must spell the enumerators as listed, and kTypeCount
// must equal the number of names LangSpecial holds, so a type added on one side alone fails here.
TEST(PersonalityTypes, NamesKeyTheChineseTexts) {
  const std::vector<std::pair<Personality::Type, std::string>> cases = {
      {Personality::FILLER, "FILLER"},   {Personality::PLAYER, "PLAYER"},       {Personality::GRANDMA, "GRANDMA"},
      {Personality::HACKER, "HACKER"},   {Personality::FILLER1, "FILLER1"},     {Personality::FILLER18, "FILLER18"},
      {Personality::UBERGRANDMA, "UBERGRANDMA"}, {static_cast<Personality::Type>(44), ""},
      {static_cast<Personality::Type>(-1), ""}};
  for (const auto& [type, name] : cases) EXPECT_EQ(Personality::TypeName(type), name) << static_cast<int>(type);
  EXPECT_EQ(Personality::kTypeCount, static_cast<int>(LangSpecial::PersonaTypeNames().size()));
}

class PersonalityLines : public testing::Test {
 protected:
  void SetUp() override {
    engine::ResetAll();
    world.makeCurrent();
    auto& loc = platform::Localizer::global();
    loc.clear();
    // These are the two language names the tests select later. The terms can stay empty because
    // the persona texts come from the LangSpecial call below. A failed load ends SetUp, and gtest
    // then skips the test body.
    ASSERT_TRUE(loc.loadTable(R"json({"languages": ["English", "Chinese (Simplified)"], "terms": {}})json", "test").ok());
    LangSpecial::InitPersonalityTipChineseMsg();
  }
  void TearDown() override {
    // The localizer is global, so the last language chosen would otherwise carry over into later
    // tests. The world member is destroyed after TearDown, so ResetAll runs while it still exists.
    platform::Localizer::global().clear();
    engine::ResetAll();
  }
  engine::World world;
};

TEST_F(PersonalityLines, DefeatLinesFromTheChineseTextsWhenThereAreAny) {
  const std::vector<std::string> own = {"Not again", "Next time"};
  struct Case {
    Personality::Type type;
    bool chineseOwn;        // under Chinese, the persona's own lines
    std::size_t chineseCount;
  };
  const std::vector<Case> cases = {
      {Personality::FILLER, true, 2},    // no entry: its own lines
      {Personality::GRANDMA, false, 1},
      {Personality::FOOTBALLER, false, 2},
      {Personality::PLAYER, false, 0},   // an empty list: says nothing
      {Personality::FILLER4, false, 0},  // an absent list: says nothing
  };
  for (const auto& c : cases) {
    Personality& p = world.createObject("opponent").addComponent<Personality>();
    p.type = c.type;
    p.aiLost = own;
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage("English"));
    EXPECT_EQ(p.GetaiLost(), own) << Personality::TypeName(c.type);
    // The same component is asked again after the switch, so the getter has to choose its source
    // when called.
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage("Chinese (Simplified)"));
    const auto lines = p.GetaiLost();
    EXPECT_EQ(lines.size(), c.chineseCount) << Personality::TypeName(c.type);
    // The count alone cannot tell the sources apart: FILLER and FOOTBALLER both give two lines,
    // but only FILLER's equal own.
    EXPECT_EQ(lines == own, c.chineseOwn) << Personality::TypeName(c.type);
  }
}

TEST_F(PersonalityLines, EveryGetterReadsTheChineseRecordOfItsKind) {
  using Getter = std::vector<std::string> (Personality::*)() const;
  const std::vector<std::pair<const char*, Getter>> getters = {
      {"startOfBattle", &Personality::GetstartOfBattle},
      {"whenUsingGlobalSpells", &Personality::GetwhenUsingGlobalSpells},
      {"aiHasAdvantage", &Personality::GetaiHasAdvantage},
      {"aiHasJustLostAFairBitOfStatueHealth", &Personality::GetaiHasJustLostAFairBitOfStatueHealth},
      {"aiWon", &Personality::GetaiWon},
      {"aiLost", &Personality::GetaiLost}};
  const std::vector<std::string> own = {"an English line"};
  struct Case {
    Personality::Type type;
    std::string description;
    // Entry i belongs to getters[i], so a case needs six entries in that table's order; a shorter
    // list would be read past its end.
    std::vector<std::vector<std::string>> lines;  // per getter, under Chinese
  };
  const std::vector<Case> cases = {
      {Personality::FILLER9, "你将面临军团来袭!", {{"我们上!!"}, {"为了自由而战!!"}, {}, {}, {}, {}}},
      {Personality::PLAYER, "你将面临军团来袭!", {{"Here I come!!"}, {"Rodurivu's FIRRREEE!!"}, {}, {}, {}, {}}},
      {Personality::FILLER, "English description", {own, own, own, own, own, own}},
  };
  for (const auto& c : cases) {
    Personality& p = world.createObject("opponent").addComponent<Personality>();
    p.type = c.type;
    p.description = "English description";
    p.startOfBattle = p.whenUsingGlobalSpells = p.aiHasAdvantage = p.aiHasJustLostAFairBitOfStatueHealth = p.aiWon =
        p.aiLost = own;
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage("Chinese (Simplified)"));
    EXPECT_EQ(p.GetDescription(), c.description) << Personality::TypeName(c.type);
    for (std::size_t i = 0; i < getters.size(); ++i)
      EXPECT_EQ((p.*getters[i].second)(), c.lines[i]) << Personality::TypeName(c.type) << " " << getters[i].first;
    // Going back to English after the Chinese reads shows that those reads left the component's
    // own fields unchanged.
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage("English"));
    EXPECT_EQ(p.GetDescription(), "English description");
    for (const auto& [name, get] : getters) EXPECT_EQ((p.*get)(), own) << name << " in English";
  }
  // A named persona speaks its own Chinese lines.
  Personality& grandma = world.createObject("grandma").addComponent<Personality>();
  grandma.type = Personality::GRANDMA;
  ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage("Chinese (Simplified)"));
  // Two spell lines here against one defeat line for GRANDMA in the test above, so the kinds are
  // kept apart.
  EXPECT_EQ(grandma.GetwhenUsingGlobalSpells().size(), 2u);
  EXPECT_NE(grandma.GetDescription(), "你将面临军团来袭");
}

}  // namespace
}  // namespace ardenfall
