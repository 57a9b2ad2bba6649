// The spear fighters' AI in a loop-back match: the throwing band of the single spear throw,
// the head butt that replaces one attack in twenty, and the shield raised against arrows.
#include "battle/kinds/raruzeze/raruzeze_ai.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Height at which the units stand. The rally tests write the same height as -14336 in 1/4096
// units, since -3.5 * 4096 = -14336.
constexpr float kGround = -3.5f;

// Turns 1/4096 units into world units, so 2048 becomes 0.5 and 12288 becomes 3. Dividing by a
// power of two keeps the small offsets used here exact, which the tests one step either side of a
// limit rely on.
float FromQ12(std::int32_t v) { return static_cast<float>(v) / 4096.0f; }

// Puts one spear fighter at x 0 in a match, ordered to attack and facing right, with the battle
// marked as set up. The spear and ai pointers refer to objects owned by the battle and the unit,
// so they must not outlive them.
class RaruzezeAiTest : public ::testing::Test {
protected:
    RaruzezeAiTest() : battle(BattleMode::Match) {
        Unit& u = battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f});
        spear = dynamic_cast<Raruzeze*>(&u);
        // gtest's ASSERT macros cannot be used in a constructor, so a wrong unit or AI type is
        // reported by throwing, before a test can use a null pointer.
        if (!spear) throw std::runtime_error("the spear fighter's template does not make a Raruzeze");
        ai = dynamic_cast<RaruzezeAi*>(spear->ai.get());
        if (!ai) throw std::runtime_error("a spear fighter does not get the spear AI");
        spear->stance = Team::Stance::ATTACK;
        spear->FaceDirection(1.0f);
        MarkSetUp(true);
    }
    // The battle counts as set up (a sandbox level) or not.
    void MarkSetUp(bool setUp) {
        battle.controller->hasSetup = setUp;
        battle.level->levelType = LevelType::SANDBOX;
    }
    Unit& Enemy(float x, float y = kGround) {
        Unit& e = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, y, 0.0f});
        // The enemy serves as a target; with its AI off it does not act on its own and upset the
        // distances a case has set.
        e.IsAiDisabled(true);
        return e;
    }
    UnitBattle battle;
    Raruzeze* spear = nullptr;
    RaruzezeAi* ai = nullptr;
};

// --- the single throw the madness spell gives: only in the band, only facing the target ---

