/*
 * Takes one battle from scene start-up to its result. StartUp freezes time, makes the mines and
 * barricades and hands StartLoad to the loading step; StartLoad brings in the level, builds the
 * two sides from it and sets canStart. StartGame zeroes the counters and PreStartGame builds the
 * starting units. After that UpdateLogic counts logic frames and settles a match's result, while
 * FixedUpdateLogic updates the sides. Offline the engine's update and fixedUpdate call these two
 * passes; in a match those callbacks stand aside. The level, sides and barricades are reached
 * through the shared battle.
 */
#include "battle/control/game_controller.h"

#include <nlohmann/json.hpp>

#include "battle/control/game_battle_reward.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_lifecycle_analytics.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/control/mines.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/spells/gold_spells.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "battle/ports/social_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/scroll_view.h"
#include "platform/loc/localizer.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"

namespace ardenfall {

GameController* GameController::Instance = nullptr;

// Returns the slot itself, so a caller can assign to it. The slot belongs to the current battle
// and changes with it.
Level*& GameController::LevelPrefabToLoad() { return Battle::Current().levelToLoad; }
Personality*& GameController::PersonalityToLoad() { return Battle::Current().personalityToLoad; }

namespace {

// The match template of an online rule set.
const char* MatchLevelName(LevelMode mode) {
    // Rule sets without a case of their own, TOWER among them, share the default template.
    switch (mode) {
        case LevelMode::GOLD_RUSH: return "match/MatchGoldRushLevel";
        case LevelMode::BARRICADE: return "match/MatchBarricadeLevel";
        case LevelMode::SUPER_DEATH_MATCH: return "match/MatchSuperDeathMatchLevel";
        case LevelMode::NORMAL: return "match/MatchNormalLevel";
        case LevelMode::DEADLESS: return "match/MatchDeadLessLevel";
        case LevelMode::CORPS: return "match/MatchCorpsLevel";
        default: return "match/MatchLevel";
    }
}

// The online rule set's win target of both sides.
std::int32_t MaxWincondition(LevelMode mode) {
    switch (mode) {
        case LevelMode::TOWER: return 210;
        case LevelMode::GOLD_RUSH: return 14;
        case LevelMode::BARRICADE: return 5;
        // A rule set without a case gets 0 as its target.
        default: return 0;
    }
}

// The x bounds of a screen edge: its collider's, else its position.
float EdgeMinX(const engine::Object* edge) {
    // An absent edge counts as x 0, so the camera code that calls this needs no test of its own.
    if (!edge) return 0.0f;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) return c->bounds().min.x;
    return edge->transform().position().x;
}

float EdgeMaxX(const engine::Object* edge) {
    if (!edge) return 0.0f;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) return c->bounds().max.x;
    return edge->transform().position().x;
}

}  // namespace

// Makes a battle for the scene only when none is in scope; otherwise the controller joins the
// current one and ownBattle_ stays null. battle_ points at whichever applies, so the other methods
// need not tell the two cases apart.
GameController::GameController()
    : ownBattle_(Battle::InScope() ? nullptr : Battle::ForScene()),
      battle_(ownBattle_ ? ownBattle_.get() : &Battle::Current()) {
    if (!memoryManager) memoryManager = std::make_unique<MemoryManager>();
}

// Each pointer is cleared only if it still names the object made here, so sides or barricades that
// something else has put into the battle stay.
GameController::~GameController() {
    // The sides made here go with the controller; the battle must not keep pointing at them.
    if (friendlyTeam_ && battle_->FriendlyTeam == friendlyTeam_.get()) battle_->FriendlyTeam = nullptr;
    if (enemyTeam_ && battle_->EnemyTeam == enemyTeam_.get()) battle_->EnemyTeam = nullptr;
    if (barricades_ && battle_->barricades == barricades_.get()) battle_->barricades = nullptr;
}

