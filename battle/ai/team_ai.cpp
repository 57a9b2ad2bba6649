/*
 * Plays a side by itself: every update it may queue units and then settles the stance. Building
 * has two rule sets, one for tower levels, where a favoured kind is chosen first and a wait is
 * worked out, and one for the rest, which fills per-kind targets in buy order. The stance rules
 * ask about garrisoning before anything else, then go by the tower if the side has one, else by
 * the attack and defend tests. Both halves lean on the ratio of the two military populations and
 * on what the current level permits.
 */
#include "battle/ai/team_ai.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/core/battle.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_unlock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

namespace {

constexpr float kBuildThinkSeconds = 2.0f;
constexpr float kGarrisonHoldSeconds = 12.0f;
constexpr float kOpeningSeconds = 10.0f;
// One window serves both the enemy's last shot and the side's last damage; the rules want both
// inside it before they speak of being under fire.
constexpr float kRecentSeconds = 10.0f;
// Distances (world x) from the side's wall at which the enemy counts as close.
constexpr float kCloseToWall = 16.0f;
constexpr float kShootingRange = 30.0f;
constexpr float kStatueLowHealth = 400.0f;

std::int32_t DifficultyTerm() { return static_cast<std::int32_t>(Progress().CampaignDifficulty()); }

// A kind absent from the buy order gets -1 and so sorts ahead of every listed kind.
std::int32_t BuyIndex(UnitType kind) {
    const auto& order = Unit::buyOrder;
    const auto it = std::find(order.begin(), order.end(), kind);
    return it == order.end() ? -1 : static_cast<std::int32_t>(it - order.begin());
}

// The kind is looked at before the health: most units are of another kind, and the frame's
// stance rule asks these of every unit of the side.
bool HasGiant(const Team& side) {
    return std::any_of(side.units.begin(), side.units.end(), [](const Unit* u) {
        return u && (u->type == UnitType::GIANT || u->type == UnitType::GIANT_BOSS) && !u->IsDead();
    });
}

bool HasKind(const Team& side, UnitType kind) {
    return std::any_of(side.units.begin(), side.units.end(),
                       [kind](const Unit* u) { return u && u->type == kind && !u->IsDead(); });
}

bool BarricadeStands() {
    const Barricades* b = Battle::Current().barricades;
    return b && !b->barricades.empty();
}

// Empty for a side without a wall; the rules that measure from the wall then answer false.
std::optional<float> WallX(const Team& side) {
    if (!side.wall) return std::nullopt;
    return side.wall->transform().position().x;
}

// The gold the normal build rule compares with: the kind's trained cost; a kind without a
// table record is never affordable.
std::optional<std::int32_t> TrainCost(UnitType kind) {
    const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
    if (!conf) return std::nullopt;
    return conf->buildMinenum;
}

// The figure the tower rule compares with (the unlock table's).
std::optional<std::int32_t> TowerCost(UnitType kind) {
    const UnitUnlockData* conf = UnitUnlockData::GetUnitConfData(kind);
    if (!conf) return std::nullopt;
    return conf->buildMinenum;
}

// The tower's capture bar stands at the side's own end (the tower is wholly the side's).
bool TowerIsOurs(const Team& side) {
    // Only the exact end of the bar counts, so a tower still being captured is not yet the side's.
    if (!side.tower) return false;
    return side.tower->bar == (side.direction == 1 ? Tower::kFriendlyOwned : Tower::kEnemyOwned);
}

// Stands in when there is no current level or it does not implement TeamAiLevel, so callers of
// LevelView need no null check. All computer sides share this one object.
TeamAiLevel kPlainLevel;

}  // namespace

// An entry in the side's own list wins over the defaults, even when it asks for 0. The side may be
// null, which leaves the defaults.
std::int32_t TeamAiBuildTarget(const Team* side, UnitType kind) {
    if (side && side->teamVariables) {
        for (const AiBuildTarget& t : side->teamVariables->buildTargets)
            if (t.unitType == kind) return t.numberOfUnit;
    }
    switch (kind) {
        case UnitType::MINER: return 5;
        case UnitType::ZAZEVOVARO:
        case UnitType::ARCHER:
        case UnitType::RARUZEZE:
        case UnitType::GIANT:
        case UnitType::DORURURU: return 3;
        case UnitType::LUSEMI: return kLusemiBuildTarget + DifficultyTerm() - 1;
        default: return 0;
    }
}

