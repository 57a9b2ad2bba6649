// The banner frame on the ad canvas: where each place puts its background, which parts show,
// the rectangle handed to the host, where the game's close button goes and what a click on it does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "services/ads/advertisement.h"
#include "services/ads/advertisement_config.h"
#include "services/ads/combin_qv_manager.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

using namespace ardenfall;
using engine::Vec2;

namespace {

// Reads banner layout straight off the widgets, with no host behind it. Park fills the
// controller's banner slot and runs its layout calls; the tests then compare anchors, visibility
// and the computed host rectangle. Chance and host calls go through hooks replaced in SetUp, so
// the platform, the place, the mode and `draw` decide each outcome.
class BannerLayout : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        QvCallback::Reset();
        UserData::Reset();
        world.makeCurrent();
        WeChat();
        // The bound is ignored and `draw` is read at each call, so a case changes the outcome by
        // setting the member, without a new hook.
        Gtools::randomBelow = [this](std::uint32_t) { return draw; };
        QvCallback::hostCall = [](const std::string&, const HostArgs&) -> nlohmann::json { return 0; };
        QvCallback::CreateQvAdvBg();
        ctrl = advertisement::instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests use `ctrl` and
        // these widgets without checking them again.
        ASSERT_NE(ctrl, nullptr);
        ASSERT_NE(ctrl->bannercanvas, nullptr);
        ASSERT_NE(ctrl->Fade, nullptr);
        ASSERT_EQ(ctrl->Advlist.size(), 5u);
        ASSERT_EQ(ctrl->StandAdvlist.size(), 2u);
    }
    void TearDown() override {
        // The random hook captures the fixture, so it has to go before the fixture does.
        QvCallback::hostCall = nullptr;
        Gtools::randomBelow = nullptr;
        engine::ResetAll();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
    }
    static void WeChat() {
        QvCallback::platform = "WebGL";
        QvCallback::Channel = "wx";
    }
    // Parks a banner at `place` as the slot does and shows it.
    CombinQvManager& Park(std::int32_t place, std::int32_t mode = 10) {
        auto c = std::make_unique<CombinQvManager>();
        c->QvShowtype = 3;
        c->Placeid = place;
        c->Bannermode = mode;
        c->Groupserialid = 4;
        // Replaces whatever banner was parked before, which destroys it.
        ctrl->BannerCombin = std::move(c);
        // The order matters: the background is set up for the place, then all are hidden, then the
        // parked one is shown. Hiding last would leave nothing on screen.
        ctrl->InitBannerTypeBg();
        ctrl->HideBannerBgAll();
        ctrl->ShowBannerType();
        // Valid only until the slot is filled again or emptied, so a reference from an earlier
        // Park must not be read after the next one.
        return *ctrl->BannerCombin;
    }
    engine::ui::Canvas& Canvas() { return ctrl->getComponent<engine::ui::CanvasComponent>()->canvas(); }

    engine::World world;
    advertisement* ctrl = nullptr;
    std::uint32_t draw = 99;  // no chance draw comes true unless a case sets it
};

