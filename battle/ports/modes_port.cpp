/*
 * Lookup and installation share engine::Installed<ModesPort>, so a new port answers from the next
 * Modes() call.
 */
#include "battle/ports/modes_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

ModesPort& Modes() { return engine::Installed<ModesPort>::get(); }

void InstallModesPort(ModesPort* port) { engine::Installed<ModesPort>::install(port); }

}  // namespace ardenfall
