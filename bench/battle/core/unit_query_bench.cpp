// Target finding of one logic step: each of 200 units (100 a side) searches the other side
// within its reach, in front only, for up to 4 units. The linear search scans the whole
// side for every asker; the sorted index sorts each side by x once and looks only at the
// units whose x is within reach. Both give the same lists (see the unit query tests).
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

constexpr int kPerSide = 100;
constexpr float kReach = 1.5f;
constexpr std::int32_t kMostHit = 4;

struct Battlefield {
    engine::World world;
    Level::TeamVariables vars;
    Team friendly{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, nullptr, -1, nullptr, &vars, nullptr};
    std::vector<Unit*> askers;

    Battlefield() {
        // Two armies meeting in the middle of a 40-unit field, on the field's depth band.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> depth(-4.7f, -2.3f);
        std::uniform_real_distribution<float> friendlyX(-14.0f, 2.0f), enemyX(-2.0f, 14.0f);
        for (int i = 0; i < kPerSide; ++i) {
            Add(friendly, friendlyX(rng), depth(rng), 1.0f);
            Add(enemy, enemyX(rng), depth(rng), -1.0f);
        }
    }

    void Add(Team& side, float x, float y, float facing) {
        auto& u = world.createObject("u").addComponent<Unit>();
        u.transform().setPosition({x, y, 0});
        u.team = &side;
        u.directionFacing = facing;
        side.units.push_back(&u);
        askers.push_back(&u);
    }
};

Battlefield& Field() {
    static Battlefield field;
    return field;
}

void BM_TargetFindingLinear(benchmark::State& state) {
    Battlefield& f = Field();
    std::size_t found = 0;
    for (auto _ : state) {
        for (Unit* u : f.askers) {
            Team* other = u->team == &f.friendly ? &f.enemy : &f.friendly;
            const auto hits = u->FindTargets(u->Position(), kReach, kMostHit, other, true, false);
            found += hits.size();
            benchmark::DoNotOptimize(hits.data());
        }
    }
    state.counters["askers"] = static_cast<double>(f.askers.size());
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TargetFindingLinear)->Unit(benchmark::kMicrosecond);

// Every asker searches the other side's snapshot; the number of hits found.
std::size_t SearchAll(Battlefield& f, const Unit::TargetIndex& friendlyIndex, const Unit::TargetIndex& enemyIndex,
                      std::vector<Unit*>& hits) {
    std::size_t found = 0;
    for (Unit* u : f.askers) {
        const Unit::TargetIndex& other = u->team == &f.friendly ? enemyIndex : friendlyIndex;
        other.Find(*u, u->Position(), kReach, kMostHit, true, false, hits);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    return found;
}

void BM_TargetFindingSortedIndex(benchmark::State& state) {
    Battlefield& f = Field();
    Unit::TargetIndex friendlyIndex, enemyIndex;
    std::vector<Unit*> hits;
    std::size_t found = 0;
    for (auto _ : state) {
        // One snapshot per side and step; every asker searches it.
        friendlyIndex.Build(&f.friendly);
        enemyIndex.Build(&f.enemy);
        found += SearchAll(f, friendlyIndex, enemyIndex, hits);
    }
    state.counters["askers"] = static_cast<double>(f.askers.size());
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TargetFindingSortedIndex)->Unit(benchmark::kMicrosecond);

// The snapshot alone: both sides re-read, order checked, buckets refilled.
void BM_TargetIndexBuildOnly(benchmark::State& state) {
    Battlefield& f = Field();
    Unit::TargetIndex friendlyIndex, enemyIndex;
    for (auto _ : state) {
        friendlyIndex.Build(&f.friendly);
        enemyIndex.Build(&f.enemy);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TargetIndexBuildOnly)->Unit(benchmark::kMicrosecond);

// The searches alone, over snapshots taken once.
void BM_TargetIndexSearchOnly(benchmark::State& state) {
    Battlefield& f = Field();
    Unit::TargetIndex friendlyIndex, enemyIndex;
    friendlyIndex.Build(&f.friendly);
    enemyIndex.Build(&f.enemy);
    std::vector<Unit*> hits;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SearchAll(f, friendlyIndex, enemyIndex, hits));
    }
}
BENCHMARK(BM_TargetIndexSearchOnly)->Unit(benchmark::kMicrosecond);

// Every unit takes a small step before the search (back and forth, so the field stays
// put), as in a battle: the index repairs its order instead of sorting afresh. The step
// alone is measured below; the search costs the difference.
void Step(Battlefield& f, float dx) {
    for (Unit* u : f.askers) {
        const engine::Vec3 p = u->Position();
        u->transform().setPosition({p.x + dx * u->directionFacing, p.y, p.z});
    }
}

void BM_StepOnly(benchmark::State& state) {
    Battlefield& f = Field();
    float dx = 0.05f;
    for (auto _ : state) {
        Step(f, dx);
        dx = -dx;
    }
}
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);

void BM_TargetFindingSortedIndexAfterStep(benchmark::State& state) {
    Battlefield& f = Field();
    Unit::TargetIndex friendlyIndex, enemyIndex;
    std::vector<Unit*> hits;
    std::size_t found = 0;
    float dx = 0.05f;
    for (auto _ : state) {
        Step(f, dx);
        dx = -dx;
        friendlyIndex.Build(&f.friendly);
        enemyIndex.Build(&f.enemy);
        found += SearchAll(f, friendlyIndex, enemyIndex, hits);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TargetFindingSortedIndexAfterStep)->Unit(benchmark::kMicrosecond);

}  // namespace
