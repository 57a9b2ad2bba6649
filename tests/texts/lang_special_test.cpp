/*
 * Exercises the LangSpecial text lookups, which choose a result from the words, ids or numbers in
 * their argument and from the interface language held by the global localiser. A test sets the
 * language with Use and then compares what the lookups return, mostly by looping over a table of
 * inputs and expected texts. The language stays in force until the next Use, so the order of the
 * Use calls and loops matters. The last test stands apart: it loads the asset tables into a
 * localiser of its own and checks the month terms there.
 */
#include "texts/lang_special.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/loc/localizer.h"
#include "tests/texts/texts_fixture.h"

namespace ardenfall {
namespace {

using Lookup = std::function<std::string(const std::string&)>;

// Holding the function in a std::function lets one table mix several lookups and one loop run them
// all; the label appears only in failure messages.
struct SubstringCase {
  const char* what;
  Lookup lookup;
  std::string input;
  std::string chinese;  // the result under a Chinese interface
};

// Adds nothing to the base; it gives these tests a suite name of their own while the localiser
// setup and cleanup are inherited.
class SubstringLookups : public TextsLanguage {};

// When several keys occur in one text, a fixed order of tests decides. "Giant Raruzeze Ghouls"
// holds the words of two entries and must give 矛僵首领, not the 矛士僵尸 that "Raruzeze Ghouls" gives.
// Testing the shorter key first would hide the longer one.
TEST_F(SubstringLookups, FirstKeyContainedDecidesAndLongerKeysWin) {
  // The rows without a key show two outcomes: the ghoul lookup falls back to 缓行僵尸 for "Slow
  // Walker", while the extra, spawn and gift lookups hand the input back. Case counts for the
  // spawn keys, as "King Derarov" is translated and "king of nothing" is not.
  const std::vector<SubstringCase> cases = {
      {"ghoul giant raruzeze", LangSpecial::GetGhoulsNameTrans, "Giant Raruzeze Ghouls", "矛僵首领"},
      {"ghoul raruzeze", LangSpecial::GetGhoulsNameTrans, "Raruzeze Ghouls", "矛士僵尸"},
      {"ghoul tul giant", LangSpecial::GetGhoulsNameTrans, "Dead-Tul-Giant", "图尔骑士巨人"},
      {"ghoul tul", LangSpecial::GetGhoulsNameTrans, "A Dead-Tul rides", "图尔骑士"},
      {"ghoul no key: fallback", LangSpecial::GetGhoulsNameTrans, "Slow Walker", "缓行僵尸"},
      {"extra", LangSpecial::GetExtraTransMsg, "We are here to help!", "我们是来帮忙的"},
      {"extra no key", LangSpecial::GetExtraTransMsg, "Hold on!", "Hold on!"},
      {"spawn both keys", LangSpecial::GetSpawnGroupTransMsg, "Here are some reinforcements! The King is near",
       "援军来了,祝你好运..."},
      {"spawn king arrived", LangSpecial::GetSpawnGroupTransMsg, "The King has Arrived!", "国王已经到了"},
      {"spawn king alone", LangSpecial::GetSpawnGroupTransMsg, "King Derarov", "国王在这里"},
      {"spawn blood blades 10", LangSpecial::GetSpawnGroupTransMsg, "10 More Blood Blades Incoming!", "又来了10个血刃剑士"},
      {"spawn default warning", LangSpecial::GetSpawnGroupTransMsg, "Enemy reinforcements are about to arrive!",
       "小心,敌人的增援部队马上就到了..."},
      {"spawn case matters", LangSpecial::GetSpawnGroupTransMsg, "king of nothing", "king of nothing"},
      {"title deathmatch limited", LangSpecial::GetSagaLevelTitle, "Deathmatch Limited Unit Type", "限时竞速"},
      {"title deathmatch", LangSpecial::GetSagaLevelTitle, "Deathmatch", "死亡竞速"},
      {"title limited", LangSpecial::GetSagaLevelTitle, "Limited Unit Type", "限额挑战"},
      {"title enemy limited", LangSpecial::GetSagaLevelTitle, "Enemy limited unit type", "特种之战"},
      {"title ambush zombies", LangSpecial::GetSagaLevelTitle, "Ambush Zombies Level", "伏击僵尸"},
      {"gift gold", LangSpecial::GetGiftTransMsg, "Here is some gold. More soon", "这是一些矿石,一分钟后你可得到一个黄金矿石包..."},
      {"gift spells before spell", LangSpecial::GetGiftTransMsg, "These spells should help", "这些魔法会帮助到你的"},
      {"gift none", LangSpecial::GetGiftTransMsg, "A gift", "A gift"},
  };
  // Both Chinese names must lead to the same texts, although the fixture's table holds no
  // Traditional wording.
  for (const char* language : {"Chinese (Simplified)", "Chinese (Traditional)"}) {
    Use(language);
    for (const auto& c : cases) EXPECT_EQ(c.lookup(c.input), c.chinese) << c.what << " under " << language;
  }
  Use("English");
  // Runs over the same rows, so even "Slow Walker", which has a fallback in Chinese, must come
  // back untouched.
  for (const auto& c : cases) EXPECT_EQ(c.lookup(c.input), c.input) << c.what << ": English keeps the input";
}

// An objective is recognised by combinations of words: a time of day together with the statue or
// the attack has its own sentence, and the time of day alone gives a plainer one. "Survive until
// Sunset" therefore ends at 日落之前幸存下来, while "Survive the Attack at Sunset" gets the longer text.
TEST_F(SubstringLookups, ObjectivesByTheWordsTheyContain) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Destroy The Enemy Statue Before Sunset", "日落之前,摧毁敌人的雕像."},
      {"Survive the Attack at Sunset", "在敌人的袭击中坚持到日落."},
      {"Survive until Sunset", "日落之前幸存下来"},
      {"Destroy The Enemy Statue Before Sunrise", "日出之前,摧毁敌人的雕像."},
      {"Survive the Attack At Sunrise", "在敌人的袭击中坚持到日出."},
      {"Survive the Night", "在今晚的战斗中幸存下来."},
      {"Destroy The Enemy Statue", "摧毁敌人的雕像."},
      {"Sunrise or Sunset", "日落之前幸存下来"},  // sunset is tested first
      {"Win", "Win"},
  };
  Use("Chinese (Simplified)");
  for (const auto& [objective, chinese] : cases) {
    EXPECT_EQ(LangSpecial::GetSagaLevelObjectTransMsg(objective), chinese) << objective;
    // The missions data passes the result through again; a Chinese text holds none of the words.
    EXPECT_EQ(LangSpecial::GetSagaLevelObjectTransMsg(LangSpecial::GetSagaLevelObjectTransMsg(objective)), chinese);
  }
  Use("English");
  // The Chinese column has no part here; each objective is compared with itself.
  for (const auto& [objective, chinese] : cases) EXPECT_EQ(LangSpecial::GetSagaLevelObjectTransMsg(objective), objective);
}

