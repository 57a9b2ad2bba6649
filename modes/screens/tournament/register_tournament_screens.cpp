/*
 * Registers the component types of the tournament screens, once per program run however often it
 * is called.
 */
#include "modes/screens/tournament/register_tournament_screens.h"

#include "modes/screens/tournament/contestant_list_menu.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "modes/screens/tournament/tournament_menu.h"
#include "modes/screens/tournament/tournament_win_loss_screen.h"

namespace ardenfall {

void RegisterTournamentScreens() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made during one of them returns too.
    done = true;
    TournamentMenu::registerComponent();
    TournamentLadder::registerComponent();
    TournamentWinLossScreen::registerComponent();
    ContestantListMenu::registerComponent();
    AvatarSelectMenu::registerComponent();
}

}  // namespace ardenfall
