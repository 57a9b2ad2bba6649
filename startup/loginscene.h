#pragma once
// The loading scene "LoginScene": creates the persistent start-up objects, fills the
// progress bar by time, checks the catalog for updated content in its 2nd frame and
// downloads it (sound and music groups excepted), tells the host the splash is over in
// its 45th frame, records how long a player's first start-up took, and then loads the
// start tip and the main menu.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "engine/ui/fwd.h"
#include "engine/ui/widget_bindings.h"
#include "platform/catalog/fwd.h"

namespace engine::ui {
}  // namespace engine::ui

namespace ardenfall {

// Switches to the loading scene when the app's first scene is another one.
class StartScene {
public:
    static void Initialize();
};

class loginscene : public engine::Component {
public:
    static constexpr const char* kTipAddress = "Assets/Resources_moved/mainmenu/tip.template";
    static constexpr const char* kMainMenuAddress = "Assets/_Scenes/MainMenu.scene";

    // Bar fill at t seconds into the scene, for nominal time D and fill P at D.
    static float Fill(float t, float D, float P);
    // The percentage label of a fill: fill x 100 rounded to a whole number, then "%".
    static std::string PercentText(float fill);
    // The line the tip shows on a player's first start (the term, and its English text).
    static constexpr const char* kFirstStartTip = "loading_first_start";
    static constexpr const char* kFirstStartTipEnglish = "First start: the armies are getting ready...";
    // Whether a changed catalog key belongs to the groups the start-up does not download.
    static bool IsSoundOrMusicKey(const std::string& key);

    // Scene data.
    engine::Object* Tipinfo = nullptr;
    engine::Object* VersionGo = nullptr;
    engine::Object* AgeGo = nullptr;
    std::int32_t downloadType = 1;

    float DefLoadTimes = 4.8f;
    float DefPercent = 0.8f;
    // The widgets: the bar's fill image, its percentage label and the tip's line (declared
    // with the canvas in the scene file, found by name when the controller wakes).
    engine::ui::Image* ProcessBar = nullptr;
    engine::ui::Text* ProcessText = nullptr;
    engine::ui::Text* TipText = nullptr;
    bool tipShown = false;

    bool startLoaded = false;
    float framecount = 0.0f;
    static inline std::chrono::steady_clock::time_point LoginBegintime;
    std::shared_ptr<platform::Download> downHandle;
    bool downloadEnd = false;

    static inline loginscene* current = nullptr;
    static void registerComponent();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void UpdateLoadProcess();
    void filterAssert();
    void HideSplash();
    // Finds the widgets of the canvas on the controller's object: progress bar with its
    // label, the tip panel and the version label. A missing one is logged and left out.
    void FindWidgets();
    // The widgets the scene's canvas must hold.
    static const engine::ui::WidgetBindings<loginscene>& Widgets();

private:
    engine::Task<> download();
    engine::Task<> startLoading();
    float loadedAt_ = 0.0f;
    engine::ui::Widget* tipPanel_ = nullptr;
    engine::ui::Text* versionLabel_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardenfall
