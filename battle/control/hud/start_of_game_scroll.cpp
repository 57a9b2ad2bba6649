#include "battle/control/hud/start_of_game_scroll.h"

#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/ports/modes_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"

namespace ardenfall {

namespace {

// A term without a text shows as itself: level texts are written as their English terms.
std::string Translated(const std::string& term) { return platform::Localizer::global().translate(term, term); }

}  // namespace

void StartOfGameScroll::registerComponents() {
    engine::ComponentRegistry::instance().add<StartOfGameScroll>("StartOfGameScroll");
}

void StartOfGameScroll::awake() {
    BindWidgets();
    // A scroll placed in the battle scene is the HUD's unless the HUD was given one.
    if (Hud* hud = Hud::Instance; hud && !hud->startOfGameScroll) {
        hud->startOfGameScroll = &gameObject();
        hud->startOfGameScrollComponent = this;
    }
}

void StartOfGameScroll::onEnable() {
    // Shown again by the battle's set-up: the level is known by then.
    if (Battle::CurrentLevel() || Level::Instance) Load();
}

void StartOfGameScroll::BindWidgets() {
    engine::Object& o = gameObject();
    title = dynamic_cast<engine::ui::Text*>(hud_widgets::Find(o, "Title"));
    description = dynamic_cast<engine::ui::Text*>(hud_widgets::Find(o, "Description"));
    objective = dynamic_cast<engine::ui::Text*>(hud_widgets::Find(o, "Objective"));
    endlessDeadSurvivorsDisplay = hud_widgets::Find(o, "EndlessDeadSurvivors");
    endlessDeadGold = dynamic_cast<engine::ui::Text*>(hud_widgets::Find(o, "EndlessDeadGold"));
    if (bound_) return;
    if (auto* fight = dynamic_cast<engine::ui::Button*>(hud_widgets::Find(o, "Fight"))) {
        fight->onClick.push_back([this] { Close(); });
        bound_ = true;
    }
}

void StartOfGameScroll::start() { engine::currentTime().setTimeScale(0.0f); }

void StartOfGameScroll::update() {
    // The loading overlay lets time run when the scene is in; the battle still waits here.
    const GameController* gc = GameController::Instance;
    if (!gc || !gc->HasStarted()) engine::currentTime().setTimeScale(0.0f);
}

void StartOfGameScroll::Load() {
    const auto* level = dynamic_cast<const Level*>(Battle::CurrentLevel());
    if (!level) level = Level::Instance;
    if (endlessDeadSurvivorsDisplay)
        endlessDeadSurvivorsDisplay->active = level && Modes().Rules(level->GetGameType()).showsSurvivorsOnScroll;
    hud_widgets::TranslateLabel(gameObject(), "FightLabel", "Fight!");
    if (!level) return;
    if (title) title->text = Translated(level->title);
    if (description) description->text = Translated(level->description);
    if (objective) objective->text = Translated(level->toWin);
}

void StartOfGameScroll::Close() {
    gameObject().setActive(false);
    if (GameController* gc = GameController::Instance; gc && gc->canStart) gc->StartGame();
}

}  // namespace ardenfall
