#pragma once
// The saga's menu: one card per weekly mission along a long vertical map, each in its state
// (a future week with its opening date, this week's or last week's playable pair, an older
// mission shut unless opened, the crown of the highest difficulty won), the scroll back to the
// current week with its two arrows, the week panel of a future card, the cards' pop-in and the
// crown animation of the mission just won. A tap on an open card fills the start panel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/vec2.h"
#include "modes/saga/missions_controller.h"
#include "progress/campaign_data.h"
#include "progress/screens/item_shop.h"

namespace engine {
class Animator;
class AudioSource;
class Object;
class Renderer;
class TextRenderer;
}  // namespace engine
namespace engine::ui {
class Text;
class CanvasComponent;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class MapPointButton;
class MissionsScroll;
class MissionsStartPanel;
using MissionLevelCompletionStatus = MissionsController::MissionLevelCompletionStatus;

// Texts and dates of the menu, in the device culture's English forms.
namespace saga_text {
// "###0".
std::string Number(std::int64_t n);
// Long date: "Thursday, December 31, 2026".
std::string LongDate(std::int64_t secondsSince1970);
std::string LongDate(const engine::DateTime& t);
// Month and day: "December 31".
std::string MonthDay(std::int64_t secondsSince1970);
}  // namespace saga_text

class MissionCard : public engine::Component {
public:
    MissionCard() = default;
    // A copy finds its own parts again: the pointers would name the original's.
    MissionCard(const MissionCard& o) : engine::Component(o), levelToLoad(o.levelToLoad), lvl(o.lvl) {}
    MissionCard& operator=(const MissionCard&) = delete;
    MissionLevelDataCache sagaLevelData;
    engine::TextRenderer* levelTitle = nullptr;
    engine::TextRenderer* date = nullptr;
    engine::TextRenderer* description = nullptr;
    engine::TextRenderer* futureWeekText = nullptr;
    engine::Object* futureWeekPanel = nullptr;
    std::int64_t unlockDate = 0;
    engine::Object* lockPanel = nullptr;
    engine::Object* previousLockPanel = nullptr;
    engine::Object* thisWeekPanel = nullptr;
    engine::Object* playablePanel = nullptr;
    MapPointButton* button = nullptr;
    engine::Object* crownImage = nullptr;
    engine::Object* normalCrown = nullptr;
    engine::Object* hardCrown = nullptr;
    engine::Object* insaneCrown = nullptr;
    engine::Animator* unlockCrownAnimator = nullptr;
    std::string levelToLoad = "1";
    std::int32_t lvl = 1;
    engine::Object* panel = nullptr;
    engine::AudioSource* audio = nullptr;
    // On the 3D map: its scroll culls the card's canvas off screen.
    MissionsScroll* missionsScroll = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;

    // Live cards in the order they were made: the menu's mission list.
    static std::vector<MissionCard*>& All();

    // Finds its parts by name below the card; idempotent.
    void Bind();
    // The crown picture shown: "Normal", "Hard", "Insane" or "" when none.
    std::string ShownCrown() const;
    void Show(float time);
    void ShowDelayed();
    void ShowFutureWeekPanel();
    // The card's own start: the same start as the panel's buttons.
    bool LoadLevel(CampaignData::DIFFICULTY difficulty);
    // A tap, as the card's button gives it.
    void Click();

    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;
    static void registerComponent();

private:
    bool bound_ = false;
};

class SagaMenu : public engine::Component {
public:
    // Scroll contexts of the card list.
    static constexpr std::int32_t _ScroolNPSpeateLevelid = 101;
    static constexpr float _PreY = -19000.0f;
    static constexpr float _NextY = 58400.0f;
    // Map positions are in list units; the world shows them at this scale.
    static constexpr float kWorldPerListUnit = 0.01f;
    // Across, the path is laid wider than the list: a card is about half the list's width, and
    // only this spreads the neighbours of the first rows apart. The screen has the room.
    static constexpr float kAcrossPerListUnit = 0.018f;
    // A mission card's body with its frame, in world units (the scene's card template).
    static constexpr float kCardWidth = 3.12f;
    static constexpr float kCardHeight = 1.62f;
    // Where the card of a map position stands in the card list.
    static engine::Vec2 CardPosition(engine::Vec2 mapPosition) {
        return {mapPosition.x * kAcrossPerListUnit, mapPosition.y * kWorldPerListUnit};
    }

    static inline SagaMenu* instance = nullptr;
    // The 3D map scroll, when the scene has one: where it goes (at once or 5 % a frame) and the
    // normalised position of a world height.
    static inline std::function<void(float, bool)> scrollToNormalizedPosition;
    static inline std::function<float(float)> normalizedPositionForZ;

