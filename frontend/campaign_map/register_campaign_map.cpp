/*
 * Registers the component types of the map and the end screen by calling each one's own
 * registerComponent.
 */
#include "frontend/campaign_map/register_campaign_map.h"

#include "frontend/campaign_map/campaign_finished_map.h"
#include "frontend/campaign_map/map_menu.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/campaign_map/map_widgets.h"

namespace ardenfall {

void RegisterCampaignMapComponents() {
    static bool done = false;
    // The flag is set before the registrations run, so a repeated call returns here and adds no
    // component a second time.
    if (done) return;
    done = true;
    MapTrail::registerComponent();
    CampaignFinishedMap::registerComponent();
    TapToPlayAnyLevelOnlyShowOnce::registerComponent();
    ProfileDisplayPicture::registerComponent();
    MapPointButton::registerComponent();
    MapCameraDrag::registerComponent();
    MapMenu::registerComponent();
    EndOfGame::registerComponent();
    ScrollViewArrows::registerComponent();
}

}  // namespace ardenfall
