// The endless nights' screens and battle widgets.
// Targets: opening "EndlessGhoulsPlay" (the scene loaded and its first frame, the menu's
// start-up included) takes at most 200 ms; one alert check over 150 enemy units takes at
// most 20 us; filling the survivors rows takes at most 50 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "frontend/menu_scene_change.h"
#include "frontend/play_menu.h"
#include "modes/endless/endless_alerts.h"
#include "modes/screens/endless/endless_ghouls_menu.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/play_fixture.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

// The menu through the game's own scene loading, from the main menu, for a returning player.
void BM_EndlessMenu_OpenEndlessGhoulsPlay(benchmark::State& state) {
    // Owns the temporary home folder that the database is opened in. Locals go in reverse order,
    // so prefs and the database are gone before the folder is.
    play_test::PlayedBattle play;
    auto database = platform::PrefsDatabase::open(play.home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    // Written before Start, so the intro already counts as seen when the game first gets this
    // store.
    prefs.setInt(PlayMenu::kEndlessIntroSeenKey, 1);
    play.Start("", play.home.path().string(), &prefs);
    if (!play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, 600)) {
        state.SkipWithError("no main menu");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        // Back to the main menu between openings, outside the measure.
        state.PauseTiming();
        MenuSceneChange::Load("MainMenu", false);
        play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, 600);
        state.ResumeTiming();
        // With UseManualTime the reported figure is only what SetIterationTime receives, so taking
        // t0 here is what keeps the way back to the main menu out of it.
        const auto t0 = Clock::now();
        MenuSceneChange::Load(EndlessGhoulsMenu::kScene, false);
        const bool opened = play.RunUntilLoaded(
            [&] {
                // Raised each time the condition is checked, so frames_per_open is the mean number
                // of checks per opening: 30 checks over 10 openings give 3. The extra Frame()
                // below is not in it.
                ++frames;
                // The active scene's name alone does not end the wait; a menu object must also
                // exist in the world.
                return play.world.scenes().activeScene().name() == EndlessGhoulsMenu::kScene &&
                       !play.world.findObjectsOfType<EndlessGhoulsMenu>().empty();
            },
            600);
        // Still inside the measured time, so that the opened scene's first frame is paid for here.
        play.Frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!opened) {
            state.SkipWithError("the menu did not open");
            return;
        }
    }
    state.counters["frames_per_open"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["menus_opened"] = static_cast<double>(state.iterations());
    // The store is a local of this function, so the global pointer is cleared before prefs is
    // destroyed.
    GamePrefs::setStore(nullptr);
}
BENCHMARK(BM_EndlessMenu_OpenEndlessGhoulsPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A bare world with two teams and no game around it. Member order matters: the teams hold pointers
// to vars and to objects of the world, so they are declared last and destroyed first.
struct Night {
    engine::World world;
    TeamVariables vars;
    engine::Object* wall = nullptr;
    std::unique_ptr<Team> enemy, friendly;
    Night() {
        world.makeCurrent();
        wall = &world.createObject("wall");
        wall->transform().setPosition({10, 0, 0});
        enemy = std::make_unique<Team>(nullptr, wall, -1, nullptr, &vars, nullptr);
        friendly = std::make_unique<Team>(nullptr, &world.createObject("ourWall"), 1, nullptr, &vars, nullptr);
    }
    // Enters the unit by hand in both of the team's lists, which the code measured may read. The
    // world owns the unit and the lists hold plain pointers.
    Unit& Add(Team& side, UnitType type, float x) {
        Unit& u = world.createObject("unit").addComponent<Unit>();
        u.type = type;
        u.health = 100.0f;
        u.team = &side;
        u.transform().setPosition({x, 0, 0});
        side.units.push_back(&u);
        side.unitsTeam1.push_back(&u);
        return u;
    }
    static engine::TemplateRef Shipped(const std::string& name) {
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/endless/" + name + ".template");
        auto t = engine::Template::fromJson(nlohmann::json::parse(in), name);
        // Null means the JSON was read but made no template, and callers test for that. Text that
        // is not JSON makes parse throw instead.
        return t.ok() ? *t : nullptr;
    }
};

// The worst second: 150 undead on their side of the wall, none announced, every kind looked for.
void BM_EndlessAlerts_CheckWith150EnemyUnits(benchmark::State& state) {
    Night night;
    const auto kinds = EndlessDeadAlertManager::unitsToCheckFor;
    // Kinds are dealt out in turn, and the units stand 0.1 apart from x = 12 to 26.9, all beyond
    // the wall at x = 10.
    for (int i = 0; i < 150; ++i) night.Add(*night.enemy, kinds[i % kinds.size()], 12.0f + 0.1f * i);
    auto t = Night::Shipped("EndlessAlerts");
    if (!t) {
        state.SkipWithError("no alerts template");
        return;
    }
    auto* manager = engine::Object::instantiate(*t).getComponent<EndlessDeadAlertManager>();
    std::int64_t announced = 0;
    for (auto _ : state) {
        auto kind = manager->CheckNotifications(night.enemy.get());
        // Adds 1 for a check that returned a kind and 0 otherwise. One manager serves the whole
        // loop.
        announced += kind.has_value();
        benchmark::DoNotOptimize(kind);
    }
    state.counters["enemy_units"] = 150;
    state.counters["announced"] = static_cast<double>(announced);
}
BENCHMARK(BM_EndlessAlerts_CheckWith150EnemyUnits)->Unit(benchmark::kMicrosecond);

// The survivors rows over a full army of 60 living units.
void BM_EndlessSurvivors_Fill(benchmark::State& state) {
    Night night;
    const UnitType army[] = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::ARCHER_ELITE,
                             UnitType::RARUZEZE, UnitType::DORURURU, UnitType::GIANT};
    // The 7 is the length of army and must change with it. 60 units make eight full rounds and
    // four more, so the first four kinds get 9 units and the other three get 8.
    for (int i = 0; i < 60; ++i) night.Add(*night.friendly, army[i % 7], 0.0f);
    auto t = Night::Shipped("EndlessSurvivors");
    if (!t) {
        state.SkipWithError("no survivors template");
        return;
    }
    auto* display = engine::Object::instantiate(*t).getComponent<EndlessDeadSurvivorsDisplay>();
    for (auto _ : state) display->Fill(night.friendly.get());
    // Read after the loop, so it shows what repeated fills of the same display left behind.
    state.counters["rows"] = static_cast<double>(display->unitsToShow.size());
    state.counters["friendly_units"] = 60;
}
BENCHMARK(BM_EndlessSurvivors_Fill)->Unit(benchmark::kMicrosecond);

}  // namespace
