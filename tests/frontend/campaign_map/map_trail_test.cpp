// The campaign map's trail, flag and markers on a small map built in the test: which
// stretches show at once and which march, when the flag rises and with what, the bonus
// unlock effect shown once per win, the flag's glide to a chosen level, the extra reward
// looked up for the level it was asked for, and the developer keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/control/level_loader.h"
#include "battle/control/user_interface.h"
#include "engine/core/template.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "frontend/campaign_map/campaign_finished_map.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/campaign_map/map_widgets.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

// Drives the real MapTrail and CampaignFinishedMap without a window: the fixture puts recorders in
// their static hooks, Build assembles the scene by hand and the driver steps the frames. A map
// case sets the static progress first, through Campaign, WinLevel or CampaignData, then builds,
// then runs a frame, because the components start in that frame. The statics outlive the scene's
// objects, which is how Revisit plays a later visit. Along the road, point index and level number
// agree: stretch s joins point s to point s + 1, so it leads to level s + 1.
constexpr const char* kFired = "Fired";

// An animator that stays in "Fired" once `trigger` is set.
void AddTriggerWatch(engine::Object& o, const std::string& trigger) {
    // The one transition leads into "Fired" and none leads out, so a trigger set for a single
    // frame can still be read many frames later. The clip's length of 1000 keeps both states
    // holding for longer than a test runs.
    auto& a = o.addComponent<engine::Animator>();
    engine::AnimationClip hold;
    hold.name = "Hold";
    hold.length = 1000.0f;
    a.clips = {hold};
    engine::AnimatorState idle, fired;
    idle.name = "Idle";
    idle.clip = fired.clip = "Hold";
    fired.name = kFired;
    a.states = {idle, fired};
    a.transitions = {engine::AnimatorTransition("", trigger, kFired)};
    a.defaultState = "Idle";
}

// The animator is used without a null check, so ask this only of objects that went through
// AddTriggerWatch: here the flag and the bonus markers.
bool Fired(const engine::Object& o) { return o.getComponent<engine::Animator>()->currentState() == kFired; }

// Point 0 at the origin, then one point every 1.2 units to the right: three dots a stretch.
std::vector<engine::Vec3> StraightRoad() {
    // Gives 19 points, 0 to 18: the starting point, the 12 campaign levels and the 6 bonus levels.
    // At a spacing of 0.4 a stretch of 1.2 gets 1.2 / 0.4 = 3 dots, which the march timing below
    // counts on.
    std::vector<engine::Vec3> points;
    for (int i = 0; i <= 18; ++i) points.push_back({1.2f * static_cast<float>(i), 0, 0});
    return points;
}

