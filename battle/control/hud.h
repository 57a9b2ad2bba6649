#pragma once
// The battle HUD as the match loop drives it: its frame logic, its fixed step, the six
// unit control panels with their on-screen sticks, and the build buttons.
#include <array>

#include "engine/core/component.h"

namespace ardenfall {

class Joystick : public engine::Component {
public:
    // Steers the interface's selected unit while the stick is held.
    virtual void FixedUpdateLogic() {}
};

class Controls : public engine::Component {
public:
    Joystick* joystick = nullptr;
    // Reads the pressed state of the panel's buttons.
    virtual void FixedUpdateLogic() {}
};

class HudUnitButton : public engine::Component {
public:
    virtual void UpdateLogic(bool isInsertFrameAnimation) {}
};

class Hud : public engine::Component {
public:
    static Hud* Instance;

    // Order of the physics pass: sword, miner, archer, spear, mage, giant.
    Controls* zazevovaroControls = nullptr;
    Controls* minerControls = nullptr;
    Controls* archerControls = nullptr;
    Controls* raruzezeControls = nullptr;
    Controls* dorururuControls = nullptr;
    Controls* giantControls = nullptr;
    Controls* currentControls = nullptr;

    void awake() override;
    void onDestroy() override;

    virtual void UpdateLogic() {}
    // The HUD's fixed step.
    virtual void UpdateHud() {}

    std::array<Controls*, 6> ControlPanels() const {
        return {zazevovaroControls, minerControls, archerControls, raruzezeControls, dorururuControls, giantControls};
    }
};

}  // namespace ardenfall
