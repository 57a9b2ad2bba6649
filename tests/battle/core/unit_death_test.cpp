// A unit's death: leaving the side, the death animation, the body's return to the pool
// after a delay set by the free pooled units, rising as an undead, and the controlled-kill
// count of a match.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "battle/kinds/king/king_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/unit.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "online/profile/rank_config.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/skin_shop_controller.h"
#include "startup/cache/memory_manager.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;

namespace {

// A one-bone figure that can be built without asset files. Its default skin puts an attachment on
// "Swoosh" from the start, which the weapon trail test needs. Death1 lasts 1.5 s, and the flyer
// test expects half of that. The two "Forward" names must exist here although no test lists them
// on a unit: the kill derives them from the listed head-shot names.
constexpr const char* kFigure = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "root", "bone": "root"}, {"name": "Swoosh", "bone": "root", "attachment": "trail"}],
  "skins": {"default": {"Swoosh": {"trail": {"parts": [{"kind": "circle", "radius": 0.1}]}}}},
  "animations": {
    "Stand": {"duration": 1}, "Death1": {"duration": 1.5}, "Death-Headshot": {"duration": 1},
    "Death-Headshot-Forward": {"duration": 1}, "Death-Headshot-Spear": {"duration": 1},
    "Death-Headshot-Forward-Spear": {"duration": 1}
  }
})";

using Achievement = MatchAchievementReward::AchievementType;

// Builds two opposing sides and a GameController by hand, without the pool or a level. Units made
// here have just the fields a case sets, so each case states what its death depends on. Cases that
// need real spawning use UnitBattle further down.
class UnitDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& gcObject = world.createObject("GameController");
        // The controller brings the memory manager whose unit counters Make raises and the deaths
        // lower, so it has to exist before the first unit is made.
        controller = &gcObject.addComponent<GameController>();
        controller->FriendlyTeam = &friendly;
        controller->EnemyTeam = &enemy;
        friendly.SetEnemy(&enemy);
        enemy.SetEnemy(&friendly);
        // The records belong to the process, not to the fixture. Without the reset, a best value
        // left by an earlier test would hide whether this case raised it.
        RankConfig::Reset();
        InstallGameWiring();  // the ladder records are reached through the game's match transport
    }

    // GoogleTest builds a new fixture for each case, but MatchManager, MatchHandle and RankConfig
    // are shared by the whole process. Whatever a case switches on or leaves pending is undone
    // here, with match time back at 0 so that the next case can count its frames from there.
    void TearDown() override {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = false;
        mm.frameTime = 0;
        mm.teamId = 1;
        mm.canUseSkin = false;
        // Bodies waiting for removal and figures still coming down belong to this case's units.
        // Left in these lists, they would be carried into the next match case.
        mm.invokMatches.clear();
        mm.tweenMoveMatches.clear();
        MatchHandle::dieUnit().clear();
        RankConfig::Reset();
        // The sides are this case's: the process's battle must not keep pointing at them.
        controller->FriendlyTeam = nullptr;
        controller->EnemyTeam = nullptr;
    }

    static void Match(bool on) { MatchManager::instance().isOnMatch = on; }

    // The match loop's timed actions, logic frame by logic frame (due actions run at a
    // frame's start, then match time advances), up to match time t.
    static void RunMatchUntil(std::int32_t t) {
        // The last frame run is the last one starting before t, and match time ends at or past t.
        // With t = 2041 the frames starting at 0, 204, ... 2040 run and time stops at 2244. A
        // second call goes on from there, so t is a point in match time and not a duration. 4096
        // units are one second.
        auto& mm = MatchManager::instance();
        while (mm.frameTime < t) {
            mm.RunDueActions();
            mm.frameTime += 204;
        }
    }

    // Makes a living unit on the given side, or on no side when it is null. The single death
    // animation makes the pick in a kill predictable.
    Unit& Make(const std::string& name, Team* side, float x = 0, float y = -3) {
        auto& u = world.createObject(name).addComponent<Unit>();
        u.type = UnitType::ZAZEVOVARO;
        u.transform().setPosition({x, y, 0});
        u.team = side;
        u.deathAnimations = {"Death1"};
        if (side) {
            // The unit is entered by hand in the lists that a spawn would fill. A kill must take
            // it out of units, and area searches depend on that.
            side->units.push_back(&u);
            side->unitsTeam1.push_back(&u);
        }
        // Both counters go up because the body's removal lowers unitActives again. Cases that need
        // exact numbers overwrite them after this call.
        controller->memoryManager->units += 1;
        controller->memoryManager->unitActives += 1;
        return u;
    }

    // Hangs a drawn figure under the unit. It returns void because ASSERT_TRUE can only be used in
    // such functions. Cases that skip this call kill a unit with no figure at all, which must work
    // too.
    void GiveFigure(Unit& u) {
        auto data = platform::parseSkeletonJson(kFigure, "figure");
        ASSERT_TRUE(data) << data.error();
        auto& figure = world.createObject(u.name() + "-figure").addComponent<platform::SkeletonRenderer>();
        // With false, the figure keeps its local position and so sits on the unit, instead of
        // keeping its place in the world.
        figure.gameObject().transform().setParent(&u.transform(), false);
        figure.setSkeletonData(*data);
        u.skeletonAnimation = &figure;
        u.skeletonRenderer = &figure;
        // The slot belongs to the skeleton built from the data, so it can be looked up only after
        // setSkeletonData.
        u.swooshSlot = figure.skeleton().findSlot("Swoosh");
    }

    // The player's steered unit of its side.
    static void Steer(Unit& u) {
        // The side's selected unit counts as steered only when its AI is off and it is not
        // choosing a target for its followers. All three are set, as a kill is credited to the
        // player on their combination.
        u.team->unitSelected = &u;
        u._shouldTeamController = false;
        u.isInCommandSelectTarget = false;
    }

    // Gives the name of the animation on track 0, or an empty string when the track is idle. The
    // unit needs a figure from GiveFigure first.
    std::string Track0(const Unit& u) const {
        const auto* entry = u.skeletonAnimation->state().getCurrent(0);
        return entry ? entry->name() : "";
    }

    // Declared first and therefore destroyed last: the teams and the level variables go before the
    // world that holds the units and the controller.
    engine::World world;
    Level::TeamVariables vars;
    // The third argument is the side's id, 1 here and -1 for the enemy. The ladder cases compare
    // MatchManager's teamId with these ids.
    Team friendly{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, nullptr, -1, nullptr, &vars, nullptr};
    GameController* controller = nullptr;
};

