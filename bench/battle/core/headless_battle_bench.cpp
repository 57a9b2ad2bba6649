// A whole match of 2 × 100 base units, from the first build to the fall of a statue, with
// no rendering: how fast the core simulates, and how big its replay is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "battle/core/match/status_synchronization.h"
#include "online/from_server.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

void BM_HeadlessMatchBattle(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, replayBytes = 0.0, minutes = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<HeadlessBattle>(BattleMode::Match, seed++, 100);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const BattleOutcome o = battle->Run(20 * 60 * 20);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        simulated += o.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        // The replay keeps each relay frame's command list under "frameid" + frame.
        nlohmann::json record = nlohmann::json::object();
        for (const auto& [frame, texts] : battle->script.commands) {
            if (frame < o.frames) record["frameid" + std::to_string(frame)] = texts;
        }
        replayBytes += static_cast<double>(StatusSynchronization::GZipCompressString(record.dump()).size());
        minutes += o.seconds / 60.0;
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["replay_bytes_per_min"] = minutes > 0 ? replayBytes / minutes : 0.0;
}
BENCHMARK(BM_HeadlessMatchBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same matches without the harness's check of the state hash after every logic frame,
// which costs more than the frames themselves: the match loop alone, as a replay or a
// second device runs it. Each match must end where the checked run of the same seed does.
struct Ending {
    int frames = 0;
    float seconds = 0.0f;
    int loserDirection = 0;
};

// The harness's loop, less the hash: the stand-in AI for fresh units, the frame's relay
// commands into the cache, the loop stepped until the next logic frame.
Ending RunUnhashed(HeadlessBattle& b, int maxLogicFrames) {
    auto& mm = MatchManager::instance();
    Ending out;
    for (int frame = 0; frame < maxLogicFrames; ++frame) {
        for (Team* side : {b.friendly.get(), b.enemy.get()}) {
            for (Unit* u : side->units) {
                if (!u || !u->ai || typeid(*u->ai) != typeid(Ai)) continue;
                auto fresh = std::make_unique<HarnessAi>(u);
                static_cast<Ai&>(*fresh) = *u->ai;
                u->ai = std::unique_ptr<Ai>(std::move(fresh));
            }
        }
        std::vector<std::string> texts;
        if (auto it = b.script.commands.find(mm.useFrame); it != b.script.commands.end()) texts = it->second;
        FromServer::instance().CacheOperFromServer(mm.useFrame, texts);
        const int before = mm.frameid;
        for (int guard = 0; mm.frameid == before && guard < 8; ++guard) mm.Update(0.05f);
        ++out.frames;
        if (b.friendly->HasLost() || b.enemy->HasLost()) {
            out.loserDirection = b.friendly->HasLost() ? b.friendly->direction : b.enemy->direction;
            break;
        }
    }
    out.seconds = MatchHandle::time();
    return out;
}

void BM_HeadlessMatchSimulation(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Ending checked;
        {
            auto battle = std::make_unique<HeadlessBattle>(BattleMode::Match, seed, 100);
            const BattleOutcome o = battle->Run(20 * 60 * 20);
            checked = {o.frames, o.seconds, o.loserDirection};
        }
        auto battle = std::make_unique<HeadlessBattle>(BattleMode::Match, seed++, 100);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const Ending e = RunUnhashed(*battle, 20 * 60 * 20);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (e.frames != checked.frames || e.seconds != checked.seconds || e.loserDirection != checked.loserDirection) {
            state.SkipWithError("the unchecked match ended elsewhere than the checked one");
        }
        simulated += e.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["battle_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessMatchSimulation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
