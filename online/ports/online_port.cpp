/*
 * Hands battle code the installed port, or an inert one while none is installed.
 */
#include "online/ports/online_port.h"

namespace ardenfall {

namespace {

OnlinePort* installed = nullptr;

}  // namespace

OnlinePort& Online() {
    static OnlinePort inert;
    return installed ? *installed : inert;
}

void InstallOnlinePort(OnlinePort* port) { installed = port; }

}  // namespace ardenfall
