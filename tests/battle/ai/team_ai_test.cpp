// The computer side's strategic AI on a headless battle: its purchase order and build
// targets, what it queues and when, the level-up clock, and how the army ratio moves its
// stance between garrison, defend and attack.
#include "battle/ai/team_ai.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai/scripted_side_plan.h"
#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::UnitBattle;

namespace {

using enum UnitType;

std::int32_t CostOf(UnitType kind) {
    const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
    return conf ? conf->buildMinenum : -1;
}

std::vector<UnitType> Queued(const Team& side) {
    std::vector<UnitType> kinds;
    for (const Team::UnitBuildQueue& q : side.buildQueue) kinds.push_back(q.type);
    return kinds;
}

// An offline battle whose enemy side the AI plays. Without statues the battle is not set
// up, so the sides' own steps leave the fields a test sets alone, and nothing steps the AI
// but the test.
class TeamAiTest : public ::testing::Test {
protected:
    TeamAiTest() {
        UnitLockData::InitUnitUnlockData();
        battle.controller->hasSetup = true;
    }

    // Engine time moves on by `seconds` (no unit is on the field unless a test put one).
    void Wait(float seconds) {
        for (float left = seconds; left > 0.0f; left -= 0.25f) battle.Frame(left < 0.25f ? left : 0.25f);
    }

    ComputerTeamAi& MakeAi(std::vector<UnitType> kinds) {
        battle.enemyVars.unitTypes = std::move(kinds);
        ai = std::make_unique<ComputerTeamAi>(battle.enemy.get());
        return *ai;
    }

    void Targets(std::initializer_list<std::pair<UnitType, int>> targets) {
        for (const auto& [kind, n] : targets) battle.enemyVars.buildTargets.push_back({kind, n});
    }

