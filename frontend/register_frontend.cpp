#include "frontend/register_frontend.h"

#include "frontend/main_menu.h"

namespace ardenfall {

void RegisterFrontendComponents() { MainMenu::registerComponent(); }

}  // namespace ardenfall
