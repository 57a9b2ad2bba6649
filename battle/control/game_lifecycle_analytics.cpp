/*
 * Forwards the start of a game to ArdenfallAnalytics as a GameStart event.
 */
#include "battle/control/game_lifecycle_analytics.h"

#include "startup/ardenfall_analytics.h"

namespace ardenfall {

void GameLifeCycleAnalytics::StartGameAnalytics() {
    ArdenfallAnalytics::ReportEvent(ArdenfallAnalytics::Event::GameStart);
}

}  // namespace ardenfall
