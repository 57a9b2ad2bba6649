// The fire-storm dragon registers itself: its unit class under its own AI, and the steered
// dragon's breath and storm on its skill buttons.
#include "battle/kinds/element_fire_storm/element_fire_storm.h"

namespace ardenfall::kind_folders {

void element_fire_storm() {
    ElementFireStorm::registerComponents();
    RegisterFireStormMoves();
}

}  // namespace ardenfall::kind_folders
