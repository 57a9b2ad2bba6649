#include "engine/ui/event_system.h"

#include <algorithm>

namespace engine::ui {

Widget* handlerFor(Widget* w, PointerEventType type) {
    for (; w; w = w->parent())
        if (w->wants(type)) return w;
    return nullptr;
}

namespace {
void send(Widget* target, PointerEventType type, PointerEventData& d) {
    if (target) target->onPointerEvent(type, d);
}
bool isAncestorOrSelf(const Widget* maybeAncestor, const Widget* w) {
    for (; w; w = w->parent())
        if (w == maybeAncestor) return true;
    return false;
}
}  // namespace

void EventSystem::addCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void EventSystem::removeCanvas(Canvas& c) {
    std::erase(canvases_, &c);
    if (focused_ && focused_->canvas() == &c) focused_ = nullptr;
    for (auto& [id, p] : pointers_) {
        for (Widget** w : {&p.enterTarget, &p.pressTarget, &p.clickTarget, &p.dragTarget, &p.overUI})
            if (*w && (*w)->canvas() == &c) *w = nullptr;
    }
}

void EventSystem::keyboard(std::string_view typed, bool backspace, bool submit) {
    if (!focused_) return;
    if (!focused_->activeInHierarchy() || !focused_->isFocused()) {
        focused_ = nullptr;
        return;
    }
    focused_->type(typed);
    if (backspace) focused_->backspace();
    if (submit) {
        InputField* f = focused_;
        focused_ = nullptr;
        f->submit();
    }
}

void EventSystem::forget(Widget& widget) {
    if (focused_ && isAncestorOrSelf(&widget, focused_)) focused_ = nullptr;
    for (auto& [id, p] : pointers_)
        for (Widget** w : {&p.enterTarget, &p.pressTarget, &p.clickTarget, &p.dragTarget, &p.overUI})
            if (*w && isAncestorOrSelf(&widget, *w)) *w = nullptr;
}

namespace {
// Highest sorting order first; among equals, the one added last is on top.
std::vector<Canvas*> topFirst(std::vector<Canvas*> order) {
    std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return order;
}
}  // namespace

Widget* EventSystem::raycast(Vec2 position) const {
    for (Canvas* c : topFirst(canvases_)) {
        auto hits = c->raycast(position);
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

std::vector<Widget*> EventSystem::raycastAll(Vec2 position) const {
    std::vector<Widget*> all;
    for (Canvas* c : topFirst(canvases_)) {
        auto hits = c->raycast(position, true);
        all.insert(all.end(), hits.begin(), hits.end());
    }
    return all;
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overUI != nullptr;
}

float EventSystem::unitsPerPixelAt(Widget* w) const {
    Canvas* c = w ? w->canvas() : nullptr;
    return c ? c->unitsPerPixel() : 1.0f;
}

void EventSystem::updateHover(Pointer& p, Widget* hit) {
    p.data.hovered = hit;
    p.overUI = hit;
    Widget* enter = handlerFor(hit, PointerEventType::Enter);
    if (enter == p.enterTarget) return;
    send(p.enterTarget, PointerEventType::Exit, p.data);
    p.enterTarget = enter;
    send(p.enterTarget, PointerEventType::Enter, p.data);
}

void EventSystem::pointerDown(int id, Vec2 pos, float time) {
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    p.data.pressPosition = pos;
    p.data.dragging = false;
    Widget* hit = raycast(pos);
    updateHover(p, hit);
    // Pressing anywhere but the text box being edited ends its edit.
    if (focused_ && !isAncestorOrSelf(focused_, hit)) {
        InputField* f = focused_;
        focused_ = nullptr;
        f->deactivate();
    }
    p.down = true;
    p.data.canvasUnitsPerPixel = unitsPerPixelAt(hit);
    p.pressTarget = handlerFor(hit, PointerEventType::Down);
    p.clickTarget = handlerFor(hit, PointerEventType::Click);
    p.dragTarget = handlerFor(hit, PointerEventType::BeginDrag);
    p.data.pressed = p.pressTarget ? p.pressTarget : p.clickTarget;
    // Double taps: the same element pressed again soon counts up.
    if (p.data.pressed && time - p.data.clickTime < 0.3f && p.data.clickCount > 0) ++p.data.clickCount;
    else p.data.clickCount = 1;
    send(p.pressTarget, PointerEventType::Down, p.data);
}

void EventSystem::pointerMove(int id, Vec2 pos) {
    Pointer& p = pointers_[id];
    p.data.pointerId = id;
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    updateHover(p, raycast(pos));
    if (!p.down) return;
    if (!p.data.dragging && p.dragTarget && (pos - p.data.pressPosition).length() >= dragThreshold) {
        p.data.dragging = true;
        p.data.canvasUnitsPerPixel = unitsPerPixelAt(p.dragTarget);
        PointerEventData begin = p.data;
        begin.position = p.data.pressPosition;  // the drag starts where the press was
        send(p.dragTarget, PointerEventType::BeginDrag, begin);
        // Dragging something other than what was pressed (a button inside a scroll view)
        // releases the press without a click.
        if (p.pressTarget && p.pressTarget != p.dragTarget) {
            send(p.pressTarget, PointerEventType::Up, p.data);
            p.pressTarget = nullptr;
            p.clickTarget = nullptr;
        }
    }
    if (p.data.dragging && p.dragTarget) send(p.dragTarget, PointerEventType::Drag, p.data);
}

void EventSystem::pointerUp(int id, Vec2 pos, float time) {
    Pointer& p = pointers_[id];
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    Widget* hit = raycast(pos);
    send(p.pressTarget, PointerEventType::Up, p.data);
    Widget* clickUnder = handlerFor(hit, PointerEventType::Click);
    if (p.clickTarget && clickUnder == p.clickTarget) {
        p.data.clickTime = time;
        send(p.clickTarget, PointerEventType::Click, p.data);
        if (auto* field = dynamic_cast<InputField*>(p.clickTarget); field && field->isFocused()) focused_ = field;
    }
    if (p.data.dragging && p.dragTarget) send(p.dragTarget, PointerEventType::EndDrag, p.data);
    p.data.dragging = false;
    p.down = false;
    p.pressTarget = p.clickTarget = p.dragTarget = nullptr;
    p.data.pressed = nullptr;
    // A finger that lifts leaves; the mouse stays where it is.
    if (id >= 0) {
        send(p.enterTarget, PointerEventType::Exit, p.data);
        p.enterTarget = nullptr;
        p.overUI = hit;
    } else {
        updateHover(p, hit);
    }
}

void EventSystem::pointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    send(p.pressTarget, PointerEventType::Up, p.data);
    if (p.data.dragging && p.dragTarget) send(p.dragTarget, PointerEventType::EndDrag, p.data);
    send(p.enterTarget, PointerEventType::Exit, p.data);
    pointers_.erase(it);
}

}  // namespace engine::ui
