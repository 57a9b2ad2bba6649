/*
 * Ties widget pointer events to component behaviour, with each component finding its widgets by
 * path. The press behaviour only notes down and up in a flag, and its per-frame update turns that
 * flag into a position. The passthrough component resolves a layer widget and a set of canvases,
 * then points the layer's handlers at its router, which raycasts those canvases anew for each
 * event and hands the event to what it finds. The installed handlers capture `this`, so a
 * component has to live as long as the widget can still call them.
 */
#include "frontend/pointer_behaviours.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "frontend/interface_animation.h"

namespace ardenfall {

namespace {

using engine::ui::PointerEventData;
using engine::ui::PointerEventType;
using engine::ui::Widget;

// The first button in `w` or below it, inactive ones included.
engine::ui::Button* FirstButton(Widget* w) {
    // Null in gives null out, so a failed widget lookup can be passed straight in. The widget
    // itself is tested before its children, and the search goes depth first.
    if (!w) return nullptr;
    if (auto* b = dynamic_cast<engine::ui::Button*>(w)) return b;
    for (const auto& child : w->children())
        if (auto* b = FirstButton(child.get())) return b;
    return nullptr;
}

// Looks at the widget and then downwards, never at its parents. A hit on a scroll view therefore
// yields that view and not one nested inside it.
engine::ui::ScrollView* FirstScrollView(Widget* w) {
    if (!w) return nullptr;
    if (auto* s = dynamic_cast<engine::ui::ScrollView*>(w)) return s;
    for (const auto& child : w->children())
        if (auto* s = FirstScrollView(child.get())) return s;
    return nullptr;
}

// A widget counts as within itself. A null `root` matches nothing, because the loop ends before
// `w` becomes null.
bool Within(const Widget* w, const Widget* root) {
    for (; w; w = w->parent())
        if (w == root) return true;
    return false;
}

// Adds a handler in front of whatever the widget had.
void Chain(std::function<void(PointerEventData&)>& slot, std::function<void(PointerEventData&)> first) {
    // The old handler is moved out before the slot is overwritten; the new lambda then owns it.
    auto before = std::move(slot);
    slot = [first = std::move(first), before = std::move(before)](PointerEventData& d) {
        first(d);
        // The slot may have been empty, and calling an empty std::function throws.
        if (before) before(d);
    };
}

}  // namespace

// ------------------------------------------------------------------- IfPressedMoveDown

void IfPressedMoveDown::awake() {
    Widget* pressed = FindTargetWidget(*this, target);
    // A target without a button leaves this null, and Apply then never sinks the face.
    _button = FirstButton(pressed);
    moveDown = moveDownPath.empty() ? pressed : FindTargetWidget(*this, moveDownPath);
    if (pressed) {
        // Chained rather than assigned, so that handlers the widget already had still run, after
        // the flag is set.
        Chain(pressed->handlers.onDown, [this](PointerEventData&) { OnPointerDown(); });
        Chain(pressed->handlers.onUp, [this](PointerEventData&) { OnPointerUp(); });
    }
}

void IfPressedMoveDown::start() {
    // The rest position has to be taken before the first Apply moves the face. Apply computes from
    // it each time, so the offset does not add up over frames.
    if (moveDown) _originalPosition = moveDown->rect.anchoredPosition;
}

void IfPressedMoveDown::Apply() {
    if (!moveDown) return;
    // Tested every frame, so a button that stops being interactable while held rises again. With a
    // rest y of 10 and the default 2.5, the face sits at 7.5 while held and at 10 otherwise.
    const bool sink = buttonPressed && _button && _button->interactableInHierarchy();
    moveDown->rect.anchoredPosition =
        sink ? engine::Vec2{_originalPosition.x, _originalPosition.y - amountToMoveDown} : _originalPosition;
}

// ------------------------------------------------------------------- EventPassthrough

bool RaycastComparer::operator()(const PassthroughHit& a, const PassthroughHit& b) const {
    // For hits from CollectHits the layer and distance are all 0, so sorting order, depth and
    // index decide. The index differs for each hit and settles every tie, which matters because
    // std::sort does not keep equal elements in order.
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// The result refers to the router's own buffer and holds only until the next call, which clears
// it.
const std::vector<PassthroughHit>& PassthroughRouter::CollectHits(engine::Vec2 position) {
    hits_.clear();
    for (engine::ui::Canvas* canvas : raycasters) {
        if (!canvas) continue;
        const std::vector<Widget*> found = canvas->raycast(position, true);
        const int count = static_cast<int>(found.size());
        // Three hits on one canvas get depths 3, 2 and 1, so the topmost sorts first.
        for (int i = 0; i < count; ++i) {
            // Without this skip the layer would be found as a hit of its own, and OnDrag would
            // call the layer's drag handler, which leads back into OnDrag.
            if (layer && Within(found[i], layer)) continue;
            // The canvas lists its topmost hit first: it is the deepest in draw order.
            hits_.push_back({found[i], 0, canvas->sortingOrder, count - i, 0.0f, static_cast<int>(hits_.size())});
        }
    }
    std::sort(hits_.begin(), hits_.end(), EventPassthrough::s_RaycastComparer);
    return hits_;
}

void PassthroughRouter::OnPointerDown(PointerEventData& data) {
    for (const auto& hit : CollectHits(data.position)) {
        auto* button = dynamic_cast<engine::ui::Button*>(hit.widget);
        // A button that is not interactable does not stop the press: the search goes on to the
        // next hit below it.
        if (!button || !button->interactableInHierarchy()) continue;
        button->onPointerEvent(PointerEventType::Down, data);
        return;
    }
}

void PassthroughRouter::OnPointerUp(PointerEventData& data) {
    // The hits are collected again at the current position, so the release goes to a button under
    // the pointer now, not to a remembered one.
    for (const auto& hit : CollectHits(data.position)) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(hit.widget)) {
            button->onPointerEvent(PointerEventType::Up, data);
            return;
        }
    }
}

