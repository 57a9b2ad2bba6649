// The endless nights' battle widgets as the shipped templates hold them: an alert the first
// time a watched kind stands past the enemy's wall, one a second in the list's order, once a
// run; the kind's panel that pauses the battle and opens on unscaled time; the survivors rows;
// the objects shown by the night's number.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "modes/endless/endless_alerts.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless_ghouls_controller.h"
#include "modes/screens/endless/register_endless_screens.h"
#include "platform/loc/localizer.h"
#include "tests/progress/shop_fixture.h"

namespace ardenfall {
namespace {

// Places units on either side of an enemy wall at x 10 and steps a headless world to see how the
// shipped widgets answer. The fixture builds two bare teams, hands them to a game controller and
// instantiates a template; the alert manager then finds the enemies past the wall, shows a button
// per kind and keeps a discovered flag in the preferences store. A tapped button opens the panel,
// which the helpers reach through its static instance. A template gets one frame before its alerts
// are armed.
constexpr float kWallX = 10.0f;

class EndlessAlerts : public shop_test::ShopStores {
protected:
    // The component kinds are registered and the texts loaded before any test instantiates a
    // template. The teams have to exist before the controller is pointed at them.
    void SetUp() override {
        ShopStores::SetUp();
        world.makeCurrent();
        engine::ui::registerUiComponents();
        engine::registerAnimationComponents();
        RegisterEndlessScreens();
        ASSERT_TRUE(platform::Localizer::global().reloadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts").ok());
        wall = &world.createObject("wall");
        // The enemy's own ground lies at x above 10, so a unit at 13 is still at home and one at 9
        // is past the wall.
        wall->transform().setPosition({kWallX, 0, 0});
        enemy = std::make_unique<Team>(nullptr, wall, -1, nullptr, &vars, nullptr);
        friendly = std::make_unique<Team>(nullptr, &world.createObject("ourWall"), 1, nullptr, &vars, nullptr);
        controller = &world.createObject("GameController").addComponent<GameController>();
        controller->EnemyTeam = enemy.get();
        controller->FriendlyTeam = friendly.get();
    }
    void TearDown() override {
        // A test may end with the panel open and the battle paused at scale 0.
        world.time().setTimeScale(1.0f);
        // Members are destroyed in reverse order, so the teams go before the world that holds the
        // controller. Its raw pointers are cleared while the teams still exist.
        controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        ShopStores::TearDown();
    }
    // A template that does not parse is recorded as a test failure and comes back as null. The
    // callers dereference the result at once.
    static engine::TemplateRef Shipped(const std::string& name) {
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/endless/" + name + ".template");
        auto t = engine::Template::fromJson(nlohmann::json::parse(in), name);
        EXPECT_TRUE(t.ok()) << (t.ok() ? "" : t.error());
        return t.ok() ? *t : nullptr;
    }
    // The alerts of a night, armed as on an endless night.
    EndlessDeadAlertManager& Night() {
        auto t = Shipped("EndlessAlerts");
        engine::Object& o = engine::Object::instantiate(*t);
        driver.run(1);
        auto* m = o.getComponent<EndlessDeadAlertManager>();
        m->Arm(true);
        return *m;
    }
    // The player number picks the second list a unit joins: 1 goes to unitsTeam1 and any other
    // number to unitsTeam2. The unit also joins the side's common list, and the side must outlive
    // it because only its address is kept.
    Unit& Add(Team& side, UnitType type, float x, std::int32_t player = 1) {
        Unit& u = world.createObject("unit").addComponent<Unit>();
        u.type = type;
        u.health = 100.0f;
        u.team = &side;
        u.teamPlayerId = player;
        u.transform().setPosition({x, 0, 0});
        side.units.push_back(&u);
        (player == 1 ? side.unitsTeam1 : side.unitsTeam2).push_back(&u);
        return u;
    }
    // The kinds the shown alerts announce, by their pictures' colours, in alert order.
    static std::vector<UnitType> Shown(const EndlessDeadAlertManager& m) {
        // Matching by colour needs a different picture colour for each record: two kinds sharing
        // one would both be listed for a single alert. The panel's instance is read without a
        // check, so the alerts template must be instantiated first.
        std::vector<UnitType> out;
        for (const auto& a : m.alerts)
            if (a.button && a.button->active)
                for (const auto& d : EndlessGhoulsNewUnitMenu::instance->units)
                    if (d.notificationImage && a.image && d.notificationImage->r == a.image->color.r &&
                        d.notificationImage->g == a.image->color.g && d.notificationImage->b == a.image->color.b)
                        out.push_back(d.type);
        return out;
    }
    // Calls the handlers directly, without layout or input. They are copied first, so a handler
    // that changes the button's list cannot upset the loop.
    static void Tap(engine::ui::Button& b) {
        for (auto& f : std::vector(b.onClick)) f();
    }

    engine::World world;
    // Holds on to the world, so it is declared after it.
    engine::HeadlessDriver driver{world};
    TeamVariables vars;
    engine::Object* wall = nullptr;
    std::unique_ptr<Team> enemy, friendly;
    GameController* controller = nullptr;
};

TEST_F(EndlessAlerts, KindsPastTheWallAreAnnouncedOneASecondInListOrderAndOthersNever) {
    auto& m = Night();
    ASSERT_GE(m.alerts.size(), 3u);
    for (const auto& a : m.alerts) EXPECT_FALSE(a.button->active) << "hidden at start";
    // The runner joins the team before the walker but is expected second, so the order comes from
    // the watched list and not from the team's.
    Unit& runner = Add(*enemy, UnitType::ZOMBIE_RUNNER, kWallX + 3);
    Unit& walker = Add(*enemy, UnitType::ZOMBIE, kWallX + 2);
    Add(*enemy, UnitType::ZOMBIE_TANK, kWallX + 1);  // stays on its own side all night
    Add(*friendly, UnitType::ZOMBIE_THROWER, kWallX - 5);  // not the enemy's
    // Both units spend 0.3 s at home before they cross, which puts the crossing between two checks
    // instead of at the start.
    driver.runFor(0.3f);
    runner.transform().setPosition({kWallX - 1, 0, 0});
    walker.transform().setPosition({kWallX - 0.5f, 0, 0});

    // Times are counted from arming. The units cross at 0.3 s, yet nothing shows at 0.9 s because
    // the first check falls at 1 s; the second, at 2 s, adds the runner. By 6 s no further alert
    // has appeared, since both kinds are marked.
    struct Second {
        float at;
        std::vector<UnitType> shown;
    } seconds[] = {{0.9f, {}},
                   {1.05f, {UnitType::ZOMBIE}},
                   {1.9f, {UnitType::ZOMBIE}},
                   {2.05f, {UnitType::ZOMBIE, UnitType::ZOMBIE_RUNNER}},
                   {6.0f, {UnitType::ZOMBIE, UnitType::ZOMBIE_RUNNER}}};
    float t = 0.3f;
    for (const Second& s : seconds) {
        // Runs just the difference to the next moment, 0.6 s for the first one (0.9 less 0.3), so
        // the moments must ascend.
        driver.runFor(s.at - t);
        t = s.at;
        EXPECT_EQ(Shown(m), s.shown) << "at " << s.at << " s";
    }
    EXPECT_EQ(plain->getInt(EndlessDeadAlertManager::DiscoveredKey(UnitType::ZOMBIE_RUNNER)), 1);
    // The default of 7 tells a missing key from a stored 0: it comes back only if nothing was
    // written for the tank.
    EXPECT_EQ(plain->getInt(EndlessDeadAlertManager::DiscoveredKey(UnitType::ZOMBIE_TANK), 7), 7) << "never marked";
}

TEST_F(EndlessAlerts, AKindIsAnnouncedOncePerRunAlsoAfterReturningAndAgainInANewRun) {
    // This one riser stands past the wall through all four visits, so the stored flag alone
    // decides whether it is announced.
    Add(*enemy, UnitType::ZOMBIE_RISER, kWallX - 2);
    struct Visit {
        bool newRunFirst;
        bool announced;
    } visits[] = {{true, true}, {false, false}, {false, false}, {true, true}};
    for (const Visit& v : visits) {
        // Runs before Restart, so the cleared flags must already be in the store to count for this
        // visit.
        if (v.newRunFirst) EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty::NORMAL);
        Restart();  // leaving and coming back: the flags are read from the store
        auto& m = Night();
        driver.runFor(1.5f);
        EXPECT_EQ(Shown(m).size(), v.announced ? 1u : 0u);
        // The old manager goes, with a frame to finish it, before the next visit instantiates
        // another.
        engine::Object::destroy(&m.gameObject());
        driver.run(1);
    }
    // The save slot is static and outlives the test, so slot 0 is put back.
    CampaignData::SetSaveSlot(0);
}

TEST_F(EndlessAlerts, WithEveryAlertShowingAKindWaitsUnmarkedForAFreeOne) {
    auto& m = Night();
    const std::size_t n = m.alerts.size();
    // At least one kind must be left over once every alert is taken, or there would be nothing to
    // wait.
    ASSERT_LT(n, EndlessDeadAlertManager::unitsToCheckFor.size());
    for (UnitType k : EndlessDeadAlertManager::unitsToCheckFor) Add(*enemy, k, kWallX - 1);
    // One check a second for n + 1.5 s gives n + 1 checks. With 3 alerts that is 4.5 s and four
    // checks, the last of which finds no free alert.
    driver.runFor(n + 1.5f);
    EXPECT_EQ(Shown(m).size(), n);
    // Kinds are taken in list order, so index n is the first one left without an alert: with 3
    // alerts, the fourth kind.
    const UnitType next = EndlessDeadAlertManager::unitsToCheckFor[n];
    EXPECT_EQ(plain->getInt(EndlessDeadAlertManager::DiscoveredKey(next), 0), 0);
    Tap(*m.alerts.front().button);
    EXPECT_FALSE(m.alerts.front().button->active);
    // The panel the tap opened holds the checks until it is closed.
    driver.runFor(1.0f);
    EXPECT_EQ(plain->getInt(EndlessDeadAlertManager::DiscoveredKey(next), 0), 0);
    // Closing the panel lets time run again, and the next check within a second can use the freed
    // alert.
    EndlessGhoulsNewUnitMenu::instance->Hide();
    driver.runFor(1.0f);
    EXPECT_EQ(plain->getInt(EndlessDeadAlertManager::DiscoveredKey(next), 0), 1);
    EXPECT_EQ(Shown(m).front(), next) << "the freed alert";
}

TEST_F(EndlessAlerts, TappingAnAlertPausesOnTheKindsPanelWhichOpensWhilePaused) {
    auto& m = Night();
    Add(*enemy, UnitType::ZOMBIE_RUNNER, kWallX - 1);
    // Just past the first check at 1 s.
    driver.runFor(1.1f);
    ASSERT_EQ(Shown(m), std::vector<UnitType>{UnitType::ZOMBIE_RUNNER});
    EndlessGhoulsNewUnitMenu* panel = EndlessGhoulsNewUnitMenu::instance;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->shown());

