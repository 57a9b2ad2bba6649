// The endless nights. Targets: a night's wave build at most 30 us; counting one undead's
// death at most 5 us (the store is committed in batches, never per kill); the won night's
// save (record, snapshot and slot 11's backup in one commit) at most 3 ms at p99; a headless
// night of 180 s with 100+ undead and about 40 defenders at least 400 times real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "app/root/game_wiring.h"
#include "battle/ports/modes_port.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless/endless_waves.h"
#include "modes/endless_ghouls_controller.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "tests/modes/endlessrun_fixture.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

class Draws final : public EndlessWaves::Draws {
public:
    float Range(float min, float max) override { return min + (max - min) * std::uniform_real_distribution<float>()(rng); }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        return max <= min ? min : std::uniform_int_distribution<std::int32_t>(min, max - 1)(rng);
    }
    std::mt19937 rng{43};
};

std::vector<EndlessWaves::WaveUnit> Table() {
    using enum UnitType;
    return {{ZOMBIE, 5, 0, 60},           {ZOMBIE_RISER, 8, 1, 30},  {ZOMBIE_THROWER, 10, 1, 25},
            {ZOMBIE_RISER_CRAWLER, 7, 2, 30}, {ZOMBIE_RUNNER, 6, 4, 40}, {ZOMBIE_TANK, 25, 6, 10}};
}

// A store on a real file, as the game has it.
struct Store {
    Store()
        : database(platform::PrefsDatabase::open(home.path() / "prefs.db")),
          prefs(std::make_unique<platform::PreferencesStore>(database)) {
        GamePrefs::setStore(prefs.get());
    }
    ~Store() {
        CampaignData::Reset();
        AchievementsData::Reset();
        GamePrefs::setStore(nullptr);
    }
    platform_test::TempDir home;
    std::shared_ptr<platform::PrefsDatabase> database;
    std::unique_ptr<platform::PreferencesStore> prefs;
};

// Rating, kinds and the rating split of one night (night 20: the widest mix), and its spread.
void BM_EndlessNightWaveBuild(benchmark::State& state) {
    Draws draws;
    EndlessWaves waves(draws);
    waves.waveUnits = Table();
    waves.seen = {UnitType::ZOMBIE, UnitType::ZOMBIE_RISER};
    std::size_t undead = 0;
    const std::int32_t day = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const auto wave = waves.StandardWave(waves.GetWaveRating(day), day);
        const auto spread = waves.SpreadWave(wave, 90.0f, 0.0f, false);
        undead += spread.size();
        benchmark::DoNotOptimize(spread.data());
    }
    state.counters["undead_per_wave"] = static_cast<double>(undead) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EndlessNightWaveBuild)->ArgName("night")->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

// The game's own kill hook (the modes port), on a real store; counts the commits it made.
void BM_EndlessKillCount(benchmark::State& state) {
    InstallGameWiring();
    Store store;
    std::int64_t commits = 0;
    platform::PrefsDatabase::afterCommit = [&commits](const std::string&) { ++commits; };
    for (auto _ : state) Modes().CountEndlessZombieKill();
    platform::PrefsDatabase::afterCommit = nullptr;
    state.counters["kills"] = static_cast<double>(EndlessGhoulsData::ZombiesKilled());
    state.counters["commits"] = static_cast<double>(commits);
}
BENCHMARK(BM_EndlessKillCount)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The won night's save, as the level makes it: survivors, gold, statue, the next night (with
// its achievements), the snapshot and slot 11's backup, in one commit on a real file.
void BM_EndlessNightWinSave(benchmark::State& state) {
    Store store;
    EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty::NORMAL);
    EndlessGhoulsController::Units units;
    for (int i = 0; i < 40; ++i) {
        units.units.push_back(i % 3 ? UnitType::ZAZEVOVARO : UnitType::ARCHER);
        units.healthLoss.push_back(static_cast<float>(i));
        units.playerids.push_back(1);
    }
    std::int64_t commits = 0;
    platform::PrefsDatabase::afterCommit = [&commits](const std::string&) { ++commits; };
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            GamePrefs::OneCommit together;
            EndlessGhoulsData::Units(units);
            EndlessGhoulsData::Gold(1234);
            EndlessGhoulsData::StatueHealthLost(55.0f);
            EndlessGhoulsData::CurrentDay(3);
            EndlessGhoulsData::SaveHisWinData();
            EndlessGhoulsData::CommitKills();
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s);
    }
    platform::PrefsDatabase::afterCommit = nullptr;
    std::sort(times.begin(), times.end());
    state.counters["p99_ms"] = times.empty() ? 0.0 : 1000.0 * times[times.size() * 99 / 100];
    state.counters["commits_per_save"] = static_cast<double>(commits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EndlessNightWinSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// One night of the real game, headless, the team AI on the player's side: a late night (many
// undead) with 40 survivors carried in. Game seconds per wall second.
void BM_EndlessHeadlessNight(benchmark::State& state) {
    double gameSeconds = 0.0, wallSeconds = 0.0, undead = 0.0, defenders = 0.0;
    Level::computerPlaysBothSides = true;
    for (auto _ : state) {
        platform_test::TempDir home;
        {
            auto db = platform::PrefsDatabase::open(home.path() / "prefs.db");
            platform::PreferencesStore prefs(db);
            GamePrefs::setStore(&prefs);
            EndlessGhoulsController::Units units;
            for (int i = 0; i < 40; ++i) {
                units.units.push_back(i < 6 ? UnitType::MINER : i % 3 ? UnitType::ZAZEVOVARO : UnitType::ARCHER);
                units.healthLoss.push_back(0.0f);
                units.playerids.push_back(1);
            }
            EndlessGhoulsData::Units(units);
            EndlessGhoulsData::CurrentDay(static_cast<std::int32_t>(state.range(1)));
            EndlessGhoulsData::Gold(3000);
            EndlessGhoulsData::StatueHealthLost(0.0f);
            (void)prefs.save();
            GamePrefs::setStore(nullptr);
        }
        endless_test::Night night(home.path());
        night.play.frameSeconds = static_cast<float>(state.range(0)) / 1000.0f;
        if (!night.Loaded()) {
            state.SkipWithError("the night did not load");
            break;
        }
        defenders += night.FriendlyUnits();
        const float begin = night.play.world.time().time();
        const auto t0 = Clock::now();
        night.PlayOut();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += night.play.world.time().time() - begin;
        undead += night.level().numUnitsToSpawn;
    }
    Level::computerPlaysBothSides = false;
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_night"] = gameSeconds / n;
    state.counters["undead_per_night"] = undead / n;
    state.counters["defenders_at_start"] = defenders / n;
}
BENCHMARK(BM_EndlessHeadlessNight)
    ->ArgNames({"frame_ms", "night"})
    ->Args({100, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
