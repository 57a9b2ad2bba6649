// Replaying a match: a scripted loop-back match is recorded, stored, read back from its
// stored text and played again from the record alone, and must go through the very same
// states frame by frame. The playback speed decides how many logic frames a rendered frame
// runs.
#include "battle/control/fight_back_match_level.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/fight_back_list.h"
#include "battle/core/match/fight_back_read.h"
#include "battle/core/match/match_manager.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/core/battle_harness.h"
#include "tests/platform/temp_dir.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;

namespace {

constexpr std::uint32_t kSeed = 5;
constexpr int kUnits = 10;
constexpr int kFrames = 900;  // 45 s of match: armies built, garrisoned, defending, attacking
constexpr int kMaxFrames = 20 * 60 * 8;

struct Played {
    std::vector<std::uint64_t> hashes;
    int loserDirection = 0;
};

// The replay of `record` on a battle set up like the original, with no script of its own:
// each logic frame gets the record's commands only.
Played Replay(const FightBack& record) {
    HeadlessBattle b(BattleMode::Match, kSeed, kUnits);
    b.script.commands.clear();
    b.onFrame = [&](int) { FeedRecordedFrame(MatchManager::instance(), record); };
    const BattleOutcome out = b.Run(kFrames);
    return {out.hashes, out.loserDirection};
}

TEST(FightBackMatchLevelTest, AStoredMatchReplaysToTheSameStatesFrameByFrame) {
    platform_test::TempDir home;
    platform::PreferencesStore prefs(platform::PrefsDatabase::open(home.path() / "prefs.db"));
    Played original;
    {
        HeadlessBattle b(BattleMode::Match, kSeed, kUnits);
        const BattleOutcome out = b.Run(kFrames);
        original = {out.hashes, out.loserDirection};
        MatchManager& mm = MatchManager::instance();
        ASSERT_TRUE(mm.fightBack);
        mm.fightBack->id = "scripted";
        mm.fightBack->gameTime = mm.frameTime / 4096;
        FightBack::store = &prefs;
        FightBackList::Forget();
        mm.fightBack->SaveData();
        FightBack::store = nullptr;
    }
    ASSERT_EQ(original.hashes.size(), static_cast<std::size_t>(kFrames));

    const FightBackRead read = ReadStoredFightBack(prefs, "latest");
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.refusedCommands, 0);
    EXPECT_EQ(read.record->gameTime, kFrames * 204 / 4096);
    // The script sent its builds and stances through the relay; the record holds them.
    ASSERT_GT(read.record->fightData.size(), 5u);

    const Played replayed = Replay(*read.record);
    EXPECT_EQ(replayed.loserDirection, original.loserDirection);
    ASSERT_EQ(replayed.hashes.size(), original.hashes.size());
    std::size_t firstDifference = replayed.hashes.size();
    for (std::size_t i = 0; i < replayed.hashes.size(); ++i) {
        if (replayed.hashes[i] != original.hashes[i]) {
            firstDifference = i;
            break;
        }
    }
    EXPECT_EQ(firstDifference, replayed.hashes.size()) << "the replay leaves the match at logic frame " << firstDifference;

    // The comparison sees a lost command: without the record's first commands the match goes elsewhere.
    FightBack missing = *read.record;
    missing.fightData.erase(missing.fightData.begin());
    EXPECT_NE(Replay(missing).hashes, original.hashes);
}

// A match played to a statue's fall, kept and read back from the store, then watched at
// each speed through the replay level's loop: every speed ends on the fall's logic frame
// with the match's final state and the same side beaten.
TEST(FightBackMatchLevelTest, AMatchToAStatuesFallReplaysToTheSameEndAtEverySpeed) {
    platform_test::TempDir home;
    platform::PreferencesStore prefs(platform::PrefsDatabase::open(home.path() / "prefs.db"));
    FightBack::store = &prefs;
    FightBackList::Forget();
    BattleOutcome original;
    {
        HeadlessBattle b(BattleMode::Match, kSeed, kUnits);
        original = b.Run(kMaxFrames);
        original.loser = nullptr;
        MatchManager& mm = MatchManager::instance();
        ASSERT_TRUE(mm.fightBack);
        mm.fightBack->gameTime = mm.frameTime / 4096;
        mm.fightBack->SaveData();
    }
    FightBack::store = nullptr;
    ASSERT_NE(original.loserDirection, 0) << "no statue fell in " << original.frames << " logic frames";
    const FightBackRead read = ReadStoredFightBack(prefs, "latest");
    ASSERT_TRUE(read.record) << read.problem;

    for (const float speed : {0.5f, 1.0f, 2.0f}) {
        HeadlessBattle b(BattleMode::Match, kSeed, kUnits);
        b.script.commands.clear();
        const BattleOutcome replayed = b.Replay(*read.record, speed, kMaxFrames);
        EXPECT_EQ(replayed.loserDirection, original.loserDirection) << "speed " << speed;
        EXPECT_EQ(replayed.frames, original.frames) << "speed " << speed;
        ASSERT_FALSE(replayed.hashes.empty()) << "speed " << speed;
        EXPECT_EQ(replayed.hashes.back(), original.hashes.back()) << "speed " << speed;
    }
    FightBackList::Forget();
}

TEST(FightBackMatchLevelTest, TheSpeedDecidesHowManyLogicFramesARenderedFrameRuns) {
    struct Case {
        float speed;
        int renderedFrames;  // of 0.05 s each
        int logicFrames;
        int slack;  // half steps add up in floats: a frame early or late
    } cases[] = {
        {1.0f, 10, 10, 0},
        {2.0f, 10, 20, 0},
        {0.5f, 10, 5, 1},
        {0.0f, 10, 0, 0},  // paused
    };
    for (const Case& c : cases) {
        HeadlessBattle b(BattleMode::Match, kSeed, 0);
        MatchManager& mm = MatchManager::instance();
        mm.isDebug = true;  // no relay frames to wait for
        const FightBack empty;
        // One logic frame first, so the loop's clock is under way.
        StepMatchLoop(mm, 0.05f, 1.0f, &empty);
        const int before = mm.frameid;
        for (int i = 0; i < c.renderedFrames; ++i) StepMatchLoop(mm, 0.05f, c.speed, &empty);
        EXPECT_NEAR(mm.frameid - before, c.logicFrames, c.slack) << "speed " << c.speed;
    }
}

}  // namespace