// ---------------------------------------------------------------- the death itself

TEST_F(UnitDeathTest, KillTakesTheUnitOutOfItsSideAtOnce) {
    Unit& u = Make("u", &enemy, 1, -3);
    // Stands 0.2 from the dying unit, inside the same search circle. When the search at the end
    // returns this one alone, distance cannot be the reason the dead unit is missing.
    Unit& other = Make("other", &enemy, 1.2f, -3);
    Unit& asker = Make("asker", &friendly);
    // The slow, the freeze and the commanded target are set beforehand so that the cleared values
    // below are the work of the kill and not defaults.
    u.hasBeenSlowed = true;
    u.slowStartTime = 3;
    u.hasBeenFrozen = true;
    u.commandSelectTarget = &other;
    const std::int32_t lost = enemy.unitsLost;

    u.Kill(false, 1, false, &asker);

    EXPECT_TRUE(u.IsDead());
    EXPECT_FALSE(u.enabled());
    EXPECT_EQ(std::count(enemy.units.begin(), enemy.units.end(), &u), 0);
    EXPECT_EQ(enemy.unitsLost, lost + 1);
    EXPECT_EQ(u.commandSelectTarget, nullptr);
    EXPECT_FALSE(u.hasBeenSlowed);
    EXPECT_FALSE(u.hasBeenFrozen);
    EXPECT_EQ(u.slowStartTime, -524288.0f);
    EXPECT_EQ(u.timeSlowStops, -524288.0f);
    // The body lies there until it is removed; searches no longer see it.
    EXPECT_TRUE(u.gameObject().activeSelf());
    // The radius is 2 and the limit 10, so neither would keep a second unit out of the result.
    const auto found = asker.FindTargets({1, -3, 0}, 2, 10, &enemy, false, false);
    EXPECT_EQ(found, std::vector<Unit*>{&other});
}

// One shot and the animation it must lead to. A shot whose direction matches the facing comes from
// behind and takes the "Forward" variant; one against the facing, or with direction 0, takes the
// plain head-shot name.
struct DeathAnimationCase {
    const char* label;
    bool isHeadShot, isSpearHeadShot;
    float dir;  // the figure faces +1
    bool emptyHeadShotLists;
    const char* expected;
    // When false, the death must cut in with a mix time of exactly 0. When true, the mix time is
    // not checked at all.
    bool blended;
};

// Joins the fixture's hand-made sides with the table of shots, so every row runs with its own
// SetUp and TearDown.
class DeathAnimationTable : public UnitDeathTest, public ::testing::WithParamInterface<DeathAnimationCase> {};

TEST_P(DeathAnimationTable, PicksTheVariantByShotAndDirection) {
    const DeathAnimationCase& c = GetParam();
    Unit& u = Make("u", &enemy);
    GiveFigure(u);
    // One entry per list, so the random pick is known.
    u.headShotDeathAnimations = {"Death-Headshot"};
    u.headShotSpearDeathAnimations = {"Death-Headshot-Spear"};
    // With both lists empty a head shot has nothing to pick from and must fall back to the
    // ordinary deathAnimations, which Make filled with Death1.
    if (c.emptyHeadShotLists) {
        u.headShotDeathAnimations.clear();
        u.headShotSpearDeathAnimations.clear();
    }
    // A looping animation at half speed is running at the time of death. The kill has to replace
    // it, play its own once and bring the speed back to 1; a death at 0.5 would take twice as
    // long.
    u.skeletonAnimation->state().setAnimation(0, "Stand", true);
    u.skeletonAnimation->state().timeScale = 0.5f;

    u.Kill(c.isHeadShot, c.dir, c.isSpearHeadShot, nullptr);

    const auto* entry = u.skeletonAnimation->state().getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), c.expected) << c.label;
    EXPECT_FALSE(entry->loop);
    EXPECT_FLOAT_EQ(u.skeletonAnimation->state().timeScale, 1.0f);
    if (!c.blended) {
        EXPECT_EQ(entry->mixDuration, 0.0f) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, DeathAnimationTable,
    ::testing::Values(
        DeathAnimationCase{"plain", false, false, -1, false, "Death1", true},
        DeathAnimationCase{"head shot facing the shooter", true, false, -1, false, "Death-Headshot", false},
        DeathAnimationCase{"head shot from behind", true, false, 1, false, "Death-Headshot-Forward", false},
        DeathAnimationCase{"spear head shot facing", true, true, -1, false, "Death-Headshot-Spear", false},
        DeathAnimationCase{"spear head shot from behind", true, true, 1, false, "Death-Headshot-Forward-Spear", false},
        DeathAnimationCase{"undirected head shot", true, false, 0, false, "Death-Headshot", false},
        DeathAnimationCase{"empty head-shot lists", true, true, 1, true, "Death1", true},
        DeathAnimationCase{"spear flag alone is plain", false, true, 1, false, "Death1", true}));

// An empty list must not stop the rest of the death: the pose stays, but the removal is still
// scheduled. The wait covers 25 s, the longest delay in the table further down, so it is enough
// whatever the counters say. The frame that starts at 102408 is the first one past 102400.
TEST_F(UnitDeathTest, NoDeathAnimationsLeavesThePoseAndStillRemovesTheBody) {
    Match(true);
    Unit& u = Make("u", &enemy);
    GiveFigure(u);
    u.deathAnimations.clear();
    u.skeletonAnimation->state().setAnimation(0, "Stand", true);
    u.Kill(false, 1, false, nullptr);
    EXPECT_EQ(Track0(u), "Stand");
    RunMatchUntil(25 * 4096 + 205);
    EXPECT_FALSE(u.gameObject().activeSelf());
}