void SortByBuyOrder(std::vector<UnitType>& kinds) {
    std::stable_sort(kinds.begin(), kinds.end(), [](UnitType a, UnitType b) { return BuyIndex(a) < BuyIndex(b); });
}

// Without team variables kinds_ stays empty and neither build rule queues anything.
ComputerTeamAi::ComputerTeamAi(Team* team_) : TeamAi(team_) {
    if (team && team->teamVariables) kinds_ = team->teamVariables->unitTypes;
    SortByBuyOrder(kinds_);
    upLevelTime = Now();
}

float ComputerTeamAi::Now() const { return MatchHandle::time(); }

float ComputerTeamAi::SinceLoad() const {
    if (MatchManager::instance().isOnMatch) return Now();
    const float s = LevelView().SecondsSinceLoad();
    // A negative figure from the level is taken as no answer, and match time is used instead.
    return s < 0.0f ? Now() : s;
}

TeamAiLevel& ComputerTeamAi::LevelView() const {
    if (auto* view = dynamic_cast<TeamAiLevel*>(Battle::CurrentLevel())) return *view;
    return kPlainLevel;
}

bool ComputerTeamAi::OnTowerLevel() const {
    const BattleLevel* level = Battle::CurrentLevel();
    return level && Modes().Rules(level->GetGameType()).towerCapture && team && team->tower;
}

std::int32_t ComputerTeamAi::Count(UnitType kind) const { return team->NumberOfUnitsOfType(kind, 1); }

std::int32_t ComputerTeamAi::Target(UnitType kind) const { return TeamAiBuildTarget(team, kind); }

// Above 1 the side is the stronger: 6 against 8 gives 0.75. An enemy without military units gives
// 1, not infinity, so the ratio tests then see an even fight whatever the side's own army.
float ComputerTeamAi::BalanceOfPowersRatio() const {
    const Team* enemy = team ? team->enemyTeam : nullptr;
    if (!enemy || enemy->militaryPopulation == 0) return 1.0f;
    return static_cast<float>(team->militaryPopulation) / static_cast<float>(enemy->militaryPopulation);
}

void ComputerTeamAi::Update() {
    const Battle* battle = Battle::Controlled();
    if (!team || !battle || !battle->inited()) return;
    const float now = Now();
    // This runs ahead of the disabled check, so the tower rule's base wait keeps growing by a
    // second per period even while the AI is switched off.
    if (now - upLevelTime > rateUpTime) {
        createUnitWaitTime += 1.0f;
        upLevelTime = now;
    }
    if (team->isAiDisabled) return;
    const bool tower = OnTowerLevel();
    // The choice must come before TowerBuildUnitsUpdate, which reads createUnitLevel to know what
    // to save for.
    if (tower) ChooseCreateUnitLevel();
    const BattleLevel* level = Battle::CurrentLevel();
    // A defence battle's enemy comes in its groups only; the player's side still builds.
    if (level && level->levelType == LevelType::DEFENCE && OnEnemySide()) return;
    if (tower) {
        TowerBuildUnitsUpdate();
    } else {
        BuildUnitsUpdate();
    }
    StanceUpdate();
}

// ---------------------------------------------------------------- building

// A level's holds on the enemy (a lesson's waiting enemy, a weaker enemy army) are not the
// player's side's: the computer playing that side is not held by them.
bool ComputerTeamAi::OnEnemySide() const { return team != Battle::Current().FriendlyTeam; }

bool ComputerTeamAi::LevelAllowsBuilding() const { return !OnEnemySide() || LevelView().ShouldEnemyAiBuildUnits(); }