// Holds one world per test and the hooks that stand in for sound, rewards, level files and scene
// changes. The raw pointers are set by Build and point into the current scene, so they and any
// reference taken from them go stale at the next Revisit.
class MapTrailTest : public ::testing::Test {
protected:
    // The engine's registered statics are reset before the new world is made, so nothing from an
    // earlier test reaches this one. No map exists yet when this returns; each case builds its own
    // after setting the progress.
    void SetUp() override {
        engine::ResetAll();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        driver = std::make_unique<engine::HeadlessDriver>(*world);
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(dir.path() / "prefs.db"));
        GamePrefs::setStore(prefs.get());
        CampaignData::Reset();
        // Reads the member at the time of the call, so a case can switch developer mode without
        // installing the hook again.
        UserInterface::isInDevMode = [this] { return devMode; };
        CampaignFinishedMap::playSound = [this](const std::string& s, float v) { sounds.emplace_back(s, v); };
        MapTrail::rewardSource = [](const std::string&, auto) {};
        // Every level exists but the ones a case takes away.
        LevelLoader::source = [this](const std::string& address) -> std::shared_ptr<const engine::Template> {
            // The address is noted before the check for missing levels, so a failed load is
            // recorded as well. A parse error gives null too: if the small template text stopped
            // parsing, every level would look missing.
            asked.push_back(address);
            if (missing.count(address)) return nullptr;
            auto t = engine::Template::parse(R"({"name": "L", "components": [{"type": "Level"}]})", address, nullptr);
            return t ? *t : nullptr;
        };
        MapTrail::leave = [this](const std::string& scene) { left.push_back(scene); };
    }
    // Order matters: the input hook leaves while the world still exists, the driver goes before
    // the world it was built on, and GamePrefs lets go of its raw store pointer before the store
    // is destroyed.
    void TearDown() override {
        engine::Input::setCurrent(nullptr);
        world->removeFrameHooks(&input);
        driver.reset();
        world.reset();
        UserInterface::isInDevMode = nullptr;
        LevelLoader::source = nullptr;
        LevelLoader::Reset();
        GamePrefs::setStore(nullptr);
        CampaignData::Reset();
        prefs.reset();
        engine::ResetAll();
    }

    // The map's objects, as the scene holds them; started by the next frame.
    void Build(const std::vector<engine::Vec3>& points = StraightRoad()) {
        // Forgets the old roots without destroying them; that is Revisit's part. The helper below
        // lists just the top-level objects, and the children hang from those.
        roots.clear();
        auto root = [this](const char* name) -> engine::Object& {
            engine::Object& o = world->createObject(name);
            roots.push_back(&o);
            return o;
        };
        mapPoints = &root("MapPoints");
        // Points are attached in order because Point() and the tests look them up by child index,
        // which has to equal the level number.
        for (const engine::Vec3& p : points) {
            engine::Object& c = world->createObject("Point");
            c.transform().setParent(&mapPoints->transform());
            c.transform().setPosition(p);
        }
        engine::Object& dots = root("Dots");
        engine::Object& dot = world->createObject("FirstDot");
        dot.transform().setParent(&dots.transform());
        flag = &root("Flag");
        // Parked away from the road, whose points have y = 0 and x of 0 or more, so FlagOn cannot
        // hold before the trail has moved the flag.
        flag->transform().setPosition({-5, -5, -0.5f});
        AddTriggerWatch(*flag, MapTrail::kArrivedTrigger);
        bonus = &root("BonusMarkers");
        // Child i stands for bonus level 13 + i: child 0 is level 13 and child 3 is level 16.
        for (int i = 0; i < 6; ++i) {
            engine::Object& m = world->createObject("Bonus");
            m.transform().setParent(&bonus->transform());
            AddTriggerWatch(m, CampaignFinishedMap::LevelUnlockedAnimation);
        }
        passed = &root("CampaignMarkers");
        for (int i = 0; i < 12; ++i) world->createObject("Passed").transform().setParent(&passed->transform());
        engine::Object& buttons = root("LevelButtons");
        engine::Object& button = world->createObject("LevelButton");
        button.transform().setParent(&buttons.transform());
        button.addComponent<MapPointButton>();
        trumpet = &root("TrumpetMan");
        engine::Object& map = root("Map");
        // The two components refer to each other, so both are added before the fields are filled
        // in. This works because they start with the next frame; a frame run between here and the
        // last assignment would start them half wired.
        trail = &map.addComponent<MapTrail>();
        finished = &map.addComponent<CampaignFinishedMap>();
        trail->firstDot = &dot;
        // The flag doubles as the play button, so the object that FlagOn measures is the one the
        // trail moves and shows.
        trail->playButton = flag;
        trail->mapPoints = mapPoints;
        trail->campaignFinishedMap = finished;
        finished->buttonPrefab = &button;
        finished->mapPoints = mapPoints;
        finished->trumpetMan = trumpet;
        finished->mapTrail = trail;
        finished->standardCampaignFinishedMarkersParent = passed;
        finished->bonusLevelFinishedMarkersParent = bonus;
    }
    // Leaves the map and comes back: the scene is made anew, the statics stay.
    void Revisit() {
        // Destroyed at once and not at the end of a frame, so the old map is gone before Build
        // makes objects of the same names. On a first call the list is empty and this is simply a
        // build plus one frame.
        for (engine::Object* o : roots) engine::Object::destroyImmediate(o);
        Build();
        driver->run(1);
    }
    // A campaign slot at `level` whose map has shown the stretches up to `shownTo`.
    static void Campaign(int level, int shownTo) {
        // `shownTo` is the index of the last stretch already shown, so level - 1 means nothing is
        // left to march: Campaign(5, 4) is a quiet visit, while Campaign(5, 3) leaves stretch 4 to
        // march. The slot is recorded too, since a different slot makes the stretch march again.
        CampaignData::level(level);
        MapTrail::levelDisplayedTo = shownTo;
        MapTrail::levelDisplayedSlot = CampaignData::saveSlotIndex;
    }
    // Comes back to the map right after winning `won`.
    static void WinLevel(int won) {
        // Steps on through NextLevel instead of writing the new level, as a real win does. For won
        // = 7 the level becomes 8, stretch 6 is the last one shown and stretch 7 is left to march.
        CampaignData::level(won);
        CampaignData::SetCampaignMapLevelSelected(won);
        CampaignData::NextLevel();
        MapTrail::levelDisplayedTo = won - 1;
        MapTrail::levelDisplayedSlot = CampaignData::saveSlotIndex;
    }
    // The key is down for exactly one frame. The release is sent after that frame, so checks made
    // right after Press see the state the key press left.
    void Press(engine::Key key) {
        input.keyDown(key);
        driver->run(1);
        input.keyUp(key);
    }

    // Counts the dots that are switched on, while Size counts all dots of the stretch. A stretch
    // index out of range throws from at() and fails the test instead of passing as zero dots.
    int Shown(std::size_t stretch) const {
        int n = 0;
        for (engine::Object* dot : trail->trail.at(stretch)) n += dot->activeSelf() ? 1 : 0;
        return n;
    }
    int Size(std::size_t stretch) const { return static_cast<int>(trail->trail.at(stretch).size()); }
    engine::Vec3 Point(int i) const { return mapPoints->transform().child(static_cast<std::size_t>(i))->position(); }
    // Compares x and y only, because the flag keeps a depth of its own. A hidden flag in the right
    // place does not count.
    bool FlagOn(int i) const {
        const engine::Vec3 p = flag->transform().position(), q = Point(i);
        return trail->FlagShown() && std::abs(p.x - q.x) < 0.001f && std::abs(p.y - q.y) < 0.001f;
    }
    bool RunUntil(const std::function<bool()>& done, int frames) { return driver->runUntil(done, frames); }

    // Declared before the store so that it is destroyed after it: the preferences file lies in
    // this folder.
    platform_test::TempDir dir;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<engine::World> world;
    engine::Input input;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::vector<engine::Object*> roots;
    engine::Object* mapPoints = nullptr;
    engine::Object* flag = nullptr;
    engine::Object* bonus = nullptr;
    engine::Object* passed = nullptr;
    engine::Object* trumpet = nullptr;
    MapTrail* trail = nullptr;
    CampaignFinishedMap* finished = nullptr;
    bool devMode = false;
    std::vector<std::pair<std::string, float>> sounds;
    std::vector<std::string> asked;  // level templates asked for
    std::set<std::string> missing;
    std::vector<std::string> left;   // scenes the map left for
};

