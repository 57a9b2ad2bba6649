/*
 * Picks the opponent's picture when the object is enabled, then counts its time on screen in
 * update and deactivates the object at the end. Enabling it again during a battle starts the count
 * afresh, while a visible tutorial message holds the count where it is.
 */
#include "frontend/personality_message.h"

#include <algorithm>
#include <cctype>

#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/ai/personality.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"

namespace ardenfall {

namespace {

std::string Lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool TutorialMessageShown() {
    return Hud::Instance && Hud::Instance->tutorialMessage && Hud::Instance->tutorialMessage->activeInHierarchy();
}

}  // namespace

std::string PersonalityMessage::OpponentKey() {
    if (!Level::Instance || !Level::Instance->personality) return "";
    return Lower(Level::Instance->personality->name);
}

void PersonalityMessage::onEnable() {
    // Without a level the pictures and the count stay as they were.
    if (!Level::Instance) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (engine::ui::Widget* images = canvas ? canvas->canvas().find(personalityImages) : nullptr) {
        const std::string key = OpponentKey();
        for (const auto& picture : images->children()) picture->active = Lower(picture->name) == key;
    }
    t = 0.0f;
}

void PersonalityMessage::update() {
    const bool tutorial = TutorialMessageShown();
    // This runs before the early return, so the contents are hidden while the tutorial shows and
    // come back in the first frame after it.
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>())
        if (engine::ui::Widget* c = canvas->canvas().find(contents)) c->active = !tutorial;
    if (tutorial) return;
    t += engine::World::current().time().deltaTime();
    if (t > kSecondsShown) gameObject().setActive(false);
}

void PersonalityMessage::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<PersonalityMessage>("PersonalityMessage")
        .field("personalityImages", &PersonalityMessage::personalityImages)
        .field("contents", &PersonalityMessage::contents);
}

}  // namespace ardenfall
