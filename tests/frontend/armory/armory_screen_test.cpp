// The armory screen as the game runs it (no window): its unit cards in pages of six, the
// upgrade buttons of each page, the gauges, spending points, the reminder, the ways out by
// mode, the developer keys and the upgrade-point video offer played on the real local ad
// network. The scene is the shipped one.
#include "frontend/armory/armory_menu.h"
#include "frontend/armory/upgrade_box.h"
#include "frontend/armory/armory_unit_display.h"
#include "battle/core/units/unit_skeleton.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/control/hud/hud.h"
#include "battle/control/level_loader.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/headless_driver.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "frontend/armory/endless_barricade.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/match_unit_panel.h"
#include "online/armory/unlock_panel.h"
#include "online/profile/match_data.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "progress/screens/shop_screen.h"
#include "progress/sku_price.h"
#include "progress/tuning.h"
#include "services/ads/rewarded_video.h"
#include "services/publisher_port.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"
#include "tools/ad_server/ad_server.h"

namespace ardenfall {
namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Widget;

// --- the rules, without a game

TEST(ArmoryRules, CardPositions) {
    struct Case {
        int index;
        UnitType kind;
        float x, y;
    };
    // The x depends on the slot and on the kind, and the slot is the index within a page of six:
    // index 6 is placed as 0 is, and 11 as 5 is. At slot 0 the miner stands at -300, while
    // ZAZEVOVARO and VESPARO stand at -320. Slot 5 is also raised or lowered on its own, with y at
    // -4 where the other slots have 12.
    const Case cases[] = {
        {0, UnitType::MINER, -300, 12},      {0, UnitType::ZAZEVOVARO, -320, 12}, {1, UnitType::ARCHER, -215, 12},
        {2, UnitType::MINER, -130, 12},      {3, UnitType::GIANT, -20, 12},       {4, UnitType::DORURURU, 70, 12},
        {5, UnitType::RARUZEZE, 210, -4},    {6, UnitType::VESPARO, -320, 12},    {6, UnitType::MINER, -300, 12},
        {11, UnitType::BOMBER, 210, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const engine::Vec2 at = ArmoryMenu::CardPosition(c.index, c.kind);
        EXPECT_FLOAT_EQ(at.x, c.x);
        EXPECT_FLOAT_EQ(at.y, c.y);
    }
    // GetPositionx takes a slot and not a card index, so it does not wrap: 6 and -1 fall outside 0
    // to 5 and give 0. CardPosition has to reduce the index before it asks.
    EXPECT_FLOAT_EQ(ArmoryMenu::GetPositionx(6), 0);
    EXPECT_FLOAT_EQ(ArmoryMenu::GetPositionx(-1), 0);
}

TEST(ArmoryRules, PagesOfSixCards) {
    // The count is divided by six and rounded up, so 6 cards fit one page, 7 need two and 20 need
    // four. No cards still makes one page, which keeps a page text such as 1/1 meaningful.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {20, 4}};
    for (auto [cards, pages] : cases) EXPECT_EQ(ArmoryMenu::PagesFor(cards), pages) << cards << " cards";
    EXPECT_EQ(ArmoryMenu::PageText(1, 2), "当前第1/2页");
}

TEST(ArmoryRules, GaugeFill) {
    struct Case {
        const char* upgrade;
        int level, max;
        float fill;
    };
    // Two scales are in play. The sword's gauge counts from level 1, as (level - 1) / (max - 1):
    // levels 0 and 1 are both empty, level 2 of 4 gives 1/3 and level 4 gives 1. The bag and the
    // statue's income use level / max, so level 1 gives 1/3 of 3 and 1/4 of 4.
    const Case cases[] = {
        {"zazevovaro_sword", 0, 4, 0.0f},     {"zazevovaro_sword", 1, 4, 0.0f}, {"zazevovaro_sword", 2, 4, 1.0f / 3},
        {"zazevovaro_sword", 4, 4, 1.0f},     {"miner_bag", 0, 3, 0.0f},        {"miner_bag", 1, 3, 1.0f / 3},
        {"miner_bag", 3, 3, 1.0f},            {"statue_income", 1, 4, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upgrade) + " " + std::to_string(c.level));
        EXPECT_FLOAT_EQ(ArmoryMenu::UpgradeFill(c.upgrade, c.level, c.max), c.fill);
    }
}

TEST(ArmoryRules, NarrowScreensSeeMore) {
    EXPECT_FLOAT_EQ(ArmoryMenu::CameraSize(1, 1.2f, 5.0f), 6.5f);
    EXPECT_FLOAT_EQ(ArmoryMenu::CameraSize(2, 0.75f, 5.0f), (1.4f - 0.75f) * 7.5f + 5.0f);
    EXPECT_FLOAT_EQ(ArmoryMenu::CameraSize(0, 1.374f, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(ArmoryMenu::CameraSize(0, 1.78f, 4.0f), 4.0f);
}

TEST(ArmoryRules, RoutesOutByMode) {
    // RouteOut reads process-wide statics (the save slot, justCameFromMap, the selected map level)
    // and the remote settings. The test therefore starts from a reset, loads the default settings,
    // and resets again at the end so that no later test inherits the last case's slot.
    engine::ResetAll();
    RemoteConfig::init();
    struct Case {
        const char* name;
        std::int32_t slot;
        bool fromMap;
        std::int32_t mapLevel;
        ArmoryMenu::Route route;
    };
    // The map flag matters for a campaign slot, where it turns the shop into the map. The saga
    // case sets the flag too and still goes to the game. The tower puts the selected map level
    // into its path, so level 3 gives "center tower/3". The last field is true in the cases that
    // go to "Game".
    const Case cases[] = {
        {"campaign", 0, false, 0, {"", "Shop", false}},
        {"campaign from the map", 2, true, 0, {"", "Map", false}},
        {"online match", CampaignData::MATCH_SLOT, false, 0, {"", "Shop", false}},
        {"tournament", CampaignData::TOURNAMENT_SLOT, false, 0, {"", "Game", true}},
        {"saga", CampaignData::SAGA_SLOT, true, 0, {"", "Game", true}},
        {"tower", CampaignData::TOWER_SLOT, false, 3, {"center tower/3", "Game", true}},
        {"endless", CampaignData::ENDLESS_GHOULS_SLOT, false, 0, {"endless ghouls/EndlessGhouls", "Game", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CampaignData::SetSaveSlot(c.slot));
        ArmoryMenu::justCameFromMap = c.fromMap;
        CampaignData::campaignMapLevelSelected = c.mapLevel;
        EXPECT_EQ(ArmoryMenu::RouteOut(), c.route);
    }
    engine::ResetAll();
}

// --- the screen in the running game

const std::vector<UnitType> kSixKinds = {UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                         UnitType::RARUZEZE, UnitType::DORURURU,   UnitType::GIANT};

// Records the ad offers the channel would make; it supports them all.
class OfferingPublisher : public PublisherPort {
public:
    bool IsSupportOnlyAfterCheckOfNoRewardAdv() const override { return true; }
    std::int32_t GetAdvCtrlType() const override { return 1; }
    // The offer is kept and not played, so the test holds its callback and can run it by hand when
    // it wants the reward to arrive.
    void CreateCombinQv(const CombinQv& qv) override { offers.push_back(qv); }
    std::vector<CombinQv> offers;
};

// Each test runs the whole game on a headless driver, with its records in a temporary folder and
// its videos served by an ad server inside the test. Much of the game's state is static, so the
// fixture resets it at both ends, and a test can also stop and start the game in the middle to see
// what was really saved.
class ArmoryScreen : public ::testing::Test {
protected:
    // The ad server must be running before Start, because Start copies its address into the
    // settings. The 40 ms video length keeps the tests that wait for a reward short.
    void SetUp() override {
        engine::ResetAll();
        ads.setVideoLengthMs(40);
        ASSERT_TRUE(ads.start());
        Start();
    }
    // The game stops first, while the ad server it talks to is still there. The list of kinds is
    // put back because Open writes over that static, and the next test would otherwise open the
    // armory on this test's cards.
    void TearDown() override {
        Stop();
        ads.stop();
        UnitLockData::CampaginLockUnit = savedList;
        engine::ResetAll();
    }

    // A start of the game as a player's: its settings (the ad network's address among them)
    // and its saved records in the test's folder.
    void Start() {
        // The folder belongs to the fixture and not to one run, so a second Start reads the
        // records the first one wrote. That is what makes Restart a test of saving.
        settings.paths.dataDir = home.path().string();
        // The variable only has to exist for the log to reach the console; its value is not looked
        // at, so even an empty or "0" setting turns it on.
        settings.log.console = std::getenv("ARMORY_TEST_LOG") != nullptr;
        settings.ads.serverUrl = ads.url();
        auto result = ApplySettings(settings);
        ASSERT_TRUE(result.ok()) << result.error();
        applied = std::move(*result);
        // The world has to be current, with the input hooked to its frames, before startGame runs,
        // because the session is built on that world. Key and pointer events fed to `input` later
        // reach the game through this hook.
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        GameStartOptions options = applied->startOptions();
        options.analyticsEnabled = false;
        session = startGame(*world, options);
        // Start does not return until the main menu is the active scene, so the tests can change
        // scene from a known place.
        ASSERT_TRUE(RunUntil([&] { return Active() == "MainMenu"; }));
        // The list is copied on the first start only. By the time of a Restart, Open may have
        // replaced it, and a second copy could then store the test's kinds as if they were the
        // game's.
        if (savedList.empty()) savedList = UnitLockData::CampaginLockUnit;
    }
    // The order undoes Start: the session ends while its world still exists, the input hook is
    // removed while there is a world to remove it from, and the driver goes before the world it
    // refers to. The check on `world` lets Stop run after a Start that failed before making one.
    // The store pointers are cleared so the next run begins without the old ones.
    void Stop() {
        session.reset();
        engine::Input::setCurrent(nullptr);
        if (world) world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        applied.reset();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
    }
    // The reset between the two runs drops what the statics held in memory, so a value seen
    // afterwards was read back from the saved records. The ad server keeps running, with its
    // address and its counts.
    void Restart() {
        Stop();
        engine::ResetAll();
        Start();
    }

    std::string Active() const { return world->scenes().activeScene().name(); }
    // Runs frames until the condition holds. Giving up takes both limits, the frame count and 30
    // seconds, so a slow machine gets more frames than asked for, and a fast one is not stopped by
    // the count alone. A condition that already holds runs no frame at all. The result is a last
    // call of `done`, so the condition should be one that can be asked twice.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; !done() && (i < frames || std::chrono::steady_clock::now() < deadline); ++i) {
            driver->run(1);
            // Headless frames can pass far faster than real time, while a video or a server reply
            // takes real milliseconds. After the first quarter of the frames (150 of the default
            // 600) each frame also waits half a millisecond, so quick conditions stay quick and
            // slow ones get their time.
            if (i >= frames / 4) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    // Opens the armory on `kinds` (the campaign's list when empty) and returns its screen.
    ArmoryMenu* Open(const std::vector<UnitType>& kinds = {}) {
        // The list is set before the scene changes because the armory builds its cards and pages
        // from it as it opens. An empty argument leaves the list as it stands, including one set
        // by an earlier Open in the same test.
        if (!kinds.empty()) UnitLockData::CampaginLockUnit = kinds;
        if (!ChangeSceneThroughOverlay("Armory")) return nullptr;
        if (!RunUntil([&] { return Active() == "Armory"; })) return nullptr;
        // A few frames after the scene becomes active let the screen finish setting itself up
        // before a test reads it.
        driver->run(5);
        const auto screens = world->findObjectsOfType<ArmoryMenu>();
        return screens.empty() ? nullptr : screens.front();
    }
    static Widget& Root(ArmoryMenu& screen) { return screen.getComponent<engine::ui::CanvasComponent>()->canvas(); }
    // Runs the click handlers directly, without looking at `active` or `interactable`, so a test
    // of those flags must read them itself. A path that finds no widget arrives here as null,
    // fails the cast and is reported. The handlers are copied first, since a click may change the
    // button's list or close its scene while the loop is running.
    static void Press(Widget* w) {
        auto* b = dynamic_cast<Button*>(w);
        ASSERT_NE(b, nullptr);
        for (auto& f : std::vector(b->onClick)) f();
    }
    // Searches the screen's own buttons and not those made for a further page, so an id such as
    // "vesparo_sword" has to be looked up in upgradeButtonsByMatch. An unknown id gives null.
    static Button* ButtonOf(ArmoryMenu& screen, const std::string& upgrade) {
        for (auto& b : screen.upgradeButtons)
            if (b.upgrade == upgrade) return b.button;
        return nullptr;
    }
    // A missing button or gauge gives -1, which no real fill between 0 and 1 can equal, so a
    // broken path fails the comparison and cannot pass for an empty gauge.
    static float Fill(Button* button) {
        auto* fill = button ? button->findAs<Image>("Gauge/UpgradeFill") : nullptr;
        return fill ? fill->fillAmount : -1.0f;
    }
    // The key is held for one frame and released for another. Without the frame between them the
    // press could come and go before the game looked, and without the second one two presses in a
    // row might read as one.
    void PressKey(engine::Key key) {
        input.keyDown(key);
        driver->run(1);
        input.keyUp(key);
        driver->run(1);
    }
    // A press at one screen point, a move through the middle and the release at another.
    void DragPointer(engine::Vec2 from, engine::Vec2 to) {
        // Each step gets its own frame so the game sees a press, a movement and a drop as separate
        // events; a jump straight to the release would not look like a drag. The points are screen
        // pixels as Centre and worldToScreenBottomLeft give them. Two frames follow the release
        // for the drop to take effect.
        input.mouseMoved(from);
        input.mouseButton(engine::MouseButton::Left, true);
        driver->run(1);
        input.mouseMoved({(from.x + to.x) / 2, (from.y + to.y) / 2});
        driver->run(1);
        input.mouseMoved(to);
        driver->run(1);
        input.mouseButton(engine::MouseButton::Left, false);
        driver->run(2);
    }
    static engine::Vec2 Centre(const Widget& w) { return w.screenRect().center(); }
    // Sets the points and does not add to them, so GivePoints(0) empties the purse. The save makes
    // the amount last through a Restart; it goes to the slot in use, so a test that changes slot
    // must do so first.
    void GivePoints(std::int32_t points) {
        CampaignData::upgradePoints(points);
        CampaignData::Save();
    }

    // One kind more than a page holds. VESPARO comes last, so its card alone is on page 2 and its
    // sword is that page's only button of its own.
    static inline const std::vector<UnitType> kSevenKinds = {UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                                              UnitType::RARUZEZE, UnitType::DORURURU,   UnitType::GIANT,
                                                              UnitType::VESPARO};

    // Declared before the rest, so it is destroyed after them and the folder outlives whatever
    // still writes to it.
    platform_test::TempDir home;
    platform::Settings settings;
    ardenfall_tools::AdServer ads{{}};
    std::unique_ptr<GameSettings> applied;
    engine::Input input;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
    std::vector<UnitType> savedList;
};

TEST_F(ArmoryScreen, SixKindsMakeOnePageAndSevenTwo) {
    ArmoryMenu* screen = Open(kSixKinds);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->unitAllPages, 1);
    EXPECT_EQ(screen->matchUnits.size(), 6u);
    EXPECT_FALSE(screen->unitText->active);
    EXPECT_FALSE(screen->rightButton->active);
    EXPECT_FALSE(screen->leftButton->active);

    // The armory must be left before it is opened again: Open waits for the active scene to be
    // "Armory", which would hold at once on the old screen and return it with its six cards.
    ASSERT_TRUE(ChangeSceneThroughOverlay("MainMenu"));
    ASSERT_TRUE(RunUntil([&] { return Active() == "MainMenu"; }));
    screen = Open(kSevenKinds);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->unitAllPages, 2);
    ASSERT_EQ(screen->matchUnits.size(), 7u);
    EXPECT_TRUE(screen->unitText->active);
    EXPECT_EQ(screen->unitText->text, "当前第1/2页");
    EXPECT_TRUE(screen->rightButton->active);
    EXPECT_FALSE(screen->leftButton->active);
    // The seventh card waits hidden on page 2 with its own upgrade buttons; page 1 keeps the
    // screen's own buttons without the statue's.
    EXPECT_FALSE(screen->matchUnits[6]->active);
    ASSERT_EQ(screen->upgradeButtonsByMatch.size(), 2u);
    EXPECT_EQ(screen->upgradeButtonsByMatch[0].size(), screen->upgradeButtons.size() - 3);
    ASSERT_EQ(screen->upgradeButtonsByMatch[1].size(), 1u);
    EXPECT_EQ(screen->upgradeButtonsByMatch[1][0].upgrade, "vesparo_sword");
    ASSERT_EQ(screen->statueUpgradeButtons.size(), 3u);
    EXPECT_EQ(screen->statueUpgradeButtons[0].upgrade, "statue_health");
    // The cards stand where their slots put them.
    EXPECT_FLOAT_EQ(screen->matchUnits[0]->rect.anchoredPosition.x, -300);
    EXPECT_FLOAT_EQ(screen->matchUnits[5]->rect.anchoredPosition.y, -4);
    // Index 6 takes slot 0 of its page, and VESPARO stands at -320 there, not at the miner's -300.
    EXPECT_FLOAT_EQ(screen->matchUnits[6]->rect.anchoredPosition.x, -320);
}

TEST_F(ArmoryScreen, UpgradeButtonsFollowThePage) {
    ArmoryMenu* screen = Open(kSevenKinds);
    ASSERT_NE(screen, nullptr);
    auto shown = [&](const std::string& id) {
        Button* b = ButtonOf(*screen, id);
        return b && b->active;
    };
    // Whether the archer is open depends on the profile, so the expected state of its button is
    // read from its record. A locked kind keeps its upgrade button hidden on its own page, before
    // and after the turn.
    const bool archerOpen = UnitLockData::GetUnitConfData(UnitType::ARCHER)->isUnlock > 0;
    EXPECT_TRUE(shown("miner_bag"));
    EXPECT_EQ(shown("rodurivu_arrow"), archerOpen);
    // An upgrade is chosen here so that the page turn has a selection to drop; without it the
    // empty selectedItem below would prove nothing.
    screen->SelectUpgrade("miner_bag");

    Press(screen->rightButton);
    EXPECT_EQ(screen->unitNowPage, 2);
    EXPECT_EQ(screen->selectedItem, "");
    for (const auto& b : screen->upgradeButtonsByMatch[0]) EXPECT_FALSE(b.button->active) << b.upgrade;
    for (const auto& b : screen->statueUpgradeButtons) EXPECT_TRUE(b.button->active) << b.upgrade;
    EXPECT_TRUE(screen->matchUnits[6]->active);
    EXPECT_FALSE(screen->matchUnits[0]->active);
    EXPECT_FALSE(screen->rightButton->active);
    EXPECT_TRUE(screen->leftButton->active);
    // The page number and the visible cards change within the press, but the label is written on
    // the next frame, so one has to run before its text is read.
    driver->run(1);
    EXPECT_EQ(screen->unitText->text, "当前第2/2页");

    Press(screen->leftButton);
    EXPECT_EQ(screen->unitNowPage, 1);
    EXPECT_TRUE(shown("miner_bag"));
    EXPECT_EQ(shown("rodurivu_arrow"), archerOpen);
    EXPECT_TRUE(screen->matchUnits[0]->active);
    EXPECT_FALSE(screen->matchUnits[6]->active);
}

// The world objects behind the canvas: each card's preview card, each upgrade button's box and
// the chosen kind's figure stand where their widgets are, and come and go with them by page.
TEST_F(ArmoryScreen, PreviewCardsBoxesAndTheFigureFollowTheirWidgets) {
    ArmoryMenu* screen = Open(kSevenKinds);
    ASSERT_NE(screen, nullptr);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        const auto cameras = engine::Object::findObjectsOfType<engine::Camera>();
        ASSERT_FALSE(cameras.empty());
        camera = cameras.front();
    }
    // Cards and boxes are objects in the world while buttons are widgets on the canvas. Projecting
    // the world position through the camera puts both in screen pixels, where they can be
    // compared.
    auto onScreen = [&](const engine::Object& o) {
        const engine::Vec3 p = o.transform().position();
        return camera->worldToScreenBottomLeft({p.x, p.y});
    };
    auto expectOver = [&](const engine::Object& o, const Widget& w, const std::string& what) {
        const engine::Vec2 at = onScreen(o);
        const engine::Vec2 centre = Centre(w);
        EXPECT_NEAR(at.x, centre.x, 1.0f) << what;
        EXPECT_NEAR(at.y, centre.y, 1.0f) << what;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (Widget* card : screen->matchUnits) {
            engine::Object* figure = screen->rosterCards->findChild(card->name);
            ASSERT_NE(figure, nullptr) << card->name;
            // Visibility must agree in both directions, so a hidden card's figure has to be hidden
            // as well. Only then are positions compared, and only for cards on the page shown.
            ASSERT_EQ(figure->activeSelf(), card->activeInHierarchy()) << card->name;
            if (!card->activeInHierarchy()) continue;
            expectOver(*figure, *card, card->name);
            // The card fills its widget's height.
            const float worldHeight = figure->getComponent<MatchUnit>()->rectSize.y * figure->transform().lossyScale().y;
            // The height in pixels is the distance between two projected points, one at the origin
            // and one that far above it. Taking the difference removes the camera's own position,
            // and abs makes the direction of the y axis irrelevant.
            const float pixels = std::abs(camera->worldToScreenBottomLeft({0, worldHeight}).y -
                                          camera->worldToScreenBottomLeft({0, 0}).y);
            EXPECT_NEAR(pixels, card->screenRect().h, 2.0f) << card->name;
        }
        // The last page's buttons are added because the screen's own list does not hold them, and
        // their boxes have to follow them just the same.
        std::vector<Button*> buttons;
        for (auto& b : screen->upgradeButtons) buttons.push_back(b.button);
        for (auto& b : screen->upgradeButtonsByMatch.back()) buttons.push_back(b.button);
        for (Button* button : buttons) {
            UpgradeBox* box = screen->UpgradeBoxOf(button->name);
            ASSERT_NE(box, nullptr) << button->name;
            ASSERT_EQ(box->gameObject().activeSelf(), button->activeInHierarchy()) << button->name;
            if (button->activeInHierarchy()) expectOver(box->gameObject(), *button, button->name);
        }
    };
    check("page 1");
    EXPECT_EQ(screen->rosterCards->findChild("Card_MINER")->getComponent<MatchUnit>()->type, UnitType::MINER);
    EXPECT_EQ(screen->unitDisplay->unitType, UnitType::MINER) << "the first card's kind before any choice";
    EXPECT_TRUE(screen->unitDisplay->gameObject().activeSelf());

    Press(screen->rightButton);
    // The world objects catch up with their widgets on the following frame, so a check right after
    // the press would still see the old page.
    driver->run(1);
    check("page 2");
    EXPECT_TRUE(screen->rosterCards->findChild("Card_VESPARO")->activeSelf());
    EXPECT_FALSE(screen->rosterCards->findChild("Card_MINER")->activeSelf());
    Press(screen->leftButton);
    driver->run(1);
    check("back on page 1");

    // A chosen kind shows its own figure, dressed from the kind's template.
    Press(Root(*screen).find("MatchPanel/Card_ZAZEVOVARO"));
    EXPECT_EQ(screen->unitDisplay->unitType, UnitType::ZAZEVOVARO);
    ASSERT_NE(screen->unitDisplay->skeleton, nullptr);
    EXPECT_NE(screen->unitDisplay->skeleton->skeletonAddress().find("zazevovaro"), std::string::npos)
        << screen->unitDisplay->skeleton->skeletonAddress();
    EXPECT_TRUE(screen->unitDisplay->skeleton->hasSkeleton());
}

TEST_F(ArmoryScreen, TheSelectedUpgradeCannotBePressedAgain) {
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectUpgrade("statue_health");
    // The flags are read directly because Press ignores them. Selecting locks the chosen button
    // alone; the two others stay open to a press.
    EXPECT_FALSE(ButtonOf(*screen, "statue_health")->interactable);
    EXPECT_TRUE(ButtonOf(*screen, "miner_bag")->interactable);
    EXPECT_TRUE(ButtonOf(*screen, "castle_archer")->interactable);
    // Choosing a unit drops the selection but leaves the buttons.
    screen->SelectUnit(UnitType::MINER, nullptr);
    EXPECT_EQ(screen->selectedItem, "");
    EXPECT_FALSE(ButtonOf(*screen, "statue_health")->interactable);
}

TEST_F(ArmoryScreen, PointsBuyLevelsThatFillTheGaugeAndSurviveARestart) {
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    GivePoints(5);
    Press(ButtonOf(*screen, "zazevovaro_sword"));
    EXPECT_EQ(screen->selectedItem, "zazevovaro_sword");
    // The starting level is read and not assumed, so the loop buys exactly the levels still
    // missing up to 4, one press and one point each.
    const std::int32_t before = CampaignData::GetUpgradeLevel("zazevovaro_sword");
    ASSERT_EQ(CampaignData::GetUpgradeMaxLevel("zazevovaro_sword"), 4);
    for (int level = before + 1; level <= 4; ++level) {
        Press(Root(*screen).find("UpgradeButton"));
        EXPECT_EQ(CampaignData::GetUpgradeLevel("zazevovaro_sword"), level);
        EXPECT_FLOAT_EQ(Fill(ButtonOf(*screen, "zazevovaro_sword")), ArmoryMenu::UpgradeFill("zazevovaro_sword", level, 4));
    }
    EXPECT_FLOAT_EQ(Fill(ButtonOf(*screen, "zazevovaro_sword")), 1.0f);
    UpgradeBox* box = screen->UpgradeBoxOf("zazevovaro_sword");
    ASSERT_NE(box, nullptr) << "the scene places an upgrade box per button";
    EXPECT_TRUE(box->IsUpgraded());
    auto* flourish = box->gameObject().findChild("Complete")->getComponent<engine::Animator>();
    ASSERT_NE(flourish, nullptr);
    EXPECT_EQ(flourish->currentState(), UpgradeBox::kFullyUpgraded) << "the level just bought plays it";
    EXPECT_TRUE(box->gameObject().findChild("Complete")->activeSelf());
    EXPECT_FALSE(box->gameObject().findChild("Plain")->activeSelf());
    // With a start at level 0 four points are spent and one is left; from level 1 three are spent
    // and two are left. Either way a point remains, so the press at the maximum below is refused
    // for the level and not for want of points.
    const std::int32_t left = 5 - (4 - before);
    EXPECT_EQ(CampaignData::upgradePoints(), left);
    driver->run(1);
    EXPECT_EQ(screen->upgradePoints->text, std::to_string(left));

    // A press at the maximum spends nothing.
    Press(Root(*screen).find("UpgradeButton"));
    EXPECT_EQ(CampaignData::upgradePoints(), left);

    Restart();
    EXPECT_EQ(CampaignData::GetUpgradeLevel("zazevovaro_sword"), 4);
    EXPECT_EQ(CampaignData::upgradePoints(), left);
    // Slot 0 is stored under "campaign0". Looking for the upgrade's id in the text shows that the
    // level was written to the record itself.
    const auto saved = GamePrefs::store()->getString("campaign0");
    EXPECT_NE(saved.find("zazevovaro_sword"), std::string::npos) << saved;
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(Fill(ButtonOf(*screen, "zazevovaro_sword")), 1.0f);
    box = screen->UpgradeBoxOf("zazevovaro_sword");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsUpgraded());
    EXPECT_NE(box->gameObject().findChild("Complete")->getComponent<engine::Animator>()->currentState(),
              UpgradeBox::kFullyUpgraded)
        << "an upgrade complete before the visit shows so quietly";
}