void GameController::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The scene's screen edges and canvas live in the battle the controller belongs to.
    registry.add<GameController>("GameController")
        .field("runStartUp", &GameController::runStartUp)
        .field("screenEdgeLeft", &GameController::sceneEdgeLeft_)
        .field("screenEdgeRight", &GameController::sceneEdgeRight_)
        .field("screenSpaceCanvas", &GameController::sceneCanvas_);
}

void GameController::awake() {
    // The scene's own battle runs from here; the last scene's is no longer reached.
    if (ownBattle_) ownBattle_->EnterScene();
    Instance = this;
    sceneLoadedAt = world().time().time();
    battle_->controller = this;
    // Only edges and a canvas that the scene provides are copied; without them the values already
    // set stay in use.
    if (sceneEdgeLeft_) screenEdgeLeft = sceneEdgeLeft_;
    if (sceneEdgeRight_) screenEdgeRight = sceneEdgeRight_;
    if (sceneCanvas_) screenSpaceCanvas = sceneCanvas_;
}

void GameController::start() {
    if (runStartUp) StartUp();
}

// Instance and the battle's pointer are cleared only while they name this controller, so one that
// has already taken over is left in place.
void GameController::onDestroy() {
    Publisher().ForceCloseHisQv(true);
    ForceCancleCycle();
    if (Instance == this) Instance = nullptr;
    if (battle_->controller == this) battle_->controller = nullptr;
    // The hook holds a bare pointer to this controller's mines and must not outlive them. A
    // controller that never made mines leaves the hook alone.
    if (mines) RaiseGold::createMine = nullptr;
}

// ---------------------------------------------------------------- start-up

void GameController::StartUp() {
    // A connection still open from before is closed before the battle is prepared.
    if (Online().HasOpenWebSocket()) Online().CloseWebSocket();
    gameCamera = GameCamera::Instance;
    if (!gameCamera) engine::logger("battle")->error("this.gameCamera is null ");
    hud = Hud::Instance;
    mines = std::make_unique<ardenfall::Mines>(this);
    // The raise-gold spell grows its new mine through this battle's mines.
    RaiseGold::createMine = [m = mines.get()](engine::Vec3 p, std::function<void(Mine*)> made) {
        m->CreateMine(p, std::move(made));
    };
    barricades_ = std::make_unique<Barricades>(*battle_);
    barricades = barricades_.get();
    // The world stays frozen until the battle starts.
    world().time().setTimeScale(0.0f);
    // The store's review build plays its own two early levels.
    if (Publisher().IsNeedReCheckUI() && Progress().IsInCampaignMode()) {
        // This must come before StartLoad, which reads the level to load.
        if (Progress().CampaignLevel() == 1) LevelLoader::SetLevelToLoad("Level6", nullptr);
        else if (Progress().CampaignLevel() == 2) LevelLoader::SetLevelToLoad("Level9", nullptr);
    }
    // Added only if the object has no pools yet, so running the start-up again does not add a
    // second component.
    if (!gameObject().getComponent<Pools>()) gameObject().addComponent<Pools>();
    // The loading overlay may hold the action for later; a controller gone by then does nothing.
    Frontend().LoadingResources(
        "game prepare start",
        [this] {
            if (Instance == this) StartLoad();
        },
        {});
}

