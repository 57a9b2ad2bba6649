// The HUD's channel buttons and its quick-purchase panel: which builds hide a switched
// widget, where the command buttons go on each build, the no-ads and shop buttons, and the
// quick purchase's offers and campaign hints.
#include "battle/control/hud/channel_buttons.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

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
#include "platform/loc/localizer.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "tests/battle/control/results_fixture.h"
#include "tests/services/languages_fixture.h"

namespace ardenfall {
namespace {

using testing_support::ResultBattle;
using testing_support::ResultPorts;
using testing_support::ShippedAt;

// The order matters: a value is cast to CtrlBCmdPos::Build and also used as the column index into
// the position table, so WECHAT, TT and OTHER have to stay 0, 1 and 2 in step with both.
enum class BuildKind { WECHAT, TT, OTHER };

const char* Name(BuildKind b) {
    switch (b) {
        case BuildKind::WECHAT: return "WeChat";
        case BuildKind::TT: return "tt";
        case BuildKind::OTHER: return "other";
    }
    return "?";
}

// The channel identity of a kind of build, put back afterwards.
class OnBuild {
public:
    // Both statics are saved in the initialiser list, before the body overwrites them. WECHAT
    // becomes "wx" on WebGL, TT "tt" on Linux, and OTHER an empty channel on Linux.
    explicit OnBuild(BuildKind b) : channel_(QvCallback::Channel), platform_(QvCallback::platform) {
        QvCallback::Channel = b == BuildKind::WECHAT ? "wx" : b == BuildKind::TT ? "tt" : "";
        QvCallback::platform = b == BuildKind::WECHAT ? "WebGL" : "Linux";
    }
    // Restoring in the destructor also covers a test body that a failed ASSERT leaves early, so
    // the next test does not inherit this identity.
    ~OnBuild() {
        QvCallback::Channel = channel_;
        QvCallback::platform = platform_;
    }

private:
    std::string channel_, platform_;
};

// Records the names of the interface sounds in the order they are asked for. The hook captures
// this object's address, so the recorder must stay where it was built, and the destructor has to
// clear the hook. It is set to null, not back to an earlier handler.
class Sounds {
public:
    Sounds() {
        GConfigdata::playInterfaceSound = [this](const std::string& s) { played.push_back(s); };
    }
    ~Sounds() { GConfigdata::playInterfaceSound = nullptr; }
    std::vector<std::string> played;
};

// Runs a button's click handlers directly, without a pointer event and without looking at whether
// the button is active. A null or non-button widget fails the cast and is reported here. That
// ASSERT leaves only this helper, so the calling test goes on.
void Press(engine::ui::Widget* w) {
    auto* button = dynamic_cast<engine::ui::Button*>(w);
    ASSERT_NE(button, nullptr);
    // The list is copied because a handler may change onClick, or close the panel that owns the
    // button, while the loop is still running.
    const auto handlers = button->onClick;
    for (const auto& handler : handlers) handler();
}

// The rows pin which switch counts on which build. WeChat hides for the wx or the android switch
// but not for bt, TT hides for bt alone, and the other builds hide for android alone. For example,
// TT with wx and android both set still shows its widget.
TEST(CtrlWxBtHideTest, HidesItsWidgetOnTheBuildsItsSwitchesName) {
    struct Row {
        BuildKind build;
        bool wx, bt, android;
        bool hidden;
    };
    const Row rows[] = {
        {BuildKind::WECHAT, false, false, true, true},  {BuildKind::WECHAT, true, false, false, true},
        {BuildKind::WECHAT, false, true, false, false}, {BuildKind::WECHAT, false, false, false, false},
        {BuildKind::TT, false, true, false, true},      {BuildKind::TT, true, false, true, false},
        {BuildKind::OTHER, false, false, true, true},   {BuildKind::OTHER, true, true, false, false},
    };
    engine::World world;
    world.makeCurrent();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << Name(r.build) << " wx " << r.wx << " bt " << r.bt << " android "
                                        << r.android);
        OnBuild build(r.build);
        engine::Object& o = world.createObject("Switched");
        // The object stays inactive while its canvas, target and switches are set up, so that
        // activating it below runs the component with the row's values and not its defaults.
        o.setActive(false);
        auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
        engine::ui::Widget& target = canvas.canvas().add<engine::ui::Widget>("Target");
        // Starting hidden makes the rows that expect a visible widget meaningful: the component
        // has to turn it on, not merely leave it alone.
        target.active = false;  // shown first, then hidden where the build says
        auto& hide = o.addComponent<CtrlWxBtHide>();
        hide.NeedCtrlGo = "Target";
        hide.HideForWx = r.wx;
        hide.HideForBt = r.bt;
        hide.HideForAndroid = r.android;
        o.setActive(true);
        EXPECT_EQ(target.active, !r.hidden);
        // Destroyed while this row's build identity still holds, so the next row begins without
        // the previous object.
        engine::Object::destroyImmediate(&o);
    }
    // Without its widget the switch does nothing.
    OnBuild build(BuildKind::OTHER);
    engine::Object& o = world.createObject("Unset");
    auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget& other = canvas.canvas().add<engine::ui::Widget>("Other");
    other.active = false;
    o.addComponent<CtrlWxBtHide>().HideForAndroid = true;
    EXPECT_FALSE(other.active);
}

