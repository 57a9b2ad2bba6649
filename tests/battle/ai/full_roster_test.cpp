// The whole roster against itself, headless: both sides open with miners, then queue every
// fighting kind the game has a template and a class for, in turn, and march out. Offline and
// as a match, over several seeds, every battle ends with a fallen statue, and every kind of
// the roster was built and took or dealt a blow in at least one of them, so a kind that
// stands idle, never comes out of the queue or breaks the battle shows up here. A match
// repeats frame by frame, here and in a second process.
#include <cstdio>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "platform/log/log_setup.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/battle/ai/full_roster_battle.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::roster;
using namespace ardenfall::testing_support;

namespace {

// Twelve minutes of battle: a battle still going by then is stuck.
constexpr int kMaxLogicFrames = 20 * 60 * 12;
constexpr const char* kSecondProcess = "FullRosterHashes";
constexpr std::uint32_t kMatchSeed = 1;

class TestRosterBattle : private EmptyProcessCaches, public RosterBattle {
public:
    explicit TestRosterBattle(const RosterOptions& o) : RosterBattle(o) {}
};

std::string Names(const std::set<UnitType>& kinds) {
    std::string out;
    for (UnitType k : kinds) out += std::string(to_string(k)) + " ";
    return out;
}

std::string HashesOfMatch(std::uint32_t seed) {
    RosterOptions o;
    o.seed = seed;
    TestRosterBattle b(o);
    return HashLines(b.Run(kMaxLogicFrames).hashes);
}

[[maybe_unused]] const bool kSecondProcessRegistered = RegisterSecondProcess(kSecondProcess, [] {
    std::fputs(HashesOfMatch(kMatchSeed).c_str(), stdout);
    std::fflush(stdout);
});

struct ModeCase {
    std::string name;
    BattleMode mode;
    // An offline battle costs about five times a match's frames: fewer of them.
    std::vector<std::uint32_t> seeds;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class FullRoster : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FullRoster, EveryKindIsBuiltAndFightsAndEveryBattleEnds) {
    FightLog log;
    std::set<UnitType> roster;
    for (std::uint32_t seed : GetParam().seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RosterOptions o;
        o.match = GetParam().mode == BattleMode::Match;
        o.seed = seed;
        o.hashFrames = false;
        // Half the usual statue: the battle is decided once one army is gone.
        o.statueHealth = 750.0f;
        TestRosterBattle b(o);
        if (seed == GetParam().seeds.front()) {
            std::string left;
            for (const auto& [kind, why] : b.roster.leftOut) left += std::string(to_string(kind)) + " (" + why + ") ";
            std::printf("roster of %zu: %s\nleft out: %s\n", b.roster.fighters.size(),
                        Names({b.roster.fighters.begin(), b.roster.fighters.end()}).c_str(), left.c_str());
        }
        roster.insert(b.roster.fighters.begin(), b.roster.fighters.end());
        // The kinds every battle has had for long are there: the discovery finds kinds.
        for (UnitType base : {UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::RARUZEZE, UnitType::GIANT})
            EXPECT_TRUE(roster.count(base)) << to_string(base);
        log.Watch(b);
        const BattleOutcome out = b.Run(kMaxLogicFrames);
        std::printf("seed %u: %s statue fell after %d logic frames\n", seed,
                    out.loserDirection == 0 ? "no" : out.loserDirection == 1 ? "the left" : "the right", out.frames);
        ASSERT_NE(out.loserDirection, 0) << "no statue fell in " << out.frames << " logic frames";
        EXPECT_TRUE(out.loser->statue->IsDead());
        EXPECT_TRUE(log.built.count(UnitType::MINER)) << "an economy first";
    }
    std::set<UnitType> idle, unbuilt;
    for (UnitType k : roster) {
        if (!log.built.count(k)) unbuilt.insert(k);
        else if (!log.fought.count(k)) idle.insert(k);
    }
    EXPECT_TRUE(unbuilt.empty()) << "never built: " << Names(unbuilt);
    EXPECT_TRUE(idle.empty()) << "built but never took or dealt a blow: " << Names(idle);
}

INSTANTIATE_TEST_SUITE_P(Modes, FullRoster,
                         ::testing::Values(ModeCase{"Offline", BattleMode::Offline, {1, 2}},
                                           ModeCase{"Match", BattleMode::Match, {1, 2, 3}}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Every device runs both sides' roster plans in the logic pass on match time: two runs give
// the same state hash at every logic frame, and so does another process.
TEST(FullRosterMatch, RepeatsFrameByFrameHereAndInAnotherProcess) {
    const std::string first = HashesOfMatch(kMatchSeed);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == HashesOfMatch(kMatchSeed)) << "two runs in one process differ";
    int status = 0;
    const std::string other = HashLinesIn(RunSecondProcess(kSecondProcess, &status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(other == first) << "the second process differs";
}

// Figures of both sides: how many there are, and how many stand unposed since their last step.
struct Figures {
    long long seen = 0, unposed = 0;
    void Look(const BattleSimulation& b) {
        for (const Team* side : {b.friendly.get(), b.enemy.get()})
            for (const Unit* u : side->units)
                if (u && u->skeletonAnimation && u->skeletonAnimation->hasSkeleton()) {
                    ++seen;
                    unposed += u->skeletonAnimation->posePending() ? 1 : 0;
                }
    }
};

// A figure is posed when it is drawn or a rule reads one of its bones, not at every step: a
// match drawn through the render system after every logic frame and one never drawn give every
// logic frame the same hash, and only the undrawn one leaves figures unposed between frames.
TEST(FullRosterMatch, PosesOnlyWhatIsDrawnOrReadAndPlaysTheSameEitherWay) {
    constexpr int kFrames = 20 * 60 * 3;
    RosterOptions o;
    o.seed = kMatchSeed;
    o.physicsScene = true;
    Figures headlessFigures, drawnFigures;
    std::vector<std::uint64_t> headless, drawn;
    {
        TestRosterBattle b(o);
        b.onFrame = [&](int) { headlessFigures.Look(b); };
        headless = b.Run(kFrames).hashes;
    }
    o.renderEvery = 1;
    {
        TestRosterBattle b(o);
        engine::HeadlessRenderDevice device{1280, 720};
        engine::BoxFont font;
        engine::RenderSystem render{b.world(), device, font};
        engine::Object& eye = b.world().createObject("BattleCamera");
        eye.transform().setPosition({0.0f, 0.0f, -10.0f});
        eye.addComponent<engine::Camera>().orthographicSize = 20.0f;
        b.onFrame = [&](int) { drawnFigures.Look(b); };
        drawn = b.Run(kFrames).hashes;
    }
    ASSERT_EQ(drawn.size(), headless.size());
    for (std::size_t i = 0; i < headless.size(); ++i) ASSERT_EQ(drawn[i], headless[i]) << "logic frame " << i;
    ASSERT_GT(headlessFigures.seen, 1000);
    EXPECT_GT(headlessFigures.unposed * 2, headlessFigures.seen) << "most figures wait unposed when none is drawn";
    EXPECT_EQ(drawnFigures.unposed, 0) << "every drawn figure was posed for its picture";
}

}  // namespace

namespace {

// A benchmark runs the match as the game's window does, with a physics scene that the match
// never steps: no collider or body is left without one (each such is an error line, and in
// the benchmarks they were hundreds), and the match plays frame by frame as the headless one.
TEST(FullRosterMatch, WithTheGamesPhysicsSceneNoBodyIsLeftWithoutOne) {
    std::ostringstream lines;
    platform::LogSettings quiet;
    quiet.console = false;
    ASSERT_TRUE(platform::configureLogging(quiet, {std::make_shared<spdlog::sinks::ostream_sink_mt>(lines)}).ok());
    auto errorsSince = [&](std::size_t from) {
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        const std::string text = lines.str().substr(from);
        std::size_t n = 0;
        for (std::size_t at = text.find("no physics scene"); at != std::string::npos;
             at = text.find("no physics scene", at + 1))
            ++n;
        return n;
    };
    constexpr int kFrames = 20 * 60;
    RosterOptions o;
    o.seed = kMatchSeed;
    o.physicsScene = true;
    std::vector<std::uint64_t> withScene, without;
    {
        TestRosterBattle b(o);
        withScene = b.Run(kFrames).hashes;
    }
    EXPECT_EQ(errorsSince(0), 0u);
    const std::size_t mark = lines.str().size();
    o.physicsScene = false;
    {
        TestRosterBattle b(o);
        without = b.Run(kFrames).hashes;
    }
    EXPECT_GT(errorsSince(mark), 0u) << "the headless check's match has no scene";
    EXPECT_EQ(withScene, without) << "the scene, never stepped, changes nothing in the match";
    EXPECT_TRUE(platform::configureLogging(platform::LogSettings{}).ok());
}

}  // namespace
