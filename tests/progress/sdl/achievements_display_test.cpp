// The achievements as a player reaches them: the main menu's badge counts the rewards
// waiting, its "Achievements" button opens the screen of cards, and a card's claim button
// pays its reward. Reference pictures of the badge and of the screen after one claim. At
// 1280 x 720 and 1920 x 1080 every card's title and description fit their own boxes, which
// do not overlap (a picture of the screen at each size).
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/text_layout.h"
#include "engine/sdl/sdl_font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "progress/achievements_data.h"
#include "progress/achievements_menu.h"
#include "progress/gem_controller.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/sdl/data/";

TEST(AchievementsOnScreen, TheBadgeCountsTheWaitingRewardsAndTheScreenPaysAClaim) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    engine::RenderDevice& device = screen.device();
    screen.Start();
    int frames = 0;
    for (; frames < 900 && world.scenes().activeScene().name() != "MainMenu"; ++frames)
        world.step(testing_support::kScreenFrame);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
    using T = AchievementsData::AchievementType;
    for (T t : {T::SWORD_JUMP, T::DROP_OFF_GOLD, T::FIRST_KILL_AS_ARCHER}) AchievementsData::Unlock(t);
    ASSERT_TRUE(AchievementsData::Claim("FIRST_KILL_AS_ARCHER"));

    // The screen from the main menu's button; one claim there.
    screen.ClickAt({640.0f, 720.0f * 0.24f});
    for (frames = 0; frames < 600 && world.scenes().activeScene().name() != "Achievements"; ++frames)
        world.step(testing_support::kScreenFrame);
    ASSERT_EQ(world.scenes().activeScene().name(), "Achievements");
    screen.Frames(30);
    auto menus = world.findObjectsOfType<AchievementsMenu>();
    ASSERT_EQ(menus.size(), 1u);
    AchievementsMenu& menu = *menus.front();
    ASSERT_EQ(menu.achievementlist.size(), 49u);
    const std::int32_t gems = GemController::Gems();
    for (AchievementCard& card : menu.achievementlist)
        if (card.code == "SWORD_JUMP") screen.Click(*card.clickbtn);
    EXPECT_EQ(GemController::Gems(), gems + 5);
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 2);
    // The popups of the three unlocks have had their 7 s each by now.
    screen.Frames(22 * 60);
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "achievements_screen.png",
                                     "ardenfall_achievements_screen.png", 5);

    // Back in the main menu the badge counts the one reward still waiting.
    auto* canvas = menu.getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(canvas, nullptr);
    const auto* back = canvas->canvas().find("Header/BackButton");
    ASSERT_NE(back, nullptr);
    screen.Click(*back);
    for (frames = 0; frames < 600 && world.scenes().activeScene().name() != "MainMenu"; ++frames)
        world.step(testing_support::kScreenFrame);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
    screen.Frames(30);
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "achievements_badge.png",
                                     "ardenfall_achievements_badge.png", 5);
}

struct Size {
    int width;
    int height;
};

class AchievementCardsOnScreen : public ::testing::TestWithParam<Size> {};

// The height its text takes when laid out in the element's box at the canvas's scale, in
// canvas units.
float LaidOutHeight(const engine::Font& font, const engine::ui::Text& text, float scale) {
    engine::TextStyle style = text.style;
    style.size = std::max(1, int(std::lround(style.size * scale)));
    const engine::Rect r = text.canvasRect();
    return engine::layoutText(font, text.text, style, {r.w * scale, r.h * scale}).size.y / scale;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST_P(AchievementCardsOnScreen, TitlesAndDescriptionsFitTheirOwnBoxes) {
    const Size size = GetParam();
    testing_support::BattleOnScreen screen(size.width, size.height);
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    screen.Start();
    for (int frames = 0; frames < 900 && world.scenes().activeScene().name() != "MainMenu"; ++frames)
        world.step(testing_support::kScreenFrame);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
    screen.ClickAt({size.width * 0.5f, size.height * 0.24f});
    for (int frames = 0; frames < 600 && world.scenes().activeScene().name() != "Achievements"; ++frames)
        world.step(testing_support::kScreenFrame);
    ASSERT_EQ(world.scenes().activeScene().name(), "Achievements");
    screen.Frames(30);
    auto menus = world.findObjectsOfType<AchievementsMenu>();
    ASSERT_EQ(menus.size(), 1u);
    auto* canvas = menus.front()->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->canvas().scaleFactor();
    auto font = engine::openDefaultFont();
    ASSERT_TRUE(font);
    const engine::Rect screenArea = canvas->canvas().canvasArea();
    for (const AchievementCard& card : menus.front()->achievementlist) {
        SCOPED_TRACE(card.code);
        ASSERT_TRUE(card.root && card.title && card.description && card.gemstext);
        const engine::Rect frame = card.root->canvasRect();
        EXPECT_TRUE(frame.x >= screenArea.x && frame.y >= screenArea.y && frame.xMax() <= screenArea.xMax() &&
                    frame.yMax() <= screenArea.yMax())
            << "the card stays on the screen";
        const engine::Rect title = card.title->canvasRect();
        const engine::Rect description = card.description->canvasRect();
        const engine::Rect gems = card.gemstext->canvasRect();
        EXPECT_FALSE(Overlap(title, description));
        EXPECT_FALSE(Overlap(description, gems));
        EXPECT_LE(LaidOutHeight(*font, *card.title, scale), title.h + 0.5f) << card.title->text;
        EXPECT_LE(LaidOutHeight(*font, *card.description, scale), description.h + 0.5f) << card.description->text;
    }
    const std::string name = "achievements_" + std::to_string(size.width) + ".png";
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, size.width, size.height}), kData + name,
                                     "ardenfall_" + name, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AchievementCardsOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