TEST_F(ArmoryScreen, UpgradingWithoutPointsSaysSoAndSpendsNothing) {
    std::vector<std::string> said;
    // The static hook receives the screen's messages in place of a display. It refers to the local
    // `said`, so it is cleared before the test returns. The comparison below asks for exactly one
    // message, so a repeated one would fail too.
    ArmoryMenu::flyText = [&](const std::string& text) { said.push_back(text); };
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    GivePoints(0);
    screen->SelectUpgrade("miner_bag");
    const std::int32_t before = CampaignData::GetUpgradeLevel("miner_bag");
    screen->Upgrade();
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), before);
    EXPECT_EQ(said, std::vector<std::string>{ArmoryMenu::kNoPointsText});
    ArmoryMenu::flyText = nullptr;
}

TEST_F(ArmoryScreen, ReadyWithPointsLeftShowsTheReminder) {
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->youHavePointsLeftToSpend->active);
    GivePoints(2);
    Press(Root(*screen).find("Footer/ReadyButton"));
    EXPECT_TRUE(screen->youHavePointsLeftToSpend->active);
    // Thirty frames give a change of scene time to show itself, so staying in the armory means
    // that none was started.
    driver->run(30);
    EXPECT_EQ(Active(), "Armory");
    Press(Root(*screen).find("YouHavePointsLeftToSpend/CloseButton"));
    EXPECT_FALSE(screen->youHavePointsLeftToSpend->active);

    // Spent: the campaign goes on (to the shop or the map).
    GivePoints(0);
    // The route is asked for before the press, since it depends on the slot, the map flag and the
    // settings. The test then holds whether the shop or the map comes next.
    const std::string next = ArmoryMenu::RouteOut().scene;
    Press(Root(*screen).find("Footer/ReadyButton"));
    ASSERT_TRUE(RunUntil([&] { return LoadingScreen::currentSceneName == next; })) << next;
    EXPECT_EQ(Active(), next);
}

