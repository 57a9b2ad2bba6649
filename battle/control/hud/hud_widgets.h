#pragma once
// Finding the widgets of a battle panel that carries its own canvas.
#include <string>
#include <string_view>

#include "engine/core/fwd.h"
#include "engine/ui/fwd.h"

namespace ardenfall::hud_widgets {

// The first widget of that name anywhere under `root`, depth first (panels nest their parts).
engine::ui::Widget* FindIn(const engine::ui::Widget& root, std::string_view name);
// The same in the object's canvas; null without one.
engine::ui::Widget* Find(engine::Object& object, std::string_view name);
// Sets the named text widget to the term's text in the interface language (the term itself
// when it has none); nothing without such a widget.
void TranslateLabel(engine::Object& object, std::string_view name, const std::string& term);

}  // namespace ardenfall::hud_widgets
