#include "startup/language_test.h"

#include "platform/loc/localizer.h"
#include "texts/lang_special.h"

namespace ardenfall {

bool LanguageNameIsChinese(std::string_view languageName) {
  return languageName.find("Chinese") != std::string_view::npos;
}

// Read at every call: the channel layer and the language screen switch it at run time.
bool LangSpecial::IsChinese() { return LanguageNameIsChinese(platform::Localizer::global().currentLanguage()); }

}  // namespace ardenfall
