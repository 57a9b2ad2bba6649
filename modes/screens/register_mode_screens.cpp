/*
 * Gathers the screen registration of the tower, saga, endless and tournament modes into one call,
 * so the screens of a further mode need their own register call added here.
 */
#include "modes/screens/register_mode_screens.h"

#include "modes/screens/endless/register_endless_screens.h"
#include "modes/screens/saga/register_saga_map.h"
#include "modes/screens/saga/register_saga_menu.h"
#include "modes/screens/tournament/register_tournament_screens.h"
#include "modes/screens/tower/register_tower_screens.h"

namespace ardenfall {

void RegisterModeScreenComponents() {
    RegisterTowerScreens();
    RegisterSagaMenuScreens();
    RegisterSagaMapScreens();
    RegisterEndlessScreens();
    RegisterTournamentScreens();
}

}  // namespace ardenfall
