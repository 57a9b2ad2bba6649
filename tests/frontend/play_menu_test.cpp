// The mode panel: which modes open at which best campaign progress (strictly past the
// mode's level), the first look that fixes a mode on channels selling modes for gems, the
// gem unlock that pays once and enters the mode, the entry counter that stops at 501, and
// the panel of the shipped main menu as a first-time and a returning player see it.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/ports/modes_port.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "frontend/play_menu.h"
#include "frontend/pointer_behaviours.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "tests/progress/shop_fixture.h"

namespace ardenfall {
namespace {

// Drives the panel through saved state: Progress() and Entries() write the plain store, and a test
// then either asks PlayMenu's static functions or loads the real panel with OpenShippedPanel() and
// taps it. Channel, platform, infinity pack and sound hook are statics that outlive a test, so
// TearDown() puts each of them back.
class ModePanel : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        world.makeCurrent();
        QvCallback::Reset();
        QvCallback::platform = "Android";
        QvCallback::Channel = "";
        MenuSceneChange::Reset();
        // The hook holds this fixture's `this` and fills `sounds`, so it must not outlive the
        // fixture; TearDown() clears it first.
        GConfigdata::playInterfaceSound = [this](const std::string& s) { sounds.push_back(s); };
    }
    void TearDown() override {
        GConfigdata::playInterfaceSound = nullptr;
        InAppBilling::HasInfinityPack = false;
        QvCallback::Reset();
        QvCallback::platform = "Linux";
        QvCallback::unlockModesWithGems = false;
        QvCallback::Channel = "";
        MenuSceneChange::Reset();
        ShopStores::TearDown();
    }
    // The best campaign progress as saved in slot 0 (none: no slot at all).
    void Progress(int level) {
        // A negative level removes the slot, which is a different case from a saved level 0.
        // CampaignData is reset after the save so that progress read earlier in the same test does
        // not answer for the new one.
        if (level >= 0) plain->setString("campaign0", nlohmann::json{{"level", level}}.dump());
        else plain->deleteKey("campaign0");
        ASSERT_TRUE(plain->save().ok());
        CampaignData::Reset();
    }
    // Sets how often a mode was entered before. Tests that need a returning player call it before
    // opening the panel; one earlier entry is enough, and leaving it out gives the first-time
    // player.
    void Entries(int n) {
        plain->setInt(PlayMenu::kEntriesKey, n);
        ASSERT_TRUE(plain->save().ok());
    }
    // The shipped main menu's mode panel, alone in a scene.
    PlayMenu& OpenShippedPanel() {
        // The component types are registered before the load, because the scene data refers to
        // them by name.
        engine::ui::registerUiComponents();
        engine::registerAnimationComponents();
        MainMenu::registerComponent();
        // The scene is read from the source tree, so these tests check the widgets and texts the
        // game ships, and need that tree when they run.
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/scenes/MainMenu.scene");
        const auto scene = nlohmann::json::parse(in);
        nlohmann::json panel;
        for (const auto& o : scene["objects"])
            if (o["name"] == "PlayMenu") panel = o;
        // The checks in this function are EXPECT, since gtest's ASSERT macros return without a
        // value and cannot be used in a function that returns a reference.
        EXPECT_FALSE(panel.is_null());
        // The loader takes its own copy of `panel`, because it is kept by the scene registry after
        // this function's local is gone. Its scene holds that single object, so nothing else of
        // the main menu takes part.
        world.scenes().registerScene("ModePanel", "Assets/_Scenes/ModePanel.scene", [panel]() -> engine::Result<nlohmann::json> {
            return nlohmann::json{{"name", "ModePanel"}, {"objects", nlohmann::json::array({panel})}};
        });
        auto loaded = world.scenes().loadScene("ModePanel");
        EXPECT_TRUE(loaded) << loaded.error();
        // The panel gets two frames to start before anyone reads its widgets.
        driver.run(2);
        auto menus = world.findObjectsOfType<PlayMenu>();
        EXPECT_EQ(menus.size(), 1u);
        return *menus.front();
    }
    static engine::ui::Widget* W(PlayMenu& menu, const char* path) {
        return menu.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
    }
    // Runs the button's handlers directly, without a pointer event, so layout and hit testing play
    // no part. A failed ASSERT here leaves only this helper; the calling test goes on.
    static void Press(PlayMenu& menu, const char* path) {
        auto* b = dynamic_cast<engine::ui::Button*>(W(menu, path));
        ASSERT_NE(b, nullptr) << path;
        // The loop walks a copy of the handler list, so a handler may change `onClick` without
        // breaking the iteration.
        for (auto& f : std::vector(b->onClick)) f();
    }

