// The result panels as they come up (and the review layout's colours of all three battle
// panels): the defeat panel's text (a tournament opponent's gloat,
// the level's tip, the generic line in the interface language) and its restart offer, and
// the victory panel's fresh gem counts and replay sharing.
#include "battle/control/win_menu.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/hud/pause_menu.h"
#include "battle/control/hud/quick_pay.h"
#include "battle/ai/personality.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"
#include "services/gconfig_data.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tests/battle/control/results_fixture.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::ResultBattle;
using testing_support::ResultPorts;

// A term table with both interface languages, English chosen; put back empty afterwards.
class Languages {
public:
    Languages() {
        auto& loc = platform::Localizer::global();
        loc.clear();
        const auto loaded = loc.loadTable(R"json({"languages": ["English", "Chinese (Simplified)"],
            "terms": {"tip_more_miners": {"English": "More miners, more gold.", "Chinese (Simplified)": "多造矿工."}}})json",
                                          "test");
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
        LangSpecial::InitPersonalityTipChineseMsg();
        EXPECT_TRUE(loc.setCurrentLanguage("English"));
    }
    ~Languages() { platform::Localizer::global().clear(); }
    void Chinese(bool on) {
        EXPECT_TRUE(platform::Localizer::global().setCurrentLanguage(on ? "Chinese (Simplified)" : "English"));
    }
};

struct DefeatCase {
    const char* name;
    bool tournament;
    bool personality;
    Personality::Type type;
    std::vector<std::string> aiWon;
    std::string tip;
    bool chinese;
    std::string text;
};

class DefeatPanelText : public testing::TestWithParam<DefeatCase> {};

TEST_P(DefeatPanelText, GloatTipOrTheGenericLine) {
    const DefeatCase& c = GetParam();
    ResultPorts ports;
    ports.progress.tournament = c.tournament;
    ResultBattle b(c.tournament ? GameType::TOURNAMENT : GameType::CAMPAIGN);
    // After the battle's set-up, which starts from an empty term table.
    Languages languages;
    b.level->tip = c.tip;
    if (c.personality) {
        Personality& p = b.battle.world.createObject("opponent").addComponent<Personality>();
        p.type = c.type;
        p.aiWon = c.aiWon;
        b.level->personality = &p;
    }
    // The draw picks the last line.
    Gtools::randomBelow = [](std::uint32_t bound) { return bound - 1; };
    languages.Chinese(c.chinese);
    EXPECT_EQ(DefeatMenu::DefeatText(b.level), c.text);

    // The panel shows it when it comes up.
    b.hud->defeatScreen->setActive(true);
    auto* panel = b.hud->defeatScreen->getComponent<DefeatMenu>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(WinMenu::GetText(panel->messageText), c.text);
    Gtools::randomBelow = nullptr;
}

const std::vector<std::string> kGloats = {"Too slow!", "Back to training."};

INSTANTIATE_TEST_SUITE_P(
    Lines, DefeatPanelText,
    testing::Values(
        DefeatCase{"TournamentGloat", true, true, Personality::FILLER, kGloats, "tip_more_miners", false,
                   "Back to training."},
        DefeatCase{"TournamentGloatInChinese", true, true, Personality::GRANDMA, kGloats, "", true,
                   "吃完饭再来找奶奶玩吧."},
        // The Chinese table's list for the player's persona is empty: nothing to say.
        DefeatCase{"TournamentChineseTableEmpty", true, true, Personality::PLAYER, kGloats, "", true, "祝您下次好运!"},
        // A tournament never shows the level's tip.
        DefeatCase{"TournamentNoLines",
                   true,
                   true,
                   Personality::GRANDMA,
                   {},
                   "tip_more_miners",
                   false,
                   "Better luck next time!"},
        DefeatCase{"TournamentNoPersonality",
                   true,
                   false,
                   Personality::FILLER,
                   {},
                   "tip_more_miners",
                   false,
                   "Better luck next time!"},
        DefeatCase{"CampaignTipTerm",
                   false,
                   false,
                   Personality::FILLER,
                   {},
                   "tip_more_miners",
                   false,
                   "More miners, more gold."},
        DefeatCase{
            "CampaignTipTermInChinese", false, false, Personality::FILLER, {}, "tip_more_miners", true, "多造矿工."},
        DefeatCase{"CampaignPlainTip",
                   false,
                   false,
                   Personality::FILLER,
                   {},
                   "Keep archers behind.",
                   false,
                   "Keep archers behind."},
        DefeatCase{"CampaignNoTip", false, false, Personality::FILLER, {}, "", false, "Better luck next time!"},
        DefeatCase{"CampaignNoTipInChinese", false, false, Personality::FILLER, {}, "", true, "祝您下次好运!"}),
    [](const auto& info) { return std::string(info.param.name); });

