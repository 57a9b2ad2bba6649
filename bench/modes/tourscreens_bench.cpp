// The tournament hub's screens.
// Targets: opening "Tournament" (the scene loaded and its first frame, the menu's start-up
// included) takes at most 250 ms; filling the ladder's 31 cards at most 1 ms; one frame of
// the ladder's logic at most 0.1 ms and a rendered ladder frame at most 6 ms; building the
// contestant list of 24 items at most 15 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/headless_driver.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget_reader.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tournament/contestant_list_menu.h"
#include "modes/screens/tournament/register_tournament_screens.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "modes/screens/tournament/tournament_menu.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/modes/tournament_screens_fixture.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

// The scene on a record of the tests' own, the ladder up in the quarter-finals.
struct Hub {
    engine::World world;
    engine::HeadlessDriver driver{world};
    std::int64_t now = tournament_test::kNow;
    tournament_test::Record record;
    Hub() {
        world.makeCurrent();
        engine::ui::registerUiComponents();
        engine::registerAnimationComponents();
        RegisterTournamentScreens();
        record.Install(now);
        tournament_test::Record::SetState(TournamentData::STATE::IN_PROGRESS, 3);
        LoadingScreen::previousLevel = "Game";  // back from a round: the ladder
    }
    ~Hub() { record.Uninstall(); }
    bool Open() {
        if (!tournament_test::LoadShippedScene(world)) return false;
        driver.run(1);
        return !world.findObjectsOfType<TournamentMenu>().empty();
    }
    template <class T>
    T* Find() {
        auto all = world.findObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
};

// The hub through the game's own scene loading, from the main menu.
void BM_TourScreens_OpenTournament(benchmark::State& state) {
    play_test::PlayedBattle play;
    play.Start("");
    const auto active = [&] { return play.world.scenes().activeScene().name(); };
    if (!play.RunUntilLoaded([&] { return active() == "MainMenu"; }, 3000)) {
        state.SkipWithError("no main menu");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MenuSceneChange::Load("MainMenu", false);
        play.RunUntilLoaded([&] { return active() == "MainMenu"; }, 600);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        MenuSceneChange::Load(TournamentMenu::kScene, false);
        const bool opened = play.RunUntilLoaded(
            [&] {
                ++frames;
                return active() == TournamentMenu::kScene && !play.world.findObjectsOfType<TournamentMenu>().empty();
            },
            600);
        play.Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!opened) {
            state.SkipWithError("the menu did not open");
            return;
        }
    }
    state.counters["frames_per_open"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["menus_opened"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_TourScreens_OpenTournament)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TourScreens_FillLadder31Cards(benchmark::State& state) {
    Hub hub;
    TournamentLadder* ladder = hub.Open() ? hub.Find<TournamentLadder>() : nullptr;
    if (!ladder || ladder->cards.size() != 31) {
        state.SkipWithError("no ladder of 31 cards");
        return;
    }
    for (auto _ : state) {
        ladder->FillTournamentLadder();
        benchmark::DoNotOptimize(ladder->playerCard);
    }
    state.counters["cards"] = static_cast<double>(ladder->cards.size());
}
BENCHMARK(BM_TourScreens_FillLadder31Cards)->Unit(benchmark::kMicrosecond);

// The opening's glide and the cards' easing: the ladder's own per-frame work, no drawing.
void BM_TourScreens_LadderFrameLogic(benchmark::State& state) {
    Hub hub;
    TournamentLadder* ladder = hub.Open() ? hub.Find<TournamentLadder>() : nullptr;
    if (!ladder) {
        state.SkipWithError("no ladder");
        return;
    }
    hub.driver.runFor(3.3f);  // the highlight is easing in
    for (auto _ : state) ladder->update();
    state.counters["cards"] = static_cast<double>(ladder->cards.size());
}
BENCHMARK(BM_TourScreens_LadderFrameLogic)->Unit(benchmark::kMicrosecond);

// The game's own frame with the ladder up (every component, the layout and the software
// renderer); argument 0 leaves the rasteriser out.
void BM_TourScreens_LadderFrameRendered(benchmark::State& state) {
    play_test::PlayedBattle play;
    play.Start("");
    const auto active = [&] { return play.world.scenes().activeScene().name(); };
    if (!play.RunUntilLoaded([&] { return active() == "MainMenu"; }, 3000)) {
        state.SkipWithError("no main menu");
        return;
    }
    std::int64_t now = tournament_test::kNow;
    tournament_test::Record record;
    record.Install(now);
    tournament_test::Record::SetState(TournamentData::STATE::IN_PROGRESS, 3);
    MenuSceneChange::Load(TournamentMenu::kScene, false);
    if (!play.RunUntilLoaded([&] { return active() == TournamentMenu::kScene; }, 600)) {
        state.SkipWithError("no tournament hub");
        return;
    }
    for (int i = 0; i < 5; ++i) play.Frame();
    auto menus = play.world.findObjectsOfType<TournamentMenu>();
    if (menus.empty()) {
        state.SkipWithError("no tournament menu");
        return;
    }
    menus.front()->ShowLadderScreen();
    play.device.setRasterize(state.range(0) != 0);
    for (int i = 0; i < 5 * 60; ++i) play.Frame();  // past the opening
    auto ladders = play.world.findObjectsOfType<TournamentLadder>();
    for (auto _ : state) play.Frame();
    state.counters["frames"] = static_cast<double>(state.iterations());
    state.counters["cards_filled"] =
        ladders.empty() || !ladders.front()->playerCard ? 0.0 : static_cast<double>(ladders.front()->cards.size());
    record.Uninstall();
}
BENCHMARK(BM_TourScreens_LadderFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(1)->Arg(0);

void BM_TourScreens_ContestantList24Items(benchmark::State& state) {
    Hub hub;
    // Up to 24 named personas: the record's twelve and twelve more of the remaining kinds.
    std::vector<std::unique_ptr<Personality>> more;
    for (int t = Personality::GRANDMA; t <= Personality::HACKER; ++t) {
        const auto type = static_cast<Personality::Type>(t);
        if (hub.record.asset.personalities.count(type)) continue;
        auto p = std::make_unique<Personality>();
        p->type = type;
        p->name = Personality::TypeName(type);
        p->rating = static_cast<float>(t % 7);
        hub.record.asset.personalities[type] = p.get();
        more.push_back(std::move(p));
    }
    if (!hub.Open()) {
        state.SkipWithError("no scene");
        return;
    }
    auto* list = hub.Find<ContestantListMenu>();
    if (!list) {
        state.SkipWithError("no contestant list");
        return;
    }
    for (auto _ : state) {
        // A fresh list each time: the items are made, not reused.
        state.PauseTiming();
        hub.Open();
        list = hub.Find<ContestantListMenu>();
        state.ResumeTiming();
        // Opening the panel builds it, as the board's button does.
        list->gameObject().setActive(true);
    }
    state.counters["items"] = static_cast<double>(list->items.size());
}
BENCHMARK(BM_TourScreens_ContestantList24Items)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