TEST_F(BannerLayout, PlacesFrameTheirBackgrounds) {
    struct Case {
        std::int32_t place;
        std::int32_t style;
        // One anchor serves as both minimum and maximum, so the position is an offset from a
        // single point of the canvas, with y growing upwards.
        Vec2 anchor, pivot, position;
        bool fade, background, closeButton;
    };
    // Place 119, for example, is anchored at the top right corner (1, 1) with its pivot in the
    // middle: (-230, -89) puts the background's centre 230 left of that corner and 89 below it.
    // The style 0 rows show neither background nor close button, though the canvas itself is
    // active.
    const std::vector<Case> cases = {
        {9, 0, {1, 1}, {1, 1}, {0, 0}, false, false, false},
        {1, 0, {0, 0}, {0, 0}, {0, 0}, false, false, false},
        {105, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, true, false, false},
        {115, 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, true, true, true},
        {119, 1, {1, 1}, {0.5f, 0.5f}, {-230, -89}, false, true, true},
        {139, 3, {1, 1}, {0.5f, 0.5f}, {-279, -240}, true, true, true},
        {325, 2, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_TRUE(ctrl->IsCanUseBannerPlaceid(c.place));
        const CombinQvManager& b = Park(c.place);
        EXPECT_EQ(b.BannerTypeIdx, c.style);
        const engine::ui::Widget& bg = *ctrl->Advlist[c.style];
        EXPECT_EQ(bg.rect.anchorMin, c.anchor);
        EXPECT_EQ(bg.rect.anchorMax, c.anchor);
        EXPECT_EQ(bg.rect.pivot, c.pivot);
        EXPECT_EQ(bg.rect.anchoredPosition, c.position);
        EXPECT_TRUE(ctrl->bannercanvas->active);
        EXPECT_EQ(ctrl->Fade->active, c.fade);
        EXPECT_EQ(bg.active, c.background);
        EXPECT_EQ(ctrl->AdvClostBtn->active, c.closeButton);
        // Holds for hidden buttons too: the button is moved under the background of the style in
        // use.
        EXPECT_EQ(ctrl->AdvClostBtn->parent(), bg.find("bannerBg")) << "the button goes with the banner";
        if (c.style <= 1) {
            // Park's default mode of 10 gives the first stand; mode 11 puts the second one in the
            // same list entry.
            EXPECT_EQ(ctrl->Advlist[c.style], ctrl->StandAdvlist[0]) << "the banner form's stand";
        }
    }
}

TEST_F(BannerLayout, AMissingPlaceTakesTheCentreAndIsNotUsable) {
    EXPECT_FALSE(advertisementConfig::CanUsePlaceid(77));
    EXPECT_FALSE(ctrl->IsCanUseBannerPlaceid(77));
    // (0, 0) is also a valid offset, as several places have it, so the position alone does not
    // tell a missing place; CanUsePlaceid does.
    EXPECT_EQ(advertisementConfig::GetBannerPos(77), (Vec2{0, 0}));
    EXPECT_EQ(advertisementConfig::GetBannerPos(329), (Vec2{-230, -119}));
    EXPECT_EQ(advertisementConfig::BannerPosDic.size(), 29u);
    // Asked for, it is parked at the top centre instead.
    QvCallback::_isSupportAdv = true;
    CombinQvManager::CreateCombinQv(3, 3, 77, 0, 10, "", nullptr, 0, 0, true, false);
    ASSERT_TRUE(ctrl->BannerCombin);
    EXPECT_EQ(ctrl->BannerCombin->Placeid, 8);
    // Place 8 hangs from the middle of the top edge.
    EXPECT_EQ(ctrl->Advlist[0]->rect.anchorMin, (Vec2{0.5f, 1}));
    ctrl->BannerCombin.reset();
    // A style beyond the canvas's backgrounds is refused too.
    ctrl->AdvlistCount = 3;
    // With three backgrounds the usable styles are 0 to 2. Place 139 needs style 3 and is refused;
    // place 325 needs style 2 and still passes.
    EXPECT_FALSE(ctrl->IsCanUseBannerPlaceid(139));
    EXPECT_TRUE(ctrl->IsCanUseBannerPlaceid(325));
}

TEST_F(BannerLayout, TheNativeFormShowsItsOwnStand) {
    // Place 115 has style 1, so it is entry 1 of the list that has to change over to the native
    // stand.
    Park(115, 11);
    EXPECT_EQ(ctrl->Advlist[1], ctrl->StandAdvlist[1]);
    EXPECT_TRUE(ctrl->StandAdvlist[1]->active);
    EXPECT_FALSE(ctrl->StandAdvlist[0]->active);
}

TEST_F(BannerLayout, TheHostGetsTheAreaAsScreenFractionsOnWeChat) {
    // Place 139, style 3: a 520 x 320 background centred 279 left of and 240 below the top
    // right corner; its 460 x 200 area sits 30 lower.
    const CombinQvManager& b = Park(139);
    const float W = 1280, H = 720;
    // The centre is at 1280 - 279 = 1001, and half of 460 less gives a left edge of 771. From the
    // top, 240 + 30 = 270 less half of 200 gives 170. On WeChat both become fractions of the
    // screen, shifted by 0.0075: about 0.5948 and 0.2436.
    EXPECT_FLOAT_EQ(b.PlaceRect.x, 771 / W - 0.0075f);
    EXPECT_FLOAT_EQ(b.PlaceRect.y, 170 / H + 0.0075f);
    EXPECT_FLOAT_EQ(b.PlaceRect.width, 460 / W);
    EXPECT_FLOAT_EQ(b.PlaceRect.height, 200 / H);
    // The area starts more than 15 % below the top and ends at 771 + 460 = 1231, short of the
    // right edge at 1280, hence corner 2.
    EXPECT_EQ(b.CloseBtnPlaceid, 2);

    QvCallback::platform = "Android";
    QvCallback::Channel = "vivo";
    // Off WeChat the same area goes out in canvas units, with no division and no shift. This call
    // also replaces the banner behind `b`.
    const CombinQvManager& pixels = Park(139, 0);
    EXPECT_EQ(pixels.PlaceRect.x, 771);
    EXPECT_EQ(pixels.PlaceRect.y, 170);
    EXPECT_EQ(pixels.PlaceRect.width, 460);
    EXPECT_EQ(pixels.PlaceRect.height, 200);
}

TEST_F(BannerLayout, TheCloseButtonsCornerFollowsTheBannersEdges) {
    struct Case {
        const char* what;
        std::int32_t mode;
        float top;    // of the area, as a fraction of the screen from the top
        float right;  // canvas units from the left
        std::int32_t corner;
    };
    // The banner form looks at the top edge, and exactly 15 % already counts as far enough down.
    // The native form looks at the bottom edge: at 0.95 it is 684 + 20 = 704, 16 short of 720 and
    // within the 5 % (36); at 0.60 it is 452, well clear.
    const std::vector<Case> cases = {
        {"banner form, 10 % below the top: below the banner", 10, 0.10f, 900, 3},
        {"banner form, 20 % below the top: above it", 10, 0.20f, 900, 2},
        {"banner form, exactly 15 %", 10, 0.15f, 900, 2},
        {"reaching the right edge", 10, 0.20f, 1280, 0},
        {"native form, bottom edge within 5 % of the screen's bottom", 11, 0.95f, 900, 2},
        {"native form, higher up", 11, 0.60f, 900, 3},
    };
    // A banner must be parked because its mode selects which of the two rules applies.
    Park(5);
    // A separate widget can be put anywhere, free of the offsets that places bring with them.
    auto& probe = Canvas().add<engine::ui::Widget>("probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl->BannerCombin->Bannermode = c.mode;
        // 300 x 20 with its top left corner placed; the bottom edge is 20 lower.
        probe.rect = engine::ui::RectTransform::fixed({0, 1}, {c.right - 300, -c.top * 720}, {300, 20}, {0, 1});
        // The probe has just been moved, so the canvas is laid out before its edges are measured.
        Canvas().layoutAll();
        EXPECT_EQ(ctrl->GetCloseBtnPlaceid(probe), c.corner);
    }
    ctrl->BannerCombin.reset();
    // The probe still lies where the native form gave 3, so this 2 is the answer for an empty
    // slot.
    EXPECT_EQ(ctrl->GetCloseBtnPlaceid(probe), 2);
}

TEST_F(BannerLayout, TheCloseButtonSitsBesideItsCorner) {
    struct Case {
        const char* what;
        bool weChat;
        std::int32_t mode;
        std::int32_t corner;
        // The anchor is a corner of the banner's background, the button's parent: 2 is top right,
        // 3 bottom right, 0 bottom left and 1 top left. 24 up or down is half the button, which
        // puts it just outside that edge.
        Vec2 anchor, position;
    };
    // The button is 48 x 48 at full size: hw = hh = 24; ox = 0.0075 x 1280 = 9.6.
    const std::vector<Case> cases = {
        {"corner 2 elsewhere", false, 0, 2, {1, 1}, {-52.8f, 24}},
        {"corner 3 elsewhere", false, 0, 3, {1, 0}, {-52.8f, -24}},
        {"corner 0 elsewhere", false, 0, 0, {0, 0}, {52.8f, -24}},
        {"corner 1 elsewhere", false, 0, 1, {0, 1}, {52.8f, 24}},
        {"corner 2, WeChat banner", true, 10, 2, {1, 1}, {9.6f - 52.8f, 24}},
        {"corner 3, WeChat banner: 10 down", true, 10, 3, {1, 0}, {9.6f - 52.8f, -10 - 24}},
        {"corner 0, WeChat banner: 10 down", true, 10, 0, {0, 0}, {52.8f - 9.6f, -10 - 24}},
        {"corner 3, WeChat native: 6 up", true, 11, 3, {1, 0}, {9.6f - 52.8f, 6 - 24}},
        {"corner 1, WeChat", true, 10, 1, {0, 1}, {52.8f - 9.6f, 24}},
    };
    draw = 0;  // the jitter draws 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.weChat) WeChat();
        else QvCallback::Channel = "vivo", QvCallback::platform = "Android";
        // Park works out a corner of its own, so the case's corner is set afterwards and the
        // button placed once more.
        Park(139, c.mode).CloseBtnPlaceid = c.corner;
        ctrl->InitCloseBtnPosition();
        const auto& t = ctrl->AdvClostBtn->rect;
        EXPECT_EQ(t.anchorMin, c.anchor);
        EXPECT_NEAR(t.anchoredPosition.x, c.position.x, 1e-3);
        EXPECT_NEAR(t.anchoredPosition.y, c.position.y, 1e-3);
    }
}

