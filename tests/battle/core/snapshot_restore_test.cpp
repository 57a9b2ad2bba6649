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
#include <algorithm>
#include <cmath>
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

constexpr const char* kRestoreProcess = "SnapshotRestoreHashes";
constexpr int kSnapshotFrame = 500;
constexpr int kContinueFrames = 400;

// Runs this binary again as the second process `name`, which reads `packed` from the file
// ARDENFALL_SNAPSHOT_FILE names (ReadPassedFile).
std::string RunChildWith(const char* name, const std::string& packed, int* status) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("ardenfall_snapshot_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(file) << packed;
    setenv("ARDENFALL_SNAPSHOT_FILE", file.string().c_str(), 1);
    std::string out = RunSecondProcess(name, status);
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

// The second process of RestoredMatchGoesOnInLockstepHereAndInAnotherProcess.
[[maybe_unused]] const bool kRestoreProcessRegistered = RegisterSecondProcess(kRestoreProcess, [] {
    std::fputs(HashLines(Restore(ReadPassedFile()).hashes).c_str(), stdout);
    std::fflush(stdout);
});

TEST(SnapshotRestore, RestoredMatchGoesOnInLockstepHereAndInAnotherProcess) {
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
    const std::string out = RunChildWith(kRestoreProcess, packed, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(HashLinesIn(out) == HashLines(first.hashes)) << "the second process differs";
}

// ---------------------------------------------------------------- chasing the relay record

constexpr const char* kChaseProcess = "SnapshotChaseHashes";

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

// The second process of ChasingTheRelayRecordReachesTheSnapshotAndGoesOnAsTheOriginal.
[[maybe_unused]] const bool kChaseProcessRegistered = RegisterSecondProcess(kChaseProcess, [] {
    const Chased chased = Chase(ReadPassedFile());
    std::printf("REACHED %d\n", chased.reached ? 1 : 0);
    std::fputs(HashLines(chased.hashes).c_str(), stdout);
    std::fflush(stdout);
});

TEST(SnapshotRestore, ChasingTheRelayRecordReachesTheSnapshotAndGoesOnAsTheOriginal) {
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
    const std::string out = RunChildWith(kChaseProcess, packed, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("REACHED 1"), std::string::npos) << "the second process did not reach the snapshot";
    EXPECT_TRUE(HashLinesIn(out) == HashLines(original)) << "the second process differs from the original";
}

// ---------------------------------------------------------------- unit ids

// A restored side moves the unit counter past its ids, so the next unit built takes a fresh
// one; the rebuilt queue takes only kinds the side could have queued itself.
TEST(SnapshotRestore, RestoredIdsStayUniqueAndTheQueueKeepsOnlyKindsWithARecord) {
    UnitBattle battle(BattleMode::Match);
    UnitLockData::InitUnitUnlockData();
    ASSERT_NE(UnitLockData::GetUnitConfData(UnitType::ZAZEVOVARO), nullptr);
    ASSERT_EQ(UnitLockData::GetUnitConfData(UnitType::ELEMENT_TREE), nullptr);
    Team::UnitId() = 2;
    auto& sync = StatusSynchronization::instance();
    const auto applied = sync.SetMatchInfo(std::string(R"({"units":[{"type":1,"id":5},{"type":2,"id":9}],)"
                                                       R"("buildQueue":[{"type":1,"timeRemaining":2,"buildTime":5},)"
                                                       R"({"type":)" + std::to_string(ToInt(UnitType::ELEMENT_TREE)) +
                                                       R"(,"timeRemaining":1,"buildTime":1},)"
                                                       R"({"type":3,"timeRemaining":4,"buildTime":4}]})"),
                                           1);
    ASSERT_TRUE(applied) << (applied ? "" : applied.error());
    Team& side = *battle.friendly;
    ASSERT_EQ(side.units.size(), 2u);
    EXPECT_EQ(Team::UnitId(), 10);
    Unit* next = side.BuildUnit(UnitType::ZAZEVOVARO, false, nullptr, nullptr, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 10);
    std::vector<std::int32_t> ids;
    for (const Unit* u : side.units) ids.push_back(u->id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 9, 10}));

    ASSERT_EQ(side.buildQueue.size(), 2u);
    EXPECT_EQ(side.buildQueue[0].type, UnitType::ZAZEVOVARO);
    EXPECT_EQ(side.buildQueue[1].type, UnitType::RARUZEZE);
    EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ELEMENT_TREE, 1), 0);

    // The counter never goes back: ids below it leave it where the rebuild (which numbered
    // one unit before its id came back as 3) left it; an id that would leave the counter no
    // room is refused.
    EXPECT_TRUE(sync.SetMatchInfo(std::string(R"({"units":[{"type":1,"id":3}]})"), -1));
    EXPECT_EQ(Team::UnitId(), 12);
    EXPECT_FALSE(sync.SetMatchInfo(std::string(R"({"units":[{"type":1,"id":2000000000}]})"), -1));
    EXPECT_EQ(Team::UnitId(), 12);
}

// ---------------------------------------------------------------- figures