// Our HUD is drawn for the other channels; each build moves a rectangle by its row's
// position less the other channels' one.
TEST(CtrlBCmdPosTest, PlacesTheCommandButtonsPerBuild) {
    const auto& table = CtrlBCmdPos::Table();
    // The expected positions are written out again here, with columns in the order WeChat, TT,
    // other, so an accidental edit of the table shows up. The comparison below is exact, so the
    // literals must be the same floats as the table's.
    const std::vector<std::pair<CtrlBCmdPos::Rect, std::array<engine::Vec2, 3>>> expected = {
        {CtrlBCmdPos::CTRL_BTN, {{{340, -70.39999f}, {340, -70.39999f}, {375.3767f, -70.39999f}}}},
        {CtrlBCmdPos::HUD_CMD, {{{0, 0}, {0, 0}, {15, 15}}}},
        {CtrlBCmdPos::PAUSE_BTN, {{{-34, -85}, {-30, -105}, {-42.5f, -42.5f}}}},
        {CtrlBCmdPos::GARRION_BTN, {{{-42, -4}, {-48, -20}, {-35, 32.5f}}}},
        {CtrlBCmdPos::DEFEND_BTN, {{{-4, -57}, {7, -57}, {-3, -15}}}},
        {CtrlBCmdPos::DEFEND_T_BTN, {{{-4, -57}, {7, -57}, {-3, -15}}}},
        {CtrlBCmdPos::ATTACK_BTN, {{{66, -82}, {66, -82}, {47.5f, -50}}}},
        {CtrlBCmdPos::ATTACK_T_BTN, {{{66, -82}, {66, -82}, {47.5f, -50}}}},
    };
    for (const auto& [rect, row] : expected)
        for (std::size_t build = 0; build < 3; ++build) {
            EXPECT_EQ(table[rect][build].x, row[build].x) << rect << " " << build;
            EXPECT_EQ(table[rect][build].y, row[build].y) << rect << " " << build;
        }
    EXPECT_GT(table[CtrlBCmdPos::CTRL_BTN][0].y, -70.4f) << "the float just above -70.4";

    // The shipped HUD on each build: the pause button (drawn at (-16, -16)) and the tower
    // attack button (at (-16, -196)) land where the rows say; the other channels keep them.
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    for (const BuildKind kind : {BuildKind::WECHAT, BuildKind::TT, BuildKind::OTHER}) {
        SCOPED_TRACE(Name(kind));
        OnBuild build(kind);
        // Checks that the channel and platform set by OnBuild are recognised as the intended
        // build. If this were wrong, the positions below would be compared against another column.
        ASSERT_EQ(CtrlBCmdPos::CurrentBuild(), static_cast<CtrlBCmdPos::Build>(kind));
        // The HUD is created only after the build identity is set, and then given one frame, so
        // its placement is worked out for this round's build.
        engine::Object& hudObject = engine::Object::instantiate(*ShippedAt("hud/Hud"));
        b.battle.world.step(0.02f);
        const auto column = static_cast<std::size_t>(kind);
        // Expected position: drawn plus this build's entry minus the other channels' entry. For
        // Pause on WeChat that is (-16, -16) + (-34, -85) - (-42.5, -42.5) = (-7.5, -58.5). On the
        // other channels the difference is zero and the drawn position stays.
        const auto moved = [&](CtrlBCmdPos::Rect r, engine::Vec2 drawn) {
            return drawn + (table[r][column] - table[r][2]);
        };
        for (const auto& [name, rect, drawn] :
             {std::tuple{"Pause", CtrlBCmdPos::PAUSE_BTN, engine::Vec2{-16, -16}},
              std::tuple{"TowerAttack", CtrlBCmdPos::ATTACK_T_BTN, engine::Vec2{-16, -196}},
              std::tuple{"Strategy", CtrlBCmdPos::HUD_CMD, engine::Vec2{-16, -94}}}) {
            engine::ui::Widget* w = hud_widgets::Find(hudObject, name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_FLOAT_EQ(w->rect.anchoredPosition.x, moved(rect, drawn).x) << name;
            EXPECT_FLOAT_EQ(w->rect.anchoredPosition.y, moved(rect, drawn).y) << name;
        }
        // Each round needs a fresh copy from the template, since the offsets are added to the
        // drawn positions and would pile up on a reused HUD.
        engine::Object::destroyImmediate(&hudObject);
    }
}

// The shipped HUD inside a campaign battle, with recording ports and sounds. Members are destroyed
// in reverse order, so the sound recorder goes first, then the battle, and the ports last, after
// the battle that was built following them.
class HudCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The mark is a static that outlives a test, so it is cleared before the HUD is created
        // and again in TearDown.
        QvCallback::CanShowNoadv = false;
        hudObject = &engine::Object::instantiate(*ShippedAt("hud/Hud"));
        hud = hudObject->getComponent<Hud>();
        // The game controller is pointed at this HUD, so that battle code and the test work on the
        // same instance. The frame after it lets the HUD's components run once before a test looks
        // at them.
        b.gc().hud = hud;
        b.battle.world.step(0.02f);
    }
    void TearDown() override { QvCallback::CanShowNoadv = false; }
    engine::ui::Widget* W(const char* name) { return hud_widgets::Find(*hudObject, name); }

    ResultPorts ports;
    ResultBattle b{GameType::CAMPAIGN};
    Sounds sounds;
    engine::Object* hudObject = nullptr;
    Hud* hud = nullptr;
};

