#pragma once
// The campaign map's menu bar (gems, unspent upgrade points with their reminders, the
// armory, the shop and the way back), the end-of-campaign screen with the campaign's
// times, and the arrows beside a sideways scroll view.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/vec2.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class MapMenu : public engine::Component {
public:
    static constexpr std::int32_t kGemsReminderAt = 20;

    engine::ui::Text* gemsText = nullptr;
    engine::ui::Text* upgradePointsText = nullptr;
    engine::ui::Widget* gemsToSpendNotification = nullptr;
    engine::ui::Widget* upgradePointsToSpendNotification = nullptr;
    engine::ui::Widget* buyInfinityPackPanel = nullptr;  // may be absent
    engine::ui::Widget* rankBtn = nullptr;

    void LoadArmory();
    void LoadShop();
    void Back();
    // Whether the rank button shows for a best campaign progress.
    static bool ShowsRankButton(std::int32_t bestProgress) { return bestProgress > 2; }

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    static void registerComponent();

private:
    void Leave(const std::string& scene);
    void Refresh();
    bool bound_ = false;
    bool leaving_ = false;
};

class EndOfGame : public engine::Component {
public:
    static constexpr const char* kTotalTimeTrigger = "DoesHaveTotalPlayTime";

    engine::ui::Text* timeToFinish = nullptr;
    engine::ui::Text* totalTimeToFinish = nullptr;
    engine::ui::Text* difficlty = nullptr;
    engine::ui::Widget* totalTimeCaption = nullptr;  // shown with the total time
    engine::Animator* panelAnimator = nullptr;

    // mm:ss, each part with a leading 0 up to 9; minutes go past 59.
    static std::string FormatTime(float seconds);
    void BackToMainMenu();
    void BackToMap();

    void awake() override;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    void Leave(const std::string& scene);
    bool bound_ = false;
    bool leaving_ = false;
};

class ScrollViewArrows : public engine::Component {
public:
    // Paths in this object's canvas.
    std::string scrollView = "Scroll";
    std::string leftButton = "Left";
    std::string rightButton = "Right";
    float speed = 1200.0f;

    engine::ui::ScrollView* _scrollRect = nullptr;
    engine::ui::Widget* left = nullptr;
    engine::ui::Widget* right = nullptr;

    engine::Routine ScrollForABit(engine::Vec2 velocity);
    void UpdateArrows();
    void start() override;
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
