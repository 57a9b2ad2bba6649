#pragma once
// On/off switch with an optional check mark; toggles in a group allow one on at a time.
#include <functional>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/fwd.h"

namespace engine::ui {

class Toggle : public Selectable {
public:
    explicit Toggle(std::string name = "Toggle") : Selectable(std::move(name)) {}
    ~Toggle() override;

    // Shown while on (usually a child check mark).
    Widget* graphic = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_; }

protected:
    void clicked(PointerEventData&) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

// Keeps at most one member on; with allowSwitchOff false, exactly one once any is on.
class ToggleGroup {
public:
    ~ToggleGroup();
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    Toggle* activeToggle() const;
    void setAllTogglesOff();

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void turnedOn(Toggle& t);
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
