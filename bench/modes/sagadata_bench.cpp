// The saga keeper's hot questions and its record.
// Targets: the current week of a 400-level saga (GetUnlcokMinLevelidx) at most 10 us; one
// open-level question (LevelIdxIsUnlocked) at most 200 ns; "sagaSaveData" with 400
// completions, 400 gifts and 400 unlocks: its text at most 300 us, reading it at most 500 us,
// a save to the preferences file at most 2 ms at the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reset_registry.h"
#include "modes/saga/missions_controller.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/platform/temp_dir.h"

namespace {

using ardenfall::Difficulty;
using ardenfall::MissionsController;
using ardenfall::MissionsData;
using ardenfall::SagaSaveData;

// A 400-level saga from 6 August 2021, the calendar in its week 149 (index 298).
MissionsController& Saga400() {
    engine::ResetAll();
    MissionsController::clock = [] { return engine::DateTime{2024, 6, 20, 12, 0, 0}; };
    auto data = std::make_shared<MissionsData>();
    data->numLevels = 400;
    MissionsController& m = MissionsController::Instance();
    m.initData(std::move(data));
    return m;
}

SagaSaveData FullRecord() {
    SagaSaveData record;
    for (std::int32_t n = 1; n <= 400; ++n) {
        record.sagaLevelsCompleted.push_back({n, n % 3});
        record.sagaLevelsGiftsGiven.push_back({n, std::to_string(n % 3)});
        record.sagaLevelsUnlocked.push_back({n - 1});
    }
    return record;
}

void BM_Saga_GetUnlcokMinLevelidx_400Levels(benchmark::State& state) {
    MissionsController& m = Saga400();
    std::int32_t week = 0;
    for (auto _ : state) {
        week = m.GetUnlcokMinLevelidx();
        benchmark::DoNotOptimize(week);
    }
    state.counters["week_index"] = week;
    MissionsController::clock = nullptr;
}
BENCHMARK(BM_Saga_GetUnlcokMinLevelidx_400Levels)->Unit(benchmark::kMicrosecond);

// Every index of the map in turn, 400 gem unlocks on record (the slowest answer searches them).
void BM_Saga_LevelIdxIsUnlocked(benchmark::State& state) {
    MissionsController& m = Saga400();
    m.saveData() = FullRecord();
    std::int32_t idx = 0, open = 0;
    for (auto _ : state) {
        const bool yes = m.LevelIdxIsUnlocked(idx);
        benchmark::DoNotOptimize(yes);
        open += yes ? 1 : 0;
        idx = (idx + 1) % 400;
    }
    state.counters["open_share"] = static_cast<double>(open) / static_cast<double>(state.iterations());
    MissionsController::clock = nullptr;
}
BENCHMARK(BM_Saga_LevelIdxIsUnlocked)->Unit(benchmark::kNanosecond);

void BM_SagaSaveData_Text_400x3(benchmark::State& state) {
    const SagaSaveData record = FullRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = record.ToJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SagaSaveData_Text_400x3)->Unit(benchmark::kMicrosecond);

void BM_SagaSaveData_Parse_400x3(benchmark::State& state) {
    const std::string text = FullRecord().ToJson();
    std::size_t entries = 0;
    for (auto _ : state) {
        SagaSaveData record;
        const bool ok = record.FromJson(text);
        benchmark::DoNotOptimize(ok);
        entries = record.sagaLevelsCompleted.size() + record.sagaLevelsGiftsGiven.size() + record.sagaLevelsUnlocked.size();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_SagaSaveData_Parse_400x3)->Unit(benchmark::kMicrosecond);

// One save of the full record to a preferences file (text, write and commit); the counters
// give the 99th percentile and the median of the iterations in microseconds.
void BM_SagaSaveData_Save_400x3(benchmark::State& state) {
    platform_test::TempDir home;
    auto database = platform::PrefsDatabase::open(home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    ardenfall::GamePrefs::setStore(&prefs);
    SagaSaveData record = FullRecord();
    std::vector<double> us;
    bool ok = true;
    for (auto _ : state) {
        // Each save writes a changed record, as a real one does.
        record.sagaLevelsCompleted[us.size() % 400].highestDifficulty ^= 1;
        const auto t0 = std::chrono::steady_clock::now();
        ok = record.Save() && ok;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    ardenfall::GamePrefs::setStore(nullptr);
    if (!ok) state.SkipWithError("a save failed");
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["saves"] = static_cast<double>(us.size());
    }
}
BENCHMARK(BM_SagaSaveData_Save_400x3)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
