/*
 * Reads and sets the port held by engine::Installed<FrontendPort>, so an install decides what
 * later Frontend() calls return.
 */
#include "battle/ports/frontend_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

FrontendPort& Frontend() { return engine::Installed<FrontendPort>::get(); }

void InstallFrontendPort(FrontendPort* port) { engine::Installed<FrontendPort>::install(port); }

}  // namespace ardenfall
