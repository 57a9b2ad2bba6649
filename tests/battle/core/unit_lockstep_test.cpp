// Units in lockstep: a scripted match in which units of both sides spawn, walk, attack,
// block, take every kind of status effect, die and go back to the pool gives the same
// state hash frame by frame, twice in this process and once in another.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

constexpr const char* kSecondProcess = "UnitLockstepHashes";
constexpr int kFrames = 1600;

struct LockstepRun {
    std::vector<std::uint64_t> hashes;
    int effects = 0;
    int blocks = 0;
    int deaths = 0;
    int reused = 0;
};

// Every 40 logic frames one unit of each side (taken in list order) gets the next status
// effect or a block: the same units on every device, since the lists are in lockstep.
// `extraRendered` stands for another device's rendered frames: before each logic frame it
// runs that many more animation passes of that length. `engineFrame` says before which logic
// frames that device also draws an engine frame (the scene's start, frame and late steps).
LockstepRun RunScripted(const std::function<std::pair<int, float>(int frame)>& extraRendered = {},
                        const std::function<bool(int frame)>& engineFrame = {}) {
    HeadlessBattle b(BattleMode::Match, 11, 10);
    LockstepRun run;
    // A pooled unit that left its side's list and comes back in a later build was reused.
    std::set<const Unit*> listed, gone;
    b.onFrame = [&](int frame) {
        if (extraRendered) {
            const auto [passes, dt] = extraRendered(frame);
            for (int i = 0; i < passes; ++i) MatchHandle::AnimationRenderFrame(dt);
        }
        if (engineFrame && engineFrame(frame)) b.world().step(1.0f / 60.0f);
        std::set<const Unit*> now;
        for (Team* side : {b.friendly.get(), b.enemy.get()}) {
            for (Unit* u : side->units) {
                if (u) now.insert(u);
            }
        }
        for (const Unit* u : listed) {
            if (!now.count(u)) gone.insert(u);
        }
        for (const Unit* u : now) {
            if (gone.erase(u)) ++run.reused;
        }
        listed = std::move(now);
        if (frame < 100 || frame % 40 != 0) return;
        const int step = (frame / 40) % 8;
        for (Team* side : {b.friendly.get(), b.enemy.get()}) {
            Unit* target = nullptr;
            for (Unit* u : side->units) {
                if (u && u->type != UnitType::STATUE && !u->IsDead()) {
                    target = u;
                    break;
                }
            }
            if (!target) continue;
            switch (step) {
                case 0: target->Burn(6.0f); break;
                case 1: target->Slow(true, 2.0f); break;
                case 2: target->Freeze(); break;
                case 3: target->Poison(3); break;
                case 4: target->Stun(1.5f, frame % 80 == 0); break;
                case 5: target->Stone(1.0f); break;
                case 6: target->Electric(); break;
                default: target->Block(); ++run.blocks; continue;
            }
            ++run.effects;
        }
    };
    const BattleOutcome o = b.Run(kFrames);
    run.hashes = o.hashes;
    run.deaths = b.friendly->unitsLost + b.enemy->unitsLost;
    return run;
}

// The second process of ScriptedUnitsRepeatInThisProcessAndAnother.
[[maybe_unused]] const bool kSecondProcessRegistered = RegisterSecondProcess(kSecondProcess, [] {
    std::fputs(HashLines(RunScripted().hashes).c_str(), stdout);
    std::fflush(stdout);
});

TEST(UnitLockstep, ScriptedUnitsRepeatInThisProcessAndAnother) {
    const LockstepRun first = RunScripted();
    const LockstepRun second = RunScripted();
    ASSERT_FALSE(first.hashes.empty());
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i) ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i;
    EXPECT_GE(first.effects, 14) << "every status effect was given on both sides";
    EXPECT_GE(first.blocks, 2);
    EXPECT_GT(first.deaths, 4) << "units died";
    EXPECT_GT(first.reused, 0) << "dead units went back to the pool and were built again";

    int status = 0;
    const std::string out = RunSecondProcess(kSecondProcess, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(HashLinesIn(out) == HashLines(first.hashes)) << "the second process differs";
}

// The figures are drawn by the rendered frames, which differ from device to device: how
// often and how far the animation pass moves them must leave the match exactly as it was.
TEST(UnitLockstep, TheAnimationPassLeavesTheMatchAsItIs) {
    const LockstepRun plain = RunScripted();
    const LockstepRun fast = RunScripted([](int frame) {
        return std::pair{frame * 7 % 5, 0.004f + 0.009f * static_cast<float>(frame % 4)};
    });
    // Long frames between two logic frames: fades end and queued animations take over early.
    const LockstepRun slow = RunScripted([](int) { return std::pair{5, 0.09f}; });
    ASSERT_FALSE(plain.hashes.empty());
    ASSERT_EQ(fast.hashes.size(), plain.hashes.size());
    ASSERT_EQ(slow.hashes.size(), plain.hashes.size());
    for (std::size_t i = 0; i < plain.hashes.size(); ++i) {
        ASSERT_EQ(fast.hashes[i], plain.hashes[i]) << "frame " << i;
        ASSERT_EQ(slow.hashes[i], plain.hashes[i]) << "frame " << i;
    }
    EXPECT_GE(plain.blocks, 2);
}

// A unit's start step (and its figure's) comes with the first engine frame after the unit was
// built: a device that draws after every logic frame, one that draws after every third and one
// that draws none (a headless check, a replay played fast) give the same match.
TEST(UnitLockstep, EngineFramesLeaveTheMatchAsItIs) {
    const LockstepRun plain = RunScripted();
    for (const int every : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "an engine frame before every " << every << " logic frames");
        const LockstepRun drawn = RunScripted({}, [every](int frame) { return frame % every == 0; });
        ASSERT_EQ(drawn.hashes.size(), plain.hashes.size());
        for (std::size_t i = 0; i < plain.hashes.size(); ++i) ASSERT_EQ(drawn.hashes[i], plain.hashes[i]) << "frame " << i;
    }
    EXPECT_GE(plain.blocks, 2);
}

}  // namespace
