#pragma once
// A value between min and max set by pressing or dragging along the slider; the fill
// image's right edge and the handle follow the value.
#include <functional>
#include <vector>

#include "engine/ui/button.h"

namespace engine::ui {

class Slider : public Selectable {
public:
    explicit Slider(std::string name = "Slider") : Selectable(std::move(name)) {}

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Widget* fillRect = nullptr;    // stretched from the left to the value
    Widget* handleRect = nullptr;  // anchored at the value
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    bool wants(PointerEventType type) const override;
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;
    void layoutChildren() override;

private:
    void set(float v, bool notify);
    void setFromPointer(Vec2 screen);
    float value_ = 0;
};

}  // namespace engine::ui