// At a spacing of 0.4 the halves are the telling rows: 0.2 gives 0.5 and rounds to 0, 0.6 gives
// 1.5 and rounds to 2, 1.0 gives 2.5 and also rounds to 2, 1.4 gives 3.5 and rounds to 4. Rounding
// halves up would break the first and third of these.
TEST(MapTrailRules, DotsPerStretchRoundHalvesToEven) {
    struct Case {
        float length;
        int dots;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.15f, 0}, Case{0.2f, 0}, Case{0.25f, 1}, Case{0.6f, 2},
                          Case{1.0f, 2}, Case{1.2f, 3}, Case{1.4f, 4}, Case{5.43f, 14}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(MapTrail::DotsFor(c.length, 0.4f), c.dots);
    }
}

// The fill is (level - 1) over the levels to the next reward: 1/3 at level 2, then 3/7, 4/7 and
// 6/7 at levels 4, 5 and 7. The text rounds up, so 33.3 % reads "34%" and 57.1 % reads "58%".
TEST(MapTrailRules, ProgressPanelTowardTheNextMapReward) {
    struct Case {
        int level;
        float fill;
        const char* tip;
    };
    for (const Case& c : {Case{1, 0.0f, "0%"}, Case{2, 1.0f / 3.0f, "34%"}, Case{4, 3.0f / 7.0f, "43%"},
                          Case{5, 4.0f / 7.0f, "58%"}, Case{7, 6.0f / 7.0f, "86%"}}) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(MapTrail::ExtraRewardFill(c.level), c.fill);
        EXPECT_EQ(MapTrail::ExtraRewardTip(MapTrail::ExtraRewardFill(c.level)), c.tip);
    }
}

