/*
 * Holds a tree of rectangles and the services its elements share: moving children between parents,
 * looking them up, asking ancestors for settings and passing pointer events to callbacks. A parent
 * owns its children through unique_ptr, while parent_ is a plain back pointer that adopt() and
 * release() keep in step. layout() must run before canvasRect_ means anything; screenRect() and
 * hitTest() then derive from it with the scale factor of the canvas found up the tree.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <cassert>

#include "engine/ui/canvas.h"

namespace engine::ui {

void DrawContext::addMesh(const Mesh& m, TextureId texture) {
    // Kept between calls to reuse its storage; the next addMesh() on the same thread overwrites
    // it.
    static thread_local std::vector<Vertex> scratch;
    scratch.resize(m.vertices.size());
    bool seen = false;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        scratch[i] = m.vertices[i];
        scratch[i].position = toPixels(m.vertices[i].position);
        scratch[i].color.a *= alpha;
        seen = seen || scratch[i].color.a > 0;
    }
    // Blending at alpha 0 leaves every pixel as it was (clear hit areas, faded-out panels):
    // the software rasteriser would still walk all of them.
    if (!seen) return;
    batcher.add(texture, BlendMode::Alpha, scratch, m.indices);
}

void Widget::adopt(std::unique_ptr<Widget> child) {
    // A widget has one parent at a time: release() it from the old one before adopting it
    // elsewhere.
    assert(child && child->parent_ == nullptr);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

// Hands ownership to the caller; dropping the result destroys the child and its subtree. Null when
// the widget is not a direct child of this one.
std::unique_ptr<Widget> Widget::release(Widget& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Widget> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

void Widget::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    std::unique_ptr<Widget> self = std::move(*it);
    sib.erase(it);
    // This widget is already out of the list, so index is a position among the others: in A, B, C,
    // moving A to 1 gives B, A, C, and anything from 2 up puts it last.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
}

int Widget::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    return static_cast<int>(it - sib.begin());
}

Widget* Widget::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name != head) continue;
        if (slash == std::string_view::npos) return c.get();
        // The search carries on when this branch lacks the rest, so with two children named A,
        // "A/B" can still be found under the second.
        if (Widget* w = c->find(path.substr(slash + 1))) return w;
    }
    return nullptr;
}

bool Widget::activeInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->active) return false;
    return true;
}

bool Widget::interactableInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->interactable) return false;
    return true;
}

Canvas* Widget::canvas() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (auto* c = dynamic_cast<const Canvas*>(w)) return const_cast<Canvas*>(c);
    return nullptr;
}

Rect Widget::screenRect() const {
    Canvas* c = canvas();
    // Without a canvas above, canvas units count as pixels.
    float s = c ? c->scaleFactor() : 1.0f;
    return {canvasRect_.x * s, canvasRect_.y * s, canvasRect_.w * s, canvasRect_.h * s};
}

bool Widget::hitTest(Vec2 p) const { return screenRect().contains(p); }

bool Widget::wants(PointerEventType type) const {
    switch (type) {
    case PointerEventType::Down: return bool(handlers.onDown);
    case PointerEventType::Up: return bool(handlers.onUp);
    case PointerEventType::Click: return bool(handlers.onClick);
    case PointerEventType::Enter: return bool(handlers.onEnter);
    case PointerEventType::Exit: return bool(handlers.onExit);
    case PointerEventType::BeginDrag: return bool(handlers.onBeginDrag);
    case PointerEventType::Drag: return bool(handlers.onDrag);
    case PointerEventType::EndDrag: return bool(handlers.onEndDrag);
    }
    return false;
}

void Widget::onPointerEvent(PointerEventType type, PointerEventData& d) {
    const std::function<void(PointerEventData&)>* h = nullptr;
    switch (type) {
    case PointerEventType::Down: h = &handlers.onDown; break;
    case PointerEventType::Up: h = &handlers.onUp; break;
    case PointerEventType::Click: h = &handlers.onClick; break;
    case PointerEventType::Enter: h = &handlers.onEnter; break;
    case PointerEventType::Exit: h = &handlers.onExit; break;
    case PointerEventType::BeginDrag: h = &handlers.onBeginDrag; break;
    case PointerEventType::Drag: h = &handlers.onDrag; break;
    case PointerEventType::EndDrag: h = &handlers.onEndDrag; break;
    }
    // An event with no callback is dropped here; calling an empty std::function would throw.
    if (h && *h) (*h)(d);
}

void Widget::layout(const Rect& parentRect) {
    canvasRect_ = rect.compute(parentRect);
    layoutChildren();
    // Children go last: they need this rectangle, and layoutChildren() may just have changed their
    // anchors, as Slider does with its fill and handle.
    for (auto& c : children_) c->layout(canvasRect_);
}

}  // namespace engine::ui
