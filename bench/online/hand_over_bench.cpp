// The multiplayer client's per-relay-frame cost on the main thread: one relay frame raised by
// the service (two players, one command each), handed over through the queue, drained and
// stored in the relay-frame cache. Target: 3 µs a frame. Baseline of the same run: the same
// frame stored in the cache directly, without the hand-over. Each figure is per relay frame
// (items = frames); the cache is emptied every 12,000 frames, a ten-minute match.
#include <benchmark/benchmark.h>

#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "online/frame_sync.h"
#include "online/match_config.h"

namespace {

using namespace ardenfall;

constexpr int kMatchFrames = 12000;

RelayFrame Frame(int id) {
    return RelayFrame{id, {{"a", 0, {R"({"HandType":3,"State":2,"Team":1,"teamPlayerId":1,"playerid":"a"})"}},
                           {"b", 1, {R"({"HandType":0,"unitType":2,"Team":-1,"teamPlayerId":1,"playerid":"b"})"}}}};
}

void BM_RelayFrameThroughTheHandOver(benchmark::State& state) {
    MatchConfig& config = MatchConfig::instance();
    const RoomEvents events = FrameSync::instance().Events();
    FromServer& cache = MatchManager::instance().Relay();
    cache.destroy();
    int id = 0;
    for (auto _ : state) {
        if (++id > kMatchFrames) {
            state.PauseTiming();
            cache.destroy();
            id = 1;
            state.ResumeTiming();
        }
        events.onRelayFrames({Frame(id)});
        config.DrainHandOver();
    }
    benchmark::DoNotOptimize(cache.max());
    cache.destroy();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("relay frames (2 commands each)");
}
BENCHMARK(BM_RelayFrameThroughTheHandOver);

void BM_RelayFrameStoredDirectly(benchmark::State& state) {
    FromServer& cache = MatchManager::instance().Relay();
    cache.destroy();
    int id = 0;
    for (auto _ : state) {
        if (++id > kMatchFrames) {
            state.PauseTiming();
            cache.destroy();
            id = 1;
            state.ResumeTiming();
        }
        const RelayFrame frame = Frame(id);
        RelayCommands commands;
        for (const RelayFrameEntry& entry : frame.entries) {
            for (const std::string& text : entry.data) {
                commands.texts.push_back(text);
                commands.seats.push_back(entry.seat);
            }
        }
        cache.CacheStampedFrame(frame.frameId, std::move(commands));
    }
    cache.destroy();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("baseline: the same frames without the hand-over");
}
BENCHMARK(BM_RelayFrameStoredDirectly);

}  // namespace
