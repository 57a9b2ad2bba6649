#include "battle/control/register_control.h"

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud.h"
#include "battle/control/user_interface.h"
#include "battle/control/level.h"

namespace ardenfall {

void RegisterControlComponents() {
    Level::registerComponents();
    GameController::registerComponents();
    GameCamera::registerComponents();
    Hud::registerComponents();
    UserInterface::registerComponents();
}

}  // namespace ardenfall