// The first frame of a visit: what shows at once, what marches, and where the flag stands.
TEST_F(MapTrailTest, AVisitShowsEarlierStretchesAtOnceAndMarchesOnlyTheNewest) {
    struct Case {
        const char* name;
        int level;
        int shownTo;
        bool marchSound;
        bool marches;  // the newest stretch shows one dot first, the flag hidden
    };
    // The new slot is why the table has two flags: `marching` is set there although its single
    // stretch shows in full and the flag already stands on level 1.
    for (const Case& c : {Case{"new slot", 1, 0, true, false}, Case{"back after winning level 4", 5, 3, true, true},
                          Case{"back without progress", 5, 4, false, false},
                          Case{"back after winning level 1", 2, 0, true, true}}) {
        SCOPED_TRACE(c.name);
        Campaign(c.level, c.shownTo);
        Revisit();
        EXPECT_EQ(trail->marching, c.marchSound);
        for (std::size_t s = 0; s + 1 < static_cast<std::size_t>(c.level); ++s) EXPECT_EQ(Shown(s), Size(s)) << s;
        // At level 5 stretches 0 to 3 show in full, stretch 4 is the newest and stretch 5 must
        // stay empty. At level 1 the loop above has nothing to check.
        const std::size_t newest = static_cast<std::size_t>(c.level - 1);
        EXPECT_EQ(Shown(newest), c.marches ? 1 : Size(newest));
        EXPECT_EQ(Shown(newest + 1), 0) << "nothing beyond the current level";
        if (c.marches) {
            EXPECT_FALSE(trail->FlagShown());
        } else {
            EXPECT_TRUE(FlagOn(c.level));
            EXPECT_EQ(trail->arrivalsShown, 0) << "no arrival without a march";
            EXPECT_FALSE(Fired(*flag));
        }
    }
}

TEST_F(MapTrailTest, TheMarchShowsOneDotPerRateThenTheFlagRisesWithItsArrival) {
    Campaign(5, 3);
    Build();
    driver->run(1);
    // Taken after the first frame, which already shows the first dot; the wait measured below
    // therefore covers the other two dots and the closing pass.
    const float started = world->time().time();
    ASSERT_EQ(Shown(4), 1);
    ASSERT_TRUE(RunUntil([&] { return trail->FlagShown(); }, 600));
    // Two more dots one rate apart, then one rate more for the pass that finds it complete.
    EXPECT_GE(world->time().time() - started, 3 * trail->rate);
    EXPECT_EQ(Shown(4), Size(4));
    // Equals level - 1, the value with which a later visit finds nothing to march.
    EXPECT_EQ(MapTrail::levelDisplayedTo, 4);
    EXPECT_TRUE(FlagOn(5));
    EXPECT_TRUE(Fired(*flag));
    EXPECT_EQ(trail->arrivalsShown, 1);
    EXPECT_FALSE(trail->marching);
    driver->run(60);
    EXPECT_EQ(trail->arrivalsShown, 1) << "the arrival shows once";
}

TEST_F(MapTrailTest, SpaceDuringAMarchShowsTheRestAtOnceAndTheFlagRisesAFrameLater) {
    Campaign(5, 3);
    Build();
    driver->run(1);
    ASSERT_EQ(Shown(4), 1);
    Press(engine::Key::Space);
    EXPECT_EQ(Shown(4), Size(4));
    EXPECT_FALSE(trail->FlagShown()) << "the pass that finishes the stretch does not count it complete";
    driver->run(1);
    EXPECT_TRUE(FlagOn(5));
    EXPECT_EQ(trail->arrivalsShown, 1) << "the march had begun, so the flag arrives with its effects";
}

