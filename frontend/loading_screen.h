#pragma once
// The persistent loading overlay through which menus change scenes. This is the part the
// start-up relies on: when a scene load may finish (the unit templates must be cached
// first, except when leaving certain menus) and the load routine itself.
#include <functional>
#include <string>
#include <vector>

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ardenfall {

class LoadingScreen : public engine::Component {
    static inline std::vector<std::function<void()>> whenFinished;

public:
    static inline LoadingScreen* instance = nullptr;
    static inline std::string currentSceneName;
    // The scene that was active when the last load began; back buttons read where they lead.
    std::string previousLevel;

    // Whether a load that leaves `sceneLeft` may let its scene in now.
    static bool CanFinishLoad(const std::string& sceneLeft);
    static void ReleaseSceneHandle();
    // Loads "Assets/_Scenes/" + name; activation once the minimum time has passed or the
    // load is 90 % along, and the cached unit templates allow it.
    engine::Routine LoadScene(std::string levelName, bool showMinerLoadingForLongerLoadTimes,
                              float minimumLoadingTime);
    static void CreateLoadingScreen();

    // The steps a scene reports before the overlay may close: the battle scene counts its
    // preparation and its readiness, every other scene is done when it is in.
    static std::int32_t StepsOf(const std::string& sceneName);
    // Shows `details`, counts a loading step and runs `action`; `onFinished` (may be empty)
    // runs once the scene's last step is in.
    static void LoadingResources(const std::string& details, const std::function<void()>& action,
                                 const std::function<void()>& onFinished);
    // One loading step of the scene finished.
    static void IncStep();
    // Whether the overlay still waits for steps of the scene being loaded.
    static bool IsWaitingForSteps() { return stepsDone < stepsNeeded; }
    static inline std::string details;  // what the overlay says it is doing
    static inline std::int32_t stepsNeeded = 0;
    static inline std::int32_t stepsDone = 0;

    static void Reset();

    void awake() override;
    void onDestroy() override;
};

}  // namespace ardenfall
