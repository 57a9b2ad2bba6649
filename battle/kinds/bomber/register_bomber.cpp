// The bomber registers itself: its unit class, made from the "BOMBER" template, under the
// plain unit AI.
#include "battle/kinds/bomber/bomber.h"

namespace ardenfall::kind_folders {

void bomber() { Bomber::registerComponents(); }

}  // namespace ardenfall::kind_folders
