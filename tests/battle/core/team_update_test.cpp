// The side's per-step update (whose AI runs, the most forward unit and arrow, the periodic
// re-layout), its average military position, the steered units and the end-of-battle queries.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

class CountingAi : public Ai {
public:
    explicit CountingAi(Unit* u) : Ai(u) {}
    void Update() override { ++updates; }
    int updates = 0;
};

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchManager::instance().Reply(true);
        castle.transform().setPosition({-38.0f, -3.5f, 0.0f});
        wall.transform().setPosition({-34.0f, -3.5f, 0.0f});
        side = std::make_unique<Team>(&castle, &wall, 1, nullptr, &vars, nullptr);
    }
    void TearDown() override { MatchManager::instance().Reply(true); }

    Unit& Add(UnitType type, float x, std::int32_t id = 1) {
        auto& u = world.createObject("u").addComponent<Unit>();
        u.type = type;
        u.team = side.get();
        u.teamPlayerId = id;
        u.transform().setPosition({x, -3.5f, 0.0f});
        auto* ai = new CountingAi(&u);
        ais.push_back(ai);
        u.ai.reset(ai);
        side->units.push_back(&u);
        (id == 1 ? side->unitsTeam1 : side->unitsTeam2).push_back(&u);
        return u;
    }
    static int Updates(const Unit& u) { return static_cast<const CountingAi*>(u.ai.get())->updates; }

    engine::World world;
    TeamVariables vars;
    engine::Object& castle = world.createObject("castle");
    engine::Object& wall = world.createObject("wall");
    std::unique_ptr<Team> side;
    std::vector<CountingAi*> ais;
};

TEST_F(UpdateTest, SteeredUnitsSkipTheirAiUnlessHandedBack) {
    Unit& free = Add(UnitType::ZAZEVOVARO, 0.0f);
    Unit& steered = Add(UnitType::ARCHER, 1.0f);
    Unit& steered2 = Add(UnitType::ARCHER, 2.0f, 2);
    side->UnitSelected(&steered);
    side->UnitSelected2(&steered2);
    // Team player 2's selection does not take the unit from the side by itself.
    EXPECT_TRUE(steered2.shouldTeamController());
    steered2.shouldTeamController(false);
    side->Update();
    EXPECT_EQ(Updates(free), 1);
    EXPECT_EQ(Updates(steered), 0);
    EXPECT_EQ(Updates(steered2), 0);
    // Handed back to the side's control: its AI runs like any other.
    steered.shouldTeamController(true);
    side->Update();
    EXPECT_EQ(Updates(steered), 1);
    // Selecting it again for team player 1 takes it back from the side.
    side->UnitSelected(&steered);
    EXPECT_FALSE(steered.shouldTeamController());
    side->Update();
    EXPECT_EQ(Updates(steered), 1);
}

TEST_F(UpdateTest, SelectingResetsInputsEvenForTheSameUnit) {
    Unit& u = Add(UnitType::ZAZEVOVARO, 0.0f);
    side->UnitSelected(&u);
    side->unitSelectedShouldMove = {1.0f, -1.0f, 0.0f};
    side->PrimaryButtonIsDown(true);
    side->SecondaryButtonIsDown(true);
    side->SkillButtonIsDown(true);
    side->SkillButtonIsDown2(true);
    side->controllerUnitKillRepat = 4;
    side->UnitSelected(&u);
    EXPECT_EQ(side->UnitSelected(), &u);
    EXPECT_EQ(side->unitSelectedShouldMove.x, 0.0f);
    EXPECT_EQ(side->unitSelectedShouldMove.y, 0.0f);
    EXPECT_FALSE(side->PrimaryButtonIsDown());
    EXPECT_FALSE(side->SecondaryButtonIsDown());
    EXPECT_TRUE(side->SkillButtonIsDown());  // skill buttons keep their state
    EXPECT_TRUE(side->SkillButtonIsDown2());
    EXPECT_EQ(side->controllerUnitKillRepat, 0);

    // Team player 2's selection leaves the kill streak and the hand-back flag alone.
    Unit& v = Add(UnitType::ARCHER, 0.0f, 2);
    v.shouldTeamController(true);
    side->controllerUnitKillRepat = 2;
    side->unitSelectedShouldMove2 = {1.0f, 0.0f, 0.0f};
    side->PrimaryButtonIsDown2(true);
    side->UnitSelected2(&v);
    EXPECT_EQ(side->controllerUnitKillRepat, 2);
    EXPECT_TRUE(v.shouldTeamController());
    EXPECT_EQ(side->unitSelectedShouldMove2.x, 0.0f);
    EXPECT_FALSE(side->PrimaryButtonIsDown2());
    side->UnitSelected2(nullptr);
    EXPECT_EQ(side->UnitSelected2(), nullptr);
}

