#pragma once
// The endless nights' three screens: the stormy menu ("EndlessGhoulsPlay") that continues,
// resumes or starts a run, the intro ("EndlessGhoulsIntro") that starts the run, and the end
// screen ("EndOfGhouls") with the nights survived.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/vec3.h"
#include "engine/render/color.h"

namespace engine {
class Animation;
class Renderer;
}  // namespace engine
namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class EndlessGhoulsMenu : public engine::Component {
public:
    static constexpr const char* kScene = "EndlessGhoulsPlay";
    static constexpr const char* kLevel = "endless/EndlessGhouls";
    // The first storm comes this long after the menu opens.
    static constexpr float kFirstStorm = 3.0f;

    struct Widgets {
        static constexpr const char* background = "Background";
        static constexpr const char* continueButton = "Menu/Continue";
        static constexpr const char* newGame = "Menu/NewGame";
        static constexpr const char* mainMenu = "Menu/MainMenu";
        static constexpr const char* currentDay = "Menu/CurrentDay";
        static constexpr const char* difficulty = "Menu/Difficulty";
        static constexpr const char* totalKilled = "Stats/TotalKilled";
        static constexpr const char* bestDays = "Stats/BestDays";
        static constexpr const char* areYouSure = "AreYouSure";
        static constexpr const char* sure = "AreYouSure/Sure";
        static constexpr const char* notSure = "AreYouSure/Cancel";
        static constexpr const char* difficultySelect = "DifficultySelect";
        static constexpr const char* normal = "DifficultySelect/Normal";
        static constexpr const char* hard = "DifficultySelect/Hard";
        static constexpr const char* insane = "DifficultySelect/Insane";
        static constexpr const char* difficultyClose = "DifficultySelect/Close";
        static constexpr const char* replayPanel = "ReplayPanel";
        static constexpr const char* replayText = "ReplayPanel/Text";
        static constexpr const char* replayGems = "ReplayPanel/Resume/Gems";
        static constexpr const char* replayResume = "ReplayPanel/Resume";
        static constexpr const char* replayClose = "ReplayPanel/Close";
        static constexpr const char* tip = "Tip";
    };

    engine::ui::Widget* continueButton = nullptr;
    engine::ui::Text* currentDayText = nullptr;
    engine::ui::Text* currentDifficultyText = nullptr;
    engine::ui::Widget* difficultySelectMenu = nullptr;
    engine::ui::Text* totalZombiesKilled = nullptr;
    engine::ui::Text* bestDaysSurvived = nullptr;
    engine::ui::Widget* areYouSure = nullptr;
    engine::Vec3 lightningTop;
    engine::Vec3 lightningBottom;
    float timeOfLastLightningStrike = 0.0f;
    float nextLightningStrike = kFirstStorm;
    float minTimeBetweenLightning = 1.0f;
    float lastTouchTime = 0.0f;
    engine::Color lightningColorAdd{1, 1, 1, 1};
    engine::Color currentLightningColorAdd{0, 0, 0, 0};
    float lightningFadeFactor = 1.0f;
    // The bolt: a template with a Lightning.
    engine::TemplateRef lightningPrefab;
    engine::ui::Widget* replaypanel = nullptr;
    engine::ui::Text* replayText = nullptr;
    engine::ui::Text* replaygemText = nullptr;
    // The renderers the flash lights (those below the object "Background").
    std::vector<engine::Renderer*> backgroundRenderers;

    // Bolts struck since the menu opened (scripts and tests count the storm by it).
    std::int32_t boltsStruck = 0;

    void ContinueButton();
    void NewGameButton();
    void SureNewGameButton();
    void StartNewGameNormal() { StartNewGame(0); }
    void StartNewGameHard() { StartNewGame(1); }
    void StartNewGameInsane() { StartNewGame(2); }
    // Restores the lost run first and spends the gems only when it came back, both in one
    // commit; false when nothing was bought.
    bool ReplayContinueBtn();
    void MainMenuButton();
    void ShowLeaderboard() {}
    void StartNewGame(std::int32_t difficulty);
    void LightningTouch();
    void LightningStrike();
    void LightningMultipleStrikes();

    // "Normal" from "NORMAL".
    static std::string ToCapFirst(const std::string& s);
    // The resume panel's message.
    static std::string ReplayMessage(std::int32_t preCurrentDay);
    // Whether the continue control shows.
    static bool ShowsContinue(std::int32_t currentDay, bool canReplay) { return currentDay != 0 || canReplay; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void Bind();
    void InitQv();
    void Show(engine::ui::Widget* w, bool shown);
    void Leave(const std::string& scene);
    // The night level, or the armory while upgrade points are left.
    void GoToTheNight(bool minerAnimation);
    float Now() const;
    bool bound_ = false;
    bool leaving_ = false;
};

class EndlessGhoulsIntro : public engine::Component {
public:
    static constexpr const char* kScene = "EndlessGhoulsIntro";
    static constexpr const char* kSkipButton = "SkipButton";
    static constexpr float kSkipAfter = 3.0f;

    engine::Animation* introAnimation = nullptr;
    engine::ui::Widget* skipButton = nullptr;
    bool StartNewGameFlag = false;

    void ShowSkipButton();
    // Starts the stored run once, however often it is asked.
    void StartNewGame();

    void awake() override;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    bool bound_ = false;
};

class EndOfGhoulsMenu : public engine::Component {
public:
    static constexpr const char* kScene = "EndOfGhouls";

    engine::ui::Text* endOfDeadText = nullptr;
    engine::Object* trumpet = nullptr;
    engine::Object* music = nullptr;

    // "You have survived for 5 nights!" in the interface language.
    static std::string SurvivedText(std::int32_t nights);
    void StartTrumpet();
    void StartMusic();
    void MainMenuButton();
    void ShowLeaderboard() {}

    void awake() override;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    bool bound_ = false;
    bool leaving_ = false;
};

// The armory's barricade in the endless mode: shown only there, its images named
// "UpgradeFill…" full once the run has bought its barricade.
class EndlessGhoulsBarricadeUpgrade : public engine::Component {
public:
    static constexpr const char* kFillTag = "UpgradeFill";
    void Upgrade() {}
    void start() override;
    static void registerComponent();

private:
    static void SetFills(engine::ui::Widget& w, float fill);
};

// The ranking panel has no screen yet: it stays hidden.
class EndlessGhoulsLeaderboard : public engine::Component {
public:
    void start() override;
    static void registerComponent();
};

}  // namespace ardenfall
