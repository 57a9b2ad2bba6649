/*
 * Keeps the installed publisher port in the engine's per-type slot, which Publisher reads on each
 * call.
 */
#include "services/publisher_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

PublisherPort& Publisher() { return engine::Installed<PublisherPort>::get(); }

void InstallPublisherPort(PublisherPort* port) { engine::Installed<PublisherPort>::install(port); }

}  // namespace ardenfall
