#pragma once
// The eight fields behind LangSpecial's table accessors, as one value. The game keeps one
// process-wide copy; a fresh copy serves only to measure how long building takes.
#include <map>
#include <string>

#include "texts/lang_special.h"

namespace ardenfall {

struct LangSpecialTables {
  std::map<std::string, LangSpecial::PersonalityChineseMessage> personalityTipChineseMsg;
  std::map<std::string, std::string> specialChineseMsg;
  TextTable skinEnhanceType;
  TextTable skinClassName;
  TextTable unitSkinEnhanceType;
  TextTable sagaLevelTip;
  TextTable sagaLevelDesc;
  TextTable sagaLevelDescEnglish;
};

// Builds all eight in declaration order: the two empty maps, then the six tables.
LangSpecialTables BuildLangSpecialTables();

}  // namespace ardenfall
