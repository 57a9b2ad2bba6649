/*
 * Ties OnlinePort to engine::Installed; a reference kept from Online() does not follow a later
 * install.
 */
#include "battle/ports/online_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

OnlinePort& Online() { return engine::Installed<OnlinePort>::get(); }

void InstallOnlinePort(OnlinePort* port) { engine::Installed<OnlinePort>::install(port); }

}  // namespace ardenfall