void ComputerTeamAi::BuildUnitsUpdate() {
    const float now = Now();
    // A waiting queue does not touch the clock, so once the 2 s are over the next order goes out
    // as soon as the queue is empty.
    if (!(now - _lastBuildUpdate > kBuildThinkSeconds) || !team->buildQueue.empty() || !LevelAllowsBuilding())
        return;
    bool wanting = false;
    for (UnitType kind : kinds_) {
        // Kinds are tried in buy order and the first one both short of its target and affordable
        // is queued. A dear kind does not block a cheaper one after it.
        if (Count(kind) >= Target(kind)) continue;
        wanting = true;
        const auto cost = TrainCost(kind);
        if (cost && *cost <= team->gold) {
            team->QueueUnit(kind, false, 1);
            _lastBuildUpdate = now;
            return;
        }
    }
    // With a kind missing but none of those affordable the side saves its gold; with every
    // target met it asks for one more of each fighting kind.
    if (!wanting) {
        const std::int32_t lusemiLimit = kLusemiBuildTarget + DifficultyTerm() - 1;
        for (UnitType kind : kinds_) {
            if (kind == UnitType::MINER) continue;
            // The test is for more than the limit, so with the default target one LUSEMI beyond it
            // can still be asked for.
            if (kind == UnitType::LUSEMI && Count(kind) > lusemiLimit) continue;
            team->QueueUnit(kind, false, 1);
        }
    }
    // Also stamped when nothing could be paid for, so a saving side looks again only after another
    // 2 s.
    _lastBuildUpdate = now;
}

// Sets the kind the tower build rule saves up for. MINER is the answer when no heavy kind is
// called for.
void ComputerTeamAi::ChooseCreateUnitLevel() {
    const Team* enemy = team->enemyTeam;
    const std::int32_t g = Count(UnitType::GIANT), m = Count(UnitType::DORURURU);
    const std::int32_t G = Target(UnitType::GIANT), M = Target(UnitType::DORURURU);
    const std::int32_t eg = enemy ? enemy->NumberOfUnitsOfType(UnitType::GIANT, 1) : 0;
    const std::int32_t em = enemy ? enemy->NumberOfUnitsOfType(UnitType::DORURURU, 1) : 0;
    const bool contested = LevelView().IsCreateByExtraTime() || !TowerIsOurs(*team);
    if (!contested) {
        // Giants may not catch up with DORURURU, so the two alternate. With targets of 3 and none
        // built it picks DORURURU, at one to none GIANT, at one each DORURURU again, and at three
        // each MINER.
        if (g < m && g < G) createUnitLevel = UnitType::GIANT;
        else if (m < M) createUnitLevel = UnitType::DORURURU;
        else createUnitLevel = UnitType::MINER;
        return;
    }
    // In a contest the enemy's heavy units are matched first, giants before DORURURU, as far as
    // the side's own targets go.
    if (g < G && g < eg) {
        createUnitLevel = UnitType::GIANT;
    } else if (m < M && m < em) {
        createUnitLevel = UnitType::DORURURU;
    } else {
        createUnitLevel = UnitType::MINER;
        const BattleLevel* level = Battle::CurrentLevel();
        // The threshold is read from the level's enemy team, whichever side this AI plays.
        const std::int32_t target = level && level->enemyTeam ? level->enemyTeam->aiAttackMilitaryPopulationTarget : 0;
        const float p = static_cast<float>(team->militaryPopulation);
        const float q = enemy ? static_cast<float>(enemy->militaryPopulation) : 0.0f;
        if (level && level->enemyTeam && team->militaryPopulation >= target) {
            // A clear lead is turned into heavy units: 10 against 4 beats double and picks GIANT,
            // while 7 against 4 beats only one and a half times (6) and picks DORURURU.
            if (g < G && q * 2.0f < p) createUnitLevel = UnitType::GIANT;
            else if (m < M && q * 1.5f < p) createUnitLevel = UnitType::DORURURU;
        }
    }
}

// Seconds that must pass since the last build; empty means do not build at all. With extra-time
// creation, a base wait of 5, a ratio of 1.5, the tower held and campaign map level 4, it is 5 + 3
// + 7 - 4 = 11.
std::optional<float> ComputerTeamAi::TowerBuildWait() const {
    const TeamAiLevel& view = LevelView();
    float w = createUnitWaitTime;
    if (Now() - view.TowerStartTime() < view.TowerWaitTime()) {
        // In the opening only a side that is outnumbered builds.
        const Team* enemy = team->enemyTeam;
        if (!enemy || team->militaryPopulation >= enemy->militaryPopulation) return std::nullopt;
        w = 2.0f;
    }
    const float ratio = BalanceOfPowersRatio();
    // Being outnumbered shortens the wait: a ratio of 0.5 takes 3 s off.
    w += (ratio - 1.0f) * 6.0f;
    if (TowerIsOurs(*team)) {
        // Tested from the highest ratio down, so just one of the additions applies.
        if (ratio >= 2.0f) w += 9.0f;
        else if (ratio >= 1.5f) w += 7.0f;
        else if (ratio >= 1.2f) w += 5.0f;
        else if (ratio >= 1.0f) w += 3.0f;
    }
    if (view.IsCreateByExtraTime()) {
        // The result may fall below zero, which simply lets the next build through at once.
        w -= static_cast<float>(Progress().CampaignMapLevelSelected());
    } else {
        w = 0.0f;
    }
    return w;
}

