/*
 * Gives the game one process-wide social port, with an inert default instance while none is
 * installed.
 */
#include "social/ports/social_port.h"

namespace ardenfall {

namespace {

SocialPort* installed = nullptr;

}  // namespace

SocialPort& Social() {
    static SocialPort inert;
    return installed ? *installed : inert;
}

void InstallSocialPort(SocialPort* port) { installed = port; }

}  // namespace ardenfall