// Half a second is 2048 units. Frames start at multiples of 204, so the one at 2040 comes 8 units
// too soon and the one at 2244 is the first that may clear the trail.
TEST_F(UnitDeathTest, WeaponTrailIsClearedHalfASecondLater) {
    Match(true);
    Unit& u = Make("u", &enemy);
    GiveFigure(u);
    ASSERT_NE(u.swooshSlot, nullptr);
    // Checks that the trail is there to begin with; otherwise the final check for null would pass
    // without the kill having done anything.
    ASSERT_NE(u.swooshSlot->attachment, nullptr);
    u.Kill(false, 1, false, nullptr);
    RunMatchUntil(2041);  // the frame starting at 2040 is still early
    EXPECT_NE(u.swooshSlot->attachment, nullptr);
    RunMatchUntil(2245);
    EXPECT_EQ(u.swooshSlot->attachment, nullptr);
}

// A flyer's figure hangs above its unit, here by 2, and has to reach the ground during the death.
// In a match this becomes an entry in the manager's move list, offline it runs on the engine
// clock, and the test covers both routes.
TEST_F(UnitDeathTest, FallenFlyerFigureComesDownOverHalfItsDeath) {
    Match(true);
    Unit& flyer = Make("flyer", &enemy);
    flyer.type = UnitType::NOKTARIS;
    GiveFigure(flyer);
    flyer.skeletonAnimation->transform().setLocalPosition({0, 2, 0});
    flyer.Kill(false, 1, false, nullptr);
    // A reference to the manager's own list, so later checks see what later kills add to it.
    auto& moves = MatchManager::instance().tweenMoveMatches;
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].target, &flyer.skeletonAnimation->transform());
    EXPECT_FLOAT_EQ(moves[0].endTime, 0.75f);  // Death1 lasts 1.5 s
    EXPECT_FLOAT_EQ(moves[0].pos.y, 0.0f);

    // Offline the figure is brought to the unit on the engine clock.
    Match(false);
    // The entry from the match half is dropped so that an empty list after the offline kill shows
    // that this route leaves the match list alone.
    moves.clear();
    Unit& other = Make("other", &enemy, 3, -3);
    other.type = UnitType::NOKTARIS;
    GiveFigure(other);
    other.skeletonAnimation->transform().setLocalPosition({0, 2, 0});
    engine::HeadlessDriver driver(world);
    other.Kill(false, 1, false, nullptr);
    EXPECT_TRUE(moves.empty());
    // One second is more than the 0.75 s the descent takes. The figure must end at world height
    // -3, the height of its unit, and not at 0.
    driver.runFor(1.0f, 0.05f);
    EXPECT_NEAR(other.skeletonAnimation->transform().position().y, -3.0f, 1e-4);
}

TEST_F(UnitDeathTest, InAMatchTheDyingListKeepsTheBodyUntilRemoved) {
    Match(true);
    Unit& u = Make("u", &enemy);
    u.unitStatus.reset(new UnitStatus(u.type, 1));
    // The unit is put in the middle of an attack, so that NONE after the kill comes from the death
    // and not from a fresh status object.
    u.unitStatus->SetState(UnitStatus::ATTACK, "Attack", 4096, 0);
    u.Kill(false, 1, false, nullptr);
    EXPECT_EQ(std::count(MatchHandle::dieUnit().begin(), MatchHandle::dieUnit().end(), &u), 1);
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::NONE);
    // Removing the body must also take it off the dying list, which would otherwise keep pointing
    // at an object the pool can hand out again.
    u.Remove();
    EXPECT_TRUE(MatchHandle::dieUnit().empty());
}

// Two side effects of one death: the king's AI must drop the guard from its list, and the side
// must record that a unit it cannot afford to lose has fallen, and where.
TEST_F(UnitDeathTest, GuardLeavesTheKingsGuardsAndVipDeathIsNoted) {
    Unit& king = Make("king", &enemy);
    // The king owns the AI once it is passed to reset. The raw pointer is kept only to reach the
    // guard list, which the base type does not offer here.
    auto* kingAi = new KingAi(&king);
    king.ai.reset(kingAi);
    enemy.king = &king;
    Unit& guard = Make("guard", &enemy, 4, -3.5f);
    Unit& other = Make("other", &enemy);
    // A second unit stands ahead of the guard in the list, so the check shows that the right entry
    // is removed and the rest is kept.
    kingAi->guards = {&other, &guard};
    guard.guardPoint = 2;
    guard.shouldTeamLoseIfThisUnitDies = true;

    guard.Kill(false, 1, false, nullptr);

    EXPECT_EQ(kingAi->guards, std::vector<Unit*>{&other});
    EXPECT_TRUE(enemy.vipUnitHasDied);
    EXPECT_FLOAT_EQ(enemy.vipPositionAtDeath.x, 4);
    EXPECT_FLOAT_EQ(enemy.vipPositionAtDeath.y, -3.5f);
}

// A follower kills the target its general had chosen. The general is not the killer, so the kill
// has to reach it through the follower's leader. The chooser starts empty and must end up holding
// the one enemy left, which also becomes the general's new target.
TEST_F(UnitDeathTest, CommandedKillMovesTheGeneralsChooserToAFreshCandidate) {
    Unit& general = Make("general", &friendly);
    general.isGeneral = true;
    general.selectedUnit.reset(new SelectedUnit());
    general.selectedUnit->genreralUnit = &general;
    Unit& follower = Make("follower", &friendly);
    follower.leader = &general;
    Unit& target = Make("target", &enemy);
    Unit& next = Make("next", &enemy);
    // Follower and general share the same commanded target. That match marks the kill as the
    // commanded one and makes the general move on.
    follower.commandSelectTarget = &target;
    general.commandSelectTarget = &target;

    target.Kill(false, 1, false, &follower);

    ASSERT_NE(general.selectedUnit, nullptr);
    EXPECT_EQ(general.selectedUnit->units, std::vector<Unit*>{&next});
    EXPECT_EQ(general.commandSelectTarget, &next);
}