TEST_F(BannerLayout, TheCloseButtonShrinksOnlyForLaterTiers) {
    struct Case {
        std::int32_t battles;
        std::uint32_t draw;
        float scale;
    };
    // Control word 90156532: tier 0 below 2 battles, 1 at 2, 2 below 3, 3 from 3 on.
    const std::vector<Case> cases = {{0, 0, 1.0f}, {2, 0, 0.9f}, {2, 99, 1.0f}, {5, 0, 0.8f}, {5, 99, 1.0f}};
    QvCallback::qvControlPara = "90156532";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battles);
        UserData::Load();
        UserData::FinishBattleNum = c.battles;
        // Set before Park, so that the layout and the scale asked for below see the same draw.
        draw = c.draw;
        Park(139);
        EXPECT_FLOAT_EQ(ctrl->GetCloseBtnScale(), c.scale);
    }
    // The review's re-check state keeps it at full size whatever the tier.
    UserData::FinishBattleNum = 5;
    draw = 0;
    QvCallback::ServVersionid = QvCallback::CheckVersionid + 100;
    ASSERT_TRUE(CombinQvManager::IsInReCheckState());
    // Five battles with a draw of 0 gave 0.8 in the table, so the full size here comes from the
    // state alone.
    EXPECT_FLOAT_EQ(ctrl->GetCloseBtnScale(), 1.0f);
}