// The button does not react to the mark's assignment itself. It follows when the world steps, so a
// frame is run after each change before the button is checked.
TEST_F(HudCommands, TheNoAdsButtonFollowsTheAdLayersMarkFromTheNextFrame) {
    engine::ui::Widget* noAds = W("NoAds");
    ASSERT_NE(noAds, nullptr);
    EXPECT_FALSE(noAds->active);
    EXPECT_FALSE(W("Buy")->active) << "the buy button never shows";
    QvCallback::CanShowNoadv = true;  // a successful ad
    b.battle.world.step(0.02f);
    EXPECT_TRUE(noAds->active);
    QvCallback::CanShowNoadv = false;  // a failed one
    b.battle.world.step(0.02f);
    EXPECT_FALSE(noAds->active);
    // A battle's start clears the mark through the ad layer.
    ports.publisher.noadvMarks.clear();
    // The recorded marks were emptied just before, so the exact comparison below covers this call
    // alone: one mark, and it is false.
    b.gc().InitQvdata();
    EXPECT_EQ(ports.publisher.noadvMarks, std::vector<bool>{false});
}

TEST_F(HudCommands, TheNoAdsButtonBuysOnlyWhereTheProductMayBeOffered) {
    hudcommandas* commands = hudObject->getComponent<hudcommandas>();
    ASSERT_NE(commands, nullptr);
    ports.progress.noAdsOffer = false;
    // The refusal is tried by calling the method directly and the purchase by pressing the button,
    // which also proves that the shipped button is wired to it. Comparing whole lists rules out a
    // second purchase or an extra sound.
    commands->PaynoAdv();
    EXPECT_TRUE(ports.progress.purchases.empty());
    EXPECT_EQ(sounds.played, std::vector<std::string>{"Error"});
    ports.progress.noAdsOffer = true;
    sounds.played.clear();
    Press(W("NoAds"));
    EXPECT_EQ(ports.progress.purchases,
              (std::vector<std::pair<std::string, std::int32_t>>{{"sku_no_ads", hudcommandas::kNoAdsStorePosition}}));
    EXPECT_EQ(sounds.played, std::vector<std::string>{"BUTTON_Spring_Press_mono"});
}

