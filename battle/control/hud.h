#pragma once
// The battle HUD as the match loop drives it: its frame logic, its fixed step, the six
// unit control panels with their on-screen sticks, and the build buttons.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Object;
}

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

// A HUD element's animation state machine, as far as the battle rules drive it: the
// triggers it was given, in order.
class HudAnimator {
public:
    void SetTrigger(std::string_view trigger) { triggers.emplace_back(trigger); }
    std::vector<std::string> triggers;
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
    // The highest a statue's health bar may rise: the world y of this object's lower edge.
    engine::Object* hudBoundary = nullptr;
    float HudBoundaryLowerEdge() const;
    // Play "NotEnough" when a build is refused for gold or for population.
    HudAnimator* goldAnimator = nullptr;
    HudAnimator* populationAnimator = nullptr;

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
