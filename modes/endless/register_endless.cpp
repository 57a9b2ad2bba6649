#include "modes/endless/register_endless.h"

namespace ardenfall {

void RegisterEndlessLevels() {}

}  // namespace ardenfall
