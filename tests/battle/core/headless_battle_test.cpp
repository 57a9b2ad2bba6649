// A whole battle of the core on its own: built through frame commands and build queues,
// ordered by stance commands, fought until a statue falls; offline on the engine clock
// and as a match, where every logic frame's state hash must repeat exactly, in this
// process and in another, for many scripts, beside another battle advanced in turn, with
// engine frames drawn or not, and match the hashes pinned below.
#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <typeinfo>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "battle/kinds/miner/miner_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "battle_harness.h"
#include "engine/core/random.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

// ---------------------------------------------------------------- pinned hashes
// The state hash of one scripted match (seed kPinnedSeed, kPinnedUnitsPerSide units a side)
// at fixed logic frames, and where the battle ends. A change here means devices built before
// it would desync with devices built after: re-pin only for a deliberate change of battle
// rules, with the new values printed by the failing test.
constexpr std::uint32_t kPinnedSeed = 7;
constexpr int kPinnedUnitsPerSide = 8;
struct PinnedHash {
    int frame;  // 0-based logic frame, the hash taken after it ran
    std::uint64_t hash;
};
constexpr PinnedHash kPinnedHashes[] = {
    {0, 0x9e71f439a5e4c5afull},
    {60, 0x09ba61450643d644ull},
    {200, 0x627ab4ea1a55f8ddull},
    {400, 0xde8c38da800246bdull},
    {800, 0xb45ab1845340bda9ull},
};
constexpr int kPinnedFrames = 2656;  // logic frames until a statue fell
constexpr int kPinnedLoserDirection = 1;
constexpr std::uint64_t kPinnedFinalHash = 0xc252d6e8d271107cull;
// ----------------------------------------------------------------

constexpr int kMaxLogicFrames = 20 * 60 * 6;  // six minutes of battle
// Fifty scripts in groups of ten, each group a case with a second process of its own, so that no
// case comes near ctest's time limit in a sanitizer build on a busy machine.
constexpr int kSeeds = 50;
constexpr int kSeedGroups = 5;
constexpr std::uint32_t kSeedsPerGroup = kSeeds / kSeedGroups;
constexpr const char* kSecondProcesses[kSeedGroups] = {"HeadlessBattleHashes1", "HeadlessBattleHashes2",
                                                       "HeadlessBattleHashes3", "HeadlessBattleHashes4",
                                                       "HeadlessBattleHashes5"};
std::uint32_t FirstSeed(int group) { return static_cast<std::uint32_t>(group) * kSeedsPerGroup + 1; }
std::uint32_t LastSeed(int group) { return FirstSeed(group) + kSeedsPerGroup - 1; }

// One line per script: its logic frames, the side that lost and a digest of every logic
// frame's hash, in order.
std::string DigestLine(std::uint32_t seed, const BattleOutcome& o) {
    std::uint64_t digest = 14695981039346656037ull;
    for (const std::uint64_t h : o.hashes) {
        digest ^= h;
        digest *= 1099511628211ull;
    }
    char line[96];
    std::snprintf(line, sizeof line, "SEED %u %d %d %016" PRIx64 "\n", seed, o.frames, o.loserDirection, digest);
    return line;
}

BattleOutcome RunMatch(std::uint32_t seed, int unitsPerSide = 8) {
    HeadlessBattle b(BattleMode::Match, seed, unitsPerSide);
    return b.Run(kMaxLogicFrames);
}

// The second processes of FiftySeeds: every script of the group once, the last first.
[[maybe_unused]] const bool kSecondProcessRegistered = [] {
    bool registered = false;
    for (int group = 0; group < kSeedGroups; ++group)
        registered |= RegisterSecondProcess(kSecondProcesses[group], [group] {
            for (std::uint32_t seed = LastSeed(group); seed >= FirstSeed(group); --seed)
                std::fputs(DigestLine(seed, RunMatch(seed)).c_str(), stdout);
            std::fflush(stdout);
        });
    return registered;
}();