    engine::World world;
    // Built on `world`, so it has to stay declared after it: members are constructed in order and
    // destroyed in reverse.
    engine::HeadlessDriver driver{world};
    std::vector<std::string> sounds;
};

// Each mode is tried on both sides of its level and without a save (-1). The tournament's level is
// 9, for example: 9 > 9 is false and keeps it closed, 10 > 9 opens it.
TEST_F(ModePanel, ModesOpenStrictlyPastTheirLevel) {
    struct Case {
        GameType type;
        int progress;
        bool open;
    } cases[] = {
        {GameType::TOURNAMENT, 9, false},     {GameType::TOURNAMENT, 10, true}, {GameType::ENDLESS_GHOULS, 4, false},
        {GameType::ENDLESS_GHOULS, 5, true},  {GameType::SAGA, 5, false},       {GameType::SAGA, 6, true},
        {GameType::TOWER, 6, false},          {GameType::TOWER, 7, true},       {GameType::MATCH, 8, false},
        {GameType::MATCH, 9, true},           {GameType::TOURNAMENT, -1, false}, {GameType::ENDLESS_GHOULS, -1, false},
        {GameType::SAGA, -1, false},          {GameType::TOWER, -1, false},     {GameType::MATCH, -1, false},
    };
    for (const Case& c : cases) {
        Progress(c.progress);
        EXPECT_EQ(PlayMenu::CanEnterGametype(c.type), c.open)
            << "type " << static_cast<int>(c.type) << " at progress " << c.progress;
    }
    // The infinity pack opens the saga whatever the progress.
    Progress(-1);
    // The tower is asked as well, to show that the pack does not simply open everything.
    InAppBilling::HasInfinityPack = true;
    EXPECT_TRUE(PlayMenu::CanEnterGametype(GameType::SAGA));
    EXPECT_FALSE(PlayMenu::CanEnterGametype(GameType::TOWER));
}

TEST_F(ModePanel, TheModeRowsAgreeWithTheConfigurationOnEveryChannel) {
    // The saga's missions read the configuration's levels; the panel reads the rows.
    for (bool gems : {false, true}) {
        QvCallback::unlockModesWithGems = gems;
        // Read again on each pass, since the levels depend on the switch set just above. The
        // position in the array is the mode's GameType value.
        const auto levels = GConfigdata::ModeUnlockedLevelnum();
        for (int t = 0; t < static_cast<int>(levels.size()); ++t) {
            const auto& mode = GameRulesOf(static_cast<GameType>(t)).mode;
            EXPECT_EQ(gems ? mode.gemChannelUnlockLevel : mode.unlockLevel, levels[static_cast<std::size_t>(t)])
                << "type " << t << (gems ? " on a gem channel" : "");
        }
    }
}

TEST_F(ModePanel, TheModeFactsComeThroughTheModesPort) {
    // A mode with rows of its own: the tournament opens early and is sold for gems.
    struct EarlyTournament : ModesPort {
        // Starts as a copy of the tournament's usual rules, so only the four fields set in the
        // constructor differ.
        GameRules tournament = GameRulesOf(GameType::TOURNAMENT);
        EarlyTournament() {
            tournament.mode.unlockLevel = 1;
            tournament.mode.gemChannelUnlockLevel = 1;
            tournament.mode.gemUnlockKey = "hutournamentmode";
            tournament.mode.gems = 50;
        }
        // Returns a reference to the member, which therefore has to live as long as the port is
        // installed; every other type falls through to the base class.
        const GameRules& Rules(GameType type) const override {
            return type == GameType::TOURNAMENT ? tournament : ModesPort::Rules(type);
        }
    } port;
    InstallModesPort(&port);
    // Declared after `port`, so it is destroyed first and the installed pointer is gone before the
    // object it points to, also when the test leaves early. After the explicit uninstall below it
    // merely clears the pointer again.
    struct Uninstall {
        ~Uninstall() { InstallModesPort(nullptr); }
    } uninstall;
    // Progress 2 is past the port's level 1 but not past the endless mode's 4, so only a replaced
    // row can open the tournament here.
    Progress(2);
    EXPECT_TRUE(PlayMenu::CanEnterGametype(GameType::TOURNAMENT));
    EXPECT_FALSE(PlayMenu::CanEnterGametype(GameType::ENDLESS_GHOULS));
    EXPECT_EQ(PlayMenu::GetKeyOfUnlockGametype(GameType::TOURNAMENT), "hutournamentmode");
    EXPECT_EQ(PlayMenu::GetGemsOfUnlockGametype(GameType::TOURNAMENT), 50);
    InstallModesPort(nullptr);
    EXPECT_FALSE(PlayMenu::CanEnterGametype(GameType::TOURNAMENT));
    EXPECT_EQ(PlayMenu::GetKeyOfUnlockGametype(GameType::TOURNAMENT), "");
}

