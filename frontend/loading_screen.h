#pragma once
// The persistent loading overlay through which menus change scenes. This is the part the
// start-up relies on: when a scene load may finish (the unit templates must be cached
// first, except when leaving certain menus) and the load routine itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ardenfall {

class LoadingScreen : public engine::Component {
public:
    static inline LoadingScreen* instance = nullptr;
    static inline std::string currentSceneName;

    // Whether a load that leaves `sceneLeft` may let its scene in now.
    static bool CanFinishLoad(const std::string& sceneLeft);
    static void ReleaseSceneHandle();
    // Loads "Assets/_Scenes/" + name; activation once the minimum time has passed or the
    // load is 90 % along, and the cached unit templates allow it.
    engine::Routine LoadScene(std::string levelName, bool showMinerLoadingForLongerLoadTimes,
                              float minimumLoadingTime);
    static void CreateLoadingScreen();

    void awake() override;
    void onDestroy() override;
};

}  // namespace ardenfall
