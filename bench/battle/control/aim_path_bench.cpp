// The archer panel's and the aim path's work in one offline frame of a busy battle (the
// HUD bench's battle: 2 x 50 units): a steered archer, a finger pulling the bow string round
// in a slow circle, the dotted path redrawn. Target: the whole interface at most 0.1 ms per
// frame; this is the archer panel's and the aim path's share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "battle/control/archer_predicted_arrow_path.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/archer_controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/user_interface.h"
#include "battle/core/team/team.h"
#include "bench/battle/control/hud_bench_scene.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_event.h"

namespace {

using ardenfall::bench::HudBattle;

void BM_ArcherPanelFrame_SteeredArcher_Aiming(benchmark::State& state) {
    HudBattle battle;
    if (!battle.Start()) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    using namespace ardenfall;
    Team& own = *GameController::Instance->FriendlyTeam;
    if (!own.BuildUnit(UnitType::ARCHER, true, nullptr, nullptr, 1)) {
        state.SkipWithError("no archer");
        return;
    }
    Unit* archer = nullptr;
    for (Unit* u : own.units)
        if (u && u->type == UnitType::ARCHER && !u->IsDead()) archer = u;
    Hud* hud = Hud::Instance;
    if (!archer || !hud || !UserInterface::instance) {
        state.SkipWithError("no archer or no HUD");
        return;
    }
    archer->shouldTeamController(false);
    UserInterface::instance->UnitSelected(archer);
    hud->ActivateUnitControls(archer->type);
    auto* panel = dynamic_cast<ArcherControls*>(hud->currentControls);
    auto* path = engine::Object::findObjectOfType<ArcherPredictedArrowPath>();
    if (!panel || !path) {
        state.SkipWithError("the scene has no archer panel or no aim path");
        return;
    }
    battle.StepBattle();
    engine::ui::PointerEventData e;
    e.position = {900.0f, 400.0f};
    panel->OnBeginDrag(e);
    using Clock = std::chrono::steady_clock;
    int frame = 0;
    for (auto _ : state) {
        battle.StepBattle();
        const float a = 0.05f * static_cast<float>(frame);
        e.position = {900.0f - 150.0f - 60.0f * std::cos(a), 400.0f - 100.0f + 60.0f * std::sin(a)};
        const auto t0 = Clock::now();
        panel->OnDrag(e);
        panel->FixedUpdateLogic();
        panel->update();
        path->update();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        ++frame;
    }
    panel->OnDragEnd(e);
    state.counters["units"] = static_cast<double>(battle.Units());
    state.counters["dots"] = static_cast<double>(path->dots.size());
}
BENCHMARK(BM_ArcherPanelFrame_SteeredArcher_Aiming)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