// ---------------------------------------------------------------- the body's delay

struct DelayCase {
    std::int32_t made, active;  // the memory manager's unit counters at the death
    std::int32_t seconds;
};

class BodyDelayTable : public UnitDeathTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(BodyDelayTable, BodyGoesBackToThePoolAfterTheDelay) {
    const DelayCase& c = GetParam();
    Match(true);
    Unit& u = Make("u", &enemy);
    // Set after Make, which raises both counters itself, and before Kill, which picks the delay
    // from them.
    controller->memoryManager->units = c.made;
    controller->memoryManager->unitActives = c.active;

    u.Kill(false, 1, false, nullptr);
    // The two limits enclose the one frame that may remove the body. For 3 s the removal is due at
    // 12288: the first call runs frames up to 12036, the second adds those at 12240, still early,
    // and 12444, where the body goes.
    RunMatchUntil(c.seconds * 4096 - 204);
    EXPECT_TRUE(u.gameObject().activeSelf()) << c.seconds;
    // A body still counts as an active unit while it lies there. The counter falls on removal and
    // not at the death.
    EXPECT_EQ(controller->memoryManager->unitActives, c.active);
    RunMatchUntil(c.seconds * 4096 + 204);
    EXPECT_FALSE(u.gameObject().activeSelf()) << c.seconds;
    EXPECT_EQ(controller->memoryManager->unitActives, c.active - 1);
}

// Few free units mean short waits: 1 to 4 free give 3 s, 5 to 9 give 8 s, and 10 or 12 give 15 s.
// The long 25 s applies with 16 free, and also with none free or with fewer than 30 made, so the
// delay does not simply grow with the number of free units. The rows sit on the edges 4/5 and
// 9/10.
INSTANTIATE_TEST_SUITE_P(FreeUnits, BodyDelayTable,
                         ::testing::Values(DelayCase{40, 28, 15},   // 12 free
                                           DelayCase{40, 35, 8},    // 5 free
                                           DelayCase{40, 36, 3},    // 4 free
                                           DelayCase{40, 38, 3},    // 2 free
                                           DelayCase{40, 40, 25},   // none free
                                           DelayCase{40, 24, 25},   // 16 free
                                           DelayCase{40, 30, 15},   // 10 free
                                           DelayCase{40, 31, 8},    // 9 free
                                           DelayCase{29, 29, 25}));  // fewer than 30 made

// Without a match nothing runs the timed actions, so the delay has to count down on engine time.
// The checks at 2.9 s and 3.1 s enclose the expected 3 s.
TEST_F(UnitDeathTest, OfflineTheBodyWaitsOnTheEngineClock) {
    Unit& u = Make("u", &enemy);
    controller->memoryManager->units = 40;
    controller->memoryManager->unitActives = 37;  // 3 free: 3 s
    engine::HeadlessDriver driver(world);
    driver.run(1);
    u.Kill(false, 1, false, nullptr);
    driver.runFor(2.9f, 0.05f);
    EXPECT_TRUE(u.gameObject().activeSelf());
    driver.runFor(0.2f, 0.05f);
    EXPECT_FALSE(u.gameObject().activeSelf());
}

// The delayed removal belongs to one life of the object. Once the body has been removed by other
// means, the old timer must do nothing, or it would switch off a living unit that reuses the
// object.
TEST_F(UnitDeathTest, ABodyTakenOutEarlierIsNotRemovedAgain) {
    Match(true);
    Unit& u = Make("u", &enemy);
    u.Kill(false, 1, false, nullptr);
    u.Remove();  // a level cleared the field
    // Read after the early removal has already lowered it, so any further drop would come from the
    // stale timer.
    const std::int32_t active = controller->memoryManager->unitActives;
    // The pool hands the object out again before the old delay runs out.
    u.gameObject().setActive(true);
    u.health = 100;
    // 26 s is past the longest delay of 25 s, so the old timer has certainly come due.
    RunMatchUntil(26 * 4096);
    EXPECT_TRUE(u.gameObject().activeSelf());
    EXPECT_EQ(controller->memoryManager->unitActives, active);
}

// Two kills and one extra Remove must lower unitActives from 30 to 29 and no further. A second
// decrement would make the pool look emptier than it is and change the delay of later bodies.
TEST_F(UnitDeathTest, AUnitKilledTwiceLeavesTheCountersRightOnce) {
    Match(true);
    Unit& u = Make("u", &enemy);
    controller->memoryManager->units = 40;
    controller->memoryManager->unitActives = 30;
    const std::int32_t population = enemy.population;
    u.Kill(false, 1, false, nullptr);
    u.Kill(true, -1, false, nullptr);  // a level ends a unit that has just died
    EXPECT_EQ(enemy.population, population);
    RunMatchUntil(26 * 4096);
    EXPECT_FALSE(u.gameObject().activeSelf());
    EXPECT_EQ(controller->memoryManager->unitActives, 29);
    // The body is already gone by now, so this call must find nothing left to do.
    u.Remove();
    EXPECT_EQ(controller->memoryManager->unitActives, 29);
    EXPECT_TRUE(MatchHandle::dieUnit().empty());
}

