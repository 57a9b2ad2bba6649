#pragma once
// The persistent loading overlay: the one path through which menus change scenes. A load
// shows the overlay (miner or plain), reads the scene from the catalog with its
// activation held back, lets it in once the minimum time has passed, counts the steps
// the new scene reports and hides when they are done. Two time-outs and a reset on a
// failed load make sure the overlay never stays up over a screen that cannot be used.
// A manual mode lets another screen show and hide the overlay itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "platform/catalog/fwd.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class CanvasComponent;
}

namespace ardenfall {

class LoadingScreen : public engine::Component {
public:
    static constexpr const char* kTemplateAddress = "Assets/Resources_moved/LoadingScreen.template";
    // Time-outs, in unscaled seconds from the activation mark.
    static constexpr float kHideTimeout = 2.0f;
    static constexpr float kStuckTimeout = 10.0f;

    // --- process-wide state
    static inline LoadingScreen* instance = nullptr;
    static inline float timeStartedLoading = 0.0f;
    static inline std::string previousLevel;
    static inline std::shared_ptr<platform::SceneLoad> downloadingAsyncOperation;
    static inline bool isManualMode = false;
    static inline bool _loadSceneed = false;
    static inline std::shared_ptr<engine::SceneLoadOperation> loadingAsyncOperation;
    static inline std::string lastLevelName;
    // The scene the last successful load let in.
    static inline std::string currentSceneName;

    // --- this overlay
    engine::Animator* animator = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;
    bool showMinerLoadingForLongerLoadTimes = false;
    float minimumLoadingTime = 0.15f;
    std::string progressDetailsTxt = "loading";
    std::int32_t custom_currentStep = 0;
    std::int32_t custom_totalStep = 1;
    bool inLoading = false;
    bool isEnd = false;
    bool isSettimeScale = false;
    bool isReset = false;
    float isResetTime = 0.0f;
    std::function<void()> OnCustomLoadingFinished;

    // The routine a screen starts on one of its own objects (after ReleaseSceneHandle).
    static engine::Routine LoadScene(std::string levelName, bool showMinerLoadingForLongerLoadTimes,
                                     float minimumLoadingTime);
    // The same, run on the overlay's own object so the caller's scene may go away.
    static void LoadLevelAsync(const std::string& levelName, bool showMinerLoadingForLongerLoadTimes,
                               float minimumLoadingTime);
    static void ReleaseSceneHandle();
    static void Show();
    static void Hide();
    static void IncStep();
    static void LoadingResources(const std::string& detialsTxt, const std::function<void()>& loadingAction,
                                 const std::function<void()>& onCustomLoadingFinished);
    void CustomLoading(const std::string& detialsTxt, const std::function<void()>& loadingAction);
    static void ShowLoadingScreen();
    static void HideLoadingScreen();
    bool HasFinishedAnimatingIn() const;
    void HasFinishedAnimatingnAway();
    // Creates the overlay when there is none; nothing while a creation is under way.
    static void Init();
    static void CreateLoadingScreen() { Init(); }
    // Whether Init has asked for the overlay and it has not arrived yet.
    static bool IsBeingCreated() { return creating_; }
    void Reset();
    static void UpdatesOnSceneChange();
    // Whether the overlay covers the screen. Its object stays active (hidden, it draws and
    // blocks nothing), so a load routine started on it keeps running.
    bool IsShown() const { return shown_; }
    void SetShown(bool shown);

    // Whether a load that leaves `sceneLeft` may let its scene in before the unit
    // templates are cached.
    static bool CanFinishLoad(const std::string& sceneLeft);
    // Whether the activation of a load of `target` counts as a step now.
    static bool ActivationCounts(const std::string& target, const std::string& sceneLeft);
    // Steps a scene reports of its own besides its activation.
    static bool ReportsItsOwnStep(const std::string& sceneName) { return sceneName == "Game" || sceneName == "Intro"; }
    // Seconds from the last step to the hide (0: at once).
    static float HideDelay(const std::string& sceneName, bool onMatch);

    static void registerComponent();
    static void ResetStatics();

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static inline bool creating_ = false;
    bool shown_ = false;
    static inline std::uint64_t loadSerial_ = 0;
    std::uint64_t sceneChangedId_ = 0;
    float minerClock_ = 0.0f;
    void StartOverlay(bool miner);
    void AnimateMiner(float dt);
    static void preloadObject(const std::string& levelName);
    static void FailLoad(const std::string& levelName, const std::string& why);
};

// Deactivates the listed objects when it starts and goes away 2 s later.
class Preloader : public engine::Component {
public:
    std::vector<std::string> stuffToSetInactivePaths;  // scene paths, found when it starts
    std::vector<engine::Object*> stuffToSetInactive;
    void start() override;
};

}  // namespace ardenfall