void ComputerTeamAi::TowerBuildUnitsUpdate() {
    const std::optional<float> w = TowerBuildWait();
    if (!w || !(Now() - lastBuildUnitTime > *w) || !team->buildQueue.empty() || !LevelAllowsBuilding())
        return;
    const std::int32_t sw = Count(UnitType::ZAZEVOVARO), ar = Count(UnitType::ARCHER);
    const std::int32_t sp = Count(UnitType::RARUZEZE), mk = Count(UnitType::DORURURU);
    const std::int32_t giants = Target(UnitType::GIANT), dorururus = Target(UnitType::DORURURU);
    for (UnitType kind : kinds_) {
        const auto cost = TowerCost(kind);
        const bool wanted = Count(kind) < Target(kind) && cost && *cost <= team->gold;
        if (!wanted) {
            // Ending the walk here keeps kinds later in the buy order from spending the gold;
            // those before it have already had their chance.
            if (kind == createUnitLevel) return;  // saving up for it
            continue;
        }
        bool mixAllows = true;
        // The mix asks for lighter units before heavier ones. Two ZAZEVOVARO and four archers make
        // 1 + 1 = 2, enough for a second RARUZEZE but not a third. A target above 1 for the heavy
        // kinds lifts these conditions, so with the default targets of 3 they all pass.
        if (kind == UnitType::RARUZEZE)
            mixAllows = static_cast<float>(sw) * 0.5f + static_cast<float>(ar) * 0.25f >= static_cast<float>(sp + 1) ||
                        dorururus > 1 || giants > 1;
        else if (kind == UnitType::DORURURU)
            mixAllows = (sp >= 1 && sw > 1) || dorururus > 1;
        else if (kind == UnitType::GIANT)
            mixAllows = (mk >= 1 && ar > 2) || giants > 1;
        // A kind the mix holds back is passed over, not saved for, and the next one gets its turn.
        if (!mixAllows) continue;
        team->QueueUnit(kind, false, 1);
        return;
    }
}

// ---------------------------------------------------------------- stances

bool ComputerTeamAi::EnemyIsShooting() const {
    const Team* enemy = team->enemyTeam;
    const auto wall = WallX(*team);
    if (!enemy || !wall || !(SinceLoad() > kOpeningSeconds)) return false;
    const float now = Now();
    if (!(now - enemy->lastProjectileLaunchTime < kRecentSeconds)) return false;
    if (!(now - team->lastTeamDamagedTime < kRecentSeconds)) return false;
    // An enemy line exactly on the tower's x does not count as shooting at the side's wall.
    if (team->tower && enemy->lastPosition == team->tower->Position().x) return false;
    return std::fabs(enemy->averageMilitaryPositionX - *wall) < kShootingRange;
}

