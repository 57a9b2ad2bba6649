// Giant costs in a match of 2 x 50 foot units: the logic of one whole earthquake (the cast and
// all five timed points striking the enemy front) and of one ground blow, each the extra a
// giant adds to the logic frames it strikes in.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/giant/giant.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

using namespace ardenfall;

namespace {

// Both benchmarks share one match, built by the first call of Match and not stepped again
// afterwards, so the armies are not moved on by logic frames between strikes. Each iteration heals
// the enemy side with the clock stopped and then lets the giant strike once. For the quake, the
// cast leaves its timed points in the match manager's list, and the benchmark runs them itself
// instead of waiting for the frames they are due in.
struct GiantMatch {
    std::unique_ptr<BattleSimulation> battle;
    Giant* giant = nullptr;

    GiantMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 9;
        options.unitsPerSide = 50;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        for (int frame = 0; frame < 20 && battle->Step(out); ++frame) {
        }
        BattleSimulation::Scope running(*battle);
        const UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            for (int i = 0; i < 50; ++i) {
                Unit* unit = Make(kinds[i % 3], *side);
                if (!unit) continue;
                // The front ranks stand 1 to 8 units ahead of the giant.
                const float x = static_cast<float>(side->direction) * (-1.0f - static_cast<float>(i % 10) * 0.8f);
                Place(*unit, {x, -3.5f + static_cast<float>(i / 10) * 0.2f, 0.0f});
            }
        }
        // The pointer stays null if no giant could be created or the unit is of another class, and
        // both benchmarks check for that before they start.
        if (Unit* g = Make(UnitType::GIANT, *battle->friendly)) {
            Place(*g, {0.0f, -3.2f, 0.0f});
            giant = dynamic_cast<Giant*>(g);
        }
    }

    // On failure the side is left untouched. On success the unit is already in both of its side's
    // lists, but it still needs Place, which positions and initialises it.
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
    // Needs the team that Make has set. Position, physics sync and facing come before Init, so
    // Init finds the unit where it is going to stand.
    static void Place(Unit& unit, engine::Vec3 at) {
        unit.transform().setPosition(at);
        if (unit.analogPhysics) unit.analogPhysics->SyncPositionToPhysics();
        unit.FaceDirection(static_cast<float>(unit.team->direction));
        unit.Init(unit.team);
    }

    // Everyone whole again and standing, so every iteration strikes the same front.
    void Heal() {
        // Only the enemy side is restored, as it is the one being struck. Clearing the force keeps
        // the push of one strike from adding to the next; positions are not reset.
        for (Unit* u : battle->enemy->units) {
            if (!u) continue;
            u->health = u->MaxHealth();
            u->timeStunnedTill = 0.0f;
            if (u->analogPhysics) u->analogPhysics->force = {};
        }
    }
};

GiantMatch& Match() {
    static GiantMatch match;
    return match;
}

void BM_QuakeInA2x50Match(benchmark::State& state) {
    GiantMatch& m = Match();
    if (!m.giant) {
        state.SkipWithError("no giant");
        return;
    }
    BattleSimulation::Scope running(*m.battle);
    // A reference to the manager's own list, fetched while the scope is held: clearing it here
    // clears the match's pending actions.
    auto& timed = MatchManager::instance().invokMatches;
    std::int64_t struck = 0;
    for (auto _ : state) {
        state.PauseTiming();
        m.Heal();
        // Leaves only this cast's points in the list; older entries would otherwise run, and be
        // timed, along with them.
        timed.clear();
        state.ResumeTiming();
        m.giant->CastEarthQuake(1.0f, FixedPoint::VInt3(m.giant->Position()));
        // The five points as their logic frames would run them.
        for (auto& entry : timed) entry.action();
        state.PauseTiming();
        // Read before the clear. The set has to be emptied each time, or the giant would start the
        // next quake with these targets still noted as hit.
        struck += static_cast<std::int64_t>(m.giant->targetsHit.size());
        m.giant->targetsHit.clear();
        state.ResumeTiming();
    }
    // The actions have been run but are still listed; dropping them keeps a later frame from
    // running them again.
    timed.clear();
    // The library divides the sum by the iterations: 600 struck over 20 quakes shows as 30.
    state.counters["struck_per_quake"] = benchmark::Counter(static_cast<double>(struck), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuakeInA2x50Match)->Unit(benchmark::kMicrosecond);

void BM_GroundBlowInA2x50Match(benchmark::State& state) {
    GiantMatch& m = Match();
    if (!m.giant) {
        state.SkipWithError("no giant");
        return;
    }
    BattleSimulation::Scope running(*m.battle);
    for (auto _ : state) {
        state.PauseTiming();
        m.Heal();
        // Set anew for every blow and outside the timing, so that each HitWithDamage starts from
        // the same attack state.
        m.giant->unitStatus->SetState(UnitStatus::ATTACK, "Giant-Attack", 99999, 0, false, 99999, nullptr, 1.0f, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.giant->HitWithDamage(1.0f, DamageType::NORMAL));
    }
}
BENCHMARK(BM_GroundBlowInA2x50Match)->Unit(benchmark::kMicrosecond);

}  // namespace
