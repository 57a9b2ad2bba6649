#pragma once
// The campaign's entry scene "CampaignMenu": three save slots (one card each, with a level
// preview per campaign level) and the difficulty choice that starts a new campaign in the
// slot picked. A new campaign plays the intro before its first battle; a used slot goes on
// on the campaign map. The menu places one advertisement of the edition's ad layer.
//
// Scene layout: the menu's object holds two screens, each an object with an Animator
// ("Enter", "Exit") whose clips show or hide the screen's canvases. The slot cards are
// objects "Slot0".."Slot2" under one parent, each with its own canvas and a SaveSlot.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class CampaignMenu : public engine::Component {
public:
    static constexpr const char* kScene = "CampaignMenu";
    static constexpr const char* kIntroScene = "Intro";
    static constexpr const char* HasSelectedGameModeBeforeKey = "HasSelectedAGameModeBefore";
    // The difficulty button stays disabled this long after a tap.
    static constexpr float kButtonLock = 2.0f;
    // The ad texts (the edition's own wording) and their places.
    static constexpr const char* kFirstAdText = "不同的难度,要挑战自己,请先疯狂";
    static constexpr const char* kGemAdText = "恭喜你,另免费获得钻石 2,请领取";
    static constexpr const char* kSlotsAdText = "可以同时开启多个插槽,相互不影响";

    static inline CampaignMenu* instance = nullptr;
    // Set by the mode panel for a first-time player: the first ad placed uses its own text.
    static inline bool IsFirst = false;

    // --- scene references
    engine::Object* pickSaveSlotsScreen = nullptr;
    engine::Object* startNewGameScreen = nullptr;
    engine::Animator* saveSlotAnimator = nullptr;
    engine::Animator* difficultySelectAnimator = nullptr;
    // Difficulty number -> its button (filled from "DifficultySelect" when created).
    std::map<std::int32_t, engine::ui::Button*> difficultyButtons;
    engine::ui::Button* curButton = nullptr;

    // --- buttons
    void StartNewCampaignButton();
    void BackButton();
    void BackToMainMenuButton();
    void StartNewCampaignWithDifficulty(std::int32_t difficulty);
    void enableButton();

    // --- the ad
    void InitQv(std::int32_t needhighadv);
    static void GetRewardOfBattleend(std::int32_t resint, std::int32_t rewardgemsnum);

    static bool HasSelectedAGameModeBefore();
    static void SendFirstGameDifficultyAnalytics(std::int32_t difficulty);
    static void TrackFirstGameDifficultySelect(std::int32_t difficulty);

    // The level name a campaign at `level` plays.
    static std::string LevelName(std::int32_t level) { return "Level" + std::to_string(level); }

    // Where the menu leaves for; tests replace it (scene, show the overlay first).
    static inline std::function<void(const std::string&, bool)> leave;
    // Campaigns started since the process began (what a second tap must not add to).
    static inline std::int32_t campaignsStarted = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();
    static void ResetStatics();

private:
    void Leave(const std::string& scene, bool overlay);
    bool leaving_ = false;
};

// One save slot's card: its progress, time and difficulty, the level preview of its level,
// the completion bars, and the delete with its confirmation. Redrawn whenever it becomes
// active and after a deletion.
class SaveSlot : public engine::Component {
public:
    // Widget names in the slot's canvas.
    struct Widgets {
        static constexpr const char* card = "Card";
        static constexpr const char* title = "Card/Title";
        static constexpr const char* progress = "Card/Progress";
        static constexpr const char* previews = "Card/LevelPreviews";
        static constexpr const char* finished = "Card/Completion";
        static constexpr const char* bar = "Card/Completion/Bar/Fill";
        static constexpr const char* completion = "Card/Completion/BarText";
        static constexpr const char* bonusBar = "Card/Completion/BonusBar/Fill";
        static constexpr const char* bonusText = "Card/Completion/BonusText";
        static constexpr const char* newCampaign = "Card/NewCampaign";
        static constexpr const char* newCampaignLabel = "Card/NewCampaign/Label";
        static constexpr const char* deleteButton = "Card/DeleteButton";
        static constexpr const char* confirm = "Card/ConfirmDeletion";
        static constexpr const char* confirmYes = "Card/ConfirmDeletion/Yes";
        static constexpr const char* confirmNo = "Card/ConfirmDeletion/No";
    };

    std::int32_t saveIndex = 0;
    bool isActiveSaveSlot = false;

    void OnButtonPress();
    void DeleteSaveSlot();
    void ConfirmDeletion();
    void CancelDeletion();
    // Reads the slot and draws it.
    void Redraw();

    // What the card's title says for a used slot.
    static std::string TitleTerm(float completion, bool finished);
    // "##0%" of a completion in 0..1.
    static std::string Percent(float completion);

    void onEnable() override;
    void start() override;
    static void registerComponent();

private:
    engine::ui::Widget* find(const char* path) const;
    void show(const char* path, bool shown) const;
    void setText(const char* path, const std::string& text) const;
    void bind();
    bool bound_ = false;
    bool leaving_ = false;
};

// A small confirmation panel: its continue button runs the given play action. No screen of
// the campaign opens it.
class AreYouSurePlayCampaignFirst : public engine::Component {
public:
    engine::ui::Button* ContinueButton = nullptr;
    void ShowAreYouSureMenu(std::function<void()> playFunction);
    void start() override;
    static void registerComponent();
};

}  // namespace ardenfall
