#include "startup/language_test.h"

#include "texts/lang_special.h"

namespace ardenfall {
namespace {

std::function<std::string()>& LanguageSource() {
  static std::function<std::string()> source;
  return source;
}

}  // namespace

bool LanguageNameIsChinese(std::string_view languageName) {
  return languageName.find("Chinese") != std::string_view::npos;
}

void SetCurrentLanguageSource(std::function<std::string()> source) { LanguageSource() = std::move(source); }

std::string CurrentLanguageName() {
  const auto& source = LanguageSource();
  return source ? source() : std::string();
}

bool LangSpecial::IsChinese() { return LanguageNameIsChinese(CurrentLanguageName()); }

}  // namespace ardenfall