TEST_F(HudCommands, TheShopButtonPausesWithTheQuickPurchase) {
    QuickPay* offer = hud->quickpayObject ? hud->quickpayObject->getComponent<QuickPay>() : nullptr;
    ASSERT_NE(offer, nullptr) << "the shipped HUD carries its quick purchase";
    EXPECT_FALSE(offer->IsOpen());
    // Calls made while the fixture was set up are dropped, so the "FailState-1" found below must
    // come from this press. Other calls may be recorded beside it, hence a search and not an exact
    // comparison.
    ports.progress.calls.clear();
    Press(W("Shop"));
    EXPECT_TRUE(hud->pauseMenu->activeSelf());
    EXPECT_TRUE(offer->IsOpen());
    EXPECT_NE(std::find(ports.progress.calls.begin(), ports.progress.calls.end(), "FailState-1"),
              ports.progress.calls.end());
    // Its close button closes both.
    Press(offer->CloseBtn);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_FALSE(hud->pauseMenu->activeSelf());
}

// A plain test without the fixture, because the fixture would create a HUD. It relies on earlier
// tests having destroyed theirs, which the check on Hud::Instance confirms first.
TEST(HudCommandsOutsideABattle, TheShopButtonOnlySoundsTheError) {
    Sounds sounds;
    engine::World world;
    world.makeCurrent();
    ASSERT_EQ(Hud::Instance, nullptr);
    engine::Object& o = world.createObject("Commands");
    o.addComponent<hudcommandas>().OpenShop();
    EXPECT_EQ(sounds.played, std::vector<std::string>{"Error"});
}

// The quick purchase of the shipped HUD over a recording store.
class QuickPurchase : public HudCommands {
protected:
    // The languages and the store's offers have to be in place before the base SetUp, which
    // creates the HUD and runs its first frame. The panel can only be looked up after it, once hud
    // is set.
    void SetUp() override {
        services_test::LoadLanguages();
        ports.progress.skuOffers = {{"sku_three_giant", {"¥30", "Three Giants", true}},
                                    {"Golden Raruzeze", {"", "Golden Raruzeze", true}},
                                    {"Golden Rodurivu", {"", "Golden Rodurivu", true}},
                                    {"sku_gems_330", {"¥30", "Sack of Gems", false}}};
        HudCommands::SetUp();
        qp = hud->quickpayObject->getComponent<QuickPay>();
    }
    // The localizer is shared by the whole process, so the language the hint rows select is put
    // back to English for later tests.
    void TearDown() override {
        platform::Localizer::global().setCurrentLanguage("English", true);
        HudCommands::TearDown();
    }
    // A missing or non-text widget yields a marker string, so a comparison fails with a readable
    // message instead of dereferencing null.
    std::string TextOf(engine::ui::Widget* w) {
        auto* t = dynamic_cast<engine::ui::Text*>(w);
        return t ? t->text : "<no text>";
    }
    QuickPay* qp = nullptr;
};