TEST_F(UpdateTest, WinnerStopsUnitAisButNotTheBuildQueues) {
    auto& gc = world.createObject("gc").addComponent<GameController>();
    Team enemy(nullptr, nullptr, -1, nullptr, &vars, nullptr);
    gc.FriendlyTeam = side.get();
    gc.EnemyTeam = &enemy;
    gc.WinningTeam = &enemy;
    Unit& u = Add(UnitType::ZAZEVOVARO, 0.0f);
    side->buildQueue = {{UnitType::GIANT, 5.0f, 5.0f}};
    world.step(0.1f);
    side->Update();
    EXPECT_EQ(Updates(u), 0);
    EXPECT_EQ(side->mostForwardUnit, nullptr);
    EXPECT_LT(side->buildQueue[0].timeRemaining, 5.0f);
    gc.WinningTeam = nullptr;
    gc.FriendlyTeam = gc.EnemyTeam = nullptr;
}

TEST_F(UpdateTest, MostForwardUnitAlongTheSidesDirection) {
    Unit& back = Add(UnitType::ZAZEVOVARO, -5.0f);
    Unit& front = Add(UnitType::ARCHER, 3.0f);
    Unit& tie = Add(UnitType::ARCHER, 3.0f);
    front.health = 0;  // dead units count too
    side->Update();
    EXPECT_EQ(side->mostForwardUnit, &front);  // the first of equal ones stays
    (void)back;
    (void)tie;

    Team enemy(nullptr, nullptr, -1, nullptr, &vars, nullptr);
    auto& e1 = world.createObject("e1").addComponent<Unit>();
    auto& e2 = world.createObject("e2").addComponent<Unit>();
    e1.transform().setPosition({10.0f, 0, 0});
    e2.transform().setPosition({4.0f, 0, 0});
    enemy.units = {&e1, &e2};
    enemy.Update();
    EXPECT_EQ(enemy.mostForwardUnit, &e2);
}

TEST_F(UpdateTest, FarthestArrowInFlight) {
    auto& a = world.createObject("a").addComponent<Arrow>();
    auto& b = world.createObject("b").addComponent<Arrow>();
    auto& landed = world.createObject("c").addComponent<Arrow>();
    a.transform().setPosition({-10.0f, 1.0f, 0});
    b.transform().setPosition({-20.0f, 2.0f, 0});
    landed.transform().setPosition({5.0f, 0, 0});
    landed.hasStopped = true;
    side->arrows = {&b, &landed, &a};
    side->Update();
    EXPECT_EQ(side->mostArrow, &a);
    EXPECT_FLOAT_EQ(side->mostArrowPosX, -10.0f);
    EXPECT_FLOAT_EQ(side->mostArrowPosY, 1.0f);
    // No arrow in flight: back to the castle, the last arrow kept.
    side->arrows.clear();
    side->Update();
    EXPECT_FLOAT_EQ(side->mostArrowPosX, -38.0f);
    EXPECT_EQ(side->mostArrow, &a);
}

TEST_F(UpdateTest, AverageMilitaryPositionCountsOnlyStandingFootSoldiers) {
    side->UpdateAverageMilitaryUnitPosition();
    EXPECT_FLOAT_EQ(side->averageMilitaryPositionX, -36.0f);  // 2 units behind the wall
    Add(UnitType::MINER, 30.0f);
    Unit& dead = Add(UnitType::GIANT, 30.0f);
    dead.health = 0;
    Unit& flyer = Add(UnitType::ZAZEVOVARO, 30.0f);
    flyer.isFlyer = true;
    Unit& hidden = Add(UnitType::ZAZEVOVARO, 30.0f);
    hidden.isInStealth = true;
    side->UpdateAverageMilitaryUnitPosition();
    EXPECT_FLOAT_EQ(side->averageMilitaryPositionX, -36.0f);
    Add(UnitType::ZAZEVOVARO, -10.0f);
    Add(UnitType::ARCHER, -5.0f);
    Add(UnitType::ARCHER, 0.00025f);  // 1/4096 units
    side->UpdateAverageMilitaryUnitPosition();
    // (-40960 - 20480 + 1) / 3, cut toward zero.
    EXPECT_EQ(static_cast<std::int64_t>(side->averageMilitaryPositionX * 4096.0f), -20479);
}

