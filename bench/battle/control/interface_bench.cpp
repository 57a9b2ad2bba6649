// The unit control panel's and its stick's work in one offline frame of a busy battle (the
// HUD bench's battle: 2 x 50 units): a steered sword fighter, the stick dragged round in a
// circle, the attack button held every other half second. Target: the whole interface at
// most 0.1 ms per frame; this is the panel's and the stick's share.
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "bench/battle/control/hud_bench_scene.h"
#include "engine/ui/widget.h"

namespace {

using ardenfall::bench::HudBattle;

void BM_ControlPanelFrame_SteeredSword_StickCircling(benchmark::State& state) {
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
    Hud* hud = Hud::Instance;
    if (!sword || !hud || !UserInterface::instance) {
        state.SkipWithError("no sword fighter or no HUD");
        return;
    }
    sword->shouldTeamController(false);
    UserInterface::instance->UnitSelected(sword);
    hud->ActivateUnitControls(sword->type);
    Controls* panel = hud->currentControls;
    if (!panel || !panel->joystick) {
        state.SkipWithError("the scene has no sword panel with a stick");
        return;
    }
    battle.StepBattle();
    Joystick& stick = *panel->joystick;
    const engine::Vec3 rest = stick.joystickOriginalStartingPosition;
    stick.BeginDragAt(rest);
    engine::ui::PointerEventData press;
    using Clock = std::chrono::steady_clock;
    int frame = 0;
    for (auto _ : state) {
        battle.StepBattle();
        const float a = 0.15f * static_cast<float>(frame);
        const bool hold = (frame / 30) % 2 == 0;
        const auto t0 = Clock::now();
        stick.DragAt({rest.x + 1.2f * std::cos(a), rest.y + 1.2f * std::sin(a), 0});
        if (frame % 30 == 0)
            panel->attackButton->onPointerEvent(
                hold ? engine::ui::PointerEventType::Down : engine::ui::PointerEventType::Up, press);
        stick.FixedUpdateLogic();
        panel->FixedUpdateLogic();
        panel->update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        ++frame;
    }
    state.counters["units"] = static_cast<double>(battle.Units());
}
BENCHMARK(BM_ControlPanelFrame_SteeredSword_StickCircling)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace
