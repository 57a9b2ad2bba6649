// The mounted raider on a headless battle: one blow shared by the three nearest enemies (full,
// half, half) in the same order on every device, the lane a blow reaches, the barricade it
// strikes, a blow on the upper body over the gallop, and a rider that no stun holds.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/ripprider/ripprider.h"
#include "engine/core/object.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

Ripprider& AsRider(Unit& u) {
    auto* r = dynamic_cast<Ripprider*>(&u);
    if (!r) throw std::runtime_error("the RIPPRIDER template does not make a Ripprider");
    return *r;
}

void Hold(Unit& u) {
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
}

Ripprider& SpawnRider(UnitBattle& b, float x = 0.0f) {
    Ripprider& r = AsRider(b.SpawnFriendly(UnitType::RIPPRIDER, {x, kGround, 0.0f}));
    Hold(r);
    r.FaceDirection(1.0f);
    r.directionFacing = 1.0f;
    return r;
}

Unit& Dummy(UnitBattle& b, float x, float y = kGround) {
    Unit& e = b.SpawnEnemy(UnitType::ZAZEVOVARO, {x, y, 0.0f});
    Hold(e);
    e.health = e.maxHealth = 100000.0f;
    return e;
}

std::string Name(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return out;
}

// --- one blow, three enemies: full, half, half, none ---