// The periodic re-layout of a defending or attacking team player: once the drawn delay
// has passed, or when the goal moved by more than 2 units since the last one.
struct RefreshCase {
    const char* name;
    std::int64_t goalMove;  // 1/4096 units between lastAttackX and lastPosition
    float waited;           // seconds since the last layout
    Team::Stance stance;
    bool refreshed;
};

class RefreshTest : public UpdateTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTest, DelayOrGoalMove) {
    const RefreshCase& c = GetParam();
    side->stance = c.stance;
    side->lastAttackX = 10.0f;
    side->lastPosition = 10.0f + static_cast<float>(c.goalMove) / 4096.0f;
    side->lastFormationUpdate = 0.0f;
    side->nextFormationUpdateDelay = 1.0f;
    // Team player 2 keeps a goal that never triggers, so only player 1 is looked at.
    side->lastAttackX2 = side->lastPosition2;
    side->lastFormationUpdate2 = 1000.0f;
    for (float t = 0.0f; t < c.waited; t += 0.1f) world.step(0.1f);
    side->Update();
    const bool refreshed = side->lastFormationUpdate != 0.0f || side->nextFormationUpdateDelay != 1.0f;
    EXPECT_EQ(refreshed, c.refreshed);
    if (refreshed) {
        EXPECT_GE(side->nextFormationUpdateDelay, 1.0f);
        EXPECT_LT(side->nextFormationUpdateDelay, 6.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refresh, RefreshTest,
    ::testing::Values(RefreshCase{"ExactlyTwoUnits", 8192, 0.0f, Team::Stance::DEFEND, false},
                      RefreshCase{"JustOverTwoUnits", 8193, 0.0f, Team::Stance::DEFEND, true},
                      RefreshCase{"BackwardOverTwo", -8193, 0.0f, Team::Stance::ATTACK, true},
                      RefreshCase{"DelayPassed", 0, 1.5f, Team::Stance::ATTACK, true},
                      RefreshCase{"GarrisonNever", 40000, 1.5f, Team::Stance::GARRISON, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateTest, BeforeTheFirstOrderADefenderIsLaidOutEveryStep) {
    // lastAttackX is still 0 while lastPosition is the defend line (castle -38 + 16.5).
    ASSERT_FLOAT_EQ(side->lastPosition, -21.5f);
    ASSERT_EQ(side->lastAttackX, 0.0f);
    world.step(0.1f);
    side->Update();
    const float first = side->lastFormationUpdate;
    EXPECT_GT(first, 0.0f);
    world.step(0.1f);
    side->Update();
    EXPECT_GT(side->lastFormationUpdate, first);
    // A whole-army order sets both to the same goal: no more layouts until the delay passes.
    side->Defend(1, {}, true);
    side->nextFormationUpdateDelay = 5.0f;
    const float ordered = side->lastFormationUpdate;
    world.step(0.1f);
    side->Update();
    EXPECT_EQ(side->lastFormationUpdate, ordered);
}

TEST_F(UpdateTest, LostWhenTheVipDiedOrTheStatueFell) {
    EXPECT_FALSE(side->HasLost());
    EXPECT_EQ(side->GameEndCameraFocusPosition(), 0.0f);
    auto& statueObject = world.createObject("statue");
    statueObject.transform().setPosition({-30.0f, -3.0f, 0.0f});
    auto& statue = statueObject.addComponent<Statue>();
    Team guarded(&castle, &wall, 1, &statue, &vars, nullptr);
    statue.health = 100.0f;
    EXPECT_FALSE(guarded.HasLost());
    EXPECT_FLOAT_EQ(guarded.GameEndCameraFocusPosition(), -30.0f);
    guarded.vipUnitHasDied = true;
    guarded.vipPositionAtDeath = {5.0f, -4.0f, 0.0f};
    EXPECT_TRUE(guarded.HasLost());  // even with the statue standing
    EXPECT_FLOAT_EQ(guarded.GameEndCameraFocus3DPosition().y, -4.0f);
    guarded.vipUnitHasDied = false;
    statue.health = 0.0f;
    EXPECT_TRUE(guarded.HasLost());
}

}  // namespace