// This path takes a unit off the field with no death: no animation, no dying-list entry and no
// timer, yet the counter falls and the unit counts as dead. The object is switched off at once and
// not after a delay.
TEST_F(UnitDeathTest, RemoveWithoutKillingLeavesNoBody) {
    Match(true);
    Unit& u = Make("u", &enemy);
    GiveFigure(u);
    u.skeletonAnimation->state().setAnimation(0, "Stand", true);
    const std::int32_t active = controller->memoryManager->unitActives;
    u.RemoveWithoutKilling();
    EXPECT_FALSE(u.gameObject().activeSelf());
    EXPECT_TRUE(u.IsDead());
    EXPECT_FALSE(u.enabled());
    EXPECT_EQ(std::count(enemy.units.begin(), enemy.units.end(), &u), 0);
    EXPECT_EQ(controller->memoryManager->unitActives, active - 1);
    EXPECT_EQ(Track0(u), "Stand");  // no death animation
    EXPECT_TRUE(MatchHandle::dieUnit().empty());
    EXPECT_TRUE(MatchManager::instance().invokMatches.empty());  // nothing pending

    // Its life is over: a later Kill lists no body that nothing would ever take away.
    u.Kill(false, 1, false, nullptr);
    EXPECT_TRUE(MatchHandle::dieUnit().empty());
    EXPECT_TRUE(MatchManager::instance().invokMatches.empty());
}

TEST_F(UnitDeathTest, RemoveOutsideABattleStillDeactivates) {
    // The unit is made while the controller still exists, because Make raises the counters through
    // it. With no side it stands in no team list either.
    Unit& u = Make("u", nullptr);
    engine::Object::destroyImmediate(&controller->gameObject());
    ASSERT_EQ(GameController::Instance, nullptr);
    u.Remove();
    EXPECT_FALSE(u.gameObject().activeSelf());
}

// ---------------------------------------------------------------- controlled kills in a match

struct KillCountCase {
    const char* label;
    bool onMatch;
    // The killer's side has id 1 and the victim's -1. With -1 the fallen unit is the local one, so
    // the kill belongs to the other player.
    std::int32_t localTeam;  // MatchManager::teamId
    bool steered;            // the killer is its player's steered unit
    bool commanding;         // ... but in a general's command mode
    // A float because the ladder's best values are floats.
    float expectKills;
};

class ControlledKillTable : public UnitDeathTest, public ::testing::WithParamInterface<KillCountCase> {};

TEST_P(ControlledKillTable, CountsOnlyTheLocalSteeredUnitsKillsOfEnemies) {
    const KillCountCase& c = GetParam();
    Match(c.onMatch);
    MatchManager::instance().teamId = c.localTeam;
    Unit& killer = Make("killer", &friendly);
    if (c.steered) Steer(killer);
    // Comes after Steer, which clears this flag; the other way round the commanding row would lose
    // its setting.
    killer.isInCommandSelectTarget = c.commanding;
    // The streak starts at 2 and the stored best at 2.5. A counted kill makes the streak 3, which
    // beats 2.5 and is stored. An uncounted one leaves both alone, and a best of 2.5 could not
    // have come from a whole streak.
    friendly.controllerUnitKillRepat = 2;
    RankConfig::Instance().maxAchievement[Achievement::CONTROL_ROLE_KILL_REPEAT] = 2.5f;

    Make("victim", &enemy).Kill(false, 1, false, &killer);

    auto& best = RankConfig::Instance().maxAchievement;
    EXPECT_EQ(best[Achievement::CONTROL_ROLE_KILL_NUM], c.expectKills) << c.label;
    const bool counted = c.expectKills > 0;
    EXPECT_EQ(friendly.controllerUnitKill, counted ? 1 : 0) << c.label;
    EXPECT_EQ(friendly.controllerUnitKillRepat, counted ? 3 : 2) << c.label;
    EXPECT_EQ(best[Achievement::CONTROL_ROLE_KILL_REPEAT], counted ? 3.0f : 2.5f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Kills, ControlledKillTable,
                         ::testing::Values(KillCountCase{"steered kill of an enemy", true, 1, true, false, 1},
                                           KillCountCase{"killed by an AI unit", true, 1, false, false, 0},
                                           KillCountCase{"commanding general", true, 1, true, true, 0},
                                           KillCountCase{"a local unit died", true, -1, true, false, 0},
                                           KillCountCase{"offline", false, 1, true, false, 0}));

// ---------------------------------------------------------------- who rises

TEST_F(UnitDeathTest, SpawnDeadSkinOnTheDeadOrOnTheSteeredKillerRaisesTheBody) {
    Skin& raising = world.createObject("skin").addComponent<Skin>();
    raising.hasSpawnDeadOnDeath = true;
    Unit& victim = Make("victim", &enemy);
    Unit& killer = Make("killer", &friendly);
    MatchManager::instance().canUseSkin = true;  // offline skins always apply

    EXPECT_FALSE(victim.ShouldSpawnDeadOnDeath());
    victim.currentSkin = &raising;
    EXPECT_TRUE(victim.ShouldSpawnDeadOnDeath());

    // From here on the victim's own skin plays no part, since this question looks at the killer
    // alone.
    killer.currentSkin = &raising;
    EXPECT_FALSE(victim.WasLastHitByUnitThatCausesDeadSpawnOnDeath(&killer));  // its AI steers it
    Steer(killer);
    EXPECT_TRUE(victim.WasLastHitByUnitThatCausesDeadSpawnOnDeath(&killer));
    EXPECT_FALSE(victim.WasLastHitByUnitThatCausesDeadSpawnOnDeath(nullptr));

    // Skin and steering stay as they were, so the two refusals below come from the match switch by
    // itself.
    Match(true);
    MatchManager::instance().canUseSkin = false;  // a low ladder score: skins do not count
    EXPECT_FALSE(victim.ShouldSpawnDeadOnDeath());
    EXPECT_FALSE(victim.WasLastHitByUnitThatCausesDeadSpawnOnDeath(&killer));
}

// Both calls must return early and leave the body in place, as nothing takes its spot: the first
// has no side to rise on, the second a kind that cannot rise.
TEST_F(UnitDeathTest, RisingWithoutASideOrAsCastleArcherLeavesTheBody) {
    Match(true);
    Unit& u = Make("u", &enemy);
    u.SpawnAsUndeadOnTeam(nullptr);
    EXPECT_TRUE(u.gameObject().activeSelf());
    u.deadToSpawn = UnitType::CASTLE_ARCHER;
    u.SpawnAsUndeadOnTeam(&friendly);
    EXPECT_TRUE(u.gameObject().activeSelf());
}

// ---------------------------------------------------------------- rising in a battle

using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

// Finds the first unit of the kind on this side that came from a body. The flag tells it apart
// from an ordinarily spawned unit of the same kind. Empty entries in the list are skipped, and
// null means nobody has risen here.
Unit* FindRisen(Team& side, UnitType kind) {
    for (Unit* u : side.units) {
        if (u && u->type == kind && u->isSpawnedFromUndeadSkin) return u;
    }
    return nullptr;
}

// The skin lives in the battle's world, so the reference is valid as long as that battle. Each
// call makes a new skin object.
Skin& RaisingSkin(UnitBattle& battle) {
    Skin& skin = battle.world.createObject("raising skin").addComponent<Skin>();
    skin.hasSpawnDeadOnDeath = true;
    return skin;
}

// Like Steer, but leaves the command flag as the spawn set it.
void SteerInBattle(Unit& u) {
    u.team->unitSelected = &u;
    u._shouldTeamController = false;
}

// A swordsman at the left and an enemy swordsman for it to kill. When the killer raises, it
// is steered by its player and wears a raising skin (skins on, as in a match); otherwise the
// victim wears it.
enum class Raiser { Killer, Victim };

// The members are initialised in the order they are declared, and the setup relies on it: the
// battle first, then raiser_, whose initialiser switches skins on, then the two units. Moving
// raiser_ below the units would spawn them with skins still off.
class RisingBattle {
public:
    explicit RisingBattle(BattleMode mode, Raiser raiser = Raiser::Killer, float victimY = -3.5f)
        : battle(mode),
          raiser_(SkinsFor(raiser)),
          killer(battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, -3.5f, 0.0f})),
          victim(battle.SpawnEnemy(UnitType::ZAZEVOVARO, {12.0f, victimY, 0.0f})) {
        // The early return leaves the killer under its AI and without a skin, so only the victim's
        // own skin can raise the body.
        if (raiser_ == Raiser::Victim) {
            victim.currentSkin = &RaisingSkin(battle);
            return;
        }
        killer.currentSkin = &RaisingSkin(battle);
        SteerInBattle(killer);
    }

    UnitBattle battle;

