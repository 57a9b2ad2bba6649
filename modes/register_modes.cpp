#include "modes/register_modes.h"

#include "modes/comic_book_cut_scene_events.h"
#include "modes/rodurivu_tutorial.h"
#include "modes/tutorial.h"

namespace ardenfall {

void RegisterModeComponents() {
    Tutorial::registerComponents();
    ZazevovaroLevelRodurivuTutorial::registerComponents();
    ComicBookCutSceneEvents::registerComponents();
}

}  // namespace ardenfall