// The order of the tests decides: the tower's exceptions come first, then what forbids a garrison,
// then the empty army, and only then the 12 s hold and the ordinary dangers.
bool ComputerTeamAi::ShouldGarrison() const {
    const Team* enemy = team->enemyTeam;
    if (!enemy) return false;
    const BattleLevel* level = Battle::CurrentLevel();
    const float ratio = BalanceOfPowersRatio();
    const float dir = static_cast<float>(team->direction);
    // Multiplying by the direction lets one comparison serve both sides: with the tower at 50, an
    // enemy line at 40 is past it for direction 1, and one at 60 for direction -1.
    if (team->tower && enemy->lastPosition * dir < team->tower->Position().x * dir) {
        const std::int32_t target = level && level->enemyTeam ? level->enemyTeam->aiAttackMilitaryPopulationTarget : 0;
        const std::int32_t p = team->militaryPopulation;
        // The worse the ratio, the larger the army must be to stay out. With a target of 10, 12
        // against 18 (0.67) stays out, and so does 20 against 45 (0.44).
        if (Progress().CampaignMapLevelSelected() == 9 || ratio > 0.8f || (ratio > 0.6f && p >= target) ||
            (ratio > 0.4f && p >= 2 * target))
            return false;
        if (p < 2) return true;
    }
    // These stand before the 12 s hold, so any of them ends a running garrison at once.
    if (HasGiant(*team) || BarricadeStands() || LevelView().DesperationGroupHasSpawned()) return false;
    if (team->statue && team->statue->health < kStatueLowHealth) return false;
    // Also guards the use of that unit's position just below.
    if (!enemy->mostForwardUnit) return false;
    const auto wall = WallX(*team);
    // An empty army goes in without waiting out the hold.
    if (team->militaryPopulation == 0 && enemy->militaryPopulation > 0 && wall &&
        std::fabs(enemy->mostForwardUnit->Position().x - *wall) < kCloseToWall)
        return true;
    // A garrison lasts at least 12 s, and the next waits as long after it was ordered.
    if (Now() - _lastGarrisonTime < kGarrisonHoldSeconds) return team->stance == Team::Stance::GARRISON;
    if (EnemyIsShooting() && ratio < 0.75f) return true;
    return wall && std::fabs(enemy->averageMilitaryPositionX - *wall) < kCloseToWall && ratio < 0.8f;
}

// Asked only while attacking. Its limits lie below those of ShouldAttack, so the side does not
// flip back and forth: with a target of 10 it attacks from 10 units but falls back below 6.
bool ComputerTeamAi::ShouldDefend() const {
    const BattleLevel* level = Battle::CurrentLevel();
    const GoldDistributionType gold = level ? level->goldDistrubtionType : GoldDistributionType::STANDARD;
    if (gold == GoldDistributionType::GOLD_RUSH || gold == GoldDistributionType::NONE) return false;
    if (gold == GoldDistributionType::BASE_BARRICADES && BarricadeStands()) return false;
    if (HasKind(*team, UnitType::GIANT_BOSS)) return false;
    const float ratio = BalanceOfPowersRatio();
    const Team* enemy = team->enemyTeam;
    const float now = Now();
    // Under fire the ratio alone decides, and the army size no longer matters. An attacking side
    // holds on down to 0.3, while a defending one needs more than 0.7 to set out.
    if (enemy && SinceLoad() > kOpeningSeconds && now - enemy->lastProjectileLaunchTime < kRecentSeconds &&
        now - team->lastTeamDamagedTime < kRecentSeconds)
        return ratio < 0.3f;
    if (!team->teamVariables) return false;
    return static_cast<float>(team->militaryPopulation) <
               0.6f * static_cast<float>(team->teamVariables->aiAttackMilitaryPopulationTarget) ||
           ratio < 0.8f;
}

// Asked only while defending. The level's ban on enemy attacks comes first, so not even a boss
// giant or a gold rush overrides it.
bool ComputerTeamAi::ShouldAttack() const {
    const BattleLevel* level = Battle::CurrentLevel();
    if (OnEnemySide() && !LevelView().EnemyAllowedToAttack()) return false;
    if (level && level->levelType == LevelType::ATTACK) return false;
    const GoldDistributionType gold = level ? level->goldDistrubtionType : GoldDistributionType::STANDARD;
    if (gold == GoldDistributionType::BASE_BARRICADES && BarricadeStands()) return true;
    if (gold == GoldDistributionType::GOLD_RUSH || gold == GoldDistributionType::NONE) return true;
    if (HasKind(*team, UnitType::GIANT_BOSS)) return true;
    const float ratio = BalanceOfPowersRatio();
    const Team* enemy = team->enemyTeam;
    const float now = Now();
    if (enemy && SinceLoad() > kOpeningSeconds && now - enemy->lastProjectileLaunchTime <= kRecentSeconds &&
        now - team->lastTeamDamagedTime < kRecentSeconds)
        return ratio > 0.7f;
    if (!team->teamVariables) return false;
    return team->militaryPopulation >= team->teamVariables->aiAttackMilitaryPopulationTarget && ratio > 0.8f;
}