TEST_F(ArmoryScreen, EndlessReadyBacksUpTheSlotFirst) {
    // The slot is chosen and saved before the armory opens, and the check after Open makes sure
    // that opening kept it. The backup compared below is that of this slot.
    ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::ENDLESS_GHOULS_SLOT));
    CampaignData::Save();
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(CampaignData::saveSlotIndex, CampaignData::ENDLESS_GHOULS_SLOT);
    GivePoints(0);
    ArmoryMenu::Route taken;
    // The hook takes the route in place of the scene change. If ReadyButton never calls it,
    // `taken` keeps its empty scene, which is what the last check expects.
    ArmoryMenu::leave = [&](const ArmoryMenu::Route& route) { taken = route; };
    screen->ReadyButton();
    ArmoryMenu::leave = nullptr;
    EXPECT_EQ(GamePrefs::store()->getString("campaign11_bk"), GamePrefs::store()->getString("campaign11"));
    // Two missing records would also compare equal, so the backup is checked to hold something as
    // well.
    EXPECT_FALSE(GamePrefs::store()->getString("campaign11_bk").empty());
    // The night's level is not in this build: the armory stays rather than load nothing.
    EXPECT_EQ(taken.scene, "");
}

TEST_F(ArmoryScreen, ButtonsLeaveByMode) {
    struct Case {
        const char* name;
        std::int32_t slot;
        std::int32_t points;
        void (ArmoryMenu::*button)();
        const char* scene;  // "" stays
        bool shopLeadsToMap = false;  // the shop's back and ready then go on to the map
        bool skinTab = false;         // the shop opens on its skins
    };
    // Points left over hold back the campaign's ready button but not the online one: with 3 points
    // the first stays and the second goes to "MatchScene". The map flag is expected only when
    // ready leads through the shop, not when the shop button opens it, and only the skin button
    // asks for the skin tab.
    const Case cases[] = {
        {"online ready, points or not", CampaignData::MATCH_SLOT, 3, &ArmoryMenu::ReadyButton, "MatchScene"},
        {"campaign ready with points", 0, 3, &ArmoryMenu::ReadyButton, ""},
        {"campaign ready: through the shop to the map", 0, 0, &ArmoryMenu::ReadyButton, "Shop", true},
        {"tournament ready", CampaignData::TOURNAMENT_SLOT, 0, &ArmoryMenu::ReadyButton, "Game"},
        {"shop", 0, 3, &ArmoryMenu::ShopButton, "Shop"},
        {"skins", 0, 3, &ArmoryMenu::SkinButton, "Shop", false, true},
        {"saga back", CampaignData::SAGA_SLOT, 0, &ArmoryMenu::BackButton, "SagaMenu"},
        {"back outside the saga", 0, 0, &ArmoryMenu::BackButton, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CampaignData::SetSaveSlot(c.slot));
        // This follows SetSaveSlot because the points are saved with the slot in use. Set earlier,
        // they would land in the previous case's slot.
        GivePoints(c.points);
        ArmoryMenu* screen = Open();
        ASSERT_NE(screen, nullptr);
        std::string taken;
        ArmoryMenu::leave = [&](const ArmoryMenu::Route& route) { taken = route.scene; };
        // The shop's flags are static, so they are cleared right before the button is pressed.
        // What is read afterwards is then this button's doing and not left from an earlier case or
        // from opening the screen.
        Shop::IsBackButtonRedirectingToMap = Shop::shouldOpenSkinShop = false;
        ArmoryMenu::justCameFromMap = false;
        // The campaign's default settings send players through the shop.
        if (!RemoteConfig::Instance()) RemoteConfig::init();
        (screen->*c.button)();
        ArmoryMenu::leave = nullptr;
        EXPECT_EQ(taken, c.scene);
        EXPECT_EQ(Shop::IsBackButtonRedirectingToMap, c.shopLeadsToMap);
        EXPECT_EQ(Shop::shouldOpenSkinShop, c.skinTab);
        Shop::IsBackButtonRedirectingToMap = Shop::shouldOpenSkinShop = false;
        // Each round ends in the main menu so that the next Open waits for a new armory with the
        // next case's slot and points.
        ASSERT_TRUE(ChangeSceneThroughOverlay("MainMenu"));
        ASSERT_TRUE(RunUntil([&] { return Active() == "MainMenu"; }));
    }
}