TEST_F(BannerLayout, EveryClickOnTheCloseButtonCloses) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Each click empties the slot, so every round needs a new banner.
        Park(139);
        ASSERT_TRUE(ctrl->AdvClostBtn->activeInHierarchy());
        // Goes through the button's own handler list, so it also checks that the close action is
        // attached to it.
        for (auto& handler : ctrl->AdvClostBtn->onClick) handler();
        EXPECT_FALSE(ctrl->BannerCombin) << "closed";
        EXPECT_FALSE(ctrl->bannercanvas->active);
    }
    // The count runs on across banners; parking a new one does not reset it.
    EXPECT_EQ(advertisement::CloseClicknum, 5);
}

TEST_F(BannerLayout, TheTipShowsOnAStyleThatHasALine) {
    // Built by hand because Park sets no tip, and the text has to be there before
    // InitBannerTypeBg, the call that writes it into the widget.
    auto c = std::make_unique<CombinQvManager>();
    c->QvShowtype = 3;
    c->Placeid = 325;
    c->Bannermode = 10;
    c->Tiptext = "看完领取奖励";
    ctrl->BannerCombin = std::move(c);
    ctrl->InitBannerTypeBg();
    // Place 325 uses style 2, whose background has the text at this path.
    auto* tips = ctrl->Advlist[2]->findAs<engine::ui::Text>("bg/tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->text, "看完领取奖励");
}

TEST(BannerHelpers, DigitsAndCornerOffsets) {
    // Digits are counted from the right, starting at 0: in 90156532 index 0 is the last 2, and
    // index 3 is the 6 after passing 2, 3 and 5.
    EXPECT_EQ(advertisement::GetNumOfIdx(90156532, 0), 2);
    EXPECT_EQ(advertisement::GetNumOfIdx(90156532, 3), 6);
    EXPECT_EQ(advertisementConfig::GetWxBannerCloseBtnOffXY(1, true), 0);
    // Four different values, so each result shows which entry was read: -3 and -5 are entries 0
    // and 2 with the sign turned, 6 and 4 are entries 3 and 1 as stored. The flag chooses between
    // the two kinds.
    const std::int32_t t[4] = {3, 4, 5, 6};
    EXPECT_EQ(advertisementConfig::OffsetOf(t, 1, true), -3);
    EXPECT_EQ(advertisementConfig::OffsetOf(t, 0, true), -5);
    EXPECT_EQ(advertisementConfig::OffsetOf(t, 0, false), 6);
    EXPECT_EQ(advertisementConfig::OffsetOf(t, 2, false), 4);
}

}  // namespace
