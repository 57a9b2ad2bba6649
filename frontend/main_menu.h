#pragma once
// The main menu's controller, the hub every back button leads to. It finishes the
// start-up: the data step, the login with its configuration preload and once-per-process
// set-up, and a schedule of work spread over the first 60 main-menu frames of the run
// (counted across visits). It offers the mode panel, the screens of the game, the
// channel, privacy and promotion widgets of the edition and, for a new player, a preview
// of a new hero.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "frontend/showcase/base_animation.h"

namespace engine {
class Object;
class Animator;
namespace ui {
class CanvasComponent;
class Widget;
}  // namespace ui
}  // namespace engine

namespace ardenfall {

class privacy;

class MainMenu : public engine::Component {
public:
    static inline MainMenu* instance = nullptr;

    // --- process-wide
    // Open the mode panel at once (set by screens whose back button returns to it).
    static inline bool StartWithPlayMenuOpen = false;
    // Main menus that finished their start step in this run.
    static inline std::int32_t Showtimes = 0;
    // Main-menu frames counted once per process, 0 to 60, across visits.
    static inline std::int32_t FrameCount = 0;
    static constexpr std::int32_t kScheduleFrames = 60;
    // The intro pre-download was decided.
    static inline bool delayloaded = false;
    static inline bool startInitDone = false;
    // A battle asked for at launch: once the start-up data is in, the menu plays this level
    // as if the player had picked it ("" = stay in the menu).
    static inline std::string levelOnStart;
    // Opens the online profile, made and saved on a first start; the game installs it (the
    // profile lives in the online layer above the menus).
    static inline std::function<void()> loadOnlineProfile;
    // The level the menu's quick battle button plays.
    static constexpr const char* kBattleLevel = "OpenField";
    static constexpr const char* kLongTermChestKey = "HasAttemptedToGiveLongTermUserFreeChest";
    static constexpr const char* kStartFreePackageKey = "startfreepackage";
    static constexpr const char* kNewHeroPrefix = "新英雄:";

    // --- objects of the scene, by name (absent optional ones are skipped)
    struct Objects {
        static constexpr const char* mainMenu = "MainPanel";
        static constexpr const char* playMenu = "PlayMenu";
        static constexpr const char* gameModeMenu = "GameModeMenu";
        static constexpr const char* languageSelectMenu = "LanguageSelectMenu";
        static constexpr const char* rolePreview = "RolePreview";
        // The hero preview's showcase, below the preview.
        static constexpr const char* baseAnimation = "Showcase";
        static constexpr const char* startGuide = "StartGuide";
    };
    // Widgets of the main panel's canvas.
    struct Widgets {
        static constexpr const char* play = "Panel/Play";
        static constexpr const char* battle = "Panel/Battle";
        static constexpr const char* tournament = "Panel/Tournament";
        static constexpr const char* shop = "Panel/Shop";
        static constexpr const char* gems = "Panel/Gems";
        static constexpr const char* skins = "Panel/Skins";
        static constexpr const char* chests = "Panel/Chests";
        static constexpr const char* guide = "Panel/Guide";
        static constexpr const char* credits = "Panel/Credits";
        static constexpr const char* achievements = "Panel/Achievements";
        static constexpr const char* leaderboards = "Panel/Leaderboards";
        static constexpr const char* language = "Panel/Language";
        static constexpr const char* version = "Panel/Version";
        static constexpr const char* privacy = "Panel/Privacy";
        static constexpr const char* giantPackage = "Panel/GiantPackage";
        static constexpr const char* freeVideo = "Panel/FreeVideo";
        static constexpr const char* channelExtra = "Panel/ChannelExtra";
        static constexpr const char* doubleLabel = "Panel/Double";
        static constexpr const char* doubleTip = "Panel/Double/Text";
        static constexpr const char* friends = "Panel/Friends";
        static constexpr const char* versionPopup = "Panel/VersionPopup";
        static constexpr const char* versionText = "Panel/VersionPopup/Text";
        static constexpr const char* privacyPopup = "Panel/PrivacyPopup";
        static constexpr const char* privacyTitle = "Panel/PrivacyPopup/Title";
        static constexpr const char* privacyText = "Panel/PrivacyPopup/Text";
        static constexpr const char* privacyClose = "Panel/PrivacyPopup/Close";
        // The notice tabs are "Panel/PrivacyPopup/Tab0" … "Tab3".
        static constexpr const char* privacyTab = "Panel/PrivacyPopup/Tab";
        static constexpr const char* privacyTip0 = "Panel/PrivacyTip0";
        static constexpr const char* privacyTip1 = "Panel/PrivacyTip1";
        static constexpr const char* giantPackagePopup = "Panel/GiantPackagePopup";
        static constexpr const char* freeVideoPopup = "Panel/FreeVideoPopup";
        static constexpr const char* startFreePackage = "Panel/StartFreePackage";
        static constexpr const char* channelExtraPopup = "Panel/ChannelExtraPopup";
        // The back button of the mode panel (in the mode panel's canvas).
        static constexpr const char* playMenuBack = "Panel/Area/Back";
        // The hero preview's label (in the preview's canvas).
        static constexpr const char* roleName = "Panel/RoleName";
    };

