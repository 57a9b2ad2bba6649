// The small interface components: the term lookup's fallback, the king badge's loadout
// check, the spear picker, the gem-shop button, the shake reward (five shakes within five
// seconds, once per installation), the dated decoration and the version label.
#include "battle/control/small_components.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/match/item_type.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "services/gconfig_data.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

// The localizer is shared by the whole process, so the test sets the language it needs itself and
// puts the earlier one back at the end. The table carries one term in two languages, enough to
// tell a found term from each kind of fallback.
TEST(Localization, FallsBackToTheGivenTextForAnEmptyOrUnknownKey) {
    auto& loc = platform::Localizer::global();
    ASSERT_TRUE(loc.loadTable(R"json({"languages": ["English", "Chinese (Simplified)"],
        "terms": {"small_components_greeting": {"English": "Hello", "Chinese (Simplified)": "你好"}}})json",
                              "small_components_test"));
    const std::string before = loc.currentLanguage();
    ASSERT_TRUE(loc.setCurrentLanguage("English"));
    struct Case {
        const char* key;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"", "Default", "Default"},
        {"small_components_missing", "As written", "As written"},
        {"small_components_greeting", "Default", "Hello"},
        {"small_components_greeting", "", "Hello"},
    };
    // An empty key and an unknown one both give the fallback. A known term gives its text whatever
    // the fallback is, even an empty one: the last case still answers "Hello".
    for (const Case& c : cases) EXPECT_EQ(Localization::Localize(c.key, c.fallback), c.expected) << c.key;
    // With no fallback given, an unknown key comes back as itself, so a missing term stays
    // readable on screen.
    EXPECT_EQ(Localization::Localize("small_components_missing"), "small_components_missing");
    // The same key is looked up again after the switch: the text must follow the language current
    // at the call, not the one of an earlier lookup.
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    EXPECT_EQ(Localization::Localize("small_components_greeting"), "你好");
    loc.setCurrentLanguage(before);
}

// --- the king badge

struct KingCase {
    // Also the suffix of the generated test's name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<UnitType> unitTypes, startingUnits;
    // One inner list per spawn group; the test turns each into a SpawnGroup of its own.
    std::vector<std::vector<UnitType>> spawnGroups;
    bool enemyHasKing;
    bool shown;
};
// GoogleTest finds this by the namespace of KingCase, so it has to stay beside the struct; without
// it a failing case would be printed as raw bytes.
void PrintTo(const KingCase& c, std::ostream* os) { *os << c.name; }

class KingBadge : public ::testing::TestWithParam<KingCase> {
protected:
    // Brings the current Level that the test edits. GoogleTest builds the fixture anew for each
    // case, so no loadout carries over to the next.
    testing_support::UnitBattle battle;
};