// For these two set-ups the level drops to -1, but the comparison stays strict: no save gives -1 >
// -1, still closed, while a save at level 0 gives 0 > -1, open.
TEST_F(ModePanel, DevelopersAndTheEditorOpenEveryModeAtOnce) {
    Progress(-1);
    for (auto [channel, platform] : {std::pair{"demo", "Android"}, std::pair{"", "WindowsEditor"}}) {
        QvCallback::Channel = channel;
        QvCallback::platform = platform;
        for (GameType t : {GameType::TOURNAMENT, GameType::ENDLESS_GHOULS, GameType::TOWER, GameType::MATCH})
            EXPECT_FALSE(PlayMenu::CanEnterGametype(t)) << channel << platform << " -1 is not below -1";
        Progress(0);
        EXPECT_TRUE(PlayMenu::CanEnterGametype(GameType::MATCH)) << channel << platform;
        // Back to no save, because the next pair begins with the closed case.
        Progress(-1);
    }
}

TEST_F(ModePanel, TheEntryCounterStopsAt501) {
    struct Case {
        // The counter grows only below 501. A larger stored value such as 900 is left alone, not
        // pulled down to the limit.
        int before, after;
    } cases[] = {{0, 1}, {1, 2}, {499, 500}, {500, 501}, {501, 501}, {900, 900}};
    for (const Case& c : cases) {
        Entries(c.before);
        PlayMenu::SaveEnterGameTimes();
        Restart();
        EXPECT_EQ(plain->getInt(PlayMenu::kEntriesKey), c.after) << "from " << c.before;
    }
    Fresh();
    PlayMenu::SaveEnterGameTimes();
    PlayMenu::SaveEnterGameTimes();
    Restart();
    EXPECT_EQ(plain->getInt(PlayMenu::kEntriesKey), 2);
}

TEST_F(ModePanel, GemChannelsFixAModeAtTheFirstLookAndPriceItByChannel) {
    QvCallback::unlockModesWithGems = true;
    // Their levels: saga 9, tower 11, match 12; the others as everywhere.
    EXPECT_EQ(GConfigdata::ModeUnlockedLevelnum(), (std::array<std::int32_t, 6>{0, 9, 4, 9, 11, 12}));
    // On a gem channel the question itself writes the answer, so the order of progress and
    // question matters. Progress 3 is not past the tower's 11, so 0 is stored; at 12 the level
    // would allow it, but the stored 0 decides.
    Progress(3);
    EXPECT_FALSE(PlayMenu::CanEnterGametype(GameType::TOWER));
    // The default of -7 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(plain->getInt("hutowermode", -7), 0);
    Progress(12);
    EXPECT_FALSE(PlayMenu::CanEnterGametype(GameType::TOWER)) << "later progress does not open a stored closed mode";
    EXPECT_TRUE(PlayMenu::CanEnterGametype(GameType::ENDLESS_GHOULS)) << "not a gem mode: progress alone";
    // A first look past the level stores it open.
    Progress(13);
    EXPECT_TRUE(PlayMenu::CanEnterGametype(GameType::MATCH));
    Restart();
    EXPECT_EQ(plain->getInt("humatchmode"), 1) << "the first answer is saved";

    // The price depends on channel and mode together: the saga costs 300 without a channel and 800
    // on "4399". Modes that are not sold answer 0.
    struct Price {
        const char* channel;
        GameType type;
        int gems;
    } prices[] = {{"", GameType::SAGA, 300},         {"", GameType::TOWER, 800},       {"", GameType::MATCH, 1200},
                  {"", GameType::ENDLESS_GHOULS, 0}, {"4399", GameType::SAGA, 800},    {"qqgame", GameType::TOWER, 1200},
                  {"baidu", GameType::MATCH, 2400},  {"meta233", GameType::CAMPAIGN, 0}};
    for (const Price& p : prices) {
        QvCallback::Channel = p.channel;
        EXPECT_EQ(PlayMenu::GetGemsOfUnlockGametype(p.type), p.gems) << p.channel << static_cast<int>(p.type);
    }
}