    engine::Object* missionList = nullptr;
    MissionsStartPanel* missionStartPanel = nullptr;
    // Widgets of the menu's own canvas, bound by name.
    engine::ui::Widget* autoScrollToMissionButton = nullptr;
    engine::ui::Widget* autoScrollToMissionButtonUp = nullptr;
    engine::Renderer* background = nullptr;
    engine::Renderer* overlay = nullptr;  // the overlay shading's renderer
    float showInitalDelay = 0.25f;
    float timeToShowOver = 2.0f;
    // The pop-in curve: values at evenly spaced times over 0..1, linear between; empty is
    // the straight line.
    std::vector<float> curveToShowOver;
    float mapWidth = 10.0f;
    engine::ui::Widget* currentWeekPanel = nullptr;
    engine::ui::Text* currentWeekText = nullptr;
    engine::Object* futureWeekPanel = nullptr;
    engine::TextRenderer* futureWeekText = nullptr;
    engine::TextRenderer* futureWeekTextDate = nullptr;
    engine::ui::Widget* buyInfinityPackPanel = nullptr;  // may be absent
    engine::ui::Widget* NettingTip = nullptr;            // may be absent
    engine::Object* camera = nullptr;                    // moves with the list scroll

    std::vector<MissionCard*> MissionCards;
    std::vector<MissionCard*> activeCards;
    MissionCard* unlockCrownCard = nullptr;
    bool isAutoScrolling = false;
    // The card list's scroll: content height (a context's) and vertical normalised position.
    float contentHeight = _PreY;
    float verticalNormalizedPosition = 0.0f;
    // The store's card of the infinity pack (its widget is named by the product code).
    PurchaseGemsCard buyInfinityPackCard;

    void InitMissionCard();
    void Setup();
    // The banner advertisement of the screen, after closing any pending one.
    void InitQv();
    void BackButton();
    void ShopButton();
    void InitiateAutoScrollToCurrentMission() {
        isAutoScrolling = true;
        glideToWeek_ = true;
    }
    void OnScrollDrag() {
        isAutoScrolling = false;
        glideToWeek_ = false;
    }
    void ScrollToCurWeek();
    void SelectLevel(const MissionLevelDataCache& levelData, const std::string& date,
                     MissionLevelCompletionStatus completion, bool isLocked, MissionCard* card);
    void TapCard(std::int32_t i, MissionLevelCompletionStatus completion, bool open);
    void SetSagaLevelInfo(std::int32_t levelidx, const std::string& levelname);
    void SetupFutureWeekPanel(MissionCard* a, MissionCard* b, std::int32_t weekNumber, std::int64_t date);
    void DelayedShowUnlockCrown();
    void PlayUnlockCrownSoundDelayed();
    void EnteredMenuPopinAnimationSetup();
    float GetScrollPositionForCurrentDay() const;

    // The list scroll.
    static bool IsLevelinPreContext(std::int32_t i) { return i < _ScroolNPSpeateLevelid; }
    static float GetRateY(std::int32_t i);
    void UpdateScrollNotAuto(std::int32_t i);
    // 0: at the current week; 1: it lies further up; 2: further down.
    std::int32_t GetScroolType() const;
    // The list position of the camera, and back.
    float ListY() const;
    void SetListY(float y);
    // Where the week panel of a future card stands, between cards a and b (world positions).
    static engine::Vec3 FutureWeekPanelPosition(engine::Vec3 pa, engine::Vec3 pb, float mapWidth);
    float CurveAt(float t) const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void Bind();
    void Leave(const std::string& scene);
    void DragStep();
    void FollowWithMap();
    bool bound_ = false;
    bool leaving_ = false;
    bool held_ = false;
    bool glideToWeek_ = false;
    float lastPointerY_ = 0.0f;
    float pressedPointerY_ = 0.0f;
};

// A whole list of saga lock marks: shows its "locked" things while the saga is shut.
class SagaModeLock : public engine::Component {
public:
    // Paths below this object, resolved when it starts.
    std::vector<std::string> showWhenLocked;
    std::vector<std::string> hideWhenLocked;
    std::vector<engine::Object*> stuffToShowWhenLocked;
    std::vector<engine::Object*> stuffToHideWhenLocked;
    bool isLocked = false;
    void start() override;
    void update() override;
    static void registerComponent();
};

// The number of playable missions not yet won, unless the saga is shut.
class MissionsToPlayAttention : public engine::Component {
public:
    engine::TextRenderer* text = nullptr;
    void update() override;
    static void registerComponent();
};

// The menu's month banner component (the map's banners are MissionMonthBanner entries of
// MonthBanners); registered under the scene name "MissionMonthBanner".
class MissionMonthBannerText : public engine::Component {
public:
    engine::TextRenderer* text = nullptr;
    void setText(const std::string& str);
    static void registerComponent();
};

}  // namespace ardenfall