// Leaving a garrison always goes through DEFEND, so an attack can start at the next update at the
// earliest.
void ComputerTeamAi::StanceUpdate() {
    const bool g = ShouldGarrison();
    if (team->stance == Team::Stance::GARRISON) {
        if (!g) team->Defend(1, {}, true);
        return;
    }
    if (g) {
        team->Garrison(1, {}, true);
        // Stamped on entry only; staying inside does not prolong the hold.
        _lastGarrisonTime = Now();
        return;
    }
    // A side with a tower never reaches the ShouldAttack and ShouldDefend rules.
    if (team->tower) {
        TowerStanceUpdate();
        return;
    }
    if (team->stance == Team::Stance::ATTACK) {
        if (ShouldDefend()) team->Defend(1, {}, true);
    } else if (team->stance == Team::Stance::DEFEND) {
        if (ShouldAttack()) team->Attack(1, {}, true);
    }
}

// Three cases by where the side's own line stands: beyond the tower, short of it, or exactly on
// it. Every threshold scales with T, the level's enemy attack target, which is 0 without such a
// team.
void ComputerTeamAi::TowerStanceUpdate() {
    const Team* enemy = team->enemyTeam;
    if (!enemy || !team->tower) return;
    const BattleLevel* level = Battle::CurrentLevel();
    const float p = static_cast<float>(team->militaryPopulation);
    const float q = static_cast<float>(enemy->militaryPopulation);
    const float T = level && level->enemyTeam ? static_cast<float>(level->enemyTeam->aiAttackMilitaryPopulationTarget)
                                              : 0.0f;
    const float dir = static_cast<float>(team->direction);
    const float line = team->lastPosition;
    const float xt = team->tower->Position().x;
    const bool giant = HasKind(*team, UnitType::GIANT);
    const std::int32_t limit = GameConstants::PopulationLimit();
    // The enemy's line short of the tower, seen in the enemy's direction.
    const float edir = static_cast<float>(enemy->direction);
    const bool enemyShort = enemy->lastPosition * edir < xt * edir;

    if (line * dir > xt * dir) {
        // Beyond the tower the side turns back only if nothing speaks for pressing on. With T =
        // 10, 11 against 10 goes back to defend, while 13 against 10 is over 1.2 times the enemy
        // and keeps going.
        if (p <= 1.2f * q && team->population < limit && p < 1.5f * T && !giant) team->Defend(1, {}, true);
        return;
    }
    if (line != xt) {
        TeamAiLevel& view = LevelView();
        if (!(Now() - view.TowerStartTime() > view.TowerWaitTime())) return;
        // The bigger the army, the worse the odds it accepts. With T = 10, 5 attacks 3, 10 attacks
        // 12 (over 9.6), and 15 attacks 21 (over 14.7).
        const bool attack = (p < T && q + 1.0f < p) || (p >= T && p > 0.8f * q) || (p >= 1.5f * T && p > 0.7f * q) ||
                            enemyShort;
        if (!attack) return;
        team->Attack(1, {}, true);
        // A smaller attack goes ahead too but is not counted as a wave and brings no extra units.
        if (p >= 0.8f * T) {
            attackWave += 1;
            // The extra units are the computer enemy's; a computer on the player's side has none.
            if (level && Modes().Rules(level->GetGameType()).towerCapture && team == Battle::Current().EnemyTeam)
                view.ChargedExtra(attackWave);
        }
        return;
    }
    if (enemy->militaryPopulation == 0 || giant) {
        team->Attack(1, {}, true);
        return;
    }
    // An army half again as large as the enemy's, or a side at its population limit, needs only T;
    // otherwise 1.5 T is asked.
    const bool strong = (p > 1.5f * q || team->population >= limit) ? p >= T : p >= 1.5f * T;
    if (strong) {
        const Battle& battle = Battle::Current();
        const bool held = (team == battle.FriendlyTeam && team->tower->bar <= Tower::kFriendlyOwned) ||
                          (team == battle.EnemyTeam && team->tower->bar >= Tower::kEnemyOwned);
        // A strong army normally stays until the bar is at its own end, so the capture is not left
        // half done. Only a crushing one moves on early: with T = 10, 20 against 16 does (over
        // 19.2), 16 against 9 does not.
        if (held || (p >= 2.0f * T && p >= 1.2f * q)) {
            team->Attack(1, {}, true);
            return;
        }
    }
    // Reached when no attack was ordered; the side gives ground only if it is below both T and the
    // enemy, and the enemy's line has already come as far as the tower.
    if (p < T && p < q && !enemyShort) team->Defend(1, {}, true);
}

}  // namespace ardenfall
