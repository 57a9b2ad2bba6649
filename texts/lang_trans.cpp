/*
 * Fills a text widget with one of two strings from scene data. Enabling the component finds the
 * widget and copies in whatever Chosen picks from the channel hook and the current language.
 */
#include "texts/lang_trans.h"

#include "engine/core/component_registry.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"

namespace ardenfall {

const std::string& LangTrans::Chosen() const {
  // An exact name, unlike the lookups' test: "Chinese (Traditional)" reads English here.
  const bool chinese = (channelIsChineseOnly && channelIsChineseOnly()) ||
                       platform::Localizer::global().currentLanguage() == "Chinese (Simplified)";
  return chinese ? ChineseStr : EnglishStr;
}

void LangTrans::onEnable() {
  // With no canvas, an empty path or no matching text widget, the pointer is null and the label
  // stays as it was.
  auto* canvas = getComponent<engine::ui::CanvasComponent>();
  auto* text = canvas && !transText.empty() ? canvas->canvas().findAs<engine::ui::Text>(transText) : nullptr;
  if (!text) return;
  text->text = Chosen();
}

void LangTrans::registerComponent() {
  engine::ComponentRegistry::instance()
      .add<LangTrans>("LangTrans")
      .field("transText", &LangTrans::transText)
      .field("EnglishStr", &LangTrans::EnglishStr)
      .field("ChineseStr", &LangTrans::ChineseStr);
}

}  // namespace ardenfall