private:
    // Skins are switched on before the units come.
    static Raiser SkinsFor(Raiser raiser) {
        // The victim case leaves the switch alone; it is used offline, where skins apply anyway.
        if (raiser == Raiser::Killer) MatchManager::instance().canUseSkin = true;
        return raiser;
    }
    // Its position between the battle and the units is what matters; see the class comment.
    Raiser raiser_;

public:
    Unit& killer;
    Unit& victim;
};

// The rising is due 8192 units after the kill. The 40 frames that follow start at most 7956 after
// it, the 41st at 8160 is still early and the 42nd at 8364 raises the body, hence 40 frames and
// then 2.
TEST(UnitRisingTest, SteeredKillersSkinRaisesTheBodyOnTheKillersSideTwoSecondsLater) {
    RisingBattle r(BattleMode::Match, Raiser::Killer, -3.25f);
    UnitBattle& battle = r.battle;
    Unit& killer = r.killer;
    Unit& victim = r.victim;
    // The kind and all three factors differ from what the other rising tests get without setting
    // them, a ZOMBIE with a health factor of 1, so the checks show that the values were carried
    // over from the body.
    victim.deadToSpawn = UnitType::ZOMBIE_RUNNER;
    victim.deadHealthModifier = 0.5f;
    victim.deadDamageMultiplier = 1.5f;
    victim.deadScaleModifier = 2.5f;
    battle.LogicFrames(1);
    ASSERT_TRUE(victim.WasLastHitByUnitThatCausesDeadSpawnOnDeath(&killer));

    victim.Kill(false, 1, false, &killer);
    // Timed actions run at the start of a logic frame: the one starting 8192 or more after the kill.
    battle.LogicFrames(40);
    EXPECT_EQ(FindRisen(*battle.friendly, UnitType::ZOMBIE_RUNNER), nullptr);
    EXPECT_TRUE(victim.gameObject().activeSelf());
    battle.LogicFrames(2);

    Unit* risen = FindRisen(*battle.friendly, UnitType::ZOMBIE_RUNNER);
    ASSERT_NE(risen, nullptr);
    EXPECT_EQ(risen->team, battle.friendly.get());
    EXPECT_NEAR(risen->Position().x, 12.0f, 0.5f);
    EXPECT_NEAR(risen->Position().y, -3.25f, 0.5f);
    EXPECT_FLOAT_EQ(risen->healthMutliplier, 0.5f);
    EXPECT_FLOAT_EQ(risen->damageMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(risen->scaleModifier, 2.5f);
    EXPECT_TRUE(risen->doesAlwaysAttack());
    EXPECT_FALSE(risen->IsDead());
    EXPECT_FALSE(victim.gameObject().activeSelf());  // the body made way for it
    EXPECT_EQ(std::count(MatchHandle::dieUnit().begin(), MatchHandle::dieUnit().end(), &victim), 0);
    EXPECT_EQ(FindRisen(*battle.enemy, UnitType::ZOMBIE_RUNNER), nullptr);
}

// Uses the same test as FindRisen but counts, because a body that rose twice would go unnoticed if
// the search stopped at the first hit.
std::size_t CountRisen(Team& side, UnitType kind) {
    return static_cast<std::size_t>(std::count_if(side.units.begin(), side.units.end(), [kind](const Unit* u) {
        return u && u->type == kind && u->isSpawnedFromUndeadSkin;
    }));
}

// A second Kill of the same life (a level ending a unit that has just died) changes
// nothing: no second entry in the dying list, no draw, no second kill counted, no second
// undead.
class KilledTwice : public ::testing::TestWithParam<BattleMode> {};

TEST_P(KilledTwice, ListedOnceCountedOnceAndRisesOnce) {
    // This test stands outside the UnitDeathTest fixture, so it installs the wiring for the ladder
    // records and resets them itself.
    InstallGameWiring();
    RisingBattle r(GetParam());
    RankConfig::Reset();
    UnitBattle& battle = r.battle;
    Unit& killer = r.killer;
    Unit& victim = r.victim;
    ASSERT_FALSE(victim.deathAnimations.empty());  // the death animation is a draw in a match
    if (battle.onMatch()) {
        battle.LogicFrames(1);
    } else {
        battle.Frame();
    }

    victim.Kill(false, 1, false, &killer);
    // Taken between the two kills, so only draws made by the second one can show. An extra draw
    // would shift every later random result of the match and make devices disagree.
    const std::int32_t draws = MatchHandle::RandomTimes();
    victim.Kill(false, 1, false, &killer);
    EXPECT_EQ(MatchHandle::RandomTimes(), draws);
    EXPECT_EQ(std::count(MatchHandle::dieUnit().begin(), MatchHandle::dieUnit().end(), &victim),
              battle.onMatch() ? 1 : 0);
    const float kills = battle.onMatch() ? 1.0f : 0.0f;  // a ladder count of matches only
    EXPECT_EQ(RankConfig::Instance().maxAchievement[Achievement::CONTROL_ROLE_KILL_NUM], kills);
    EXPECT_EQ(battle.friendly->controllerUnitKill, battle.onMatch() ? 1 : 0);

    // 45 logic frames are 9180 units, about 2.24 s, and 135 engine frames are about 2.25 s, so
    // both modes are looked at at nearly the same moment.
    if (battle.onMatch()) {  // past the 2 s of the rising
        battle.LogicFrames(45);
    } else {
        battle.Frames(135);
    }
    EXPECT_EQ(CountRisen(*battle.friendly, UnitType::ZOMBIE), 1u);
    EXPECT_FALSE(victim.gameObject().activeSelf());
    RankConfig::Reset();
}

INSTANTIATE_TEST_SUITE_P(Modes, KilledTwice, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// The rising scheduled by the first life comes due while the object is already another living
// unit. It must neither raise an undead nor switch that unit off. The removal comes about half a
// second after the kill, well before the 2 s are over.
TEST(UnitRisingTest, ABodyHandedOutAgainBeforeItRisesStaysTheNewUnit) {
    RisingBattle r(BattleMode::Match);
    UnitBattle& battle = r.battle;
    Unit& killer = r.killer;
    Unit& victim = r.victim;
    battle.LogicFrames(1);
    victim.Kill(false, 1, false, &killer);
    battle.LogicFrames(10);
    victim.Remove();  // a level clears the field before the body rises

    Unit& again = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {14.0f, -3.5f, 0.0f});
    ASSERT_EQ(&again, &victim);  // the pool hands the same object out
    battle.LogicFrames(45);      // past the rising the first life scheduled

    EXPECT_EQ(CountRisen(*battle.friendly, UnitType::ZOMBIE), 0u);
    EXPECT_TRUE(again.gameObject().activeSelf());
    EXPECT_FALSE(again.IsDead());
    // Exactly one entry: the first life was taken out of the list and the second entered once.
    EXPECT_EQ(std::count(battle.enemy->units.begin(), battle.enemy->units.end(), &again), 1);
}

// Two lives of one object, each with its own 3 s timer. The first timer comes due at 3 s, during
// the second life's wait, and must be ignored; the checks at about 3.2 s and 5.2 s lie on either
// side of the second one's end.
TEST(UnitRisingTest, ABodyGoesAfterItsOwnDelayNotAnEarlierLifes) {
    UnitBattle battle(BattleMode::Offline);
    Unit& first = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {12.0f, -3.5f, 0.0f});
    battle.Frame();
    MemoryManager& memory = *battle.controller->memoryManager;
    memory.units = 40;
    memory.unitActives = 37;  // 3 free: a body stays 3 s
    first.Kill(false, -1, false, nullptr);
    battle.Frames(10, 0.1f);
    first.Remove();
    Unit& again = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    ASSERT_EQ(&again, &first);
    // The removal lowered the counter to 36 and the new spawn raised it to 37, so again 3 are free
    // and the second body gets the same delay.
    ASSERT_EQ(memory.unitActives, 37);
    battle.Frames(10, 0.1f);
    again.Kill(false, -1, false, nullptr);  // 2 s in: this body goes at 5 s
    battle.Frames(12, 0.1f);                // past the first life's 3 s
    EXPECT_TRUE(again.gameObject().activeSelf());
    battle.Frames(20, 0.1f);
    EXPECT_FALSE(again.gameObject().activeSelf());
}

