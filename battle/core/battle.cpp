/*
 * Decides which battle is the running one and who holds the match manager. A default-constructed
 * battle owns its manager. A scene's battle borrows the waiting battle's on construction, but the
 * manager points back at it only from EnterScene until destruction. Start and logic calls go to
 * the controller and do nothing without one.
 */
#include "battle/core/battle.h"

#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/team/team.h"
#include "engine/core/template.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

Battle::Battle()
    : ownMatch_(new MatchManager(*this)), match_(ownMatch_.get()), sync_(new StatusSynchronization()) {}

Battle::Battle(SceneTag) : match_(&Process().match()), sync_(new StatusSynchronization()) {}

Battle::~Battle() {
    // Another scene may have entered before this one goes, so a pointer is cleared only if it
    // still names this battle.
    if (current_ == this) current_ = nullptr;
    if (scene_ == this) scene_ = nullptr;
    // The room's match state outlives the scene: it goes back to the waiting battle.
    if (!ownMatch_ && match_->battle_ == this) match_->battle_ = &Process();
}

std::unique_ptr<Battle> Battle::ForScene() { return std::unique_ptr<Battle>(new Battle(SceneTag{})); }

void Battle::EnterScene() {
    Battle& before = Current();
    // On a repeated call the running battle is this one, and clearing "before" would wipe its own
    // level.
    if (&before != this) {
        levelTemplate = std::move(before.levelTemplate);
        levelToLoad = before.levelToLoad;
        personalityToLoad = before.personalityToLoad;
        levelLoadError = std::move(before.levelLoadError);
        // Copying raw pointers leaves them behind, so they are nulled by hand, or a later scene
        // would take over the same level again.
        before.levelToLoad = nullptr;
        before.personalityToLoad = nullptr;
        before.levelLoadError.clear();
    }
    scene_ = this;
    match_->battle_ = this;
}

Battle& Battle::Process() {
    static Battle battle;
    return battle;
}

bool Battle::inited() const {
    if (!hasSetup || !FriendlyTeam || !EnemyTeam || !level) return false;
    // An attack level needs only the enemy statue, a defence level only the friendly one, a
    // sandbox neither.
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
