// Mage costs in a match of 50 foot units a side with a mage at each front: one blast on its own
// (the walk over the enemy list, three pushes, stuns and hits, the barricade pass), and a whole
// logic frame with both mages blasting in it against the same frame without.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/dorururu/dorururu.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

using namespace ardenfall;

namespace {

struct MageMatch {
    std::unique_ptr<BattleSimulation> battle;
    std::vector<Dorururu*> mages;
    std::vector<Unit*> foot;

    MageMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 7;
        options.unitsPerSide = 50;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        for (int frame = 0; frame < 20 && battle->Step(out); ++frame) {
        }
        BattleSimulation::Scope running(*battle);
        const UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            const float dir = static_cast<float>(side->direction);
            for (int i = 0; i < 51; ++i) {
                const UnitType kind = i == 50 ? UnitType::DORURURU : kinds[i % 3];
                engine::Object* object = Unit::CreateUnit(kind);
                Unit* unit = object ? object->getComponent<Unit>() : nullptr;
                if (!unit) continue;
                unit->team = side;
                unit->teamPlayerId = 1;
                unit->id = Team::UnitId()++;
                unit->stance = side->stance;
                // The mage stands 1.5 units behind its front, within reach of the enemy's front rows.
                const float x = i == 50 ? dir * -3.0f : dir * (-1.5f - static_cast<float>(i % 10) * 0.8f);
                unit->transform().setPosition({x, -3.5f + static_cast<float>(i / 10) * 0.4f, 0.0f});
                if (unit->analogPhysics) unit->analogPhysics->SyncPositionToPhysics();
                side->units.push_back(unit);
                side->unitsTeam1.push_back(unit);
                unit->FaceDirection(dir);
                unit->Init(side);
                if (auto* mage = dynamic_cast<Dorururu*>(unit)) mages.push_back(mage);
                else foot.push_back(unit);
            }
        }
    }

    // Everyone back on their feet at full health, both blasts ready.
    void Refresh() {
        BattleSimulation::Scope running(*battle);
        for (Unit* u : foot) {
            u->health = u->MaxHealth();
            u->timeStunnedTill = 0.0f;
        }
        for (Dorururu* m : mages) m->lastStunCast = MatchHandle::time() - 100.0f;
    }
};

MageMatch& Match() {
    static MageMatch match;
    return match;
}

void BM_MageBlastFiftyASide(benchmark::State& state) {
    MageMatch& match = Match();
    BattleSimulation::Scope running(*match.battle);
    Dorururu* mage = match.mages.empty() ? nullptr : match.mages.front();
    if (!mage) {
        state.SkipWithError("no mage in the pool");
        return;
    }
    std::int64_t struck = 0;
    for (auto _ : state) {
        state.PauseTiming();
        match.Refresh();
        state.ResumeTiming();
        mage->StunOpponents();
        struck += static_cast<std::int64_t>(mage->unitsToDamage.size());
    }
    state.counters["struck_per_blast"] = static_cast<double>(struck) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MageBlastFiftyASide)->Unit(benchmark::kMicrosecond);

// range(0): 1 adds both mages' blasts to every frame; 0 is the same frame without.
void BM_MatchFrameFiftyASideMagesBlasting(benchmark::State& state) {
    MageMatch& match = Match();
    const bool blasting = state.range(0) != 0;
    BattleOutcome out;
    for (auto _ : state) {
        state.PauseTiming();
        match.Refresh();
        state.ResumeTiming();
        if (blasting) {
            BattleSimulation::Scope running(*match.battle);
            for (Dorururu* m : match.mages) m->StunOpponents();
        }
        benchmark::DoNotOptimize(match.battle->Step(out));
    }
}
BENCHMARK(BM_MatchFrameFiftyASideMagesBlasting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
