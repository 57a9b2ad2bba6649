// Lockstep proof: the same relay frames in give the same state out, frame by frame,
// whatever the rendered frame times and however the relay frames trickle in from the
// service thread — in this process, twice, and in a second process.
#include <array>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "second_process.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

// The hasher is FNV-1a over each value's eight bytes, low byte first, whatever shortcut it takes.
TEST(MatchStateHasherTest, EqualsPlainFnvOverEightBytes) {
    const std::int64_t values[] = {0, 1, 255, 256, 65535, -1, -2, 1ll << 56, (1ll << 56) - 1, INT64_MIN, INT64_MAX, 4096};
    MatchStateHasher hasher;
    std::uint64_t plain = 1469598103934665603ull;
    for (std::int64_t v : values) {
        hasher.Add(v);
        for (int i = 0; i < 8; ++i) {
            plain ^= (static_cast<std::uint64_t>(v) >> (i * 8)) & 0xFFu;
            plain *= 1099511628211ull;
        }
        EXPECT_EQ(hasher.value(), plain) << v;
    }
}

constexpr int kLogicFrames = 400;
constexpr const char* kSecondProcess = "DeterminismHashes";

// A unit that exercises every deterministic service: random draws in its frame logic,
// a timeline whose event pushes its body, and a steady run force in its fixed step.
class DriftUnit : public Unit {
public:
    void UpdateLogic() override {
        const int roll = MatchHandle::Range(0, 100);
        if (unitStatus->GetState(1) == UnitStatus::NONE && roll < 35) {
            const int hitAt = UnitStatus::AnimationEventTime("attack1", type);
            unitStatus->SetState(UnitStatus::ATTACK, "attack1", 3072, 1, false, hitAt, [this] {
                analogPhysics->AddForce(VInt2(team->direction * 30000, MatchHandle::Range(-8192, 8192)));
                health -= MatchHandle::Range(1.0f, 4.0f);
            });
        }
        if (unitStatus->GetState(0) == UnitStatus::NONE) {
            unitStatus->SetState(UnitStatus::RUN, "Run", 4096, 0, true, 2048, [this] { extraRunPower = (extraRunPower + 1) % 3; });
        }
    }
    void FixedUpdateLogic() override {
        analogPhysics->AddForce(VInt2(team->direction * (RunPower() / 16), 0));
        if (analogPhysics->goPosition.x * team->direction > 30 * 4096) stance = Team::Stance::GARRISON;
    }
};

// The match's test world: a controller, two sides and a command reader that spawns units
// and hands out gold, the way frame commands change a battle.
class TestBattle {
public:
    TestBattle() {
        world.makeCurrent();
        auto& mm = MatchManager::instance();
        mm.Reply(true);
        mm.isDebug = false;
        Team::UnitId() = 0;
        FromServer::instance().destroy();

        controller = &world.createObject("GameController").addComponent<GameController>();
        engine::Object& leftEdge = world.createObject("left");
        leftEdge.transform().setPosition({-40.0f, 0.0f, 0.0f});
        engine::Object& rightEdge = world.createObject("right");
        rightEdge.transform().setPosition({40.0f, 0.0f, 0.0f});
        engine::Object& leftWall = world.createObject("leftWall");
        leftWall.transform().setPosition({-34.0f, 0.0f, 0.0f});
        engine::Object& rightWall = world.createObject("rightWall");
        rightWall.transform().setPosition({34.0f, 0.0f, 0.0f});
        friendly = std::make_unique<Team>(&leftEdge, &leftWall, 1, nullptr, &vars, nullptr);
        enemy = std::make_unique<Team>(&rightEdge, &rightWall, -1, nullptr, &vars, nullptr);
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        controller->FriendlyTeam = friendly.get();
        controller->EnemyTeam = enemy.get();

        MatchHandle::commandReader = [this](const std::string& c) { Apply(c); };
        mm.isOnMatch = true;
        mm.StartGame();
    }
    ~TestBattle() {
        MatchHandle::commandReader = nullptr;
        MatchManager::instance().Reply(true);
        FromServer::instance().destroy();
        controller->FriendlyTeam = controller->EnemyTeam = nullptr;
    }

    void Apply(const std::string& command) {
        std::istringstream in(command);
        std::string verb;
        int side = 0, amount = 0;
        in >> verb >> side >> amount;
        Team& t = side == 1 ? *friendly : *enemy;
        if (verb == "spawn") {
            for (int i = 0; i < amount; ++i) Spawn(t);
        } else if (verb == "gold") {
            t.Gold(t.Gold() + amount);
        }
    }

