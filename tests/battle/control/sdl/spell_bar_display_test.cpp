// The spell bar through the SDL software renderer at 1280 x 720 and 1920 x 1080, opened the
// way a player opens it (a click on its toggle): every card shows its item's icon and name,
// and no card covers a build button, the bar's own toggle or the shop button. One reference
// picture per size; ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change
// (look at them before committing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/inventory_controller.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

struct Size {
    int width;
    int height;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.w)) + " x " +
           std::to_string(int(r.h)) + ")";
}

class SpellBarOnScreen : public ::testing::TestWithParam<Size> {};

TEST_P(SpellBarOnScreen, OpenedCardsShowIconsAndNamesBesideTheBuildButtons) {
    const Size size = GetParam();
    testing_support::BattleOnScreen screen(size.width, size.height);
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("fixtures/AllBuildButtons"));
    screen.Frames(60);  // the loading overlay goes
    ASSERT_TRUE(screen.PressFight());
    Hud& hud = *Hud::Instance;
    ASSERT_TRUE(GameController::Instance->HasStarted());
    // The miners' choices draw from the world's random: the same draws on every run.
    screen.world->random().setSeed(21);

    // The five cards every player has, and four more from the shop.
    for (Item item : {Item::LIGHTNING_STORM, Item::TRAINING_HASTE, Item::RAISE_GOLD, Item::THE_ANCIENT_GIANT})
        InventoryController::GiveItem(item, 2, false);
    HudInventory* bar = HudInventory::Instance;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Canvas(), nullptr);
    engine::ui::Widget* toggle = bar->Canvas()->canvas().find(bar->toggle);
    engine::ui::Widget* shop = bar->Canvas()->canvas().find(bar->shopButton);
    ASSERT_TRUE(toggle && shop);
    EXPECT_FALSE(bar->IsOpen());
    screen.Click(*toggle);
    screen.Frames(20);
    ASSERT_TRUE(bar->IsOpen());

    std::vector<engine::Rect> keepClear;
    for (HudUnitButton* button : hud.unitBuildButtons)
        if (button && button->button && button->button->activeInHierarchy()) keepClear.push_back(button->button->screenRect());
    ASSERT_EQ(keepClear.size(), 6u);
    keepClear.push_back(toggle->screenRect());
    keepClear.push_back(shop->screenRect());
    const engine::Rect whole{0, 0, float(size.width), float(size.height)};
    int shown = 0;
    for (auto& [item, card] : bar->ItemToButtons) {
        if (!card.button || !card.button->activeInHierarchy()) continue;
        ++shown;
        const std::string title = InventoryController::GetItemData(item)->title;
        SCOPED_TRACE(title);
        const engine::Rect r = card.button->screenRect();
        for (const engine::Rect& other : keepClear) EXPECT_FALSE(Overlap(r, other)) << Describe(r) << " covers " << Describe(other);
        EXPECT_TRUE(r.x >= whole.x && r.y >= whole.y && r.xMax() <= whole.xMax() && r.yMax() <= whole.yMax()) << Describe(r);
        ASSERT_NE(card.icon, nullptr);
        EXPECT_TRUE(card.icon->resolve()) << "the item's icon: " << card.icon->icon;
        EXPECT_EQ(card.icon->icon, InventoryController::GetItemData(item)->image);
        ASSERT_NE(card.name, nullptr);
        EXPECT_EQ(card.name->text, title);
    }
    EXPECT_EQ(shown, 9);
    const std::string name = "spell_bar_" + std::to_string(size.width) + ".png";
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, size.width, size.height}),
                                     testing_support::kScreenData + name, "ardenfall_" + name, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpellBarOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
