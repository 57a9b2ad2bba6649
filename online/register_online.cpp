#include "online/register_online.h"

#include "online/levels/match_deadless.h"
#include "online/levels/match_level.h"
#include "online/levels/rule_set_events.h"

namespace ardenfall {

void RegisterOnlineComponents() {
    MatchLevel::registerComponents();
    MatchDeadless::registerComponents();
    InstallRuleSetEvents();
}

}  // namespace ardenfall
