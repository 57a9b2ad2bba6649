/*
 * Drives UnitStatus through its per-layer state machine: SetState starts a state on a layer,
 * UpdateState adds a step to its time, and the state's callback runs once that time reaches the
 * event time. A state that runs out drops the layer to NONE, or starts again from 0 if it was set
 * as long. AddState queues a follower for a layer that already exists. The fixture builds a new
 * status for each test, so no time or layer carries over.
 */
#include "battle/core/match/unit_status.h"

#include <gtest/gtest.h>

using namespace ardenfall;

namespace {

class UnitStatusTest : public ::testing::Test {
protected:
    UnitStatus status{UnitType::ZAZEVOVARO, 7};
};

TEST_F(UnitStatusTest, MissingLayerIsNone) {
    EXPECT_EQ(status.GetState(0), UnitStatus::NONE);
    EXPECT_EQ(status.GetUnitState(3), nullptr);
    // Setting layer 2 also creates layers 0 and 1 as NONE, which gives a size of 3. A size of 4
    // would mean that reading layer 3 above had grown the list.
    status.SetState(UnitStatus::RUN, "Run", 4096, 2);
    ASSERT_EQ(status.states.size(), 3u);
    EXPECT_EQ(status.GetState(0), UnitStatus::NONE);
    EXPECT_EQ(status.GetUnitState(1)->index, 1);
    EXPECT_EQ(status.GetState(2), UnitStatus::RUN);
}

TEST_F(UnitStatusTest, ShortStateWithZeroDurationFiresThenEnds) {
    int fired = 0;
    status.SetState(UnitStatus::ATTACK, "attack1", 0, 1, false, 0, [&] { ++fired; });
    // Event and end both fall into this one step, so the event must run before the layer is ended
    // or it would be lost.
    status.UpdateState(204);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(status.GetState(1), UnitStatus::NONE);
    EXPECT_EQ(status.GetUnitState(1)->currentTime, 0);
}

TEST_F(UnitStatusTest, EventFiresOnceAtItsTimeAndLongStateRestarts) {
    int fired = 0;
    status.SetState(UnitStatus::MINE, "Miner-Mine", 1000, 0, true, 500, [&] { ++fired; });
    status.UpdateState(204);
    status.UpdateState(204);
    EXPECT_EQ(fired, 0);
    status.UpdateState(204);  // 612 >= 500
    EXPECT_EQ(fired, 1);
    status.UpdateState(204);
    EXPECT_EQ(fired, 1);
    status.UpdateState(204);  // 1020 >= 1000: restart, event re-armed
    EXPECT_EQ(status.GetState(0), UnitStatus::MINE);
    EXPECT_EQ(status.GetUnitState(0)->currentTime, 0);
    EXPECT_FALSE(status.GetUnitState(0)->isAction);
    // Counting starts again from 0, so 204, 408 and 612 pass the event time of 500 a second time.
    for (int i = 0; i < 3; ++i) status.UpdateState(204);
    EXPECT_EQ(fired, 2);
}

TEST_F(UnitStatusTest, RepeatedSetStateKeepsRunningTime) {
    status.SetState(UnitStatus::RUN, "Run", 8192, 0, true);
    status.UpdateState(204);
    // The same state on the same layer is ignored as a whole, name and duration included, so a
    // caller may repeat its order without restarting the animation.
    status.SetState(UnitStatus::RUN, "Other", 1, 0, false);
    EXPECT_EQ(status.GetUnitState(0)->currentTime, 204);
    EXPECT_EQ(status.GetUnitState(0)->name, "Run");
    // A different time scale counts as a new state.
    status.SetState(UnitStatus::RUN, "Run", 8192, 0, true, 0, {}, 1.3f);
    EXPECT_EQ(status.GetUnitState(0)->currentTime, 0);
    // The scale is held in 4096ths: 1.3 × 4096 = 5324.8 is cut to 5324, and 5324 × 204 / 4096 =
    // 265.16 is cut to 265.
    status.UpdateState(204);
    EXPECT_EQ(status.GetUnitState(0)->currentTime, 265);  // trunc(5324 × 204 / 4096)
}

TEST_F(UnitStatusTest, ActionSettingANewStateLeavesItsEventFired) {
    int second = 0;
    status.SetState(UnitStatus::ATTACK, "attack1", 4096, 1, false, 0, [&] {
        status.SetState(UnitStatus::STAND, "Stand", 4096, 1, false, 0, [&] { ++second; });
    });
    // The callback replaces the state in the middle of this update. The new state ends up marked
    // as already fired, so its own callback stays silent although its event time is 0.
    status.UpdateState(204);
    EXPECT_EQ(status.GetState(1), UnitStatus::STAND);
    EXPECT_TRUE(status.GetUnitState(1)->isAction);
    status.UpdateState(204);
    EXPECT_EQ(second, 0);
}

TEST_F(UnitStatusTest, FollowerTakesOverAtNextAdvanceOnlyWhileLayerIsActive) {
    status.SetState(UnitStatus::NONE, "", 0, 0);
    status.AddState(UnitStatus::FALL, 1000, 2048, 0);
    status.UpdateState(204);
    EXPECT_EQ(status.GetState(0), UnitStatus::NONE);  // a NONE layer does nothing
    status.SetState(UnitStatus::STAND, "Stand", 4096, 0, true);
    // The follower queued while the layer was NONE has survived SetState and replaces STAND here,
    // starting at time 0.
    status.UpdateState(204);
    EXPECT_EQ(status.GetState(0), UnitStatus::FALL);
    EXPECT_EQ(status.GetUnitState(0)->currentTime, 0);
    status.AddState(UnitStatus::RUN, 0, 1, 5);  // no such layer: ignored
    EXPECT_EQ(status.states.size(), 1u);
}

TEST(UnitStatusEventTimeTest, TableAndKindOverrides) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"Attack-Guy", 4915},          {"attack1", 1880},           {"attack2", 1818},
        {"Giant-Attack", 6840},        {"Giant-Attack2", 7290},     {"Giant-Stomp", 5120},
        {"Bramm-Attack1", 3706},       {"Bramm-Attack2", 3604},     {"Bramm-Attack3", 3563},
        {"Dorururu-Spell1", 4136},     {"Dorururu-Spell2", 5939},   {"Miner-Attack1", 2777},
        {"Miner-Mine", 4997},          {"Vesparo-Attack1", 1146},   {"smash", 1228},
        {"Raruzeze-Attack1", 3604},    {"Raruzeze-Attack2", 3891},  {"Raruzeze-Attack3", 3891},
        {"Raruzeze-Block-Attack1", 3563}, {"Raruzeze-Block-Attack2", 3563}, {"Raruzeze-Overhead", 3317},
        {"Raruzeze-Throw", 3440},      {"Zazevovaro-Attack1", 4198}, {"Zazevovaro-Attack2", 3727},
        {"Zazevovaro-Attack2a", 675},  {"Zazevovaro-Attack3", 675}, {"Zazevovaro-Jump", 4014},
        {"Zazevovaro-Jump2", 4014},    {"ATTACK1", 0},              {"", 0},
    };
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(UnitStatus::AnimationEventTime(name, UnitType::ZAZEVOVARO), value) << name;
    }
    // The kind can overrule the table: "attack1" is 1880 above but 4915 for this kind, and
    // ELEMENT_AIR gets 8192 even for a name the table lacks, where ZAZEVOVARO gets 0.
    EXPECT_EQ(UnitStatus::AnimationEventTime("attack1", UnitType::ELEMENT_FIRE), 4915);
    EXPECT_EQ(UnitStatus::AnimationEventTime("nothing", UnitType::ELEMENT_AIR), 8192);
}

}  // namespace
