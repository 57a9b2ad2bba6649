/*
 * Keeps one row of battle rules per game type and finds it by the type's number. Each builder
 * starts from a default GameRules and sets some fields, so whatever it leaves out follows the
 * defaults. The table is built on first use, and GameRulesOf hands out const references into it,
 * so callers share the rows.
 */
#include "battle/core/level/game_rules.h"

#include <array>

namespace ardenfall {

namespace {

using R = GameRules;

R Campaign() {
    R r;
    r.win = R::WinStep::CAMPAIGN;
    r.loss = R::LossStep::CAMPAIGN_DEFEAT;
    r.leave = R::LeaveRoute::CAMPAIGN;
    r.levelNumber = R::LevelNumber::MAP_LEVEL;
    r.points = {7, 2, 12, 4, 6, true};
    r.funnel = {"vm0", false, R::FunnelValue::MAP_LEVEL, R::FunnelBound::MAP_LEVEL, 7};
    r.caption = R::WinCaption::CAMPAIGN;
    r.unitPanelPastLevel = 5;
    r.kindPanelPastLevel = 7;
    r.mode = {0, 0, false, "", 0, 0, R::LockMark::NONE};
    return r;
}

R Tournament() {
    R r;
    r.win = R::WinStep::TOURNAMENT;
    r.loss = R::LossStep::BACK_TO_LADDER;
    r.opponentSpeaksOnLoss = true;
    r.restartGivesUp = true;
    r.leave = R::LeaveRoute::TOURNAMENT_LADDER;
    r.leaveScene = "Tournament";
    // Set one by one, unlike Campaign's whole list, so the other point values keep their defaults.
    r.points.topBase = 6;
    r.points.addsDifficulty = true;
    r.funnel = {"vm1", true, R::FunnelValue::STATE, R::FunnelBound::NONE, 0};
    r.caption = R::WinCaption::TOURNAMENT_OPPONENT;
    r.opponentPersonality = true;
    r.mode = {9, 9, false, "", 0, 0, R::LockMark::LOCK};
    return r;
}

// The only row that sets the night rules, the survivors display and the cheering and statue
// exceptions; changing those defaults in GameRules reaches the other modes alike.
R EndlessGhouls() {
    R r;
    r.win = R::WinStep::ENDLESS_GHOULS;
    r.loss = R::LossStep::ENDLESS_DEFEAT;
    r.playerStatueStandsOnLoss = true;
    r.onlyPlayerCheers = true;
    r.leave = R::LeaveRoute::ENDLESS_NIGHT;
    r.levelNumber = R::LevelNumber::ENDLESS_DAY;
    r.points = {5, 1, 15, 3, 6, true};
    r.funnel = {"vm2", false, R::FunnelValue::DAY, R::FunnelBound::DAY, 14};
    r.checkpointNights = true;
    r.showsSurvivorsOnScroll = true;
    r.caption = R::WinCaption::ENDLESS_NIGHTS;
    r.quitLosesNight = true;
    r.undeadNights = true;
    r.mode = {4, 4, false, "", 0, 0, R::LockMark::LOCK};
    return r;
}

R Saga() {
    R r;
    r.win = R::WinStep::MISSION;
    r.loss = R::LossStep::DEFEAT;
    // The SCENE route is paired with a scene name here and in Tower; a new row using that route
    // should set leaveScene too.
    r.leave = R::LeaveRoute::SCENE;
    r.leaveScene = "SagaMenu";
    r.points.topBase = 7;
    r.points.addsDifficulty = true;
    r.funnel = {"vm3", true, R::FunnelValue::STATE, R::FunnelBound::NONE, 0};
    r.mode = {5, 9, true, "husagamode", 300, 800, R::LockMark::LOCK_OR_COUNT};
    return r;
}

R Tower() {
    R r;
    r.win = R::WinStep::TOWER;
    r.loss = R::LossStep::TOWER_DEFEAT;
    r.leave = R::LeaveRoute::SCENE;
    r.leaveScene = "TowerMap";
    r.points.topBase = 5;
    r.funnel = {"vm4", false, R::FunnelValue::MAP_LEVEL, R::FunnelBound::LOGINS, 2};
    r.caption = R::WinCaption::TOWER;
    // Takes the kAlways constant where Campaign gives a level number.
    r.unitPanelPastLevel = R::kAlways;
    r.kindPanelPastLevel = 1;
    r.towerCapture = true;
    r.mode = {6, 11, false, "hutowermode", 800, 1200, R::LockMark::LOCK};
    return r;
}

R Match() {
    R r;
    r.win = R::WinStep::MATCH;
    r.loss = R::LossStep::MATCH_DEFEAT;
    r.reportsMatchStates = true;
    r.showsMatchLoading = true;
    r.caption = R::WinCaption::MATCH;
    r.mode = {8, 12, false, "humatchmode", 1200, 2400, R::LockMark::LOCK};
    return r;
}

// Sets a single flag; win, loss, leave, points and the rest stay at their defaults.
R FightBack() {
    R r;
    r.fightBack = true;
    return r;
}

// In GameType's own order: the numbers are the levels' data.
const std::array<R, 7>& Rows() {
    // Position is the key: entry 0 is Campaign and entry 6 FightBack, so reordering gives modes
    // each other's rules. A new type needs its builder at the matching place and a larger array
    // size; a size raised without a builder leaves a default row at the end.
    static const std::array<R, 7> rows{Campaign(), Tournament(), EndlessGhouls(), Saga(),
                                       Tower(),    Match(),      FightBack()};
    return rows;
}

}  // namespace

const GameRules& GameRulesOf(GameType type) {
    static const GameRules none;
    const auto n = static_cast<std::int32_t>(type);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. Numbers
    // below 0 or from 7 up get the default rules, so callers always receive a valid reference.
    if (n < 0 || static_cast<std::size_t>(n) >= Rows().size()) return none;
    return Rows()[static_cast<std::size_t>(n)];
}

}  // namespace ardenfall
