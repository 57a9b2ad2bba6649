// The healer registers itself: its unit class, made from the "LUSEMI" template, under its own AI.
#include "battle/kinds/lusemi/lusemi.h"

namespace ardenfall::kind_folders {

void lusemi() {
    Lusemi::registerComponents();
}

}  // namespace ardenfall::kind_folders
