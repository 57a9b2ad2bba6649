// The online plumbing of one logic frame on the main thread: the relay frame (one stance
// command from each player) raised by the service, handed over through the queue, drained
// into the relay-frame cache, then the match loop running the logic frame that applies it,
// on a battle with no units (so what is timed is the plumbing, not the armies); beside it
// the same with frames that carry no command. Target:
// 20 µs a logic frame and no heap allocation beyond the frame's own texts.
//
// The frame's own share is measured beside it: the allocations one copy of the relay frame
// takes (its entries, their lists and texts). Heap allocations are counted by replacing the
// global allocation functions in this benchmark binary.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/match_manager.h"
#include "bench/support/counting_allocator.h"
#include "online/frame_sync.h"
#include "online/match_config.h"

using ardenfall::bench_support::allocations;

namespace {

using namespace ardenfall;

RelayFrame Frame(int id, bool commands) {
    if (!commands) return RelayFrame{id, {}};
    const int state = 1 + id % 3;  // the stances in turn: defend, garrison, attack
    return RelayFrame{
        id,
        {{"a", 0, {R"({"HandType":3,"State":)" + std::to_string(state) + R"(,"Team":1,"teamPlayerId":1,"playerid":"a"})"}},
         {"b", 1, {R"({"HandType":3,"State":)" + std::to_string(state) + R"(,"Team":-1,"teamPlayerId":1,"playerid":"b"})"}}}};
}

void BM_OnlinePlumbingPerLogicFrame(benchmark::State& state) {
    BattleSimulation::Options options;
    options.match = true;
    options.seed = 3;
    options.unitsPerSide = 0;
    options.hashFrames = false;
    options.physicsScene = true;
    auto battle = std::make_unique<BattleSimulation>(options);
    BattleSimulation::Scope running(*battle);
    MatchManager& mm = MatchManager::instance();
    MatchConfig& config = MatchConfig::instance();
    const RoomEvents events = FrameSync::instance().Events();

    // The frames are made before the measurement: their making is not the plumbing's.
    constexpr int kWarmUp = 400;
    const int frames = kWarmUp + static_cast<int>(state.max_iterations);
    std::vector<std::vector<RelayFrame>> batches;
    batches.reserve(static_cast<std::size_t>(frames));
    for (int id = mm.useFrame; id < mm.useFrame + frames; ++id) batches.push_back({Frame(id, state.range(0) != 0)});

    std::size_t next = 0;
    bool stalled = false;
    const auto logicFrame = [&] {
        events.onRelayFrames(batches[next++]);
        config.DrainHandOver();
        const int before = mm.frameid;
        for (int guard = 0; mm.frameid == before && guard < 8; ++guard) mm.Update(0.05f);
        if (mm.frameid == before) stalled = true;
    };
    for (int i = 0; i < kWarmUp; ++i) logicFrame();

    const long long before = allocations.load();
    double wall = 0.0;
    {
        bench_support::TraceWindow traced;  // ARDENFALL_ALLOC_TRACE=N names the sites
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            logicFrame();
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
    }
    const long long counted = allocations.load() - before;
    bench_support::PrintTopAllocationSites(stdout, "online plumbing");
    if (stalled) state.SkipWithError("a relay frame did not bring its logic frame");

    // What one copy of the frame's own entries and texts takes.
    const long long copyBefore = allocations.load();
    {
        const std::vector<RelayFrame> copy = batches.front();
        benchmark::DoNotOptimize(copy.data());
    }
    const long long own = allocations.load() - copyBefore;

    const double n = static_cast<double>(state.iterations());
    state.counters["us_per_logic_frame"] = n > 0 ? wall * 1e6 / n : 0.0;
    state.counters["allocs_per_frame"] = n > 0 ? static_cast<double>(counted) / n : 0.0;
    state.counters["allocs_of_frame_copy"] = static_cast<double>(own);
    state.counters["allocs_beyond_texts"] = n > 0 ? static_cast<double>(counted) / n - static_cast<double>(own) : 0.0;
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) != 0 ? "logic frames (relay frame of 2 commands, empty battle)"
                                       : "logic frames (empty relay frames, empty battle)");
}
// Arg 0: relay frames with no command (the plumbing alone); 1: one command from each player
// (the plumbing and the reading of the two commands).
BENCHMARK(BM_OnlinePlumbingPerLogicFrame)->Arg(0)->Arg(1)->Iterations(5000);

}  // namespace
