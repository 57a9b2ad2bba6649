#include "battle/ports/progress_port.h"

#include "engine/core/installed.h"

namespace ardenfall {

ProgressPort& Progress() { return engine::Installed<ProgressPort>::get(); }

void InstallProgressPort(ProgressPort* port) { engine::Installed<ProgressPort>::install(port); }

// The port that began the commit ends it, even if another is installed meanwhile.
ProgressOneCommit::ProgressOneCommit() : port_(Progress()) { port_.BeginOneCommit(); }
ProgressOneCommit::~ProgressOneCommit() { port_.EndOneCommit(); }

}  // namespace ardenfall
