#include "services/publisher_port.h"

namespace ardenfall {

namespace {

PublisherPort* installed = nullptr;

}  // namespace

PublisherPort& Publisher() {
    static PublisherPort inert;
    return installed ? *installed : inert;
}

void InstallPublisherPort(PublisherPort* port) { installed = port; }

}  // namespace ardenfall
