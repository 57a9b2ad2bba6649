#pragma once
// What battle code asks of the menus around it: the loading overlay the battle scene is
// prepared behind. The front end installs its answers; until then, and after
// InstallFrontendPort(nullptr), there is no overlay: a loading action runs at once and a
// finished step tells nobody.
#include <functional>
#include <string>

namespace ardenfall {

class FrontendPort {
public:
    FrontendPort() = default;
    FrontendPort(const FrontendPort&) = delete;
    FrontendPort& operator=(const FrontendPort&) = delete;
    virtual ~FrontendPort() = default;

    // --- the loading overlay (LoadingScreen)
    // Shows the text, counts a loading step and runs the action; onFinished (may be empty)
    // once every step of the scene is done. Without an overlay only the action runs.
    virtual void LoadingResources(const std::string& details, const std::function<void()>& action,
                                  const std::function<void()>& onFinished) {
        if (action) action();
    }
    // One loading step of the scene finished; the overlay may close after the last.
    virtual void IncStep() {}

    // --- results
    // Leaves for a scene through the loading screen (the held scene handle released first).
    // Without a loading screen nothing happens.
    virtual void LoadScene(const std::string& sceneName) {}
    // Shows the loading overlay at once (LoadingScreen::Show).
    virtual void ShowLoadingOverlay() {}
    // Starts the fade-out of the object tagged "Fade" (FadeOutIn::StartFadeOut), if any.
    virtual void StartFadeOut() {}
    // One step of the fade-in of the object tagged "Fade" (FadeOutIn::FadeIn), if any.
    virtual void FadeIn() {}
    // The endless shop's ready button leads to the armory
    // (Shop::IsReadyButtonRedirectingToArmoryForEndlessGhouls).
    virtual void SetShopReadyRedirectsToArmory(bool value) {}
};

// The installed answers, else the inert base.
FrontendPort& Frontend();
// Null puts the inert base back. The port must outlive its installation.
void InstallFrontendPort(FrontendPort* port);

}  // namespace ardenfall
