// The tournament opponent's share of one offline frame in a busy battle (the HUD bench's
// battle: 2 x 50 units). Targets: a frame without a hand-control decision at most 200 ns, a
// frame that picks a unit at most 5 us. Each figure is the time of Personality::update alone
// per frame (manual time), the battle stepping between frames; the baseline is the timing's
// own cost in the same run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/ai/personality.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "bench/battle/control/hud_bench_scene.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

using ardenfall::bench::HudBattle;
using ardenfall::Personality;

// An opponent on the running level that has said its start line: four lines, two spells
// far from due, a pro's period.
Personality* Opponent(HudBattle& battle) {
    using namespace ardenfall;
    if (!Level::Instance) return nullptr;
    engine::Object& o = engine::World::current().createObject("Opponent");
    Personality& p = o.addComponent<Personality>();
    p.type = Personality::PRO;
    p.userControlSkill = Personality::UserControlSkill::PRO;
    p.startOfBattle = {"Good luck."};
    p.aiHasAdvantage = {"Textbook."};
    p.aiHasJustLostAFairBitOfStatueHealth = {"Interesting."};
    p.whenUsingGlobalSpells = {"Now."};
    p.specialAbilities.resize(2);
    p.specialAbilities[0].spell = Item::RODURIVU_RAIN;
    p.specialAbilities[0].timeToWaitBeforeFirstCasting = 1e6f;
    p.specialAbilities[1].spell = Item::HEAL;
    p.specialAbilities[1].timeToWaitBetweenCasts = 1e6f;
    Level::Instance->personality = &p;
    p.Init(*Level::Instance);
    p.timeOfNextUserControlAction = 1e9f;
    battle.StepBattle();
    p.update();  // the start line
    return &p;
}

// The same frames with nothing between the two clock readings: what the timing itself and
// the cache the battle step leaves behind cost, to read the figures below against.
void BM_PersonalityFrame_Baseline(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        battle.StepBattle();
        const auto t0 = Clock::now();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["units"] = static_cast<double>(battle.Units());
    state.SetLabel("two clock readings after a battle step, nothing between");
}
BENCHMARK(BM_PersonalityFrame_Baseline)->UseManualTime()->Unit(benchmark::kNanosecond)->Iterations(2000);

void BM_PersonalityFrame_NoPick(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    Personality* p = Opponent(battle);
    if (!p) {
        state.SkipWithError("no level");
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        battle.StepBattle();
        const auto t0 = Clock::now();
        p->update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.counters["units"] = static_cast<double>(battle.Units());
    state.counters["spells"] = static_cast<double>(p->specialAbilities.size());
    state.SetLabel("Personality::update per frame, no decision due; target <= 200 ns");
}
BENCHMARK(BM_PersonalityFrame_NoPick)->UseManualTime()->Unit(benchmark::kNanosecond)->Iterations(2000);

void BM_PersonalityFrame_PicksAFighter(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    Personality* p = Opponent(battle);
    ardenfall::GameController* gc = ardenfall::GameController::Instance;
    if (!p || !gc) {
        state.SkipWithError("no level or controller");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::int64_t picks = 0;
    for (auto _ : state) {
        battle.StepBattle();
        p->wasInPassiveMode = false;
        p->timeOfNextUserControlAction = -1.0f;
        const auto t0 = Clock::now();
        p->update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        picks += gc->EnemyTeam->unitSelected != nullptr;
    }
    state.counters["units"] = static_cast<double>(battle.Units());
    state.counters["candidates"] = static_cast<double>(p->listOfEligableUnits.size());
    state.counters["picks"] = static_cast<double>(picks);
    state.SetLabel("Personality::update per frame with a hand-control pick; target <= 5 us");
}
BENCHMARK(BM_PersonalityFrame_PicksAFighter)->UseManualTime()->Unit(benchmark::kNanosecond)->Iterations(600);

}  // namespace