struct BandCase {
    std::string name;
    std::int32_t dx, dy;  // target offset, 1/4096 units
    bool allowed;         // canThrowASpear set
    bool throws;
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class ThrowBand : public RaruzezeAiTest, public ::testing::WithParamInterface<BandCase> {};

// The fighter stands at x 0 on kGround, so dx and dy are the exact offsets to the target. One
// Update must both start the throw and clear canThrowASpear; when no throw happens the flag keeps
// its value, so the gift waits for a better moment.
TEST_P(ThrowBand, ThrowsOnceJustOverThreeToEightUnitsAhead) {
    const BandCase& c = GetParam();
    Unit& target = Enemy(FromQ12(c.dx), kGround + FromQ12(c.dy));
    ai->target = &target;
    ai->canThrowASpear = c.allowed;
    ai->Update();
    EXPECT_EQ(spear->unitStatus->GetState(0) == UnitStatus::THROW_SPEAR, c.throws);
    EXPECT_EQ(ai->canThrowASpear, c.allowed && !c.throws) << "a throw uses up the gift";
}

// Both ends of the band are excluded: 12288 is 3 units and 32768 is 8, and neither throws, while
// 12289 and 32767 do. Height works alike, with 2047 allowed and 2048, half a unit, refused. The
// remaining cases use 20480, 5 units, well inside the band, so only height, facing or the missing
// gift can stop the throw.
INSTANTIATE_TEST_SUITE_P(Band, ThrowBand,
                         ::testing::Values(BandCase{"ThreeUnitsIsTooNear", 12288, 0, true, false},
                                           BandCase{"JustOverThree", 12289, 0, true, true},
                                           BandCase{"JustUnderEight", 32767, 0, true, true},
                                           BandCase{"EightIsTooFar", 32768, 0, true, false},
                                           BandCase{"HeightJustUnderHalf", 20480, 2047, true, true},
                                           BandCase{"HeightHalfIsTooMuch", 20480, 2048, true, false},
                                           BandCase{"BehindIsNotFaced", -20480, 0, true, false},
                                           BandCase{"NoGiftNoThrow", 20480, 0, false, false}),
                         [](const auto& info) { return info.param.name; });

// Nothing before the battle is set up.
TEST_F(RaruzezeAiTest, NoThrowBeforeTheBattleIsSetUp) {
    MarkSetUp(false);
    // Five units ahead is inside the band and the gift is given, so the set-up flag alone holds
    // the throw back.
    Unit& target = Enemy(5.0f);
    ai->target = &target;
    ai->canThrowASpear = true;
    ai->Update();
    EXPECT_NE(spear->unitStatus->GetState(0), UnitStatus::THROW_SPEAR);
    EXPECT_TRUE(ai->canThrowASpear);
}

// --- the head butt: one draw; below 0.05 (204/4096) it replaces the attack ---

// Frame id and draw counter whose next draw gives k/4096; false when there are none.
bool FindDraw(std::int32_t k, std::int32_t& frame, std::int32_t& counter) {
    // These are references to the live match state, so assigning to them steers the next
    // RandomByMatch call. The search tries up to 4096 * 4096 pairs and sets both values afresh
    // before each draw. Both are put back at the end, and frame and counter stay untouched when no
    // pair fits.
    std::int32_t& frameid = MatchManager::instance().frameid;
    std::int32_t& times = MatchHandle::RandomTimes();
    const std::int32_t savedFrame = frameid, savedTimes = times;
    bool found = false;
    for (std::int32_t f = 0; f < 4096 && !found; ++f) {
        for (std::int32_t t = 0; t < 4096 && !found; ++t) {
            frameid = f;
            times = t;
            if (MatchHandle::RandomByMatch() == k) {
                frame = f;
                counter = t;
                found = true;
            }
        }
    }
    frameid = savedFrame;
    times = savedTimes;
    return found;
}

// The limit falls between two neighbouring draws: 0.05 * 4096 = 204.8, so 204 still gives a head
// butt and 205 gives the normal attack. The draws 0 and 4095 cover the two ends of the range.
TEST_F(RaruzezeAiTest, AHeadButtReplacesTheAttackForDrawsUnderFivePercent) {
    Unit& target = Enemy(1.0f);
    ai->target = &target;
    struct Draw {
        std::int32_t k;
        bool headButt;
    };
    for (const Draw d : {Draw{0, true}, Draw{204, true}, Draw{205, false}, Draw{4095, false}}) {
        SCOPED_TRACE(d.k);
        spear->unitStatus = std::make_unique<UnitStatus>(spear->type, spear->id);  // free to attack again
        std::int32_t frame = 0, counter = 0;
        ASSERT_TRUE(FindDraw(d.k, frame, counter));
        std::int32_t& frameid = MatchManager::instance().frameid;
        const std::int32_t savedFrame = frameid;
        // The found pair must be in place right before Attack, because another draw in between
        // would use it up and Attack would see a different number.
        frameid = frame;
        MatchHandle::RandomTimes() = counter;
        const bool took = ai->Attack();
        frameid = savedFrame;
        // A false result does not mean that nothing happened: for 205 Attack returns false, yet
        // the unit's state is ATTACK.
        EXPECT_EQ(took, d.headButt) << "a head butt takes over the step";
        EXPECT_EQ(spear->unitStatus->GetState(0), d.headButt ? UnitStatus::HEAD_BUTT : UnitStatus::ATTACK);
    }
}

// --- the rally block: places by column and place, the front column throws ---

struct RallyCase {
    std::string name;
    bool general;
    std::int32_t col, index;
    float targetDx;  // world units ahead of the fighter; 0: no target
    // For a led fighter the cases follow 6144 - 2048 * col - 256 * index. Column 1, index 2 gives
    // 6144 - 2048 - 512 = 3584, or 0.875 units ahead of the rally point. The general's place is 0,
    // the point itself.
    std::int32_t placeQ12;  // the waypoint's x less the rally point's, 1/4096 units
    bool throws;
};
void PrintTo(const RallyCase& c, std::ostream* os) { *os << c.name; }

class RallyBlock : public RaruzezeAiTest, public ::testing::WithParamInterface<RallyCase> {};

TEST_P(RallyBlock, EachFighterHoldsItsPlaceAndOnlyTheFrontColumnThrows) {
    const RallyCase& c = GetParam();
    // The general is spawned in every case, since a led fighter needs it as leader. Its AI is
    // switched off first and switched on again below only when the general is the one under test.
    Raruzeze* derarov = dynamic_cast<Raruzeze*>(&battle.SpawnFriendly(UnitType::DERAROV, {-2.0f, kGround, 0.0f}));
    ASSERT_NE(derarov, nullptr);
    derarov->IsAiDisabled(true);
    Raruzeze& r = c.general ? *derarov : *spear;
    RaruzezeAi* rallyAi = c.general ? dynamic_cast<RaruzezeAi*>(derarov->ai.get()) : ai;
    ASSERT_NE(rallyAi, nullptr);
    r.IsAiDisabled(false);
    r.stance = Team::Stance::ATTACK;
    r.FaceDirection(1.0f);
    if (!c.general) r.leader = derarov;
    r.lastStandInTime = MatchHandle::time();
    r.StandInPoint = FixedPoint::VInt3(-4096, -14336, 0);  // (-1, -3.5)
    r.standinCol = c.col;
    r.indexInCol = c.index;
    // The fields set above must really put the fighter in the rally state; otherwise the checks
    // below would be testing its ordinary behaviour.
    ASSERT_TRUE(r.IsInStandIn());
    // Five units ahead lies inside the throwing band, so when the second column or the general
    // does not throw, distance is not the reason. The test sets neither a target nor
    // canThrowASpear itself.
    if (c.targetDx != 0.0f) Enemy(r.Position().x + c.targetDx);
    rallyAi->waypointY = kGround;

    rallyAi->Update();
    EXPECT_EQ(FixedPoint::FloatToQ12(rallyAi->waypointX) - r.StandInPoint.x, c.placeQ12);
    if (c.general) {
        // The general moves to the middle row between top and bot, halved in 1/4096 units before
        // the conversion to world units.
        EXPECT_FLOAT_EQ(rallyAi->waypointY, FromQ12((BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2));
    } else {
        EXPECT_FLOAT_EQ(rallyAi->waypointY, kGround) << "a led fighter keeps its row";
    }
    EXPECT_EQ(r.unitStatus->GetState(0) == UnitStatus::THROW_SPEAR, c.throws);
    EXPECT_FALSE(rallyAi->AlwaysAttacks());
    EXPECT_FALSE(rallyAi->ShouldRunToTarget()) << "the block holds; nobody runs out of it";
}

INSTANTIATE_TEST_SUITE_P(
    Places, RallyBlock,
    ::testing::Values(RallyCase{"FrontColumnFirstPlace", false, 0, 0, 0.0f, 6144, false},
                      RallyCase{"SecondColumnThirdPlace", false, 1, 2, 0.0f, 6144 - 2048 - 512, false},
                      RallyCase{"FrontColumnThrowsInTheBand", false, 0, 1, 5.0f, 6144 - 256, true},
                      RallyCase{"SecondColumnDoesNotThrow", false, 1, 0, 5.0f, 6144 - 2048, false},
                      RallyCase{"GeneralStandsAtTheRallyPoint", true, 0, 0, 5.0f, 0, false}),
    [](const auto& info) { return info.param.name; });

// --- the shield against arrows: seen within the last 30 s ---

struct ThreatCase {
    std::string name;
    std::int32_t arrowsInFlight;
    float seenAgo;  // seconds since arrows were last seen
    bool threat;
};
void PrintTo(const ThreatCase& c, std::ostream* os) { *os << c.name; }

class ArrowThreat : public RaruzezeAiTest, public ::testing::WithParamInterface<ThreatCase> {};

// Calls UpdateBlock directly with a chosen arrow count and last-seen time, then reads blockTime to
// see whether the shield went up.
TEST_P(ArrowThreat, ArrowsSeenWithinThirtySecondsRaiseTheShield) {
    const ThreatCase& c = GetParam();
    spear->IsAiDisabled(true);  // it stands where it is while the match runs
    battle.LogicFrames(800);    // about 40 s into the match
    // Spawned after the long run, so the enemy takes no part in those 800 frames and is still
    // three units away when the block is decided.
    Unit& front = Enemy(3.0f);
    battle.enemy->mostForwardUnit = &front;  // an enemy close enough to be a threat
    battle.enemy->numActiveArrows = c.arrowsInFlight;
    const float now = MatchHandle::time();
    ai->_lastArrowThreatTime = now - c.seenAgo;
    ai->target = nullptr;
    // A time far in the past, so blockTime can equal now only if UpdateBlock has just set it. No
    // frame runs in between, which makes the exact comparison valid.
    spear->blockTime = -524288.0f;
    ai->UpdateBlock();
    EXPECT_EQ(spear->blockTime == now, c.threat);
    // Arrows in flight renew the last-seen time. That is why the first case counts as a threat
    // although its stored time is 100 seconds old.
    if (c.arrowsInFlight > 0) {
        EXPECT_EQ(ai->_lastArrowThreatTime, now);
    }
    // The count was set by hand without spawning arrows, so it goes back to zero before the battle
    // is torn down.
    battle.enemy->numActiveArrows = 0;
}

// The limit is strict: 29 seconds ago still raises the shield, exactly 30 does not.
INSTANTIATE_TEST_SUITE_P(Threat, ArrowThreat,
                         ::testing::Values(ThreatCase{"ArrowsInFlightNow", 2, 100.0f, true},
                                           ThreatCase{"SeenTwentyNineSecondsAgo", 0, 29.0f, true},
                                           ThreatCase{"SeenThirtySecondsAgo", 0, 30.0f, false},
                                           ThreatCase{"NeverSeen", 0, 1000.0f, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