// An online match is not restarted from its defeat panel; every offline battle is.
TEST(DefeatPanel, OffersRestartExceptInAMatch) {
    for (const GameType type : {GameType::CAMPAIGN, GameType::TOWER, GameType::MATCH}) {
        ResultPorts ports;
        ResultBattle b(type, type == GameType::MATCH ? BattleMode::Match : BattleMode::Offline);
        b.hud->defeatScreen->setActive(true);
        auto* panel = b.hud->defeatScreen->getComponent<DefeatMenu>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->retryButton, nullptr);
        EXPECT_EQ(panel->retryButton->active, type != GameType::MATCH) << static_cast<int>(type);
        ASSERT_NE(panel->Sharego, nullptr);
        EXPECT_FALSE(panel->Sharego->active);
    }
}

// The endless night's defeat screen keeps its own message.
TEST(DefeatPanel, EndlessScreenKeepsItsMessage) {
    ResultPorts ports;
    ResultBattle b(GameType::ENDLESS_GHOULS);
    auto* panel = b.hud->endlessGhoulsDefeatScreen->getComponent<DefeatMenu>();
    ASSERT_NE(panel, nullptr);
    panel->BindWidgets();
    const std::string before = WinMenu::GetText(panel->messageText);
    b.hud->endlessGhoulsDefeatScreen->setActive(true);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(WinMenu::GetText(panel->messageText), before);
}

// The offer button of the defeat panel opens the quick purchase and marks the slot's lost
// battle; without the offer panel it only sounds the error.
TEST(DefeatPanel, EnhanceOpensTheOfferOrSoundsTheError) {
    for (const bool withOffer : {false, true}) {
        ResultPorts ports;
        ResultBattle b(GameType::CAMPAIGN);
        std::vector<std::string> sounds;
        GConfigdata::playInterfaceSound = [&sounds](const std::string& s) { sounds.push_back(s); };
        engine::ui::Button close("CloseBtn");
        QuickPay* offer = nullptr;
        if (withOffer) {
            engine::Object& o = b.battle.world.createObject("QuickPay");
            offer = &o.addComponent<QuickPay>();
            offer->CloseBtn = &close;
            o.setActive(false);
            b.hud->quickpay = offer;
        }
        b.hud->defeatScreen->setActive(true);
        auto* panel = b.hud->defeatScreen->getComponent<DefeatMenu>();
        ASSERT_NE(panel, nullptr);
        panel->Enhance();
        EXPECT_EQ(sounds, std::vector<std::string>{withOffer ? "BUTTON_Spring_Press_mono" : "Error"});
        EXPECT_EQ(ports.progress.calls,
                  withOffer ? std::vector<std::string>{"FailState1"} : std::vector<std::string>{});
        if (withOffer) {
            EXPECT_TRUE(offer->IsOpen());
            for (const auto& handler : std::vector(close.onClick)) handler();
            EXPECT_FALSE(offer->IsOpen());
            EXPECT_TRUE(b.hud->defeatScreen->activeSelf()) << "the defeat panel stays";
        }
        GConfigdata::playInterfaceSound = nullptr;
    }
}

