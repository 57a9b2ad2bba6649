/*
 * Registers the saga map's component types once per run; later calls return at the flag.
 */
#include "modes/screens/saga/register_saga_map.h"

#include "modes/screens/saga/missions_line.h"
#include "modes/screens/saga/missions_popins.h"
#include "modes/screens/saga/missions_scroll.h"
#include "modes/screens/saga/tilted_map_view.h"

namespace ardenfall {

void RegisterSagaMapScreens() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a registration that led back here would return at once
    // instead of registering the same types twice.
    done = true;
    TiltedCamera::registerComponent();
    MapCanvasAnchor::registerComponent();
    SagaMapGround::registerComponent();
    MissionsScroll::registerComponent();
    CullMissionModeCanvasIfOffScreen::registerComponent();
    PopinOnMissionsMap::registerComponent();
    PopinSkeletalAnimation::registerComponent();
    PopInWithDistanceToCamera::registerComponent();
    MissionsLineGuide::registerComponent();
    MissionsLineCreater::registerComponent();
    MissionModeFilm::registerComponent();
}

}  // namespace ardenfall