TEST(HeadlessBattle, OfflineBattleEndsWhenAStatueFalls) {
    HeadlessBattle b(BattleMode::Offline, 7);
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    ASSERT_NE(o.loser, nullptr) << "no statue fell in " << o.frames << " logic frames";
    EXPECT_TRUE(o.loser->statue->IsDead());
    const Team* winner = o.loser == b.friendly.get() ? b.enemy.get() : b.friendly.get();
    EXPECT_FALSE(winner->HasLost());
    EXPECT_FALSE(winner->statue->IsDead());
}

TEST(HeadlessBattle, MatchBattleEndsAndRepeatsFrameByFrame) {
    const BattleOutcome first = RunMatch(7);
    const BattleOutcome second = RunMatch(7);
    ASSERT_NE(first.loserDirection, 0) << "no statue fell in " << first.frames << " logic frames";
    ASSERT_EQ(first.hashes.size(), second.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i) ASSERT_EQ(first.hashes[i], second.hashes[i]) << "frame " << i;
    EXPECT_EQ(first.loserDirection, second.loserDirection);
}

// Fifty scripts, each here and in a second process that plays its group in the opposite order,
// so that every battle follows other battles in each process: the same hash in every logic
// frame. The group's first script plays once more here, after the others.
class FiftySeeds : public ::testing::TestWithParam<int> {};

TEST_P(FiftySeeds, RepeatInThisProcessAndAnother) {
    const int group = GetParam();
    // The second process runs alongside this one; each plays every script of the group once.
    int status = 0;
    std::future<std::string> child = std::async(
        std::launch::async, [&status, group] { return RunSecondProcess(kSecondProcesses[group], &status); });
    std::map<std::uint32_t, std::string> here;
    std::vector<std::uint64_t> first;
    std::uint32_t decided = 0;
    for (std::uint32_t seed = FirstSeed(group); seed <= LastSeed(group); ++seed) {
        const BattleOutcome o = RunMatch(seed);
        if (seed == FirstSeed(group)) first = o.hashes;
        decided += o.loserDirection != 0 ? 1 : 0;
        here[seed] = DigestLine(seed, o);
    }
    const BattleOutcome again = RunMatch(FirstSeed(group));
    ASSERT_EQ(again.hashes.size(), first.size()) << "the first script again, after the others";
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(again.hashes[i], first[i]) << "frame " << i;
    EXPECT_GE(decided, kSeedsPerGroup * 9 / 10) << "most scripted battles end with a fallen statue";

    const std::string childOut = child.get();
    EXPECT_EQ(status, 0);
    std::map<std::uint32_t, std::string> there;
    std::istringstream lines(childOut);
    for (std::string l; std::getline(lines, l);) {
        unsigned seed = 0;
        if (l.rfind("SEED ", 0) == 0 && std::sscanf(l.c_str(), "SEED %u", &seed) == 1) there[seed] = l + "\n";
    }
    for (std::uint32_t seed = FirstSeed(group); seed <= LastSeed(group); ++seed)
        EXPECT_EQ(there[seed], here[seed]) << "script " << seed << " in the second process";
}

INSTANTIATE_TEST_SUITE_P(HeadlessBattle, FiftySeeds, ::testing::Range(0, kSeedGroups),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Seeds" + std::to_string(FirstSeed(info.param)) + "To" +
                                    std::to_string(LastSeed(info.param));
                         });

