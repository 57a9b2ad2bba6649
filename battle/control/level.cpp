#include "battle/control/level.h"

#include <algorithm>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie.h"
#include "engine/core/object.h"

namespace ardenfall {

Level* Level::Instance = nullptr;

Level::Level() : battle_(&Battle::Current()) {}

void Level::awake() {
    Instance = this;
    battle_->level = this;
}

void Level::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (battle_->level == this) battle_->level = nullptr;
}

bool Level::ShouldRunHome(const Unit* unit) const {
    const GameController* gc = GameController::Instance;
    if (!unit || !gc || levelType != LEVEL_TYPE::DEFENCE) return false;
    return unit->team == gc->EnemyTeam && gc->WinningTeam != nullptr && gc->WinningTeam == gc->FriendlyTeam;
}

bool Level::ShouldUnitCheer(const Unit* unit) const {
    const GameController* gc = GameController::Instance;
    if (!unit || !gc || !unit->CanCheer() || !gc->WinningTeam || unit->team != gc->WinningTeam) return false;
    // Endless nights end in cheering only when the player's side held out.
    return GetGameType() != GAME_TYPE::ENDLESS_GHOULS || gc->WinningTeam == gc->FriendlyTeam;
}

bool Level::ShouldUnitStandStill(const Unit*) const { return false; }

void Level::ShowTutorialMessage(const std::string& message, bool /*doesHaveBlockImage*/) {
    tutorialMessage = message;
}

void Level::DelayedHideTips() {
    invoke([this] { tutorialMessage.clear(); }, 4.0f);
}

Unit* Level::RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                        std::int32_t id) {
    if (!team) return nullptr;
    float x = team->averageMilitaryPositionX;
    if (unitToSpawnAround) {
        x = unitToSpawnAround->Position().x;
    } else if (insideFriendlyArmy && team->enemyTeam) {
        x = team->enemyTeam->GetDefendPositionX();
    }
    x += static_cast<float>(MatchHandle::Range(-4, 4));
    if (team->wall && team->enemyTeam && team->enemyTeam->wall) {
        const float a = team->wall->transform().position().x;
        const float b = team->enemyTeam->wall->transform().position().x;
        x = std::clamp(x, std::min(a, b), std::max(a, b));
    }
    const float y = BattlefieldPresenter::PercentDownBattleField(MatchHandle::Range(0.0f, 1.0f));
    Unit* unit = team->BuildUnit(UnitType::ZOMBIE_RISER, includePopulation, nullptr, nullptr, id);
    if (!unit) return nullptr;
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) zombie->isRiser = true;
    unit->Position({x, y, 0.0f});
    unit->FaceDirection(static_cast<float>(team->direction));
    return unit;
}

}  // namespace ardenfall
