// The shipped "Map" and "EndOfGame" scenes in the running game (no window): the map comes up
// with its points, dots, buttons and markers and the flag on level 1, its menu bar counts and
// leads on, the play button starts the level's battle, the one-time notice stays closed, the
// developer keys leave a player's progress alone, and the end screen shows its times.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/control/level_loader.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "frontend/armory/armory_menu.h"
#include "frontend/campaign_map/campaign_finished_map.h"
#include "frontend/campaign_map/map_menu.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

// Each test gets the whole game started without a window over its own temporary folder and
// preferences file, and begins in "MainMenu". Tests then move with Open, call button handlers
// through Press, and let game time pass only by running the driver.
class MapScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        GameStartOptions options;
        options.dataDir = home.path().string();
        options.analyticsEnabled = false;
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(home.path() / "prefs.db"));
        // The options carry a bare pointer while the fixture keeps ownership, so the store has to
        // outlive the session started with it.
        options.prefs = prefs.get();
        session = startGame(*world, options);
        ASSERT_TRUE(ReachScene("MainMenu"));
    }
    // Users go before what they use: the session first, then the global store pointer is cleared
    // before the store behind it is freed, and the input is unhooked while the world still exists.
    // GoogleTest also runs this after a fatal failure in SetUp.
    void TearDown() override {
        session.reset();
        GamePrefs::setStore(nullptr);
        prefs.reset();
        engine::Input::setCurrent(nullptr);
        if (world) world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        engine::ResetAll();
    }

    std::string Active() const { return world->scenes().activeScene().name(); }
    // Only the active scene's name is compared, so a scene that is already active passes at once.
    // The five extra frames give the new scene's objects time to start before a test looks at
    // them.
    bool ReachScene(const std::string& name) {
        if (!RunUntil([&] { return Active() == name; })) return false;
        driver->run(5);
        return true;
    }
    // Gives up only when both budgets are spent: at least the given number of frames and 30
    // seconds of real time. With the default 600, frames from index 150 on also sleep half a
    // millisecond, so that work tied to the real clock can catch up. The condition is called again
    // for the result, so it must bear repeated calls.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; !done() && (i < frames || std::chrono::steady_clock::now() < deadline); ++i) {
            driver->run(1);
            if (i >= frames / 4) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }
    bool Open(const std::string& scene) { return ChangeSceneThroughOverlay(scene) && ReachScene(scene); }
    // The count check cannot be a fatal ASSERT in a function that returns a reference. With
    // nothing found, at(0) throws and fails the test instead of reading past the end.
    template <class T> T& Only() {
        auto found = world->findObjectsOfType<T>();
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }
    static engine::ui::Widget& Root(engine::Component& c) {
        return c.getComponent<engine::ui::CanvasComponent>()->canvas();
    }
    // Handlers are called directly, with no pointer position or hit test, so this says nothing
    // about whether the button can be reached on screen. A null widget fails the cast check as
    // well. That ASSERT leaves only this helper, and the test goes on.
    static void Press(engine::ui::Widget* w) {
        auto* b = dynamic_cast<engine::ui::Button*>(w);
        ASSERT_NE(b, nullptr);
        // The loop walks a copy because a handler may change the scene or the button's own list
        // while it runs.
        for (auto& f : std::vector(b->onClick)) f();
    }
    // The key stays down for one whole frame and up for another, so keys sent one after the other
    // arrive as separate presses.
    void Key(engine::Key key) {
        input.keyDown(key);
        driver->run(1);
        input.keyUp(key);
        driver->run(1);
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the
    // preferences file opened inside it.
    platform_test::TempDir home;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<engine::World> world;
    engine::Input input;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;
};

TEST_F(MapScreen, ANewCampaignsMapHasItsRoadAndTheFlagOnLevelOne) {
    ASSERT_TRUE(Open("Map"));
    MapTrail& trail = Only<MapTrail>();
    CampaignFinishedMap& buttons = Only<CampaignFinishedMap>();
    EXPECT_EQ(trail.campaignPoints.size(), 19u);
    std::size_t dots = 0;
    for (const auto& stretch : trail.trail) dots += stretch.size();
    EXPECT_GE(dots, 230u);
    EXPECT_LE(dots, 270u);
    EXPECT_EQ(buttons.levelButtons.size(), 19u);
    // The 12 standard and 6 bonus markers make 18, one fewer than the 19 points.
    EXPECT_EQ(buttons.standardCampaignFinishedMarkersParent->transform().childCount(), 12u);
    EXPECT_EQ(buttons.bonusLevelFinishedMarkersParent->transform().childCount(), 6u);
    ASSERT_TRUE(RunUntil([&] { return trail.FlagShown(); }));
    // The points are indexed by level number here, so level 1 is compared with entry 1, not entry
    // 0.
    const engine::Vec3 flag = trail.playButton->transform().position();
    EXPECT_NEAR(flag.x, trail.campaignPoints[1].x, 0.001f);
    EXPECT_NEAR(flag.y, trail.campaignPoints[1].y, 0.001f);
    EXPECT_EQ(trail.arrivalsShown, 0);
    EXPECT_FALSE(buttons.trumpetMan->activeSelf());
}

// On level 3, before the best progress passes 4, the flag shows level 3's first reward,
// looked up in the shipped level template.
TEST_F(MapScreen, LevelThreesRewardShowsUnderTheFlag) {
    CampaignData::level(3);
    // These are statics, so they can be set before the map exists. They say that this save slot
    // was last shown level 2, one behind the campaign's level 3.
    MapTrail::levelDisplayedTo = 2;
    MapTrail::levelDisplayedSlot = CampaignData::saveSlotIndex;
    ASSERT_TRUE(Open("Map"));
    MapTrail& trail = Only<MapTrail>();
    ASSERT_TRUE(RunUntil([&] { return trail.extrarewardpannel->active; }));
    ASSERT_TRUE(trail.rewarddic.count(3));
    // An entry can be present and still hold no reward, so the key and its value are checked
    // separately.
    ASSERT_TRUE(trail.rewarddic.at(3).has_value());
    EXPECT_FALSE(trail.rewardItemName->text.empty());
    EXPECT_FALSE(trail.extrarewardunlockbtn->active) << "no progress panel on level 3";
}

TEST_F(MapScreen, ThePlayButtonStartsTheChosenLevelsBattle) {
    ASSERT_TRUE(Open("Map"));
    MapTrail& trail = Only<MapTrail>();
    Press(Root(trail).find("PlayButtonBottomRight"));
    // The press itself must have chosen the level, since no frame has run between it and this
    // check.
    ASSERT_NE(LevelLoader::LoadLevel(), nullptr);
    EXPECT_EQ(LevelLoader::LevelTemplate()->root().name(), "Level1");
    EXPECT_TRUE(ReachScene("Game"));
}

TEST_F(MapScreen, TheMenuBarCountsAndRemindsOfGemsAndPoints) {
    struct Case {
        int gems;
        int points;
        bool gemReminder;
        bool pointReminder;
    };
    ASSERT_TRUE(Open("Map"));
    MapMenu& bar = Only<MapMenu>();
    // The two cases sit on either side of both limits: 19 gems give no reminder and 20 do, 0
    // points give none and 1 does.
    for (const Case& c : {Case{19, 0, false, false}, Case{20, 1, true, true}}) {
        SCOPED_TRACE(c.gems);
        // Gems are added to what is there, so the balance is emptied first. Without this the
        // second case would show 19 + 20 = 39 instead of 20.
        if (GemController::Gems() > 0) {
            ASSERT_TRUE(GemController::SpendGems(GemController::Gems()));
        }
        ASSERT_TRUE(GemController::GiveGems(c.gems));
        CampaignData::upgradePoints(c.points);
        driver->run(5);
        EXPECT_EQ(bar.gemsText->text, std::to_string(c.gems));
        EXPECT_EQ(bar.upgradePointsText->text, std::to_string(c.points));
        EXPECT_EQ(bar.gemsToSpendNotification->active, c.gemReminder);
        EXPECT_EQ(bar.upgradePointsToSpendNotification->active, c.pointReminder);
    }
    EXPECT_FALSE(MapMenu::ShowsRankButton(2));
    EXPECT_TRUE(MapMenu::ShowsRankButton(3));
}

TEST_F(MapScreen, TheMenuBarLeadsToTheArmoryTheShopAndTheMainMenu) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"MenuBar/ArmoryButton", "Armory"}, Case{"MenuBar/ShopButton", "Shop"},
                          Case{"MenuBar/BackButton", "MainMenu"}}) {
        SCOPED_TRACE(c.button);
        // The flag is static and outlives the scene, so one set in the Armory case could otherwise
        // carry over into the Shop case. It is checked right after the press, before the next
        // scene has had a frame to run.
        ArmoryMenu::justCameFromMap = false;
        ASSERT_TRUE(Open("Map"));
        Press(Root(Only<MapMenu>()).find(c.button));
        EXPECT_EQ(ArmoryMenu::justCameFromMap, std::string(c.scene) == "Armory");
        EXPECT_TRUE(ReachScene(c.scene));
    }
}

TEST_F(MapScreen, TheTapAnyLevelNoticeOnceClosedStaysClosed) {
    ASSERT_TRUE(Open("Map"));
    auto& notice = Only<TapToPlayAnyLevelOnlyShowOnce>();
    EXPECT_TRUE(notice.gameObject().activeSelf());
    Press(Root(notice).find("Panel/Close"));
    EXPECT_FALSE(notice.gameObject().activeSelf());
    EXPECT_EQ(GamePrefs::store()->getInt(TapToPlayAnyLevelOnlyShowOnce::kKey, 0), 1);
    ASSERT_TRUE(Open("MainMenu"));
    ASSERT_TRUE(Open("Map"));
    // The map was left and loaded again, so the earlier reference is no longer usable and the
    // notice is looked up afresh. The search passes true because the notice is expected to be
    // switched off.
    auto notices = world->findObjectsOfType<TapToPlayAnyLevelOnlyShowOnce>(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0]->gameObject().activeSelf());
}

// Outside developer mode the map's keys cannot take a level away or give one.
TEST_F(MapScreen, APlayersKeysLeaveTheCampaignAsItWas) {
    // Level 4 leaves room on both sides, so a level lost and a level gained would both show.
    CampaignData::level(4);
    CampaignData::Save();
    ASSERT_TRUE(Open("Map"));
    for (engine::Key key : {engine::Key::P, engine::Key::N, engine::Key::R}) Key(key);
    EXPECT_EQ(Active(), "Map");
    ASSERT_TRUE(Open("MainMenu"));
    EXPECT_EQ(CampaignData::level(), 4);
}

TEST(EndOfGameTime, MinutesAndSecondsWithLeadingZeros) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 9.9 gives 9 seconds. Minutes run past an hour, as 3725 =
    // 62 * 60 + 5 gives "62:05", and a negative time reads as zero.
    for (const Case& c : {Case{0.0f, "00:00"}, Case{9.9f, "00:09"}, Case{65.7f, "01:05"}, Case{600.0f, "10:00"},
                          Case{3725.0f, "62:05"}, Case{-3.0f, "00:00"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(EndOfGame::FormatTime(c.seconds), c.text);
    }
}

TEST_F(MapScreen, TheEndOfTheCampaignShowsItsTimesAndLeadsBack) {
    struct Case {
        bool tracksTotal;
        const char* state;
    };
    for (const Case& c : {Case{false, "Plain"}, Case{true, "WithTotalTime"}}) {
        SCOPED_TRACE(c.tracksTotal);
        CampaignData::time(65.7f);
        CampaignData::totalTime(3725.0f);
        CampaignData::isTrackingTotalPlayTime(c.tracksTotal);
        ASSERT_TRUE(Open("EndOfGame"));
        EndOfGame& end = Only<EndOfGame>();
        EXPECT_EQ(end.timeToFinish->text, "01:05");
        // The total is 3725 seconds in both cases, so the empty text comes from the tracking
        // switch and not from a missing time.
        EXPECT_EQ(end.totalTimeToFinish->text, c.tracksTotal ? "62:05" : "");
        EXPECT_EQ(end.panelAnimator->currentState(), c.state);
        EXPECT_FALSE(end.difficlty->text.empty());
        Press(Root(end).find("Panel/MapButton"));
        // Getting back to the map matters for the next case too: while "EndOfGame" was still
        // active, Open could accept the old screen by its name.
        EXPECT_TRUE(ReachScene("Map"));
    }
}

}  // namespace
}  // namespace ardenfall

namespace ardenfall {
namespace {

// The arrows beside a sideways list: each shows while there is more to see on its side, and
// a press sets the list moving toward that side for a moment.
TEST(ScrollArrows, EachArrowShowsWhileThereIsMoreOnItsSide) {
    engine::ResetAll();
    engine::World world;
    world.makeCurrent();
    engine::HeadlessDriver driver(world);
    engine::Object& o = world.createObject("List");
    auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
    auto scroll = std::make_unique<engine::ui::ScrollView>("Scroll");
    scroll->vertical = false;
    scroll->movementType = engine::ui::MovementType::Clamped;
    scroll->rect.sizeDelta = {400, 100};
    // Content of 1200 in a view of 400 leaves 800 to scroll, so position 0.5 has hidden content on
    // both sides.
    scroll->content().rect.sizeDelta = {1200, 100};
    // The reference is taken before the move, which leaves the unique_ptr empty while the widget
    // lives on in the canvas.
    engine::ui::ScrollView& view = *scroll;
    canvas.canvas().adopt(std::move(scroll));
    canvas.canvas().adopt(std::make_unique<engine::ui::Button>("Left"));
    canvas.canvas().adopt(std::make_unique<engine::ui::Button>("Right"));
    auto& arrows = o.addComponent<ScrollViewArrows>();
    view.layout({0, 0, 1280, 720});
    driver.run(1);
    struct Case {
        float position;
        bool left;
        bool right;
    };
    for (const Case& c : {Case{0.0f, false, true}, Case{0.5f, true, true}, Case{1.0f, true, false}}) {
        SCOPED_TRACE(c.position);
        view.setHorizontalNormalizedPosition(c.position);
        // Leftover speed is cleared so that the arrows are judged at exactly the position just
        // set.
        view.stopMovement();
        arrows.UpdateArrows();
        EXPECT_EQ(arrows.left->active, c.left);
        EXPECT_EQ(arrows.right->active, c.right);
    }
    view.setHorizontalNormalizedPosition(0.5f);
    for (auto& f : std::vector(dynamic_cast<engine::ui::Button*>(arrows.right)->onClick)) f();
    // The speed is negative because the content has to slide left to bring its right end into
    // view.
    EXPECT_FLOAT_EQ(view.velocity().x, -arrows.speed) << "the right arrow moves the list toward its right end";
    driver.run(12);  // 0.2 s: the push is over
    // A push still going on would set the speed again in the next frame, so a zero that stays zero
    // shows that it has ended.
    view.setVelocity({0, 0});
    driver.run(1);
    EXPECT_FLOAT_EQ(view.velocity().x, 0.0f);
    engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
