// The battle's pause panel: when quit and restart offer the quick purchase first, the
// confirmation of leaving a live match, which sub-panel each kind of battle shows, and the
// three switches, which outlive the battle.
#include "battle/control/hud/pause_menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/quick_pay.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "platform/prefs/game_prefs.h"
#include "services/gconfig_data.h"
#include "startup/sound/sound_settings_data.h"
#include "tests/battle/control/results_fixture.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::ResultBattle;
using testing_support::ResultPorts;
using testing_support::ShippedAt;

void Press(engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    // A handler may replace the button's actions.
    const auto handlers = button->onClick;
    for (const auto& handler : handlers) handler();
}

engine::ui::Button* ButtonOf(engine::ui::Widget* root, const char* name) {
    return root ? dynamic_cast<engine::ui::Button*>(hud_widgets::FindIn(*root, name)) : nullptr;
}

std::string MessageOf(engine::ui::Widget* root) {
    auto* t = root ? dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(*root, "Message")) : nullptr;
    return t ? t->text : "<no message>";
}

// A battle of a game type with the shipped pause panel on its HUD and, when asked, a
// quick-purchase panel with a close button; the interface sounds are recorded.
class PausedBattle {
public:
    explicit PausedBattle(GameType type, bool withOffer, BattleMode mode = BattleMode::Offline) : b(type, mode) {
        engine::Object& menuObject = engine::Object::instantiate(*ShippedAt("hud/PauseMenu"));
        menuObject.setActive(false);
        b.hud->pauseMenu = &menuObject;
        menu = menuObject.getComponent<PauseMenu>();
        if (withOffer) {
            engine::Object& o = b.battle.world.createObject("QuickPay");
            offer = &o.addComponent<QuickPay>();
            offer->CloseBtn = &close;
            o.setActive(false);
            b.hud->quickpay = offer;
        }
        GConfigdata::playInterfaceSound = [this](const std::string& s) { sounds.push_back(s); };
    }
    ~PausedBattle() { GConfigdata::playInterfaceSound = nullptr; }

    void PlayedFor(float seconds) { b.gc().sceneLoadedAt = b.battle.world.time().time() - seconds; }
    void Open() { b.gc().OpenPauseMenu(); }
    bool OfferOpen() const { return offer && offer->IsOpen(); }
    bool PauseShown() const { return b.hud->pauseMenu->activeSelf(); }

    ResultPorts ports;
    ResultBattle b;
    PauseMenu* menu = nullptr;
    QuickPay* offer = nullptr;
    engine::ui::Button close{"CloseBtn"};
    std::vector<std::string> sounds;
};

// ---------------------------------------------------------------- quit and restart offers

struct OfferCase {
    const char* name;
    float seconds;
    bool withOffer;
    bool offers;   // the offer opens and the action waits for its close button
    bool reports;  // the late report (battle state 3 for quit; analytics for restart)
};

class PauseQuit : public testing::TestWithParam<OfferCase> {};

// Late in a battle, quitting shows the quick-purchase offer and leaves only when it is
// closed; early, or without the offer panel, it leaves at once.
TEST_P(PauseQuit, OffersTheQuickPurchaseOnlyAfterNinetySeconds) {
    const OfferCase& c = GetParam();
    PausedBattle p(GameType::CAMPAIGN, c.withOffer);
    p.PlayedFor(c.seconds);
    p.Open();
    ASSERT_NE(p.menu, nullptr);
    Press(dynamic_cast<engine::ui::Button*>(p.menu->quitButton));

    const bool reported = !p.ports.publisher.battleStates.empty() && p.ports.publisher.battleStates.back().first == 3;
    EXPECT_EQ(reported, c.reports);
    EXPECT_EQ(p.OfferOpen(), c.offers);
    const bool marked = std::find(p.ports.progress.calls.begin(), p.ports.progress.calls.end(), "FailState1") !=
                        p.ports.progress.calls.end();
    EXPECT_EQ(marked, c.offers) << "the slot remembers a battle given up at the offer";
    if (c.offers) {
        EXPECT_TRUE(p.ports.frontend.scenes.empty()) << "nothing leaves before the offer closes";
        EXPECT_TRUE(p.PauseShown());
        Press(&p.close);
        EXPECT_FALSE(p.OfferOpen());
    }
    EXPECT_EQ(p.ports.frontend.scenes, std::vector<std::string>{"Map"});
}

