#pragma once
// The online layer's scene components: the match level.

namespace ardenfall {

void RegisterOnlineComponents();

}  // namespace ardenfall
