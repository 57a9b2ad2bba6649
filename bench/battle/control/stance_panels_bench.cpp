// The stance panels' late update in one offline frame of a busy battle (the HUD bench's
// battle: 2 x 50 units, 50 sword fighters of the player's kind): the single-unit panel beside
// a selected, turning sword fighter with its line and buttons, and the per-kind panel over
// the kind's 50 units. Target: the whole interface at most 0.1 ms per frame; this is the
// panels' share.
#include <benchmark/benchmark.h>

#include <chrono>

#include "battle/control/game_controller.h"
#include "battle/control/user_interface.h"
#include "bench/battle/control/hud_bench_scene.h"

namespace {

using ardenfall::bench::HudBattle;

void BM_StancePanelsLateUpdate_SelectedSwordOf50(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    using namespace ardenfall;
    Team& own = *GameController::Instance->FriendlyTeam;
    Unit* sword = nullptr;
    for (Unit* u : own.units)
        if (u && u->type == UnitType::ZAZEVOVARO && !u->IsDead()) sword = u;
    UserInterface* ui = UserInterface::instance;
    if (!sword || !ui || !ui->unitsController || !ui->UnitsController) {
        state.SkipWithError("no sword fighter or the scene has no stance panels");
        return;
    }
    UserInterface::campaignMapLevelSelected = [] { return 9; };
    ui->UnitSelected(sword);
    battle.StepBattle();
    using Clock = std::chrono::steady_clock;
    int frame = 0;
    for (auto _ : state) {
        battle.StepBattle();
        // The unit turns now and then, so the panel changes sides.
        if (frame % 45 == 0) sword->directionFacing = -sword->directionFacing;
        const auto t0 = Clock::now();
        ui->UpdateUnitControllerTime();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        ++frame;
    }
    UserInterface::campaignMapLevelSelected = nullptr;
    state.counters["units"] = static_cast<double>(battle.Units());
}
BENCHMARK(BM_StancePanelsLateUpdate_SelectedSwordOf50)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