TEST_F(MapTrailTest, AStretchTooShortForDotsStillCountsInTheReveal) {
    std::vector<engine::Vec3> points = StraightRoad();
    // 0.15 / 0.4 is 0.375, which rounds to no dots. The points after it are moved along in the
    // next line, so the other stretches keep their length of 1.2 and their three dots.
    points[3] = {points[2].x + 0.15f, 0, 0};
    for (std::size_t i = 4; i < points.size(); ++i) points[i].x = points[3].x + 1.2f * static_cast<float>(i - 3);
    Campaign(4, 2);
    Build(points);
    driver->run(1);
    EXPECT_EQ(Size(2), 0);
    EXPECT_EQ(MapTrail::levelDisplayedTo, 2) << "the empty stretch is complete at once";
    EXPECT_FALSE(trail->FlagShown()) << "the stretch to level 4 marches";
    ASSERT_TRUE(RunUntil([&] { return trail->FlagShown(); }, 600));
    EXPECT_TRUE(FlagOn(4));
    EXPECT_EQ(trail->arrivalsShown, 1);
}

TEST_F(MapTrailTest, AChangeOfSaveSlotMarchesThatSlotsStretchAgain) {
    // Must come before the change of slot. Both slots are at level 3 with everything shown, so the
    // recorded slot is the one difference that can start a march; calling Campaign after the
    // change would record slot 1 and leave nothing to march.
    Campaign(3, 2);
    CampaignData::SetSaveSlot(1);
    CampaignData::level(3);
    Build();
    driver->run(1);
    EXPECT_EQ(Shown(0), Size(0));
    EXPECT_EQ(Shown(2), 1) << "the stretch to the slot's level marches";
}

TEST_F(MapTrailTest, TheBonusUnlockShowsOnceRightAfterTheWinThatOpenedIt) {
    WinLevel(7);
    ASSERT_EQ(CampaignData::level(), 8);
    Build();
    driver->run(1);
    engine::Object& marker13 = bonus->transform().child(0)->gameObject();
    EXPECT_FALSE(marker13.activeSelf()) << "hidden until the flag gets there";
    ASSERT_TRUE(RunUntil([&] { return trail->FlagShown(); }, 900));
    EXPECT_TRUE(marker13.activeSelf());
    EXPECT_TRUE(Fired(marker13));
    EXPECT_FALSE(Fired(bonus->transform().child(1)->gameObject()));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, "win-crown-missions");
    EXPECT_FLOAT_EQ(sounds[0].second, 0.75f);
    EXPECT_FALSE(CampaignData::ShouldShowBonusUnlocksBecauseJustFinishedALevel());

    // The markers are new objects with fresh animators, so "not fired" here means that the effect
    // was not started again. The marker has to be fetched anew, as the earlier reference belongs
    // to the destroyed scene.
    Revisit();
    engine::Object& again = bonus->transform().child(0)->gameObject();
    EXPECT_TRUE(again.activeSelf());
    EXPECT_FALSE(Fired(again));
    EXPECT_EQ(sounds.size(), 1u) << "no effect on a later visit";
}