// The king may come from any of three lists of the friendly side: unit types, starting units or
// spawn groups. Each positive case puts him in just one of them, so a list left out of the check
// fails a case of its own.
TEST_P(KingBadge, ShowsExactlyWhenTheFriendlySideCanFieldTheKing) {
    const KingCase& c = GetParam();
    ASSERT_NE(Level::Instance, nullptr);
    TeamVariables& friendly = *Level::Instance->friendlyTeam;
    friendly.unitTypes = c.unitTypes;
    friendly.startingUnits = c.startingUnits;
    for (const auto& units : c.spawnGroups) {
        SpawnGroup g;
        g.units = units;
        friendly.spawnGroups.push_back(g);
    }
    // The enemy's king alone must not bring up the badge; this guards against a check that reads
    // the wrong side or both.
    if (c.enemyHasKing) Level::Instance->enemyTeam->unitTypes = {UnitType::KING};
    EXPECT_EQ(ShowIfKingWasInLoadout::ShouldShowKing(), c.shown);
    engine::Object& badge = battle.world.createObject("KingBadge");
    badge.addComponent<ShowIfKingWasInLoadout>();
    // The static answer is tested above; this step lets the component act on it by switching its
    // own object on or off.
    battle.world.step(0.02f);
    EXPECT_EQ(badge.activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Loadouts, KingBadge,
    ::testing::Values(
        KingCase{"nothing", {}, {}, {}, false, false},
        KingCase{
            "others_only", {UnitType::MINER, UnitType::ARCHER}, {UnitType::MINER}, {{UnitType::ARCHER}}, false, false},
        KingCase{"in_the_unit_types", {UnitType::MINER, UnitType::KING}, {}, {}, false, true},
        KingCase{"among_the_starting_units", {}, {UnitType::KING}, {}, false, true},
        KingCase{"only_in_a_later_spawn_group",
                 {},
                 {},
                 {{UnitType::MINER}, {UnitType::ARCHER, UnitType::KING}},
                 false,
                 true},
        KingCase{"only_on_the_enemy_side", {UnitType::MINER}, {}, {}, true, false}),
    [](const ::testing::TestParamInfo<KingCase>& info) { return std::string(info.param.name); });

TEST(KingBadgeWithoutALevel, IsHiddenWithoutALevelOrItsFriendlySetUp) {
    Level* saved = Level::Instance;
    Level::Instance = nullptr;
    EXPECT_FALSE(ShowIfKingWasInLoadout::ShouldShowKing());
    // Put back before the UnitBattle below is made, as that one brings a Level of its own.
    Level::Instance = saved;
    testing_support::UnitBattle battle;
    Level::Instance->friendlyTeam = nullptr;
    EXPECT_FALSE(ShowIfKingWasInLoadout::ShouldShowKing());
}

// --- the spear picker

TEST(SpearUpgradePicker, ShowsOnlyTheSpearOfTheLevel) {
    engine::World world;
    world.makeCurrent();
    engine::Object& fighter = world.createObject("SpearHolder");
    std::vector<engine::Object*> models;
    for (const char* name : {"Wood", "Iron", "Gold"}) {
        engine::Object& spear = world.createObject(name);
        // The picker gets no list here, so it works from the children, and their order decides the
        // level: Wood is 0, Iron 1, Gold 2.
        spear.transform().setParent(&fighter.transform());
        models.push_back(&spear);
    }
    auto& picker = fighter.addComponent<SpearUpgradePicker>();
    struct Case {
        int level;
        std::vector<bool> shown;
    } cases[] = {{0, {true, false, false}},
                 {2, {false, false, true}},
                 {1, {false, true, false}},
                 {3, {false, false, false}},
                 {-1, {false, false, false}}};
    // The levels jump from 0 to 2 and back to 1, so each call must also hide the spear shown
    // before. Levels 3 and -1 match no spear and hide all three.
    for (const Case& c : cases) {
        picker.SetSpear(c.level);
        for (std::size_t i = 0; i < models.size(); ++i) EXPECT_EQ(models[i]->activeSelf(), c.shown[i]) << c.level;
    }
    // A list set on the object wins over the children.
    auto& listed = world.createObject("Listed").addComponent<SpearUpgradePicker>();
    // The loop ended on level -1 with every spear hidden. Level 0 now means the first entry of
    // this list, Gold, where the children's order would have given Wood.
    listed.spears = {models[2], models[0]};
    listed.SetSpear(0);
    EXPECT_TRUE(models[2]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
}

// --- the gem-shop button

class RecordingFrontend : public FrontendPort {
public:
    // Not owned, and LoadScene uses it unchecked: set it before the port is called.
    std::vector<std::string>* log = nullptr;
    void LoadScene(const std::string& sceneName) override { log->push_back("load " + sceneName); }
};

class RecordingProgress : public ProgressPort {
public:
    std::vector<std::string>* log = nullptr;
    int lootBoxes = 0;
    void SetShopOpensOnGemPage(bool value) override { log->push_back(value ? "gem page" : "main page"); }
    // Only loot boxes given with the animation are counted, so a test on lootBoxes also checks the
    // item and the flag. The log is optional here because EggScene leaves it null.
    void GiveItem(Item item, std::int32_t count, bool hasAnimation) override {
        if (item == Item::BASIC_LOOT_BOX && hasAnimation) lootBoxes += count;
        if (log) log->push_back("give " + std::to_string(count));
    }
};

// Both recorders write to one log, which makes the order between the two ports visible: the page
// has to be chosen before the shop's scene loads.
TEST(OpenGemShop, AsksForTheGemPageThenLoadsTheShop) {
    std::vector<std::string> log;
    RecordingFrontend frontend;
    RecordingProgress progress;
    frontend.log = progress.log = &log;
    // Taken before the recorders go in, since afterwards these calls would answer with the
    // recorders.
    FrontendPort& gameFrontend = Frontend();
    ProgressPort& gameProgress = Progress();
    InstallFrontendPort(&frontend);
    InstallProgressPort(&progress);
    engine::World world;
    world.makeCurrent();
    world.createObject("GemButton").addComponent<OpenGemShop>().Open();
    EXPECT_EQ(log, (std::vector<std::string>{"gem page", "load Shop"}));
    // The game's own answers back for the cases after this one.
    InstallFrontendPort(&gameFrontend);
    // The recorders are locals of this test; a port left installed would point at a dead object.
    InstallProgressPort(&gameProgress);
}

// --- the shake reward

// A decoration with an animator, a preferences store on a file of its own and a
// recording progress port; everything goes when it does.
struct EggScene {
    explicit EggScene(const std::string& name)
        : dbFile(std::filesystem::temp_directory_path() / ("ardenfall-shake-" + name + ".db")) {
        // A file left by an interrupted run could still hold the reward's key, and the shakes
        // would then earn nothing.
        std::filesystem::remove(dbFile);
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(dbFile));
        GamePrefs::setStore(prefs.get());
        InstallProgressPort(&progress);
        world.makeCurrent();
        engine::Object& tree = world.createObject("ChristmasTree");
        // Inactive until the clips, states and transitions are filled in, so the object goes
        // active with its set-up complete.
        tree.setActive(false);
        animator = &tree.addComponent<engine::Animator>();
        animator->clips = {{"Still", 1, true, {}, {}}};
        // Both states play the same clip; only the state's name tells whether a shake was played.
        animator->states = {{"Still", "Still", 1, ""}, {"Shaking", "Still", 1, ""}};
        animator->transitions = {{"", ShakableEasterEgg::Shake1, "Shaking"}};
        egg = &tree.addComponent<ShakableEasterEgg>();
        tree.setActive(true);
    }
    // The order matters: the game's store goes back before ours is destroyed, so GamePrefs never
    // points at a dead one, and ours is closed before its file is removed.
    ~EggScene() {
        InstallProgressPort(&gameProgress);
        GamePrefs::setStore(gameStore);
        prefs.reset();
        std::filesystem::remove(dbFile);
    }
    // Shakes at these real times (seconds since the world started).
    void ShakeAt(const std::vector<float>& times) {
        for (float t : times) {
            // step takes a length, not a moment: for times 1 and 2.5 it advances by 1, then by
            // 1.5. Times must therefore rise, also from one ShakeAt call to the next in the same
            // scene.
            world.step(t - world.time().realtimeSinceStartup());
            egg->Shake();
        }
    }

    // Put back when the scene goes.
    ProgressPort& gameProgress = Progress();
    platform::PreferencesStore* gameStore = GamePrefs::store();
    std::filesystem::path dbFile;
    std::unique_ptr<platform::PreferencesStore> prefs;
    RecordingProgress progress;
    engine::World world;
    engine::Animator* animator = nullptr;
    ShakableEasterEgg* egg = nullptr;
};

class ShakeReward : public ::testing::Test {
protected:
    // Named after the running test, so each test has a preferences file to itself.
    EggScene s{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The latest five shakes count, and their span must be under five seconds. Shakes at 1 to 5 span 4
// and pay; 1 to 6 in even steps span exactly 5 and do not. In the last case the shake at 7.2 drops
// the one at 1, leaving 2.5 to 7.2, a span of 4.7.
TEST(ShakeRewardBursts, FiveWithinFiveSecondsOnceOnly) {
    struct Case {
        const char* name;
        std::vector<float> times;
        int lootBoxes;
    } cases[] = {
        {"five within five seconds", {1, 2, 3, 4, 5}, 5},
        {"a sixth in the same burst gives nothing more", {1, 2, 3, 4, 5, 5.5f}, 5},
        {"a later burst gives nothing more", {1, 2, 3, 4, 5, 20, 20.5f, 21, 21.5f, 22}, 5},
        {"four are not enough", {1, 2, 3, 4}, 0},
        {"five spread over more than five seconds", {1, 2.5f, 4, 5.5f, 7}, 0},
        {"exactly five seconds is too slow", {1, 2.25f, 3.5f, 4.75f, 6}, 0},
        {"spread, then a shake that brings the latest five within five seconds", {1, 2.5f, 4, 5.5f, 7, 7.2f}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses this name, which works because the scene ends with each turn of the
        // loop and takes its file, and the saved key, with it.
        EggScene s("bursts");
        s.ShakeAt(c.times);
        EXPECT_EQ(s.progress.lootBoxes, c.lootBoxes);
        EXPECT_EQ(s.prefs->hasKey("christmas2020"), c.lootBoxes > 0);
        // Older times are dropped, so the list does not grow however long the player goes on
        // shaking.
        EXPECT_LE(s.egg->_lastShakeTimes.size(), 5u);
    }
}

TEST_F(ShakeReward, EachShakePlaysTheAnimationAndTheKeyIsSavedForGood) {
    s.ShakeAt({1});
    EXPECT_EQ(s.animator->currentState(), "Shaking");
    s.ShakeAt({1.5f, 2, 2.5f, 3});
    EXPECT_EQ(s.progress.lootBoxes, 5);
    // Saved: a store opened afresh on the same file has the key, with 1.
    platform::PreferencesStore reopened(platform::PrefsDatabase::open(s.dbFile));
    // The first store is still open here, so the value must have reached the file at the reward
    // itself, not at closing.
    EXPECT_EQ(reopened.getInt("christmas2020", 0), 1);
}

TEST_F(ShakeReward, NothingWhenTheKeyIsThereOrThereIsNoStore) {
    s.prefs->setInt("christmas2020", 1);
    s.ShakeAt({1, 2, 3, 4, 5});
    EXPECT_EQ(s.progress.lootBoxes, 0);

    s.egg->easterEggRewardId = "newyear2021";  // another decoration's key
    GamePrefs::setStore(nullptr);
    s.ShakeAt({6, 6.1f, 6.2f, 6.3f, 6.4f});
    EXPECT_EQ(s.progress.lootBoxes, 0) << "without a store the reward could not stay once";
    GamePrefs::setStore(s.prefs.get());
    // One shake is enough: the earlier ones earned nothing but still count towards the five. The
    // failed tries must not have written the key either, or this would pay nothing.
    s.ShakeAt({6.5f});
    EXPECT_EQ(s.progress.lootBoxes, 5);
    EXPECT_EQ(s.prefs->getInt("newyear2021", 0), 1);
}

// --- the dated decoration

TEST(ShowGameObjectAfterDate, ShownFromTheDateOnAndLeftAloneForABadDate) {
    engine::World world;
    world.makeCurrent();
    // Fixes the present at nine in the morning, so the cases do not depend on the day the test
    // runs. The clock is static and is cleared at the end for the tests that follow.
    ShowGameObjectAfterDate::clock = [] { return *engine::parseDateTime("2020-12-24T09:00:00"); };
    struct Case {
        const char* date;
        bool shown;
    } cases[] = {
        {"2020-12-24", true},           // the day itself, from midnight
        {"2020-12-24T09:00:00", true},  // to the second
        {"2020-12-24T09:00:01", false},
        {"12/25/2020", false},
        {"12/01/2020", true},
        {"2021-01-01", false},
        {"2019-12-24", true},
        {"24/12/2020", true},  // not a date: as the scene has it
        {"", true},
    };
    for (const Case& c : cases) {
        engine::Object& o = world.createObject("Decoration");
        // The date is set after the component is added, so it must be read no earlier than the
        // first step. A new object starts shown, which is what a bad date leaves.
        o.addComponent<ShowGameObjectAfterDate>().dateToShowAfter = c.date;
        world.step(0.02f);
        EXPECT_EQ(o.activeSelf(), c.shown) << c.date;
    }
    ShowGameObjectAfterDate::clock = nullptr;
}

// --- the version label

TEST(VersionDisplay, WritesTheVersionIntoTheFirstLabelBelowIt) {
    engine::World world;
    world.makeCurrent();
    engine::Object& panel = world.createObject("VersionPanel");
    auto& canvas = panel.addComponent<engine::ui::CanvasComponent>();
    // The label sits inside a box added before the other text, so the search must go down into the
    // box first; looking only at the canvas's direct children would pick the wrong one.
    auto& box = canvas.canvas().add<engine::ui::Widget>("Box");
    auto& first = box.add<engine::ui::Text>("Version", "?");
    auto& second = canvas.canvas().add<engine::ui::Text>("Other", "?");
    panel.addComponent<VersionDisplay>();
    world.step(0.02f);
    EXPECT_EQ(first.text, GConfigdata::GetVersionShow());
    EXPECT_EQ(second.text, "?");
    // Searching backwards from position 0 can match only at the start, so this says the text
    // begins with "V".
    EXPECT_EQ(first.text.rfind("V", 0), 0u);

    engine::Object& sign = world.createObject("Sign");
    engine::Object& label = world.createObject("Label");
    label.transform().setParent(&sign.transform());
    auto& text = label.addComponent<engine::TextRenderer>();
    sign.addComponent<VersionDisplay>();
    world.step(0.02f);
    EXPECT_EQ(text.text, GConfigdata::GetVersionShow()) << "a world text when there is no canvas";
}

}  // namespace
}  // namespace ardenfall
