// The online profile and the ladder on a real database file in the temp folder:
// - the first access of the profile in a warm process (file in the page cache, the store open),
//   with a player's stored records: every record read, the teams written back in one commit.
//   Target: 3 ms. Baseline of the same run: one commit of one key on the same store.
// - MatchData::Save of that profile, each call timed: p50 and p99 in ms. Targets 1 ms / 3 ms.
// - SettleAccounts over a spread of score pairs, wins and losses. Target: 200 ns a call.
//   Baseline: the one float power the settlement takes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/core/tables/unit_lock_data.h"
#include "bench/progress/bench_stores.h"
#include "engine/core/date_time.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "progress/campaign_data.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "ardenfall-bench-profile"; }

void Forget() {
    MatchData::Reset();
    RankConfig::Reset();
    CampaignData::Reset();
}

// A player some way up the ladder: counters, spells, a co-operative run, claims and progress.
void FillProfile() {
    Forget();
    UnitLockData::InitUnitUnlockData();
    MatchData& p = MatchData::Instance();
    p.fightTimes = 140;
    p.winTimes = 80;
    p.loseTimes = 60;
    p.score = 1430;
    p.maxLevel = 12;
    p.name = "Tarn";
    p.spells = {Item::HEAL, Item::TESLA};
    for (int level = 1; level <= 18; ++level) p.singleRankData["totalTime_NORMAL_" + std::to_string(level)] = 100 + level;
    p.matchDeadlessData.CurrentDay = 6;
    p.matchDeadlessData.units = {{UnitType::ARCHER, UnitType::GIANT, UnitType::MINER}, {3, 40, 0}, {1, 2, 1}};
    p.Save();
    p.SaveDeadEndless();
    RankConfig& rank = RankConfig::Instance();
    rank.getRewardRecord = {60, 120, 180, 240, 300, 400, 500};
    rank.getAchievementRecord[MatchAchievementReward::AchievementType::FIGHT] = {1, 2, 5, 10, 15, 20, 30, 40, 60, 80, 100};
    rank.maxAchievement[MatchAchievementReward::AchievementType::FIGHT] = 140;
    rank.Save();
}

void BM_Profile_FirstAccessWarm(benchmark::State& state) {
    bench_support::BenchStores stores(Folder(), "first_access.db");
    FillProfile();
    Forget();
    MatchData::Instance();  // warms the file and the process
    std::int64_t teams = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Forget();
        state.ResumeTiming();
        teams += static_cast<std::int64_t>(MatchData::Instance().unitTeams.size());
    }
    if (teams != 10 * state.iterations()) state.SkipWithError("the profile did not load its ten teams");
    state.counters["target_ms"] = 3;
    Forget();
}
BENCHMARK(BM_Profile_FirstAccessWarm)->Unit(benchmark::kMillisecond);

void BM_Profile_BaselineOneCommit(benchmark::State& state) {
    bench_support::BenchStores stores(Folder(), "baseline.db");
    std::int32_t n = 0;
    for (auto _ : state) {
        stores.plain->setString("bench", std::to_string(++n));
        if (!GamePrefs::saveAll().ok()) state.SkipWithError("the commit failed");
    }
}
BENCHMARK(BM_Profile_BaselineOneCommit)->Unit(benchmark::kMillisecond);

void BM_Profile_Save(benchmark::State& state) {
    bench_support::BenchStores stores(Folder(), "save.db");
    FillProfile();
    MatchData& p = MatchData::Instance();
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        ++p.fightTimes;
        const auto start = Clock::now();
        p.Save();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (stores.plain->hasUnsavedChanges()) state.SkipWithError("the save did not commit");
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["saves"] = static_cast<double>(ms.size());
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["target_p50_ms"] = 1;
        state.counters["target_p99_ms"] = 3;
    }
    Forget();
}
BENCHMARK(BM_Profile_Save)->Unit(benchmark::kMillisecond);

struct Pair {
    std::int32_t num1, num2, id;
    bool win;
};

std::vector<Pair> Pairs() {
    std::vector<Pair> pairs;
    for (std::int32_t a = 0; a <= 2600; a += 130)
        for (std::int32_t b = 0; b <= 2600; b += 170) pairs.push_back({a, b, (a + b) % 2 ? 1 : -1, (a / 130) % 2 == 0});
    return pairs;
}

void BM_Ladder_SettleAccounts(benchmark::State& state) {
    MatchConfig::instance().gameMode = GameMode::MATCH_PLAYER;
    const RankConfig& rank = RankConfig::Instance();
    const auto pairs = Pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i];
        i = i + 1 == pairs.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(rank.SettleAccounts(p.num1, p.num2, p.id, p.win));
    }
    state.counters["score_pairs"] = static_cast<double>(pairs.size());
    state.counters["target_ns"] = 200;
    RankConfig::Reset();
}
BENCHMARK(BM_Ladder_SettleAccounts);

void BM_Ladder_BaselineFloatPower(benchmark::State& state) {
    const auto pairs = Pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = pairs[i];
        i = i + 1 == pairs.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(std::pow(10.0f, static_cast<float>(p.num1 - p.num2) / -400.0f));
    }
}
BENCHMARK(BM_Ladder_BaselineFloatPower);

}  // namespace
