#include <gtest/gtest.h>

#include "startup/language_test.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

TEST(LanguageTest, ChineseIsAnyNameContainingChinese) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Chinese (Simplified)", true}, {"Chinese (Traditional)", true}, {"Chinese", true},
      {"Simplified Chinese", true},   {"English", false},             {"", false},
      {"chinese", false},             {"Japanese", false}};
  for (const auto& [name, chinese] : cases) {
    EXPECT_EQ(LanguageNameIsChinese(name), chinese) << name;
    SetCurrentLanguageSource([n = name] { return n; });
    EXPECT_EQ(LangSpecial::IsChinese(), chinese) << name;
  }
  SetCurrentLanguageSource({});
}

TEST(LanguageTest, ReadsTheLanguageAtEveryCall) {
  std::string current = "English";
  SetCurrentLanguageSource([&] { return current; });
  EXPECT_FALSE(LangSpecial::IsChinese());
  current = "Chinese (Simplified)";
  EXPECT_TRUE(LangSpecial::IsChinese());
  SetCurrentLanguageSource({});
  EXPECT_FALSE(LangSpecial::IsChinese());  // no localisation installed: not Chinese
}

}  // namespace
}  // namespace ardenfall
