#pragma once
// A content panel moved by dragging inside a clipping viewport: carries on after release
// with inertia, and springs back elastically (or stops at the edge when clamped).
#include <functional>
#include <vector>

#include "engine/ui/widget.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Widget {
public:
    explicit ScrollView(std::string name = "ScrollView");

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds the spring takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of velocity kept after one second
    std::vector<std::function<void(Vec2)>> onValueChanged;

    Widget& viewport() { return *viewport_; }
    Widget& content() { return *content_; }

    // Canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    // 0..1 on each axis: 0 shows the content's left/bottom edge, 1 its right/top edge.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

    void stopMovement() { velocity_ = {}; }

    bool wants(PointerEventType type) const override;
    void onPointerEvent(PointerEventType type, PointerEventData& data) override;
    void update(float unscaledDt) override;

private:
    // How far the content sits outside its allowed range (0 inside).
    Vec2 overshoot(Vec2 contentPosition) const;
    void setContentPosition(Vec2 p);
    Vec2 contentSize() const;
    Vec2 viewSize() const;

    Widget* viewport_;
    Widget* content_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    Vec2 velocity_;
    Vec2 springVelocity_;
    Vec2 lastPosition_;
    Vec2 previousNormalized_{-1, -1};
};

}  // namespace engine::ui
