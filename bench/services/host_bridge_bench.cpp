// The channel layer's service paths: a host call's round trip to our stand-in over loopback
// (p50/p99 in ms beside the mean), the 17-field channel-state parse, the user record's load
// and its save with the store flush, and report-list membership on 1,000 ids.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tools/host_standin/host_standin.h"

namespace {

using namespace ardenfall;

void BM_HostCallRoundTrip(benchmark::State& state) {
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "bench-token";
    ardenfall_tools::HostStandin standin(o);
    if (!standin.start()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    HostLink link({standin.address(), 2000, platform::Secret("bench-token")});
    // One untimed call first, so that the cost of first contact stays out of the samples.
    link.call("JugeNetState", {0});
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(link.call("JugeNetState", {1}));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        // Whole-number arithmetic on the sorted samples: 2000 calls give index 1980, and a single
        // call gives index 0.
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["calls"] = static_cast<double>(ms.size());
    }
}
BENCHMARK(BM_HostCallRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

void BM_ChannelStateParse17Fields(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    // Seventeen fields split by '#', four of them empty, so the parse also meets fields without a
    // value.
    const std::string text = "oppo#0#1#3#1#31##2##1#1#1#0.99##1##30";
    for (auto _ : state) {
        // Set back before each parse, so that every iteration starts from the same value whatever
        // the last one left. The assignment is inside the timed loop but costs next to nothing.
        QvCallback::MaxonlineVersion = -1;
        QvCallback::ApplyChannelState(text);
        benchmark::DoNotOptimize(QvCallback::FightBackTime);
    }
    QvCallback::Reset();
    spdlog::set_level(spdlog::level::info);
}
BENCHMARK(BM_ChannelStateParse17Fields)->Unit(benchmark::kNanosecond);

class RecordStore {
public:
    // The process id in the file name keeps two benchmark processes from sharing a database. The
    // store is installed before Load and Save, which work through it, and the closing Save puts a
    // record on disk for later loads to find.
    RecordStore() : file_(std::filesystem::temp_directory_path() / ("bench_user_data_" + std::to_string(::getpid()) + ".db")) {
        prefs_ = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        GamePrefs::setStore(prefs_.get());
        UserData::Reset();
        UserData::Load();
        UserData::Save();
    }
    ~RecordStore() {
        // The global pointer is withdrawn before the store it points to is freed, and the database
        // is closed before its files are removed.
        GamePrefs::setStore(nullptr);
        prefs_.reset();
        UserData::Reset();
        // SQLite may leave a write-ahead log and a shared-memory file beside the database.
        // Removing a file that does not exist is not an error here.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }

private:
    std::filesystem::path file_;
    std::unique_ptr<platform::PreferencesStore> prefs_;
};

void BM_UserDataLoad28Keys(benchmark::State& state) {
    RecordStore store;
    for (auto _ : state) {
        // The reset is timed along with the load; it clears the values in memory, so that each
        // load has to fill them again.
        UserData::Reset();
        benchmark::DoNotOptimize(UserData::LoadQvcallKey());
    }
    state.counters["keys"] = 28;
}
BENCHMARK(BM_UserDataLoad28Keys)->Unit(benchmark::kMicrosecond);

void BM_UserDataSaveWithFlush(benchmark::State& state) {
    RecordStore store;
    std::vector<double> ms;
    for (auto _ : state) {
        // Changes one value per round, so that no save writes a record identical to the last.
        ++UserData::BattlePoints;
        const auto t0 = std::chrono::steady_clock::now();
        UserData::Save();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["p50_ms"] = ms[ms.size() / 2];
}
BENCHMARK(BM_UserDataSaveWithFlush)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_ReportListMembership1000Ids(benchmark::State& state) {
    std::string list;
    // Builds the list through AddReportId, so the search runs on the format the game itself
    // writes: ids 20000 to 20999 in ascending order, which puts 20999 at the end.
    for (int id = 20000; id < 21000; ++id) UserData::AddReportId(list, id);
    int id = 20999;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UserData::HasReportId(list, id));
        id = id == 20999 ? 30000 : 20999;  // the last id and one that is absent: whole-list searches
    }
    state.counters["ids"] = 1000;
}
BENCHMARK(BM_ReportListMembership1000Ids)->Unit(benchmark::kNanosecond);

}  // namespace
