// The online match as the game connects it (the service client's factory is installed with the
// start-up wiring): the service account from the settings, the per-frame drain of the multiplayer hand-over queue, and the battle's
// answers to what the room logic asks of it.
#include "app/root/game_wiring.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "online/match_config.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"

namespace ardenfall {

namespace {

void ApplyOnlineSettings(const platform::Settings& settings) { MatchConfig::settings = settings.multiplayer; }

// Every start's world drains the queue at the start of each frame, ahead of the components'
// updates, so the match level's step sees what arrived.
void DrainEveryFrame(const GameStartOptions&) {
    if (engine::World* world = engine::World::currentOrNull()) world->addFrameHooks(&MatchConfig::instance().DrainHook());
}

OnlineMatchHooks BattleAnswers() {
    OnlineMatchHooks hooks;
    hooks.hasBattleController = [] { return GameController::Instance != nullptr; };
    hooks.showTip = [](const std::string& text) {
        if (Tip::Instance) Tip::Instance->PlayAnimayion(text);
    };
    // Until the online match level shows its own messages, the HUD's notice does.
    hooks.showMessage = [](const std::string& text) {
        GameController* gc = GameController::Instance;
        if (gc && gc->hud) gc->hud->ShowNotice(text, text);
    };
    hooks.loadingOverlay = [](bool shown, const std::string& text) {
        // Said in the log too: a headless device has no overlay to show it on.
        if (shown) engine::logger("online")->warn("match waits: {}", text);
        GameController* gc = GameController::Instance;
        if (!gc || !gc->hud) return;
        gc->hud->matchLoading.SetActive(shown);
        if (shown) gc->hud->matchLoading.text = text;
    };
    hooks.endBattle = [](std::int32_t winningTeam) {
        GameController* gc = GameController::Instance;
        if (!gc) return;
        if (winningTeam == 1) {
            gc->Win();
        } else {
            gc->Lose();
        }
    };
    return hooks;
}

}  // namespace

void InstallGameOnlineWiring() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    MatchConfig::hooks = BattleAnswers();
    AddSettingsHook(ApplyOnlineSettings);
    AddGameStartHook(DrainEveryFrame);
}

}  // namespace ardenfall