// Prepares the battle in an order in which each step uses the one before: level, sides, statue
// health, mines and barricades, AI, HUD. The early returns leave canStart and hasSetup unset, and
// UpdateLogic does nothing without canStart.
void GameController::StartLoad() {
    InitQvdata();
    MatchManager& match = MatchManager::instance();
    _isfirst() = IsFirstTime();
    Progress().LoadShop();
    // A live match takes its level from the room's rule set. A replay keeps the level that was
    // chosen for its record.
    if (match.isOnMatch && !match.isFightBack) {
        const std::string name = MatchLevelName(Transport().RoomLevelMode());
        engine::logger("battle")->info("match level {}", name);
        LevelLoader::SetLevelToLoad(name, nullptr);
    }
    // The callback fills teamBuildings, which BuildSides and the statue code below read.
    if (!LoadLevel(LevelPrefabToLoad(), [this](const Level::TeamBuildings& b) { teamBuildings = b; })) return;
    auto* level = dynamic_cast<Level*>(battle_->level);
    if (!level) return;
    // Offline the player is side 1, the left one; in a match teamId is already set and stays.
    if (match.isOnMatch) ResetForMatch();
    else match.teamId = 1;

    BuildSides(*level);
    if (Statue* statue = teamBuildings.EnemyStatue) {
        statue->SetHealth(level->enemyTeam->statueHealth);
        statue->SyncPositionToPhysics(true);
    }
    if (Statue* statue = teamBuildings.FriendlyStatue) {
        statue->SetHealth(level->friendlyTeam->statueHealth);
        statue->SyncPositionToPhysics(true);
    }
    // Needs the sides from BuildSides, since it reaches the statues through them.
    SetStatueVisibilityForGameModes();
    // A layout that cannot be finished ends the preparation; the battle never becomes ready.
    if (mines && !mines->InitMines()) return;
    if (barricades) barricades->InitBarricades();
    level->LoadAi();
    if (hud && Modes().Rules(level->GetGameType()).showsMatchLoading) {
        hud->matchLoading.SetActive(true);
        hud->matchLoading.text = "等待对方进入游戏";
    }
    if (hud) hud->UpdateHud();
    StartOfGameSetup();
    Frontend().IncStep();
    // The battle is prepared (it may still wait for the scroll or the other device).
    GameLifeCycleAnalytics::StartGameAnalytics();
    ReportBattleState(0);
    // Set only after StartOfGameSetup. That call may take the simplified start, which starts the
    // battle itself when canStart is set; setting it earlier would start the battle there and once
    // more below.
    hasSetup = true;
    canStart = true;

    if (match.isOnMatch) {
        match.isCanStart = true;
        // The battle itself starts with the frame sync, once the other device is ready too.
        if (!match.isDebug) Transport().SendMessage("start");
        else match.StartGame();
    } else if (!hud || !hud->startOfGameScroll || !hud->startOfGameScroll->activeSelf()) {
        // Offline the battle starts at once when no scroll is showing. With the scroll up, it
        // waits, time still frozen.
        StartGame();
    }

    if (QvCallback::IsBT() && Publisher().HasScreenRecorder()) {
        // The flag marks a recording that is already running. It is ended first, so that the new
        // battle gets a recording of its own.
        if (BTRecordFlag) {
            Publisher().ScreenRecordingLogic(ScreenRecording::END);
            BTRecordFlag = false;
        }
        BTRecordFlag = true;
        Publisher().ScreenRecordingLogic(ScreenRecording::START);
    }
    Publisher().HideShareBanner();
}

// Looks for a level in three places in turn: one already in the battle, the given prefab, then the
// loader's default. If none of them yields a Level, it logs an error and returns false, and
// StartLoad stops there.
bool GameController::LoadLevel(Level* levelPrefabToLoad,
                               const std::function<void(const Level::TeamBuildings&)>& callback) {
    auto* level = dynamic_cast<Level*>(battle_->level);
    const auto instanceOf = [](Level* prefab) -> Level* {
        if (!prefab) return nullptr;
        // The loader's template instantiates as a whole; any other Level by its object.
        if (prefab == LevelLoader::LoadLevel() && LevelLoader::LevelTemplate())
            return engine::Object::instantiate(*LevelLoader::LevelTemplate()).getComponent<Level>();
        return engine::Object::instantiate(prefab->gameObject()).getComponent<Level>();
    };
    if (!level) level = instanceOf(levelPrefabToLoad);
    // The default is tried also when a prefab was given but its instance carries no Level.
    if (!level && LevelLoader::LoadDefaultLevelPrefab()) level = instanceOf(LevelLoader::LoadLevel());
    if (!level) {
        engine::logger("battle")->error("no level to play");
        return false;
    }
    return level->LoadLevel(callback);
}

