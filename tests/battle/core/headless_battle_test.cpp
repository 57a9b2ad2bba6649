// A whole battle of the core on its own: built through frame commands and build queues,
// ordered by stance commands, fought until a statue falls; offline on the engine clock
// and as a match, where every logic frame's state hash must repeat exactly, in this
// process and in another, for many scripts.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

constexpr const char* kChildEnv = "ARDENFALL_HEADLESS_BATTLE_CHILD";
constexpr int kMaxLogicFrames = 20 * 60 * 6;  // six minutes of battle
constexpr int kSeeds = 50;

std::string HashesText(std::uint32_t seed, const BattleOutcome& o) {
    std::string out;
    char line[64];
    std::snprintf(line, sizeof line, "SEED %u %d\n", seed, o.frames);
    out += line;
    for (std::size_t i = 0; i < o.hashes.size(); ++i) {
        std::snprintf(line, sizeof line, "%016" PRIx64 "\n", o.hashes[i]);
        out += line;
    }
    return out;
}

BattleOutcome RunMatch(std::uint32_t seed, int unitsPerSide = 8) {
    HeadlessBattle b(BattleMode::Match, seed, unitsPerSide);
    return b.Run(kMaxLogicFrames);
}

TEST(HeadlessBattle, OfflineBattleEndsWhenAStatueFalls) {
    if (std::getenv(kChildEnv)) GTEST_SKIP() << "child run";
    HeadlessBattle b(BattleMode::Offline, 7);
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    ASSERT_NE(o.loser, nullptr) << "no statue fell in " << o.frames << " logic frames";
    EXPECT_TRUE(o.loser->statue->IsDead());
    const Team* winner = o.loser == b.friendly.get() ? b.enemy.get() : b.friendly.get();
    EXPECT_FALSE(winner->HasLost());
    EXPECT_FALSE(winner->statue->IsDead());
}

TEST(HeadlessBattle, MatchBattleEndsAndRepeatsFrameByFrame) {
    if (std::getenv(kChildEnv)) GTEST_SKIP() << "child run";
    const BattleOutcome first = RunMatch(7);
    const BattleOutcome second = RunMatch(7);
    ASSERT_NE(first.loserDirection, 0) << "no statue fell in " << first.frames << " logic frames";
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i) ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i;
    EXPECT_EQ(first.loserDirection, second.loserDirection);
}

// Fifty scripts, each twice here and once in a second process: identical hashes.
TEST(HeadlessBattle, FiftySeedsRepeatInThisProcessAndAnother) {
    if (std::getenv(kChildEnv)) GTEST_SKIP() << "child run";
    std::string here;
    int decided = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const BattleOutcome a = RunMatch(seed);
        const BattleOutcome b = RunMatch(seed);
        ASSERT_EQ(a.hashes, b.hashes) << "seed " << seed;
        decided += a.loserDirection != 0 ? 1 : 0;
        here += HashesText(seed, a);
    }
    EXPECT_GE(decided, kSeeds * 9 / 10) << "most scripted battles end with a fallen statue";

    int status = 0;
    const std::string childOut = RunThisBinaryAgain(kChildEnv, "HeadlessBattle.ChildPrintsHashes", &status);
    EXPECT_EQ(status, 0);
    std::string hashesOnly;
    std::istringstream lines(childOut);
    bool in = false;
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("SEED ", 0) == 0) in = true;
        if (l.rfind("[", 0) == 0) in = false;  // gtest's own lines
        if (in) hashesOnly += l + "\n";
    }
    EXPECT_TRUE(hashesOnly == here) << "the second process differs";
}

TEST(HeadlessBattle, ChildPrintsHashes) {
    if (!std::getenv(kChildEnv)) GTEST_SKIP() << "runs only as the second process";
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) std::fputs(HashesText(seed, RunMatch(seed)).c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace
