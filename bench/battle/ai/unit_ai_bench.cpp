// One decision step of the unit AIs, per unit: the base AI of the melee kinds and the miner AI,
// on the units of a scripted match that has fielded both armies (the candidate, the leash,
// the attack test and the run; the miners' mine choice, spot and swing). Each step is the
// unit's own: nothing of the match advances between them, so every step decides again on the
// same battlefield.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/ai/miner_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"

using namespace ardenfall;

namespace {

bool IsMelee(UnitType kind) { return kind == UnitType::ZAZEVOVARO || kind == UnitType::RARUZEZE; }

// A match of 40 units a side, run until both sides are out on the field and the miners work.
struct FieldedMatch {
    std::unique_ptr<BattleSimulation> battle;
    std::vector<Unit*> soldiers;
    std::vector<Unit*> miners;

    FieldedMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.seed = 3;
        options.unitsPerSide = 40;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        for (int frame = 0; frame < 1100 && battle->Step(out); ++frame) {
        }
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            for (Unit* u : side->units) {
                if (!u || u->IsDead() || !u->ai) continue;
                if (dynamic_cast<MinerAi*>(u->ai.get())) miners.push_back(u);
                else if (IsMelee(u->type) && dynamic_cast<UnitAi*>(u->ai.get())) soldiers.push_back(u);
            }
        }
    }
};

FieldedMatch& Match() {
    static FieldedMatch match;
    return match;
}

void StepEach(benchmark::State& state, const std::vector<Unit*>& units) {
    FieldedMatch& m = Match();
    BattleSimulation::Scope running(*m.battle);
    if (units.empty()) {
        state.SkipWithError("no such unit on the field");
        return;
    }
    Battle& battle = m.battle->battle();
    const int frame = battle.frameid;
    std::int64_t steps = 0;
    for (auto _ : state) {
        // The candidate follows the frame id: each pass looks at another enemy.
        battle.frameid = frame + static_cast<int>(steps & 63);
        for (Unit* u : units) u->ai->Update();
        steps += static_cast<std::int64_t>(units.size());
    }
    battle.frameid = frame;
    state.SetItemsProcessed(steps);
    state.counters["units"] = static_cast<double>(units.size());
    state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate |
                                                                                     benchmark::Counter::kInvert);
}

void BM_UnitAiStepMelee(benchmark::State& state) { StepEach(state, Match().soldiers); }
BENCHMARK(BM_UnitAiStepMelee)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UnitAiStepMiner(benchmark::State& state) { StepEach(state, Match().miners); }
BENCHMARK(BM_UnitAiStepMiner)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
