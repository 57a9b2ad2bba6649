#pragma once
// Built-in Chinese and English texts for game content whose own data is English only: skin
// enhancements and classes, saga descriptions, titles and objectives, spawn-group, gift and
// endless-ghoul messages, month names, and the tournament opponents' Chinese lines. The
// interface-language test belongs to the start-up services (startup/language_test.cpp) so
// every layer can ask it; the lookups here apply the same rule themselves.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/text_table.h"

namespace ardenfall {

class LangSpecial {
 public:
  // One persona's Chinese texts. An absent list (no value) and an empty one differ: the
  // persona getters hand back whichever the record holds.
  using Lines = std::optional<std::vector<std::string>>;
  struct PersonalityChineseMessage {
    std::string id;
    std::string name;
    std::string description;
    std::string warningMessage;
    Lines startOfBattle;
    Lines whenUsingGlobalSpells;
    Lines aiHasAdvantage;
    Lines aiHasJustLostAFairBitOfStatueHealth;
    Lines aiWon;
    Lines aiLost;
  };

  // The persona kinds by member name, in value order (FILLER first, then PLAYER, the 24
  // named personas and FILLER1..FILLER18): the keys of the persona map.
  static const std::vector<std::string_view>& PersonaTypeNames();

  // The tables, built together on the first use of any of them and never changed after.
  static std::map<std::string, PersonalityChineseMessage>& PersonalityTipChineseMsg();
  static const std::map<std::string, std::string>& SpecialChineseMsg();
  static const TextTable& SkinEnhanceType();       // 20 × 4: key, English, Chinese, value
  static const TextTable& SkinClassName();         // 8 × 2: class word, Chinese name
  static const TextTable& UnitSkinEnhanceType();   // 48 × 2: skin id, enhancement numbers
  static const TextTable& SagaLevelTip();          // 57 × 2: English hint, Chinese hint
  static const TextTable& SagaLevelDesc();         // 408 × 2: level name, Chinese text
  static const TextTable& SagaLevelDescEnglish();  // 308 × 2: level name, English text

  // True when the current interface language's name contains "Chinese". Reads the
  // language at every call and keeps nothing.
  static bool IsChinese();

  // The substring lookups: in a Chinese interface, the Chinese text of the first key of the
  // operation's list that the text contains; otherwise (or without a match) the text itself.
  static std::string GetGhoulsNameTrans(const std::string& ghoulsname);  // no match: a fixed name
  static std::string GetExtraTransMsg(const std::string& msg);
  static std::string GetSpawnGroupTransMsg(const std::string& msg);
  static std::string GetSagaLevelTitle(const std::string& title);
  static std::string GetGiftTransMsg(const std::string& msg);
  // A saga objective by the words it contains (sunset before sunrise, then night, statue).
  static std::string GetSagaLevelObjectTransMsg(const std::string& msg);

  // The texts of a skin's enhancements, one per enhancement, in the interface language; a
  // skin without a row gives the Classic entry.
  static std::vector<std::string> GetSkinEnhanceTypeDesc(const std::string& skinname);
  // The Chinese class name of a skin title by the first class word it contains.
  static std::string GetTranslateOfSkinClass(const std::string& skinclassname);
  // The saga level's description in the interface language; "" when the table has none.
  static std::string GetSagaLevelDescTransMsg(const std::string& levelidx);
  // The month's term in the current language, upper-cased; another number as its digits.
  static std::string GetMonthTrans(int monthid);
  // What a closed mode says: the campaign level to complete first.
  static std::string GetUnlockedOfBattlenum(int battlenum);

  // Makes sure the tables exist (the end of the start-up preload).
  static void GetNeedTransMsgConf();
  // Clears the persona map and fills it again, one entry per persona kind but FILLER.
  static void InitPersonalityTipChineseMsg();

 private:
  static void InitPersonalityTipChineseMsg(const std::string& id);
};

}  // namespace ardenfall
