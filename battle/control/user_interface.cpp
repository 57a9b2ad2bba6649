#include "battle/control/user_interface.h"

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/stance_control.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void UserInterface::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance().add<UserInterface>("UserInterface");
}

UserInterface* UserInterface::instance = nullptr;
std::function<std::int32_t()> UserInterface::campaignMapLevelSelected;

void UserInterface::awake() { instance = this; }

void UserInterface::onDestroy() {
    if (instance == this) instance = nullptr;
}

Team* UserInterface::LocalTeam() {
    GameController* gc = GameController::Instance;
    if (!gc) return nullptr;
    return MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

Unit* UserInterface::UnitSelected() const {
    Team* t = LocalTeam();
    if (!t) return nullptr;
    return MatchManager::instance().playerId == 1 ? t->UnitSelected() : t->UnitSelected2();
}

void UserInterface::UnitSelected(Unit* unit) {
    Team* t = LocalTeam();
    if (!t) return;
    if (MatchManager::instance().playerId == 1) {
        t->UnitSelected(unit);
    } else {
        t->UnitSelected2(unit);
    }
}

bool UserInterface::ShouldShowUnitController() const {
    if (isPauseMenuOpen) return false;
    if (MatchManager::instance().isOnMatch) return true;
    if (!GameController::Instance || !Level::Instance) return false;
    const Level::GAME_TYPE type = Level::Instance->GetGameType();
    if (type == Level::GAME_TYPE::TOWER) return true;
    return type == Level::GAME_TYPE::CAMPAIGN && campaignMapLevelSelected && campaignMapLevelSelected() > 5;
}

void UserInterface::SetUnitsStance(std::int32_t step, Unit& unit, bool isCenter) {
    StepUnitStance(step, unit, isCenter);
}

void UserInterface::SetUnitsStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                                   std::int32_t playerId) {
    StepKindStance(step, kind, stance, isCenter, team, playerId);
}

}  // namespace ardenfall