// The pinned match is a real battle: both sides build through their queues, take every
// stance, and their units fight under the unit rules until a statue falls. Its hashes at
// the pinned frames and at the end are those in the table at the top.
TEST(HeadlessBattle, PinnedMatchGivesThePinnedHashes) {
    HeadlessBattle b(BattleMode::Match, kPinnedSeed, kPinnedUnitsPerSide);
    int mostUnits[2] = {0, 0};
    // Sides start defending: a defence counts once the side has garrisoned.
    bool garrisoned[2] = {false, false}, defended[2] = {false, false}, attacked[2] = {false, false};
    b.onFrame = [&](int) {
        for (int s = 0; s < 2; ++s) {
            const Team& side = s == 0 ? *b.friendly : *b.enemy;
            mostUnits[s] = std::max(mostUnits[s], static_cast<int>(side.units.size()));
            garrisoned[s] = garrisoned[s] || side.stance == Team::Stance::GARRISON;
            defended[s] = defended[s] || (garrisoned[s] && side.stance == Team::Stance::DEFEND);
            attacked[s] = attacked[s] || side.stance == Team::Stance::ATTACK;
        }
    };
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    ASSERT_EQ(static_cast<int>(o.hashes.size()), o.frames);
    for (int s = 0; s < 2; ++s) {
        EXPECT_GE(mostUnits[s], kPinnedUnitsPerSide / 2) << "side " << s << " built its queue";
        EXPECT_TRUE(garrisoned[s] && defended[s] && attacked[s]) << "side " << s << " took the scripted stances";
    }

    // Every mismatch at once, in the table's own form, so a deliberate re-pin is one paste.
    std::string actual;
    char line[96];
    bool same = true;
    for (const PinnedHash& p : kPinnedHashes) {
        ASSERT_LT(p.frame, o.frames) << "the battle ended before a pinned frame";
        const std::uint64_t h = o.hashes[static_cast<std::size_t>(p.frame)];
        same = same && h == p.hash;
        std::snprintf(line, sizeof line, "    {%d, 0x%016" PRIx64 "ull},\n", p.frame, h);
        actual += line;
    }
    same = same && o.frames == kPinnedFrames && o.loserDirection == kPinnedLoserDirection &&
           o.hashes.back() == kPinnedFinalHash;
    std::snprintf(line, sizeof line, "frames %d, loser %d, final 0x%016" PRIx64 "ull\n", o.frames, o.loserDirection,
                  o.hashes.back());
    actual += line;
    EXPECT_TRUE(same) << "the pinned match changed; it now gives:\n" << actual;
}

// ---------------------------------------------------------------- with a window and without

struct VoltaicRun {
    BattleOutcome outcome;
    int struckFrames = 0;  // logic frames in which the other side's statue struck a unit of a side
};

VoltaicRun RunVoltaicMatch(int renderEvery) {
    BattleSimulation::Options options = HeadlessOptions(BattleMode::Match, kPinnedSeed, kPinnedUnitsPerSide);
    options.statueTemplate = "structures/VoltaicStatue";
    options.renderEvery = renderEvery;
    HeadlessBattle b(options);
    VoltaicRun run;
    b.onFrame = [&b, &run](int) {
        // A strike hits the unit and arcs through those around it, the unit itself first: its
        // last blow is its own (no other blow of these battles is) or the statue's.
        for (const Team* side : {b.friendly.get(), b.enemy.get()}) {
            bool struck = false;
            for (const Unit* u : side->units) {
                if (!u || u->lastDamagedTime + 0.06f < MatchHandle::time()) continue;
                struck = struck || u->lastInflictor == u || u->lastInflictor == side->enemyTeam->statue;
            }
            run.struckFrames += struck ? 1 : 0;
        }
    };
    run.outcome = b.Run(kMaxLogicFrames);
    return run;
}

// Both sides stand voltaic statues, whose defence strikes the attackers in its reach. It acts
// in the match's logic pass, so a device that draws an engine frame after every logic frame,
// one that draws after every third and one that draws none (a headless check, a replay) give
// every logic frame the same hash.
TEST(HeadlessBattle, VoltaicStatuesStrikeAlikeWithOrWithoutAWindow) {
    const VoltaicRun headless = RunVoltaicMatch(0);
    EXPECT_GT(headless.struckFrames, 0) << "the defence struck without a window";
    for (const int every : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "an engine frame after every " << every << " logic frames");
        const VoltaicRun windowed = RunVoltaicMatch(every);
        EXPECT_EQ(windowed.struckFrames, headless.struckFrames);
        EXPECT_EQ(windowed.outcome.frames, headless.outcome.frames);
        ASSERT_EQ(windowed.outcome.hashes.size(), headless.outcome.hashes.size());
        for (std::size_t i = 0; i < headless.outcome.hashes.size(); ++i)
            ASSERT_EQ(windowed.outcome.hashes[i], headless.outcome.hashes[i]) << "frame " << i;
    }
}

// ---------------------------------------------------------------- the real AIs

