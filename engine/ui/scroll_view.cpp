#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ScrollView::ScrollView(std::string name) : Widget(std::move(name)) {
    raycastTarget = true;
    viewport_ = &add<Widget>("Viewport");
    viewport_->rect = RectTransform::stretch();
    viewport_->clipChildren = true;
    content_ = &viewport_->add<Widget>("Content");
    // Content hangs from the viewport's top-left, as lists do.
    content_->rect.anchorMin = content_->rect.anchorMax = {0, 1};
    content_->rect.pivot = {0, 1};
    content_->rect.anchoredPosition = {0, 0};
}

Vec2 ScrollView::contentSize() const {
    Rect view = viewport_->canvasRect();
    return content_->rect.size(view);
}

Vec2 ScrollView::viewSize() const {
    Rect v = viewport_->canvasRect();
    return {v.w, v.h};
}

// Content position is its anchored position; with the top-left anchor the allowed range
// is x in [-(content - view), 0] and y in [0, content - view].
Vec2 ScrollView::overshoot(Vec2 p) const {
    Vec2 c = contentSize(), v = viewSize();
    Vec2 free{std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
    Vec2 o;
    if (horizontal) {
        if (p.x > 0) o.x = p.x;
        else if (p.x < -free.x) o.x = p.x + free.x;
    }
    if (vertical) {
        if (p.y < 0) o.y = p.y;
        else if (p.y > free.y) o.y = p.y - free.y;
    }
    return o;
}

void ScrollView::setContentPosition(Vec2 p) {
    if (!horizontal) p.x = content_->rect.anchoredPosition.x;
    if (!vertical) p.y = content_->rect.anchoredPosition.y;
    if (movementType == MovementType::Clamped) p -= overshoot(p);
    content_->rect.anchoredPosition = p;
    // Keep the cached rect current so hit tests in the same frame see the move.
    content_->layout(viewport_->canvasRect());
    Vec2 n = normalizedPosition();
    if (n != previousNormalized_) {
        previousNormalized_ = n;
        auto listeners = onValueChanged;
        for (auto& f : listeners)
            if (f) f(n);
    }
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 c = contentSize(), v = viewSize();
    Vec2 p = content_->rect.anchoredPosition;
    Vec2 n;
    n.x = c.x > v.x ? -p.x / (c.x - v.x) : (p.x < 0 ? 1.0f : 0.0f);
    // y: 0 at the bottom edge shown (content moved fully up), 1 at the top.
    n.y = c.y > v.y ? 1.0f - p.y / (c.y - v.y) : (p.y > 0 ? 0.0f : 1.0f);
    return n;
}

void ScrollView::setNormalizedPosition(Vec2 n) {
    Vec2 c = contentSize(), v = viewSize();
    Vec2 p = content_->rect.anchoredPosition;
    if (c.x > v.x) p.x = -n.x * (c.x - v.x);
    if (c.y > v.y) p.y = (1.0f - n.y) * (c.y - v.y);
    bool h = horizontal, vv = vertical;
    horizontal = vertical = true;  // programmatic moves work on either axis
    setContentPosition(p);
    horizontal = h;
    vertical = vv;
}

bool ScrollView::wants(PointerEventType type) const {
    return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::EndDrag || type == PointerEventType::Down || Widget::wants(type);
}

namespace {
// Rubber band: the further past the edge, the less the content follows.
float rubber(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollView::onPointerEvent(PointerEventType type, PointerEventData& d) {
    float upp = d.canvasUnitsPerPixel;
    switch (type) {
    case PointerEventType::Down: velocity_ = {}; break;
    case PointerEventType::BeginDrag:
        dragging_ = true;
        pointerStart_ = d.position;
        contentStart_ = content_->rect.anchoredPosition;
        lastPosition_ = contentStart_;
        velocity_ = {};
        break;
    case PointerEventType::Drag: {
        if (!dragging_) break;
        Vec2 target = contentStart_ + (d.position - pointerStart_) * upp;
        if (movementType == MovementType::Elastic) {
            Vec2 o = overshoot(target), v = viewSize();
            if (o.x != 0) target.x = target.x - o.x + rubber(o.x, v.x);
            if (o.y != 0) target.y = target.y - o.y + rubber(o.y, v.y);
        }
        setContentPosition(target);
        break;
    }
    case PointerEventType::EndDrag: dragging_ = false; break;
    default: break;
    }
    Widget::onPointerEvent(type, d);
}

void ScrollView::update(float dt) {
    if (dt <= 0) return;
    Vec2 pos = content_->rect.anchoredPosition;
    if (dragging_) {
        // Velocity from the drag, smoothed, so a flick carries on after release.
        Vec2 instant = (pos - lastPosition_) / dt;
        velocity_ = lerp(velocity_, instant, std::min(1.0f, dt * 10));
        lastPosition_ = pos;
        return;
    }
    Vec2 o = overshoot(pos);
    Vec2 next = pos;
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? next.x : next.y;
        float& v = axis == 0 ? velocity_.x : velocity_.y;
        float& sv = axis == 0 ? springVelocity_.x : springVelocity_.y;
        float over = axis == 0 ? o.x : o.y;
        if (movementType == MovementType::Elastic && over != 0) {
            // Critically damped spring back to the edge over about `elasticity` seconds.
            float target = p - over;
            float omega = 2.0f / std::max(elasticity, 1e-3f);
            float x = p - target;
            float e = std::exp(-omega * dt);
            float temp = (sv + omega * x) * dt;
            sv = (sv - omega * temp) * e;
            p = target + (x + temp) * e;
            if (std::fabs(p - target) < 0.01f) { p = target; sv = 0; }
            v = 0;
        } else if (inertia && v != 0) {
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) v = 0;
            p += v * dt;
        } else {
            v = 0;
            sv = 0;
        }
    }
    if (next != pos) setContentPosition(next);
}

}  // namespace engine::ui
