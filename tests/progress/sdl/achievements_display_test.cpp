// The achievements as a player reaches them: the main menu's badge counts the rewards
// waiting, its "Achievements" button opens the screen of cards, and a card's claim button
// pays its reward. Reference pictures of the badge and of the screen after one claim.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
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

}  // namespace
}  // namespace ardenfall