struct ShareCase {
    std::string name;
    BattleMode mode;
    std::vector<float> spawnX;  // enemy list order
    // Damage each enemy takes, in the order of spawnX, from a 40 blow.
    std::vector<float> taken;
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class BlowShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(BlowShare, TheNearestTakesAllTheNextTwoHalfTheRestNothing) {
    const ShareCase& c = GetParam();
    UnitBattle battle(c.mode);
    Ripprider& r = SpawnRider(battle);
    std::vector<Unit*> enemies;
    for (float x : c.spawnX) enemies.push_back(&Dummy(battle, x));
    r.HitWithDamage(40.0f, DamageType::NORMAL);
    for (std::size_t i = 0; i < enemies.size(); ++i)
        EXPECT_FLOAT_EQ(100000.0f - enemies[i]->health, c.taken[i]) << "enemy " << i << " at x " << c.spawnX[i];
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, BlowShare,
    ::testing::Values(
        // Reach 1.6 (x 1.5 across); the nearest by distance, whatever the list order.
        ShareCase{"MatchNearFirst", BattleMode::Match, {0.5f, 1.0f, 1.5f, 2.0f}, {40, 20, 20, 0}},
        ShareCase{"MatchFarFirst", BattleMode::Match, {2.0f, 1.5f, 1.0f, 0.5f}, {0, 20, 20, 40}},
        ShareCase{"MatchMixed", BattleMode::Match, {1.5f, 0.5f, 2.0f, 1.0f}, {20, 40, 0, 20}},
        ShareCase{"OfflineMixed", BattleMode::Offline, {1.5f, 0.5f, 2.0f, 1.0f}, {20, 40, 0, 20}},
        // Out of reach across (3R/2 = 2.4) is spared even with room among the three.
        ShareCase{"MatchBeyondReach", BattleMode::Match, {0.5f, 2.45f}, {40, 0}},
        // Behind the rider counts too: the blow is not only ahead.
        ShareCase{"MatchBehind", BattleMode::Match, {-0.5f, 1.0f}, {40, 20}},
        // Equal distances: the enemy list's order decides, the same on every device.
        ShareCase{"MatchTiesByListOrder", BattleMode::Match, {1.0f, 1.0f, 1.0f, 1.0f}, {40, 20, 20, 0}},
        ShareCase{"MatchTiesAroundTheRider", BattleMode::Match, {-1.0f, 1.0f, -1.0f, 1.0f}, {40, 20, 20, 0}}),
    [](const auto& info) { return info.param.name; });

// A tie is never left to the sort: the same layout in several list orders strikes by list place.
TEST(BlowShareTies, EverySpawnOrderStrikesTheSameListPlaces) {
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
    for (const auto& order : orders) {
        UnitBattle battle(BattleMode::Match);
        Ripprider& r = SpawnRider(battle);
        std::vector<Unit*> byPlace;
        for (int k : order) byPlace.push_back(&Dummy(battle, k % 2 == 0 ? 1.0f : -1.0f));
        const std::vector<Unit*> struck = r.UnitsInReach();
        ASSERT_EQ(struck.size(), byPlace.size());
        for (std::size_t i = 0; i < struck.size(); ++i) EXPECT_EQ(struck[i], byPlace[i]) << "place " << i;
    }
}

// --- the lane a blow reaches ---

struct LaneCase {
    std::string name;
    bool steered;
    float dy;
    bool struck;
};
void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class BlowLane : public ::testing::TestWithParam<LaneCase> {};

TEST_P(BlowLane, ASteeredRiderReachesHalfAUnitAnAiRiderThree) {
    const LaneCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    Ripprider& r = SpawnRider(battle);
    if (c.steered) {
        battle.friendly->unitSelected = &r;
        r.shouldTeamController(false);
    }
    Unit& e = Dummy(battle, 1.0f, kGround + c.dy);
    r.HitWithDamage(40.0f, DamageType::NORMAL);
    EXPECT_EQ(e.health < 100000.0f, c.struck);
    battle.friendly->unitSelected = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Lanes, BlowLane,
                         ::testing::Values(LaneCase{"SteeredWithin", true, 0.45f, true},
                                           LaneCase{"SteeredBeyond", true, 0.55f, false},
                                           LaneCase{"AiWithin", false, 2.9f, true},
                                           LaneCase{"AiBeyond", false, 3.1f, false}),
                         [](const auto& info) { return info.param.name; });

// --- barricades ---

class RiderBarricades : public ::testing::TestWithParam<BattleMode> {
protected:
    RiderBarricades() : battle(GetParam()) {
        Battle& b = battle.battle();
        if (!b.barricades) b.barricades = &own;
        rider = &SpawnRider(battle);
    }
    ~RiderBarricades() override {
        Battle& b = battle.battle();
        b.barricades->barricades.clear();
        if (b.barricades == &own) b.barricades = nullptr;
    }
    Barricade& Make(float x) {
        engine::Object& o = battle.world.createObject("barricade");
        o.transform().setPosition({x, kGround, 0.0f});
        Barricade& bar = o.addComponent<Barricade>();
        bar.maxHealth = bar.health = 1000.0f;
        battle.battle().barricades->barricades.push_back(&bar);
        return bar;
    }
    UnitBattle battle;
    Barricades own;
    Ripprider* rider = nullptr;
};

TEST_P(RiderBarricades, TheAisTargetIsStruckBeforeANearerOne) {
    Barricade& nearer = Make(1.0f);
    Barricade& target = Make(1.8f);
    Barricade& behind = Make(-0.5f);
    ASSERT_TRUE(rider->ai);
    rider->ai->target = &target;
    rider->HitWithDamage(40.0f, DamageType::NORMAL);
    EXPECT_LT(target.health, 1000.0f);
    EXPECT_EQ(nearer.health, 1000.0f) << "one barricade a blow";
    EXPECT_EQ(behind.health, 1000.0f);
    rider->ai->target = nullptr;
}

TEST_P(RiderBarricades, WithoutATargetTheNearestAheadWithinReachAndHalfItsWidth) {
    // Reach 1.6; a barricade counts up to 0.4 x its width (1.25) beyond it: x < 2.1.
    Barricade& far = Make(2.05f);
    Barricade& beyond = Make(2.15f);
    rider->HitWithDamage(40.0f, DamageType::NORMAL);
    EXPECT_LT(far.health, 1000.0f);
    EXPECT_EQ(beyond.health, 1000.0f);
    Barricade& nearest = Make(1.2f);
    const float farHealth = far.health;
    rider->HitWithDamage(40.0f, DamageType::NORMAL);
    EXPECT_LT(nearest.health, 1000.0f);
    EXPECT_EQ(far.health, farHealth);
}

INSTANTIATE_TEST_SUITE_P(Modes, RiderBarricades, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- a blow from the saddle, offline and in a match ---

class RiderBlow : public ::testing::TestWithParam<BattleMode> {};

TEST_P(RiderBlow, TheBlowPlaysOnTheUpperBodyAndLandsOnce) {
    UnitBattle battle(GetParam());
    Ripprider& r = SpawnRider(battle);
    Unit& e = Dummy(battle, 1.0f);
    if (battle.onMatch()) battle.LogicFrames(2); else battle.Frames(2);
    const TrackEntry* legs = unit_tracks::Current(r, 0);
    const std::string legsBefore = legs ? legs->name() : std::string();

    ASSERT_TRUE(r.CanAttack());
    r.Attack();
    ASSERT_TRUE(r.IsAttacking(false));
    EXPECT_FALSE(r.CanAttack()) << "one blow at a time";
    const TrackEntry* upper = unit_tracks::Current(r, Ripprider::ATTACK_TRACK);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(std::find(r.attackAnimations.begin(), r.attackAnimations.end(), upper->name()), r.attackAnimations.end());
    const float length = upper->duration();
    if (battle.onMatch()) {
        const UnitStateList* layer = r.unitStatus->GetUnitState(Ripprider::ATTACK_TRACK);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->unitState, UnitStatus::ATTACK);
        const std::int32_t q = FixedPoint::FloatToQ12(length);
        EXPECT_EQ(layer->endTime, static_cast<std::int32_t>(std::int64_t{q} * 85 / 100));
        EXPECT_EQ(layer->eventTime, q / 12 * 7);
    }
    EXPECT_TRUE(r.CanRun()) << "the horse runs on while the rider strikes";

    float struckAt = -1.0f;
    const float start = MatchHandle::time();
    int hits = 0;
    float last = e.health;
    for (int i = 0; i < 60; ++i) {
        if (battle.onMatch()) battle.LogicFrames(1); else battle.Frames(1, 1.0f / 50.0f);
        if (e.health < last) {
            ++hits;
            last = e.health;
            if (struckAt < 0.0f) struckAt = MatchHandle::time() - start;
        }
    }
    EXPECT_EQ(hits, 1);
    EXPECT_NEAR(struckAt, length * 7.0f / 12.0f, 0.06f) << "the blow lands at 7/12 of the animation";
    EXPECT_FALSE(r.IsAttacking(false));
    const TrackEntry* legsAfter = unit_tracks::Current(r, 0);
    EXPECT_EQ(legsAfter ? legsAfter->name() : std::string(), legsBefore) << "the legs keep their own track";
}

// Stuns never hold a rider; a freeze stops its horse.
TEST_P(RiderBlow, NoStunHoldsTheRiderAFreezeStopsIt) {
    UnitBattle battle(GetParam());
    Ripprider& r = SpawnRider(battle);
    r.Stun(2.0f, true);
    EXPECT_FALSE(r.IsStunned());
    EXPECT_TRUE(r.CanRun());
    r.Attack();
    EXPECT_TRUE(r.CanRun()) << "attacking does not stop it";
    r.Freeze();
    EXPECT_FALSE(r.CanRun());
}

INSTANTIATE_TEST_SUITE_P(Modes, RiderBlow, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// Lockstep: the AI-driven rider charging a crowd that stands at equal distances gives the same
// state hash frame by frame in two loop-back runs, and its blows reach more than one enemy.
struct CrowdRun {
    std::vector<std::uint64_t> hashes;
    int hurt = 0;
};

CrowdRun RideIntoACrowd() {
    UnitBattle battle(BattleMode::Match);
    // A battle that counts as set up, so the AI drives the rider.
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    battle.LogicFrames(20);
    battle.friendly->stance = Team::Stance::ATTACK;
    Unit& r = battle.SpawnFriendly(UnitType::RIPPRIDER, {-3.0f, kGround, 0.0f});
    r.stance = Team::Stance::ATTACK;
    std::vector<Unit*> crowd;
    for (float dy : {0.0f, 0.4f, -0.4f, 0.0f, 0.4f}) {
        Unit& e = Dummy(battle, 0.0f, kGround + dy);
        e.health = e.maxHealth = 5000.0f;
        crowd.push_back(&e);
    }
    CrowdRun run;
    for (int frame = 0; frame < 240; ++frame) {
        battle.LogicFrames(1);
        run.hashes.push_back(MatchStateHash());
    }
    for (Unit* e : crowd) run.hurt += e->health < 5000.0f ? 1 : 0;
    return run;
}

TEST(RiderLockstep, TwoRunsAgreeFrameByFrameAndTheBlowsShareOut) {
    const CrowdRun a = RideIntoACrowd();
    const CrowdRun b = RideIntoACrowd();
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    for (std::size_t i = 0; i < a.hashes.size(); ++i) ASSERT_EQ(a.hashes[i], b.hashes[i]) << "frame " << i;
    EXPECT_GE(a.hurt, 3) << "one blow strikes three of the crowd";
    EXPECT_EQ(a.hurt, b.hurt);
}

// The figure's blows land where the match times them: trunc(length x 4096) / 12 x 7.
TEST(RiderFigure, EachBlowCarriesOneHitAtSevenTwelfths) {
    UnitBattle battle(BattleMode::Offline);
    Ripprider& r = SpawnRider(battle);
    ASSERT_NE(r.skeletonAnimation, nullptr);
    ASSERT_FALSE(r.attackAnimations.empty());
    const auto& data = r.skeletonAnimation->skeleton().data();
    for (const std::string& name : r.attackAnimations) {
        SCOPED_TRACE(Name(name));
        const auto animation = data.findAnimation(name);
        ASSERT_NE(animation, nullptr);
        int hits = 0;
        for (const auto& e : animation->events) {
            if (e.name != "Hit") continue;
            ++hits;
            const std::int32_t match = FixedPoint::FloatToQ12(animation->duration) / 12 * 7;
            EXPECT_EQ(FixedPoint::FloatToQ12(e.time), match) << "offline the blow lands on the match's tick";
            EXPECT_EQ(UnitStatus::AnimationEventTime(name, UnitType::RIPPRIDER), match) << "the event-time table";
        }
        EXPECT_EQ(hits, 1);
        // Upper body only, so the gallop shows under it.
        for (const auto& line : animation->rotates) EXPECT_EQ(data.bones[line.bone].name.find("leg"), std::string::npos);
    }
}

}  // namespace
