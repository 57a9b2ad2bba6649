/*
 * Finds widgets by name with one recursive walk under the other two helpers; a missing canvas or
 * name gives null, and a label is then left alone.
 */
#include "battle/control/hud/hud_widgets.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"

namespace ardenfall::hud_widgets {

engine::ui::Widget* FindIn(const engine::ui::Widget& root, std::string_view name) {
    for (const auto& child : root.children()) {
        // A child is tested before its subtree, so among duplicates one nested in an earlier
        // sibling beats a later direct child.
        if (child->name == name) return child.get();
        if (auto* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

engine::ui::Widget* Find(engine::Object& object, std::string_view name) {
    auto* canvas = object.getComponent<engine::ui::CanvasComponent>();
    return canvas ? FindIn(canvas->canvas(), name) : nullptr;
}

void TranslateLabel(engine::Object& object, std::string_view name, const std::string& term) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(Find(object, name)))
        label->text = platform::Localizer::global().translate(term, term);
}

}  // namespace ardenfall::hud_widgets