class SkinLookups : public TextsLanguage {};

// English results are compared entry by entry, Chinese ones by their number and by the absence of
// Latin capitals, so a reworded translation passes but a lost or untranslated entry does not.
TEST_F(SkinLookups, EnhancementsOfASkinInTheInterfaceLanguage) {
  struct Case {
    std::string skin;
    std::vector<std::string> english;
    std::size_t chineseCount;
  };
  // An unknown id still yields one entry, "Classic", and never an empty list in these rows.
  // "GiantVoltaic" falls into that group because of its capital G, although "giantVoltaic" has
  // three entries.
  const std::vector<Case> cases = {
      {"giantVoltaic", {"Extra Health,Voltaic Charge", "User Control Lightning", "Earthquaje Ability"}, 3},
      {"zazevovaroDefault", {"User control Run and Attack Spreed increase"}, 1},
      {"archerDefault", {"Classic"}, 1},
      {"rodurivuLeaf", {"Build speed increase", "Build cost decrease", "User control Speed"}, 3},
      {"giantUndead",
       {"Earthquaje Ability", "User Control last hit kills: Spawn back as Ghouls and Convert to your team.",
        "Units that die wearing this armor: Spawn back as a Ghouls"},
       3},
      {"noSuchSkin", {"Classic"}, 1},
      {"", {"Classic"}, 1},
      {"GiantVoltaic", {"Classic"}, 1},  // the id is matched exactly
  };
  Use("English");
  for (const auto& c : cases) EXPECT_EQ(LangSpecial::GetSkinEnhanceTypeDesc(c.skin), c.english) << c.skin;
  Use("Chinese (Simplified)");
  for (const auto& c : cases) {
    const auto chinese = LangSpecial::GetSkinEnhanceTypeDesc(c.skin);
    // A wrong count ends the test here, before the single entries are looked at.
    ASSERT_EQ(chinese.size(), c.chineseCount) << c.skin;
    // Each English entry in the table begins with a capital, so one left untranslated would be
    // found by this search.
    for (const auto& t : chinese) EXPECT_EQ(t.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << t;
  }
  // The fallback for an unknown id is translated as well.
  EXPECT_EQ(LangSpecial::GetSkinEnhanceTypeDesc("noSuchSkin"), std::vector<std::string>{"经典"});
  // The voltaic entry keeps its blank line inside one entry.
  EXPECT_EQ(LangSpecial::GetSkinEnhanceTypeDesc("archerVoltaic").size(), 1u);
  EXPECT_EQ(LangSpecial::GetSkinEnhanceTypeDesc("rodurivuVoltaic")[0], "额外的健康\n\n电流充电");
}

// The order in which the class words are tested decides, not their place in the title: "Savage
// Leaf Archer" gives 碧叶 although savage stands first. "ICE GIANT" and "voltaic" show that upper
// and lower case are treated alike.
TEST_F(SkinLookups, ClassNameByTheFirstClassWordFound) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Savage Leaf Archer", "碧叶"},  // leaf is tested before savage
      {"ICE GIANT", "寒冰"},
      {"Vampire Miner", "嗜血"},
      {"Undead Raruzeze", "不死"},
      {"voltaic", "电流"},
      {"Lava Sword", "熔岩"},
      {"Golden Spear", "经典"},  // none of the eight words
  };
  Use("Chinese (Simplified)");
  for (const auto& [title, chinese] : cases) EXPECT_EQ(LangSpecial::GetTranslateOfSkinClass(title), chinese) << title;
  // An empty title stays empty instead of getting the 经典 that "Golden Spear" receives.
  EXPECT_EQ(LangSpecial::GetTranslateOfSkinClass(""), "");
  Use("English");
  // English returns the title as it was passed, so "ICE GIANT" keeps its capitals.
  for (const auto& [title, chinese] : cases) EXPECT_EQ(LangSpecial::GetTranslateOfSkinClass(title), title);
}

