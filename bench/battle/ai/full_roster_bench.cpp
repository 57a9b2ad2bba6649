// The whole roster against itself (tests/battle/ai/full_roster_battle.h): every fighting kind
// with a template and a class, queued in turn by both sides, about 2 x 100 units at the peak.
//  - headless as a match, to the fall of a statue, with and without the per-frame state
//    hash: target 2,000 x real time without it; the logic frame's average and worst;
//  - the same roster in the game's battle scene with its HUD, drawn every frame: target
//    16.7 ms a frame on average and 25 ms at the 99th percentile (an SDL software window
//    under Xvfb where the build links the SDL backend, else the in-memory rasteriser);
//  - heap allocations per logic frame after a warm-up, over ten minutes of battle: target
//    none. Counted by replacing the global allocation functions in this benchmark binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "bench/battle/control/battle_scene_harness.h"
#include "bench/support/counting_allocator.h"
#include "bench/support/match_report.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/font.h"
#include "startup/cache/asset_cache.h"
#include "tests/battle/ai/full_roster_battle.h"
#ifdef ARDENFALL_BENCH_SDL
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"
#endif

using ardenfall::bench_support::allocations;

namespace {

using namespace ardenfall;
using namespace ardenfall::roster;
using Clock = std::chrono::steady_clock;

constexpr int kMaxLogicFrames = 20 * 60 * 20;
// Sets the population limit to 250: about a hundred units a side at the peak.
constexpr int kUnitsPerSide = 100;

RosterOptions HundredASide(bool match, bool hashFrames) {
    RosterOptions o;
    o.match = match;
    o.seed = 1;
    o.unitsPerSide = kUnitsPerSide;
    o.hashFrames = hashFrames;
    o.gold = 400000;
    o.physicsScene = true;
    return o;
}

std::size_t UnitsOnField(const BattleSimulation& b) { return b.friendly->units.size() + b.enemy->units.size(); }

// Arg: 0 without the state hash, 1 with it.
void BM_FullRosterMatch_2x100(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, decided = 0.0, worst = 0.0, frames = 0.0, kinds = 0.0;
    bench_support::UnitsAlive units;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<RosterBattle>(HundredASide(true, state.range(0) != 0));
        BattleSimulation::Scope running(*battle);
        battle->onFrame = [&](int) { units.Sample(UnitsOnField(*battle)); };
        state.ResumeTiming();
        BattleOutcome out;
        const auto t0 = Clock::now();
        for (int f = 0; f < kMaxLogicFrames; ++f) {
            const auto s = Clock::now();
            const bool going = battle->Step(out);
            worst = std::max(worst, std::chrono::duration<double, std::micro>(Clock::now() - s).count());
            if (!going) break;
        }
        const auto t1 = Clock::now();
        state.PauseTiming();
        simulated += out.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        frames += out.frames;
        decided += out.loserDirection != 0 ? 1.0 : 0.0;
        kinds += static_cast<double>(battle->roster.fighters.size());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["frame_avg_us"] = frames > 0 ? wall * 1e6 / frames : 0.0;
    state.counters["frame_worst_us"] = worst;
    state.counters["battle_s"] = simulated / n;
    state.counters["statue_fell"] = decided / n;
    state.counters["roster_kinds"] = kinds / n;
    bench_support::ReportUnitsAndLoad(state, units);
}
BENCHMARK(BM_FullRosterMatch_2x100)
    ->ArgName("hash")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Apply(bench_support::RepeatedMatch<5>);

// Allocations of each logic frame after two minutes of warm-up, to ten minutes of battle.
// Arg: 0 offline (engine clock, Box2D), 1 a match.
void BM_FullRosterFrameAllocations_10min(benchmark::State& state) {
    constexpr int kWarmUp = 20 * 120, kTenMinutes = 20 * 600;
    double perFrame = 0.0, allocatingFrames = 0.0, most = 0.0, measured = 0.0;
    for (auto _ : state) {
        // Both sides build all along and the statues hold out: ten minutes of fighting.
        RosterOptions o = HundredASide(state.range(0) != 0, false);
        o.buildUntil = 1e9f;
        o.statueHealth = 1e7f;
        auto battle = std::make_unique<RosterBattle>(o);
        BattleSimulation::Scope running(*battle);
        BattleOutcome out;
        bool going = true;
        for (int f = 0; f < kWarmUp && going; ++f) going = battle->Step(out);
        long long counted = 0, frames = 0;
        bench_support::TraceWindow traced;
        for (int f = kWarmUp; f < kTenMinutes && going; ++f) {
            const long long before = allocations.load(std::memory_order_relaxed);
            going = battle->Step(out);
            const long long in = allocations.load(std::memory_order_relaxed) - before;
            counted += in;
            allocatingFrames += in > 0 ? 1.0 : 0.0;
            most = std::max(most, static_cast<double>(in));
            ++frames;
        }
        perFrame = frames ? static_cast<double>(counted) / static_cast<double>(frames) : 0.0;
        measured = static_cast<double>(frames);
    }
    bench_support::PrintTopAllocationSites(stdout, state.range(0) ? "match" : "offline");
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["frames_allocating"] = allocatingFrames;
    state.counters["most_in_a_frame"] = most;
    state.counters["frames_measured"] = measured;
    bench_support::FailIfAllocated(state, static_cast<long long>(perFrame * measured + 0.5),
                                   static_cast<long long>(measured));
}
BENCHMARK(BM_FullRosterFrameAllocations_10min)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fighting kinds of the game's asset cache, as the window's --watch --roster finds them.
std::vector<UnitType> CachedRoster() {
    std::vector<UnitType> kinds;
    if (const std::vector<const Unit*>* prefabs = AssetCache::UnitPrefabsList())
        for (const Unit* u : *prefabs)
            if (u) kinds.push_back(u->prefabType);
    const Roster r = RosterOf(kinds);
    return r.fighters;
}

// The roster on the game's field with its HUD, every frame drawn and presented.
void RosteredSceneFrames(benchmark::State& state, engine::RenderDevice& device, const engine::Font& font) {
    Level::computerPlaysBothSides = true;
    struct Restore {
        ~Restore() { Level::computerPlaysBothSides = false; }
    } restore;
    bench::BattleScene scene(&device, &font);
    if (!scene.StartToMainMenu() || !scene.PlayLevel("RosterLevel")) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    GameController& gc = *GameController::Instance;
    const std::vector<UnitType> kinds = CachedRoster();
    if (kinds.empty()) {
        state.SkipWithError("the asset cache has no fighting kinds");
        return;
    }
    for (Team* side : {gc.FriendlyTeam, gc.EnemyTeam}) {
        RosterPlan plan;
        plan.firstFighter = side->direction == 1 ? 0 : kinds.size() / 2;
        plan.buildUntil = 1e9f;
        side->Gold(400000);
        Level::Instance->SetTeamAi(side, std::make_unique<RosterSideAi>(side, kinds, plan));
    }
    // Thirty seconds: the armies out and marching to meet.
    for (int i = 0; i < 60 * 30; ++i) {
        scene.world().step(bench::kFrame);
        device.present();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t most = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.world().step(bench::kFrame);
        device.present();
        benchmark::DoNotOptimize(device.readPixels({0, 0, 1, 1}));  // waits for the frame
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (gc.FriendlyTeam && gc.EnemyTeam) most = std::max(most, gc.FriendlyTeam->units.size() + gc.EnemyTeam->units.size());
    }
    if (ms.empty()) return;
    double sum = 0.0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    state.counters["frame_avg_ms"] = sum / static_cast<double>(ms.size());
    state.counters["frame_p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["most_units"] = static_cast<double>(most);
    state.counters["roster_kinds"] = static_cast<double>(kinds.size());
}

#ifdef ARDENFALL_BENCH_SDL
void BM_FullRosterSceneFrame_Hud_SdlSoftware1280x720(benchmark::State& state) {
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.softwareRenderer = true;
    auto window = engine::SdlWindow::open(settings);
    auto font = engine::openDefaultFont();
    if (!window || !font) {
        state.SkipWithError(window ? "no font" : window.error().c_str());
        return;
    }
    RosteredSceneFrames(state, (*window)->device(), *font);
}
BENCHMARK(BM_FullRosterSceneFrame_Hud_SdlSoftware1280x720)->Unit(benchmark::kMillisecond)->Iterations(300);
#endif
void BM_FullRosterSceneFrame_Hud_Rasterised1280x720(benchmark::State& state) {
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    RosteredSceneFrames(state, device, font);
}
BENCHMARK(BM_FullRosterSceneFrame_Hud_Rasterised1280x720)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