TEST_F(QuickPurchase, ShowsEachOfferAsTheStoreDescribesItAndBuysIt) {
    ASSERT_NE(qp, nullptr);
    ASSERT_EQ(qp->Offers().size(), 4u);
    qp->Open();
    for (const QuickPay::Offer& o : qp->Offers()) {
        SCOPED_TRACE(o.sku);
        // at() throws for an offer whose sku the recording store does not list, so an unexpected
        // product fails the test instead of being compared with a blank entry.
        const ProgressPort::SkuOffer& want = ports.progress.skuOffers.at(o.sku);
        EXPECT_EQ(o.button->active, want.shown);
        if (!want.shown) continue;
        EXPECT_EQ(TextOf(o.price), want.price);
        EXPECT_EQ(TextOf(o.transactionName), want.name);
    }
    // Pressing by index also fixes the order of the offers: the giant first, Golden Raruzeze
    // second. The purchases must arrive in the order of the presses.
    Press(qp->Offers()[0].button);
    Press(qp->Offers()[1].button);
    EXPECT_EQ(ports.progress.skuOffersBought, (std::vector<std::string>{"sku_three_giant", "Golden Raruzeze"}));
    // Bought out, the giant's button goes at the next opening.
    ports.progress.skuOffers["sku_three_giant"].shown = false;
    // The panel is closed and opened again because the changed offer is expected to show at an
    // opening, not while the panel stays open.
    qp->Close();
    qp->Open();
    EXPECT_FALSE(qp->Offers()[0].button->active);
}

// A hint needs three things together: Chinese, a campaign battle and a best progress that has one.
// Progress 2 gives a hint in a Chinese campaign but none in a tournament or in English, and
// progress 5 gives none even in a Chinese campaign.
TEST_F(QuickPurchase, GivesACampaignHintInChineseOnly) {
    struct Row {
        const char* language;
        GameType type;
        std::int32_t best;
        const char* hint;
    };
    const Row rows[] = {
        {"Chinese (Simplified)", GameType::CAMPAIGN, 2, "充分利用驻守,换取城防弓箭手的帮助"},
        {"Chinese (Simplified)", GameType::CAMPAIGN, 3, "控制弓箭手对敌人进行骚扰，并尽可能攻击其矿工"},
        {"Chinese (Simplified)", GameType::CAMPAIGN, 9, "控制一个特定的兵种，骚扰巨人"},
        {"Chinese (Simplified)", GameType::CAMPAIGN, 12, "没有更好的办法,把家底都用上吧"},
        {"Chinese (Simplified)", GameType::CAMPAIGN, 5, ""},
        {"Chinese (Simplified)", GameType::TOURNAMENT, 2, ""},
        {"English", GameType::CAMPAIGN, 2, ""},
    };
    ASSERT_NE(qp->Suggesttext, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.language << " best " << r.best);
        // Asserted because a language that failed to switch would leave the previous row's in
        // force, and a row expecting no hint could then pass for the wrong reason.
        ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage(r.language, true));
        b.level->type = r.type;
        ports.progress.bestProgress = r.best;
        qp->Open();
        EXPECT_EQ(qp->Suggesttext->text, r.hint);
        // Without a hint the widget itself is switched off, not just left blank.
        EXPECT_EQ(qp->Suggesttext->active, std::string(r.hint).size() > 0);
        qp->Close();
    }
}

}  // namespace
}  // namespace ardenfall
