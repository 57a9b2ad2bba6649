#include "texts/lang_special.h"

#include <string_view>

#include "platform/loc/localizer.h"

namespace ardenfall {

namespace {

// The same test as LangSpecial::IsChinese, asked here directly: this layer sits below the
// start-up services that define it.
bool InterfaceIsChinese() {
  return platform::Localizer::global().currentLanguage().find("Chinese") != std::string::npos;
}

struct Phrase {
  std::string_view english;
  std::string_view chinese;
};

// Tested in this order, the first phrase found wins: the longer lines come before the
// shorter ones they contain.
constexpr Phrase kSpawnGroupPhrases[] = {
    {"Enemy reinforcements are about to arrive", "敌方援军即将到达!"},
    {"Enemy reinforcements have arrived", "敌方援军已经到达!"},
    {"Here are some reinforcements", "援军来了!祝你好运!"},
    {"The dead are rising", "亡者正在从地下爬出!"},
    {"Giants are coming", "巨人来了!"},
    {"Archers are coming", "弓箭手来了!"},
    {"reinforcements", "援军来了!"},
};

constexpr std::string_view kExtraPhrase = "We are here to help";
constexpr std::string_view kExtraChinese = "我们来帮你了!";

}  // namespace

std::string LangSpecial::GetExtraTransMsg(const std::string& text) {
  if (!InterfaceIsChinese() || text.find(kExtraPhrase) == std::string::npos) return text;
  return std::string(kExtraChinese);
}

std::string LangSpecial::GetSpawnGroupTransMsg(const std::string& text) {
  if (!InterfaceIsChinese()) return text;
  for (const Phrase& p : kSpawnGroupPhrases)
    if (text.find(p.english) != std::string::npos) return std::string(p.chinese);
  return text;
}

std::string LangSpecial::GetUnlockedOfBattlenum(int battlenum) {
  const std::string n = std::to_string(battlenum);
  if (InterfaceIsChinese()) return "第" + n + "关解锁";
  return "Complete Campaign Level " + n + " to unlock";
}

}  // namespace ardenfall
