// The quick purchase as a player of the "tt" build reaches it: the HUD's shop button (shown
// on that build only) pauses the battle with the quick-purchase offers over the pause panel,
// with the command buttons where that build places them, and its close button lets the
// battle run on. One reference picture: the offers over the paused battle.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites it after a deliberate change (look at it first).
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/quick_pay.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "services/qv_callback.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string& kData = testing_support::kScreenData;

TEST(QuickPayOnScreen, TheShopButtonOfTheTtBuildPausesWithTheOffers) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    struct Restore {
        std::string channel = QvCallback::Channel;
        ~Restore() { QvCallback::Channel = channel; }
    } restore;
    QvCallback::Channel = "tt";
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    ASSERT_TRUE(QvCallback::IsBT());
    screen.Frames(60);  // the loading overlay goes
    screen.ClickFight();
    GameController& game = *GameController::Instance;
    ASSERT_TRUE(game.HasStarted());
    Hud& hud = *Hud::Instance;
    engine::ui::Widget* shop = hud_widgets::FindIn(hud.hudCanvas->canvas(), "Shop");
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->activeInHierarchy()) << "the tt build shows the shop button";
    const engine::ui::Widget* pause = hud_widgets::FindIn(hud.hudCanvas->canvas(), "Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(pause->rect.anchoredPosition.x, -16.0f + 12.5f) << "the tt row moves the pause button";
    EXPECT_FLOAT_EQ(pause->rect.anchoredPosition.y, -16.0f - 62.5f);

    screen.Click(*shop);
    screen.Frames(5);
    ASSERT_NE(hud.quickpayObject, nullptr);
    QuickPay* offer = hud.quickpayObject->getComponent<QuickPay>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->IsOpen());
    EXPECT_TRUE(hud.pauseMenu->activeInHierarchy());
    EXPECT_EQ(screen.world->time().timeScale(), 0.0f) << "the battle stands still behind the offers";
    ASSERT_EQ(offer->Offers().size(), 4u);
    const QuickPay::Offer& giant = offer->Offers()[0];
    EXPECT_EQ(giant.sku, "sku_three_giant");
    ASSERT_TRUE(giant.button->activeInHierarchy());
    ASSERT_NE(giant.price, nullptr);
    EXPECT_EQ(giant.price->text, "¥68");
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "quick_pay_tt.png",
                                     "ardenfall_quick_pay_tt.png", 5);

    screen.Click(*offer->CloseBtn);
    screen.Frames(5);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_FALSE(hud.pauseMenu->activeInHierarchy());
    EXPECT_EQ(screen.world->time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace ardenfall
