// A battle's two side snapshots taken mid-match, packed as replays are with the relay frame
// they belong to, restore into a fresh battle exactly (the restored sides capture back to the
// same text, the match clock stands where it stood) and the restored match goes on in
// lockstep: the same hashes frame by frame here, twice, and in another process.
//
// A side snapshot carries what its readers rely on, not every timer of the battle (bodies'
// velocities, income and attack timers, the units' minds and pending timed actions stay out),
// so the restored match is a lockstep match of its own rather than a replay of the original.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/match/status_synchronization.h"
#include "battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

constexpr const char* kChildEnv = "ARDENFALL_SNAPSHOT_RESTORE_CHILD";
constexpr int kSnapshotFrame = 500;
constexpr int kContinueFrames = 400;

struct Taken {
    std::string packed;  // {"useFrame", "sides": [friendly, enemy]}, gzip + Base64
    float time = 0.0f;  // the match time at the snapshot
};

// Both sides' snapshots after kSnapshotFrame logic frames of a scripted match.
Taken TakeSnapshot() {
    HeadlessBattle b(BattleMode::Match, 5, 10);
    b.Run(kSnapshotFrame);
    auto& sync = StatusSynchronization::instance();
    const auto friendly = sync.GetMatchInfo(1);
    const auto enemy = sync.GetMatchInfo(-1);
    EXPECT_TRUE(friendly && enemy);
    if (!friendly || !enemy) return {};
    const nlohmann::json record = {{"useFrame", MatchManager::instance().useFrame},
                                   {"sides", nlohmann::json::array({*friendly, *enemy})}};
    return {StatusSynchronization::GZipCompressString(record.dump()), MatchHandle::time()};
}

struct Restored {
    bool exact = false;  // the restored sides capture back to the snapshot's text
    float time = -1.0f;  // the match time once restored
    std::vector<std::uint64_t> hashes;
};

Restored Restore(const std::string& packed) {
    Restored out;
    const auto text = StatusSynchronization::GZipDecompressString(packed);
    EXPECT_TRUE(text) << (text ? "" : text.error());
    if (!text) return out;
    const auto record = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json sides = record.is_object() ? record.value("sides", nlohmann::json()) : nlohmann::json();
    EXPECT_TRUE(sides.is_array() && sides.size() == 2);
    if (!sides.is_array() || sides.size() != 2) return out;

    // The script's later commands still come, as the relay would go on delivering them.
    HeadlessBattle b(BattleMode::Match, 5, 10);
    const auto resumed = MatchManager::instance().ResumeAt(record.value("useFrame", 0));
    EXPECT_TRUE(resumed) << (resumed ? "" : resumed.error());
    out.time = MatchHandle::time();
    auto& sync = StatusSynchronization::instance();
    const std::string f = sides[0].get<std::string>(), e = sides[1].get<std::string>();
    const auto appliedF = sync.SetMatchInfo(f, 1);
    const auto appliedE = sync.SetMatchInfo(e, -1);
    EXPECT_TRUE(appliedF) << (appliedF ? "" : appliedF.error());
    EXPECT_TRUE(appliedE) << (appliedE ? "" : appliedE.error());
    const auto backF = sync.GetMatchInfo(1);
    const auto backE = sync.GetMatchInfo(-1);
    out.exact = backF && backE && *backF == f && *backE == e;
    out.hashes = b.Run(kContinueFrames).hashes;
    return out;
}

TEST(SnapshotRestore, RestoredMatchGoesOnInLockstepHereAndInAnotherProcess) {
    if (std::getenv(kChildEnv)) GTEST_SKIP() << "child run";
    const Taken taken = TakeSnapshot();
    const std::string& packed = taken.packed;
    ASSERT_FALSE(packed.empty());
    const Restored first = Restore(packed);
    const Restored second = Restore(packed);
    EXPECT_TRUE(first.exact) << "the restored sides capture back to the snapshot";
    EXPECT_EQ(first.time, taken.time) << "the match clock goes on from the snapshot's frame";
    ASSERT_EQ(first.hashes.size(), static_cast<std::size_t>(kContinueFrames));
    ASSERT_EQ(first.hashes, second.hashes);

    // The second process reads the same packed text from a file.
    const auto file = std::filesystem::temp_directory_path() / ("ardenfall_snapshot_" + std::to_string(getpid()));
    std::ofstream(file) << packed;
    setenv("ARDENFALL_SNAPSHOT_FILE", file.string().c_str(), 1);
    int status = 0;
    const std::string out = RunThisBinaryAgain(kChildEnv, "SnapshotRestore.ChildPrintsHashes", &status);
    std::filesystem::remove(file);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(HashLinesIn(out) == HashLines(first.hashes)) << "the second process differs";
}

TEST(SnapshotRestore, ChildPrintsHashes) {
    if (!std::getenv(kChildEnv)) GTEST_SKIP() << "runs only as the second process";
    std::ifstream in(std::getenv("ARDENFALL_SNAPSHOT_FILE"));
    std::stringstream packed;
    packed << in.rdbuf();
    std::fputs(HashLines(Restore(packed.str()).hashes).c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace
