#pragma once

namespace ardenfall {

// The tournament hub's components: menu, ladder, win/loss screen, contestants and avatars.
void RegisterTournamentScreens();

}  // namespace ardenfall