// Friendly is the left side with direction 1 and enemy the right side with direction -1, also in a
// match: teamId tells which of them is local and does not swap them.
void GameController::BuildSides(const Level& level) {
    friendlyTeam_ = std::make_unique<Team>(screenEdgeLeft, teamBuildings.FriendlyWall, 1, teamBuildings.FriendlyStatue,
                                           level.friendlyTeam, teamBuildings.FriendlyStatueSkin);
    enemyTeam_ = std::make_unique<Team>(screenEdgeRight, teamBuildings.EnemyWall, -1, teamBuildings.EnemyStatue,
                                        level.enemyTeam, teamBuildings.EnemyStatueSkin);
    // The sides refer to each other, so both must exist before they are linked.
    friendlyTeam_->enemyTeam = enemyTeam_.get();
    enemyTeam_->enemyTeam = friendlyTeam_.get();
    // Publishes the sides for the rest of the battle. The unique pointers keep ownership, and the
    // destructor takes the published pointers back.
    FriendlyTeam = friendlyTeam_.get();
    EnemyTeam = enemyTeam_.get();
}

// Both devices, and a later replay, have to begin from the same state. The unit pools are
// therefore emptied and filled anew from the prefab list, and unit ids and the arrow count begin
// at 0 instead of going on from an earlier battle.
void GameController::ResetForMatch() {
    if (Pools* pools = Pools::_instance) {
        pools->_unitsPool.clear();
        if (const auto* units = AssetCache::UnitPrefabsList())
            for (const Unit* unit : *units) Pools::AddUnitPool(unit);
    }
    Team::UnitId() = 0;
    Arrow::shot() = 0;
}

// In this level type the statues are only made inactive; the sides keep their pointers to them.
void GameController::SetStatueVisibilityForGameModes() {
    const BattleLevel* level = battle_->level;
    if (!level || level->levelType != LevelType::LAST_MAN_STANDING) return;
    for (Team* side : {FriendlyTeam, EnemyTeam})
        if (side && side->statue) side->statue->gameObject().setActive(false);
}

// Offline it chooses between the opening scroll and the simplified start. A match shows no scroll,
// as it starts with the other device and not with a tap.
void GameController::StartOfGameSetup() {
    if (!MatchManager::instance().isOnMatch) {
        if (ShouldSetUpScroll()) SetupScroll();
        else SimplifiedGameStartForSomeGameModes();
        return;
    }
    if (hud && hud->startOfGameScroll) hud->startOfGameScroll->setActive(false);
    const MatchManager& match = MatchManager::instance();
    // The objective line tells how much gold is given and how long attacks are held back; a wait
    // of 90 s reads 01:30.
    if (hud && match.shouldOpenTimeController) {
        hud->levelObjective.text = "当前赠送" + std::to_string(match.timeControllerGold) + "金币," +
                                   FormatTime(match.timeControllerTime) + "后可进攻";
        hud->levelObjective.SetActive(true);
    }
}

bool GameController::ShouldSetUpScroll() const {
    // A battle the computer plays on both sides starts without waiting for a tap.
    return !Progress().IsInTournamentMode() && !Publisher().IsNeedReCheckUI() && !Progress().IsInSagaMode() &&
           !Level::computerPlaysBothSides;
}

// Without a scroll object nothing is shown, and StartLoad then starts the battle itself.
void GameController::SetupScroll() {
    if (!hud || !hud->startOfGameScroll) return;
    // Off and on again, so the scroll plays its opening afresh.
    hud->startOfGameScroll->setActive(false);
    hud->startOfGameScroll->setActive(true);
    hud->LoadStartOfGameScroll();
}

// Hiding the scroll is what lets StartLoad's later test pass and start the battle. In saga mode
// the level's objective is shown instead, unless its text is empty.
void GameController::SimplifiedGameStartForSomeGameModes() {
    if (hud && hud->startOfGameScroll) hud->startOfGameScroll->setActive(false);
    const auto* level = dynamic_cast<const Level*>(battle_->level);
    if (hud && level && Progress().IsInSagaMode()) {
        const std::string objective = level->Objective();
        hud->levelObjective.text = ::platform::Localizer::global().translate(objective, objective);
        if (!hud->levelObjective.text.empty()) hud->levelObjective.SetActive(true);
    }
    // During the start-up it is too early; the start-up starts the battle itself.
    if (canStart) StartGame();
}