// The pose a figure shows with each named layer's animation at its snapshot time, tracks
// in order, from the set-up pose.
std::vector<platform::Bone> PoseOf(const platform::Skeleton& figure, const UnitSnapshot& u) {
    platform::Skeleton pose(figure.sharedData());
    pose.scaleX = figure.scaleX;
    pose.scaleY = figure.scaleY;
    pose.setBonesToSetupPose();
    for (const LayerSnapshot& l : u.layers) {
        if (!l.statue || l.name.value_or("").empty()) continue;
        const auto animation = figure.data().findAnimation(*l.name);
        if (!animation) continue;
        const float t = static_cast<float>(l.time.value_or(0)) / 4096.0f;
        const float d = animation->duration;
        const float at = d <= 0.0f ? 0.0f : l.isLong.value_or(false) ? std::fmod(t, d) : std::min(t, d);
        animation->apply(pose, at, 1.0f);
    }
    pose.updateWorldTransform();
    return pose.bones();
}

// A side rebuilt from its snapshot shows each unit's animations where the snapshot left
// them, not blank figures in their set-up pose.
TEST(SnapshotRestore, RestoredFiguresShowTheirAnimationsPose) {
    std::string text;
    {
        HeadlessBattle b(BattleMode::Match, 5, 10);
        b.Run(kSnapshotFrame);
        const auto captured = StatusSynchronization::instance().GetMatchInfo(1);
        ASSERT_TRUE(captured);
        text = *captured;
    }
    const auto snapshot = TeamSnapshot::FromText(text);
    ASSERT_TRUE(snapshot && snapshot->units);
    HeadlessBattle b(BattleMode::Match, 5, 10);
    ASSERT_TRUE(StatusSynchronization::instance().SetMatchInfo(text, 1));

    int named = 0;
    for (const UnitSnapshot& s : *snapshot->units) {
        if (!s.id || s.type.value_or(0) == ToInt(UnitType::STATUE)) continue;
        const auto it = std::find_if(b.friendly->units.begin(), b.friendly->units.end(),
                                     [&](const Unit* u) { return u && u->id == *s.id; });
        ASSERT_NE(it, b.friendly->units.end()) << "unit " << *s.id;
        Unit& u = **it;
        ASSERT_TRUE(u.skeletonAnimation && u.skeletonAnimation->hasSkeleton());
        platform::AnimationState& state = u.skeletonAnimation->state();
        for (int k = 0; k < kSnapshotLayers; ++k) {
            const LayerSnapshot& l = s.layers[static_cast<std::size_t>(k)];
            if (!l.statue) continue;
            const platform::TrackEntry* e = state.getCurrent(k);
            if (l.name.value_or("").empty()) {
                EXPECT_EQ(e, nullptr) << "unit " << *s.id << " track " << k;
                continue;
            }
            ++named;
            ASSERT_NE(e, nullptr) << "unit " << *s.id << " track " << k;
            EXPECT_EQ(e->name(), *l.name);
            EXPECT_EQ(e->loop, l.isLong.value_or(false));
            EXPECT_FLOAT_EQ(e->timeScale, l.timeScale.value_or(1.0f));
            EXPECT_FLOAT_EQ(e->trackTime(), static_cast<float>(l.time.value_or(0)) / 4096.0f);
        }
        const std::vector<platform::Bone> expected = PoseOf(u.skeletonAnimation->skeleton(), s);
        const std::vector<platform::Bone>& shown = u.skeletonAnimation->skeleton().bones();
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i].rotation, expected[i].rotation, 1e-4f) << "unit " << *s.id << " bone " << i;
            EXPECT_NEAR(shown[i].worldX, expected[i].worldX, 1e-4f) << "unit " << *s.id << " bone " << i;
            EXPECT_NEAR(shown[i].worldY, expected[i].worldY, 1e-4f) << "unit " << *s.id << " bone " << i;
        }
    }
    EXPECT_GE(named, 5) << "enough units were playing something";
}

// A layer's queued follower waits on the figure offline (the figure is the truth there); in
// a match the timeline hands over and the unit's own upkeep plays it.
TEST(SnapshotRestore, AQueuedFollowerWaitsOnTheFigureOnlyOffline) {
    const std::string text = R"({"units":[{"type":1,"id":4,"statue0":10,"name0":"Transition-To-Stand",)"
                             R"("endTime0":1638,"long0":false,"currntTime0":400,)"
                             R"("statueNext0":3,"nameNext0":"Stand","longNext0":true,"delayNext0":0}]})";
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "match" : "offline");
        UnitBattle battle(mode);
        UnitLockData::InitUnitUnlockData();
        ASSERT_TRUE(StatusSynchronization::instance().SetMatchInfo(text, 1));
        ASSERT_EQ(battle.friendly->units.size(), 1u);
        const platform::TrackEntry* body = battle.friendly->units[0]->skeletonAnimation->state().getCurrent(0);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->name(), "Transition-To-Stand");
        if (mode == BattleMode::Match) {
            EXPECT_EQ(body->next(), nullptr);
        } else {
            ASSERT_NE(body->next(), nullptr);
            EXPECT_EQ(body->next()->name(), "Stand");
            EXPECT_TRUE(body->next()->loop);
        }
    }
}

}  // namespace
