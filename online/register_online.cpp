#include "online/register_online.h"

#include "online/levels/match_level.h"
#include "online/lobby/match_cards_panel.h"

namespace ardenfall {

void RegisterOnlineComponents() {
    MatchLevel::registerComponents();
    lobby::RegisterLobbyCards();
}

}  // namespace ardenfall
