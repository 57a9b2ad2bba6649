#pragma once
// Developer tools: the developer-mode switch with its access panel, the "Debug" scene that
// loads any level and steps the campaign, and a gem button for the development editor.
// Developer mode is the stored flag "_isInDevMode" that other screens read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "platform/log/secret.h"

namespace engine::ui {
class InputField;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class DevModeAccessMenu : public engine::Component {
public:
    static constexpr const char* kPrefKey = "_isInDevMode";
    static constexpr std::size_t kCodeLength = 8;
    // The host widget the password field is placed in.
    static constexpr const char* kPasswordField = "PasswordField";

    // The access code, from the settings (misc.developerAccessCode); empty: no text opens
    // developer mode.
    static inline platform::Secret accessCode;

    // Read from the preferences on first use, cached afterwards.
    static bool IsInDevMode();
    // Stores the flag and writes it to the preferences.
    static void SetIsInDevMode(bool on);

    engine::ui::InputField* passwordInput = nullptr;
    // Widget paths in the panel's canvas shown exactly while developer mode is on / off.
    std::vector<std::string> showWhenInDevMode;
    std::vector<std::string> hideWhenInDevMode;
    std::string devMenu;

    void CheckPassword(const std::string& password);
    // The panel's enter button checks the typed text like a keystroke does: a button that
    // switched developer mode on by itself would make the access code pointless.
    void EnterDevMode();
    void LeaveDevMode() { SetIsInDevMode(false); }

    void start() override;
    void update() override;
    static void registerComponent();
    static void ResetStatics();

private:
    engine::ui::Widget* find(const std::string& path) const;
    static inline bool _isInDevMode = false;
    static inline bool _hasLoaded = false;
};

// The "Debug" scene: one button per level name, which loads that level into a battle; the
// campaign's reset and next level (developer mode or the editor only: they change the saved
// campaign); back to the main menu.
class DebugController : public engine::Component {
public:
    static constexpr const char* kScene = "Debug";
    // The widget the level buttons are placed in, and the template they copy the look of.
    std::string levelContent = "Levels";
    std::string buttonPrefab = "LevelButton";
    std::vector<std::string> levelNames;

    void LoadLevel(const std::string& name);
    void ResetCampaign();
    void NextLevel();
    void BackToMainMenu();
    // Whether the buttons that change the saved campaign act.
    static bool MayChangeProgress();

    // Where the scene leaves for (scene, level prepared); tests replace it.
    static inline std::function<void(const std::string&)> leave;

    void start() override;
    void update() override;
    static void registerComponent();

private:
    bool leaving_ = false;
};

// A gem button for the development editor; on a device it does nothing.
class HackGems : public engine::Component {
public:
    static constexpr std::int32_t kGems = 16;
    // The button's path in the object's canvas; shown only inside the editor.
    std::string button = "HackGems";
    void Give();
    void start() override;
    static void registerComponent();
};

}  // namespace ardenfall
