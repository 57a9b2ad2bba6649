#pragma once
// The interface-language test behind LangSpecial::IsChinese: the localisation package's
// current language counts as Chinese when its name contains "Chinese".

#include <string_view>

namespace ardenfall {

bool LanguageNameIsChinese(std::string_view languageName);

}  // namespace ardenfall
