// Saving preferences: one large record, and many small values in one save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/prefs/preferences_store.h"

namespace {

// Times the preference store with one 100 KiB string per save, with 10,000 small integers per
// save, and with the same integers never saved. Each benchmark opens a database under its own file
// name, cleared beforehand, so no run starts with values from an earlier one.
std::filesystem::path freshFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "ardenfall-bench";
    std::filesystem::create_directories(dir);
    auto file = dir / name;
    // SQLite keeps its write-ahead log and shared index beside the database under these suffixes,
    // so they must go together with it. Removing a file that does not exist is not an error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    return file;
}

void BM_Prefs_Save100KiBRecord(benchmark::State& state) {
    platform::PreferencesStore store(platform::PrefsDatabase::open(freshFile("save100k.db")));
    std::string record(100 * 1024, 'r');
    int n = 0;
    for (auto _ : state) {
        // The flip turns an 'r' into an 's', and back again once n has gone round all 102,400
        // positions.
        record[static_cast<std::size_t>(n++) % record.size()] ^= 1;  // a real change each time
        store.setString("campaign0", record);
        auto saved = store.save();
        if (!saved.ok()) state.SkipWithError(saved.error().c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(record.size()));
}
BENCHMARK(BM_Prefs_Save100KiBRecord)->Unit(benchmark::kMillisecond);

void BM_Prefs_10000SmallSetsThenOneSave(benchmark::State& state) {
    platform::PreferencesStore store(platform::PrefsDatabase::open(freshFile("sets.db")));
    int round = 0;
    for (auto _ : state) {
        // Raising the round shifts every value: key 5 holds 6 after the first round and 7 after
        // the second.
        ++round;
        for (int i = 0; i < 10000; ++i) store.setInt("EndlessDeadDiscovered_" + std::to_string(i), round + i);
        auto saved = store.save();
        if (!saved.ok()) state.SkipWithError(saved.error().c_str());
    }
}
BENCHMARK(BM_Prefs_10000SmallSetsThenOneSave)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Baseline for the one above: the sets alone, without the save.
void BM_Prefs_10000SmallSetsOnly(benchmark::State& state) {
    platform::PreferencesStore store(platform::PrefsDatabase::open(freshFile("setsonly.db")));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 10000; ++i) store.setInt("EndlessDeadDiscovered_" + std::to_string(i), round + i);
    }
}
BENCHMARK(BM_Prefs_10000SmallSetsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