    Tap(*m.alerts.front().button);
    EXPECT_TRUE(panel->shown());
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_EQ(panel->title->text, "Runner");
    EXPECT_EQ(panel->description->text, "Fast and hungry: reaches your archers before the walkers.");
    EXPECT_EQ(panel->points->text, "Quick but frail");
    // The opening starts from nothing and grows while the battle stands still.
    EXPECT_EQ(panel->transform().localScale().x, 0.0f);
    // Taken after the tap, so it must read exactly the same once the opening has played on
    // unscaled time.
    const float battleTime = world.time().time();
    // Six frames are enough to leave scale 0, and with the next thirty the opening must have
    // finished at full size.
    driver.run(6);
    const float partway = panel->transform().localScale().x;
    EXPECT_GT(partway, 0.0f);
    driver.run(30);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
    auto* canvas = panel->getComponent<engine::ui::CanvasComponent>();
    // The scale has to reach the canvas's own panel widget too, not just the object's transform.
    EXPECT_FLOAT_EQ(canvas->canvas().find("Panel")->rect.localScale.x, 1.0f);
    EXPECT_EQ(world.time().time(), battleTime) << "paused";

    Tap(*canvas->canvas().findAs<engine::ui::Button>("Panel/Close"));
    EXPECT_FALSE(panel->shown());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    // A kind without a record opens nothing.
    EXPECT_FALSE(panel->Show(UnitType::MINER));
    // An unknown kind yields an empty record, with type zero and no picture, in place of a
    // failure.
    EXPECT_EQ(panel->GetNewUnitData(UnitType::MINER).type, static_cast<UnitType>(0));
    EXPECT_FALSE(panel->GetNewUnitData(UnitType::MINER).notificationImage.has_value());
}

TEST_F(EndlessAlerts, OutsideEndlessNightsTheAlertsHide) {
    auto t = Shipped("EndlessAlerts");
    engine::Object& o = engine::Object::instantiate(*t);
    driver.run(1);
    o.getComponent<EndlessDeadAlertManager>()->Arm(false);
    // Arming with false switches off the whole object, not just its buttons.
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(EndlessAlerts, SurvivorRowsCountThePlayersLivingUnitsWithTheirCountedKinds) {
    auto t = Shipped("EndlessSurvivors");
    engine::Object& o = engine::Object::instantiate(*t);
    auto* display = o.getComponent<EndlessDeadSurvivorsDisplay>();
    ASSERT_NE(display, nullptr);
    Add(*friendly, UnitType::ARCHER, 0);
    Add(*friendly, UnitType::ARCHER, 0);
    Add(*friendly, UnitType::ARCHER_ELITE, 0);  // counted with the archers
    Add(*friendly, UnitType::ARCHER, 0).health = 0;  // dead
    Add(*friendly, UnitType::ARCHER, 0, 2);  // the other player's
    Add(*friendly, UnitType::MINER, 0);
    // Of the five archers added, three count: two plain ones and the elite. The dead one and the
    // second player's are left out, which gives x3.
    display->Fill(friendly.get());
    auto& canvas = o.getComponent<engine::ui::CanvasComponent>()->canvas();
    // A kind with no survivors has its row hidden, though its text is still filled in as x0.
    struct Row {
        UnitType kind;
        bool shown;
        const char* text;
    } rows[] = {{UnitType::MINER, true, "x1"}, {UnitType::ARCHER, true, "x3"}, {UnitType::GIANT, false, "x0"}};
    for (const Row& r : rows) {
        // The row widgets are numbered by position in unitsToShow, so the kind's index gives the
        // widget's name. The check after the search stops a kind that is not listed from reading
        // past the end.
        std::size_t i = 0;
        while (i < display->unitsToShow.size() && display->unitsToShow[i].type != r.kind) ++i;
        ASSERT_LT(i, display->unitsToShow.size());
        const std::string row = "Rows/Row" + std::to_string(i);
        EXPECT_EQ(canvas.find(row)->active, r.shown) << row;
        EXPECT_EQ(canvas.findAs<engine::ui::Text>(row + "/Text")->text, r.text) << row;
    }
}

TEST_F(EndlessAlerts, ConditionalObjectsSettleByTheNightsNumber) {
    // With level 0 the mode alone decides: night 3 shows or hides by the endless flag. Level 5
    // matches night 5 but not 6, unless showForAllAbove is set, which lets 6 through and still
    // refuses 4. A mode flag does not replace the night: level 5 with onlyIfEndlessGhouls stays
    // hidden on night 4.
    struct Case {
        int levelToShowAt;
        bool onlyIfNot, onlyIf, allAbove;
        bool endless;
        int night;
        bool shown;
    } cases[] = {
        {0, false, true, false, true, 3, true},   {0, false, true, false, false, 3, false},
        {0, true, false, false, false, 1, true},  {0, true, false, false, true, 1, false},
        {5, false, false, false, true, 5, true},  {5, false, false, false, true, 6, false},
        {5, false, false, true, true, 6, true},   {5, false, false, true, true, 4, false},
        {5, false, true, false, true, 4, false},  {5, true, false, true, false, 9, true},
    };
    for (const Case& c : cases) {
        EndlessGhoulsConditionalShow s;
        s.levelToShowAt = c.levelToShowAt;
        s.onlyIfNotEndlessGhouls = c.onlyIfNot;
        s.onlyIfEndlessGhouls = c.onlyIf;
        s.showForAllAbove = c.allAbove;
        EXPECT_EQ(s.Decide(c.endless, c.night), c.shown)
            << "at " << c.levelToShowAt << " endless " << c.endless << " night " << c.night;
    }
}

}  // namespace
}  // namespace ardenfall

