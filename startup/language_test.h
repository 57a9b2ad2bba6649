#pragma once
// The interface-language test behind LangSpecial::IsChinese.

#include <functional>
#include <string>
#include <string_view>

namespace ardenfall {

// "Chinese (Simplified)" and any other name containing "Chinese".
bool LanguageNameIsChinese(std::string_view languageName);

// Where the current interface language's name comes from (the localisation package).
// Until one is installed the name is "" (not Chinese).
void SetCurrentLanguageSource(std::function<std::string()> source);
std::string CurrentLanguageName();

}  // namespace ardenfall
