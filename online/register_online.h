#pragma once
// The online layer's scene components (the match level, the co-operative night) and the rule
// sets' frame events they need.

namespace ardenfall {

void RegisterOnlineComponents();

}  // namespace ardenfall
