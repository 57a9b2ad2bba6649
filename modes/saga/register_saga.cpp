#include "modes/saga/register_saga.h"

namespace ardenfall {

void RegisterSagaLevels() {}

}  // namespace ardenfall
