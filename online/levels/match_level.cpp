/*
 * Runs an online match from the engine's frames: it waits for the start, builds the level once,
 * feeds time to the match loop and watches the relay for a stall. Room handling is reached through
 * optional callbacks, so with none set the checks do nothing. Messages and the loading overlay are
 * requested through fields and put on screen later by update(). When the opponent is gone the
 * match turns local and the other side is taken over.
 */
#include "online/levels/match_level.h"

#include <cmath>
#include <cstdio>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/core/battle.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/ports/frontend_port.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/match_config.h"

namespace ardenfall {

namespace {

// Engine frames between the start checks, the relay checks and the time controller's.
constexpr std::int32_t kStartCheckFrames = 200;
constexpr std::int32_t kRelayCheckFrames = 300;
constexpr std::int32_t kTimeControllerFrames = 20;
// Logic frames a match message stays (8 s of match time).
constexpr std::int32_t kMessageFrames = 160;

// "mm:ss" of whole seconds.
std::string Clock(std::int32_t seconds) {
    // A time already past shows as "00:00"; 125 gives "02:05".
    if (seconds < 0) seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

void MatchLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("MatchLevel")) return;
    registry.add<MatchLevel>("MatchLevel")
        .base<Level>()
        .field("levelBacks", &MatchLevel::levelBacks)
        .field("statues", &MatchLevel::statues)
        .field("towerPrefab", &MatchLevel::towerPrefab)
        .field("fogPrefab", &MatchLevel::fogPrefab);
}

MatchLevel* MatchLevel::Current() { return dynamic_cast<MatchLevel*>(Level::Instance); }

std::shared_ptr<const engine::Template> MatchLevel::GetStatue(std::int32_t teamId) const {
    // The layout's statue for the team comes first; the base level's is the fallback when the
    // layout has none.
    if (auto statue = Layout().Statue(teamId)) return statue;
    return Level::GetStatue(teamId);
}

void MatchLevel::LoadBackground() {
    // The choice has to come first, as the base then loads what was chosen.
    Layout().ChooseBackground(*this);
    Level::LoadBackground();
}

void MatchLevel::UpdateWinCondition() {
    const GameController* gc = GameController::Instance;
    // No result is decided before the controller can start.
    if (!gc || !gc->canStart) return;
    Level::UpdateWinCondition();
}

// Just stores the text; the next UpdateMessages() shows it. A second message before then replaces
// the first. The logic frame noted here starts the time it stays up.
void MatchLevel::ShowMessage(const std::string& text) {
    message = text;
    shouldShowMessage = true;
    showMessageFrame = MatchManager::instance().frameid;
}

void MatchLevel::CheckUser() {
    if (MatchManager::instance().mineOffline) {
        if (checkReconnect) checkReconnect();
    } else if (checkUserInGame) {
        checkUserInGame();
    }
}

void MatchLevel::OpponentLeft() {
    MatchManager& match = MatchManager::instance();
    // A repeated report is dropped only when the opponent is marked offline and the match is
    // already local; with one of the two missing, the rest still runs.
    if (match.otherOffline && match.isDebug) return;
    match.otherOffline = true;
    ShowMessage(kOpponentLeft);
    // What is left of the match is played here: the relay has nothing more to bring.
    match.isDebug = true;
    match.canEndGame = true;
    TakeOverOtherSide(match.teamId);
}

void MatchLevel::LeaveForLobby(const char* tip) {
    // The start check can come round again before the new scene is in; the latch limits the tip
    // and the load to one.
    if (leaving_) return;
    leaving_ = true;
    engine::logger("online")->warn("the match did not start: {}", tip);
    if (Tip::Instance) Tip::Instance->PlayAnimayion(tip);
    Frontend().LoadScene("MatchScene");
}

void MatchLevel::WaitForStart(GameController&) {
    if (frame % kStartCheckFrames != 0) return;
    const MatchConfig& config = MatchConfig::instance();
    if (config.shouldGoBack) {
        LeaveForLobby(kNetworkGoBack);
    } else if (MatchManager::instance().isCancelMatchOther) {
        LeaveForLobby(kOtherCancelled);
    } else if (checkGameStart) {
        checkGameStart();
    }
}

void MatchLevel::StartLevel() {
    // Set before the work, so update() builds the tower and fog a single time.
    LoadStarted = true;
    Layout().MakeTowerAndFog();
    if (GameCamera::Instance) GameCamera::Instance->SetUpScrollRect();
}

void MatchLevel::update() {
    Level::update();
    // Counted even before the controller can start, so the periodic checks below run on a beat
    // that began with the level.
    ++frame;
    GameController* gc = GameController::Instance;
    if (!gc || !gc->canStart) return;
    MatchManager& match = MatchManager::instance();
    const MatchConfig& config = MatchConfig::instance();
    // Holds back the level's set-up and the loop until the online match starts. A local match, or
    // one already won or lost, goes straight on.
    if (!match.isDebug && !config.isSatrtFrame && !match.isStart && !gc->win && !gc->lose) {
        WaitForStart(*gc);
        return;
    }
    if (!LoadStarted) StartLevel();
    // The level paces the loop; the engine's own time does not move the battle.
    if (match.isStart) StepMatchLoop(match, engine_clock::UnscaledDeltaTime(), 1.0f, nullptr);
    if (gc->WinningTeam) {
        EndOfGameCheeringAndStatueFall();
        return;
    }
    // If the newest relay frame has not moved in 300 engine frames, the connection or the room is
    // checked. The first look compares with the initial value of lastMaxFrame.
    if (!match.isDebug && frame % kRelayCheckFrames == 0) {
        const std::int32_t newest = match.Relay().max();
        if (newest == lastMaxFrame) CheckUser();
        lastMaxFrame = newest;
    }
    if (frame % kRelayCheckFrames == 0 && !match.mineOffline && config.isSatrtFrame && match.isStart && gc->hud &&
        gc->hud->matchLoading.IsActive()) {
        gc->hud->matchLoading.SetActive(false);
        gc->hud->matchLoading.text = kReconnecting;
    }
    UpdateMessages();
    UpdateLoadingOverlay();
    if (frame % kTimeControllerFrames == 0 && match.shouldOpenTimeController) UpdateTimeController();
}

void MatchLevel::UpdateMessages() {
    const MatchManager& match = MatchManager::instance();
    // A message noted at logic frame 500 is hidden from frame 660. A waiting message blocks the
    // hiding, since it is about to replace the old one.
    if (match.frameid - showMessageFrame >= kMessageFrames && !tutorialMessage.empty() && !shouldShowMessage)
        HideTutorialMessage();
    if (shouldShowMessage) {
        // Cleared as it is used, so the text is shown once per request.
        shouldShowMessage = false;
        ShowTutorialMessage(message, false);
    }
}

void MatchLevel::UpdateLoadingOverlay() {
    const GameController* gc = GameController::Instance;
    Hud* hud = gc ? gc->hud : nullptr;
    if (!hud) return;
    // Acts on changes only: lastShowLoad holds what was last applied. The text is copied when the
    // overlay appears, so a loadingText changed while it is up is not seen until it is next shown.
    // Without a HUD nothing is marked as applied and the request stays open.
    if (shouldShowLoad && !lastShowLoad) {
        hud->matchLoading.text = loadingText;
        if (hud->matchLoading.label) hud->matchLoading.label->text = loadingText;
        hud->matchLoading.SetActive(true);
        lastShowLoad = true;
    } else if (!shouldShowLoad && lastShowLoad) {
        hud->matchLoading.SetActive(false);
        lastShowLoad = false;
    }
}

void MatchLevel::UpdateTimeController() {
    const MatchManager& match = MatchManager::instance();
    const std::int32_t closedFor = match.timeControllerTime;
    const float t = MatchHandle::time();
    const bool closed = t < static_cast<float>(closedFor);
    // Elapsed time is cut to whole seconds: closed until 120 at 54.7 s leaves 66, shown as
    // "01:06". The last second still reads "00:01", and the text is empty once attacks are open.
    attackCountdown = closed ? Clock(closedFor - static_cast<std::int32_t>(std::trunc(t))) + kAttackOpensSuffix : "";
    const GameController* gc = GameController::Instance;
    Hud* hud = gc ? gc->hud : nullptr;
    if (hud) {
        if (hud->attackAtSunsetCanvasGroup) hud->attackAtSunsetCanvasGroup->alpha = openAttack ? 0.0f : 1.0f;
        // openAttack still holds the previous pass's state here, so on the pass that opens attacks
        // the panel gets the empty text first and is hidden further down.
        if (!openAttack) {
            if (hud->attackingAtSunsetPanel) hud->attackingAtSunsetPanel->active = true;
            if (hud->attackingAtSunsetText) hud->attackingAtSunsetText->text = attackCountdown;
        }
    }
    // The button is only the hint: the battle itself refuses attacks while closed.
    if (openAttack && closed) {
        // The button is switched on a change of state, not on each pass.
        openAttack = false;
        if (hud) hud->attackButton.SetShown(false);
    } else if (!openAttack && !closed) {
        openAttack = true;
        if (hud) {
            hud->attackButton.SetShown(true);
            if (hud->attackingAtSunsetPanel) hud->attackingAtSunsetPanel->active = false;
        }
    }
}

}  // namespace ardenfall

