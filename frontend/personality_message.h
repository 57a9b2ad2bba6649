#pragma once
// The tournament opponent's greeting over the battle: the opponent's picture (the child of
// `personalityImages` named after the opponent, in any letter case) with its words. It waits
// while the HUD's tutorial message is up (its contents hidden meanwhile) and goes by itself
// 5 s after that. Widgets are named by path in the object's canvas.
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class PersonalityMessage : public engine::Component {
public:
    static constexpr float kSecondsShown = 5.0f;

    std::string personalityImages = "PersonalityImages";
    std::string contents = "Contents";
    float t = 0.0f;  // seconds shown while no tutorial message is up

    PersonalityMessage() = default;
    PersonalityMessage(const PersonalityMessage& o)
        : Component(o), personalityImages(o.personalityImages), contents(o.contents) {}

    // The lower-case name of the battle's opponent ("" without one).
    static std::string OpponentKey();

    void onEnable() override;
    void update() override;

    static void registerComponent();
};

}  // namespace ardenfall