    void Spawn(Team& t) {
        engine::Object& o = world.createObject("unit");
        auto& u = o.addComponent<DriftUnit>();
        auto& body = o.addComponent<AnalogPhysics>();
        u.analogPhysics = &body;
        u.type = UnitType::ZAZEVOVARO;
        u.id = Team::UnitId()++;
        u.team = &t;
        u.stance = Team::Stance::ATTACK;
        u.ai = std::make_unique<Ai>(&u);  // three draws, as every unit's AI makes
        u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);
        const int x = static_cast<int>(t.castle->transform().position().x * 4096.0f) + t.direction * 8192;
        body.goPosition = VInt3(x, MatchHandle::Range(-19550, -9341), 0);
        body.linearDrag = 4 + MatchHandle::Range(0, 9);
        MatchHandle::analogPhysics().push_back(&body);
        t.units.push_back(&u);
        t.unitsTeam1.push_back(&u);
        t.Population(t.Population() + 1);
    }

    engine::World world;
    TeamVariables vars;
    GameController* controller = nullptr;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;
};

// The commands of relay frame n (1-based), the same on every run.
std::vector<std::string> RelayFrame(int n) {
    std::vector<std::string> texts;
    if (n % 7 == 1) texts.push_back("spawn 1 " + std::to_string(1 + n % 3));
    if (n % 11 == 2) texts.push_back("spawn -1 " + std::to_string(1 + n % 2));
    if (n % 13 == 0) texts.push_back("gold " + std::to_string(n % 2 ? 1 : -1) + " 75");
    return texts;
}

struct Pacing {
    std::array<float, 4> deltas;  // rendered frame durations, cycled
    int burst;                    // relay frames the service thread delivers at a time
};

struct MatchRun {
    std::vector<std::uint64_t> hashes;  // after each logic frame
    int draws = 0;                      // random numbers drawn (mod 4096)
    std::size_t units = 0;
    std::size_t renderedFrames = 0;
};

// Runs the loop until kLogicFrames logic frames have run.
MatchRun RunMatch(const Pacing& pacing) {
    TestBattle battle;
    auto& mm = MatchManager::instance();
    std::atomic<bool> stop{false};
    std::thread service([&] {
        for (int n = 1; n <= kLogicFrames + 5 && !stop; n += pacing.burst) {
            for (int k = n; k < n + pacing.burst; ++k) {
                FromServer::instance().CacheOperFromServer(k, RelayFrame(k));
                // The service sometimes delivers a frame twice; the cache keeps the first.
                if (k % 17 == 0) FromServer::instance().CacheOperFromServer(k, {"spawn 1 9"});
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    MatchRun run;
    int lastFrame = mm.frameid;
    for (long i = 0; mm.frameid < kLogicFrames && i < 5'000'000; ++i) {
        mm.Update(pacing.deltas[static_cast<std::size_t>(i) % pacing.deltas.size()]);
        ++run.renderedFrames;
        if (mm.frameid != lastFrame) {
            lastFrame = mm.frameid;
            run.hashes.push_back(MatchStateHash());
        }
    }
    stop = true;
    service.join();
    run.draws = MatchHandle::RandomTimes();
    run.units = battle.friendly->units.size() + battle.enemy->units.size();
    return run;
}

const Pacing kSteady{{1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 60}, 1};
const Pacing kJittery{{0.033f, 0.011f, 0.25f, 0.07f}, 6};  // 0.25 s frames are dropped

// Pinned final state: a change here means peers built before the change would desync.
constexpr std::uint64_t kGoldenFinalHash = 0x808471a986ab8884ull;

std::string HashesText(const std::vector<std::uint64_t>& hashes) {
    std::string out;
    char line[64];
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        std::snprintf(line, sizeof line, "HASH %zu %016" PRIx64 "\n", i, hashes[i]);
        out += line;
    }
    return out;
}

// The second process of SameRelayFramesSameStateAcrossPacingAndProcesses.
[[maybe_unused]] const bool kSecondProcessRegistered = RegisterSecondProcess(kSecondProcess, [] {
    std::fputs(HashesText(RunMatch(kJittery).hashes).c_str(), stdout);
    std::fflush(stdout);
});

TEST(DeterminismTest, SameRelayFramesSameStateAcrossPacingAndProcesses) {
    const MatchRun steady = RunMatch(kSteady);
    const MatchRun jittery = RunMatch(kJittery);
    const auto& first = steady.hashes;
    const auto& second = jittery.hashes;
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kLogicFrames));
    ASSERT_EQ(second.size(), first.size());
    EXPECT_NE(steady.renderedFrames, jittery.renderedFrames);
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "logic frame " << i;

    // A second process: this binary again, running only its second-process case.
    int status = 0;
    const std::string childOut = RunSecondProcess(kSecondProcess, &status);
    EXPECT_EQ(status, 0);
    std::string hashesOnly;
    std::istringstream lines(childOut);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("HASH ", 0) == 0) hashesOnly += l + "\n";
    }
    EXPECT_EQ(hashesOnly, HashesText(first));

    // Enough happened for the hash to mean something.
    EXPECT_GT(steady.draws, 100);
    EXPECT_GT(steady.units, 50u);
    EXPECT_EQ(steady.draws, jittery.draws);
    EXPECT_EQ(first.back(), kGoldenFinalHash) << std::hex << first.back();
}

}  // namespace
