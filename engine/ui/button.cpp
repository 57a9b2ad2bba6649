#include "engine/ui/button.h"

namespace engine::ui {

Color Selectable::stateTint() const {
    if (!interactableInHierarchy()) return colors.disabled;
    if (pressed_) return colors.pressed;
    if (hovered_) return colors.highlighted;
    return colors.normal;
}

bool Selectable::wants(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Down:
    case PointerEventType::Up:
    case PointerEventType::Click:
    case PointerEventType::Enter:
    case PointerEventType::Exit: return true;
    default: return Widget::wants(type);
    }
}

void Selectable::onPointerEvent(PointerEventType type, PointerEventData& d) {
    switch (type) {
    case PointerEventType::Down: pressed_ = interactableInHierarchy(); break;
    case PointerEventType::Up: pressed_ = false; break;
    case PointerEventType::Enter: hovered_ = true; break;
    case PointerEventType::Exit: hovered_ = false; break;
    case PointerEventType::Click:
        if (interactableInHierarchy()) clicked(d);
        break;
    default: break;
    }
    Widget::onPointerEvent(type, d);
}

void Selectable::draw(DrawContext& ctx) {
    Color own = color;
    color = own * stateTint();
    Image::draw(ctx);
    color = own;
}

void Button::clicked(PointerEventData&) {
    // Copy: a listener may add or remove listeners.
    auto listeners = onClick;
    for (auto& f : listeners)
        if (f) f();
}

}  // namespace engine::ui
