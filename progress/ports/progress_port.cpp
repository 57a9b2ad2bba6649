/*
 * Both functions go through one shared engine::Installed<ProgressPort> holder, so an installed
 * port serves every later Progress() call.
 */
#include "progress/ports/progress_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

ProgressPort& Progress() { return engine::Installed<ProgressPort>::get(); }

void InstallProgressPort(ProgressPort* port) { engine::Installed<ProgressPort>::install(port); }

}  // namespace ardenfall
