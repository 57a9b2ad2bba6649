// The flying archer's AI: when it aims and may shoot (only its side's stance holds it back,
// another kind carrying this AI never aims), that it lets go once the bow is drawn even
// before the bow has turned, that it kites a pro opponent only while reloading, the tower
// standoff of each of its range tests, the launch angle from its hand up in the air, a
// match spread drawn exactly as the archers' is, and a first arrow that lands on target.
#include "battle/kinds/noktaris/noktaris_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/archer/archer_ai.h"
#include "battle/core/battle.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "battle/kinds/noktaris/noktaris.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;
constexpr float kX = -10.0f;

Noktaris* AsNoktaris(Unit& u) { return dynamic_cast<Noktaris*>(&u); }
NoktarisAi* AiOf(Unit& u) { return dynamic_cast<NoktarisAi*>(u.ai.get()); }

// A flyer of the friendly side in a match, both sides attacking.
struct FlyerBattle {
    FlyerBattle() : battle(BattleMode::Match) {
        battle.friendly->stance = Team::Stance::ATTACK;
        battle.enemy->stance = Team::Stance::ATTACK;
        unit = AsNoktaris(battle.SpawnFriendly(UnitType::NOKTARIS, {kX, kGround, 0.0f}));
        if (unit) {
            unit->stance = Team::Stance::ATTACK;
            ai = AiOf(*unit);
        }
    }
    Unit& Enemy(float dx, float dy = 0.0f) {
        Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {kX + dx, kGround + dy, 0.0f});
        t.IsAiDisabled(true);
        return t;
    }
    UnitBattle battle;
    Noktaris* unit = nullptr;
    NoktarisAi* ai = nullptr;
};

#define ASSERT_FLYER(b)                                                              \
    ASSERT_NE((b).unit, nullptr) << "the pool's NOKTARIS is not the flying archer"; \
    ASSERT_NE((b).ai, nullptr) << "a flyer is initialised with its own AI"

// --- when it aims and when it may shoot ---

