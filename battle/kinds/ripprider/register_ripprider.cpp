// The mounted raider registers itself: its unit class, made from the "RIPPRIDER" template,
// under the base AI.
#include "battle/kinds/ripprider/ripprider.h"

namespace ardenfall::kind_folders {

void ripprider() {
    Ripprider::registerComponents();
}

}  // namespace ardenfall::kind_folders
