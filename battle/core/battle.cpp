#include "battle/core/battle.h"

#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/team/team.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

Battle::Battle() : match_(new MatchManager(*this)), sync_(new StatusSynchronization()) {}
Battle::~Battle() {
    if (current_ == this) current_ = nullptr;
}

Battle& Battle::Process() {
    static Battle battle;
    return battle;
}

bool Battle::inited() const {
    if (!hasSetup || !FriendlyTeam || !EnemyTeam || !level) return false;
    switch (level->levelType) {
        case LevelType::SANDBOX: return true;
        case LevelType::ATTACK: return EnemyTeam->statue != nullptr;
        case LevelType::DEFENCE: return FriendlyTeam->statue != nullptr;
        default: return FriendlyTeam->statue != nullptr && EnemyTeam->statue != nullptr;
    }
}

void Battle::ClearForNextScene() {
    FriendlyTeam = EnemyTeam = WinningTeam = nullptr;
    barricades = nullptr;
    screenEdgeLeft = screenEdgeRight = screenSpaceCanvas = nullptr;
    BattleReward = nullptr;
    memoryManager = std::make_unique<MemoryManager>();
    extraPopulation = 0;
    canStart = false;
    frameid = totalFrames = 0;
    totalTime = 0.0f;
    hasSetup = isGameStarted = preStartDone = false;
    dieUnit.clear();
    hudUnitButtons.clear();
    analogPhysics.clear();
    spells.clear();
    unitFixedPass = 0;
    RandomTimes = UnitId = arrowsShot = 0;
    lastHealthRegenTime = 0.0f;
}

void Battle::StartGame() {
    if (controller) controller->StartGame();
}

void Battle::UpdateLogic() {
    if (controller) controller->UpdateLogic();
}

void Battle::FixedUpdateLogic() {
    if (controller) controller->FixedUpdateLogic();
}

}  // namespace ardenfall
