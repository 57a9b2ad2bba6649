// The parts of the opponent that need the level: its template fields (they use the level
// records' codecs) and Init, which rewrites the level's enemy side.
#include "battle/ai/personality.h"
#include "battle/control/level.h"
#include "battle/control/level_codecs.h"

namespace ardenfall {

void Personality::registerComponents() {}

void Personality::Init(Level&) {}

}  // namespace ardenfall
