// The armory's panels, headless over the build's staged content, each in its own scene as a
// player opens it: the unlock panel opened for a locked kind with its showcase clip; one
// showcase frame, logic alone and drawn; the logic of one frame of a card drag over the team
// row; and a team choice until it is committed. Figures are wall time per operation; the
// choice also reports its 99th percentile ("p99_ms") over the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/headless_game.h"
#include "engine/core/object.h"
#include "frontend/scene_change.h"
#include "online/armory/armory_panel_host.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_panel.h"
#include "online/armory/unlock_panel.h"
#include "online/profile/match_data.h"
#include "progress/campaign_data.h"
#include "tests/platform/temp_dir.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

struct PanelGame : bench_support::HeadlessGame {
    platform_test::TempDir home;
    PanelGame() : bench_support::HeadlessGame(1280, 720, "ardenfall-bench-armory") {
        data = home.path();
        start();
    }
    ~PanelGame() { session.reset(); }
    // The start-up, then `scene` through the overlay; false when either does not come.
    bool open(const std::string& scene) {
        if (reach("MainMenu", 20000) < 0) return false;
        steps(120);
        ChangeSceneThroughOverlay(scene);
        if (reach(scene) < 0) return false;
        steps(60);
        return true;
    }
    template <class T> static T* find() { return engine::Object::findObjectOfType<T>(true); }
};

MatchUnit* ListCard(UnitType kind) {
    for (MatchUnit* c : engine::Object::findObjectsOfType<MatchUnit>(true))
        if (c->type == kind && c->AddOrDrop && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

void BM_UnlockPanelOpensWithItsClip(benchmark::State& state) {
    PanelGame game;
    if (!game.open("UnitUnlockPanel")) return state.SkipWithError("the unlock panel's scene did not open");
    auto* host = PanelGame::find<ArmoryPanelHost>();
    auto* panel = PanelGame::find<UnlockPanel>();
    MatchUnit* card = ListCard(UnitType::VESPARO);
    if (!host || !panel || !card) return state.SkipWithError("the scene lacks its panel, host or card");
    for (auto _ : state) {
        state.PauseTiming();
        panel->Close();
        game.step();
        state.ResumeTiming();
        host->SelectUnit(UnitType::VESPARO, card);
        game.step();  // the first frame of the clip, drawn
    }
    state.SetLabel("open + first drawn frame");
}
BENCHMARK(BM_UnlockPanelOpensWithItsClip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void BM_ShowcaseFrame(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    PanelGame game;
    if (!game.open("UnitUnlockPanel")) return state.SkipWithError("the unlock panel's scene did not open");
    game.render->setDrawing(drawn);
    for (auto _ : state) game.step();
    game.render->setDrawing(true);
    state.SetLabel(drawn ? "update + render" : "update only");
}
BENCHMARK(BM_ShowcaseFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(600);

void BM_DragFrameLogic(benchmark::State& state) {
    PanelGame game;
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 9);
    if (!game.open("UnitTeamEditor")) return state.SkipWithError("the team editor's scene did not open");
    MatchUnit* card = ListCard(UnitType::ARCHER);
    if (!card) return state.SkipWithError("no archer card");
    const engine::Vec3 from = card->transform().position();
    card->BeginDrag(from);
    float t = 0;
    for (auto _ : state) {
        // Back and forth over the row and the list.
        t += 0.01f;
        const float s = t - static_cast<float>(static_cast<int>(t));
        card->Drag({from.x + 6.0f * s, from.y + 4.2f * s, 0});
    }
    card->EndDrag(from);
    state.SetLabel("one Drag: follow, row test, slot, highlight");
}
BENCHMARK(BM_DragFrameLogic)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_ChooseUnitUntilSaved(benchmark::State& state) {
    PanelGame game;
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 9);
    CampaignData::UpdateUnitUnlockedState(UnitType::GIANT, 9);
    if (!game.open("UnitTeamEditor")) return state.SkipWithError("the team editor's scene did not open");
    auto* panel = PanelGame::find<MatchUnitPanel>();
    MatchUnit* archer = ListCard(UnitType::ARCHER);
    MatchUnit* giant = ListCard(UnitType::GIANT);
    if (!panel || !archer || !giant) return state.SkipWithError("the scene lacks its chooser or cards");
    std::vector<double> ms;
    bool which = false;
    for (auto _ : state) {
        const auto began = Clock::now();
        panel->ChooseUnit(which ? archer : giant, 2);  // replaces the other: a change every time
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        which = !which;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.SetLabel("drop, team and profile committed");
}
BENCHMARK(BM_ChooseUnitUntilSaved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

}  // namespace