INSTANTIATE_TEST_SUITE_P(Thresholds, PauseQuit,
                         testing::Values(OfferCase{"At89s", 89.0f, true, false, false},
                                         OfferCase{"At91s", 91.0f, true, true, true},
                                         OfferCase{"At91sWithoutOfferPanel", 91.0f, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PauseRestart : public testing::TestWithParam<OfferCase> {};

TEST_P(PauseRestart, OffersTheQuickPurchaseOnlyAfterEightyFiveSeconds) {
    const OfferCase& c = GetParam();
    PausedBattle p(GameType::CAMPAIGN, c.withOffer);
    p.PlayedFor(c.seconds);
    p.Open();
    ASSERT_EQ(p.b.battle.world.time().timeScale(), 0.0f);
    Press(ButtonOf(p.menu->campaignMenu, "Restart"));

    EXPECT_EQ(p.OfferOpen(), c.offers);
    const bool cleared = std::find(p.ports.progress.calls.begin(), p.ports.progress.calls.end(), "FailState-1") !=
                         p.ports.progress.calls.end();
    EXPECT_EQ(cleared, c.offers);
    if (c.offers) {
        EXPECT_TRUE(p.ports.frontend.scenes.empty()) << "nothing restarts before the offer closes";
        EXPECT_EQ(p.b.battle.world.time().timeScale(), 0.0f) << "the battle stays paused under the offer";
        Press(&p.close);
        EXPECT_FALSE(p.OfferOpen());
    }
    EXPECT_EQ(p.ports.frontend.scenes, std::vector<std::string>{"Game"});
    EXPECT_FALSE(p.PauseShown());
    EXPECT_EQ(p.b.battle.world.time().timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, PauseRestart,
                         testing::Values(OfferCase{"At84s", 84.0f, true, false, false},
                                         OfferCase{"At86s", 86.0f, true, true, true},
                                         OfferCase{"At86sWithoutOfferPanel", 86.0f, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The offer button of the panel needs the quick-purchase panel: without it, the error sound.
TEST(PauseOffer, EnhanceOpensTheOfferOrSoundsTheError) {
    for (const bool withOffer : {false, true}) {
        PausedBattle p(GameType::CAMPAIGN, withOffer);
        p.Open();
        p.sounds.clear();
        p.menu->Enhance();
        EXPECT_EQ(p.OfferOpen(), withOffer);
        EXPECT_EQ(p.sounds, std::vector<std::string>{withOffer ? "BUTTON_Spring_Press_mono" : "Error"});
        if (withOffer) {
            Press(&p.close);
            EXPECT_FALSE(p.OfferOpen());
            EXPECT_TRUE(p.PauseShown()) << "closing the offer leaves the pause panel up";
        }
    }
}

// ---------------------------------------------------------------- online matches

struct MatchQuitCase {
    const char* name;
    std::int32_t freeExits;
    bool warns;
};

class PauseMatchQuit : public testing::TestWithParam<MatchQuitCase> {};

// Quitting a live match asks first; once the free exits are used up the question warns of
// the gems it costs. Yes surrenders (one free exit fewer), No keeps playing.
TEST_P(PauseMatchQuit, AsksFirstAndWarnsOnceTheFreeExitsAreUsed) {
    const MatchQuitCase& c = GetParam();
    PausedBattle p(GameType::MATCH, false, BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = true;
    mm.canExitTimes = c.freeExits;
    p.Open();
    ASSERT_NE(p.menu->matchQuitButton, nullptr);
    EXPECT_TRUE(p.menu->matchQuitButton->active);
    EXPECT_FALSE(p.menu->quitButton->active) << "the match panel has its own quit";
    Press(dynamic_cast<engine::ui::Button*>(p.menu->matchQuitButton));
    ASSERT_TRUE(p.menu->areyouSure2->active);
    const std::string text = MessageOf(p.menu->areyouSure2);
    EXPECT_EQ(text == PauseMenu::kNoFreeExitsText, c.warns) << text;
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(p.ports.frontend.scenes.empty()) << "nothing leaves before the answer";

    Press(ButtonOf(p.menu->areyouSure2, "No"));
    EXPECT_FALSE(p.menu->areyouSure2->active);
    EXPECT_TRUE(p.ports.frontend.scenes.empty());
    Press(dynamic_cast<engine::ui::Button*>(p.menu->matchQuitButton));
    Press(ButtonOf(p.menu->areyouSure2, "Yes"));
    EXPECT_EQ(p.ports.frontend.scenes, std::vector<std::string>{"MatchScene"});
    EXPECT_EQ(mm.canExitTimes, c.freeExits - 1);
    mm.isOnMatch = false;
    mm.canExitTimes = 2;
}

INSTANTIATE_TEST_SUITE_P(FreeExits, PauseMatchQuit,
                         testing::Values(MatchQuitCase{"TwoLeft", 2, false}, MatchQuitCase{"OneLeft", 1, false},
                                         MatchQuitCase{"NoneLeft", 0, true}, MatchQuitCase{"Overdrawn", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A replay is only watched: its quit goes back to the lobby at once, asking nothing.
TEST(PauseReplay, QuitReturnsToTheLobbyAtOnce) {
    PausedBattle p(GameType::MATCH, false, BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = true;
    mm.isFightBack = true;
    p.Open();
    EXPECT_FALSE(p.menu->matchQuitButton->active);
    ASSERT_TRUE(p.menu->matchQuitButton2->active);
    Press(dynamic_cast<engine::ui::Button*>(p.menu->matchQuitButton2));
    EXPECT_FALSE(p.menu->areyouSure2->active);
    EXPECT_EQ(p.ports.frontend.scenes, std::vector<std::string>{"MatchScene"});
    mm.isFightBack = false;
    mm.isOnMatch = false;
}

// ---------------------------------------------------------------- what the panel shows

struct PanelCase {
    const char* name;
    GameType type;
    bool match;
    bool campaign, tournament, endless;
};

class PauseSubPanels : public testing::TestWithParam<PanelCase> {};

TEST_P(PauseSubPanels, FollowTheKindOfBattle) {
    const PanelCase& c = GetParam();
    PausedBattle p(c.type, false, c.match ? BattleMode::Match : BattleMode::Offline);
    MatchManager::instance().isOnMatch = c.match;
    p.Open();
    // A confirmation left up by the last pause is gone when the panel comes up again.
    p.menu->areyouSure->active = true;
    p.b.hud->ClosePauseMenu();
    p.Open();
    EXPECT_EQ(p.menu->campaignMenu->active, c.campaign);
    EXPECT_EQ(p.menu->tournamentMenu->active, c.tournament);
    EXPECT_EQ(p.menu->endlessDeadMenu->active, c.endless);
    EXPECT_EQ(p.menu->matchMenu->active, c.match);
    EXPECT_FALSE(p.menu->areyouSure->active);
    EXPECT_FALSE(p.menu->areyouSure2->active);
    MatchManager::instance().isOnMatch = false;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PauseSubPanels,
                         testing::Values(PanelCase{"Campaign", GameType::CAMPAIGN, false, true, false, false},
                                         PanelCase{"Saga", GameType::SAGA, false, true, false, false},
                                         PanelCase{"Tower", GameType::TOWER, false, true, false, false},
                                         PanelCase{"Tournament", GameType::TOURNAMENT, false, false, true, false},
                                         PanelCase{"Endless", GameType::ENDLESS_GHOULS, false, false, false, true},
                                         PanelCase{"Match", GameType::MATCH, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The endless night's save and quit asks first; yes saves and leaves for the night's menu.
TEST(PauseEndless, SaveAndQuitAsksFirst) {
    PausedBattle p(GameType::ENDLESS_GHOULS, false);
    p.PlayedFor(10.0f);
    p.Open();
    Press(ButtonOf(p.menu->endlessDeadMenu, "SaveAndQuit"));
    ASSERT_TRUE(p.menu->areyouSure->active);
    EXPECT_TRUE(p.ports.frontend.scenes.empty());
    Press(ButtonOf(p.menu->areyouSure, "Yes"));
    EXPECT_FALSE(p.menu->areyouSure->active);
    EXPECT_EQ(p.ports.frontend.scenes, std::vector<std::string>{"EndlessGhoulsPlay"});
}

// ---------------------------------------------------------------- the switches

struct SwitchCase {
    const char* name;
    engine::ui::Toggle* PauseMenu::*toggle;
    const char* key;
    bool (*stored)();  // the setting as a new run of the game reads it
};

class PauseSwitches : public testing::TestWithParam<SwitchCase> {};

// Each switch shows the stored setting when the panel comes up, and a flip is stored so a
// later battle (and a later run of the game) finds it.
TEST_P(PauseSwitches, ShowTheStoredSettingAndStoreAFlip) {
    const SwitchCase& c = GetParam();
    platform_test::TempDir home;
    const auto file = home.path() / "prefs.db";
    auto store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
    GamePrefs::setStore(store.get());
    SoundSettingsData::Reset();
    {
        PausedBattle p(GameType::CAMPAIGN, false);
        ASSERT_NE(UserInterface::instance, nullptr);
        p.Open();
        engine::ui::Toggle* toggle = p.menu->*c.toggle;
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isOn()) << "on when never chosen";
        toggle->setIsOn(false);
        EXPECT_EQ(store->getInt(c.key, -1), 0);
    }
    store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
    GamePrefs::setStore(store.get());
    SoundSettingsData::Reset();
    EXPECT_FALSE(c.stored());
    {
        PausedBattle p(GameType::CAMPAIGN, false);
        p.Open();
        EXPECT_FALSE((p.menu->*c.toggle)->isOn()) << "the next battle's panel shows the stored choice";
        (p.menu->*c.toggle)->setIsOn(true);
        EXPECT_EQ(store->getInt(c.key, -1), 1);
    }
    GamePrefs::setStore(nullptr);
    SoundSettingsData::Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PauseSwitches,
    testing::Values(SwitchCase{"Music", &PauseMenu::toggleMusic, "isMusicEnabled", &SoundSettingsData::IsMusicEnabled},
                    SwitchCase{"Sound", &PauseMenu::toggleSound, "isEffectsEnabled",
                               &SoundSettingsData::IsSoundEnabled},
                    SwitchCase{"SmallUI", &PauseMenu::toggleUI, "uiSize", &UserInterface::GetUISize}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped battle HUD carries the panel: its pause menu object has the component, and
// its plain quit button runs the panel's quit (an early quit of a campaign battle leaves
// for the map).
TEST(PauseWiring, TheShippedHudRunsThePanelsQuit) {
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    engine::Object& hudObject = engine::Object::instantiate(*ShippedAt("hud/Hud"));
    Hud* hud = hudObject.getComponent<Hud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->pauseMenu, nullptr);
    PauseMenu* menu = hud->pauseMenu->getComponent<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    b.gc().hud = hud;
    b.gc().OpenPauseMenu();
    ASSERT_TRUE(hud->pauseMenu->activeSelf());
    ASSERT_NE(menu->quitButton, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Button*>(menu->quitButton)->onClick.size(), 1u) << "one quit, the panel's";
    Press(dynamic_cast<engine::ui::Button*>(menu->quitButton));
    EXPECT_EQ(ports.frontend.scenes, std::vector<std::string>{"Map"});
}

}  // namespace
}  // namespace ardenfall
