// Leaving the battle: the scene of each game type and the settlement on the way out.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/control/game_background_music.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/in_game_shop.h"
#include "battle/control/level.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/team/team.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/widget.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"

namespace ardenfall {

void GameController::LeaveToScene(const std::string& name) {
    engine::logger("battle")->info("leaving the battle for {}", name);
    Frontend().LoadScene(name);
}

// Ends the battle in a fixed order: stop time and sound, choose the next scene, settle an online
// match, then load the scene. The name is only collected on the way, so the settlement runs before
// the load is requested.
void GameController::Quit() {
    if (QvCallback::IsBT() && BTRecordFlag && Publisher().HasScreenRecorder()) {
        // Cleared first, so a second pass through here does not end the recording again.
        BTRecordFlag = false;
        Publisher().ScreenRecordingLogic(ScreenRecording::END);
    }
    Publisher().JugeNetState(1);
    // Freezes scaled time; Restart sets the scale back to 1.
    world().time().setTimeScale(0.0f);
    if (music) music->setEnabled(false);
    for (engine::AudioSource* source : world().findObjectsOfType<engine::AudioSource>()) source->stop();

    MatchManager& match = MatchManager::instance();
    // Without a winner this is false, so leaving an undecided battle takes the same branches as a
    // defeat. The null test also keeps two unset teams from comparing equal.
    const bool won = WinningTeam && WinningTeam == FriendlyTeam;
    std::string scene;
    BattleLevel* level = battle_->level;
    // A match or fight-back overrides the level's own leave rule. With neither a match nor a
    // level, the name stays empty.
    if (match.isOnMatch || match.isFightBack) {
        scene = "MatchScene";
    } else if (level) {
        const GameRules& rules = Modes().Rules(level->GetGameType());
        switch (rules.leave) {
            case GameRules::LeaveRoute::ENDLESS_NIGHT:
                if (won) {
                    // The remainder is 2 on days 2, 5 and 8. The gem test is strict: 101 gems open
                    // the shop, while 100 lead to the armory.
                    if (Modes().EndlessCurrentDay() % 3 == 2 && Progress().Gems() > 100) {
                        scene = "Shop";
                    } else {
                        scene = "Armory";
                        Frontend().SetShopReadyRedirectsToArmory(true);
                    }
                } else {
                    scene = "EndOfGhouls";
                    Frontend().ShowLoadingOverlay();
                    // Closes the lost run and starts a new one before the next scene is loaded.
                    LostEndlessGhouls();
                }
                break;
            // This route loads its own scene, hence the return. The settlement below is not
            // missed, because this branch is reached only when isOnMatch is false.
            case GameRules::LeaveRoute::CAMPAIGN: CampaignProgressToNextScreen(); return;
            case GameRules::LeaveRoute::SCENE: scene = rules.leaveScene; break;
            case GameRules::LeaveRoute::TOURNAMENT_LADDER:
                scene = rules.leaveScene;
                Frontend().ShowLoadingOverlay();
                if (!won) Modes().FinishTournament();
                break;
            case GameRules::LeaveRoute::STAY: break;
        }
    }

    // A fight-back skips the whole settlement: no task points, no sync stop and no EndGame.
    if (match.isOnMatch && !match.isFightBack) {
        // The surrendering player earns no match tasks.
        if (!localSurrender_) {
            OnlinePort& online = Online();
            const OnlineProfile* profile = online.Profile();
            // Team id 1 plays as FriendlyTeam, and every other id as EnemyTeam.
            Team* local = match.teamId == 1 ? FriendlyTeam : EnemyTeam;
            // Scales frameTime down to the unit of the thresholds: 245760 / 4096 gives 60.0.
            const float matchTime = static_cast<float>(match.frameTime) / 4096.0f;
            // A player without a profile is treated as having zero fights.
            for (const auto& [kind, threshold] :
                 online.MatchTasks(profile ? profile->fightTimes : 0, Transport().RoomLevelMode())) {
                // Task kinds not tested below stay unmet and earn nothing.
                bool met = false;
                if (kind == MatchTaskKind::LOSE_IN_TIME) met = matchTime >= static_cast<float>(threshold);
                else if (kind == MatchTaskKind::CONTROLLER_KILL) met = local && local->controllerUnitKill >= threshold;
                // Points add up per task, so three met tasks give 6.
                if (met) Progress().AddUpgradePoints(2);
            }
        }
        if (!match.isDebug) Online().StopSyncFrame();
        match.EndGame(false);
    }
    // An empty name, as with STAY, loads nothing.
    if (!scene.empty()) LeaveToScene(scene);
}

void GameController::CampaignProgressToNextScreen() {
    const bool won = WinningTeam && WinningTeam == FriendlyTeam;
    // Points to spend after a win lead to the armory; everything else back to the map.
    const bool toMap = Progress().IsCampaignFinished() || !won || Progress().UpgradePoints() <= 0;
    LeaveToScene(toMap ? "Map" : "Armory");
}

// When the HUD reports unlocks to show, the battle is not left in this call; without a HUD it
// quits at once.
void GameController::ShowUnlockOrQuit() {
    if (hud && hud->ShowUnitUnlocks()) return;
    Quit();
}

void GameController::Restart() {
    world().time().setTimeScale(1.0f);
    // A missing level, or one that is not a Level, gets only the time scale reset.
    if (auto* level = dynamic_cast<Level*>(battle_->level)) level->Restart();
}

void GameController::LoseRestart() { Restart(); }

// Surrenders the match: tells the other side, settles the score as a loss, leaves through Quit and
// finally charges gems.
void GameController::MatchQuit() {
    MatchManager& match = MatchManager::instance();
    // Debug matches send nothing. A multip match sends MULTIP_LEAVE unless the friend has already
    // surrendered, in which case it sends surrender.
    if (!match.isDebug) Transport().SendMessage(match.isMultip() && !match.friendSurrender ? "MULTIP_LEAVE" : "surrender");
    if (Transport().RoomLevelMode() == LevelMode::DEADLESS) Online().ReloadDeadEndless(match.playerId);
    // Must be set before Quit, which reads it to withhold the match task points.
    localSurrender_ = true;
    if (match.fightBack) {
        match.fightBack->surrender = true;
        match.fightBack->surrenderframe = match.frameid;
        match.fightBack->surrenderTeam = match.teamId;
    }
    // A missing team counts as zero population, so 12 against 20 gives 8.
    const std::int32_t populationGap =
        std::abs((FriendlyTeam ? FriendlyTeam->population : 0) - (EnemyTeam ? EnemyTeam->population : 0));
    Publisher().ReportData(60003, true, 0, true,
                           std::to_string(match.Relay().max() - match.useFrame) + "|" + std::to_string(populationGap));
    OnlinePort& online = Online();
    if (OnlineProfile* profile = online.Profile()) {
        // Kept because the next line overwrites the score; res stores the change, so 1200 falling
        // to 1180 records -20.
        const std::int32_t before = profile->score;
        profile->score = online.SettleAccounts(match.p1.score, match.p2.score, match.teamId, false);
        if (match.fightBack) match.fightBack->res = profile->score - before;
        profile->winRepeatedly = 0;
        online.SaveProfile();
    }
    Quit();
    // Two free surrenders per run of the game; then each costs up to exitGems.
    if (match.canExitTimes <= 0) {
        // Capped by the gems in hand: a price of 50 with 30 gems takes 30, and with none GiveGems
        // is not called.
        const std::int32_t cost = std::min(match.exitGems, Progress().Gems());
        if (cost > 0) Progress().GiveGems(-cost, false, "Gems");
    }
    --match.canExitTimes;
}

// Acts only once the other side is offline. The result follows teamId, where 1 is the id Quit
// pairs with FriendlyTeam.
void GameController::MatchEnd() {
    MatchManager& match = MatchManager::instance();
    if (!match.otherOffline) return;
    if (match.teamId == 1) Win();
    else Lose();
}

// The old run is finished before the new one begins, and the new one is started on NORMAL whatever
// the previous difficulty.
void GameController::LostEndlessGhouls() {
    Modes().FinishEndlessGhouls();
    Modes().StartNewEndlessGhoulsCampaign(static_cast<std::int32_t>(Difficulty::NORMAL));
}

bool GameController::GameStillInProgress() const { return WinningTeam == nullptr; }

// Leaving works only in the first 30 seconds of scene time: 29.9 leaves, 30.0 shows the notice
// instead. It bypasses Quit, so the run is not closed as lost.
void GameController::SaveAndQuitForEndlessGhouls() {
    if (SceneTime() < 30.0f) {
        LeaveToScene("EndlessGhoulsPlay");
        return;
    }
    if (hud && hud->endlessGhoulsCanNotSaveAndQuit) hud->endlessGhoulsCanNotSaveAndQuit->active = true;
}

void GameController::OpenShop() {
    if (inGameShop) inGameShop->OpenShop();
}

void GameController::OnApplicationQuit() {
    // A night abandoned by quitting the app counts as lost.
    BattleLevel* level = battle_->level;
    // The level test comes first because the rules lookup dereferences it. Once a winner is set,
    // nothing is lost here.
    if (level && Modes().Rules(level->GetGameType()).quitLosesNight && GameStillInProgress()) LostEndlessGhouls();
}

}  // namespace ardenfall