// Outside the campaign each play counts as a first one. In the campaign, levels above 12 are
// looked up as bonus levels, the finishing level counts until the campaign is finished, and any
// other level counts only while it is the one the player has reached.
bool GameController::IsFirstTime() const {
    const ProgressPort& progress = Progress();
    if (!progress.IsInCampaignMode()) return true;
    const std::int32_t selected = progress.CampaignMapLevelSelected();
    if (selected > 12) return !progress.IsBonusLevelComplete(selected);
    if (selected == progress.CampaignFinishedLevel()) return !progress.IsCampaignFinished();
    return selected == progress.CampaignLevel();
}

// Gives minutes and seconds with at least two digits each: 65 becomes 01:05, 599 becomes 09:59 and
// 600 becomes 10:00. Below 600 s the minutes have one digit, which is why the zero is put in front
// there.
std::string GameController::FormatTime(std::int32_t seconds) {
    const std::int32_t minutes = seconds / 60;
    const std::int32_t rest = seconds % 60;
    return (seconds < 600 ? "0" : "") + std::to_string(minutes) + ":" + (rest <= 9 ? "0" : "") + std::to_string(rest);
}

// The counters go back to 0 here, so the frame numbers that OnlineFrameActions tests count from
// the start of the battle and not from the scene's loading.
void GameController::StartGame() {
    frameid = 0;
    totalFrames = 0;
    totalTime = 0.0f;
    isGameStarted = true;
    if (!battle_->preStartDone) PreStartGame();
}

// Runs once per battle. preStartDone is set before any work, so a second call, directly or through
// StartGame, builds no second set of starting units.
void GameController::PreStartGame() {
    if (battle_->preStartDone) return;
    battle_->preStartDone = true;
    const MatchManager& match = MatchManager::instance();
    // A match with isUnifiedCall ends here: the time scale is not raised and no units are built by
    // this method.
    if (match.isOnMatch && match.isUnifiedCall) return;
    world().time().setTimeScale(1.0f);
    isGameStarted = true;
    const BattleLevel* level = battle_->level;
    if (!level) return;
    // A side or its variables may be absent; that side then gets no starting units.
    const auto build = [](Team* side, const TeamVariables* vars) {
        if (!side || !vars) return;
        for (UnitType kind : vars->startingUnits) side->BuildUnit(kind, true, nullptr, nullptr, 1);
    };
    build(FriendlyTeam, level->friendlyTeam);
    build(EnemyTeam, level->enemyTeam);
    // Only a standard level adds the difficulty's miners, and only to the enemy: extraMiners 2
    // builds two on top of its starting units.
    if (level->levelType == LevelType::STANDARD && EnemyTeam)
        for (std::int32_t i = 0; i < level->difficultyModifiers.extraMiners; ++i)
            EnemyTeam->BuildUnit(UnitType::MINER, true, nullptr, nullptr, 1);
}

// Without a camera nothing counts as on screen.
bool GameController::IsOnScreen(float x, float y, float z) const {
    return gameCamera && gameCamera->IsOnScreen(x, y, z);
}

// ---------------------------------------------------------------- frame hooks

void GameController::update() {
    // In a match the logic pass must follow the match's logic frames and not the rendered ones, or
    // two devices would drift apart. The banner cycle rests as well.
    if (MatchManager::instance().isOnMatch) return;
    UpdateLogic();
    BannerCycleUpdate();
}

void GameController::fixedUpdate() {
    if (!MatchManager::instance().isOnMatch) FixedUpdateLogic();
}