// The offline counterpart, on engine time: after 100 frames it is still too early, and after 130
// frames, about 2.17 s, the undead stands on the victim's own side and not on the killer's.
TEST(UnitRisingTest, OwnSkinRaisesTheBodyOnItsOwnSideOffline) {
    RisingBattle r(BattleMode::Offline, Raiser::Victim);
    UnitBattle& battle = r.battle;
    Unit& killer = r.killer;
    Unit& victim = r.victim;
    victim.deadScaleModifier = 1.5f;
    battle.Frame();

    victim.Kill(false, 1, false, &killer);  // an AI killer: only the victim's own skin counts
    battle.Frames(100);                     // 1.67 s
    EXPECT_EQ(FindRisen(*battle.enemy, UnitType::ZOMBIE), nullptr);
    battle.Frames(30);

    Unit* risen = FindRisen(*battle.enemy, UnitType::ZOMBIE);
    ASSERT_NE(risen, nullptr);
    EXPECT_FLOAT_EQ(risen->scaleModifier, 1.5f);
    EXPECT_FLOAT_EQ(risen->healthMutliplier, 1.0f);
    EXPECT_FALSE(victim.gameObject().activeSelf());
    EXPECT_EQ(FindRisen(*battle.friendly, UnitType::ZOMBIE), nullptr);
}

