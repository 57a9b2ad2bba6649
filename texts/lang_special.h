#pragma once
// Built-in Chinese and English text tables. The interface-language test belongs to the
// start-up services (startup/language_test.cpp) so every layer can ask it.
#include <string>

namespace ardenfall {

class LangSpecial {
 public:
  // True when the current interface language's name contains "Chinese". Reads the
  // language at every call and keeps nothing.
  static bool IsChinese();

  // The player's own desperation line in Chinese when the interface is Chinese; else the
  // text unchanged.
  static std::string GetExtraTransMsg(const std::string& text);
  // A spawn group's warning or arrival line: in a Chinese interface, the fixed Chinese text
  // of the first English phrase of the table the text contains; else the text unchanged.
  static std::string GetSpawnGroupTransMsg(const std::string& text);
  // What a closed mode says: the campaign level to complete first.
  static std::string GetUnlockedOfBattlenum(int battlenum);
  // Builds the Chinese texts of the AI personalities (again at every call).
  static void InitPersonalityTipChineseMsg();
  // Makes sure the built-in text tables are built.
  static void GetNeedTransMsgConf();
};

}  // namespace ardenfall
