#include "battle/control/fight_back_match_level.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/hud/fight_back_controller.h"
#include "battle/core/battle.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/ports/modes_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall {

namespace {

// The loop drops a rendered frame longer than 0.1 s; a fast replay is fed in parts.
constexpr float kLoopStep = 0.05f;

bool PlayedByComputer(const nlohmann::json& loadout) {
    const auto it = loadout.find(kComputerSideKey);
    return it != loadout.end() && it->is_boolean() && it->get<bool>();
}

// The state a battle scene after this one must not find: a match on, loop-back, a replay.
void EndMatchState(MatchManager& match) {
    match.Reply(true);
    match.isDebug = false;
    match.isFightBack = false;
}

}  // namespace

void FeedRecordedFrame(MatchManager& match, const FightBack& record) {
    const nlohmann::json* commands = record.GetData(match.frameid);
    if (!commands || !commands->is_array()) return;
    std::vector<std::string> texts;
    for (const nlohmann::json& text : *commands)
        if (text.is_string()) texts.push_back(text.get<std::string>());
    // The logic frame frameid applies relay frame useFrame, as when it was recorded.
    if (!texts.empty() && !match.Relay().IsHas(match.useFrame)) match.CacheRelayFrame(match.useFrame, std::move(texts));
}

bool ReachedSurrender(const MatchManager& match, const FightBack& record) {
    return record.surrender && record.surrenderframe >= 0 && match.frameid >= record.surrenderframe;
}

void StepMatchLoop(MatchManager& match, float dt, float speed, const FightBack* record,
                   const std::function<bool()>& onLogicFrame) {
    if (!match.isStart || !(speed > 0.0f) || !(dt > 0.0f)) return;
    // A long stall is not caught up, as the loop itself would not.
    float left = std::min(dt, 0.1f) * speed;
    while (left > 0.0f) {
        // A surrendered match ends at its surrender frame, however fast it is watched.
        if (record && ReachedSurrender(match, *record)) return;
        const float step = std::min(left, kLoopStep);
        if (record) FeedRecordedFrame(match, *record);
        const std::int32_t before = match.frameid;
        match.Update(step);
        left -= step;
        if (onLogicFrame && match.frameid != before && !onLogicFrame()) return;
    }
}

void PutComputerSides(Level& level, const FightBack& record) {
    Battle& battle = Battle::Current();
    if (PlayedByComputer(record.p1) && battle.FriendlyTeam) level.CreateTeamAi(battle.FriendlyTeam);
    if (PlayedByComputer(record.p2) && battle.EnemyTeam) level.CreateTeamAi(battle.EnemyTeam);
}

// ---------------------------------------------------------------- the replay level

FightBackMatchLevel* FightBackMatchLevel::Playing() {
    auto* level = dynamic_cast<FightBackMatchLevel*>(Level::Instance);
    return level && Modes().Rules(level->GetGameType()).fightBack ? level : nullptr;
}

std::string FightBackMatchLevel::LevelFor(std::int32_t levelMode) {
    switch (static_cast<LevelMode>(levelMode)) {
        case LevelMode::TOWER: return "fightBack/FightBackMatchLevel";
        case LevelMode::NORMAL: return "fightBack/FightBackNormalMatchLevel";
        default: return "";
    }
}

void FightBackMatchLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("FightBackMatchLevel")) return;
    registry.add<FightBackMatchLevel>("FightBackMatchLevel")
        .base<Level>()
        .field("speed", &FightBackMatchLevel::speed)
        .field("levelBacks", &FightBackMatchLevel::levelBacks)
        .field("statues", &FightBackMatchLevel::statues)
        .field("towerPrefab", &FightBackMatchLevel::towerPrefab);
}

std::shared_ptr<const engine::Template> FightBackMatchLevel::GetStatue(std::int32_t teamId) const {
    if (auto statue = Layout().Statue(teamId)) return statue;
    return Level::GetStatue(teamId);
}

void FightBackMatchLevel::LoadBackground() {
    Layout().ChooseBackground(*this);
    Level::LoadBackground();
}

void FightBackMatchLevel::PrepareMatch(MatchManager& match, const FightBack& record) {
    match.isOnMatch = true;
    match.isDebug = true;  // every relay frame is at hand
    match.isFightBack = true;
    match.teamId = record.teamid;
    match.playerId = 1;
    match.map = record.map;
    match.fightBack = std::make_unique<FightBack>(record);
    match.GetExtraInfo(record.p1, match.p1);
    match.GetExtraInfo(record.p2, match.p2);
    // The time controller's gift came at frame 20 of the match; it comes again.
    match.shouldOpenTimeController = record.extralGold != 0 || record.timeControllerTime > 0;
    match.timeControllerGold = record.extralGold;
    match.timeControllerTime = record.timeControllerTime;
}

void FightBackMatchLevel::awake() {
    Level::awake();
    if (!fightBack) {
        engine::logger("battle")->error("the replay level has no replay to play");
        return;
    }
    engine::logger("battle")->info("replaying {} ({} s, {} logic frames with commands)", fightBack->id,
                                   fightBack->gameTime, fightBack->fightData.size());
    PrepareMatch(MatchManager::instance(), *fightBack);
}

void FightBackMatchLevel::onDestroy() {
    Level::onDestroy();
    MatchManager& match = MatchManager::instance();
    if (match.isFightBack) EndMatchState(match);
    fightBack.reset();
}

void FightBackMatchLevel::LoadAi() { Level::LoadAi(); }