TEST_F(ArmoryScreen, DeveloperKeysChangeProgressOnlyInDeveloperMode) {
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    // A level above zero gives the R key something to reset. Outside developer mode both the
    // values in memory and the saved text must stay as they were; once the preference is 1, the
    // same key takes the level from 2 to 0.
    CampaignData::SetUpgradeLevel("miner_bag", 2);
    CampaignData::Save();
    const std::int32_t level = CampaignData::level();
    const std::string saved = GamePrefs::store()->getString("campaign0");
    PressKey(engine::Key::R);
    PressKey(engine::Key::N);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 2);
    EXPECT_EQ(CampaignData::level(), level);
    EXPECT_EQ(GamePrefs::store()->getString("campaign0"), saved);

    GamePrefs::store()->setInt("_isInDevMode", 1);
    PressKey(engine::Key::R);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 0);
}

// The offer shows on the last page only (not while the right arrow is up): one page here.
TEST_F(ArmoryScreen, AWatchedVideoGivesOnePointThatIsSaved) {
    ArmoryMenu* screen = Open(kSixKinds);
    ASSERT_NE(screen, nullptr);
    GivePoints(0);
    EXPECT_FALSE(screen->skuprice.Shown()) << "the offer starts hidden";
    screen->ShowUpgradego();
    EXPECT_TRUE(screen->skuprice.Shown());
    Press(Root(*screen).find("VideoOffer"));
    // The reward comes back from the ad server some time after the press, so the test waits for
    // the point and then checks that the server counted one rewarded video. FreePoints counts what
    // videos have given in this run.
    ASSERT_TRUE(RunUntil([] { return CampaignData::upgradePoints() == 1; }));
    EXPECT_EQ(ads.videosRewarded(), 1);
    EXPECT_EQ(SkuPrice::FreePoints, 1);
    Restart();
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
}

