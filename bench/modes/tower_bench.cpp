// The tower chain. Targets: a tower level played by the computer on both sides runs at least
// 1,000 times faster than real time headless; the level's own part of a frame (its lesson
// state, the risers at a king, the enemy's spells) takes at most 2 us; the tower map opens
// in at most 150 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bench/support/headless_runs.h"
#include "engine/core/headless_driver.h"
#include "engine/core/scene.h"
#include "engine/render/animation.h"
#include "engine/ui/widget_reader.h"
#include "modes/screens/tower/register_tower_screens.h"
#include "modes/screens/tower/towermap_menu.h"
#include "progress/global_record.h"
#include "tests/modes/tower_fixture.h"

namespace {

using ardenfall::tower_test::TowerRun;
using Clock = std::chrono::steady_clock;

// Wall time from the battle's start to its end; the counter is game seconds per wall second.
// The argument is the map level; frames are 100 ms long (the battle's fixed step, 20 ms, is
// the same at any frame length).
void BM_TowerLevelHeadless_ComputerBothSides(benchmark::State& state) {
    ardenfall::bench_support::TimeHeadlessRuns<TowerRun>(
        state,
        [&](TowerRun& run) {
            if (!run.Start(static_cast<int>(state.range(0)))) return false;
            run.play.frameSeconds = 0.1f;
            return true;
        },
        [](TowerRun& run) -> const char* {
            return run.RunFor(1800.0f, [&] { return run.game().HasEnded(); }) ? nullptr
                                                                               : "the battle did not end within 30 minutes";
        },
        true);
}
BENCHMARK(BM_TowerLevelHeadless_ComputerBothSides)
    ->ArgName("map_level")
    ->Arg(2)
    ->Arg(6)
    ->Arg(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The level's own part of one frame and one fixed step, on the king level with the king's
// lesson running, a stock of spells and the risers' rule armed (their conditions checked,
// nothing cast or sent), the battle standing between calls.
void BM_TowerLevelOwnStep_KingLesson(benchmark::State& state) {
    TowerRun run(false);
    if (!run.Start(5)) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    ardenfall::CenterTowerLevel& level = *run.level();
    level.isAssassinationKing = true;
    level.spellList = {{ardenfall::Item::MINER_GOLD_RUSH, 1},
                       {ardenfall::Item::RODURIVU_RAIN, 1},
                       {ardenfall::Item::STATUE_TURRET, 1}};
    level.lastUseSpellTime = run.play.world.time().time() - 20.0f;
    run.Seconds(4.0f);  // into KingBirth, which looks for a king every step
    for (auto _ : state) {
        level.OwnFrameStep();
        level.fixedUpdate();
    }
    state.counters["state_is_KingBirth"] = level.StateName() == "KingBirth" ? 1 : 0;
}
BENCHMARK(BM_TowerLevelOwnStep_KingLesson)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// Loading the shipped "TowerMap" scene and its first frame (the nodes built), all nine won.
void BM_TowerMapOpen_NineWon(benchmark::State& state) {
    engine::ui::registerUiComponents();
    engine::registerAnimationComponents();
    ardenfall::RegisterTowerScreens();
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/TowerMap.scene");
    const nlohmann::json scene = nlohmann::json::parse(in);
    ardenfall::GlobalData::GD().TowerFinishedLevelnum = 9;
    std::size_t nodes = 0;
    for (auto _ : state) {
        engine::World world;
        world.makeCurrent();
        engine::HeadlessDriver driver{world};
        world.scenes().registerScene("TowerMap", "Assets/_Scenes/TowerMap.scene",
                                     [&scene]() -> engine::Result<nlohmann::json> { return scene; });
        const auto t0 = Clock::now();
        if (!world.scenes().loadScene("TowerMap")) {
            state.SkipWithError("the scene did not load");
            return;
        }
        driver.run(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        auto menus = world.findObjectsOfType<ardenfall::TowermapMenu>();
        nodes = menus.empty() ? 0 : menus.front()->nodes[0].size();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_TowerMapOpen_NineWon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
