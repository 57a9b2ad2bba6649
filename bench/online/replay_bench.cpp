// The replays of online matches: keeping a ten-minute record (its text, its index entry and
// the commit of both), loading a full index of 50 entries from the store, and playing a
// recorded match back without a screen. Targets: 60 ms a save, 5 ms a load, playback at
// 1,000 times the match's own time or faster.
//
// The saved record is as busy as the relay's load test: both players command twice a second
// and each sends a burst of ten every ten seconds, 3,600 commands over 12,000 logic frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/fight_back_list.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "platform/prefs/preferences_store.h"

namespace {

using namespace ardenfall;

constexpr int kTenMinutes = 20 * 60 * 10;  // logic frames

// A preferences store over a fresh database file, used as the replays' store while it lives.
struct ReplayStore {
    std::filesystem::path file;
    std::unique_ptr<platform::PreferencesStore> prefs;

    explicit ReplayStore(const std::string& name) {
        const auto folder = std::filesystem::temp_directory_path() / "ardenfall-replay-bench";
        std::filesystem::create_directories(folder);
        file = folder / name;
        Remove();
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        FightBack::store = prefs.get();
        FightBackList::Forget();
    }
    ~ReplayStore() {
        FightBackList::Forget();
        FightBack::store = nullptr;
        prefs.reset();
        Remove();
    }
    ReplayStore(const ReplayStore&) = delete;
    ReplayStore& operator=(const ReplayStore&) = delete;

    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
};

std::string Command(int team, int unitType) {
    return R"({"HandType":0,"unitType":)" + std::to_string(unitType) + R"(,"Team":)" + std::to_string(team) +
           R"(,"teamPlayerId":1,"playerid":")" + (team == 1 ? "a" : "b") + R"("})";
}

// Ten minutes of two busy players; `commands` counts the texts it holds.
FightBack BusyTenMinutes(int& commands) {
    FightBack record;
    record.map = 1;
    record.gameTime = 600;
    record.p1 = {{"name", "Aldric"}, {"elo", 903}};
    record.p2 = {{"name", "Brenna"}, {"elo", 496}};
    commands = 0;
    for (int frame = 1; frame <= kTenMinutes; ++frame) {
        std::vector<std::string> texts;
        // Two a second each: one player every fifth frame, the two taking turns.
        if (frame % 5 == 0) texts.push_back(Command((frame / 5) % 2 == 0 ? 1 : -1, frame % 7));
        // A burst of ten from each every ten seconds.
        if (frame % 200 == 0) {
            for (int i = 0; i < 20; ++i) texts.push_back(Command(i % 2 == 0 ? 1 : -1, i % 7));
        }
        if (!texts.empty()) {
            commands += static_cast<int>(texts.size());
            record.AddData(frame, texts);
        }
    }
    return record;
}

void BM_ReplaySaveOfTenMinutes(benchmark::State& state) {
    ReplayStore store("save.db");
    int commands = 0;
    const FightBack busy = BusyTenMinutes(commands);
    const double bytes = static_cast<double>(busy.ToText().size());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FightBack record = busy;
        record.id = "bench" + std::to_string(++n);
        state.ResumeTiming();
        record.SaveData();
    }
    if (FightBackList::fightBacks.empty()) state.SkipWithError("no replay was kept");
    state.SetItemsProcessed(state.iterations());
    state.counters["record_bytes"] = bytes;
    state.counters["commands"] = commands;
    state.counters["index_entries"] = static_cast<double>(FightBackList::fightBacks.size());
    state.SetLabel("saves of a 10-minute record (text + index + commit; index full at 50)");
}
BENCHMARK(BM_ReplaySaveOfTenMinutes)->Unit(benchmark::kMillisecond);

void BM_ReplayIndexLoadOfFifty(benchmark::State& state) {
    ReplayStore store("index.db");
    int commands = 0;
    FightBack busy = BusyTenMinutes(commands);
    for (int i = 0; i < static_cast<int>(FightBackList::kMaxKept); ++i) {
        FightBack record = busy;
        record.id = "kept" + std::to_string(i);
        record.SaveData();
    }
    for (auto _ : state) {
        FightBackList::Forget();
        FightBackList::LoadData();
        benchmark::DoNotOptimize(FightBackList::fightBacks.data());
    }
    if (FightBackList::fightBacks.size() != FightBackList::kMaxKept) state.SkipWithError("the index did not hold 50");
    state.SetItemsProcessed(state.iterations());
    state.counters["entries"] = static_cast<double>(FightBackList::fightBacks.size());
    state.SetLabel("loads of the replay index from the store");
}
BENCHMARK(BM_ReplayIndexLoadOfFifty)->Unit(benchmark::kMicrosecond);

BattleSimulation::Options Match(std::uint32_t seed) {
    BattleSimulation::Options options;
    options.match = true;
    options.seed = seed;
    options.unitsPerSide = 12;
    options.hashFrames = false;
    options.physicsScene = true;
    return options;
}

// The scripted sides bring a plain statue down in about four minutes; statues of kHardy times
// the health hold for the ten minutes the playback is measured over.
std::unique_ptr<BattleSimulation> LongMatch(std::uint32_t seed) {
    constexpr float kHardy = 200.0f;
    auto battle = std::make_unique<BattleSimulation>(Match(seed));
    BattleSimulation::Scope running(*battle);
    for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
        side->statue->maxHealth = kHardy * BattleSimulation::kStatueHealth;
        side->statue->SetHealth(kHardy * BattleSimulation::kStatueHealth);
    }
    return battle;
}

// A scripted match of ten minutes is recorded once; each iteration plays its record
// on a fresh battle set up alike, as fast as the loop goes (the replay level's loop, at a
// speed that leaves no rendered frame short of logic frames). The played match must end
// on the recorded one's logic frame.
void BM_ReplayHeadlessPlaybackOfTenMinutes(benchmark::State& state) {
    constexpr std::uint32_t kSeed = 5;
    FightBack record;
    int recordedFrames = 0;
    {
        auto original = LongMatch(kSeed);
        BattleSimulation::Scope running(*original);
        recordedFrames = original->Run(kTenMinutes).frames;
        MatchManager& mm = MatchManager::instance();
        if (!mm.fightBack) {
            state.SkipWithError("the match kept no record");
            return;
        }
        record = *mm.fightBack;
    }
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = LongMatch(kSeed);
        battle->script.commands.clear();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const BattleOutcome out = battle->Replay(record, 100000.0f, kTenMinutes);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (out.frames != recordedFrames) state.SkipWithError("the playback ended elsewhere than the match");
        simulated += out.seconds;
        wall += std::chrono::duration<double>(t1 - t0).count();
        battle.reset();
        state.ResumeTiming();
    }
    state.counters["match_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["match_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["logic_frames"] = recordedFrames;
    state.SetLabel("playbacks of a recorded match (match seconds per wall second)");
}
BENCHMARK(BM_ReplayHeadlessPlaybackOfTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