TEST_F(ModePanel, AGemUnlockPaysOnceInOneCommitAndEntersTheMode) {
    QvCallback::unlockModesWithGems = true;
    Entries(1);
    Progress(3);
    PlayMenu& menu = OpenShippedPanel();
    // The closed answer has to be stored while progress is still 3. Asked first at 12, the tower
    // would be stored open (12 > 11) and there would be nothing to buy; raised afterwards,
    // progress permits the sale and the mode stays closed.
    ASSERT_FALSE(PlayMenu::CanEnterGametype(GameType::TOWER));
    Progress(12);

    // The tower, tapped: the condition panel with the gem price.
    Press(menu, PlayMenu::Widgets::tower);
    EXPECT_TRUE(W(menu, PlayMenu::Widgets::lockedTip)->active);
    EXPECT_TRUE(W(menu, PlayMenu::Widgets::unlockGems)->active);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(W(menu, PlayMenu::Widgets::unlockGemsPrice))->text, "800");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(W(menu, PlayMenu::Widgets::lockedTipText))->text,
              "Please Spend Gems  800  Unlock");

    // Too few gems: the error sound, nothing spent, still closed.
    ASSERT_TRUE(GemController::GiveGems(799));
    sounds.clear();
    Press(menu, PlayMenu::Widgets::unlockGems);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Error"}));
    EXPECT_EQ(GemController::Gems(), 799);
    EXPECT_EQ(MenuSceneChange::lastRequested, "");

    // Enough: paid once, the mode stored open, and the tower's scene asked for.
    ASSERT_TRUE(GemController::GiveGems(1));
    Press(menu, PlayMenu::Widgets::unlockGems);
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_EQ(MenuSceneChange::lastRequested, "TowerMap");
    EXPECT_FALSE(W(menu, PlayMenu::Widgets::lockedTip)->active);
    // The balance and the mode's key are both read back after the restart, so neither the payment
    // nor the unlock can be missing from the saved state.
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_EQ(plain->getInt("hutowermode"), 1);
    EXPECT_TRUE(PlayMenu::CanEnterGametype(GameType::TOWER));
}

TEST_F(ModePanel, BeforeTheLevelTheGemButtonOnlySoundsAnError) {
    QvCallback::unlockModesWithGems = true;
    QvCallback::Channel = "4399";
    Entries(1);
    Progress(2);
    PlayMenu& menu = OpenShippedPanel();
    // Far more than the price of 1200, so the refusal below can only come from the level.
    ASSERT_TRUE(GemController::GiveGems(5000));
    Press(menu, PlayMenu::Widgets::tower);
    // The text names the level to complete, 11, whereas the mode opens from progress 12 on.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(W(menu, PlayMenu::Widgets::lockedTipText))->text,
              "Complete Campaign Level 11 to unlock");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(W(menu, PlayMenu::Widgets::unlockGemsPrice))->text, "1200");
    sounds.clear();
    Press(menu, PlayMenu::Widgets::unlockGems);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Error"}));
    EXPECT_EQ(GemController::Gems(), 5000);

    // Without any campaign save there is no gem button at all.
    Progress(-1);
    Press(menu, PlayMenu::Widgets::lockedTipClose);
    Press(menu, PlayMenu::Widgets::saga);
    EXPECT_TRUE(W(menu, PlayMenu::Widgets::lockedTip)->active);
    EXPECT_FALSE(W(menu, PlayMenu::Widgets::unlockGems)->active);
}

TEST_F(ModePanel, AFirstTimePlayerIsPointedAtTheCampaignOnly) {
    // Progress 20 is past every mode's level, so what stays shut here is shut because the player
    // has no entry yet. Entries() is left out on purpose.
    Progress(20);
    PlayMenu& menu = OpenShippedPanel();
    EXPECT_TRUE(W(menu, PlayMenu::Widgets::campaignPointer)->active);
    for (const char* mark : {PlayMenu::Widgets::sagaLocked, PlayMenu::Widgets::towerLocked,
                             PlayMenu::Widgets::endlessLocked, PlayMenu::Widgets::tournamentLocked,
                             PlayMenu::Widgets::onlineLocked, PlayMenu::Widgets::sagaCount})
        EXPECT_FALSE(W(menu, mark)->active) << mark;
    for (const char* mode : {PlayMenu::Widgets::saga, PlayMenu::Widgets::tower, PlayMenu::Widgets::endless,
                             PlayMenu::Widgets::tournament, PlayMenu::Widgets::online}) {
        sounds.clear();
        Press(menu, mode);
        // A tap gives the error sound alone: no condition panel opens, unlike for a returning
        // player.
        EXPECT_EQ(sounds, (std::vector<std::string>{"Error"})) << mode;
        EXPECT_FALSE(W(menu, PlayMenu::Widgets::lockedTip)->active) << mode;
    }
    EXPECT_EQ(MenuSceneChange::lastRequested, "");
    Press(menu, PlayMenu::Widgets::campaign);
    // Only that some scene is asked for is checked, not which one.
    EXPECT_NE(MenuSceneChange::lastRequested, "");
    Restart();
    EXPECT_EQ(plain->getInt(PlayMenu::kEntriesKey), 1);
}

