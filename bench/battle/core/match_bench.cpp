// Costs of the deterministic battle core: fixed-point functions and one logic frame.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/core/battle_setup.h"
#include "battle/core/fixedpoint/fpoint.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/match/team_snapshot.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;
using namespace ardenfall::FixedPoint;

namespace {

void BM_FPointSin(benchmark::State& state) {
    std::vector<FPoint> angles;
    // 1023 * 401 is 410223, still below 411774, so the remainder never wraps: the table holds 1024
    // distinct raw values rising from 0 in steps of 401.
    for (int i = 0; i < 1024; ++i) angles.push_back(FPoint::FromBits((i * 401) % 411774));
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask replaces a modulo and works only while the table size is a power of two; after
        // entry 1023 the index returns to 0. Building the table beforehand leaves just the lookup
        // and the sine in the timed loop.
        benchmark::DoNotOptimize(FPoint::Sin(angles[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FPointSin);

void BM_IntMathAtan2(benchmark::State& state) {
    std::vector<std::pair<int, int>> points;
    // Each coordinate falls in -10000..10000, so both signs and varied ratios occur: i = 0 gives
    // (-10000, -10000), i = 1 gives (-2081, -5276). The largest product, 1023 * 104729, is about
    // 107 million and still fits an int.
    for (int i = 0; i < 1024; ++i) points.emplace_back((i * 7919) % 20001 - 10000, (i * 104729) % 20001 - 10000);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = points[i++ & 1023];
        benchmark::DoNotOptimize(IntMath::atan2(p.first, p.second));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntMathAtan2);

void BM_VInt3TimesFloat(benchmark::State& state) {
    VInt3 v(123456, -65432, 4096);
    float f = 0.73f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(v * f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VInt3TimesFloat);

void BM_FPointDivide(benchmark::State& state) {
    FPoint a = FPoint::FromBits(987654321), b = FPoint::FromBits(123457);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a / b);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FPointDivide);

// A unit that draws, runs a timeline and pushes its body each frame.
class BenchUnit : public Unit {
public:
    void UpdateLogic() override {
        // The draw sits behind the layer test, so a unit takes a number from the match's random
        // sequence only while layer 1 is idle. Swapping the two conditions would change how many
        // numbers are consumed, and with them the later draws of the other units.
        if (unitStatus->GetState(1) == UnitStatus::NONE && MatchHandle::Range(0, 100) < 30) {
            unitStatus->SetState(UnitStatus::ATTACK, "attack1", 3072, 1, false, 1880, [this] {
                // The push follows the side's direction: +20000 for the left team, -20000 for the
                // right. The callback captures the unit itself, so the unit has to outlive its
                // timeline.
                analogPhysics->AddForce(VInt2(team->direction * 20000, 0));
            });
        }
        // Running lives on layer 0 and is restarted only when that layer is empty, so a unit can
        // run and strike at once.
        if (unitStatus->GetState(0) == UnitStatus::NONE) unitStatus->SetState(UnitStatus::RUN, "Run", 4096, 0, true);
    }
    // A steady push on top of the strike's, so the bodies have force to work off even in frames
    // where no attack fires.
    void FixedUpdateLogic() override { analogPhysics->AddForce(VInt2(team->direction * 8192, 0)); }
};

// One logic frame of the loop with 200 match bodies and their timelines, no rendering.
void BM_LogicFrame200Bodies(benchmark::State& state) {
    // A match in loop-back: no relay frames to wait for.
    BattleSetup setup;
    setup.match = true;
    setup.loopBack = true;
    const std::unique_ptr<Battle> battle = setup.Build();
    // Declared before the world and the teams, the scope is destroyed after them, so they are torn
    // down while this battle is still the running one.
    const BattleScope running(*battle);
    engine::World world;
    auto& mm = MatchManager::instance();
    TeamVariables vars;
    auto& gc = world.createObject("GameController").addComponent<GameController>();
    engine::Object& left = world.createObject("left");
    engine::Object& right = world.createObject("right");
    right.transform().setPosition({40, 0, 0});
    Team friendly(&left, nullptr, 1, nullptr, &vars, nullptr);
    Team enemy(&right, nullptr, -1, nullptr, &vars, nullptr);
    gc.FriendlyTeam = &friendly;
    gc.EnemyTeam = &enemy;
    setup.Begin(*battle);
    for (int i = 0; i < 200; ++i) {
        // Even indices join the left side and odd ones the right, 100 each, interleaved along x
        // instead of standing in two fronts.
        Team& t = i % 2 ? enemy : friendly;
        engine::Object& o = world.createObject("unit");
        auto& u = o.addComponent<BenchUnit>();
        auto& body = o.addComponent<AnalogPhysics>();
        // The unit's links are set by hand because it is added as a bare component; UpdateLogic
        // and FixedUpdateLogic dereference the body, the team and the status without a check.
        u.analogPhysics = &body;
        u.team = &t;
        u.id = i;
        u.stance = Team::Stance::ATTACK;
        u.unitStatus = std::make_unique<UnitStatus>(UnitType::ZAZEVOVARO, i);
        body.goPosition = VInt3(i * 1000, -12000, 0);
        MatchHandle::analogPhysics().push_back(&body);
        t.units.push_back(&u);
    }
    // The battle is not rebuilt between iterations, so later frames start from wherever the
    // earlier ones left the bodies and timelines.
    for (auto _ : state) {
        mm.Update(0.05f);  // exactly one logic frame per call
    }
    // Reported so that the frame count can be held against the iteration count.
    state.counters["frames"] = mm.frameid;
    // One item is a whole frame of 200 bodies, not one body.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogicFrame200Bodies)->Unit(benchmark::kMicrosecond);

void BM_StateHash200Bodies(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 200; ++i) {
        auto& body = world.createObject("b").addComponent<AnalogPhysics>();
        MatchHandle::analogPhysics().push_back(&body);
    }
    for (auto _ : state) benchmark::DoNotOptimize(MatchStateHash());
    // The list is not local to this function and holds raw pointers to bodies the world owns. The
    // library may call the function again with more iterations; uncleared, the list would then
    // hold dangling entries and hash 400 instead of 200.
    MatchHandle::analogPhysics().clear();
}
BENCHMARK(BM_StateHash200Bodies)->Unit(benchmark::kMicrosecond);

// A side of 200 units as a snapshot would find it in a match: bodies, two timeline layers
// and a queued follower each.
struct SnapshotSide {
    SnapshotSide() {
        world.makeCurrent();
        // This flag belongs to the shared manager and outlasts the fixture, so the destructor
        // switches it off again for the benchmarks that follow.
        MatchManager::instance().isOnMatch = true;
        for (int i = 0; i < 200; ++i) {
            engine::Object& o = world.createObject("unit");
            auto& u = o.addComponent<Unit>();
            auto& body = o.addComponent<AnalogPhysics>();
            u.analogPhysics = &body;
            u.type = UnitType::ZAZEVOVARO;
            u.id = i;
            u.team = &side;
            // Health runs from 100 down to 46 in steps of 1.5 and repeats every 37 units. Together
            // with the varied positions and forces this keeps the units' text from being 200
            // near-identical copies, which would flatter the compression.
            u.health = 100.0f - static_cast<float>(i % 37) * 1.5f;
            body.goPosition = VInt3(i * 1000, -12000 - i * 17, 0);
            body.force = VInt2(i * 31, -i * 7);
            // The status is built from the unit's type, so the type has to be assigned first.
            u.unitStatus = std::make_unique<UnitStatus>(u.type, i);
            u.unitStatus->SetState(UnitStatus::RUN, "Zazevovaro-Run", 4096, 0, true, 2048);
            u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4198, 1, false, 1880, [] {}, 1.3f);
            // Added, not set, so it waits behind the attack on layer 1 instead of replacing it.
            u.unitStatus->AddState(UnitStatus::STAND, 0, 0, 1, true, 0, {}, 1.0f, "Zazevovaro-Stand");
            side.units.push_back(&u);
        }
        controller = &world.createObject("GameController").addComponent<GameController>();
        // The packed snapshot call is handed no Team, unlike TeamSnapshot::Capture, so the side is
        // also made reachable through the controller.
        controller->FriendlyTeam = &side;
    }
    // The body runs before the members are destroyed, so the controller, which the world owns, is
    // still alive here and lets go of the side before the side disappears.
    ~SnapshotSide() {
        controller->FriendlyTeam = nullptr;
        MatchManager::instance().isOnMatch = false;
    }
    engine::World world;
    TeamVariables vars;
    // Must stay below vars, whose address it takes. Being declared after the world, the side is
    // also destroyed before it.
    Team side{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    GameController* controller = nullptr;
};

// Capturing a side of 200 units and writing its text: the baseline of the next one.
void BM_Snapshot200UnitsText(benchmark::State& state) {
    SnapshotSide s;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = TeamSnapshot::Capture(s.side).ToText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Snapshot200UnitsText)->Unit(benchmark::kMicrosecond);

// Snapshot and compression of a side of 200 units, as a snapshot is sent (target: 1 ms).
void BM_Snapshot200UnitsCompressed(benchmark::State& state) {
    SnapshotSide s;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto packed = StatusSynchronization::instance().GetPackedMatchInfo(1);
        // A missing result counts as 0 bytes, so packed_bytes at 0 means that no snapshot was
        // produced and the time is not that of a real one.
        bytes = packed ? packed->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["packed_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Snapshot200UnitsCompressed)->Unit(benchmark::kMicrosecond);

// The compression step alone, on the same side's text.
void BM_CompressSnapshotText200Units(benchmark::State& state) {
    SnapshotSide s;
    // Captured once outside the loop, so neither the capture nor the text writing enters the
    // figure.
    const std::string text = TeamSnapshot::Capture(s.side).ToText();
    for (auto _ : state) {
        const std::string packed = StatusSynchronization::GZipCompressString(text);
        benchmark::DoNotOptimize(packed.data());
    }
}
BENCHMARK(BM_CompressSnapshotText200Units)->Unit(benchmark::kMicrosecond);

}  // namespace