TEST_F(ArmoryScreen, AFailedOrUnfilledVideoGivesNothing) {
    struct Case {
        const char* name;
        ardenfall_tools::VideoOutcome outcome;
        const char* faultRoute;
        ardenfall_tools::AdFault fault;
    };
    using ardenfall_tools::AdFault;
    using ardenfall_tools::AdServer;
    using ardenfall_tools::VideoOutcome;
    // The first two cases are proper answers that carry no reward. In the other three the video
    // would have succeeded but the exchange breaks: once when the video is requested, and twice
    // when its result is fetched.
    const Case cases[] = {
        {"failure", VideoOutcome::Failure, AdServer::kResultRoute, AdFault::None},
        {"no fill", VideoOutcome::NoFill, AdServer::kResultRoute, AdFault::None},
        {"refused", VideoOutcome::Success, AdServer::kCreateRoute, AdFault::Refuse},
        {"cut off", VideoOutcome::Success, AdServer::kResultRoute, AdFault::Drop},
        {"wrong shape", VideoOutcome::Success, AdServer::kResultRoute, AdFault::Malformed},
    };
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    GivePoints(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.setOutcome(c.outcome);
        // Outcome and faults stay set on the server until changed, so both routes are cleared
        // before this case's fault goes in. Otherwise the refusal on the create route would stop
        // the later cases before they reached the result route.
        ads.setFault(AdServer::kCreateRoute, {});
        ads.setFault(AdServer::kResultRoute, {});
        ads.setFault(c.faultRoute, {c.fault, 0});
        // The request count is taken before the claim so that a rise proves the server was asked.
        // Without it, a claim that did nothing would also leave the points at 0.
        const std::size_t asked = ads.requests().size();
        screen->ClaimVideo();
        ASSERT_TRUE(RunUntil([&] { return !RewardedVideos().IsVideoPending(); }));
        EXPECT_GT(ads.requests().size(), asked);
        EXPECT_EQ(CampaignData::upgradePoints(), 0);
        EXPECT_EQ(SkuPrice::FreePoints, 0);
    }
}

