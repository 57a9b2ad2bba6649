#include "frontend/register_frontend.h"

#include "frontend/interface_animation.h"
#include "frontend/interface_sounds.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/pointer_behaviours.h"

namespace ardenfall {

void RegisterFrontendComponents() {
    MainMenu::registerComponent();
    LoadingScreen::registerComponent();
    RegisterInterfaceAnimation();
    RegisterPointerBehaviours();
    RegisterInterfaceSounds();
}

}  // namespace ardenfall
