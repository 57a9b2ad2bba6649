// The flying archer: what its body shows while it flies (the flap table, and the flap the
// figure really plays forward and backward with a drawn bow), its wings beating over any
// body, its arrow's damage by upgrade level offline and in a match, its quiver by a level
// that may come from outside, its shadow on the ground under it (and hidden with it), and
// barricades that do not stop it.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/noktaris/noktaris.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;


// The pool's NOKTARIS is the flying archer (checked by each test before it is used).

std::string OnTrack(const Unit& u, int track) {
    if (!u.skeletonAnimation || !u.skeletonAnimation->hasSkeleton()) return "(no figure)";
    const TrackEntry* e = u.skeletonAnimation->state().getCurrent(track);
    return e ? e->name() : "";
}

// --- the flap table ---

struct FlapRow {
    const char* name;
    bool running;
    std::int32_t speed;
    bool recentRun;
    bool drawing;
    bool withFacing;
    bool selectAnimation;
    Noktaris::Body body;
    std::int32_t tag;
};
void PrintTo(const FlapRow& r, std::ostream* os) { *os << r.name; }

class FlapTable : public ::testing::TestWithParam<FlapRow> {};

TEST_P(FlapTable, TheBodyFollowsSpeedRunCommandAndTheDrawnBow) {
    const FlapRow& r = GetParam();
    const Noktaris::BodyChoice c =
        Noktaris::ChooseBody(r.running, r.speed, r.recentRun, r.drawing, r.withFacing, r.selectAnimation);
    EXPECT_EQ(c.body, r.body);
    EXPECT_EQ(c.tag, r.tag);
}