void PassthroughRouter::OnPointerClick(PointerEventData& data) {
    for (const auto& hit : CollectHits(data.position)) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(hit.widget)) {
            button->onPointerEvent(PointerEventType::Click, data);
            return;
        }
    }
}

void PassthroughRouter::OnBeginDrag(PointerEventData& data) {
    for (const auto& hit : CollectHits(data.position)) {
        if (auto* scroll = FirstScrollView(hit.widget)) {
            scroll->onPointerEvent(PointerEventType::BeginDrag, data);
            return;
        }
    }
}

void PassthroughRouter::OnDrag(PointerEventData& data) {
    // A scroll view under one hit may also be under another: each one moves once.
    std::vector<engine::ui::ScrollView*> moved;
    for (const auto& hit : CollectHits(data.position)) {
        // Runs for each hit, ahead of the duplicate test. If two hits share one scroll view, both
        // handlers run but the view gets a single Drag.
        if (hit.widget->handlers.onDrag) hit.widget->handlers.onDrag(data);
        auto* scroll = FirstScrollView(hit.widget);
        if (!scroll || std::find(moved.begin(), moved.end(), scroll) != moved.end()) continue;
        moved.push_back(scroll);
        scroll->onPointerEvent(PointerEventType::Drag, data);
    }
    // A dragged pointer is no tap.
    data.dragging = true;
}

void PassthroughRouter::OnEndDrag(PointerEventData& data) {
    // Same guard as in OnDrag: a view reached through two hits gets one EndDrag.
    std::vector<engine::ui::ScrollView*> ended;
    for (const auto& hit : CollectHits(data.position)) {
        auto* scroll = FirstScrollView(hit.widget);
        if (!scroll || std::find(ended.begin(), ended.end(), scroll) != ended.end()) continue;
        ended.push_back(scroll);
        scroll->onPointerEvent(PointerEventType::EndDrag, data);
    }
}

void EventPassthrough::awake() {
    for (const std::string& path : raycasterPaths) {
        engine::Object* o = path.empty() ? nullptr : FindSceneObject(*this, path);
        raycasters.push_back(o ? o->getComponent<engine::ui::CanvasComponent>() : nullptr);
    }
    // Drops the entries left null by an empty path, an object that was not found or an object
    // without a canvas.
    std::erase(raycasters, nullptr);
    router.layer = FindTargetWidget(*this, target);
}

void EventPassthrough::onEnable() {
    // Rebuilt from scratch, so enabling the component again does not list a canvas twice, which
    // would double its hits.
    router.raycasters.clear();
    for (auto* c : raycasters)
        if (c) router.raycasters.push_back(&c->canvas());
    Widget* layer = router.layer;
    // After the first enabling the click handler found here is the one set below, so the handlers
    // go in once while the canvas list above is still refreshed.
    if (!layer || layer->handlers.onClick) return;
    layer->raycastTarget = true;
    layer->handlers.onDown = [this](PointerEventData& d) { router.OnPointerDown(d); };
    layer->handlers.onUp = [this](PointerEventData& d) { router.OnPointerUp(d); };
    layer->handlers.onClick = [this](PointerEventData& d) { router.OnPointerClick(d); };
    layer->handlers.onBeginDrag = [this](PointerEventData& d) { router.OnBeginDrag(d); };
    layer->handlers.onDrag = [this](PointerEventData& d) { router.OnDrag(d); };
    layer->handlers.onEndDrag = [this](PointerEventData& d) { router.OnEndDrag(d); };
}

// ------------------------------------------------------------------- LinkButton

void LinkButton::start() {
    // The address is the setting; this edition opens nothing.
    url = settingUrl;
    if (auto* button = FirstButton(FindTargetWidget(*this, target))) button->onClick.push_back([] {});
}

// The field names "moveDown" and "raycasters" are bound to the path strings, not to the pointer
// members of the same name, which awake fills from those paths.
void RegisterPointerBehaviours() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<IfPressedMoveDown>("IfPressedMoveDown")
        .field("target", &IfPressedMoveDown::target)
        .field("moveDown", &IfPressedMoveDown::moveDownPath)
        .field("amountToMoveDown", &IfPressedMoveDown::amountToMoveDown);
    registry.add<EventPassthrough>("EventPassthrough")
        .field("raycasters", &EventPassthrough::raycasterPaths)
        .field("target", &EventPassthrough::target);
    registry.add<LinkButton>("LinkButton").field("target", &LinkButton::target);
}

}  // namespace ardenfall
