#include "modes/screens/saga/register_saga_map.h"

namespace ardenfall {

void RegisterSagaMapScreens() {}

}  // namespace ardenfall
