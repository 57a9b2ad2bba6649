#pragma once
// How a menu leaves for another scene: the overlay first when asked, the held scene
// handle released, and the load run by the loading screen, which outlives the menu.
#include <string>

namespace ardenfall {

class MenuSceneChange {
public:
    // Leaves for `scene`; `showOverlay` puts the overlay up at once (the screen has work to
    // do before the load). Without a loading screen nothing loads (logged).
    static void Load(const std::string& scene, bool showOverlay);
    // The campaign's screen, or the map while the campaign menu is not in the catalog.
    static std::string CampaignScene();
    // The last scene a menu asked for, "" before any (what tests and scripts look at).
    static inline std::string lastRequested;
    static void Reset() { lastRequested.clear(); }
};

}  // namespace ardenfall
