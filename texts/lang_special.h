#pragma once
// Built-in Chinese and English text tables. The interface-language test belongs to the
// start-up services (startup/language_test.cpp) so every layer can ask it.

namespace ardenfall {

class LangSpecial {
 public:
  // True when the current interface language's name contains "Chinese". Reads the
  // language at every call and keeps nothing.
  static bool IsChinese();
};

}  // namespace ardenfall
