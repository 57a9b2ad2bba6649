#include "modes/screens/saga/register_saga_menu.h"

namespace ardenfall {

void RegisterSagaMenuScreens() {}

}  // namespace ardenfall