TEST_F(ArmoryScreen, TheOfferHidesFromTheFourthPoint) {
    ArmoryMenu* screen = Open(kSixKinds);
    ASSERT_NE(screen, nullptr);
    GivePoints(0);
    screen->ShowUpgradego();
    // The offer has to be visible before each of the four claims, so it must come through the
    // first three rewards and vanish with the fourth. Waiting for the exact total keeps one claim
    // from overlapping the next.
    for (int point = 1; point <= 4; ++point) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(screen->skuprice.Shown());
        screen->ClaimVideo();
        ASSERT_TRUE(RunUntil([&] { return CampaignData::upgradePoints() == point; }));
    }
    EXPECT_FALSE(screen->skuprice.Shown());
    EXPECT_FALSE(SkuPrice::CanClaimUpgradePoint());
    // Asking for the offer again does not bring it back once four points have been given in this
    // run.
    screen->ShowUpgradego();
    EXPECT_FALSE(screen->skuprice.Shown());
    // A fifth request gives nothing.
    screen->ClaimVideo();
    driver->run(30);
    EXPECT_EQ(CampaignData::upgradePoints(), 4);
    // The count is the run's: the next run offers the video again.
    Restart();
    EXPECT_TRUE(SkuPrice::CanClaimUpgradePoint());
    EXPECT_EQ(CampaignData::upgradePoints(), 4) << "the points themselves are saved";
}

TEST_F(ArmoryScreen, AnUnlockToShowIsShownOnceAndAFreeSlotBringsTheSlotsOut) {
    MatchData& profile = MatchData::Instance();
    profile.shouldShowInArmory = UnitType::ARCHER;
    profile.showChooseRole = false;
    // The team holds the miner alone while two kinds are open.
    UnitTeam& team = profile.GetCurUnitTeam();
    // A team has six places, and with the miner in the first one five are free. A free place and
    // another open kind are what make the armory bring the slots out.
    team.types.assign(6, UnitType::NONE);
    team.types[0] = UnitType::MINER;
    profile.Save();
    ArmoryMenu* screen = Open(kSixKinds);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(profile.shouldShowInArmory, UnitType::NONE);
    ASSERT_TRUE(screen->IsCanShowRoleSlot());
    EXPECT_TRUE(profile.showChooseRole);
    EXPECT_TRUE(screen->matchUnitImages->active);
    EXPECT_TRUE(screen->tipimage->active) << "the hint, the first time";
    for (const auto* card : screen->MatchUnits) EXPECT_TRUE(card->draggable) << to_string(card->kind);
    // The flag is looked for in the saved profile, since it is what keeps the hint hidden after
    // the restart below.
    const std::string saved = GamePrefs::store()->getString(MatchData::kKey);
    EXPECT_NE(saved.find("\"showChooseRole\":true"), std::string::npos) << saved;

    Restart();
    EXPECT_EQ(MatchData::Instance().shouldShowInArmory, UnitType::NONE);
    screen = Open(kSixKinds);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->tipimage->active) << "the hint shows once ever";
}