TEST_F(MapTrailTest, AFinishedCampaignShowsEveryMarkerTheTrumpeterAndCompletedColours) {
    CampaignData::level(12);
    CampaignData::isCampaignFinished(true);
    CampaignData::SetBonusLevelComplete(16, true);
    Build();
    // Set before the first frame, since the map starts in it. Pure red and pure blue let one
    // channel tell the two apart: level 16 is complete and must be red, level 17 (child 4) is not
    // and must be blue.
    finished->completedColor = {1, 0, 0, 1};
    finished->notCompletedColor = {0, 0, 1, 1};
    engine::Object& m16 = bonus->transform().child(3)->gameObject();
    m16.addComponent<engine::ShapeRenderer>();
    bonus->transform().child(4)->gameObject().addComponent<engine::ShapeRenderer>();
    driver->run(1);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(passed->transform().child(i)->gameObject().activeSelf()) << i;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(bonus->transform().child(i)->gameObject().activeSelf()) << i;
    EXPECT_TRUE(trumpet->activeSelf());
    EXPECT_EQ(m16.getComponent<engine::ShapeRenderer>()->color.r, 1.0f);
    EXPECT_EQ(bonus->transform().child(4)->gameObject().getComponent<engine::ShapeRenderer>()->color.b, 1.0f);
    EXPECT_TRUE(FlagOn(12)) << "placed on the selected level at once";
}

TEST_F(MapTrailTest, ALevelButtonSelectsOnlyAnOpenLevelAndTheFlagGlidesThere) {
    Campaign(9, 8);
    Build();
    driver->run(1);
    // One button per map point, the starting point included, so the index is the level number.
    ASSERT_EQ(finished->levelButtons.size(), 19u);
    ASSERT_TRUE(FlagOn(9));
    finished->levelButtons[11]->getComponent<MapPointButton>()->Click();
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 9) << "level 11 is locked";
    finished->levelButtons[5]->getComponent<MapPointButton>()->Click();
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 5);
    // From level 9 to level 5 is 4 x 1.2 = 4.8 units, so one frame should leave 4.8 x 0.7 = 3.36.
    // At that pace about 18 frames bring the flag within 0.01, well inside the limit of 120.
    const float before = std::abs(flag->transform().position().x - Point(5).x);
    driver->run(1);
    EXPECT_NEAR(std::abs(flag->transform().position().x - Point(5).x), before * 0.7f, 0.01f) << "30 % a frame";
    ASSERT_TRUE(RunUntil([&] { return trail->arrivalsShown == 1; }, 120));
    EXPECT_NEAR(flag->transform().position().x, Point(5).x, 0.01f);
    finished->levelButtons[0]->getComponent<MapPointButton>()->Click();
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 1) << "the starting point stands for level 1";
}

// A lookup that ends after another level was chosen belongs to the level it was asked for.
TEST_F(MapTrailTest, ARewardLookupIsKeptForTheLevelItWasAskedFor) {
    std::vector<std::pair<std::string, std::function<void(const std::vector<LevelReward>*)>>> pending;
    // Keeps the callback instead of answering, so the test can choose another level between the
    // question and the answer.
    MapTrail::rewardSource = [&](const std::string& address, auto done) { pending.emplace_back(address, done); };
    CampaignData::level(12);
    CampaignData::isCampaignFinished(true);
    Build();
    driver->run(1);
    CampaignData::SetCampaignMapLevelSelected(13);
    trail->Showextrarewardpannel();
    CampaignData::SetCampaignMapLevelSelected(14);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].first, "levels/Level13");
    LevelReward gems13;
    gems13.amount = 130;
    const std::vector<LevelReward> rewards13{gems13};
    pending[0].second(&rewards13);
    ASSERT_TRUE(trail->rewarddic.count(13));
    EXPECT_EQ(trail->rewarddic.at(13)->amount, 130);
    EXPECT_FALSE(trail->rewarddic.count(14)) << "14's reward is not 13's";
    trail->Showextrarewardpannel();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].first, "levels/Level14") << "14 is looked up on its own";
    // The hook holds a reference to the local `pending` and must not outlive it.
    MapTrail::rewardSource = nullptr;
}

TEST_F(MapTrailTest, TheKeysThatChangeProgressActOnlyInDeveloperMode) {
    struct Case {
        bool devMode;
        int levelAfterP;
    };
    // Developer mode off comes first: upgrade points are not reset between the rows, so points
    // earned with it on would spoil the other row. The level ends at 6 either way (6, 6, 6 or 6,
    // 5, 6), which is why the points are checked to show whether N did anything.
    for (const Case& c : {Case{false, 6}, Case{true, 5}}) {
        SCOPED_TRACE(c.devMode);
        devMode = c.devMode;
        Campaign(6, 5);
        Revisit();
        Press(engine::Key::P);
        EXPECT_EQ(CampaignData::level(), c.levelAfterP);
        Press(engine::Key::N);
        EXPECT_EQ(CampaignData::level(), 6);
        EXPECT_EQ(CampaignData::upgradePoints() > 0, c.devMode) << "N plays as a won level";
    }
}

