// One decision step of the unit AIs, per unit: the base AI of the melee kinds and the miner AI,
// on the units of a scripted match that has fielded both armies (the candidate, the leash,
// the attack test and the run; the miners' mine choice, spot and swing). Each step is the
// unit's own: nothing of the match advances between them, so every step decides again on the
// same battlefield. The last benchmark steps every unit AI of a 2 x 100 battle once per pass.
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/kinds/miner/miner_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

using namespace ardenfall;

namespace {

bool IsMelee(UnitType kind) { return kind == UnitType::ZAZEVOVARO || kind == UnitType::RARUZEZE; }

// A match of 40 units a side, run until both sides are out on the field and the miners work.
struct FieldedMatch {
    std::unique_ptr<BattleSimulation> battle;
    std::vector<Unit*> soldiers;
    std::vector<Unit*> miners;
    std::vector<Unit*> all;  // every unit with an AI, both sides

    explicit FieldedMatch(int unitsPerSide = 40) {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 3;
        options.unitsPerSide = unitsPerSide;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        for (int frame = 0; frame < 1100 && battle->Step(out); ++frame) {
        }
        if (unitsPerSide > 40) TopUp(unitsPerSide);
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            for (Unit* u : side->units) {
                if (!u || u->IsDead() || !u->ai) continue;
                all.push_back(u);
                if (dynamic_cast<MinerAi*>(u->ai.get())) miners.push_back(u);
                else if (IsMelee(u->type) && dynamic_cast<UnitAi*>(u->ai.get())) soldiers.push_back(u);
            }
        }
    }

    // The build queues field a few dozen units at most in that time: the rest of each side's
    // army is made the way a side builds one (from the pool, listed, then set up), spread over
    // its half of the field in a fixed pattern of sword fighters, spear bearers and archers.
    void TopUp(int unitsPerSide) {
        BattleSimulation::Scope running(*battle);
        static constexpr UnitType kKinds[] = {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO, UnitType::RARUZEZE,
                                              UnitType::ARCHER};
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            int count = 0;
            for (Unit* u : side->units) count += u && !u->IsDead() && u->IsMilitaryUnit() ? 1 : 0;
            for (int i = 0; count < unitsPerSide; ++i, ++count) {
                engine::Object* object = Unit::CreateUnit(kKinds[i % 4]);
                Unit* u = object ? object->getComponent<Unit>() : nullptr;
                if (!u) break;
                u->team = side;
                u->teamPlayerId = 1;
                u->id = Team::UnitId()++;
                u->stance = Team::Stance::ATTACK;
                const float x = static_cast<float>(-side->direction) * (2.0f + static_cast<float>(i % 25) * 0.9f);
                const float y = -4.6f + static_cast<float>(i / 25 % 4) * 0.6f;
                u->transform().setPosition({x, y, 0.0f});
                side->units.push_back(u);
                side->unitsTeam1.push_back(u);
                u->FaceDirection(static_cast<float>(side->direction));
                u->Init(side);
            }
        }
    }
};

FieldedMatch& Match() {
    static FieldedMatch match;
    return match;
}

FieldedMatch& LargeMatch() {
    static FieldedMatch match(100);
    return match;
}

void StepEach(benchmark::State& state, const std::vector<Unit*>& units, FieldedMatch& m = Match()) {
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

// Every unit AI of both sides of a 2 x 100 battle (sword fighters with their leap, the other
// melee kinds, archers, miners), one pass each iteration.
void BM_AllUnitAisOfALargeBattle(benchmark::State& state) {
    FieldedMatch& m = LargeMatch();
    StepEach(state, m.all, m);
}
BENCHMARK(BM_AllUnitAisOfALargeBattle)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
