// The tournament keeper's ladder and record.
// Targets: drawing a ladder (GenerateTournament, 42 personas, without a store to save to) at
// most 50 us; one save of "tournament" to the preferences file at most 1 ms; reading the
// stored record back at most 300 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/reset_registry.h"
#include "modes/tournament/tournament_data.h"
#include "modes/tournament/tournament_levels.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/modes/tourdata_fixture.h"
#include "tests/platform/temp_dir.h"

namespace {

using ardenfall::Difficulty;
using ardenfall::TournamentData;
namespace tt = ardenfall::tour_test;

// 24 named personas (6 of each tier) and 18 fillers, as the game's content has, and 6 levels.
struct Loaded {
    engine::TemplateRef data;
    std::vector<engine::TemplateRef> personas;
};

Loaded& Load() {
    static Loaded loaded = [] {
        engine::ResetAll();
        ardenfall::RegisterTournamentLevels();
        Loaded l;
        l.data = tt::DataTemplate(6);
        std::vector<tt::Persona> ps;
        for (int i = 0; i < 24; ++i)
            ps.push_back({static_cast<tt::P::Type>(tt::P::GRANDMA + i), static_cast<tt::Tier>(i % 4)});
        for (int i = 0; i < 18; ++i) ps.push_back({static_cast<tt::P::Type>(tt::P::FILLER1 + i), tt::Tier::BOTTOM});
        l.personas = tt::PersonaTemplates(ps);
        return l;
    }();
    TournamentData::ResetSession();
    TournamentData::dataSource = [](const std::string&) { return loaded.data; };
    TournamentData::personalitySource = [](const std::string&) { return loaded.personas; };
    return loaded;
}

void BM_Tournament_GenerateTournament_42Personas(benchmark::State& state) {
    Load();
    ardenfall::GamePrefs::setStore(nullptr);
    TournamentData::LoadNow();
    TournamentData::difficulty = Difficulty::HARD;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        const bool ok = TournamentData::GenerateTournament();
        benchmark::DoNotOptimize(ok);
        drawn += ok ? 1 : 0;
    }
    state.counters["ladders_drawn"] = static_cast<double>(drawn);
    state.counters["entrants"] = static_cast<double>(TournamentData::tournamentTree.empty() ? 0 : TournamentData::tournamentTree.back().size());
}
BENCHMARK(BM_Tournament_GenerateTournament_42Personas)->Unit(benchmark::kMicrosecond);

// One save of the record to a preferences file (text, write and commit); the counters give the
// 99th percentile and the median in microseconds.
void BM_Tournament_Save(benchmark::State& state) {
    Load();
    platform_test::TempDir home;
    auto database = platform::PrefsDatabase::open(home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    ardenfall::GamePrefs::setStore(&prefs);
    TournamentData::LoadNow();
    std::vector<double> us;
    for (auto _ : state) {
        ++TournamentData::crownsNormal;  // each save writes a changed record
        const auto t0 = std::chrono::steady_clock::now();
        TournamentData::Save();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    ardenfall::GamePrefs::setStore(nullptr);
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["saves"] = static_cast<double>(us.size());
    }
}
BENCHMARK(BM_Tournament_Save)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

// Reading the stored record (text from the store, parse, ladder check) once the assets are in.
void BM_Tournament_Load(benchmark::State& state) {
    Load();
    platform_test::TempDir home;
    auto database = platform::PrefsDatabase::open(home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    ardenfall::GamePrefs::setStore(&prefs);
    TournamentData::LoadNow();
    TournamentData::StartTournament(Difficulty::NORMAL);
    const std::size_t bytes = prefs.getString(TournamentData::kKey).size();
    for (auto _ : state) {
        TournamentData::isLoaded = false;
        const bool ok = TournamentData::bLoad();
        benchmark::DoNotOptimize(ok);
    }
    ardenfall::GamePrefs::setStore(nullptr);
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Tournament_Load)->Unit(benchmark::kMicrosecond);

}  // namespace