// The rising needs the killer when it comes due, and here the killer's object no longer exists.
// The body must still go. It does so within about 2.2 s, sooner than the shortest 3 s pool delay,
// so it is the rising step itself that clears it away.
TEST(UnitRisingTest, WithoutItsKillerNothingRisesAndTheBodyIsStillRemoved) {
    RisingBattle r(BattleMode::Match);
    UnitBattle& battle = r.battle;
    Unit& killer = r.killer;
    Unit& victim = r.victim;
    battle.LogicFrames(1);
    victim.Kill(false, 1, false, &killer);
    // The killer leaves the battle for good (a scene change in the middle of the match).
    battle.friendly->RemoveUnit(&killer);
    // The shared physics list refers to the killer as well, so its entry goes before the object is
    // destroyed; otherwise the next logic frame would work on a destroyed unit.
    std::erase(MatchHandle::analogPhysics(), killer.analogPhysics);
    engine::Object::destroyImmediate(&killer.gameObject());
    battle.LogicFrames(45);
    EXPECT_EQ(FindRisen(*battle.friendly, UnitType::ZOMBIE), nullptr);
    EXPECT_FALSE(victim.gameObject().activeSelf());
}

// Full circle through the pool: killed, left lying for the long delay, removed, and handed out
// again. The checks at 24 s and 26 s enclose the 25 s that apply while fewer than 30 units have
// been made.
TEST(UnitRisingTest, RemovedBodyIsHandedOutAgainByThePool) {
    UnitBattle battle(BattleMode::Offline);
    Unit& first = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {12.0f, -3.5f, 0.0f});
    battle.Frame();
    const std::int32_t active = battle.controller->memoryManager->unitActives;
    first.Kill(false, -1, false, nullptr);
    battle.Frames(240, 0.1f);  // 24 s: the body still lies there
    EXPECT_TRUE(first.gameObject().activeSelf());
    battle.Frames(20, 0.1f);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(battle.controller->memoryManager->unitActives, active - 1);
    // The next unit of the kind is the same object, set up afresh.
    Unit& again = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    // The same object comes back, so everything the death changed has to be undone by the spawn.
    EXPECT_EQ(&again, &first);
    EXPECT_FALSE(again.IsDead());
    EXPECT_TRUE(again.enabled());
}

// What one device sees of a match with deaths: the same on every run.
struct DeathReplay {
    std::int32_t randomDraws = 0;
    std::int32_t bodyGoneFrame = -1;
    std::int32_t risenId = -1;
    std::int32_t risenX = 0, risenY = 0;
    bool operator==(const DeathReplay&) const = default;
};

// Plays one match with both endings of a death: the archer falls to a head shot without a killer
// and waits for its removal, while the swordsman is raised by the steered killer. The battle ends
// with the function, so each call starts from a new one.
DeathReplay PlayDeaths() {
    RisingBattle rising(BattleMode::Match, Raiser::Killer, -3.25f);
    UnitBattle& battle = rising.battle;
    Unit& killer = rising.killer;
    Unit& raised = rising.victim;
    Unit& fallen = battle.SpawnEnemy(UnitType::ARCHER, {14.0f, -4.0f, 0.0f});
    battle.LogicFrames(3);
    fallen.Kill(true, 1, false, nullptr);
    raised.Kill(true, -1, true, &killer);
    DeathReplay r;
    // 600 logic frames of 204 units make just under 30 s, enough for the longest body delay of 25
    // s.
    for (int frame = 0; frame < 20 * 30; ++frame) {
        battle.LogicFrames(1);
        // Only the first frame without the body is noted; the test for a negative value keeps
        // later frames from overwriting it.
        if (r.bodyGoneFrame < 0 && !fallen.gameObject().activeSelf()) r.bodyGoneFrame = frame;
    }
    // The count covers the whole match, so a single extra or missing draw anywhere shows up even
    // if the units end in the same place.
    r.randomDraws = MatchHandle::RandomTimes();
    if (Unit* risen = FindRisen(*battle.friendly, UnitType::ZOMBIE)) {
        r.risenId = risen->id;
        r.risenX = FixedPoint::FloatToQ12(risen->Position().x);
        r.risenY = FixedPoint::FloatToQ12(risen->Position().y);
    }
    return r;
}

// The two lower bounds come first because two runs in which nothing happened would also be equal.
TEST(UnitRisingTest, DeathsPlayOutTheSameOnEveryRunOfAMatch) {
    const DeathReplay first = PlayDeaths();
    EXPECT_GE(first.bodyGoneFrame, 0);  // an archer's body goes within 30 s
    EXPECT_GE(first.risenId, 0);
    EXPECT_EQ(PlayDeaths(), first);
}

// Both enemies stand within the radius of 1 and the limit is 4, so the first search finds both. No
// frame runs between the kill and the second search: the dead unit has to vanish from the results
// at once, even though it was the closer one.
TEST(UnitRisingTest, KilledUnitsAreNoLongerFoundByAreaSearches) {
    UnitBattle battle(BattleMode::Match);
    Unit& asker = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
    Unit& near = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {0.8f, -3.5f, 0.0f});
    Unit& nearer = battle.SpawnEnemy(UnitType::ARCHER, {0.4f, -3.5f, 0.0f});
    auto found = asker.FindTargets(asker.Position(), 1.0f, 4, battle.enemy.get(), true, false);
    EXPECT_EQ(found.size(), 2u);
    nearer.Kill(false, 1, false, &asker);
    found = asker.FindTargets(asker.Position(), 1.0f, 4, battle.enemy.get(), true, false);
    EXPECT_EQ(found, std::vector<Unit*>{&near});
}

}  // namespace
