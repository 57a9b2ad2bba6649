// A battle's two side snapshots taken mid-match, packed as replays are with the relay frame
// they belong to, restore into a fresh battle exactly (the restored sides capture back to the
// same text, the match clock stands where it stood) and the restored match goes on in
// lockstep: the same hashes frame by frame here, twice, and in another process.
//
// A side snapshot carries what its readers rely on, not every timer of the battle (bodies'
// velocities, income and attack timers, the units' minds and pending timed actions stay out),
// so the restored match is a lockstep match of its own rather than a replay of the original.
// A device that must go on exactly as the others do chases the relay record instead: it
// reaches the snapshot's sides to the byte and then goes on with the original's hashes.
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

// Runs this binary again with `env` set and only the test `filter`; the child reads `packed`
// from the file ARDENFALL_SNAPSHOT_FILE names (ReadPassedFile).
std::string RunChildWith(const char* env, const std::string& filter, const std::string& packed, int* status) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("ardenfall_snapshot_" + std::to_string(getpid()) + "_" + filter.substr(filter.find('.') + 1));
    std::ofstream(file) << packed;
    setenv("ARDENFALL_SNAPSHOT_FILE", file.string().c_str(), 1);
    std::string out = RunThisBinaryAgain(env, filter, status);
    std::filesystem::remove(file);
    return out;
}

std::string ReadPassedFile() {
    std::ifstream in(std::getenv("ARDENFALL_SNAPSHOT_FILE"));
    std::stringstream packed;
    packed << in.rdbuf();
    return packed.str();
}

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
    int status = 0;
    const std::string out = RunChildWith(kChildEnv, "SnapshotRestore.ChildPrintsHashes", packed, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(HashLinesIn(out) == HashLines(first.hashes)) << "the second process differs";
}

TEST(SnapshotRestore, ChildPrintsHashes) {
    if (!std::getenv(kChildEnv)) GTEST_SKIP() << "runs only as the second process";
    std::fputs(HashLines(Restore(ReadPassedFile()).hashes).c_str(), stdout);
    std::fflush(stdout);
}

// ---------------------------------------------------------------- chasing the relay record

constexpr const char* kChaseChildEnv = "ARDENFALL_SNAPSHOT_CHASE_CHILD";

// The snapshot of both sides at its relay frame, with the relay's record of the whole match.
std::string PackWithRecord(const BattleScript& script, std::int32_t useFrame, const std::string& friendly,
                           const std::string& enemy) {
    nlohmann::json relay = nlohmann::json::object();
    for (const auto& [frame, texts] : script.commands) relay[std::to_string(frame)] = texts;
    const nlohmann::json record = {{"useFrame", useFrame}, {"sides", {friendly, enemy}}, {"relay", relay}};
    return StatusSynchronization::GZipCompressString(record.dump());
}

struct Chased {
    bool reached = false;  // both sides captured at the snapshot's frame match it to the byte
    std::vector<std::uint64_t> hashes;  // the frames after it
};

// A fresh battle fed the relay record runs up to the snapshot's frame and on.
Chased Chase(const std::string& packed) {
    Chased out;
    const auto text = StatusSynchronization::GZipDecompressString(packed);
    if (!text) return out;
    const auto record = nlohmann::json::parse(*text, nullptr, false);
    if (!record.is_object() || !record.contains("relay") || !record.contains("sides")) return out;
    HeadlessBattle b(BattleMode::Match, 0, 10);
    b.script.commands.clear();
    for (const auto& [frame, texts] : record["relay"].items()) {
        b.script.commands[std::stoi(frame)] = texts.get<std::vector<std::string>>();
    }
    const int useFrame = record.value("useFrame", 1);
    b.Run(useFrame - 1);
    auto& sync = StatusSynchronization::instance();
    const auto f = sync.GetMatchInfo(1), e = sync.GetMatchInfo(-1);
    out.reached = MatchManager::instance().useFrame == useFrame && f && e && *f == record["sides"][0] &&
                  *e == record["sides"][1];
    out.hashes = b.Run(kContinueFrames).hashes;
    return out;
}

TEST(SnapshotRestore, ChasingTheRelayRecordReachesTheSnapshotAndGoesOnAsTheOriginal) {
    if (std::getenv(kChaseChildEnv) || std::getenv(kChildEnv)) GTEST_SKIP() << "child run";
    std::string packed;
    std::vector<std::uint64_t> original;
    {
        HeadlessBattle b(BattleMode::Match, 7, 10);
        b.Run(kSnapshotFrame);
        auto& sync = StatusSynchronization::instance();
        const auto f = sync.GetMatchInfo(1), e = sync.GetMatchInfo(-1);
        ASSERT_TRUE(f && e);
        packed = PackWithRecord(b.script, MatchManager::instance().useFrame, *f, *e);
        original = b.Run(kContinueFrames).hashes;
    }
    ASSERT_EQ(original.size(), static_cast<std::size_t>(kContinueFrames));
    const Chased here = Chase(packed);
    EXPECT_TRUE(here.reached);
    EXPECT_EQ(here.hashes, original);

    int status = 0;
    const std::string out = RunChildWith(kChaseChildEnv, "SnapshotRestore.ChaseChildPrintsHashes", packed, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("REACHED 1"), std::string::npos) << "the second process did not reach the snapshot";
    EXPECT_TRUE(HashLinesIn(out) == HashLines(original)) << "the second process differs from the original";
}

TEST(SnapshotRestore, ChaseChildPrintsHashes) {
    if (!std::getenv(kChaseChildEnv)) GTEST_SKIP() << "runs only as the second process";
    const Chased chased = Chase(ReadPassedFile());
    std::printf("REACHED %d\n", chased.reached ? 1 : 0);
    std::fputs(HashLines(chased.hashes).c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace
