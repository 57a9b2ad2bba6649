#include "battle/control/win_menu.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "battle/control/game_controller.h"
#include "battle/control/hud/best_moment.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"

namespace ardenfall {

namespace {

using hud_widgets::Find;

engine::ui::Button* FindButton(engine::Object& object, const char* name) {
    return dynamic_cast<engine::ui::Button*>(Find(object, name));
}

// Buttons reach the controller when pressed: the screen outlives no battle, but the
// controller may already be gone while the scene unloads.
template <class F>
void OnClick(engine::ui::Button* button, F action) {
    if (!button) return;
    button->onClick.push_back([action] {
        if (GameController::Instance) action(*GameController::Instance);
    });
}

}  // namespace

void WinMenu::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<WinMenu>("WinMenu");
    registry.add<DefeatMenu>("DefeatMenu");
    RegisterBestMoment();
}

void WinMenu::awake() { BindWidgets(); }

void WinMenu::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    titleText = Find(o, "Title");
    tournamentModeProfiles = Find(o, "TournamentProfiles");
    endlessBackground = Find(o, "EndlessBackground");
    gemsEndlessText = Find(o, "GemsEndlessText");
    gemsText = Find(o, "GemsText");
    timeText = Find(o, "TimeText");
    gemLandingPad = Find(o, "GemLandingPad");
    gemLandingPadTournament = Find(o, "GemLandingPadTournament");
    winMessageText = Find(o, "WinMessage");
    shareBtn = Find(o, "ShareButton");
    continueButton = FindButton(o, "ContinueButton");
    restartButton = FindButton(o, "RestartButton");
    // Continue shows the units this win unlocked first; the unlock popup leaves afterwards.
    OnClick(continueButton, [](GameController& gc) { gc.ShowUnlockOrQuit(); });
    OnClick(restartButton, [](GameController& gc) { gc.Restart(); });
}

void WinMenu::SetText(engine::ui::Widget* part, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(part)) t->text = text;
}

std::string WinMenu::GetText(const engine::ui::Widget* part) {
    if (const auto* t = dynamic_cast<const engine::ui::Text*>(part)) return t->text;
    return {};
}

void WinMenu::SetActive(engine::ui::Widget* part, bool active) {
    if (part) part->active = active;
}

bool WinMenu::IsActive(const engine::ui::Widget* part) { return part && part->active; }

void DefeatMenu::awake() { BindWidgets(); }

void DefeatMenu::onEnable() {
    BindWidgets();
    GameController* gc = GameController::Instance;
    if (!gc) return;
    // A match's battle runs on match time, which the scene's clock does not follow; the win
    // screen tells that time too.
    const MatchManager& match = MatchManager::instance();
    const std::int32_t seconds =
        match.isOnMatch ? match.frameTime / 4096 : static_cast<std::int32_t>(std::floor(gc->SceneTime()));
    WinMenu::SetText(timeText, GameController::FormatTime(seconds));
}

void DefeatMenu::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    messageText = Find(o, "Message");
    timeText = Find(o, "TimeText");
    retryButton = FindButton(o, "RetryButton");
    quitButton = FindButton(o, "QuitButton");
    OnClick(retryButton, [](GameController& gc) { gc.LoseRestart(); });
    OnClick(quitButton, [](GameController& gc) { gc.Quit(); });
}

}  // namespace ardenfall