// Only a campaign slot that has just reached the level bringing the archer, once ever.
TEST_F(ArmoryScreen, TheArchersUnlockAloneCallsForItsLesson) {
    struct Case {
        const char* name;
        std::int32_t slot;
        std::int32_t level;
        bool marked;
        bool lesson;
    };
    // The level must be exactly 3: 2 is too early and 4 too late. Slots 0 and 2 both qualify,
    // while the tournament and the saga do not even at level 3, and a marker already set turns the
    // lesson off.
    const Case cases[] = {
        {"archer just unlocked", 0, 3, false, true},
        {"another campaign slot", 2, 3, false, true},
        {"before the archer", 0, 2, false, false},
        {"past the archer", 0, 4, false, false},
        {"a later unlock", 1, 5, false, false},
        {"already played", 0, 3, true, false},
        {"tournament at that level", CampaignData::TOURNAMENT_SLOT, 3, false, false},
        {"saga at that level", CampaignData::SAGA_SLOT, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CampaignData::SetSaveSlot(c.slot));
        // The rule is called directly, without opening the armory, because at level 3 the armory
        // would change scene to the lesson.
        CampaignData::level(c.level);
        GamePrefs::store()->setInt(CampaignData::kRodurivuLessonKey, c.marked ? 1 : 0);
        EXPECT_EQ(CampaignData::ShouldStartRodurivuLesson(), c.lesson);
    }
}

// The walk a player takes: the won level brings the archer, the armory sends the player to the
// lesson, the lesson's skip brings them back, and the armory then stays, after a restart too.
TEST_F(ArmoryScreen, TheArchersUnlockLeadsToItsLessonOnceAndBackToTheArmory) {
    ASSERT_TRUE(CampaignData::SetSaveSlot(0));
    CampaignData::level(3);
    CampaignData::Save();
    // Open is not used here, because the armory soon gives way to the lesson and there is no
    // screen to return. The wait covers the HUD and its skip button too, since both are needed
    // below.
    ASSERT_TRUE(ChangeSceneThroughOverlay("Armory"));
    ASSERT_TRUE(RunUntil([&] { return Active() == "Game" && Hud::Instance && Hud::Instance->skipTutorialButton; }))
        << Active();
    const auto& stored = LevelLoader::LevelTemplate();
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->name().find("RodurivuTutorial"), std::string::npos) << stored->name();
    // The marker is already set while the lesson is still running, so a player who leaves it
    // midway is not sent back into it.
    EXPECT_EQ(GamePrefs::store()->getInt(CampaignData::kRodurivuLessonKey, 0), 1);

    // The lesson binds its skip on its first step.
    driver->run(3);
    // Searches the widget itself and then its children, depth first, for a button that has a
    // handler; buttons without one are passed over. It is a std::function because the lambda has
    // to call itself. Null means nothing is bound yet.
    std::function<Button*(Widget&)> firstButton = [&](Widget& w) -> Button* {
        if (auto* b = dynamic_cast<Button*>(&w); b && !b->onClick.empty()) return b;
        for (auto& child : w.children())
            if (Button* found = firstButton(*child)) return found;
        return nullptr;
    };
    Button* skip = firstButton(*Hud::Instance->skipTutorialButton);
    ASSERT_NE(skip, nullptr);
    for (auto& f : std::vector(skip->onClick)) f();
    ASSERT_TRUE(RunUntil([&] { return Active() == "Armory"; })) << Active();
    // If the armory were to call for the lesson again it would do so soon after opening, so the
    // scene is checked after 30 more frames.
    driver->run(30);
    EXPECT_EQ(Active(), "Armory") << "the lesson plays once";
    EXPECT_EQ(LoadingScreen::currentSceneName, "Armory");

    Restart();
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    driver->run(30);
    EXPECT_EQ(Active(), "Armory") << "nor after a restart";
}

TEST_F(ArmoryScreen, AllOfAKindsUpgradesAtTheirMaximumUnlockItsAchievement) {
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto full = [](const char* name) { return AchievementsData::GetStateType(name) > 0; };
    // The bag is at its maximum of 3 and the pickaxe one level short. The last level is bought
    // through the screen, since it is the purchase that has to notice the kind is complete. The
    // two other achievements show that only the miner's is given.
    CampaignData::SetUpgradeLevel("miner_bag", 3);
    CampaignData::SetUpgradeLevel("miner_pickaxe", 2);
    GivePoints(1);
    screen->SelectUpgrade("miner_pickaxe");
    screen->Upgrade();
    EXPECT_TRUE(full("FULL_MINER"));
    EXPECT_FALSE(full("FULL_ZAZEVOVARO"));
    EXPECT_FALSE(full("FULL_STATUE"));
}

TEST_F(ArmoryScreen, FiveOffersPerVisit) {
    OfferingPublisher publisher;
    // The port is installed by pointer and `publisher` is local, so it is taken out again at the
    // end of the test before the object goes.
    InstallPublisherPort(&publisher);
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Eight requests against a limit of five: the last three are dropped without reaching the
    // publisher. Calling onEnable starts the count anew, so the next eight add five more and the
    // total is 10.
    for (int i = 0; i < 8; ++i) screen->InitQv(0);
    EXPECT_EQ(publisher.offers.size(), 5u);
    for (const auto& offer : publisher.offers) {
        EXPECT_TRUE(offer.place == 139 || offer.place == 149) << offer.place;
        EXPECT_TRUE(offer.callback);
    }
    // Becoming active again allows five more.
    screen->onEnable();
    for (int i = 0; i < 8; ++i) screen->InitQv(1);
    EXPECT_EQ(publisher.offers.size(), 10u);
    EXPECT_EQ(publisher.offers.back().place, 112);
    // An offer's reward comes through the screen's claim.
    GivePoints(0);
    // This offer was made before the screen was enabled again, and its callback still pays out:
    // the points go from 0 to 2.
    publisher.offers.front().callback(3, 2);
    EXPECT_EQ(CampaignData::upgradePoints(), 2);
    InstallPublisherPort(nullptr);
}

}  // namespace
}  // namespace ardenfall

