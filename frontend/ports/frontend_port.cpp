/*
 * Hands out the installed port, or one shared default-constructed port while none is installed, so
 * installing null brings the default back.
 */
#include "frontend/ports/frontend_port.h"

namespace ardenfall {

namespace {

FrontendPort* installed = nullptr;

}  // namespace

FrontendPort& Frontend() {
    static FrontendPort inert;
    return installed ? *installed : inert;
}

void InstallFrontendPort(FrontendPort* port) { installed = port; }

}  // namespace ardenfall