// One logic frame. The frame number goes up first, so the first pass after StartGame is frame 1,
// and FixedUpdateLogic reads the same number for its turn order. Offline only the counter and the
// pause key matter here; the rest is for matches.
void GameController::UpdateLogic() {
    if (!canStart) return;
    ++frameid;
    PauseMenuGestureUpdate();
    MatchManager& match = MatchManager::instance();
    // A match steps its side AIs here, in the logic pass, so every device steps them alike.
    // So is the win condition: both devices (and a replay at any speed) end on one frame.
    if (match.isOnMatch)
        if (auto* level = dynamic_cast<Level*>(battle_->level)) {
            level->MatchAiStep();
            // Once a side has won, the condition is not tested again, so a later frame cannot
            // change the winner.
            if (!WinningTeam) level->UpdateWinCondition();
        }
    // Online the result screen waits 60 logic frames (3 s of match time) after the end.
    if (!match.isOnMatch || !(win || lose) || frameid - startFrameid < 60) return;
    // Reached 60 frames after startFrameid: with 500 there, frames up to 559 return above and 560
    // goes on. A replay just quits here, with no result to settle and no record to save.
    if (match.isFightBack) {
        Quit();
    } else {
        // The result settles the ladder first, so the kept replay holds the score's change.
        const bool recordNow = !match.isRecord;
        if (recordNow && match.fightBack) match.fightBack->gameTime = match.frameTime / 4096;
        if (win) DelayedWin();
        if (lose) DelayedLose();
        // The flag is read again because the result calls run in between; a record marked as kept
        // by then is not saved a second time.
        if (recordNow && !match.isRecord) {
            match.isRecord = true;
            if (match.fightBack) match.fightBack->SaveData();
        }
    }
    // Cleared so that the next logic frame does not settle the same result again.
    win = false;
    lose = false;
}

// Updates the two sides once. On an odd frameid the enemy goes first, on an even one the friendly
// side: frame 7 starts with the enemy, frame 8 with the friendly side. The choice rests on the
// frame number alone, so devices and replays that run the same frames get the same order.
void GameController::FixedUpdateLogic() {
    if (!inited()) return;
    if (MatchManager::instance().isOnMatch) {
        OnlineFrameActions();
        OpeningCameraPan();
    }
    // The order alternates so neither side always acts first.
    Team* first = (frameid % 2 != 0) ? EnemyTeam : FriendlyTeam;
    Team* second = first == EnemyTeam ? FriendlyTeam : EnemyTeam;
    if (first) first->Update();
    if (second) second->Update();
}