// A tap on a level's point chooses it; a drag that starts there moves the map and chooses
// nothing.
TEST_F(MapTrailTest, ATapOnAPointChoosesItsLevelAndADragMovesTheMap) {
    engine::HeadlessRenderDevice device(1280, 720);
    engine::BoxFont font;
    engine::RenderSystem render(*world, device, font);
    engine::Object& view = world->createObject("Main Camera");
    view.setTag("MainCamera");
    view.transform().setPosition({6, 0, -10});
    auto& camera = view.addComponent<engine::Camera>();
    camera.orthographicSize = 5;
    auto& drag = view.addComponent<MapCameraDrag>();
    drag.minX = 0;
    drag.maxX = 20;
    Campaign(9, 8);
    Build();
    driver->run(1);
    auto screenOf = [&](int level) {
        const engine::Vec3 p = Point(level);
        return camera.worldToScreenBottomLeft({p.x, p.y});
    };
    auto press = [&](engine::Vec2 at) {
        input.mouseMoved(at);
        input.mouseButton(engine::MouseButton::Left, true);
        driver->run(1);
    };
    auto release = [&] {
        input.mouseButton(engine::MouseButton::Left, false);
        driver->run(2);
    };

    press(screenOf(5));
    release();
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 5);

    const float cameraX = view.transform().position().x;
    engine::Vec2 at = screenOf(3);
    press(at);
    // Ten moves of 12 pixels to the left, one per frame, make the 120 pixels of the check below.
    // The drag starts on level 3, which is open, so taking it for a tap would change the selection
    // from 5 to 3.
    for (int i = 0; i < 10; ++i) {
        at.x -= 12;
        input.mouseMoved(at);
        driver->run(1);
    }
    release();
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 5) << "a drag is no tap";
    EXPECT_NEAR(view.transform().position().x - cameraX, 120 * camera.unitsPerPixel(), 0.01f)
        << "the map follows the finger";
}

// The map asks for its banner once as it opens and closes its pending ads when it goes.
TEST_F(MapTrailTest, TheMapAsksForItsBannerAndClosesItsAdsWhenItGoes) {
    // Its `asked` list is separate from the fixture's list of level addresses. The object is local
    // to the test, so the port is taken out again at the end, before it goes.
    struct Ads : PublisherPort {
        bool noBackground = false;
        std::vector<CombinQv> asked;
        std::vector<bool> closed;
        bool IsSupportNoRewardAdv() const override { return true; }
        bool NoNeedAdvBg() const override { return noBackground; }
        void CreateCombinQv(const CombinQv& qv) override { asked.push_back(qv); }
        void ForceCloseHisQv(bool all) override { closed.push_back(all); }
    } ads;
    InstallPublisherPort(&ads);
    struct Case {
        bool noBackground;
        int place;
    };
    for (const Case& c : {Case{false, 5}, Case{true, 105}}) {
        SCOPED_TRACE(c.place);
        ads.noBackground = c.noBackground;
        ads.asked.clear();
        ads.closed.clear();
        Revisit();
        ASSERT_EQ(ads.asked.size(), 1u);
        const PublisherPort::CombinQv& qv = ads.asked[0];
        EXPECT_EQ(qv.showId, 133);
        EXPECT_EQ(qv.showType, 1);
        EXPECT_EQ(qv.place, c.place);
        EXPECT_GE(qv.delayMs, 200);
        EXPECT_LE(qv.delayMs, 400);
        EXPECT_TRUE(qv.forceBanner);
        EXPECT_FALSE(qv.bannerStyleOnly);
        EXPECT_TRUE(ads.closed.empty());
        for (engine::Object* o : roots) engine::Object::destroyImmediate(o);
        // Without this the next row's Revisit would destroy the same objects a second time.
        roots.clear();
        EXPECT_EQ(ads.closed, std::vector<bool>{true});
    }
    InstallPublisherPort(nullptr);
}