struct RangeCase {
    const char* name;
    UnitType carriedBy;  // the kind of the unit carrying the AI
    Team::Stance side;
    Team::Stance own;  // a per-unit stance, read only by the base's retreat rule
    float dx, dy;
    bool aims;
    bool attacks;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class NoktarisRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(NoktarisRange, AimAndAttackTests) {
    const RangeCase& c = GetParam();
    FlyerBattle b;
    ASSERT_FLYER(b);
    ASSERT_TRUE(MatchManager::instance().useNewData) << "per-unit stances are on";
    b.battle.friendly->stance = c.side;
    b.unit->stance = c.own;
    Unit& t = b.Enemy(c.dx, c.dy);
    b.unit->type = c.carriedBy;
    EXPECT_EQ(b.ai->ShouldAim(&t, b.unit), c.aims);
    b.unit->type = UnitType::NOKTARIS;
    EXPECT_EQ(b.ai->CanAttack(&t, b.unit), c.attacks);
    const bool held = c.side == Team::Stance::GARRISON || c.own == Team::Stance::GARRISON;
    EXPECT_EQ(b.ai->InAgroRange(&t, b.unit), !held && c.dx < 15.0f);
    EXPECT_FALSE(b.ai->ShouldAim(nullptr, b.unit));
    EXPECT_FALSE(b.ai->CanAttack(nullptr, b.unit));
}

constexpr Team::Stance kAttack = Team::Stance::ATTACK;
constexpr Team::Stance kGarrison = Team::Stance::GARRISON;
constexpr UnitType kFlyer = UnitType::NOKTARIS;

INSTANTIATE_TEST_SUITE_P(
    Table, NoktarisRange,
    ::testing::Values(RangeCase{"InRange", kFlyer, kAttack, kAttack, 10.0f, 0.0f, true, true},
                      RangeCase{"TooClose", kFlyer, kAttack, kAttack, 0.75f, 0.0f, true, false},
                      RangeCase{"JustFarEnough", kFlyer, kAttack, kAttack, 0.85f, 0.0f, true, true},
                      RangeCase{"EdgeOfRange", kFlyer, kAttack, kAttack, 14.9f, 0.0f, true, true},
                      RangeCase{"AtRange", kFlyer, kAttack, kAttack, 15.0f, 0.0f, true, false},
                      RangeCase{"AimsOneUnitFurther", kFlyer, kAttack, kAttack, 15.9f, 0.0f, true, false},
                      RangeCase{"BeyondTheAim", kFlyer, kAttack, kAttack, 16.0f, 0.0f, false, false},
                      RangeCase{"RowWithinTolerance", kFlyer, kAttack, kAttack, 10.0f, 0.09f, true, true},
                      RangeCase{"RowOutsideTolerance", kFlyer, kAttack, kAttack, 10.0f, 0.1f, true, false},
                      RangeCase{"AimHeightWindow", kFlyer, kAttack, kAttack, 10.0f, 1.49f, true, false},
                      RangeCase{"AboveTheAimWindow", kFlyer, kAttack, kAttack, 10.0f, 1.51f, false, false},
                      RangeCase{"OtherKindNeverAims", UnitType::ARCHER, kAttack, kAttack, 10.0f, 0.0f, false, true},
                      // An archer with per-unit stances would go by its own attack stance here.
                      RangeCase{"SideGarrisonHolds", kFlyer, kGarrison, kAttack, 10.0f, 0.0f, false, false},
                      // Its own garrison still sends it home by the base's retreat rule.
                      RangeCase{"OwnGarrisonRetreats", kFlyer, kAttack, kGarrison, 10.0f, 0.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the release ---

struct ReleaseCase {
    UnitType kind;
    bool releases;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << (c.kind == UnitType::NOKTARIS ? "Noktaris" : "Archer"); }

class DrawnRelease : public ::testing::TestWithParam<ReleaseCase> {};

// With the bow fully drawn but still far from the wanted elevation, an archer waits for its
// bow to turn; the flyer lets go at once.
TEST_P(DrawnRelease, TheFlyerLetsGoBeforeTheBowHasTurned) {
    const ReleaseCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    battle.friendly->stance = Team::Stance::ATTACK;
    auto* a = dynamic_cast<Archer*>(&battle.SpawnFriendly(c.kind, {kX, kGround, 0.0f}));
    ASSERT_NE(a, nullptr);
    a->stance = Team::Stance::ATTACK;
    Unit& t = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {kX + 12.0f, kGround, 0.0f});
    t.IsAiDisabled(true);
    a->ai->target = &t;
    a->Attack();
    a->drawPower = 1.0f;
    a->currentAim = 40.0f;
    a->ai->Update();
    EXPECT_GE(std::fabs(a->targetAim - a->currentAim), 3.0f) << "the bow had not turned yet";
    EXPECT_EQ(a->hasReleased, c.releases);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawnRelease,
                         ::testing::Values(ReleaseCase{UnitType::ARCHER, false}, ReleaseCase{UnitType::NOKTARIS, true}));

// --- kiting a pro opponent ---

class TournamentLevel : public BattleLevel {
public:
    GameType GetGameType() const override { return GameType::TOURNAMENT; }
    bool ShouldRunHome(const Unit*) const override { return false; }
    bool ShouldUnitCheer(const Unit*) const override { return false; }
    bool ShouldUnitStandStill(const Unit*) const override { return false; }
    void ShowTutorialMessage(const std::string&, bool) override {}
    void DelayedHideTips() override {}
    Unit* RiserSpawn(Team*, bool, Unit*, bool, std::int32_t) override { return nullptr; }
};

class ProOpponent : public AiOpponentView {
public:
    bool OpponentSkillIsPro() const override { return true; }
};

struct KiteCase {
    const char* name;
    bool reloading;
    float x;   // the flyer's
    float dx;  // to the target
    bool kites;
};
void PrintTo(const KiteCase& c, std::ostream* os) { *os << c.name; }

class NoktarisKite : public ::testing::TestWithParam<KiteCase> {};

TEST_P(NoktarisKite, OnlyWhileReloading) {
    const KiteCase& c = GetParam();
    FlyerBattle b;
    ASSERT_FLYER(b);
    TournamentLevel tournament;
    ProOpponent pro;
    BattleLevel* level = b.battle.battle().level;
    b.battle.battle().level = &tournament;
    AiOpponentView::Install(&pro);
    b.unit->Position({c.x, kGround, 0.0f});
    b.battle.friendly->unitSelected = b.unit;
    b.unit->shouldTeamController(false);
    b.ai->target = &b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {c.x + c.dx, kGround, 0.0f});
    b.unit->Attack();
    if (c.reloading) {
        b.unit->drawPower = 1.0f;
        ASSERT_TRUE(b.unit->ReleaseAttack());
        ASSERT_TRUE(b.unit->IsReloading());
    }
    EXPECT_EQ(b.ai->ShouldKite(), c.kites);
    if (c.kites) {
        // It backs off to 0.9 of its range on its own side of the target.
        EXPECT_FLOAT_EQ(b.ai->GetTargetAttackSpot().x, c.x + c.dx - 0.9f * b.unit->range);
    }
    AiOpponentView::Install(nullptr);
    b.battle.battle().level = level;
}

INSTANTIATE_TEST_SUITE_P(Table, NoktarisKite,
                         ::testing::Values(KiteCase{"ReloadingNear", true, kX, 2.0f, true},
                                           // An archer kites from anything nearer than 4 units.
                                           KiteCase{"DrawingNear", false, kX, 2.0f, false},
                                           KiteCase{"ReloadingWithinNineTenths", true, kX, 13.4f, true},
                                           KiteCase{"ReloadingPastNineTenths", true, kX, 13.6f, false},
                                           KiteCase{"ReloadingByItsOwnWall", true, -32.0f, 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the tower standoff ---

struct StandoffCase {
    const char* name;
    NoktarisAi::Standoff test;
    float left, right;  // the screen edges
    float sideFront, enemyFront, unitFront, targetFront;
    bool holds;
};
void PrintTo(const StandoffCase& c, std::ostream* os) { *os << c.name; }

class TowerStandoff : public ::testing::TestWithParam<StandoffCase> {};

// The side's tower stands at x 0. Each test compares its own two fronts, and the aim and
// attack tests call a field short by its width, the others by its right edge.
TEST_P(TowerStandoff, EachTestComparesItsOwnFronts) {
    const StandoffCase& c = GetParam();
    FlyerBattle b;
    ASSERT_FLYER(b);
    engine::Object& left = b.battle.world.createObject("screenEdgeLeft");
    left.transform().setPosition({c.left, 0.0f, 0.0f});
    engine::Object& right = b.battle.world.createObject("screenEdgeRight");
    right.transform().setPosition({c.right, 0.0f, 0.0f});
    Battle& battle = b.battle.battle();
    battle.screenEdgeLeft = &left;
    battle.screenEdgeRight = &right;
    Unit& t = b.Enemy(5.0f);
    b.battle.friendly->lastPosition = c.sideFront;
    b.battle.enemy->lastPosition = c.enemyFront;
    b.unit->lastPosition(c.unitFront);
    t.lastPosition(c.targetFront);
    EXPECT_FALSE(b.ai->TowerStandoff(c.test, &t)) << "no tower, no standoff";

    engine::Object& towerObject = b.battle.world.createObject("tower");
    towerObject.transform().setPosition({0.0f, kGround, 0.0f});
    b.battle.friendly->tower = &towerObject.addComponent<Tower>();
    EXPECT_EQ(b.ai->TowerStandoff(c.test, &t), c.holds);
    b.battle.friendly->tower = nullptr;
    battle.screenEdgeLeft = battle.screenEdgeRight = nullptr;
}

using S = NoktarisAi::Standoff;
INSTANTIATE_TEST_SUITE_P(
    Table, TowerStandoff,
    ::testing::Values(StandoffCase{"AimSideFrontAtTheTower", S::Aim, -20, 30, 0, 5, 0, 0, true},
                      StandoffCase{"AimSidePastTheTower", S::Aim, -20, 30, 1, 5, -5, 5, false},
                      StandoffCase{"AimWideField", S::Aim, -40, 30, 0, 5, -5, 5, false},
                      StandoffCase{"AgroShortByItsRightEdge", S::Agro, -40, 30, 0, 0, -5, 5, true},
                      StandoffCase{"AgroLongField", S::Agro, -40, 70, 0, 0, -5, 5, false},
                      StandoffCase{"AgroTargetBehindTheTower", S::Agro, -40, 30, 0, 0, -5, -1, false},
                      StandoffCase{"AttackOwnFrontAtTheTower", S::Attack, -20, 30, 0, 0, 0, 5, true},
                      StandoffCase{"AttackOwnFrontBehindIt", S::Attack, -20, 30, 0, 0, -5, 5, false},
                      StandoffCase{"KiteEnemyPastTheTower", S::Kite, -40, 30, 0, 5, -5, 0, true},
                      StandoffCase{"KiteEnemyBehindIt", S::Kite, -40, 30, 0, -1, -5, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the launch angle ---

// The low arc of the ballistic equation from `launch` to the aim point of `t`.
double LowArc(const Unit& t, double launch, double x, double rho) {
    const double g = -ArcherAi::AimGravity(), v = 15.0;
    const double k = t.skeletonAnimation ? t.skeletonAnimation->transform().localPosition().y : 0.0;
    const double dy = t.Position().y + k + rho * (t.GetHeight() - k) - launch;
    return std::atan((v * v - std::sqrt(v * v * v * v - g * (g * x * x + 2.0 * dy * v * v))) / (g * x)) * 180.0 /
           3.14159265358979;
}

// A flyer shoots from its hand 3 units up, any other source from 0.6 of its height; without a
// target the height term is 0.
TEST(NoktarisAimAngle, FromTheFlyersHand) {
    FlyerBattle b;
    ASSERT_FLYER(b);
    Unit& t = b.Enemy(10.0f);
    auto* archer = dynamic_cast<Archer*>(&b.battle.SpawnFriendly(UnitType::ARCHER, {kX, kGround, 0.0f}));
    ASSERT_NE(archer, nullptr);
    const double hand = b.unit->ArrowSpawnPosition(false).y;
    ASSERT_GT(hand, kGround + Noktaris::FLIGHT_HEIGHT) << "the flyer's hand is up in the air";
    bool able = false;
    const float flyer = NoktarisAi::AimAngle(10.0f, able, 15.0f, &t, b.unit, 0.5f);
    ASSERT_TRUE(able);
    EXPECT_NEAR(-flyer, LowArc(t, hand, 10.0, 0.5), 0.3);
    const float other = NoktarisAi::AimAngle(10.0f, able, 15.0f, &t, archer, 0.5f);
    ASSERT_TRUE(able);
    EXPECT_NEAR(-other, LowArc(t, 0.6 * archer->GetHeight(), 10.0, 0.5), 0.3);

    // Without a target: no height term, a level shot over flat ground.
    const float level = NoktarisAi::AimAngle(10.0f, able, 15.0f, nullptr, b.unit, 0.5f);
    ASSERT_TRUE(able);
    const double g = 9.81, v = 15.0, x = 10.0;
    EXPECT_NEAR(-level, std::atan((v * v - std::sqrt(v * v * v * v - g * g * x * x)) / (g * x)) * 180.0 / 3.14159265358979,
                0.3);
    EXPECT_EQ(NoktarisAi::AimAngle(0.0f, able, 15.0f, &t, b.unit, 0.5f), 0.0f);
    EXPECT_TRUE(able);
}

// --- the spread ---

// The match spread is the archers' own draw: over a whole cycle of the match's draw counter
// the flyer's and an archer's randomness come out the same, value for value.
TEST(NoktarisSpread, TheMatchDrawIsTheArchersOwn) {
    FlyerBattle b;
    ASSERT_FLYER(b);
    auto* archer = dynamic_cast<Archer*>(&b.battle.SpawnFriendly(UnitType::ARCHER, {kX, kGround, 0.0f}));
    ASSERT_NE(archer, nullptr);
    auto* archerAi = dynamic_cast<ArcherAi*>(archer->ai.get());
    ASSERT_NE(archerAi, nullptr);
    Unit& t = b.Enemy(15.0f);
    ASSERT_EQ(archer->range, b.unit->range);
    b.ai->target = &t;
    archerAi->target = &t;
    constexpr int kCycle = 2048;  // two match draws each: the counter's 4096 steps
    std::vector<float> flyer, bowman;
    for (int i = 0; i < kCycle; ++i) {
        b.ai->GenerateNextShotRandomness();
        flyer.push_back(b.ai->currentShotBodyRandomness);
    }
    for (int i = 0; i < kCycle; ++i) {
        archerAi->GenerateNextShotRandomness();
        bowman.push_back(archerAi->currentShotBodyRandomness);
    }
    EXPECT_EQ(flyer, bowman);
    EXPECT_NE(std::count(flyer.begin(), flyer.end(), flyer.front()), kCycle) << "full range spreads";
}

// --- in a running match ---

struct ShippedArrowPool {
    ShippedArrowPool() {
        registerEffectComponents();
        arrow = testing_support::ShippedTemplate("projectiles/Arrow");
        EXPECT_TRUE(arrow);
        if (arrow) Pools::AddEffectPool(&arrow->root());
    }
    engine::TemplateRef arrow;
};

// Under its own AI the flyer draws and shoots from up in the air, and its first arrow comes
// down through the enemy's body; a second run of the same match flies it bit for bit alike.
struct FirstArrow {
    std::vector<engine::Vec3> path;
    bool crossed = false;
    float y = 0.0f;  // where it crossed the target's x
    float targetY = 0.0f, targetHeight = 0.0f;
};

FirstArrow ShootOnce() {
    FirstArrow out;
    FlyerBattle b;
    EXPECT_NE(b.unit, nullptr);
    if (!b.unit) return out;
    ShippedArrowPool arrows;
    Unit& t = b.Enemy(9.0f);
    out.targetY = t.Position().y;
    out.targetHeight = t.GetHeight();
    Arrow* first = nullptr;
    for (int frame = 0; frame < 400 && !out.crossed; ++frame) {
        b.unit->ai->Update();
        b.battle.LogicFrames(1);
        if (!first && !b.battle.friendly->arrows.empty()) first = b.battle.friendly->arrows.front();
        if (!first) continue;
        out.path.push_back(first->transform().position());
        const std::size_t n = out.path.size();
        if (n < 2) continue;
        const engine::Vec3 before = out.path[n - 2], after = out.path[n - 1];
        out.crossed = before.x < t.Position().x && after.x >= t.Position().x;
        if (out.crossed) {
            const float k = (t.Position().x - before.x) / (after.x - before.x);
            out.y = before.y + k * (after.y - before.y);
        }
    }
    return out;
}

TEST(NoktarisAiInBattle, TheFirstArrowComesDownOnTargetAlikeOnEveryRun) {
    const FirstArrow first = ShootOnce();
    ASSERT_FALSE(first.path.empty()) << "no arrow was shot";
    EXPECT_GT(first.path.front().y, kGround + Noktaris::FLIGHT_HEIGHT) << "shot from up in the air";
    ASSERT_TRUE(first.crossed) << "the arrow did not reach the target's x";
    EXPECT_GT(first.y, first.targetY);
    EXPECT_LT(first.y, first.targetY + first.targetHeight + 0.2f);

    const FirstArrow again = ShootOnce();
    ASSERT_EQ(again.path.size(), first.path.size());
    for (std::size_t i = 0; i < first.path.size(); ++i) {
        EXPECT_EQ(again.path[i].x, first.path[i].x) << i;
        EXPECT_EQ(again.path[i].y, first.path[i].y) << i;
    }
}

}  // namespace
