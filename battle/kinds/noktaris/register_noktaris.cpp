// The flying archer registers itself: its unit class under its own AI, and the steered
// flyer's buttons.
#include "battle/kinds/noktaris/noktaris.h"

namespace ardenfall::kind_folders {

void noktaris() {
    RegisterNoktarisKind();
}

}  // namespace ardenfall::kind_folders