// One-time work of a match's first frames, tied to exact frame numbers counted from StartGame.
// Frame 1 sets up the view and the rules and also runs in a replay; frames 2 to 4 count and report
// the match.
void GameController::OnlineFrameActions() {
    const MatchManager& match = MatchManager::instance();
    const LevelMode levelMode = Transport().RoomLevelMode();
    if (frameid == 1) {
        if (hud && hud->inventoryHud) {
            // The inventory shows in a created room, under the DEADLESS rules, or when the profile
            // has spells to use. A missing profile counts as having none.
            const OnlineProfile* profile = Online().Profile();
            if (Transport().RoomGameMode() == GameMode::WEBSOCKET_CREATE_ROOM || levelMode == LevelMode::DEADLESS ||
                (profile && !profile->spells.empty()))
                hud->inventoryHud->setActive(true);
        }
        if (hud) {
            hud->matchLoading.SetActive(false);
            // The waiting text has done its work once frames run, so the hidden panel is given its
            // reconnecting text for a later use.
            hud->matchLoading.text = "正在重连...";
        }
        // Both sides get the same target. They are used without a test, so BuildSides must have
        // run before the first frame.
        FriendlyTeam->maxWincondition = MaxWincondition(levelMode);
        EnemyTeam->maxWincondition = MaxWincondition(levelMode);
        if (gameCamera)
            gameCamera->SetCameraPosition((EdgeMinX(screenEdgeLeft) + EdgeMaxX(screenEdgeRight)) / 2.0f, 1.0f);
        // A mirrored button needs its animator off, since an animator that drives the scale would
        // write over the value set here.
        if (hud && match.teamId != 1) {
            // The right-hand side's stance buttons point the other way.
            for (const HudStanceButton* button : {&hud->attackButton, &hud->towerAttackButton, &hud->garrisonButton}) {
                if (button->animator) button->animator->setEnabled(false);
                if (button->object) button->object->transform().setLocalScale({-1.0f, 1.0f, 1.0f});
            }
        }
        if (levelMode == LevelMode::GOLD_RUSH && mines) {
            // The part that grows with the gold begins at scale 0, so it is not visible at first.
            for (Mine* mine : mines->mines)
                if (mine && mine->goldToScale) mine->goldToScale->transform().setLocalScale({0.0f, 0.0f, 0.0f});
        }
    }
    // A replay stops here; otherwise watching a match would raise the player's counters and report
    // it again.
    if (match.isFightBack) return;
    if (frameid == 2) {
        if (OnlineProfile* profile = Online().Profile()) {
            // Raised before the data is put together, so the numbers sent already include this
            // match.
            ++profile->fightTimes;
            ++profile->todayTimes;
            Online().SaveProfile();
            const nlohmann::json data = {{"fightType", "start"},
                                         {"todayTimes", profile->todayTimes},
                                         {"allTimes", profile->fightTimes},
                                         {"winTimes", profile->winTimes},
                                         {"winRepeatedly", profile->winRepeatedly},
                                         {"fightScore", profile->score}};
            Social().ChangeServerData(3, profile->userId, data);
        }
    } else if (frameid == 3) {
        Publisher().ReportData(60099, false, 1, true, QvCallback::Channel);
    } else if (frameid == 4) {
        Publisher().ReportData(60006, true, 0, true, "");
    }
}

// Uses the match's own frame number, not this controller's. The lerp is a share of the distance
// still left, so the pan starts slowly at 2 % a frame, speeds up to 10 % from frame 40, and covers
// the rest in one step at frame 60. For 100 units, the first step is 2 and the second 1.96.
void GameController::OpeningCameraPan() {
    const MatchManager& match = MatchManager::instance();
    const std::int32_t f = match.frameid;
    if (f < 20 || f > 60) return;
    // From the centre to the local side's base, landing on it at frame 60.
    const float lerp = f < 40 ? 0.02f : f < 60 ? 0.1f : 1.0f;
    // Comes before the camera test, so the HUD appears at frame 60 even without a camera.
    if (f >= 60 && hud) hud->gameObject().setActive(true);
    if (!gameCamera) return;
    // The aim on the right lies beyond the battlefield on purpose or not, SetCameraPosition clamps
    // it, so the camera ends at the right limit of its range; the longer distance also makes the
    // steps larger.
    const float target =
        match.teamId == 1 ? EdgeMinX(screenEdgeLeft) : EdgeMaxX(screenEdgeRight) + gameCamera->ScreenWidth() + 5.0f;
    gameCamera->SetCameraPosition(target, lerp);
}

// The back key toggles the pause menu. It is ignored after a win, while the shop is open and when
// there is no menu to show.
void GameController::PauseMenuGestureUpdate() {
    const engine::Input* input = engine::Input::current();
    if (!input || !input->backKeyDown()) return;
    if (WinningTeam || Progress().IsShopOpen() || !hud || !hud->pauseMenu) return;
    if (hud->pauseMenu->activeSelf()) hud->ClosePauseMenu();
    else OpenPauseMenu();
}

void GameController::OpenPauseMenu() {
    if (!hud || hud->disablePauseMenu) return;
    // Stops the drag surface first, since a scroll still gliding would go on moving the camera
    // behind the menu.
    if (gameCamera && gameCamera->backgroundScrollRect) gameCamera->backgroundScrollRect->stopMovement();
    hud->OpenPauseMenu();
}

// Reads only the time scale, so it is also true between StartUp and the start of the battle, when
// no menu is open.
bool GameController::IsPaused() const { return world().time().timeScale() == 0.0f; }

}  // namespace ardenfall
