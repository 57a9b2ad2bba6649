/*
 * Checks the language-name match as a plain string rule, then through the shared localizer, where
 * LangSpecial::IsChinese answers from whichever language is current at the moment of the call.
 */
#include <gtest/gtest.h>

#include "platform/loc/localizer.h"
#include "startup/language_test.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

TEST(LanguageTest, ChineseIsAnyNameContainingChinese) {
  // The match is case-sensitive and ignores position: "Simplified Chinese" passes although the
  // word comes last, while "chinese" and the empty name fail.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Chinese (Simplified)", true}, {"Chinese (Traditional)", true}, {"Chinese", true},
      {"Simplified Chinese", true},   {"English", false},             {"", false},
      {"chinese", false},             {"Japanese", false}};
  for (const auto& [name, chinese] : cases) EXPECT_EQ(LanguageNameIsChinese(name), chinese) << name;
}

TEST(LanguageTest, FollowsTheCurrentInterfaceLanguageAtEveryCall) {
  auto& loc = platform::Localizer::global();
  // The localizer is global, so it is emptied before the first check and again at the end; a table
  // left by another test would break the nothing-loaded case.
  loc.clear();
  EXPECT_FALSE(LangSpecial::IsChinese());  // nothing loaded: no language, not Chinese
  const char* table = R"json({"languages": ["English", "Chinese (Simplified)", "Chinese (Traditional)"],
      "terms": {"Normal": {"English": "Normal", "Chinese (Simplified)": "普通"}}})json";
  ASSERT_TRUE(loc.loadTable(table, "test").ok());
  EXPECT_FALSE(LangSpecial::IsChinese());  // the first language until one is chosen
  ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
  EXPECT_TRUE(LangSpecial::IsChinese());
  ASSERT_TRUE(loc.setCurrentLanguage("English"));
  EXPECT_FALSE(LangSpecial::IsChinese());
  ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Traditional)"));
  EXPECT_TRUE(LangSpecial::IsChinese());
  loc.clear();
}

}  // namespace
}  // namespace ardenfall