// What each side's units did over a whole battle.
struct SideLog {
    bool everyUnitUnderItsAi = true;  // soldiers under the base AI, miners under theirs
    int soldiersSeen = 0;
    int minersSeen = 0;
    bool minerChoseAMine = false;
    bool minerDug = false;          // a miner had gold in its bag
    bool minerCarriedHome = false;  // a living miner's bag emptied within reach of its wall
    bool purseRose = false;         // the side's gold grew by at least the bags carried home
};

// Watches every unit at the start of each logic frame.
void Watch(HeadlessBattle& b, SideLog (&log)[2]) {
    auto previousGold = std::make_shared<std::array<std::int32_t, 2>>();
    auto bags = std::make_shared<std::map<const Unit*, std::int32_t>>();
    b.onFrame = [&b, &log, previousGold, bags](int frame) {
        for (int s = 0; s < 2; ++s) {
            Team& side = s == 0 ? *b.friendly : *b.enemy;
            SideLog& l = log[s];
            std::int32_t carriedHome = 0;
            for (Unit* u : side.units) {
                if (!u || u->IsDead() || u->type == UnitType::STATUE || !u->ai) continue;
                if (auto* miner = dynamic_cast<Miner*>(u)) {
                    ++l.minersSeen;
                    const auto* ai = dynamic_cast<const MinerAi*>(u->ai.get());
                    l.everyUnitUnderItsAi = l.everyUnitUnderItsAi && ai;
                    l.minerChoseAMine = l.minerChoseAMine || (ai && ai->currentMine);
                    l.minerDug = l.minerDug || miner->goldInBag > 0;
                    const std::int32_t before = bags->count(u) ? (*bags)[u] : 0;
                    const float fromWall = std::fabs(u->Position().x - side.wall->transform().position().x);
                    if (before > 0 && miner->goldInBag == 0 && fromWall < 2.0f) carriedHome += before;
                    (*bags)[u] = miner->goldInBag;
                } else if (frame > 0) {
                    // A unit built in the last logic frame gets its AI at the start of this one.
                    ++l.soldiersSeen;
                    l.everyUnitUnderItsAi = l.everyUnitUnderItsAi && typeid(*u->ai) != typeid(Ai);
                }
            }
            // The statue's income comes on top; the builds are long done when the first bag comes home.
            const std::int32_t gained = side.gold - (*previousGold)[static_cast<std::size_t>(s)];
            if (carriedHome > 0) {
                l.minerCarriedHome = true;
                l.purseRose = l.purseRose || gained >= carriedHome;
            }
            (*previousGold)[static_cast<std::size_t>(s)] = side.gold;
        }
    };
}

class HeadlessEconomy : public ::testing::TestWithParam<BattleMode> {};

// Offline and in a match the units decide under the real AIs: the miners each side builds
// first choose a mine of the level's layout, dig, carry their bags home and fill the purse,
// and the soldiers fight until a statue falls.
TEST_P(HeadlessEconomy, MinersChooseDigCarryHomeAndFillThePurse) {
    HeadlessBattle b(GetParam(), kPinnedSeed, kPinnedUnitsPerSide);
    ASSERT_EQ(BattleMines().size(), 8u) << "four mines a side";
    std::int32_t goldInMines = 0;
    for (const Mine* m : BattleMines()) goldInMines += m->gold;

    SideLog log[2];
    Watch(b, log);
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    ASSERT_NE(o.loserDirection, 0) << "no statue fell in " << o.frames << " logic frames";

    std::int32_t goldLeft = 0;
    for (const Mine* m : BattleMines()) goldLeft += m->gold;
    EXPECT_LT(goldLeft, goldInMines) << "gold was dug out of the mines";
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "friendly side" : "enemy side");
        const SideLog& l = log[s];
        EXPECT_GT(l.minersSeen, 0);
        EXPECT_GT(l.soldiersSeen, 0);
        EXPECT_TRUE(l.everyUnitUnderItsAi);
        EXPECT_TRUE(l.minerChoseAMine);
        EXPECT_TRUE(l.minerDug);
        EXPECT_TRUE(l.minerCarriedHome);
        EXPECT_TRUE(l.purseRose);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HeadlessEconomy, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// A match decides only from the match random source: the world's own generator, which
