#include "modes/screens/endless/register_endless_screens.h"

namespace ardenfall {

void RegisterEndlessScreens() {}

}  // namespace ardenfall
