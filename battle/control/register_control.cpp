#include "battle/control/register_control.h"

#include "battle/control/level.h"

namespace ardenfall {

void RegisterControlComponents() { Level::registerComponents(); }

}  // namespace ardenfall
