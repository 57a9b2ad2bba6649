// The special fighters' costs in a match of 2 x 50 foot units: one contact step of a charging
// knight in the middle of the enemy front (every enemy within a unit stunned) and one parry of
// a steered stealth swordsman there, each next to a whole logic frame of the same match.
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/brammokan/brammokan.h"
#include "battle/kinds/vesparo/vesparo.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

using namespace ardenfall;

namespace {

// One match serves all three benchmarks. The first two leave it unstepped: with the clock stopped
// they clear the enemy's stuns and make the fighter's move available again, time that single move,
// and count the stunned with the clock stopped once more. The third steps the match itself, so it
// has to be registered after them.
struct FightersMatch {
    std::unique_ptr<BattleSimulation> battle;
    Brammokan* knight = nullptr;
    Vesparo* swordsman = nullptr;

    FightersMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 11;
        options.unitsPerSide = 50;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        for (int frame = 0; frame < 20 && battle->Step(out); ++frame) {
        }
        BattleSimulation::Scope running(*battle);
        const UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
        for (int i = 0; i < 50; ++i) {
            if (Unit* unit = Make(kinds[i % 3], *battle->enemy)) {
                // A packed front: a dozen within reach of the knight and the swordsman.
                Place(*unit, {0.3f * static_cast<float>(i % 10) - 1.4f, -3.5f + static_cast<float>(i / 10) * 0.25f, 0.0f});
            }
        }
        // Either fighter stays null if it cannot be created or has another class; the benchmark
        // that needs it then reports an error instead of running.
        if (Unit* k = Make(UnitType::BRAMMOKAN, *battle->friendly)) {
            Place(*k, {0.0f, -3.0f, 0.0f});
            knight = dynamic_cast<Brammokan*>(k);
        }
        if (Unit* v = Make(UnitType::VESPARO, *battle->friendly)) {
            Place(*v, {0.0f, -3.0f, 0.0f});
            swordsman = dynamic_cast<Vesparo*>(v);
            battle->friendly->unitSelected = v;
            v->shouldTeamController(false);
        }
    }

    static Unit* Make(UnitType kind, Team& side) {
        engine::Object* object = Unit::CreateUnit(kind);
        Unit* unit = object ? object->getComponent<Unit>() : nullptr;
        if (!unit) return nullptr;
        unit->team = &side;
        unit->teamPlayerId = 1;
        unit->id = Team::UnitId()++;
        unit->stance = side.stance;
        side.units.push_back(unit);
        side.unitsTeam1.push_back(unit);
        return unit;
    }
    // Relies on Make for the team, and runs Init last, once place and facing are settled.
    static void Place(Unit& unit, engine::Vec3 at) {
        unit.transform().setPosition(at);
        if (unit.analogPhysics) unit.analogPhysics->SyncPositionToPhysics();
        unit.FaceDirection(static_cast<float>(unit.team->direction));
        unit.Init(unit.team);
    }
    // Clears the enemy side only; a stun on the swordsman himself is lifted in his own benchmark.
    void Unstun() {
        for (Unit* u : battle->enemy->units)
            if (u) u->timeStunnedTill = 0.0f;
    }
    // Adds one for each enemy stunned at this moment, whatever the cause, so it measures a single
    // move only if Unstun ran just before it.
    std::int64_t Stunned() const {
        std::int64_t n = 0;
        for (const Unit* u : battle->enemy->units) n += u && u->IsStunned();
        return n;
    }
};

FightersMatch& Match() {
    static FightersMatch match;
    return match;
}

void BM_ChargeContactStepInTheEnemyFront(benchmark::State& state) {
    FightersMatch& m = Match();
    if (!m.knight) {
        state.SkipWithError("no knight");
        return;
    }
    // Held across the whole loop, as the fighters are called directly here and not through Step.
    BattleSimulation::Scope running(*m.battle);
    std::int64_t stunned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Unstun();
        // Puts the last charge far in the past, so that waiting time since the previous iteration
        // does not hold back the next one. The match clock is not stepped in this loop and would
        // not get there by itself.
        m.knight->lastChargeTime = -100.0f;
        m.knight->Charge();
        state.ResumeTiming();
        // The only timed call: the charge was started above with the clock stopped, and this is
        // the logic step that makes contact.
        m.knight->UpdateLogic();
        state.PauseTiming();
        stunned += m.Stunned();
        state.ResumeTiming();
    }
    // Averaged per iteration, so it reads as enemies stunned by one contact step.
    state.counters["stunned"] = benchmark::Counter(static_cast<double>(stunned), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChargeContactStepInTheEnemyFront)->Unit(benchmark::kMicrosecond);

void BM_ParryInTheEnemyFront(benchmark::State& state) {
    FightersMatch& m = Match();
    if (!m.swordsman) {
        state.SkipWithError("no swordsman");
        return;
    }
    BattleSimulation::Scope running(*m.battle);
    std::int64_t stunned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Unstun();
        // The time of the last parry and his own stun are both reset, since either could carry
        // over from the iteration before.
        m.swordsman->lastParryTime = -100.0f;
        m.swordsman->timeStunnedTill = 0.0f;
        // Out of the last parry's state, or the next one is refused.
        if (m.swordsman->unitStatus) m.swordsman->unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
        state.ResumeTiming();
        m.swordsman->Parry();
        state.PauseTiming();
        stunned += m.Stunned();
        state.ResumeTiming();
    }
    state.counters["stunned"] = benchmark::Counter(static_cast<double>(stunned), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParryInTheEnemyFront)->Unit(benchmark::kMicrosecond);

// Last: it moves the match on, which the steps above measure standing still.
void BM_LogicFrameOfA2x50Match(benchmark::State& state) {
    FightersMatch& m = Match();
    BattleOutcome out;
    // Nothing is restored between iterations, so the result is an average over a battle that
    // develops, and it depends on how many frames are run.
    for (auto _ : state) benchmark::DoNotOptimize(m.battle->Step(out));
}
BENCHMARK(BM_LogicFrameOfA2x50Match)->Unit(benchmark::kMicrosecond);

}  // namespace