void FightBackMatchLevel::update() {
    Level::update();
    MatchManager& match = MatchManager::instance();
    const GameController* gc = GameController::Instance;
    if (!fightBack || !match.isFightBack || !gc || !gc->inited()) return;
    if (!interfaceShown_) {
        interfaceShown_ = true;
        Layout().MakeTowerAndFog();
        if (FightBackController* controls = FightBackController::Instance) {
            controls->gameObject().setActive(true);
            controls->UpdateHud(*fightBack);
        }
    }
    // The computer's side AI came in the rendered frame the original match started in.
    if (!sidesPut_ && match.isStart) {
        sidesPut_ = true;
        PutComputerSides(*this, *fightBack);
    }
    // A record kept before its match was decided ends where it was kept: past that, only
    // the side AIs would play on.
    if (fightBack->gameTime > 0 && match.frameTime / 4096 > fightBack->gameTime) {
        if (!ended_) engine::logger("battle")->info("replay {} has reached its end", fightBack->id);
        ended_ = true;
        return;
    }
    TakeOverWhenDue();
    StepMatchLoop(match, engine_clock::UnscaledDeltaTime(), speed, &*fightBack, [this] {
        TakeOverWhenDue();
        return true;
    });
    // The side that did not give up wins, as it did in the match.
    if (ReachedSurrender(match, *fightBack) && GameController::Instance && !GameController::Instance->hasEnded) {
        engine::logger("battle")->info("replay {}: team {} surrendered at logic frame {}", fightBack->id,
                                       fightBack->surrenderTeam, fightBack->surrenderframe);
        if (fightBack->surrenderTeam == 1) GameController::Instance->Lose();
        else GameController::Instance->Win();
    }
}

void FightBackMatchLevel::TakeOverWhenDue() {
    if (takenOver_ || !fightBack || fightBack->takeOverFrame < 0) return;
    const MatchManager& match = MatchManager::instance();
    if (!match.isStart || match.frameid < fightBack->takeOverFrame) return;
    takenOver_ = true;
    Battle& battle = Battle::Current();
    CreateTeamAi(fightBack->takeOverTeam == 1 ? battle.FriendlyTeam : battle.EnemyTeam);
    engine::logger("battle")->info("replay {}: the computer plays side {} from logic frame {}", fightBack->id,
                                   fightBack->takeOverTeam, fightBack->takeOverFrame + 1);
}

// ---------------------------------------------------------------- the loop-back match

void LoopBackMatch::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("LoopBackMatch")) return;
    registry.add<LoopBackMatch>("LoopBackMatch");
}

void LoopBackMatch::awake() {
    if (!requested) return;
    requested = false;  // one match per request
    active_ = true;
    MatchManager& match = MatchManager::instance();
    match.isOnMatch = true;
    match.isDebug = true;  // what this device sends comes back as the next relay frame
    match.isFightBack = false;
    match.teamId = 1;
    match.playerId = 1;
    match.map = rules.map;
    match.shouldOpenTimeController = rules.shouldOpenTimeController;
    match.timeControllerGold = rules.timeControllerGold;
    match.timeControllerTime = rules.timeControllerTime;
    rules = {};
    // A new record, with this device's loadout as its first player's.
    match.GetExtraInfo(match.GetPlayerInfo(), match.p1);
    const nlohmann::json computer = {{kComputerSideKey, true}};
    match.GetExtraInfo(computer, match.p2);
    // Its id (the user id and the second) is given when it is kept.
    if (match.fightBack) match.fightBack->p2 = computer;
    engine::logger("battle")->info("a loop-back match against the computer side");
}

void LoopBackMatch::update() {
    if (!active_) return;
    MatchManager& match = MatchManager::instance();
    const GameController* gc = GameController::Instance;
    if (!match.isOnMatch || match.isFightBack || !gc || !gc->inited()) return;
    if (!sidesPut_ && match.isStart) {
        sidesPut_ = true;
        if (auto* level = dynamic_cast<Level*>(Battle::CurrentLevel()); level && match.fightBack)
            PutComputerSides(*level, *match.fightBack);
    }
    // The match level paces the loop; a level of another kind is paced here.
    if (Level::Instance && Level::Instance->GetGameType() != GameType::MATCH)
        StepMatchLoop(match, engine_clock::UnscaledDeltaTime(), 1.0f, nullptr);
    // The battle controller keeps the record when the match is decided.
    if (!saved_ && match.isRecord) CommitStore();
}

void LoopBackMatch::CommitStore() {
    saved_ = true;
    const MatchManager& match = MatchManager::instance();
    if (FightBack::store) {
        if (auto saved = FightBack::store->save(); !saved)
            engine::logger("battle")->warn("the match's replay is not saved: {}", saved.error());
    }
    engine::logger("battle")->info("the match is kept as replay {} ({} s)", match.fightBack ? match.fightBack->id : "",
                                   match.fightBack ? match.fightBack->gameTime : 0);
}

void LoopBackMatch::onApplicationQuit() {
    MatchManager& match = MatchManager::instance();
    if (!active_ || saved_ || !match.isOnMatch || match.isFightBack || !match.isStart) return;
    if (!match.isRecord && match.fightBack) {
        match.isRecord = true;
        match.fightBack->gameTime = match.frameTime / 4096;
        match.fightBack->SaveData();
    }
    CommitStore();
}

void LoopBackMatch::onDestroy() {
    if (!active_) return;
    MatchManager& match = MatchManager::instance();
    if (match.isOnMatch && !match.isFightBack) EndMatchState(match);
}

}  // namespace ardenfall
