#pragma once
// A label that shows one of two texts set in the scene: the Chinese one on a Chinese-only
// channel or under exactly "Chinese (Simplified)", else the English one. Chosen each time
// the component is enabled, so a language change shows the next time the label is.
//
//   {"type": "LangTrans", "fields": {"transText": "Panel/Title",
//                                    "EnglishStr": "Saga", "ChineseStr": "征程"}}
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class LangTrans : public engine::Component {
 public:
  std::string transText;  // path of the text widget in the object's canvas
  std::string EnglishStr;
  std::string ChineseStr;

  // Whether the store channel allows only the Chinese interface. The host bridge sits above
  // this layer, so the game installs the answer; until then no channel is Chinese-only.
  static inline std::function<bool()> channelIsChineseOnly;

  LangTrans() = default;
  LangTrans(const LangTrans& o)
      : Component(o), transText(o.transText), EnglishStr(o.EnglishStr), ChineseStr(o.ChineseStr) {}

  // The text the label shows under the current language and channel.
  const std::string& Chosen() const;

  void onEnable() override;

  static void registerComponent();
};

}  // namespace ardenfall
