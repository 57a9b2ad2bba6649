// The campaign's scripted battles and the whole campaign, headless, the computer on the
// player's side and the lessons played as the tests' player plays them.
// Targets: each scripted level runs at least 300 times faster than real time; the whole
// campaign, Level1 to the end-of-campaign screen through the menus, takes at most 60 s of wall
// time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/control/level.h"
#include "modes/campaign/rodurivu_tutorial_level.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/modes/campaign_run.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

struct Session {
    Session() : database(platform::PrefsDatabase::open(play.home.path() / "prefs.db")), prefs(database) {
        play.frameSeconds = 0.1f;
        prefs.setInt(Tutorial::kSeenKey, 1);
        (void)prefs.save();
    }
    ~Session() {
        Level::computerPlaysBothSides = false;
        Tutorial::friendlyAiAfterFinish = false;
        GamePrefs::setStore(nullptr);
    }
    campaign_run::Run MakeRun() {
        return campaign_run::Run({[this]() -> engine::World& { return play.world; }, [this] { play.Frame(); },
                                  [this](const engine::ui::Widget& w) { play.Clicked(w); },
                                  [](const std::string&) {}, play.frameSeconds});
    }
    play_test::PlayedBattle play;
    std::shared_ptr<platform::PrefsDatabase> database;
    platform::PreferencesStore prefs;
};

const char* const kScripted[] = {"Level5", "Level7", "Level10", "RodurivuTutorial"};

// One scripted level from its Fight button to its win (the archer lesson: to its leaving,
// by its skip button); the counter is game seconds per wall second.
void BM_ScriptedCampaignLevelHeadless(benchmark::State& state) {
    const std::string level = kScripted[state.range(0)];
    state.SetLabel(level);
    double gameSeconds = 0.0, wallSeconds = 0.0;
    for (auto _ : state) {
        Session s;
        Level::computerPlaysBothSides = true;
        s.play.Start(level, s.play.home.path().string(), &s.prefs);
        campaign_run::Run run = s.MakeRun();
        const float begin = s.play.world.time().time();
        const auto t0 = Clock::now();
        bool done = false;
        if (level == "RodurivuTutorial") {
            done = run.Loaded([] { return GameController::Instance && GameController::Instance->inited(); });
            auto* lesson = dynamic_cast<RodurivuTutorial*>(Level::Instance);
            done = done && lesson && run.Until([&] {
                if (Hud::Instance && Hud::Instance->skipTutorialButton &&
                    Hud::Instance->skipTutorialButton->activeInHierarchy())
                    lesson->SkipTutorial();
                return lesson->HasLeft();
            }, 60.0f);
        } else {
            done = run.Battle();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!done) {
            state.SkipWithError((level + ": " + (run.failures.empty() ? "did not end" : run.failures.front())).c_str());
            return;
        }
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += s.play.world.time().time() - begin;
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScriptedCampaignLevelHeadless)
    ->ArgName("level")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Level1 to "EndOfGame": every battle, victory panel, armory, shop and map between them.
void BM_WholeCampaignHeadless(benchmark::State& state) {
    for (auto _ : state) {
        Session s;
        Tutorial::friendlyAiAfterFinish = true;
        s.play.Start("Level1", s.play.home.path().string(), &s.prefs);
        campaign_run::Run run = s.MakeRun();
        const auto t0 = Clock::now();
        const bool through = run.ToTheEnd();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!through) {
            state.SkipWithError(run.failures.empty() ? "the campaign did not end" : run.failures.front().c_str());
            return;
        }
        state.SetIterationTime(wall);
        double game = 0.0;
        for (const campaign_run::Played& p : run.played) game += p.gameSeconds;
        state.counters["battles"] = static_cast<double>(run.played.size());
        state.counters["battle_game_s"] = game;
        state.counters["wall_s"] = wall;
    }
}
BENCHMARK(BM_WholeCampaignHeadless)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
