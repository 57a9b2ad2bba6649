#pragma once
// The battle HUD's side of the match loop. Each logic frame the loop calls the HUD and
// the build buttons; each fixed step every active unit control panel (its stick first)
// and then the HUD. These steps do nothing here. What the battle rules use is the bound
// that statue and tower bars stay under, and the animators a refused build triggers.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/match/logic_frame_listener.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class Joystick : public engine::Component {
public:
    // Called each fixed step while its panel is active; does nothing here.
    virtual void FixedUpdateLogic() {}
};

class Controls : public engine::Component {
public:
    Joystick* joystick = nullptr;
    // Called each fixed step while the panel is active, after its stick; does nothing here.
    virtual void FixedUpdateLogic() {}
};

// The match loop steps it each logic frame (false) and each rendered frame of a match (true);
// that does nothing here.
class HudUnitButton : public LogicFrameListener {};

// A HUD element's animation state machine, as far as the battle rules drive it: the
// triggers it was given, in order.
class HudAnimator {
public:
    void SetTrigger(std::string_view trigger) { triggers.emplace_back(trigger); }
    std::vector<std::string> triggers;
};

// A HUD panel with one label: the panel's object (shown or hidden) and the label's text.
struct HudPanel {
    engine::Object* object = nullptr;
    std::string text;
    // Nothing without an object.
    void SetActive(bool active) const;
    bool IsActive() const;
};

// A stance button of the HUD: its object and the animator that plays on it.
struct HudStanceButton {
    engine::Object* object = nullptr;
    engine::Component* animator = nullptr;
};

class Hud : public engine::Component {
public:
    static Hud* Instance;

    // The start-of-battle scroll; closing it starts an offline battle.
    engine::Object* startOfGameScroll = nullptr;
    // The level's goal, shown by the battle controller.
    HudPanel levelObjective;
    // The waiting panel of online matches.
    HudPanel matchLoading;
    // The spell bar.
    engine::Object* inventoryHud = nullptr;
    // The stance buttons a match mirrors for the right-hand side.
    HudStanceButton attackButton;
    HudStanceButton towerAttackButton;
    HudStanceButton garrisonButton;
    engine::Object* pauseMenu = nullptr;
    // Blocks the pause menu (tutorials).
    bool disablePauseMenu = false;

    // The fixed step visits them in this order: sword, miner, archer, spear, mage, giant.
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
    // A build refused for gold or for population triggers "NotEnough" on one of these.
    HudAnimator* goldAnimator = nullptr;
    HudAnimator* populationAnimator = nullptr;

    // The "Hud" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void onDestroy() override;

    // The HUD's logic frame and its refresh once the battle is prepared; both do nothing here.
    virtual void UpdateLogic() {}
    virtual void UpdateHud() {}
    // Fills the start-of-battle scroll from the level; nothing here.
    virtual void LoadStartOfGameScroll() {}

    std::array<Controls*, 6> ControlPanels() const {
        return {zazevovaroControls, minerControls, archerControls, raruzezeControls, dorururuControls, giantControls};
    }
};

}  // namespace ardenfall
