#include "progress/ports/progress_port.h"

namespace ardenfall {

namespace {

ProgressPort* installed = nullptr;

}  // namespace

ProgressPort& Progress() {
    static ProgressPort inert;
    return installed ? *installed : inert;
}

void InstallProgressPort(ProgressPort* port) { installed = port; }

}  // namespace ardenfall
