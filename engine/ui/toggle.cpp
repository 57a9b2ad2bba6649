/*
 * Flips a value on click and, inside a group, keeps the other members off. Toggle::set() is where
 * isOn_ changes; on turning on it calls ToggleGroup::turnedOn(), which switches the others off
 * through the same set(). Toggle and group hold plain pointers to each other, and each destructor
 * clears the other's side, so either may be destroyed first.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

Toggle::~Toggle() { setGroup(nullptr); }

void Toggle::setGroup(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) group_->remove(*this);
    group_ = g;
    if (group_) {
        group_->add(*this);
        if (isOn_) group_->turnedOn(*this);
    }
}

void Toggle::set(bool on, bool notify) {
    // With switching off disallowed, the active member refuses to go off, so clicking it again
    // does nothing.
    if (!on && isOn_ && group_ && !group_->allowSwitchOff && group_->activeToggle() == this) return;
    if (on == isOn_) return;
    isOn_ = on;
    if (graphic) graphic->active = on;
    // The others go off, and tell their listeners, before this toggle's own listeners run.
    if (on && group_) group_->turnedOn(*this);
    if (notify) {
        auto listeners = onValueChanged;
        for (auto& f : listeners)
            if (f) f(on);
    }
}

void Toggle::clicked(PointerEventData&) { setIsOn(!isOn_); }

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles_) t->setIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) { std::erase(toggles_, &t); }

void ToggleGroup::turnedOn(Toggle& on) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // let the others go off
    for (Toggle* t : toggles_)
        if (t != &on && t->isOn()) t->setIsOn(false);
    allowSwitchOff = keep;
}

}  // namespace engine::ui