    // --- per instance
    bool _PostStart = false;
    std::int32_t curframecount = 0;
    bool startshowed = false;
    bool demoAnimationIsLoad = false;
    // The start step reached SetupMainMenu.
    bool isSetUp = false;

    // Battles the player has finished (from the publisher user record).
    static std::int32_t FinishedBattles();
    // The unit a showcase clip names in the preview's label, or none.
    static bool PreviewClipNamesUnit(BaseAnimation::AnimationName clip, std::int32_t& unitType);
    static void Reset();
    static void registerComponent();

    // --- buttons
    void PlayButton();
    void PlayTournamentButton();
    void EncylopediaButton();
    void AchievementsButton();
    void CreditsButton();
    void StoreButton();
    void PurchaseMenuButton();
    void SkinButton();
    void OpenChestMenu();
    void PlayMenuButton();
    void MainMenuButton();
    void LeaderboardsButton();
    void OpenLanguagePannel();
    void HideSplash();
    void ChannelExtraBtnClick();
    void ShowFreeVideo();
    void ShowGiantPackage();
    void ShowVersionGo();
    void HideGiantPackage();
    void HidePrivacy();
    void HideStartGuidGo();
    void ShowPrivacy();
    void ShowStartGuidGo();

    // Whether the main buttons may show: the mode panel is closed.
    bool CanShowMainBtn() const;
    // The showcase player's clip callback.
    void OnPreviewClip(BaseAnimation::AnimationName clip);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Task<> awaitStartInit();
    void InitLogin();
    void SetupMainMenu();
    void PostStart();
    void HideBtnOfSpecialActivity();
    void UpdatePrivacyTip();
    void InitGiantPackageBtn();
    void RunSchedule(std::int32_t frame);
    void LoadSoundBatches();
    void ShowStartFreepackagego();
    void StartRolePreview();
    void PlayLevelOnStart();
    void bind();
    engine::ui::Widget* widget(const char* path) const;
    void showWidget(const char* path, bool visible) const;
    static engine::Object* FindInScene(const engine::Object& near, const char* name);

    engine::Object* mainMenu_ = nullptr;
    privacy* privacy_ = nullptr;
    engine::Object* playMenu_ = nullptr;
    engine::Object* gameModeMenu_ = nullptr;
    engine::Object* languageSelectMenu_ = nullptr;
    engine::Object* rolePreview_ = nullptr;
    BaseAnimation* baseAnimation_ = nullptr;
    engine::Object* startGuide_ = nullptr;
    engine::Animator* mainMenuAnimator_ = nullptr;
    engine::Animator* playMenuAnimator_ = nullptr;
    engine::ui::CanvasComponent* mainCanvas_ = nullptr;
    engine::ui::CanvasComponent* playmenucanvas_ = nullptr;
};

}  // namespace ardenfall
