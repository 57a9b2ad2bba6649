// Reading a large saved record (1 MiB of JSON) into its record type.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/json/record.h"

namespace bench_records {

// Defines a small nested save record, fills it until its JSON reaches 1 MiB, and times reading
// that text back. One benchmark goes all the way to the typed record, the other stops at the JSON
// tree. Both build their input with the same function, so their times can be compared directly.
struct Unit {
    int type = 0;
    int level = 1;
    float health = 100;
    std::string skin;
    std::vector<int> upgrades;
    bool unlocked = false;
};
ARDENFALL_RECORD(Unit, type, level, health, skin, upgrades, unlocked)

struct Team {
    std::string name;
    std::vector<Unit> units;
};
ARDENFALL_RECORD(Team, name, units)

struct TeamSaveData {
    std::vector<Team> teams;
    int version = 1;
};
ARDENFALL_RECORD(TeamSaveData, teams, version)

}  // namespace bench_records

namespace {

std::string oneMegabyteRecord() {
    bench_records::TeamSaveData data;
    // The whole record is written out again before each new team to measure it, which makes the
    // setup slow but keeps it outside the timed loops. The text ends at or just above 1 MiB.
    for (int t = 0; std::string(platform::recordToText(data)).size() < 1024 * 1024; ++t) {
        bench_records::Team team;
        team.name = "队伍 " + std::to_string(t);
        // Values vary with u: unit 99 gets type 31, level 1, health 186.5, a last upgrade of 3,
        // and stays locked.
        for (int u = 0; u < 100; ++u)
            team.units.push_back({u % 68, u % 9 + 1, 87.5f + static_cast<float>(u), "skin_gold_" + std::to_string(u),
                                  {1, 2, 3, u % 4}, u % 2 == 0});
        data.teams.push_back(std::move(team));
    }
    return platform::recordToText(data);
}

void BM_Json_Parse1MiBIntoRecord(benchmark::State& state) {
    const std::string text = oneMegabyteRecord();
    for (auto _ : state) {
        auto record = platform::recordFromText<bench_records::TeamSaveData>(text);
        if (!record.ok()) state.SkipWithError(record.error().c_str());
        benchmark::DoNotOptimize(record);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Json_Parse1MiBIntoRecord)->Unit(benchmark::kMillisecond);

// Baseline: the JSON parse alone, to show what the record step adds.
void BM_Json_Parse1MiBTreeOnly(benchmark::State& state) {
    const std::string text = oneMegabyteRecord();
    for (auto _ : state) {
        auto tree = platform::parseJson(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Json_Parse1MiBTreeOnly)->Unit(benchmark::kMillisecond);

}  // namespace
