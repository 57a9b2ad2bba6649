/*
 * A static flag lets the installers run once; a repeat call does nothing, so putting the social
 * port back takes InstallGameSocialWiring itself.
 */
#include "app/root/game_wiring.h"

namespace ardenfall {

void InstallGameWiring() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallGameBattleHooks();
    InstallGameMatchTransport();
    InstallGamePorts();
    InstallGameModesPort();
    InstallGameOnlinePort();
    registerGameComponents();
    InstallGameStartWiring();
    InstallGameOnlineWiring();
    InstallGameSocialWiring();
}

}  // namespace ardenfall
