// The end of a battle: the winner, the statue's fall and the result step of each game type.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/ai/personality.h"
#include "battle/control/user_interface.h"
#include "battle/control/win_menu.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "battle/ports/social_port.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "platform/loc/localizer.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/cache/pools.h"
#include "startup/effects/effect_markers.h"
#include "texts/lang_special.h"

namespace ardenfall {

namespace {

// Each value other than HARD and INSANE falls to "NORMAL", so the result is never null. The name
// becomes part of the stored best-time key, so changing one of these strings would orphan the
// times saved under it.
const char* DifficultyName(Difficulty d) {
    switch (d) {
        case Difficulty::HARD: return "HARD";
        case Difficulty::INSANE: return "INSANE";
        default: return "NORMAL";
    }
}

// HARD on map level 7 gives "totalTime_HARD_7". WinCampaign both writes and sums its times through
// this function, so the two sides always agree on the key.
std::string BestTimeKey(Difficulty d, std::int32_t mapLevel) {
    return std::string("totalTime_") + DifficultyName(d) + "_" + std::to_string(mapLevel);
}

// What first reaching a campaign map level unlocks.
struct CampaignUnlock {
    // NONE means the level unlocks nothing, and WinCampaign then skips the whole unlock block.
    UnitType unit = UnitType::NONE;
    // Whether the unit is also appended to the online teams. Some units are unlocked without this.
    bool addToOnlineTeams = false;
    // The unit the armory is told to show. It can differ from the unlocked one.
    UnitType highlight = UnitType::NONE;
};

// Levels without a case, such as 3, 5, 7 and 12, return the default value, whose unit is NONE.
CampaignUnlock UnlockOfMapLevel(std::int32_t mapLevel) {
    switch (mapLevel) {
        // The first win gives swords, but the armory points at the archer that comes next.
        case 1: return {UnitType::ZAZEVOVARO, true, UnitType::ARCHER};
        case 2: return {UnitType::ARCHER, true, UnitType::ARCHER};
        case 4: return {UnitType::RARUZEZE, true, UnitType::RARUZEZE};
        case 6: return {UnitType::DORURURU, true, UnitType::DORURURU};
        case 8: return {UnitType::NOKTARIS, false, UnitType::NOKTARIS};
        case 9: return {UnitType::GIANT, true, UnitType::GIANT};
        case 10: return {UnitType::VESPARO, false, UnitType::VESPARO};
        case 11: return {UnitType::ZOMBIE_RISER, false, UnitType::ZOMBIE_RISER};
        default: return {};
    }
}

void HideWidget(engine::ui::Widget* w) { WinMenu::SetActive(w, false); }

// A null object is skipped, so a result screen that ResultScreen could not find is simply not
// shown.
void SetObjectActive(engine::Object* o, bool active) {
    if (o) o->setActive(active);
}

// The archer tutorial variant of campaign level 3 is the template the loader last fetched.
bool IsRodurivuTutorial() {
    const auto& stored = LevelLoader::LevelTemplate();
    // The name is searched for the text rather than compared, so a prefix or suffix around it
    // still matches. Without a stored template the answer is false.
    return stored && stored->name().find("Level3RodurivuTutorial") != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- end of the battle

void GameController::Win() {
    // Win and Lose share this flag, so whichever runs first decides the battle and a later call of
    // either does nothing.
    if (hasEnded) return;
    ForceCancleCycle();
    // Cleared before the result step, which sets the gems once the mode has worked them out. A
    // step that leaves early therefore reports 0 and not the amount of an earlier battle.
    rewardgems() = 0;
    tulprocess() = 0.1f;
    // Must come before StatueFall, which finds the losing side through WinningTeam.
    WinningTeam = FriendlyTeam;
    StatueFall();
    hasEnded = true;
    if (Personality* opponent = SpeakingOpponent()) opponent->Say(opponent->GetaiLost());
    MatchManager& match = MatchManager::instance();
    if (match.isOnMatch) {
        // The wait for the online result is counted in frames from here: an end taken at frame
        // 1000 is due at about frame 1060. A wall-clock timer, as in the offline branch, would not
        // follow the match's frames.
        startFrameid = frameid;
        // The left side (team 1) won; the device playing it wins, and so does one whose
        // opponent dropped out before the match was settled.
        if (match.teamId != -1 || (match.otherOffline && !match.isEndGame)) win = true;
        else lose = true;
    } else {
        invoke([this] { DelayedWin(); }, 3.0f, "DelayedWin");
    }
}

void GameController::Lose() {
    if (hasEnded) return;
    ForceCancleCycle();
    // As in Win, the winner has to be set before StatueFall reads it.
    WinningTeam = EnemyTeam;
    StatueFall();
    hasEnded = true;
    // The tournament opponent has won: one of its victory lines, not its defeat lines.
    if (Personality* opponent = SpeakingOpponent()) opponent->Say(opponent->GetaiWon());
    MatchManager& match = MatchManager::instance();
    if (match.isOnMatch) {
        startFrameid = frameid;
        // The mirror of the test in Win. Here team 1 has lost, so a device with teamId -1 gets a
        // win, while one with teamId 1 gets a loss unless its opponent went offline before the
        // match was settled.
        if (match.teamId != 1 || (match.otherOffline && !match.isEndGame)) win = true;
        else lose = true;
    } else {
        invoke([this] { DelayedLose(); }, 3.0f, "DelayedLose");
    }
}

void GameController::StatueFall() {
    BattleLevel* level = battle_->level;
    // Some game types keep the player's statue standing after a defeat. The rule is only asked
    // when the enemy has won, so an enemy statue falls in every type. Without a level the rule is
    // skipped and the fall goes ahead.
    if (WinningTeam && WinningTeam == EnemyTeam && level &&
        Modes().Rules(level->GetGameType()).playerStatueStandsOnLoss)
        return;
    // The loser is reached through the winner's enemyTeam link. With no winner, no opposing team
    // or no statue there is nothing to topple.
    Team* loser = WinningTeam ? WinningTeam->enemyTeam : nullptr;
    if (!loser || !loser->statue) return;
    Statue* statue = loser->statue;
    engine::Object* effect = Pools::GetEffect("StatueDeath");
    // The fall needs the effect object, so without one the statue is left untouched.
    if (!effect) return;
    engine::Object& statueObject = statue->gameObject();
    // The effect takes its height and depth from the statue's object but its x from the body
    // centre, which need not lie on the object's origin.
    const engine::Vec3 at = statueObject.transform().position();
    float x = statue->BodyCentre(nullptr).x;
    // Both statues share a template name in mirrored levels; the friendly win nudges the
    // effect so it does not sit on the camera's edge.
    if (WinningTeam == FriendlyTeam && FriendlyTeam && FriendlyTeam->statue &&
        statueObject.name() == FriendlyTeam->statue->gameObject().name())
        x += 1.0f;
    effect->transform().setPosition({x, at.y, at.z});
    // The layer is chosen from the same y as the position, so the effect is sorted at the height
    // where the statue stood.
    RenderLayer::SetRenderLayer(effect, at.y);
    auto* marker = effect->getComponent<StatueDeath>();
    // Hanging the statue under the effect's statueParent makes it move with the effect. This is
    // done only while both objects are active in the scene and the marker names a parent;
    // otherwise the effect is placed but the statue keeps its own parent.
    if (statueObject.activeInHierarchy() && effect->activeInHierarchy() && marker && marker->statueParent)
        statueObject.transform().setParent(&marker->statueParent->transform());
}

// ---------------------------------------------------------------- result steps

float GameController::SceneTime() const { return world().time().time() - sceneLoadedAt; }

void GameController::DelayedWin() {
    // The flag is cleared before the recorder is told to stop, so one recording is ended once.
    // DelayedLose does the same for a lost battle.
    if (QvCallback::IsBT() && BTRecordFlag && Publisher().HasScreenRecorder()) {
        BTRecordFlag = false;
        Publisher().ScreenRecordingLogic(ScreenRecording::END);
    }
    if (UserInterface::instance) UserInterface::instance->UnitSelected(nullptr);
    ShowBattleEndQvBeforHit(1);
    ReportBattleState(1);
    // The panel is brought back to its common layout before a mode's step runs, because the steps
    // only switch on or off what differs for them.
    WinMenu* panel = PrepareWinMenu();
    BattleLevel* level = battle_->level;
    // Without a level there is no game type, so no rules to choose a step by. The battle has been
    // reported by now, but nothing is paid and no screen opens.
    if (!level) return;
    // What a win pays (progress, gems, stars, rewards) lands in one commit, whatever the mode.
    ProgressOneCommit together;
    using Step = GameRules::WinStep;
    // The rules of the game type choose the step, so a new type can reuse an existing one. The
    // panel may be null: the campaign, tower and match steps then return at once, while the
    // mission, tournament and endless steps guard their panel work and carry on.
    switch (Modes().Rules(level->GetGameType()).win) {
        case Step::CAMPAIGN: WinCampaign(panel); break;
        case Step::MISSION: WinMission(panel); break;
        case Step::TOURNAMENT: WinTournament(panel); break;
        case Step::ENDLESS_GHOULS: WinEndlessGhouls(panel); break;
        case Step::TOWER: WinTower(panel); break;
        case Step::MATCH: WinMatch(panel); break;
        case Step::NONE: break;
    }
}

engine::Object* GameController::ResultScreen(ResultScreenKind kind) const {
    if (hud) {
        engine::Object* set = kind == ResultScreenKind::Win      ? hud->winScreen
                              : kind == ResultScreenKind::Defeat ? hud->defeatScreen
                                                                 : hud->endlessGhoulsDefeatScreen;
        // A screen named by the HUD wins over the search by name below.
        if (set) return set;
    }
    // The scene's screens stay inactive until shown; without the HUD's fields they are found
    // by their panels.
    const char* name = kind == ResultScreenKind::Win      ? "WinScreen"
                       : kind == ResultScreenKind::Defeat ? "DefeatScreen"
                                                          : "EndlessGhoulsDefeatScreen";
    // The win screen is recognised by its WinMenu. Both defeat screens carry a DefeatMenu, so only
    // the object's name tells those two apart.
    if (kind == ResultScreenKind::Win) {
        for (WinMenu* m : world().findObjectsOfType<WinMenu>(true))
            if (m->gameObject().name() == name) return &m->gameObject();
    } else {
        for (DefeatMenu* m : world().findObjectsOfType<DefeatMenu>(true))
            if (m->gameObject().name() == name) return &m->gameObject();
    }
    // Null is a valid answer, which ShowScreen accepts.
    return nullptr;
}

WinMenu* GameController::PrepareWinMenu() {
    if (!hud) return nullptr;
    // The HUD's own panel comes first; failing that, the panel is taken from the win screen's
    // object, which also covers a HUD with no winMenu set.
    WinMenu* panel = hud->winMenu;
    if (!panel)
        if (engine::Object* screen = ResultScreen(ResultScreenKind::Win)) panel = screen->getComponent<WinMenu>();
    if (!panel) return nullptr;
    // A screen that has never been shown has not woken yet.
    panel->BindWidgets();
    // These widgets belong to particular modes and start hidden. WinEndlessGhouls switches its
    // three back on, so this reset has to come before the mode's step.
    HideWidget(hud->personalityMessage);
    HideWidget(panel->endlessBackground);
    HideWidget(panel->gemsEndlessText);
    HideWidget(panel->gemLandingPadTournament);
    return panel;
}

namespace {

// The result screen comes up over a frozen battle.
void ShowScreen(engine::Object* screen) { SetObjectActive(screen, true); }

}  // namespace

void GameController::WinCampaign(WinMenu* panel) {
    // The panel is a precondition for the whole step: without it no time, unlock or progress is
    // recorded.
    if (!panel) return;
    // The level, its first reward, the play time, the gems and the stars: one commit, so a
    // kill on the way never keeps the level without what it paid.
    ProgressOneCommit together;
    // The exact time goes into the best-time record and the campaign times. The floored one serves
    // the gems, the stars and the text, so 95.8 s is shown as "01:35".
    const float t = SceneTime();
    const std::int32_t seconds = static_cast<std::int32_t>(std::floor(t));
    const Difficulty difficulty = Progress().CampaignDifficulty();
    // Read once, before CampaignNextLevel moves the campaign on, so the time key, the unlock and
    // the gems all refer to the level just won.
    const std::int32_t mapLevel = Progress().CampaignMapLevelSelected();
    OnlinePort& online = Online();

    // Best time of this level and difficulty.
    const std::string key = BestTimeKey(difficulty, mapLevel);
    double best = 0.0;
    bool newBest = false;
    // A level without a stored time always counts as a new best. An equal time does not: with 95.0
    // stored, 94.9 replaces it and 95.0 leaves it alone.
    if (!online.GetBestTime(key, best) || t < best) {
        online.SetBestTime(key, t);
        newBest = true;
    }
    online.SaveProfile();

    // The campaign ranking counts only once every level has a normal-difficulty time.
    double last = 0.0;
    // The new time has been stored by now, so it takes part in the sum. Asking for level 12 first
    // avoids the loop for players who have not reached the end; the value read into `last` is not
    // used.
    if (difficulty == Difficulty::NORMAL && newBest && mapLevel <= 12 &&
        online.GetBestTime(BestTimeKey(Difficulty::NORMAL, 12), last)) {
        std::int64_t sum = 0;
        std::int32_t present = 0;
        for (std::int32_t l = 1; l <= 12; ++l) {
            double v = 0.0;
            // The first gap ends the loop with `present` below 12, so a partial sum is never sent.
            if (!online.GetBestTime(BestTimeKey(Difficulty::NORMAL, l), v)) break;
            // Each time loses its fraction before it is added: 95.8 and 60.9 count as 95 + 60 =
            // 155, not 156.
            sum += static_cast<std::int64_t>(v);
            ++present;
        }
        if (present == 12) {
            const OnlineProfile* profile = online.Profile();
            Social().ChangeServerData(14, profile ? profile->userId : std::string(),
                                      nlohmann::json{{"rankType", "totalTime"}, {"singleRankData", sum}});
        }
    }

    // Units unlocked by reaching this map level for the first time.
    if (mapLevel > online.MaxLevel()) {
        online.SetMaxLevel(mapLevel);
        online.SaveProfile();
        // Reset first, so a level that unlocks nothing does not leave the armory pointing at an
        // earlier unit.
        online.SetShouldShowInArmory(UnitType::NONE);
        const CampaignUnlock unlock = UnlockOfMapLevel(mapLevel);
        if (unlock.unit != UnitType::NONE) {
            // A unit already in state 9, the state this branch sets, was handled before. Skipping
            // it keeps the unit from being added to the online teams twice.
            if (Progress().GetUnitUnlockedState(unlock.unit) != 9) {
                Progress().UpdateUnitUnlockedState(unlock.unit, 9);
                online.SetShouldShowInArmory(unlock.highlight);
                if (unlock.addToOnlineTeams) online.AddUnitIntoTeamAtLast(unlock.unit);
            } else {
                // On level 1 the armory still points at the next unit even if the unlocked one was
                // already owned. On other levels there is nothing new to show.
                online.SetShouldShowInArmory(mapLevel == 1 ? unlock.highlight : UnitType::NONE);
            }
        }
        // The save above held only the new maximum level. The armory hint and the teams have
        // changed since, so both are saved here.
        online.SaveProfile();
        online.SaveUnitsTeam();
    }

    WinMenu::SetActive(panel->titleText, true);
    WinMenu::SetActive(panel->tournamentModeProfiles, false);
    if (IsRodurivuTutorial()) Progress().SetHasRodurivuTutorial(true);
    Progress().CampaignNextLevel();
    if (!Progress().IsCampaignFinished()) {
        Progress().AddCampaignTime(t);
        Progress().AddCampaignTotalTime(t);
    }
    world().time().setTimeScale(0.0f);
    DisableAllHudElementsFromCanvases();
    ShowScreen(ResultScreen(ResultScreenKind::Win));
    // The first-clear flag was fixed at start-up. Asking IsFirstTime() here, after the campaign
    // has moved on, could give a different answer.
    rewardgems() = Progress().GenerateGems(GameType::CAMPAIGN, mapLevel, seconds, difficulty, _isfirst());
    Progress().SaveCampaign();

    const std::int32_t stars = Progress().GetLevelRewardStar(seconds, difficulty, _isfirst());
    auto* level = dynamic_cast<Level*>(battle_->level);
    // At 0.9 completion the normal screen is filled in, and so it is at 1.0 when this difficulty
    // had been finished before. Only 1.0 without an earlier finish goes on to the closing scene.
    if (Progress().CompletionPercentage() < 1.0f || Progress().HaveFinishedCampaignMode(difficulty)) {
        Progress().AwardStars(stars);
        WinMenu::SetText(panel->timeText, FormatTime(seconds));
        // The win message is a member of Level, so a battle level of another kind leaves the
        // panel's text as it is.
        if (level) WinMenu::SetText(panel->winMessageText, Localize(level->winMessage));
        StartFadeOut();
    } else {
        // The campaign was just completed at this difficulty: its own screen follows.
        Progress().AwardStars(stars);
        Progress().ReportCampaignCompleteAnalyticsAndLeaderboards();
        Progress().SaveCampaign();
        LeaveToScene("EndOfGame");
    }
    // Covers the stars, which both branches award after the earlier save.
    Progress().SaveCampaign();
}

void GameController::WinMission(WinMenu* panel) {
    ModesPort& modes = Modes();
    if (!modes.HasMissionsController()) return;
    ModesPort::SagaLevelResult result;
    // This call completes the level in the missions mode and fills `result`. When it returns
    // false, or there is no missions controller, the step ends without rewards or a screen.
    if (!modes.MissionLevelCompleted(result)) return;
    // The stars depend on the mode's own verdict, so a completed level can still pay none.
    if (result.shouldGiveLevelReward) Progress().AwardStars(result.stars);
    const std::int32_t seconds = static_cast<std::int32_t>(std::floor(SceneTime()));
    const Difficulty difficulty = Progress().CampaignDifficulty();
    world().time().setTimeScale(0.0f);
    DisableAllHudElementsFromCanvases();
    ShowScreen(ResultScreen(ResultScreenKind::Win));
    rewardgems() = Progress().GenerateGems(GameType::SAGA, 1, seconds, difficulty, _isfirst());
    Progress().SaveCampaign();
    // Only the texts need the panel. The stars, gems and save above happen without it.
    if (panel) {
        WinMenu::SetText(panel->timeText, FormatTime(seconds));
        WinMenu::SetText(panel->winMessageText, LangSpecial::IsChinese() ? "干得不错!" : "Well done!");
    }
    // Comes after the last SaveCampaign of this step but still inside the commit opened by
    // DelayedWin.
    Progress().UnlockSagaFinish(modes.MissionFinishedLevelnum());
}

void GameController::WinTournament(WinMenu* panel) {
    auto* level = dynamic_cast<Level*>(battle_->level);
    Personality* opponent = level ? level->personality : nullptr;
    if (panel && panel->tournamentModeProfiles) {
        // Both names are lowered before they are compared, so "Alpha" finds a portrait called
        // "alpha". The cast to unsigned char is needed because tolower is undefined for negative
        // values.
        std::string wanted = opponent ? opponent->name : std::string();
        for (auto& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& child : panel->tournamentModeProfiles->children()) {
            std::string n = child->name;
            for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Exactly the portraits with the opponent's name stay visible. Without an opponent all
            // of them are hidden.
            child->active = opponent && n == wanted;
        }
    }
    ModesPort& modes = Modes();
    // The round must advance before HasWonTournament is asked, so that the final victory earns the
    // tournament's stars and not those of a single level.
    modes.TournamentProgressToNextRound();
    Progress().AwardStars(modes.HasWonTournament() ? Progress().StarsForWinningTournament()
                                                   : Progress().StarsForTournamentLevel());
    DisableAllHudElementsFromCanvases();
    world().time().setTimeScale(0.0f);
    ShowScreen(ResultScreen(ResultScreenKind::Win));
    // Time already stands still here, so this reading and the later one in TournamentLevelTime
    // give the same second.
    const std::int32_t seconds = static_cast<std::int32_t>(std::floor(SceneTime()));
    rewardgems() = Progress().GenerateGems(GameType::TOURNAMENT, 1, seconds, Progress().CampaignDifficulty(), _isfirst());
    Progress().SaveCampaign();
    if (panel) {
        // The opponent's portrait takes the place of the title.
        WinMenu::SetActive(panel->titleText, false);
        WinMenu::SetActive(panel->tournamentModeProfiles, true);
        WinMenu::SetText(panel->timeText, TournamentLevelTime());
        if (opponent) WinMenu::SetText(panel->winMessageText, PersonalityLostMessage());
        StartFadeOut();
    }
}

void GameController::WinEndlessGhouls(WinMenu* panel) {
    const std::int32_t seconds = static_cast<std::int32_t>(std::floor(SceneTime()));
    const Difficulty difficulty = Progress().CampaignDifficulty();
    Progress().AwardStars(Progress().GetLevelRewardStar(seconds, difficulty, _isfirst()));
    if (panel) {
        // This mode shows its own background, gem text and gem landing pad in place of the common
        // ones, and reverses what PrepareWinMenu hid.
        WinMenu::SetActive(panel->endlessBackground, true);
        WinMenu::SetActive(panel->gemsEndlessText, true);
        WinMenu::SetActive(panel->gemsText, false);
        WinMenu::SetActive(panel->timeText, false);
        WinMenu::SetActive(panel->gemLandingPad, false);
        WinMenu::SetActive(panel->gemLandingPadTournament, true);
        WinMenu::SetActive(panel->tournamentModeProfiles, false);
    }
    DisableAllHudElementsFromCanvases();
    Progress().AddUpgradePoints(2);
    Progress().SaveCampaign();
    world().time().setTimeScale(0.0f);
    ShowScreen(ResultScreen(ResultScreenKind::Win));
    rewardgems() = Progress().GenerateGems(GameType::ENDLESS_GHOULS, 1, seconds, difficulty, _isfirst());
    // The gems were generated after the previous save, so the campaign is saved again.
    Progress().SaveCampaign();
    if (panel) {
        ModesPort& modes = Modes();
        // Tonight's kills are the running total less the total before this night: 130 now and 100
        // before gives 30.
        const std::int32_t tonight = modes.EndlessZombiesKilled() - modes.EndlessZombiesKilledBefore();
        WinMenu::SetText(panel->winMessageText, std::to_string(tonight) + " " + Localize("ghouls_killed_this_night") +
                                                    "\n" + std::to_string(modes.EndlessZombiesKilled()) + " " +
                                                    Localize("ghouls_killed_total"));
        WinMenu::SetActive(panel->titleText, false);
        WinMenu::SetText(panel->timeText, FormatTime(seconds));
        StartFadeOut();
    }
}

void GameController::WinTower(WinMenu* panel) {
    if (!panel) return;
    const float t = SceneTime();
    const std::int32_t seconds = static_cast<std::int32_t>(std::floor(t));
    const Difficulty difficulty = Progress().CampaignDifficulty();
    const std::int32_t mapLevel = Progress().CampaignMapLevelSelected();
    WinMenu::SetActive(panel->titleText, true);
    WinMenu::SetActive(panel->tournamentModeProfiles, false);
    // Read once before it can change, since both tests below must see the tower's progress from
    // before this win.
    const std::int32_t finished = Progress().TowerFinishedLevelnum();
    if (finished < Modes().TowerMaxLevelNum()) {
        Progress().AddCampaignTime(t);
        Progress().AddCampaignTotalTime(t);
    }
    // Only the level right after the last finished one advances the tower. With 7 finished,
    // winning level 8 pays 2 upgrade points and raises the number to 8; replaying level 5 does
    // neither.
    if (mapLevel == finished + 1) {
        Progress().AddUpgradePoints(2);
        Progress().SetTowerFinishedLevelnum(finished + 1);
    }
    DisableAllHudElementsFromCanvases();
    rewardgems() = Progress().GenerateGems(GameType::TOWER, mapLevel, seconds, difficulty, _isfirst());
    world().time().setTimeScale(0.0f);
    ShowScreen(ResultScreen(ResultScreenKind::Win));
    WinMenu::SetText(panel->gemsText, std::to_string(rewardgems()));
    Progress().AwardStars(Progress().GetLevelRewardStar(seconds, difficulty, _isfirst()));
    WinMenu::SetText(panel->timeText, FormatTime(seconds));
    if (auto* level = dynamic_cast<Level*>(battle_->level))
        WinMenu::SetText(panel->winMessageText, Localize(level->winMessage));
    StartFadeOut();
    Progress().SaveCampaign();
}

void GameController::WinMatch(WinMenu* panel) {
    if (!panel) return;
    MatchManager& match = MatchManager::instance();
    const std::int32_t seconds = static_cast<std::int32_t>(std::floor(SceneTime()));
    const Difficulty difficulty = Progress().CampaignDifficulty();
    WinMenu::SetActive(panel->titleText, true);
    WinMenu::SetActive(panel->tournamentModeProfiles, false);
    DisableAllHudElementsFromCanvases();
    rewardgems() = Progress().GenerateGems(GameType::MATCH, Progress().CampaignMapLevelSelected(), seconds, difficulty,
                                         _isfirst());
    world().time().setTimeScale(0.0f);
    ShowScreen(ResultScreen(ResultScreenKind::Win));
    Progress().AwardStars(Progress().GetLevelRewardStar(seconds, difficulty, _isfirst()));

    // The replay may be missing, and the shown time is then "00:00". The panel shows the replay's
    // game time, while gems and stars are worked out from the scene time.
    FightBack* replay = match.fightBack.get();
    const std::int32_t gameTime = replay ? replay->gameTime : 0;
    WinMenu::SetText(panel->timeText, FormatTime(gameTime));
    // A surrender takes precedence over a lost connection in the message. The flag is cleared once
    // used, so it is not taken for a surrender in a later match.
    if (match.surrender) {
        match.surrender = false;
        WinMenu::SetText(panel->winMessageText, "对手投降");
    } else if (match.otherOffline) {
        WinMenu::SetText(panel->winMessageText, "对手逃跑");
    } else {
        WinMenu::SetText(panel->winMessageText, "战胜对手");
    }

    const std::int32_t minimum = Publisher().FightBackTime();
    // A minimum of 0 turns the upload off. Otherwise the minimum itself is enough: with 60, a
    // match of 60 is sent and one of 59 is not.
    if (replay && minimum != 0 && gameTime >= minimum) {
        const nlohmann::json info{{"p1", replay->p1},
                                  {"p2", replay->p2},
                                  {"map", replay->map},
                                  {"gameTime", replay->gameTime},
                                  {"surrender", replay->surrender},
                                  {"surrenderframe", replay->surrenderframe},
                                  {"surrenderTeam", replay->surrenderTeam},
                                  {"extralGold", replay->extralGold},
                                  {"levelModel", static_cast<std::int32_t>(Transport().RoomLevelMode())}};
        Publisher().Reportfightback(replay->fightData.dump(), info.dump(), replay->id, "upload");
    }
    StartFadeOut();

    // A DEADLESS room stops here, with its gems, stars and replay upload done but without ladder
    // achievements, rank or score.
    if (Transport().RoomLevelMode() == LevelMode::DEADLESS) return;
    OnlinePort& online = Online();
    online.AddLadderAchievement("WIN", 1);
    online.AddLadderAchievement("FIGHT", 1);
    online.SaveRank();
    Progress().SaveCurSlot(true);
    WinMenu::SetText(panel->gemsText, std::to_string(rewardgems()));
    if (OnlineProfile* profile = online.Profile()) {
        // The old score has to be kept because the next line overwrites it. The replay stores the
        // difference: from 1200 to 1215 gives 15.
        const std::int32_t before = profile->score;
        profile->score = online.SettleAccounts(match.p1.score, match.p2.score, match.teamId, true);
        if (replay) replay->res = profile->score - before;
        // Both win counters are raised before the save and the server report, so the two carry the
        // same numbers. The number of fights is sent as it stands and is not counted here.
        ++profile->winTimes;
        ++profile->winRepeatedly;
        online.SaveProfile();
        WinMenu::SetActive(panel->shareBtn, replay && replay->CanShare());
        Social().ChangeServerData(3, profile->userId,
                                  nlohmann::json{{"fightType", "win"},
                                                 {"allTimes", profile->fightTimes},
                                                 {"winTimes", profile->winTimes},
                                                 {"winRepeatedly", profile->winRepeatedly},
                                                 {"fightScore", profile->score}});
    } else {
        WinMenu::SetActive(panel->shareBtn, replay && replay->CanShare());
    }
}

void GameController::DelayedLose() {
    ReportBattleState(2);
    if (QvCallback::IsBT() && BTRecordFlag && Publisher().HasScreenRecorder()) {
        BTRecordFlag = false;
        Publisher().ScreenRecordingLogic(ScreenRecording::END);
    }
    ShowBattleEndQvBeforHit(-1);
    // Stopping time and hiding the HUD come before the level check, so even a battle without a
    // level ends frozen.
    world().time().setTimeScale(0.0f);
    DisableAllHudElementsFromCanvases();
    BattleLevel* level = battle_->level;
    if (!level) return;
    engine::Object* defeat = ResultScreen(ResultScreenKind::Defeat);
    const float t = SceneTime();
    using Step = GameRules::LossStep;
    switch (Modes().Rules(level->GetGameType()).loss) {
        case Step::DEFEAT: ShowScreen(defeat); break;
        case Step::BACK_TO_LADDER:
            // A lost tournament battle goes straight back to the ladder.
            Modes().FinishTournament();
            // The tournament is closed first, then the scene is left without showing a defeat
            // screen.
            Quit();
            break;
        case Step::CAMPAIGN_DEFEAT:
            if (IsRodurivuTutorial() && t > 120.0f) Progress().SaveCampaign();
            // A defeat adds only to the total time. WinCampaign adds its time to the campaign time
            // as well.
            if (!Progress().IsCampaignFinished()) Progress().AddCampaignTotalTime(t);
            ShowScreen(defeat);
            break;
        case Step::ENDLESS_DEFEAT: ShowScreen(ResultScreen(ResultScreenKind::EndlessDefeat)); break;
        case Step::TOWER_DEFEAT:
            Progress().SaveCampaign();
            ShowScreen(defeat);
            break;
        case Step::MATCH_DEFEAT: {
            ShowScreen(defeat);
            MatchManager& match = MatchManager::instance();
            OnlinePort& online = Online();
            // A DEADLESS room reloads its own record and leaves the switch before the ladder and
            // score are touched.
            if (Transport().RoomLevelMode() == LevelMode::DEADLESS) {
                online.ReloadDeadEndless(match.playerId);
                break;
            }
            online.AddLadderAchievement("FIGHT", 1);
            online.SaveRank();
            if (OnlineProfile* profile = online.Profile()) {
                const std::int32_t before = profile->score;
                profile->score = online.SettleAccounts(match.p1.score, match.p2.score, match.teamId, false);
                // The difference is signed, so a drop from 1200 to 1188 is stored as -12.
                if (match.fightBack) match.fightBack->res = profile->score - before;
                // A loss breaks the winning streak. It is reset before the save and the report so
                // that both carry the 0.
                profile->winRepeatedly = 0;
                online.SaveProfile();
                Social().ChangeServerData(3, profile->userId,
                                          nlohmann::json{{"fightType", "lose"},
                                                         {"allTimes", profile->fightTimes},
                                                         {"winTimes", profile->winTimes},
                                                         {"winRepeatedly", profile->winRepeatedly},
                                                         {"fightScore", profile->score}});
            }
            break;
        }
        case Step::NONE: break;
    }
}

// ---------------------------------------------------------------- helpers of the results

Personality* GameController::SpeakingOpponent() const {
    auto* level = dynamic_cast<Level*>(battle_->level);
    // Despite the rule's name, Win and Lose both ask this function, so the rule decides whether
    // the opponent speaks after either result.
    if (!level || !Modes().Rules(level->GetGameType()).opponentSpeaksOnLoss) return nullptr;
    return level->personality;
}

std::string GameController::PersonalityLostMessage() const {
    auto* level = dynamic_cast<Level*>(battle_->level);
    if (!level || !level->personality) return "";
    const std::vector<std::string> lines = level->personality->GetaiLost();
    // An empty list has to leave here: the clamp below would otherwise produce the index -1.
    if (lines.empty()) return "";
    // The index is clamped to the last line, so with three lines a drawn 3 would become 2 and the
    // access stays in range whether or not the upper bound can be drawn.
    const int i = engine::currentRandom().range(0, static_cast<int>(lines.size()));
    return lines[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(lines.size()) - 1))];
}

std::string GameController::TournamentLevelTime() const {
    return FormatTime(static_cast<std::int32_t>(std::floor(SceneTime())));
}

std::int32_t GameController::GetCurLevelnum() const {
    BattleLevel* level = battle_->level;
    // Without a level the number is worked out as for a campaign battle.
    const GameType type = level ? level->GetGameType() : GameType::CAMPAIGN;
    switch (Modes().Rules(type).levelNumber) {
        case GameRules::LevelNumber::MAP_LEVEL: return Progress().CampaignMapLevelSelected();
        case GameRules::LevelNumber::ENDLESS_DAY: {
            const std::int32_t day = Modes().EndlessCurrentDay();
            // Only the first day of each block of five has a number: day 1 gives 2000, day 6 gives
            // 2001 and day 11 gives 2002. Days 2 to 5 give 0.
            return day % 5 == 1 ? day / 5 + 2000 : 0;
        }
        case GameRules::LevelNumber::BY_TYPE: break;
    }
    // Types without a numbering of their own get one fixed number each: a type whose value is 3
    // gives 3001.
    return static_cast<std::int32_t>(type) * 1000 + 1;
}

void GameController::DisableAllHudElementsFromCanvases() {
    if (!hud) return;
    for (engine::ui::CanvasComponent* canvas : hud->canvases) {
        if (!canvas) continue;
        // The canvases themselves stay active and only their direct children are switched off.
        // Nothing here remembers which were visible before, so the step cannot be undone from this
        // function.
        for (const auto& child : canvas->canvas().children()) child->active = false;
    }
}

void GameController::StartFadeOut() { Frontend().StartFadeOut(); }

std::string GameController::Localize(const std::string& term) {
    if (term.empty()) return term;
    // The term is passed a second time as the fallback, so a missing translation shows the term
    // and not an empty text.
    return platform::Localizer::global().translate(term, term);
}

}  // namespace ardenfall
