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
