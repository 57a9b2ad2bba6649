#include "battle/control/game_controller.h"

#include "battle/control/game_camera.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/world.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

GameController* GameController::Instance = nullptr;

GameController::GameController() : battle_(&Battle::Current()) {
    if (!memoryManager) memoryManager = std::make_unique<MemoryManager>();
}
GameController::~GameController() = default;

void GameController::awake() {
    Instance = this;
    battle_->controller = this;
}

void GameController::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (battle_->controller == this) battle_->controller = nullptr;
}

void GameController::StartGame() {
    frameid = 0;
    totalFrames = 0;
    totalTime = 0.0f;
    isGameStarted = true;
    if (!battle_->preStartDone) PreStartGame();
}

void GameController::PreStartGame() {
    if (battle_->preStartDone) return;
    battle_->preStartDone = true;
    const MatchManager& match = MatchManager::instance();
    if (match.isOnMatch && match.isUnifiedCall) return;
    world().time().setTimeScale(1.0f);
    isGameStarted = true;
    const BattleLevel* level = battle_->level;
    if (!level) return;
    const auto build = [](Team* side, const TeamVariables* vars) {
        if (!side || !vars) return;
        for (UnitType kind : vars->startingUnits) side->BuildUnit(kind, true, nullptr, nullptr, 1);
    };
    build(FriendlyTeam, level->friendlyTeam);
    build(EnemyTeam, level->enemyTeam);
    if (level->levelType == LevelType::STANDARD && EnemyTeam)
        for (std::int32_t i = 0; i < level->difficultyModifiers.extraMiners; ++i)
            EnemyTeam->BuildUnit(UnitType::MINER, true, nullptr, nullptr, 1);
}

bool GameController::IsOnScreen(float x, float y, float z) const {
    return gameCamera && gameCamera->IsOnScreen(x, y, z);
}

void GameController::update() {
    if (!MatchManager::instance().isOnMatch) UpdateLogic();
}

void GameController::fixedUpdate() {
    if (!MatchManager::instance().isOnMatch) FixedUpdateLogic();
}

void GameController::UpdateLogic() {
    if (!canStart) return;
    ++frameid;
}

void GameController::FixedUpdateLogic() {
    if (!inited()) return;
    if (frameid == 1 && MatchManager::instance().isOnMatch) {
        // The online rule set's win target of both sides.
        std::int32_t target = 0;
        switch (Transport().RoomLevelMode()) {
            case LevelMode::TOWER: target = 210; break;
            case LevelMode::GOLD_RUSH: target = 14; break;
            case LevelMode::BARRICADE: target = 5; break;
            default: break;
        }
        FriendlyTeam->maxWincondition = target;
        EnemyTeam->maxWincondition = target;
    }
    // The order alternates so neither side always acts first.
    Team* first = (frameid % 2 != 0) ? EnemyTeam : FriendlyTeam;
    Team* second = first == EnemyTeam ? FriendlyTeam : EnemyTeam;
    first->Update();
    second->Update();
}

}  // namespace ardenfall
