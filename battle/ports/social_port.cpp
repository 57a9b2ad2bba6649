/*
 * Hands the social port out and swaps it through engine::Installed, keyed by type apart from other
 * ports.
 */
#include "battle/ports/social_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

SocialPort& Social() { return engine::Installed<SocialPort>::get(); }

void InstallSocialPort(SocialPort* port) { engine::Installed<SocialPort>::install(port); }

}  // namespace ardenfall
