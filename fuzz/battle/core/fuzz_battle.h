#pragma once
// What the battle-core fuzz targets share: the abort that libFuzzer reports, silent logs, and
// a world with the battle controller and two facing sides.
#include <cstdlib>
#include <memory>

#include <spdlog/spdlog.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ardenfall::fuzzing {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

// Every bad input logs a line; at fuzzing speed that is only noise.
inline void QuietLogs() {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
}

struct TwoSides {
    // onMatch: the match is on before anything is made, as in an online battle.
    explicit TwoSides(bool onMatch = false) {
        world.makeCurrent();
        if (onMatch) MatchManager::instance().isOnMatch = true;
        controller = &world.createObject("GameController").addComponent<GameController>();
        friendly = std::make_unique<Team>(&world.createObject("left"), nullptr, 1, nullptr, &vars, nullptr);
        enemy = std::make_unique<Team>(&world.createObject("right"), nullptr, -1, nullptr, &vars, nullptr);
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        controller->FriendlyTeam = friendly.get();
        controller->EnemyTeam = enemy.get();
    }
    engine::World world;
    Level::TeamVariables vars;
    GameController* controller = nullptr;
    std::unique_ptr<Team> friendly, enemy;
};

}  // namespace ardenfall::fuzzing