struct ShareCase {
    const char* name;
    bool onMatch;
    bool surrendered;
    std::int32_t seconds, scoreChange;
    bool shared;
};

class VictoryShare : public testing::TestWithParam<ShareCase> {};

// A long, fair, won match hands its replay to the lobby and says so; anything else says it
// cannot. The tip shows either way.
TEST_P(VictoryShare, HandsAShareableReplayToTheLobby) {
    const ShareCase& c = GetParam();
    ResultPorts ports;
    ResultBattle b(GameType::MATCH, BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = c.onMatch;
    mm.fightBack = std::make_unique<FightBack>();
    mm.fightBack->id = "replay-7";
    mm.fightBack->surrender = c.surrendered;
    mm.fightBack->gameTime = c.seconds;
    mm.fightBack->res = c.scoreChange;
    WinMenu* panel = b.Panel();
    ASSERT_NE(panel, nullptr);
    b.hud->winScreen->setActive(true);
    WinMenu::SetActive(panel->shareBtn, true);  // as the battle controller shows it
    panel->Share();
    ASSERT_NE(panel->tips, nullptr);
    EXPECT_TRUE(panel->tips->active);
    EXPECT_EQ(WinMenu::GetText(panel->tipstext), c.shared ? WinMenu::kSharedText : WinMenu::kCannotShareText);
    EXPECT_EQ(ports.online.shared, c.shared ? std::vector<std::string>{"replay-7"} : std::vector<std::string>{});
    EXPECT_EQ(WinMenu::IsActive(panel->shareBtn), !c.shared) << "a shared replay is shared once";
    mm.isOnMatch = false;
    mm.fightBack.reset();
}

INSTANTIATE_TEST_SUITE_P(Replays, VictoryShare,
                         testing::Values(ShareCase{"Shareable", true, false, 120, 5, true},
                                         ShareCase{"Surrendered", true, true, 300, 5, false},
                                         ShareCase{"TooShort", true, false, 119, 5, false},
                                         ShareCase{"NoScoreGained", true, false, 300, 0, false},
                                         ShareCase{"NotInAMatch", false, false, 300, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoAdsCase {
    const char* name;
    bool canOffer, channelAds, channelPays;
    std::int32_t battles;
    bool shown;
};

class VictoryNoAds : public testing::TestWithParam<NoAdsCase> {};

// The no-ads offer needs a purchasable offer, a channel with ads and a player past their
// third battle; a channel without payments never shows it. Pressed, it starts the purchase
// from the victory panel's position, or sounds the error when it cannot be offered.
TEST_P(VictoryNoAds, ShowsOnlyWhenThePurchaseMakesSense) {
    const NoAdsCase& c = GetParam();
    ResultPorts ports;
    ports.progress.noAdsOffer = c.canOffer;
    ResultBattle b(GameType::CAMPAIGN);
    // After the battle's set-up, which starts from the channel's defaults.
    QvCallback::isSupportAd = c.channelAds;
    QvCallback::supportPay = c.channelPays;
    UserData::FinishBattleNum = c.battles;
    WinMenu* panel = b.Panel();
    ASSERT_NE(panel, nullptr);
    b.hud->winScreen->setActive(true);
    ASSERT_NE(panel->noadvgo, nullptr);
    EXPECT_EQ(panel->noadvgo->active, c.shown);
    std::vector<std::string> sounds;
    GConfigdata::playInterfaceSound = [&sounds](const std::string& s) { sounds.push_back(s); };
    panel->PaynoAdv();
    using Purchases = std::vector<std::pair<std::string, std::int32_t>>;
    const Purchases expected = c.canOffer ? Purchases{{"sku_no_ads", 3}} : Purchases{};
    EXPECT_EQ(ports.progress.purchases, expected);
    EXPECT_EQ(sounds, std::vector<std::string>{c.canOffer ? "BUTTON_Spring_Press_mono" : "Error"});
    GConfigdata::playInterfaceSound = nullptr;
    QvCallback::isSupportAd = true;
    QvCallback::supportPay = true;
    UserData::FinishBattleNum = 0;
}

INSTANTIATE_TEST_SUITE_P(Offers, VictoryNoAds,
                         testing::Values(NoAdsCase{"Offered", true, true, true, 4, true},
                                         NoAdsCase{"ThirdBattle", true, true, true, 3, false},
                                         NoAdsCase{"NoOffer", false, true, true, 9, false},
                                         NoAdsCase{"ChannelWithoutAds", true, false, true, 9, false},
                                         NoAdsCase{"ChannelWithoutPayments", true, true, false, 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each time the victory panel comes up its gem counts start from 0 and the share button
// and tip wait for the battle controller.
TEST(VictoryPanel, ComesUpWithNothingCountedYet) {
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    WinMenu* panel = b.Panel();
    ASSERT_NE(panel, nullptr);
    panel->BindWidgets();
    WinMenu::SetText(panel->gemsText, "35");
    WinMenu::SetText(panel->gemsEndlessText, "12");
    WinMenu::SetActive(panel->shareBtn, true);
    WinMenu::SetActive(panel->tips, true);
    b.hud->winScreen->setActive(true);
    EXPECT_EQ(WinMenu::GetText(panel->gemsText), "0");
    EXPECT_EQ(WinMenu::GetText(panel->gemsEndlessText), "0");
    EXPECT_FALSE(WinMenu::IsActive(panel->shareBtn));
    EXPECT_FALSE(WinMenu::IsActive(panel->tips));
}

enum class Kind { Pause, Victory, Defeat };

struct ReviewCase {
    const char* name;
    Kind kind;
    engine::Color review;
};

class ReviewLayout : public testing::TestWithParam<ReviewCase> {};

// The store's review layout recolours each panel's backing; the normal layout keeps the
// scene's colour.
TEST_P(ReviewLayout, RecoloursThePanelsBacking) {
    const ReviewCase& c = GetParam();
    for (const bool review : {false, true}) {
        ResultPorts ports;
        ports.publisher.reviewLayout = review;
        ResultBattle b(GameType::CAMPAIGN);
        engine::Object* screen = nullptr;
        engine::ui::Widget* backing = nullptr;
        if (c.kind == Kind::Pause) {
            screen = &engine::Object::instantiate(*testing_support::ShippedAt("hud/PauseMenu"));
            screen->setActive(false);
            b.hud->pauseMenu = screen;
            backing = screen->getComponent<PauseMenu>()->wxun_image;
        } else if (c.kind == Kind::Victory) {
            screen = b.hud->winScreen;
            b.Panel()->BindWidgets();
            backing = b.Panel()->wxun_image;
        } else {
            screen = b.hud->defeatScreen;
            screen->getComponent<DefeatMenu>()->BindWidgets();
            backing = screen->getComponent<DefeatMenu>()->wxun_image;
        }
        auto* graphic = dynamic_cast<engine::ui::Graphic*>(backing);
        ASSERT_NE(graphic, nullptr);
        const engine::Color scene = graphic->color;
        if (c.kind == Kind::Pause) b.hud->OpenPauseMenu();
        else screen->setActive(true);
        const engine::Color want = review ? c.review : scene;
        EXPECT_FLOAT_EQ(graphic->color.r, want.r) << review;
        EXPECT_FLOAT_EQ(graphic->color.g, want.g) << review;
        EXPECT_FLOAT_EQ(graphic->color.b, want.b) << review;
        EXPECT_FLOAT_EQ(graphic->color.a, want.a) << review;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ReviewLayout,
    testing::Values(ReviewCase{"Pause", Kind::Pause, {0.10980392f, 0.0f, 1.0f, 1.0f}},
                    ReviewCase{"Victory", Kind::Victory, {0.23529412f, 0.38039216f, 0.31764707f, 1.0f}},
                    ReviewCase{"Defeat", Kind::Defeat, {0.23529412f, 0.38039216f, 0.31764707f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