TEST_F(ModePanel, AReturningPlayerSeesLockMarksByProgress) {
    Entries(3);
    // Progress 5 is past the endless mode's 4 but only equal to the saga's 5, so the first is open
    // and the second still marked. The saga's count stays hidden while the saga is locked.
    Progress(5);
    PlayMenu& menu = OpenShippedPanel();
    EXPECT_FALSE(W(menu, PlayMenu::Widgets::campaignPointer)->active);
    struct Mark {
        const char* path;
        bool shown;
    } marks[] = {{PlayMenu::Widgets::endlessLocked, false}, {PlayMenu::Widgets::sagaLocked, true},
                 {PlayMenu::Widgets::sagaCount, false},     {PlayMenu::Widgets::towerLocked, true},
                 {PlayMenu::Widgets::tournamentLocked, true}, {PlayMenu::Widgets::onlineLocked, true}};
    for (const Mark& m : marks) EXPECT_EQ(W(menu, m.path)->active, m.shown) << m.path;

    // A closed mode explains itself with its own picture.
    Press(menu, PlayMenu::Widgets::tournament);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(W(menu, PlayMenu::Widgets::lockedTipText))->text,
              "Complete Campaign Level 9 to unlock");
    // Exactly one picture may show, and the tournament's is number 1.
    for (int i = 0; i < PlayMenu::kLockPictures; ++i)
        EXPECT_EQ(W(menu, (std::string(PlayMenu::Widgets::lockedTipPicture) + std::to_string(i)).c_str())->active, i == 1)
            << i;
    EXPECT_FALSE(W(menu, PlayMenu::Widgets::unlockGems)->active) << "not a gem channel";

    // An open mode is entered; online play does not count as an entry.
    struct Entry {
        const char* button;
        const char* scene;
        // The rows build on each other: the endless mode raises the stored 3 to 4, and online play
        // must leave it at 4.
        int entries;
    } entries[] = {{PlayMenu::Widgets::endless, "EndlessGhoulsIntro", 4}, {PlayMenu::Widgets::online, "MatchScene", 4}};
    // Enough for both modes below: 9 > 4 for endless and 9 > 8 for online.
    Progress(9);
    for (const Entry& e : entries) {
        // Cleared before each tap, so the scene found afterwards was asked for by this button.
        MenuSceneChange::Reset();
        Press(menu, e.button);
        EXPECT_EQ(MenuSceneChange::lastRequested, e.scene);
        EXPECT_EQ(plain->getInt(PlayMenu::kEntriesKey), e.entries) << e.button;
    }
    // Once the intro is marked as seen, the same button goes straight to play.
    plain->setInt(PlayMenu::kEndlessIntroSeenKey, 1);
    Press(menu, PlayMenu::Widgets::endless);
    EXPECT_EQ(MenuSceneChange::lastRequested, "EndlessGhoulsPlay");
}

TEST_F(ModePanel, TheTwoChannelLinksNameTheLinkSettingAndOpenNothing) {
    // Set before the panel is loaded, so that the links find the address when they start.
    LinkButton::settingUrl = "https://community.ardenfall.example/";
    PlayMenu& menu = OpenShippedPanel();
    auto links = menu.gameObject().getComponents<LinkButton>();
    ASSERT_EQ(links.size(), 2u);
    std::vector<std::string> targets;
    for (LinkButton* link : links) {
        targets.push_back(link->target);
        EXPECT_EQ(link->url, LinkButton::settingUrl) << link->target;
    }
    EXPECT_EQ(targets, (std::vector<std::string>{PlayMenu::Widgets::wxLeftLink, PlayMenu::Widgets::wxRightLink}));
    sounds.clear();
    for (const char* link : {PlayMenu::Widgets::wxLeftLink, PlayMenu::Widgets::wxRightLink}) {
        auto* b = dynamic_cast<engine::ui::Button*>(W(menu, link));
        ASSERT_NE(b, nullptr) << link;
        // A second handler would mean that the panel had wired an action of its own to the link.
        EXPECT_EQ(b->onClick.size(), 1u) << link << ": one action, the link's own";
        Press(menu, link);
    }
    EXPECT_EQ(MenuSceneChange::lastRequested, "") << "a link leads to no scene";
    // TearDown() does not touch this static, so the test clears it itself.
    LinkButton::settingUrl.clear();
}

}  // namespace
}  // namespace ardenfall
