// The lockstep frame loop: pacing, waiting for relay frames, catching up, timed actions.
#include "battle/core/match/match_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

// Runs the loop with the test playing the relay: Cache delivers frames, Update passes rendered
// time, and applied collects the commands in the order the loop hands them out.
class MatchLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        mm.Reply(true);
        mm.isDebug = false;
        mm.isOnMatch = true;
        MatchHandle::commandReader = [this](const std::string& c) { applied.push_back(c); };
        mm.StartGame();
    }
    void TearDown() override {
        // The reader captures this fixture, so it has to go before the fixture is destroyed; a
        // later command would otherwise write into a dead vector.
        MatchHandle::commandReader = nullptr;
        mm.Reply(true);
        mm.isDebug = false;
        FromServer::instance().destroy();
    }
    // An empty list still counts as a delivered frame: the loop may advance on it, it just has no
    // commands to apply.
    void Cache(int frame, std::vector<std::string> texts = {}) {
        FromServer::instance().CacheOperFromServer(frame, std::move(texts));
    }

    engine::World world;
    MatchManager& mm = MatchManager::instance();
    std::vector<std::string> applied;
};

TEST_F(MatchLoopTest, WaitsForTheRelayFrameWithoutAccumulating) {
    // Enough time has passed for a frame, but relay frame 1 has not arrived. The loop marks itself
    // as waiting and frameid stays at 0.
    mm.Update(0.05f);
    EXPECT_EQ(mm.frameid, 0);
    EXPECT_TRUE(mm.isBackDeltaTime);
    mm.Update(0.05f);
    EXPECT_FLOAT_EQ(mm.AccumilatedTime, 0.05f);  // rendered time stops while waiting
    Cache(1, {"a", "b"});
    // The 0.016 s alone would not fill a 0.05 s spacing. The frame was already due, so it runs as
    // soon as its data is there.
    mm.Update(0.016f);
    EXPECT_EQ(mm.frameid, 1);
    EXPECT_EQ(mm.frameTime, 204);
    EXPECT_EQ(mm.useFrame, 2);
    EXPECT_EQ(applied, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(mm.isBackDeltaTime);
    EXPECT_FLOAT_EQ(mm.thisFrameDelta, 0.05f);
}

TEST_F(MatchLoopTest, LongFramesAreDroppedEntirely) {
    Cache(1);
    mm.Update(0.2f);
    // Frame 1 is cached and could run, yet a 0.2 s rendered frame neither runs it nor adds to the
    // accumulated time.
    EXPECT_EQ(mm.frameid, 0);
    EXPECT_EQ(mm.AccumilatedTime, 0.0f);
}

TEST_F(MatchLoopTest, SpacingAndCatchUpLevelsFollowTheBacklog) {
    struct Case {
        int cachedUpTo;
        float spacing;
        int level;
        bool effects;
    };
    // After the first logic frame useFrame is 2; the backlog is cachedUpTo − 2.
    const Case cases[] = {{2, 0.05f, 0, true},  {3, 0.04f, 0, true},  {4, 0.04f, 0, true},
                          {5, 0.025f, 1, true}, {6, 0.025f, 1, true}, {7, 0.01f, 2, false},
                          {21, 0.01f, 2, false}, {22, 0.01f, 3, false}};
    for (const Case& c : cases) {
        // Each row needs a fresh match and its own backlog. Calling TearDown first keeps the pairs
        // balanced with the calls the test framework makes around the body.
        TearDown();
        SetUp();
        for (int f = 1; f <= c.cachedUpTo; ++f) Cache(f);
        mm.Update(0.0f);
        ASSERT_EQ(mm.frameid, 1) << c.cachedUpTo;
        EXPECT_FLOAT_EQ(mm.thisFrameDelta, c.spacing) << c.cachedUpTo;
        EXPECT_EQ(mm.ChaseFrameLevel, c.level) << c.cachedUpTo;
        EXPECT_EQ(mm.shouldUseEffect, c.effects) << c.cachedUpTo;
        EXPECT_EQ(mm.shouldUseAudio, c.effects) << c.cachedUpTo;
    }
}

TEST_F(MatchLoopTest, FarBehindRunsOneLogicFramePerRenderedFrame) {
    for (int f = 1; f <= 40; ++f) Cache(f);
    mm.Update(0.0f);
    // The backlog starts at 40 - 2 = 38 and is still 28 after these ten calls, so the loop stays
    // at the far-behind level throughout.
    for (int i = 0; i < 10; ++i) mm.Update(0.0f);  // no time passes, frames still run
    EXPECT_EQ(mm.frameid, 11);
    EXPECT_EQ(mm.frameTime, 11 * 204);
}

TEST_F(MatchLoopTest, LoopBackAndSurrenderDoNotWait) {
    mm.isDebug = true;
    mm.SendFrameData("cmd");
    mm.Update(0.0f);
    EXPECT_EQ(applied, (std::vector<std::string>{"cmd"}));
    mm.isDebug = false;
    mm.surrender = true;
    // Relay frame 2 was never cached, and loop-back is off again, so surrender alone lets this
    // frame run. The 0.06 s covers the normal spacing.
    mm.Update(0.06f);
    EXPECT_EQ(mm.frameid, 2);
}

TEST_F(MatchLoopTest, TimedActionsRunWhenDueAndSeeActionsTheyAdd) {
    mm.isDebug = true;
    std::vector<int> order;
    // Added first but due last: logic frames run at frameTime 0, 204 and 408, so a delay of 400 is
    // met in the third one.
    mm.AddInvok(400, [&] { order.push_back(2); });
    mm.AddInvok(0, [&] {
        order.push_back(1);
        mm.AddInvok(0, [&] { order.push_back(3); });  // due at once: same walk
    });
    mm.Update(0.0f);
    // The walk has to reach entries appended while it is running. Walking a copy of the list would
    // give only 1 here and put 3 off to the next frame.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    mm.Update(0.05f);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));  // frame 1 runs at frameTime 204
    mm.Update(0.05f);                             // frame 2 at 408 >= 400
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(mm.invokMatches.empty());
}

TEST_F(MatchLoopTest, FrameDrivenMovesStepEachFrameAndEndAfterTheirDuration) {
    mm.isDebug = true;
    engine::Object& o = world.createObject("mover");
    mm.tweenMoveMatches.emplace_back(&o.transform(), engine::Vec3{10, 0, 0}, 1.0f);
    // 0.01 s is about 41 units of match time, less than one step of 204, so this move is over by
    // the second frame while the 1 s move, 4096 units, goes on.
    mm.tweenMoveMatches.emplace_back(&world.createObject("short").transform(), engine::Vec3{10, 0, 0}, 0.01f);
    mm.Update(0.0f);  // frame 0: no time has passed yet
    EXPECT_EQ(mm.tweenMoveMatches.size(), 2u);
    // The move takes a step in the very frame it is first seen, even though the match clock still
    // reads 0.
    EXPECT_GT(o.transform().localPosition().x, 0.0f);
    mm.Update(0.05f);
    EXPECT_EQ(mm.tweenMoveMatches.size(), 1u);  // the 0.01 s move ended
}

TEST_F(MatchLoopTest, StartGameTwiceInOneBattleChangesNothing) {
    auto& gc = world.createObject("controller").addComponent<GameController>();
    ASSERT_EQ(GameController::Instance, &gc);
    mm.isDebug = true;
    mm.Update(0.0f);
    mm.Update(0.05f);
    ASSERT_EQ(mm.frameid, 2);
    // The match is already started, so this call must not rewind the clock. After Reply the same
    // call does start again from frame 0.
    mm.StartGame();
    EXPECT_EQ(mm.frameid, 2);
    mm.Reply(false);
    mm.StartGame();
    EXPECT_EQ(mm.frameid, 0);
    EXPECT_EQ(mm.useFrame, 1);
}

TEST_F(MatchLoopTest, RelayFramesAreRecordedForTheReplay) {
    mm.fightBack = std::make_unique<FightBack>();
    Cache(1, {"x"});
    Cache(2, {});
    mm.Update(0.0f);
    mm.Update(0.05f);
    ASSERT_TRUE(mm.fightBack);
    // Records are keyed by the logic frame, one below the relay frame: relay frame 1 lands under
    // frameid0. Relay frame 2 had no commands, so it leaves no entry.
    EXPECT_TRUE(mm.fightBack->fightData.contains("frameid0"));
    EXPECT_FALSE(mm.fightBack->fightData.contains("frameid1"));
}

}  // namespace