// offline battles draw from, is never touched from the first build to the fallen statue.
TEST(HeadlessBattle, MatchNeverDrawsFromTheEngineGenerator) {
    HeadlessBattle b(BattleMode::Match, kPinnedSeed, kPinnedUnitsPerSide);
    const engine::Random::State before = b.world().random().state();
    const int drawsBefore = MatchHandle::RandomTimes();
    const BattleOutcome o = b.Run(kMaxLogicFrames);
    ASSERT_NE(o.loserDirection, 0);
    EXPECT_TRUE(b.world().random().state() == before) << "a match decision drew from the engine generator";
    EXPECT_NE(MatchHandle::RandomTimes(), drawsBefore) << "the match source was drawn from";

    // Offline the same battle does draw from the engine generator: the check can see a draw.
    HeadlessBattle offline(BattleMode::Offline, kPinnedSeed, kPinnedUnitsPerSide);
    const engine::Random::State offlineBefore = offline.world().random().state();
    offline.Run(200);
    EXPECT_FALSE(offline.world().random().state() == offlineBefore);
}

// ---------------------------------------------------------------- two battles in one process

// A battle simulation with relay frames of its own, so it can run beside another.
BattleSimulation::Options BesideOthers(bool match, std::uint32_t seed, int unitsPerSide) {
    BattleSimulation::Options options;
    options.match = match;
    options.seed = seed;
    options.unitsPerSide = unitsPerSide;
    options.ownRelayCache = true;
    return options;
}

BattleOutcome RunAlone(bool match, std::uint32_t seed, int unitsPerSide) {
    BattleSimulation alone(BesideOthers(match, seed, unitsPerSide));
    return alone.Run(kMaxLogicFrames);
}

// Two different battles advanced in turn, one logic frame each, give every frame the hash
// each gives when it runs alone: nothing of one battle (clock, random draws, unit ids,
// lists, relay frames, scene) reaches the other. The first is the pinned match. Offline
// there are no hashes: each ends as it ends alone.
TEST(HeadlessBattle, TwoBattlesAdvancedInTurnGiveTheHashesOfEachAlone) {
    const EmptyProcessCaches caches;
    for (const bool match : {true, false}) {
        SCOPED_TRACE(match ? "match" : "offline");
        const BattleOutcome aloneFirst = RunAlone(match, kPinnedSeed, kPinnedUnitsPerSide);
        const BattleOutcome aloneSecond = RunAlone(match, 23, 10);

        BattleSimulation first(BesideOthers(match, kPinnedSeed, kPinnedUnitsPerSide));
        BattleSimulation second(BesideOthers(match, 23, 10));
        BattleOutcome inTurnFirst, inTurnSecond;
        bool firstGoesOn = true, secondGoesOn = true;
        for (int frame = 0; frame < kMaxLogicFrames && (firstGoesOn || secondGoesOn); ++frame) {
            if (firstGoesOn) firstGoesOn = first.Step(inTurnFirst);
            if (secondGoesOn) secondGoesOn = second.Step(inTurnSecond);
        }

        ASSERT_NE(aloneFirst.loserDirection, 0);
        ASSERT_NE(aloneSecond.loserDirection, 0);
        for (const auto& [inTurn, alone] : {std::pair{&inTurnFirst, &aloneFirst}, std::pair{&inTurnSecond, &aloneSecond}}) {
            EXPECT_EQ(inTurn->frames, alone->frames);
            EXPECT_EQ(inTurn->seconds, alone->seconds);
            EXPECT_EQ(inTurn->loserDirection, alone->loserDirection);
            ASSERT_EQ(inTurn->hashes.size(), alone->hashes.size());
            for (std::size_t i = 0; i < alone->hashes.size(); ++i)
                ASSERT_EQ(inTurn->hashes[i], alone->hashes[i]) << "frame " << i;
        }
        if (match) {
            EXPECT_NE(aloneFirst.hashes, aloneSecond.hashes) << "two different battles";
            EXPECT_EQ(inTurnFirst.frames, kPinnedFrames);
            EXPECT_EQ(inTurnFirst.hashes.back(), kPinnedFinalHash);
        }
    }
}

}  // namespace
