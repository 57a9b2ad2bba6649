#pragma once
// A clickable image: tints itself normal / highlighted / pressed / disabled and calls
// its click listeners when a press is released over it.
#include <functional>
#include <vector>

#include "engine/ui/image.h"

namespace engine::ui {

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// State shared by pressable controls.
class Selectable : public Image {
public:
    using Image::Image;
    ColorBlock colors;
    // The colour the control shows now (its own colour times the state's tint).
    Color stateTint() const;
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return hovered_; }

    bool wants(PointerEventType type) const override;
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;
    void draw(DrawContext& ctx) override;

protected:
    virtual void clicked(PointerEventData&) {}

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

class Button : public Selectable {
public:
    explicit Button(std::string name = "Button") : Selectable(std::move(name)) {}
    std::vector<std::function<void()>> onClick;

protected:
    void clicked(PointerEventData&) override;
};

}  // namespace engine::ui