    UnitBattle battle;
    std::unique_ptr<ComputerTeamAi> ai;
};

// ---------------------------------------------------------------- purchase order and targets

TEST_F(TeamAiTest, KindsAreWalkedInPurchaseOrderUnlistedKindsFirstInTheirOwnOrder) {
    ComputerTeamAi& a = MakeAi({MINER, ARCHER, LUSEMI, ZAZEVOVARO, BOMBER, GIANT, RARUZEZE, DORURURU});
    const std::vector<UnitType> expected = {LUSEMI, BOMBER, GIANT, DORURURU, RARUZEZE, ZAZEVOVARO, ARCHER, MINER};
    EXPECT_EQ(a.Kinds(), expected);
    // The level's own list keeps its order (the HUD shows it).
    EXPECT_EQ(battle.enemyVars.unitTypes.front(), MINER);
}

TEST_F(TeamAiTest, BuildTargetsAreTheSidesOwnElseTheDefaults) {
    Targets({{ARCHER, 7}, {MINER, 0}});
    struct Case {
        UnitType kind;
        int target;
    };
    for (const Case& c : {Case{ARCHER, 7}, Case{MINER, 0}, Case{ZAZEVOVARO, 3}, Case{RARUZEZE, 3}, Case{GIANT, 3},
                          Case{DORURURU, 3}, Case{LUSEMI, kLusemiBuildTarget - 1}, Case{BOMBER, 0}}) {
        EXPECT_EQ(TeamAiBuildTarget(battle.enemy.get(), c.kind), c.target) << static_cast<int>(c.kind);
    }
    EXPECT_EQ(TeamAiBuildTarget(nullptr, MINER), 5);
}

// ---------------------------------------------------------------- the build rule

TEST_F(TeamAiTest, AnUnaffordableKindDoesNotBlockALaterOne) {
    Targets({{RARUZEZE, 3}, {ARCHER, 3}});
    ComputerTeamAi& a = MakeAi({ARCHER, RARUZEZE});
    battle.SpawnEnemy(RARUZEZE);
    ASSERT_LT(CostOf(ARCHER), CostOf(RARUZEZE) - 50);
    battle.enemy->Gold(CostOf(RARUZEZE) - 50);
    Wait(2.5f);
    a.BuildUnitsUpdate();
    EXPECT_EQ(Queued(*battle.enemy), std::vector<UnitType>{ARCHER});
}

TEST_F(TeamAiTest, AMissingKindNobodyCanPayForMakesTheSideSave) {
    Targets({{RARUZEZE, 3}, {ARCHER, 0}});
    ComputerTeamAi& a = MakeAi({ARCHER, RARUZEZE});
    battle.enemy->Gold(CostOf(RARUZEZE) - 1);
    Wait(2.5f);
    a.BuildUnitsUpdate();
    EXPECT_TRUE(battle.enemy->buildQueue.empty()) << "the archer target is met: nothing but the spearman is wanted";
    EXPECT_EQ(battle.enemy->gold, CostOf(RARUZEZE) - 1);
}

TEST_F(TeamAiTest, WithEveryTargetMetOneOfEachKindButMinersIsQueuedAtOnce) {
    Targets({{ZAZEVOVARO, 0}, {ARCHER, 0}, {MINER, 0}, {RARUZEZE, 0}});
    ComputerTeamAi& a = MakeAi({MINER, ARCHER, ZAZEVOVARO, RARUZEZE});
    battle.enemy->Gold(10000);
    Wait(2.5f);
    a.BuildUnitsUpdate();
    EXPECT_EQ(Queued(*battle.enemy), (std::vector<UnitType>{RARUZEZE, ZAZEVOVARO, ARCHER}));
}

TEST_F(TeamAiTest, TheSideThinksAboutBuildingEveryTwoSecondsAndOnlyWithAnEmptyQueue) {
    Targets({{ZAZEVOVARO, 5}});
    ComputerTeamAi& a = MakeAi({ZAZEVOVARO});
    battle.enemy->Gold(10000);
    a.BuildUnitsUpdate();
    EXPECT_TRUE(battle.enemy->buildQueue.empty()) << "not 2 s since the last decision (at 0)";
    Wait(2.5f);
    a.BuildUnitsUpdate();
    ASSERT_EQ(battle.enemy->buildQueue.size(), 1u);
    Wait(2.5f);
    a.BuildUnitsUpdate();
    EXPECT_EQ(battle.enemy->buildQueue.size(), 1u) << "the queue is not empty";
    // A full queue is no decision: once it empties the side builds at once.
    battle.enemy->buildQueue.clear();
    a.BuildUnitsUpdate();
    ASSERT_EQ(battle.enemy->buildQueue.size(), 1u);
    battle.enemy->buildQueue.clear();
    Wait(1.0f);
    a.BuildUnitsUpdate();
    EXPECT_TRUE(battle.enemy->buildQueue.empty()) << "1 s after the last decision";
    Wait(1.5f);
    a.BuildUnitsUpdate();
    EXPECT_EQ(battle.enemy->buildQueue.size(), 1u);
}

// ---------------------------------------------------------------- level-up

TEST_F(TeamAiTest, TheWaitBetweenUnitsGrowsBySecondEveryHundredAndTwentySeconds) {
    // A sandbox counts as set up without statues: the AI's own step runs.
    battle.level->levelType = LevelType::SANDBOX;
    ComputerTeamAi& a = MakeAi({});
    // Level-ups come also while the side's AI is switched off.
    battle.enemy->isAiDisabled = true;
    const float start = a.upLevelTime;
    struct Step {
        float at;  // seconds after the AI was made
        float wait;
    };
    for (const Step& s : {Step{60.0f, 0.0f}, Step{119.75f, 0.0f}, Step{120.5f, 1.0f}, Step{200.0f, 1.0f},
                          Step{240.0f, 1.0f}, Step{241.0f, 2.0f}}) {
        Wait(start + s.at - battle.world.time().time());
        a.Update();
        EXPECT_EQ(a.createUnitWaitTime, s.wait) << "at " << s.at << " s";
    }
    EXPECT_TRUE(battle.enemy->buildQueue.empty());
}

// ---------------------------------------------------------------- stances by army ratio

struct StanceCase {
    std::string name;
    Team::Stance from;
    int own, enemy, attackTarget;
    GoldDistributionType gold;
    Team::Stance to;
};
void PrintTo(const StanceCase& c, std::ostream* os) { *os << c.name; }

class StanceByRatio : public TeamAiTest, public ::testing::WithParamInterface<StanceCase> {};

TEST_P(StanceByRatio, OneStepMovesTheStanceAsTheRatioSays) {
    const StanceCase& c = GetParam();
    battle.level->goldDistrubtionType = c.gold;
    battle.enemyVars.aiAttackMilitaryPopulationTarget = c.attackTarget;
    ComputerTeamAi& a = MakeAi({});
    Team& side = *battle.enemy;
    side.stance = c.from;
    side.militaryPopulation = c.own;
    battle.friendly->militaryPopulation = c.enemy;
    Wait(15.0f);
    a.StanceUpdate();
    EXPECT_EQ(side.stance, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StanceByRatio,
    ::testing::Values(
        // Defending: attack once the army has its size and outnumbers the enemy's by more than 0.8.
        StanceCase{"DefendingBigAndStrongerAttacks", Team::Stance::DEFEND, 6, 5, 5, GoldDistributionType::STANDARD,
                   Team::Stance::ATTACK},
        StanceCase{"DefendingBigButOutnumberedHolds", Team::Stance::DEFEND, 6, 8, 5, GoldDistributionType::STANDARD,
                   Team::Stance::DEFEND},
        StanceCase{"DefendingAtRatioExactlyPointEightHolds", Team::Stance::DEFEND, 8, 10, 5,
                   GoldDistributionType::STANDARD, Team::Stance::DEFEND},
        StanceCase{"DefendingSmallHolds", Team::Stance::DEFEND, 4, 1, 5, GoldDistributionType::STANDARD,
                   Team::Stance::DEFEND},
        StanceCase{"DefendingAgainstNobodyAttacksWithItsArmy", Team::Stance::DEFEND, 5, 0, 5,
                   GoldDistributionType::STANDARD, Team::Stance::ATTACK},
        // Attacking: back to defend below 0.6 of the attack size or a ratio under 0.8.
        StanceCase{"AttackingShrunkDefends", Team::Stance::ATTACK, 2, 1, 5, GoldDistributionType::STANDARD,
                   Team::Stance::DEFEND},
        StanceCase{"AttackingOutnumberedDefends", Team::Stance::ATTACK, 6, 10, 5, GoldDistributionType::STANDARD,
                   Team::Stance::DEFEND},
        StanceCase{"AttackingEvenKeepsAttacking", Team::Stance::ATTACK, 6, 6, 5, GoldDistributionType::STANDARD,
                   Team::Stance::ATTACK},
        // Without gold on the field the side attacks and is never called back.
        StanceCase{"NoGoldDefendingAttacks", Team::Stance::DEFEND, 1, 20, 5, GoldDistributionType::NONE,
                   Team::Stance::ATTACK},
        StanceCase{"NoGoldAttackingOutnumberedKeepsAttacking", Team::Stance::ATTACK, 1, 20, 5,
                   GoldDistributionType::NONE, Team::Stance::ATTACK}),
    [](const ::testing::TestParamInfo<StanceCase>& info) { return info.param.name; });

TEST_F(TeamAiTest, AnAttackLevelNeverSendsTheComputerSideOut) {
    battle.enemyVars.aiAttackMilitaryPopulationTarget = 1;
    ComputerTeamAi& a = MakeAi({});
    battle.enemy->militaryPopulation = 10;
    Wait(15.0f);
    battle.level->levelType = LevelType::ATTACK;
    EXPECT_FALSE(a.ShouldAttack());
    battle.level->levelType = LevelType::STANDARD;
    EXPECT_TRUE(a.ShouldAttack());
}

// The ten-second opening guard of the fire rules: offline it counts engine time since the
// level loaded; in a match it counts match time, since devices load at different moments.
TEST(TeamAiOpening, TheFireRulesWaitTenSecondsOfEngineTimeOfflineAndOfMatchTimeInAMatch) {
    struct Case {
        testing_support::BattleMode mode;
        float loadedAt;  // engine seconds at which the level woke
        bool defends;    // outnumbered 1 : 2 under fire: past the guard only a ratio under 0.3 calls back
    };
    using testing_support::BattleMode;
    for (const Case& c : {Case{BattleMode::Offline, 5.0f, true}, Case{BattleMode::Offline, 0.0f, false},
                          Case{BattleMode::Match, -5.0f, false}, Case{BattleMode::Match, 0.0f, false}}) {
        SCOPED_TRACE(std::string(c.mode == BattleMode::Match ? "match" : "offline") + ", loaded at " +
                     std::to_string(c.loadedAt));
        UnitBattle battle(c.mode);
        UnitLockData::InitUnitUnlockData();
        battle.enemyVars.aiAttackMilitaryPopulationTarget = 2;
        ComputerTeamAi ai(battle.enemy.get());
        if (c.mode == BattleMode::Match) {
            battle.LogicFrames(241);  // 12 s of match time
        } else {
            for (int i = 0; i < 48; ++i) battle.Frame(0.25f);
        }
        battle.level->loadedAt = c.loadedAt;
        const float now = MatchHandle::time();
        ASSERT_GT(now, 11.9f);
        battle.enemy->militaryPopulation = 5;
        battle.friendly->militaryPopulation = 10;
        battle.friendly->lastProjectileLaunchTime = now - 1.0f;
        battle.enemy->lastTeamDamagedTime = now - 1.0f;
        EXPECT_EQ(ai.ShouldDefend(), c.defends);
    }
}

// ---------------------------------------------------------------- garrison

class GarrisonTest : public TeamAiTest {
protected:
    GarrisonTest() {
        MakeAi({});
        // The enemy's army stands 10 units in front of our wall and outnumbers ours.
        Unit& front = battle.SpawnFriendly(ZAZEVOVARO, {24.0f, -3.5f, 0.0f});
        battle.friendly->mostForwardUnit = &front;
        Threaten(true);
        battle.enemy->stance = Team::Stance::DEFEND;
    }

    void Threaten(bool close) {
        battle.friendly->averageMilitaryPositionX = close ? 24.0f : 0.0f;
        battle.friendly->militaryPopulation = close ? 10 : 1;
        battle.enemy->militaryPopulation = 5;
    }
};

TEST_F(GarrisonTest, ACloseStrongerArmyIsMetBehindTheWallForAtLeastTwelveSeconds) {
    Wait(12.5f);
    ai->StanceUpdate();
    ASSERT_EQ(battle.enemy->stance, Team::Stance::GARRISON);
    const float garrisoned = ai->_lastGarrisonTime;
    Threaten(false);
    Wait(11.0f);
    ai->StanceUpdate();
    EXPECT_EQ(battle.enemy->stance, Team::Stance::GARRISON) << "11 s after the garrison";
    Wait(1.5f);
    ai->StanceUpdate();
    EXPECT_EQ(battle.enemy->stance, Team::Stance::DEFEND) << "12.5 s after the garrison";
    EXPECT_EQ(ai->_lastGarrisonTime, garrisoned);
}

TEST_F(GarrisonTest, NoGarrisonWithinTwelveSecondsOfTheLastOrder) {
    Wait(12.5f);
    ai->StanceUpdate();
    ASSERT_EQ(battle.enemy->stance, Team::Stance::GARRISON);
    // Called out early by someone else, the side does not hide again at once.
    battle.enemy->Defend(1, {}, true);
    Wait(5.0f);
    ai->StanceUpdate();
    EXPECT_EQ(battle.enemy->stance, Team::Stance::DEFEND);
    Wait(8.0f);
    ai->StanceUpdate();
    EXPECT_EQ(battle.enemy->stance, Team::Stance::GARRISON);
}

TEST_F(GarrisonTest, ASideWithAGiantNeverGarrisons) {
    battle.SpawnEnemy(GIANT, {30.0f, -3.5f, 0.0f});
    Wait(12.5f);
    EXPECT_FALSE(ai->ShouldGarrison());
    ai->StanceUpdate();
    EXPECT_NE(battle.enemy->stance, Team::Stance::GARRISON);
}

TEST_F(GarrisonTest, AnArmylessSideHidesAtOnceFromAnEnemyAtItsWall) {
    battle.enemy->militaryPopulation = 0;
    battle.friendly->averageMilitaryPositionX = 0.0f;
    Wait(1.0f);
    EXPECT_TRUE(ai->ShouldGarrison()) << "within the first 12 s";
    // Not when the enemy's front is 16 or more from the wall.
    battle.friendly->mostForwardUnit->Position({17.0f, -3.5f, 0.0f});
    EXPECT_FALSE(ai->ShouldGarrison());
}

// ---------------------------------------------------------------- tower levels

// A centre-tower level: its opening and whether it creates units by extra time.
class TowerLevel : public Level {
public:
    bool IsCreateByExtraTime() const override { return byExtraTime; }
    float TowerStartTime() const override { return 0.0f; }
    float TowerWaitTime() const override { return openingSeconds; }
    bool byExtraTime = true;
    float openingSeconds = 0.0f;
};

struct TowerWaitCase {
    std::string name;
    bool byExtraTime;
    bool towerOurs;
    float opening;  // seconds the opening lasts (the test stands 1 s in)
    int own, enemy;
    std::optional<float> wait;  // none: nothing is built; createUnitWaitTime is 3 s
};
void PrintTo(const TowerWaitCase& c, std::ostream* os) { *os << c.name; }

class TowerWait : public TeamAiTest, public ::testing::WithParamInterface<TowerWaitCase> {};

TEST_P(TowerWait, TheWaitBetweenUnitsFollowsTheRatioAndTheTower) {
    const TowerWaitCase& c = GetParam();
    auto& tower = battle.world.createObject("CentreTower").addComponent<ardenfall::Tower>();
    auto& towerLevel = battle.world.createObject("TowerLevel").addComponent<TowerLevel>();
    ASSERT_EQ(Battle::CurrentLevel(), &towerLevel);
    towerLevel.byExtraTime = c.byExtraTime;
    towerLevel.openingSeconds = c.opening;
    battle.enemy->tower = &tower;
    // The enemy side runs to the left: the tower is wholly its own at the far end of the bar.
    tower.bar = c.towerOurs ? ardenfall::Tower::kEnemyOwned : ardenfall::Tower::kNeutral;
    ComputerTeamAi& a = MakeAi({});
    a.createUnitWaitTime = 3.0f;
    battle.enemy->militaryPopulation = c.own;
    battle.friendly->militaryPopulation = c.enemy;
    Wait(1.0f);
    const std::optional<float> w = a.TowerBuildWait();
    ASSERT_EQ(w.has_value(), c.wait.has_value());
    if (w) {
        EXPECT_FLOAT_EQ(*w, *c.wait);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TowerWait,
    ::testing::Values(
        // Ratio 2.5 adds (2.5 - 1) x 6 = 9, a tower wholly its own 9 more.
        TowerWaitCase{"HeldTowerStrongSide", true, true, 0.0f, 10, 4, 3.0f + 9.0f + 9.0f},
        TowerWaitCase{"OpenTowerStrongSide", true, false, 0.0f, 10, 4, 3.0f + 9.0f},
        TowerWaitCase{"HeldTowerEvenSide", true, true, 0.0f, 5, 5, 3.0f + 3.0f},
        TowerWaitCase{"HeldTowerRatioOnePointFive", true, true, 0.0f, 6, 4, 3.0f + 3.0f + 7.0f},
        // A side that is outnumbered builds sooner.
        TowerWaitCase{"OpenTowerWeakSide", true, false, 0.0f, 2, 4, 3.0f - 3.0f},
        // Units not made by extra time: no wait at all.
        TowerWaitCase{"NotByExtraTime", false, true, 0.0f, 10, 4, 0.0f},
        // In the opening only an outnumbered side builds, on a 2 s base.
        TowerWaitCase{"OpeningEvenSideWaits", true, false, 5.0f, 4, 4, std::nullopt},
        TowerWaitCase{"OpeningWeakSideBuilds", true, false, 5.0f, 2, 4, 2.0f - 3.0f}),
    [](const ::testing::TestParamInfo<TowerWaitCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- who the level gives an AI

TEST_F(TeamAiTest, OfflineTheLevelGivesTheEnemyTheTeamAiAndInWatchModeThePlayerToo) {
    struct Case {
        bool both;
        bool friendlyHasAi;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.both ? "watch mode" : "a normal battle");
        battle.level->SetTeamAi(battle.enemy.get(), nullptr);
        battle.level->SetTeamAi(battle.friendly.get(), nullptr);
        Level::computerPlaysBothSides = c.both;
        battle.level->LoadAi();
        Level::computerPlaysBothSides = false;
        const auto* enemyAi = dynamic_cast<const ComputerTeamAi*>(battle.level->enemyAi);
        ASSERT_NE(enemyAi, nullptr);
        EXPECT_EQ(enemyAi->team, battle.enemy.get());
        EXPECT_EQ(battle.level->friendlyAi != nullptr, c.friendlyHasAi);
        if (battle.level->friendlyAi) {
            EXPECT_EQ(battle.level->friendlyAi->team, battle.friendly.get());
        }
    }
}

TEST_F(TeamAiTest, TakingOverTheOtherSideKeepsTheAiByWhichSideItPlays) {
    // The local player is team 1: the computer takes the right-hand side.
    TeamAi* right = battle.level->TakeOverOtherSide(1);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->team, battle.enemy.get());
    EXPECT_EQ(battle.level->enemyAi, right);
    EXPECT_EQ(battle.level->TakeOverOtherSide(1), right) << "a side keeps the AI it has";
    TeamAi* left = battle.level->TakeOverOtherSide(-1);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->team, battle.friendly.get());
    EXPECT_EQ(battle.level->friendlyAi, left);
}

// ---------------------------------------------------------------- the scripted plan

TEST_F(TeamAiTest, AScriptedPlanRunsEachStepOnceWhenDueAndRetriesAnUnpaidUnit) {
    battle.enemy->Gold(CostOf(MINER));
    ScriptedSidePlan plan(battle.enemy.get(),
                          {SidePlanStep::Order(3.0f, Team::Stance::ATTACK), SidePlanStep::Queue(1.0f, MINER),
                           SidePlanStep::Queue(1.0f, ARCHER), SidePlanStep::Queue(2.0f, MINER)});
    plan.Update();
    EXPECT_EQ(plan.StepsDone(), 0u);
    Wait(2.5f);
    plan.Update();
    // The first miner is paid for; the archer and the second miner wait for gold.
    EXPECT_EQ(Queued(*battle.enemy), std::vector<UnitType>{MINER});
    EXPECT_EQ(plan.StepsDone(), 1u);
    Wait(1.0f);
    battle.enemy->Gold(CostOf(ARCHER) + CostOf(MINER));
    plan.Update();
    EXPECT_EQ(Queued(*battle.enemy), (std::vector<UnitType>{MINER, ARCHER, MINER}));
    EXPECT_EQ(battle.enemy->stance, Team::Stance::ATTACK);
    EXPECT_EQ(plan.StepsLeft(), 0u);
    plan.Update();
    EXPECT_EQ(battle.enemy->buildQueue.size(), 3u);
}

}  // namespace
