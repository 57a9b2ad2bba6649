#pragma once
// Tells the player their statue is being hit, wherever the camera looks: a red banner at the
// top of the screen while the statue has taken damage in the last few seconds, with the
// share of its health left; a tap on the banner brings the camera to the statue. It watches
// the local side's statue and only reads the battle.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace engine::ui {
class Button;
}

namespace ardenfall {

class Statue;

class StatueAlert : public engine::Component {
public:
    // The banner stays this long after the last hit.
    static constexpr float kHoldSeconds = 3.0f;
    static constexpr const char* kTerm = "hud_statue_attacked";
    static constexpr const char* kEnglish = "Your statue is under attack!";

    // The "StatueAlert" component; idempotent.
    static void registerComponents();

    void start() override;
    void update() override;

    bool IsShowing() const;
    // The banner's text: the warning and the health left ("Your statue is under attack! 64%").
    static std::string Text(float health, float maxHealth);

    // Found by name on the object's canvas when it starts ("Banner", "Label").
    engine::ui::Button* banner = nullptr;
    engine::ui::Text* label = nullptr;

private:
    const Statue* watched_ = nullptr;
    float lastHealth_ = 0.0f;
    float lastHitAt_ = 0.0f;
    bool hit_ = false;
    void Show(bool show);
    void BringCameraToStatue() const;
};

}  // namespace ardenfall
