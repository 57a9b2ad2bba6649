#include "online/register_online.h"

#include "online/levels/match_level.h"

namespace ardenfall {

void RegisterOnlineComponents() { MatchLevel::registerComponents(); }

}  // namespace ardenfall