namespace ardenfall {
namespace {

// The shipped panel introduces each watched kind with a picture and texts in both languages.
TEST_F(EndlessAlerts, ThePanelHasARecordWithTextsForEveryWatchedKind) {
    auto t = Shipped("EndlessAlerts");
    engine::Object& o = engine::Object::instantiate(*t);
    driver.run(1);
    auto* panel = EndlessGhoulsNewUnitMenu::instance;
    ASSERT_NE(panel, nullptr);
    auto& loc = platform::Localizer::global();
    for (UnitType kind : EndlessDeadAlertManager::unitsToCheckFor) {
        auto it = std::find_if(panel->units.begin(), panel->units.end(), [kind](const auto& d) { return d.type == kind; });
        // Has to stop the test here, because the lines below dereference the iterator.
        ASSERT_NE(it, panel->units.end()) << to_string(kind);
        EXPECT_FALSE(it->title.empty()) << to_string(kind);
        EXPECT_TRUE(it->notificationImage.has_value()) << to_string(kind);
        // Both of these are terms looked up in the loaded texts, while the title is only required
        // not to be empty.
        for (const std::string& term : {it->description, it->points}) {
            EXPECT_TRUE(loc.translate(term).has_value()) << term;
        }
    }
    engine::Object::destroy(&o);
}

}  // namespace
}  // namespace ardenfall
