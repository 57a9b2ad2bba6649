/*
 * Gathers the online layer's registrations into one call that runs them in a fixed order, the
 * scene components and lobby cards first and the rule-set events last.
 */
#include "online/register_online.h"

#include "online/levels/match_deadless.h"
#include "online/levels/match_level.h"
#include "online/levels/rule_set_events.h"
#include "online/lobby/match_cards_panel.h"
#include "online/lobby/match_room_manager.h"
#include "online/lobby/match_scene.h"

namespace ardenfall {

void RegisterOnlineComponents() {
    MatchLevel::registerComponents();
    MatchScene::registerComponent();
    MatchRoomManager::registerComponent();
    lobby::RegisterLobbyCards();
    MatchDeadless::registerComponents();
    InstallRuleSetEvents();
}

}  // namespace ardenfall
