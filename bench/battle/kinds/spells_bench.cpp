// Spell costs with every spell of the store active at once: both sides of a headless match of
// eight units a side cast every catalogue item (44 spells). The three spell passes of one
// logic frame (targets: 0.3 ms), one walk of the match's timed-action list (30 us), and whole
// one-minute matches with every spell cast, as multiples of real time (at least 1000).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "bench/support/match_report.h"
#include "tests/battle/kinds/spell_cache_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::MineMakerScope;
using ardenfall::testing_support::ReadShippedSpells;
using ardenfall::testing_support::ShippedSpells;
using ardenfall::testing_support::SpellCacheScope;

namespace {

constexpr int kFirstCast = 200;
constexpr int kMatchFrames = 20 * 60;

BattleSimulation::Options MatchOptions() {
    BattleSimulation::Options options;
    options.match = true;
    options.physicsScene = true;
    options.seed = 11;
    options.unitsPerSide = 8;
    options.hashFrames = false;
    return options;
}

bool Summons(SpellKind kind) {
    return kind == SpellKind::SpawnUnit || kind == SpellKind::SummonElite || kind == SpellKind::SummonGiant ||
           kind == SpellKind::SummonGoldenRaruzeze;
}

// Every catalogue item (but the summons, when asked) for both sides, at `frame` and the
// frames after it.
void ScriptEverySpell(BattleSimulation& battle, int frame, bool summons = true) {
    for (const SpellCatalogueEntry& e : SpellCatalogue()) {
        if (!summons && Summons(e.kind)) continue;
        for (int team : {1, -1})
            battle.script.commands[frame].push_back(ScriptCommand(2, team, {{"SpellType", static_cast<int>(e.item)}}));
        ++frame;
    }
}

struct EverySpellMatch {
    std::unique_ptr<BattleSimulation> battle;
    ShippedSpells shipped = ReadShippedSpells();
    std::unique_ptr<SpellCacheScope> cache;
    std::unique_ptr<MineMakerScope> mines;

    EverySpellMatch() {
        battle = std::make_unique<BattleSimulation>(MatchOptions());
        cache = std::make_unique<SpellCacheScope>(battle->world(), shipped.templates);
        mines = std::make_unique<MineMakerScope>(battle->controller);
        ScriptEverySpell(*battle, kFirstCast);
        BattleOutcome out;
        const int castsEnd = kFirstCast + static_cast<int>(SpellCatalogue().size()) + 2;
        while (battle->framesRun() < castsEnd && battle->Step(out)) {
        }
    }
    ~EverySpellMatch() {
        BattleSimulation::Scope running(*battle);
        mines.reset();
        cache.reset();
    }
};

EverySpellMatch& Match() {
    static EverySpellMatch match;
    return match;
}

void BM_SpellPassesPerLogicFrame(benchmark::State& state) {
    EverySpellMatch& m = Match();
    BattleSimulation::Scope running(*m.battle);
    auto& spells = MatchHandle::spells();
    for (auto _ : state) {
        for (std::size_t i = 0; i < spells.size(); ++i)
            if (spells[i]) spells[i]->UpdateLogic();
        for (std::size_t i = 0; i < spells.size(); ++i)
            if (spells[i]) spells[i]->LateUpdateLogic();
        for (std::size_t i = 0; i < spells.size(); ++i)
            if (spells[i]) spells[i]->FxiedUpdateLogic();
    }
    state.counters["spells"] = static_cast<double>(spells.size());
}
BENCHMARK(BM_SpellPassesPerLogicFrame)->Unit(benchmark::kMicrosecond);

void BM_TimedActionList(benchmark::State& state) {
    EverySpellMatch& m = Match();
    BattleSimulation::Scope running(*m.battle);
    MatchManager& mm = MatchManager::instance();
    for (auto _ : state) mm.RunDueActions();
    state.counters["pending"] = static_cast<double>(mm.invokMatches.size());
}
BENCHMARK(BM_TimedActionList)->Unit(benchmark::kMicrosecond);

// A fresh match each time: one minute with every spell cast by both sides (argument 1), the
// same without the summons, whose extra units cost what units cost (2), or the match without
// spells as the reference (0).
void BM_HeadlessMatchWithEverySpell(benchmark::State& state) {
    const bool withSpells = state.range(0) != 0;
    const bool withSummons = state.range(0) == 1;
    double simulated = 0.0;
    double wall = 0.0;
    bench_support::UnitsAlive units;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<BattleSimulation>(MatchOptions());
        const ShippedSpells shipped = ReadShippedSpells();
        auto cache = std::make_unique<SpellCacheScope>(battle->world(), shipped.templates);
        auto mines = std::make_unique<MineMakerScope>(battle->controller);
        if (withSpells) ScriptEverySpell(*battle, kFirstCast, withSummons);
        BattleSimulation* b = battle.get();
        battle->onFrame = [b, &units, script = std::move(battle->onFrame)](int frame) {
            if (script) script(frame);
            units.Sample(b->friendly->units.size() + b->enemy->units.size());
        };
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const BattleOutcome out = battle->Run(kMatchFrames);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += static_cast<double>(out.seconds);
        state.PauseTiming();
        {
            BattleSimulation::Scope running(*battle);
            mines.reset();
            cache.reset();
        }
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] = wall > 0.0 ? simulated / wall : 0.0;
    bench_support::ReportUnitsAndLoad(state, units);
}
BENCHMARK(BM_HeadlessMatchWithEverySpell)
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
