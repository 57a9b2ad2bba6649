// The armory, headless over the build's staged content with its records in a preferences
// database of the benchmark's own: opening it from the main menu (the first time in a fresh
// game, and again; the frames' logic only, with the overlay's minimum counted in game time),
// over a roster of 20 kinds (4 pages of cards, each card an animated preview), one frame of
// the open screen (its logic alone, and with the headless device's software
// drawing), a page switch, and an upgrade press until the slot is committed to the database.
// Each reports wall time per iteration; the press also reports its 99th percentile
// ("p99_ms") over the presses made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/headless_game.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "frontend/armory/armory_menu.h"
#include "frontend/scene_change.h"
#include "online/armory/match_unit_panel.h"
#include "online/profile/match_data.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;

struct ArmoryGame : bench_support::OwnRecordsGame {
    explicit ArmoryGame(bool drawn = false) : OwnRecordsGame("ardenfall-bench-armory", drawn) {}
    // The armory's screen once it is up over a roster of kRosterKinds kinds, else null.
    static constexpr std::size_t kRosterKinds = 20;
    ArmoryMenu* open() {
        if (!useRoster()) return nullptr;
        ChangeSceneThroughOverlay("Armory");
        if (reach("Armory") < 0) return nullptr;
        steps(2);
        const auto menus = world.findObjectsOfType<ArmoryMenu>();
        return menus.empty() ? nullptr : menus.front();
    }
    // The campaign's roster widened to the first kinds of the unit table, the miner first.
    static bool useRoster() {
        UnitLockData::InitUnitUnlockData();
        std::vector<UnitType> kinds = {UnitType::MINER};
        for (const auto& [kind, record] : UnitLockData::UnitConfdataDic)
            if (kinds.size() < kRosterKinds && kind != UnitType::MINER && kind != UnitType::NONE) kinds.push_back(kind);
        if (kinds.size() < kRosterKinds) return false;
        UnitLockData::CampaginLockUnit = kinds;
        return true;
    }
    bool toMenu() {
        if (reach("MainMenu", 20000) < 0) return false;
        steps(120);  // the overlay lets go of the main menu
        return true;
    }
};

void BM_OpenArmoryCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<ArmoryGame>();
        if (!game->toMenu()) {
            state.SkipWithError("the start-up did not reach the main menu");
            break;
        }
        state.ResumeTiming();
        if (!game->open()) {
            state.SkipWithError("the armory did not open");
            break;
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenArmoryCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OpenArmoryWarm(benchmark::State& state) {
    ArmoryGame game;
    if (!game.toMenu() || !game.open()) {
        state.SkipWithError("the armory did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ChangeSceneThroughOverlay("MainMenu");
        game.reach("MainMenu");
        game.steps(30);
        state.ResumeTiming();
        if (!game.open()) {
            state.SkipWithError("the armory did not open");
            break;
        }
    }
}
BENCHMARK(BM_OpenArmoryWarm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// state.range(0): 1 with the headless drawing, 0 the frame's logic only.
// The screen as a player who has met the team slots sees it: six animated cards, the six
// slots of the team row (three filled) and the statue with its buttons.
void BM_ArmoryFrame(benchmark::State& state) {
    ArmoryGame game(state.range(0) != 0);
    if (!game.toMenu()) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    MatchData& profile = MatchData::Instance();
    profile.showChooseRole = true;
    profile.GetCurUnitTeam().types = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                      UnitType::NONE,  UnitType::NONE,       UnitType::NONE};
    ArmoryMenu* menu = game.open();
    if (!menu || !menu->teamEditor || !menu->teamEditor->gameObject().activeInHierarchy()) {
        state.SkipWithError("the armory did not open with its team slots");
        return;
    }
    game.steps(60);
    for (auto _ : state) game.step();
    state.SetLabel(state.range(0) != 0 ? "update + software render" : "update only");
    if (game.render) {
        // What the world cameras drew (the canvas comes on top of these).
        state.counters["world_renderers"] = game.render->lastStats().renderers;
        state.counters["world_triangles"] = game.render->lastStats().triangles;
    }
}
BENCHMARK(BM_ArmoryFrame)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ArmoryPageSwitch(benchmark::State& state) {
    ArmoryGame game;
    ArmoryMenu* menu = game.toMenu() ? game.open() : nullptr;
    if (!menu || menu->unitAllPages < 4) {
        state.SkipWithError("no armory with four pages");
        return;
    }
    state.counters["pages"] = menu->unitAllPages;
    bool right = true;
    for (auto _ : state) {
        if (right) menu->RightButton();
        else menu->LeftButton();
        right = !right;
    }
}
BENCHMARK(BM_ArmoryPageSwitch)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_UpgradePressToCommitted(benchmark::State& state) {
    ArmoryGame game;
    ArmoryMenu* menu = game.toMenu() ? game.open() : nullptr;
    if (!menu) {
        state.SkipWithError("the armory did not open");
        return;
    }
    menu->SelectUpgrade("miner_bag");
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        CampaignData::SetUpgradeLevel("miner_bag", 0);
        CampaignData::upgradePoints(5);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        menu->Upgrade();  // the slot is saved before it returns
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["presses"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_UpgradePressToCommitted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

namespace {

// The main menu's frame drawn the same way, as the figure the armory's drawn frame compares to.
void BM_MainMenuFrameForComparison(benchmark::State& state) {
    ArmoryGame game(true);
    if (!game.toMenu()) {
        state.SkipWithError("the start-up did not reach the main menu");
        return;
    }
    for (auto _ : state) game.step();
    state.counters["world_renderers"] = game.render->lastStats().renderers;
    state.counters["world_triangles"] = game.render->lastStats().triangles;
}
BENCHMARK(BM_MainMenuFrameForComparison)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