using B = Noktaris::Body;
INSTANTIATE_TEST_SUITE_P(
    Rows, FlapTable,
    ::testing::Values(FlapRow{"RunningSlowStands", true, 409, true, true, true, false, B::Stand, 220},
                      FlapRow{"RunningDrawingForward", true, 410, true, true, true, false, B::Flap, 88},
                      FlapRow{"RunningDrawingBackward", true, 410, true, true, false, false, B::FlapBackward, 94},
                      FlapRow{"RunningNotDrawing", true, -2000, false, false, true, false, B::Run, 196},
                      FlapRow{"StartingDrawingForward", false, 615, true, true, true, false, B::Flap, 111},
                      FlapRow{"StartingDrawingBackward", false, 615, true, true, false, false, B::FlapBackward, 117},
                      FlapRow{"StartingNotDrawing", false, 615, true, false, false, false, B::Run, 196},
                      FlapRow{"TooSlowToStart", false, 614, true, true, true, false, B::Stand, 220},
                      FlapRow{"NoRecentRunCommand", false, 5000, false, true, true, false, B::Stand, 220},
                      FlapRow{"SelectAnimationKept", false, 0, false, false, true, true, B::Keep, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the figure ---

// The figure carries every animation the flyer names, its shots' hits fall where the match's
// event-time table puts them, and the wing beat keys only the wings, so it lies over any body.
TEST(NoktarisFigure, CarriesItsAnimationsAtTheMatchsHitTimes) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::NOKTARIS);
    Noktaris* flyer = &As<Noktaris>(u);
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    const auto data = testing_support::LoadTestSkeleton("Assets/Skeletons/noktaris.skeleton.json");
    ASSERT_NE(data, nullptr);
    std::vector<std::string> named{Noktaris::FLAP, Noktaris::FLAP_BACKWARD, Noktaris::FLAP_REF, Noktaris::WINGS,
                                   flyer->holdAnimation, flyer->unitSelectedAnimation};
    for (const auto* list : {&flyer->standAnimations, &flyer->runAnimations, &flyer->deathAnimations})
        named.insert(named.end(), list->begin(), list->end());
    for (const std::string& name : named) EXPECT_NE(data->findAnimation(name), nullptr) << name;

    ASSERT_FALSE(flyer->attackAnimations.empty());
    for (const std::string& name : flyer->attackAnimations) {
        const auto animation = data->findAnimation(name);
        ASSERT_NE(animation, nullptr) << name;
        const std::int32_t table = UnitStatus::AnimationEventTime(name, UnitType::NOKTARIS);
        EXPECT_GT(table, 0) << name << " has a row in the event-time table";
        int hits = 0;
        for (const auto& e : animation->events) {
            if (e.name != "Hit") continue;
            ++hits;
            EXPECT_EQ(static_cast<std::int32_t>(e.time * 4096.0f), table) << name;
        }
        EXPECT_EQ(hits, 1) << name;
    }
    const auto wings = data->findAnimation(Noktaris::WINGS);
    ASSERT_NE(wings, nullptr);
    EXPECT_FALSE(wings->rotates.empty());
    for (const auto& line : wings->rotates)
        EXPECT_EQ(data->bones[static_cast<std::size_t>(line.bone)].name.rfind("wing", 0), 0u)
            << data->bones[static_cast<std::size_t>(line.bone)].name;
}

// --- the figure in flight ---

struct FlightCase {
    BattleMode mode;
    bool backward;
};
void PrintTo(const FlightCase& c, std::ostream* os) { *os << ModeName(c.mode) << (c.backward ? "_Backward" : "_Forward"); }

class NoktarisFlight : public ::testing::TestWithParam<FlightCase> {};

// Drawing its bow while flying against its facing the flyer shows the backward flap, with
// it the forward one; with the bow down and standing still its wings beat on track 2.
TEST_P(NoktarisFlight, ADrawnBowFlapsForwardOrBackward) {
    const FlightCase& c = GetParam();
    UnitBattle battle(c.mode);
    testing_support::RecordingHooks hooks;
    Noktaris* flyer = &As<Noktaris>(battle.SpawnFriendly(UnitType::NOKTARIS, {-10.0f, kGround, 0.0f}));
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    Noktaris& n = *flyer;
    n.IsAiDisabled(true);
    n.FaceDirection(1.0f);
    n.Attack();
    ASSERT_TRUE(n.IsDrawingBowBack());
    const float vx = c.backward ? -2.0f : 2.0f;
    const char* flap = c.backward ? Noktaris::FLAP_BACKWARD : Noktaris::FLAP;
    for (int step = 0; step < 2; ++step) {
        if (battle.onMatch()) {
            n.analogPhysics->velocity = FixedPoint::VInt2(vx, 0.0f);
        } else {
            n.rigidbody2d->setVelocity({vx, 0.0f});
        }
        n.lastRunCommand = MatchHandle::time();
        n.UpdateLogic();
        EXPECT_EQ(OnTrack(n, 0), flap) << "step " << step;
        EXPECT_EQ(n.directionFacing, 1.0f) << "a drawn bow keeps its facing";
        if (battle.onMatch()) {
            ASSERT_NE(n.unitStatus, nullptr);
            EXPECT_EQ(n.unitStatus->GetState(0), UnitStatus::RUN);
            EXPECT_TRUE(n.unitStatus->GetUnitState(0)->longState);
        }
    }
    // The bow lowered, the body at rest: it hovers and its wings beat.
    n.UnDrawBow();
    if (battle.onMatch()) {
        n.analogPhysics->velocity = FixedPoint::VInt2();
    } else {
        n.rigidbody2d->setVelocity({0.0f, 0.0f});
    }
    n.lastRunCommand = MatchHandle::time() - 5.0f;
    n.UpdateLogic();
    ASSERT_FALSE(n.standAnimations.empty());
    EXPECT_EQ(OnTrack(n, 0), n.standAnimations[0]);
    EXPECT_EQ(OnTrack(n, Noktaris::WING_TRACK), Noktaris::WINGS);
    EXPECT_EQ(n.skeletonAnimation->transform().localPosition().y, Noktaris::FLIGHT_HEIGHT);
}

INSTANTIATE_TEST_SUITE_P(Directions, NoktarisFlight,
                         ::testing::Values(FlightCase{BattleMode::Offline, false}, FlightCase{BattleMode::Offline, true},
                                           FlightCase{BattleMode::Match, false}, FlightCase{BattleMode::Match, true}));

// --- damage by upgrade level ---

struct DamageCase {
    std::string name;
    BattleMode mode;
    bool friendly;
    std::int32_t level;
    std::int32_t expected;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class NoktarisDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NoktarisDamage, TheArrowUpgradeRaisesTheArrowsDamage) {
    const DamageCase& c = GetParam();
    UnitBattle battle(c.mode);
    testing_support::UpgradeLevelHooks hooks;
    hooks.levels["noktaris_arrow"] = c.level;
    auto& mm = MatchManager::instance();
    mm.players.Slot(1, 1).upgrades["noktaris_arrow"] = c.level;
    mm.players.Slot(-1, 1).upgrades["noktaris_arrow"] = c.level;
    Noktaris* flyer = &As<Noktaris>(c.friendly ? battle.SpawnFriendly(UnitType::NOKTARIS) : battle.SpawnEnemy(UnitType::NOKTARIS));
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    Noktaris& n = *flyer;
    n.attackDamage = 10.0f;
    EXPECT_EQ(n.GetAttackDamage(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, NoktarisDamage,
    ::testing::Values(
        // (40960 + 2 x 8190) / 4096 truncates to 13 in a match; floor(10 x 1.4) is 14 offline.
        DamageCase{"MatchTwoLevels", BattleMode::Match, true, 2, 13},
        DamageCase{"MatchEnemyFromItsLoadout", BattleMode::Match, false, 2, 13},
        DamageCase{"MatchLevelZero", BattleMode::Match, true, 0, 10},
        DamageCase{"OfflineTwoLevels", BattleMode::Offline, true, 2, 14},
        DamageCase{"OfflineEnemyHasNoUpgrades", BattleMode::Offline, false, 2, 10}),
    [](const auto& info) { return info.param.name; });

// --- the quiver by upgrade level ---

std::string QuiverOf(const Unit& u) {
    if (!u.skeletonAnimation || !u.skeletonAnimation->hasSkeleton()) return "(no figure)";
    const platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(Unit::SLOT_QUIVER);
    return s && s->attachment ? s->attachment->name : "";
}

// The level may come from the opponent's loadout: past either end of the list the nearest
// entry shows, and an empty list leaves the quiver as it is.
TEST(NoktarisQuiver, EveryLevelReadsWithinTheList) {
    UnitBattle battle(BattleMode::Match);
    auto& upgrades = MatchManager::instance().players.Slot(1, 1).upgrades;
    Noktaris* flyer = &As<Noktaris>(battle.SpawnFriendly(UnitType::NOKTARIS));
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    Noktaris& n = *flyer;
    const std::vector<std::string> shown{"Quiver1", "Quiver2", "Quiver3"};
    for (std::int32_t level = -1; level <= 10; ++level) {
        n.quiverUpgrades = shown;
        n.skeletonAnimation->skeleton().setAttachment(Unit::SLOT_QUIVER, "Quiver4");
        upgrades["noktaris_arrow"] = level;
        n.SetSlotsFromCampaignData(n.skeletonAnimation, true);
        const std::size_t entry = static_cast<std::size_t>(std::clamp(level, 0, 2));
        EXPECT_EQ(QuiverOf(n), shown[entry]) << "level " << level;

        n.quiverUpgrades.clear();
        n.skeletonAnimation->skeleton().setAttachment(Unit::SLOT_QUIVER, "Quiver4");
        n.SetSlotsFromCampaignData(n.skeletonAnimation, true);
        EXPECT_EQ(QuiverOf(n), "Quiver4") << "level " << level << " with no list";
    }
}

// --- the shadow ---

struct ShadowCase {
    BattleMode mode;
    bool enemy;
    bool hidden;  // in stealth: hidden from the local player only on the other side
    bool shown;
};
void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << ModeName(c.mode) << (c.enemy ? "_Enemy" : "_Friendly") << (c.hidden ? "_Hidden" : "");
}

class NoktarisShadow : public ::testing::TestWithParam<ShadowCase> {};

// While the flyer flies along, its figure stays 3 units up and its shadow on the ground
// right under it; a flyer hidden from the local player leaves no shadow.
TEST_P(NoktarisShadow, StaysOnTheGroundUnderTheFlyer) {
    const ShadowCase& c = GetParam();
    UnitBattle battle(c.mode);
    testing_support::RecordingHooks hooks;
    const float x0 = c.enemy ? 10.0f : -10.0f;
    Noktaris* flyer = &As<Noktaris>(c.enemy ? battle.SpawnEnemy(UnitType::NOKTARIS, {x0, kGround, 0.0f})
                                     : battle.SpawnFriendly(UnitType::NOKTARIS, {x0, kGround, 0.0f}));
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    Noktaris& n = *flyer;
    ASSERT_NE(n.shadow, nullptr) << "the template gives the flyer its shadow";
    n.IsAiDisabled(true);
    n.isInStealth = c.hidden;
    const float dir = c.enemy ? -1.0f : 1.0f;
    float lastX = x0;
    bool moved = false;
    for (int step = 0; step < 20; ++step) {
        if (battle.onMatch()) {
            n.Run(dir * n.runPower, 10.0f, true);
            battle.LogicFrames(1);
        } else {
            // This bare battle has no physics scene: the flyer is carried along by hand.
            const engine::Vec3 at = n.Position();
            n.Position({at.x + dir * 0.1f, at.y + 0.02f, at.z});
            battle.Frame();
        }
        const engine::Vec3 at = n.Position();
        const engine::Vec3 shadow = n.shadow->transform().position();
        EXPECT_NEAR(shadow.x, at.x, 1e-4f) << "step " << step;
        EXPECT_NEAR(shadow.y, at.y, 1e-4f) << "step " << step;
        EXPECT_NEAR(n.skeletonAnimation->transform().position().y - at.y, Noktaris::FLIGHT_HEIGHT, 1e-3f);
        EXPECT_EQ(n.shadow->activeSelf(), c.shown) << "step " << step;
        if (!battle.onMatch()) {
            // Sorted by its place on the ground, not by the height it flies at, the shadow
            // just behind it.
            const float figureDepth = n.skeletonRenderer->gameObject().transform().position().z;
            EXPECT_NEAR(figureDepth, at.y, 1e-4f) << "step " << step;
            EXPECT_GT(shadow.z, figureDepth) << "step " << step;
        }
        moved = moved || at.x != lastX;
        lastX = at.x;
    }
    EXPECT_TRUE(moved) << "the flyer flew";
    EXPECT_EQ(n.ShadowShown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Sides, NoktarisShadow,
                         ::testing::Values(ShadowCase{BattleMode::Offline, false, false, true},
                                           ShadowCase{BattleMode::Offline, false, true, true},
                                           ShadowCase{BattleMode::Offline, true, false, true},
                                           ShadowCase{BattleMode::Offline, true, true, false},
                                           ShadowCase{BattleMode::Match, false, false, true},
                                           ShadowCase{BattleMode::Match, true, false, true},
                                           ShadowCase{BattleMode::Match, true, true, false}));

// --- what the flyer does not do ---

TEST(NoktarisRules, BarricadesHoldAnArcherButNotTheFlyer) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(1);  // past match time 0 the sides may no longer cross
    Barricades holder;
    battle.controller->barricades = &holder;
    engine::Object& o = battle.world.createObject("barricade");
    o.transform().setPosition({10.0f, kGround, 0.0f});
    holder.barricades.push_back(&o.addComponent<Barricade>());
    const struct {
        UnitType kind;
        bool held;
    } cases[] = {{UnitType::ARCHER, true}, {UnitType::NOKTARIS, false}};
    for (const auto& c : cases) {
        Unit& u = battle.SpawnFriendly(c.kind, {10.2f, kGround, 0.0f});
        u.nextFramePos = FixedPoint::VInt3(10.2f, kGround, 0.0f);
        u.PreventFromGoingPastBarricades();
        EXPECT_EQ(u.Position().x != 10.2f, c.held) << static_cast<int>(c.kind);
    }
    battle.controller->barricades = nullptr;
}

// A flyer shot down mid-draw drops its bow and stops its wings, and its figure comes down.
TEST(NoktarisRules, KilledMidDrawItDropsTheBowAndComesDown) {
    UnitBattle battle(BattleMode::Match);
    testing_support::RecordingHooks hooks;
    Noktaris* flyer = &As<Noktaris>(battle.SpawnFriendly(UnitType::NOKTARIS));
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    Noktaris& n = *flyer;
    n.PlayStandAnimation();
    n.Attack();
    ASSERT_EQ(OnTrack(n, Noktaris::WING_TRACK), Noktaris::WINGS);
    ASSERT_TRUE(n.IsDrawingBowBack());
    auto& moves = MatchManager::instance().tweenMoveMatches;
    moves.clear();
    n.Kill(false, 1.0f, false, nullptr);
    EXPECT_EQ(n.unitStatus->GetState(1), UnitStatus::NONE);
    EXPECT_FALSE(n.IsAttacking());
    EXPECT_EQ(OnTrack(n, Noktaris::WING_TRACK), "");
    ASSERT_EQ(moves.size(), 1u) << "the figure sinks to the ground";
    EXPECT_EQ(moves[0].target, &n.skeletonAnimation->transform());
}

TEST(NoktarisRules, ItNeitherCheersNorRaisesABlockOnItsSecondButton) {
    UnitBattle battle(BattleMode::Match);
    Noktaris* flyer = &As<Noktaris>(battle.SpawnFriendly(UnitType::NOKTARIS));
    ASSERT_NE(flyer, nullptr) << "the pool's NOKTARIS is not the flying archer";
    Noktaris& n = *flyer;
    EXPECT_FALSE(n.CanCheer());
    EXPECT_TRUE(n.isFlyer);
    const KindActions& actions = Kinds::Of(UnitType::NOKTARIS).actions;
    ASSERT_TRUE(actions.secondary);
    battle.LogicFrames(1);
    n.blockAnimations = {"Block"};  // even a figure that could block does not
    actions.secondary(n);
    EXPECT_FALSE(n.IsBlocking()) << "a steered flyer's second button raises no block";
}

}  // namespace