TEST_F(MapTrailTest, ThePortraitTakesThePictureOfTheNamedAvatar) {
    engine::Object& portrait = world->createObject("Portrait");
    auto& shown = portrait.addComponent<engine::ShapeRenderer>();
    auto& profile = portrait.addComponent<ProfileDisplayPicture>();
    profile.profile = &shown;
    auto picture = [&](const char* name, float r) {
        engine::Object& o = world->createObject(name);
        engine::ShapeSpec shape;
        shape.kind = engine::ShapeSpec::Kind::Circle;
        shape.color = {r, 0, 0, 1};
        o.addComponent<engine::ShapeRenderer>().setShapes({shape});
        profile.avatars.push_back({name, &o});
    };
    // Two entries share a name on purpose, with different reds to tell which one was taken.
    picture("Rodurivu", 0.1f);
    picture("Giant", 0.2f);
    picture("Rodurivu", 0.3f);
    struct Case {
        const char* avatar;
        float red;  // of the portrait's picture afterwards
    };
    // The rows run on one portrait without a reset, so a name that matches nothing is expected to
    // leave the picture of the row before; their order matters.
    for (const Case& c : {Case{"Giant", 0.2f}, Case{"Rodurivu", 0.3f}, Case{"rodurivu", 0.3f}, Case{"", 0.3f}}) {
        SCOPED_TRACE(c.avatar);
        profile.UpdateProfile(c.avatar);
        ASSERT_EQ(shown.shapes().size(), 1u);
        EXPECT_FLOAT_EQ(shown.shapes()[0].color.r, c.red) << "the last entry of the name wins; an unknown keeps";
    }
}

// The play action takes the chosen level when it is open counting one level of grace, else
// the current one; a level that cannot be loaded starts nothing.
TEST_F(MapTrailTest, PlayStartsTheChosenLevelWithOneLevelOfGrace) {
    struct Case {
        int level;
        int selected;
        const char* played;
    };
    // At level 5 the grace reaches 6 but not 7, which falls back to 5. At level 7 it also opens
    // bonus level 13, which winning level 7 unlocks, but not 14. A choice of 0, the starting
    // point, plays level 1.
    for (const Case& c : {Case{5, 5, "levels/Level5"}, Case{5, 6, "levels/Level6"}, Case{5, 7, "levels/Level5"},
                          Case{5, 3, "levels/Level3RodurivuTutorial"}, Case{7, 13, "levels/Level13"},
                          Case{7, 14, "levels/Level7"}, Case{4, 0, "levels/Level1"}}) {
        SCOPED_TRACE(std::to_string(c.level) + " choosing " + std::to_string(c.selected));
        Campaign(c.level, c.level - 1);
        Revisit();
        // Written straight to the field and after the first frame, so that choices that are not
        // open, such as 7 at level 5, reach PlayButton as they are.
        CampaignData::campaignMapLevelSelected = c.selected;
        asked.clear();
        left.clear();
        trail->PlayButton();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], c.played);
        EXPECT_EQ(left, std::vector<std::string>{"Game"});
    }
}

TEST_F(MapTrailTest, ALevelThatCannotBeLoadedStartsNoBattle) {
    Campaign(2, 1);
    Build();
    driver->run(1);
    // Leaves a loaded level behind. If a failed start did not clear it, LoadLevel would still
    // return it and the wrong battle could be played.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("Level1", nullptr));  // an earlier start
    missing.insert("levels/Level2");
    trail->PlayButton();
    EXPECT_TRUE(left.empty()) << "no battle scene";
    EXPECT_EQ(LevelLoader::LoadLevel(), nullptr) << "the earlier level is not played in its place";
    missing.clear();
    trail->PlayButton();
    EXPECT_EQ(left, std::vector<std::string>{"Game"}) << "the map stays usable";
}

}  // namespace
}  // namespace ardenfall