class LevelAndDateLookups : public TextsLanguage {};

// Some levels are described in Chinese only. For those the English lookup must return an empty
// text and not borrow the Chinese one.
TEST_F(LevelAndDateLookups, SagaDescriptionsPerLanguage) {
  struct Case {
    std::string level;
    bool english;  // has an English row
  };
  const std::vector<Case> cases = {{"1", true}, {"213", true}, {"285", false}, {"301", true},
                                   {"302", false}, {"400", false}, {"BossTemplate", true}};
  for (const auto& c : cases) {
    // Both languages are tried for a level before the next one. The loop ends with Chinese in
    // force, and the two checks after it rely on that.
    Use("English");
    EXPECT_EQ(LangSpecial::GetSagaLevelDescTransMsg(c.level).empty(), !c.english) << c.level;
    Use("Chinese (Simplified)");
    EXPECT_FALSE(LangSpecial::GetSagaLevelDescTransMsg(c.level).empty()) << c.level;
  }
  // The level is matched as text, not as a number: " 1" and "01" find nothing although "1" has a
  // row.
  for (const char* missing : {"0", "401", "", " 1", "01"}) EXPECT_EQ(LangSpecial::GetSagaLevelDescTransMsg(missing), "");
  EXPECT_EQ(LangSpecial::GetSagaLevelDescTransMsg("BossTemplate"), "常规模式");
  Use("English");
  EXPECT_EQ(LangSpecial::GetSagaLevelDescTransMsg("BossTemplate"), "Standard Battle");
}

// A month name comes from a localiser term when there is one and from a built-in English name
// otherwise. The English table says "January" and the result is "JANUARY", so the text is also put
// in capitals.
TEST_F(LevelAndDateLookups, MonthsAndUnlockHint) {
  Use("English");
  EXPECT_EQ(LangSpecial::GetMonthTrans(1), "JANUARY");
  EXPECT_EQ(LangSpecial::GetMonthTrans(3), "MARCH");  // no "MarchMonth" term here: the default
  EXPECT_EQ(LangSpecial::GetMonthTrans(12), "DECEMBER");
  // A number outside 1 to 12 is returned as its digits, so 13 gives "13" and -1 gives "-1".
  for (int outside : {0, 13, -1}) EXPECT_EQ(LangSpecial::GetMonthTrans(outside), std::to_string(outside));
  EXPECT_EQ(LangSpecial::GetUnlockedOfBattlenum(12), "Complete Campaign Level 12 to unlock");
  Use("Chinese (Simplified)");
  EXPECT_EQ(LangSpecial::GetMonthTrans(1), "一月");
  // Found through the fixture's "MayMonth" term; a lookup by the plain month name would miss it.
  EXPECT_EQ(LangSpecial::GetMonthTrans(5), "五月");
  // The built-in name is English whatever the interface language is.
  EXPECT_EQ(LangSpecial::GetMonthTrans(4), "APRIL");  // a term the tables lack
  EXPECT_EQ(LangSpecial::GetUnlockedOfBattlenum(12), "第12关解锁");
}

// Uses TEST and a local Localizer, so the small table of the fixture plays no part and the global
// instance is left alone.
TEST(ShippedMonthTerms, EveryMonthHasBothLanguages) {
  platform::Localizer loc;
  ASSERT_TRUE(loc.loadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts").ok());
  // March and May are the two terms that carry the suffix "Month"; the other ten are plain month
  // names.
  for (const char* term : {"January", "February", "MarchMonth", "April", "MayMonth", "June", "July", "August",
                           "September", "October", "November", "December"}) {
    for (const char* language : {"English", "Chinese (Simplified)"}) {
      ASSERT_TRUE(loc.setCurrentLanguage(language));
      const auto text = loc.translate(term);
      // Must come before the next line, which dereferences the result; the assertion leaves the
      // test when the term is missing.
      ASSERT_TRUE(text) << term;
      EXPECT_FALSE(text->empty()) << term << " in " << language;
    }
  }
}

}  // namespace
}  // namespace ardenfall
