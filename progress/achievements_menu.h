#pragma once
// The "Achievements" screen: one card per achievement in the table's order, each with its
// title, description, reward and state mark (locked, a claim button while the reward
// waits, claimed), filter buttons (every card, rewards of 100 gems or more, rewards
// waiting) and a back button to the main menu. The header is the scene's; a card is the
// scene's card widgets, made once per achievement in the screen's canvas when it starts; each
// shows its achievement's icon once the icons are held. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widget_bindings.h"
#include "engine/ui/widget_tree.h"
#include "progress/achievements_data.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

struct AchievementCard {
    std::string code;  // the type name shown
    AchievementsData::AchievementType type = AchievementsData::AchievementType::FINISH_NORMAL;
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    engine::ui::Image* image = nullptr;  // the template's rect until the icons are held
    engine::ui::Widget* lockgo = nullptr;
    engine::ui::Widget* claimgo = nullptr;
    engine::ui::Widget* finishgo = nullptr;
    engine::ui::Text* gemstext = nullptr;
    engine::ui::Button* clickbtn = nullptr;
};

class AchievementsMenu : public engine::Component {
public:
    static constexpr const char* kScene = "Achievements";
    static constexpr const char* kBackScene = "MainMenu";

    std::vector<AchievementCard> achievementlist;
    // One card's widgets, from the scene.
    engine::ui::WidgetTree card;

    void start() override;
    void update() override;

    // Filter 2: rewards waiting; 1: rewards of 100 gems or more; any other: every card.
    void ShowAchievementType(std::int32_t filter);
    void MainMenuButton();
    // The claim button of a card: only a waiting reward is paid, then the card shows it claimed.
    void Claim(AchievementCard& card);
    // Shows the mark of the card's state.
    static void ShowState(AchievementCard& card);

    // Loads a scene through the loading overlay; installed by the game (the screen sits
    // below the front end).
    static inline std::function<void(const std::string&)> loadScene;
    // The button sound; unset: the sound manager's.
    static inline std::function<void()> playButtonSound;

    static void registerComponent();
    // The header's widgets in the screen's canvas, and a card's in the card widgets.
    static const engine::ui::WidgetBindings<AchievementsMenu>& Widgets();
    static const engine::ui::WidgetBindings<AchievementCard>& CardWidgets();

private:
    void Build();
    void ShowIcons();
    bool built_ = false;
    engine::ui::Text* title_ = nullptr;
    engine::ui::Button* filterAll_ = nullptr;
    engine::ui::Button* filterBig_ = nullptr;
    engine::ui::Button* filterWaiting_ = nullptr;
    engine::ui::Button* back_ = nullptr;
    // The icon list the cards show (held by the data until a Reset).
    std::shared_ptr<const std::vector<engine::ui::ShapeSprite>> iconsShown_;
};

}  // namespace ardenfall