namespace ardenfall {
namespace {

// --- the screen with its world panels

TEST_F(ArmoryScreen, TheScreenAnswersItsPanels) {
    ArmoryMenu* screen = Open(kSevenKinds);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ArmoryScreenPort::Of(&screen->gameObject()), screen);
    ASSERT_NE(screen->unlockPanel, nullptr);
    ASSERT_NE(screen->previewCard, nullptr);
    ASSERT_NE(screen->teamSlots, nullptr);
    ASSERT_NE(screen->teamEditor, nullptr);
    EXPECT_EQ(ArmoryScreenPort::Of(screen->unlockPanel->newArmoryMenu), screen);
    EXPECT_EQ(ArmoryScreenPort::Of(screen->teamEditor->newArmoryMenu), screen);
    EXPECT_FALSE(screen->unlockPanel->gameObject().activeSelf()) << "closed until a locked kind is tapped";
    EXPECT_FALSE(screen->previewCard->gameObject().activeSelf());
    // The chooser's refusals read in the screen's own tip panel.
    screen->ShowTip(MatchUnitPanel::kMinerStays);
    EXPECT_EQ(screen->ShownTip(), MatchUnitPanel::kMinerStays);
    driver->run(1);
    EXPECT_TRUE(RunUntil([&] { return screen->ShownTip().empty(); }, 300)) << "the tip goes by itself";
}

TEST_F(ArmoryScreen, ATappedLockedKindOpensItsUnlockPanelWithItsClip) {
    ArmoryMenu* screen = Open(kSevenKinds);
    ASSERT_NE(screen, nullptr);
    // The kinds are picked from the profile's records and not named, so the test follows whatever
    // a fresh profile locks. Each search keeps its first match, and the miner is left out of the
    // open ones.
    UnitType locked = UnitType::NONE, open = UnitType::NONE;
    for (const UnitType kind : kSevenKinds) {
        const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
        if (record && record->isUnlock == 0 && locked == UnitType::NONE) locked = kind;
        if (record && record->isUnlock > 0 && kind != UnitType::MINER && open == UnitType::NONE) open = kind;
    }
    ASSERT_NE(locked, UnitType::NONE) << "a fresh profile has a locked kind among seven";
    ASSERT_NE(open, UnitType::NONE);
    const std::string lockedCard = "MatchPanel/Card_" + std::string(to_string(locked));
    // Page 2 holds the seventh kind: turn to the locked card's page first.
    Widget* card = Root(*screen).find(lockedCard);
    ASSERT_NE(card, nullptr);
    // Press would work on a hidden card as well, but a player can only tap one that shows, so the
    // page is turned if the locked card is on the second.
    if (!card->activeInHierarchy()) screen->RightButton();
    Press(card);
    UnlockPanel& panel = *screen->unlockPanel;
    ASSERT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(panel.type, locked);
    EXPECT_EQ(panel.armoryMatchUnit, screen->previewCard);
    EXPECT_EQ(screen->previewCard->type, locked);
    // The preview card and the widgets that step aside are brought up to date by frames and not by
    // the tap, hence two frames before they are read, and two more after the panel closes.
    driver->run(2);
    EXPECT_TRUE(screen->previewCard->gameObject().activeSelf()) << "the card of the kind shows beside the panel";
    EXPECT_EQ(screen->title->text, UnitLockData::GetRoleName(locked, false));
    // The canvas draws over the world: what stands over the clip steps aside meanwhile.
    const bool rightArrow = screen->rightButton->active;
    EXPECT_FALSE(Root(*screen).find("MatchPanel")->active);
    EXPECT_FALSE(Root(*screen).find("UpgradeRow")->active);

    panel.Close();
    driver->run(2);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_FALSE(screen->previewCard->gameObject().activeSelf());
    EXPECT_TRUE(Root(*screen).find("MatchPanel")->active) << "back once the panel closes";
    EXPECT_TRUE(Root(*screen).find("UpgradeRow")->active);
    EXPECT_EQ(screen->rightButton->active, rightArrow) << "each as it was";

    // An open kind names itself and opens nothing.
    Press(Root(*screen).find("MatchPanel/Card_" + std::string(to_string(open))));
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(screen->title->text, UnitLockData::GetRoleName(open, false));
}

TEST_F(ArmoryScreen, ACardDraggedOntoASlotJoinsTheTeamAndStaysAfterARestart) {
    MatchData& profile = MatchData::Instance();
    // Marking the slots as already brought out makes the armory show them at once, without the
    // first-time hint. The team is saved apart from the profile, which is why both saves are
    // called.
    profile.showChooseRole = true;
    UnitTeam& team = profile.GetCurUnitTeam();
    team.types.assign(6, UnitType::NONE);
    team.types[0] = UnitType::MINER;
    profile.SaveUnitsTeam();
    profile.Save();
    ArmoryMenu* screen = Open(kSixKinds);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->teamEditor->gameObject().activeInHierarchy()) << "the slots show once chosen before";
    const ArmoryMenu::MatchUnit* dragged = nullptr;
    // Only a card a player could really drag will do: open, visible on this page and not the
    // miner, whose place is fixed. With no break in the loop, the last one that fits is used.
    for (const auto* c : screen->MatchUnits)
        if (c->draggable && c->kind != UnitType::MINER && c->root && c->root->activeInHierarchy() &&
            UnitLockData::GetUnitConfData(c->kind)->isUnlock > 0)
            dragged = c;
    ASSERT_NE(dragged, nullptr);
    const UnitType kind = dragged->kind;
    // Without a window nothing lays the canvas out: lay it out on the camera's screen.
    engine::ui::Canvas& canvas = screen->getComponent<engine::ui::CanvasComponent>()->canvas();
    canvas.setScreenSize({1280, 720});
    canvas.layoutAll();
    const auto cameras = world->findObjectsOfType<engine::Camera>();
    ASSERT_FALSE(cameras.empty());
    const engine::Camera* camera = cameras.front();
    // The slots are world objects, so their positions are projected to the screen to serve as drop
    // points; the cards are widgets and already have screen rectangles. `at` throws if the slot
    // does not exist.
    const auto slotAt = [&](std::size_t i) {
        const engine::Vec3 p = screen->teamSlots->images.at(i)->transform().position();
        return camera->worldToScreenBottomLeft({p.x, p.y});
    };

    // Place 2 is empty at the start, so the drop must fill it. The second drag aims at the miner's
    // place, which has to keep the miner and show the reason in the tip panel.
    DragPointer(Centre(*dragged->root), slotAt(2));
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[2], kind);
    EXPECT_FALSE(screen->previewCard->gameObject().activeSelf()) << "the dragged card goes once dropped";
    // The miner's slot refuses and says why.
    DragPointer(Centre(*dragged->root), slotAt(0));
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[0], UnitType::MINER);
    EXPECT_EQ(screen->ShownTip(), MatchUnitPanel::kMinerStays);
    // Kinds are stored as numbers, so the text is searched for the kind's number. The firmer proof
    // is the restart below, which reads the team back into place 2.
    const std::string saved = GamePrefs::store()->getString(MatchData::kUnitTeamsKey);
    EXPECT_NE(saved.find(std::to_string(static_cast<int>(kind))), std::string::npos) << saved;

    Restart();
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[2], kind) << "read back from \"unitTeams\"";
}

TEST_F(ArmoryScreen, TheBarricadeUpgradeBuysTheEndlessBarricadeOnce) {
    ArmoryMenu* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Two points for something that costs one: the second Upgrade could still be paid for, so the
    // unchanged total shows it was refused because the barricade is already owned.
    GivePoints(2);
    ASSERT_FALSE(EndlessBarricade::HasBarricade());
    screen->SelectUpgrade("endless_barricade");
    screen->Upgrade();
    EXPECT_TRUE(EndlessBarricade::HasBarricade());
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
    screen->Upgrade();
    EXPECT_EQ(CampaignData::upgradePoints(), 1) << "one barricade a run";

    Restart();
    EXPECT_TRUE(EndlessBarricade::HasBarricade());
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
}

}  // namespace
}  // namespace ardenfall
