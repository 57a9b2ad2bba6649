// The replay interface on the game's own panel template over a headless match: the
// playback speed steps and pause, the time text and progress bar, the side panels' stance
// indicators (with and without a centre tower), and the build buttons made from the two
// loadouts, also from a record of outside with kinds the game does not know.
#include "battle/control/hud/fight_back_controller.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/battle/control/level_fixture.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;
using nlohmann::json;

namespace {

// A headless match with the replay panel over it. With `onReplayLevel` the level being
// played is the replay level (the controls act only there).
class ReplayPanel {
public:
    // The record goes into the shared FightBackMatchLevel::fightBack first, then the component
    // types are registered, then the panel is instantiated from its template and its controller
    // looked up. If the template can't be loaded, panelObject and controls stay null, so tests
    // check them before use.
    explicit ReplayPanel(FightBack record, bool onReplayLevel = true) : battle(BattleMode::Match, 3, 0) {
        battle.script.commands.clear();
        FightBackMatchLevel::fightBack = std::move(record);
        Hud::registerComponents();
        FightBackController::registerComponents();
        if (onReplayLevel) {
            replayLevel = &battle.world().createObject("replay").addComponent<FightBackMatchLevel>();
            // The battle keeps its own level; only the level being played is the replay's.
            battle.battle().level = battle.level;
        }
        // EXPECT is used with a plain return because gtest's fatal ASSERT macros can't be used in
        // a constructor. The failure is recorded and the pointers keep their null defaults.
        auto tmpl = testing_support::ShippedAt("hud/FightBackPanel");
        EXPECT_TRUE(tmpl);
        if (!tmpl) return;
        panelObject = &engine::Object::instantiate(*tmpl);
        controls = panelObject->getComponent<FightBackController>();
    }
    // The panel goes before the replay level, and both go while the battle member still exists,
    // since members are destroyed after this body. The button list and the record are shared
    // between panels, so they are emptied here. Otherwise the next panel, for example the next
    // case of a table test, would start with entries of this one.
    ~ReplayPanel() {
        if (panelObject) engine::Object::destroyImmediate(panelObject);
        if (replayLevel) engine::Object::destroyImmediate(&replayLevel->gameObject());
        MatchHandle::hudUnitButtons().clear();
        FightBackMatchLevel::fightBack.reset();
    }
    // Without a replay level this gives -1, which no test expects as a speed, so a comparison
    // fails instead of dereferencing null.
    float Speed() const { return replayLevel ? replayLevel->speed : -1.0f; }

    // The match is held by value, and the pointers below refer to objects created during
    // construction. The destructor destroys the panel object and the replay level's object
    // explicitly; controls is a component of panelObject and needs no destruction of its own.
    HeadlessBattle battle;
    FightBackMatchLevel* replayLevel = nullptr;
    engine::Object* panelObject = nullptr;
    FightBackController* controls = nullptr;
};

// Builds a record from the two sides' loadouts and the match length in seconds. Passing
// json::object() for a side means a loadout with no "unitTypes" entry at all.
FightBack Record(json p1, json p2, std::int32_t gameTime) {
    FightBack record;
    record.id = "test";
    record.p1 = std::move(p1);
    record.p2 = std::move(p2);
    record.gameTime = gameTime;
    return record;
}

// The controller keeps the buttons of both sides in one list, so a side's buttons are picked out
// by the row their widget sits directly in. The result keeps the order of createdButtons, which
// lets callers compare it with the loadout order. Null entries and buttons without a widget are
// skipped.
std::vector<UnitType> Kinds(const engine::ui::Widget* row, const FightBackController& c) {
    std::vector<UnitType> kinds;
    for (const HudUnitButton* b : c.createdButtons)
        if (b && b->button && b->button->parent() == row) kinds.push_back(b->unitType);
    return kinds;
}

// ---------------------------------------------------------------- playback speed

enum class Press { Faster, Slower, Pause, Continue };

// The table pins how speed and lastSpeed differ. Stepping leaves lastSpeed at 1, while a pause
// stores the running speed there: Faster then Pause gives speed 0 and lastSpeed 2. A second pause
// must not store the 0, or Continue would have nothing to return to. Continue without a pause
// leaves 0.5 alone, and Faster during a pause leaves the speed at 0.
TEST(FightBackControllerTest, SpeedStepsBetweenHalfAndDoubleAndPauseKeepsTheSpeedToReturnTo) {
    // The expected values hold after the whole list of presses and one UpdateLogic. While paused,
    // the slower button is hidden and the faster one shown, the same as at half speed.
    struct Case {
        const char* name;
        std::vector<Press> presses;
        float speed, lastSpeed;
        bool slowerShown, fasterShown;
    } cases[] = {
        {"faster once", {Press::Faster}, 2.0f, 1.0f, true, false},
        {"faster stops at double", {Press::Faster, Press::Faster}, 2.0f, 1.0f, true, false},
        {"two slower from double", {Press::Faster, Press::Slower, Press::Slower}, 0.5f, 1.0f, false, true},
        {"slower stops at half", {Press::Slower, Press::Slower}, 0.5f, 1.0f, false, true},
        {"pause at double", {Press::Faster, Press::Pause}, 0.0f, 2.0f, false, true},
        {"a second pause keeps double", {Press::Faster, Press::Pause, Press::Pause}, 0.0f, 2.0f, false, true},
        {"resume returns to double", {Press::Faster, Press::Pause, Press::Pause, Press::Continue}, 2.0f, 2.0f, true,
         false},
        {"resume without a pause keeps the speed", {Press::Slower, Press::Continue}, 0.5f, 1.0f, false, true},
        {"faster while paused starts nothing", {Press::Pause, Press::Faster}, 0.0f, 1.0f, false, true},
    };
    for (const Case& c : cases) {
        // A new panel per case puts speed and lastSpeed back to their starting value of 1, so
        // cases don't depend on their order.
        ReplayPanel panel(Record(json::object(), json::object(), 60));
        ASSERT_NE(panel.controls, nullptr);
        FightBackController& controls = *panel.controls;
        for (Press p : c.presses) {
            switch (p) {
                case Press::Faster: controls.Quick(); break;
                case Press::Slower: controls.Solw(); break;
                case Press::Pause: controls.Pause(); break;
                case Press::Continue: controls.Continue(); break;
            }
        }
        // UpdateLogic refreshes the speed text and the two step buttons from the level's speed, so
        // it has to run before they are read below.
        controls.UpdateLogic();
        EXPECT_EQ(panel.Speed(), c.speed) << c.name;
        EXPECT_EQ(controls.lastSpeed, c.lastSpeed) << c.name;
        ASSERT_TRUE(controls.slowButton && controls.quikButton && controls.speed);
        EXPECT_EQ(controls.slowButton->active, c.slowerShown) << c.name;
        EXPECT_EQ(controls.quikButton->active, c.fasterShown) << c.name;
        EXPECT_EQ(controls.speed->text, FightBackController::SpeedText(c.speed)) << c.name;
    }
}

// Goes through the template's own widgets instead of calling the controller, so it fails if a
// button is renamed, moved out of "Playback" or not connected to its method.
TEST(FightBackControllerTest, ThePanelsButtonsWorkTheControls) {
    ReplayPanel panel(Record(json::object(), json::object(), 60));
    ASSERT_NE(panel.controls, nullptr);
    // The ASSERT inside this lambda returns from the lambda only. With a button not found, the
    // failure is recorded and the test goes on to the next speed check.
    const auto press = [&](const char* name) {
        auto* button = panel.controls->canvas->canvas().findAs<engine::ui::Button>(std::string("Playback/") + name);
        ASSERT_NE(button, nullptr) << name;
        // The click handlers are run directly, without a pointer event. A button with no handlers
        // does nothing here and shows up as a wrong speed in the check that follows.
        for (const auto& handler : button->onClick) handler();
    };
    press("Faster");
    EXPECT_EQ(panel.Speed(), 2.0f);
    press("Slower");
    press("Slower");
    EXPECT_EQ(panel.Speed(), 0.5f);
    // Pausing at 0.5 rather than at 1 matters: lastSpeed starts at 1, so only a pause that really
    // stored the current speed can leave 0.5 there.
    press("PauseButton");
    EXPECT_EQ(panel.Speed(), 0.0f);
    EXPECT_EQ(panel.controls->lastSpeed, 0.5f);
}

// On the replay level, Faster then Pause leaves lastSpeed at 2, as in the speed table. Here it has
// to stay at its initial 1, which shows that the pause stored nothing. Speed() can't be used for
// this, as it has no level to read.
TEST(FightBackControllerTest, TheControlsActOnlyOnTheReplayLevel) {
    ReplayPanel panel(Record(json::object(), json::object(), 60), /*onReplayLevel=*/false);
    ASSERT_NE(panel.controls, nullptr);
    panel.controls->Quick();
    panel.controls->Pause();
    EXPECT_EQ(panel.controls->lastSpeed, 1.0f);
    ASSERT_NE(panel.controls->speed, nullptr);
    // The text is taken from the panel as it stands, so the test doesn't depend on what the
    // template happens to contain.
    const std::string before = panel.controls->speed->text;
    panel.controls->UpdateLogic();
    EXPECT_EQ(panel.controls->speed->text, before);  // no replay level: the controls are not refreshed
}

TEST(FightBackControllerTest, SpeedAndTimeTexts) {
    struct SpeedCase {
        float speed;
        const char* text;
    } speeds[] = {{0.5f, "X  0.5"}, {1.0f, "X  1"}, {2.0f, "X  2"}, {0.0f, "X  0"}};
    // The number is written without trailing zeros, so 2.0 becomes "2" and not "2.0", and two
    // spaces follow the X.
    for (const SpeedCase& c : speeds) EXPECT_EQ(FightBackController::SpeedText(c.speed), c.text);

    // Times are whole seconds written as minutes and seconds, with no hours: 725 gives 12:05 and
    // 3600 gives 60:00. The fill is seconds divided by gameTime and limited to 1, so 130 of 125
    // gives 1. A gameTime of zero or less must give 1 without dividing, and a negative one is
    // written as 00:00.
    struct TimeCase {
        std::int32_t seconds, gameTime;
        const char* text;
        float fill;
    } times[] = {
        {62, 125, "01:02/02:05", 62.0f / 125.0f},
        {0, 125, "00:00/02:05", 0.0f},
        {130, 125, "02:10/02:05", 1.0f},  // past the recorded end: a full bar, not more
        {3, 0, "00:03/00:00", 1.0f},      // a record of no length shows a full bar
        {3, -7, "00:03/00:00", 1.0f},
        {725, 3600, "12:05/60:00", 725.0f / 3600.0f},
    };
    for (const TimeCase& c : times) {
        EXPECT_EQ(FightBackController::TimeText(c.seconds, c.gameTime), c.text);
        EXPECT_FLOAT_EQ(FightBackController::BarFill(c.seconds, c.gameTime), c.fill) << c.text;
    }
}

TEST(FightBackControllerTest, ThePanelShowsTheMatchTimeOfTheRecordAndItsBar) {
    ReplayPanel panel(Record(json::object(), json::object(), 125));
    ASSERT_NE(panel.controls, nullptr);
    // 62 s and a part of a logic frame of match time.
    MatchManager::instance().frameTime = 62 * 4096 + 300;
    // frameTime counts 4096 to the second, so 62 * 4096 + 300 is about 62.07 s. The part of a
    // second is dropped for the text and for the bar alike, which is why the bar is expected at
    // exactly 62 / 125.
    panel.controls->UpdateLogic();
    ASSERT_TRUE(panel.controls->time && panel.controls->ProcessBar);
    EXPECT_EQ(panel.controls->time->text, "01:02/02:05");
    EXPECT_FLOAT_EQ(panel.controls->ProcessBar->fillAmount, 62.0f / 125.0f);
}

// ---------------------------------------------------------------- build buttons

TEST(FightBackControllerTest, LoadoutsGiveEachSideItsButtonsAndUnknownKindsNone) {
    // Besides one known kind, this list holds an unknown name, a digit string, a number and a
    // null. None of these may be turned into a kind, not even the numeric ones, so the side gets a
    // single MINER button. In the second loadout, NONE entries are skipped and the order of the
    // others is kept.
    const json p1 = {{"unitTypes", {"MINER", "NO_SUCH_KIND", "7", 3, nullptr}}};
    const json p2 = {{"unitTypes", {"NONE", "ARCHER", "NONE", "ZAZEVOVARO"}}};
    ReplayPanel panel(Record(p1, p2, 0));
    ASSERT_NE(panel.controls, nullptr);
    FightBackController& controls = *panel.controls;
    // The listener list is shared, so the test measures how much it grows instead of assuming that
    // it starts empty.
    const std::size_t listenersBefore = MatchHandle::hudUnitButtons().size();
    ASSERT_NO_THROW(controls.UpdateHud(*FightBackMatchLevel::fightBack));
    ASSERT_NO_THROW(controls.UpdateLogic());

    EXPECT_EQ(controls.friendlyTeam, panel.battle.friendly.get());
    EXPECT_EQ(controls.enemyTeam, panel.battle.enemy.get());
    EXPECT_EQ(Kinds(controls.friendlyUser.matchUnitButtons, controls), std::vector<UnitType>{UnitType::MINER});
    EXPECT_EQ(Kinds(controls.enemyUser.matchUnitButtons, controls),
              (std::vector<UnitType>{UnitType::ARCHER, UnitType::ZAZEVOVARO}));
    // One button for the first side and two for the second. Skipped kinds leave no null entries
    // behind, which the loop below relies on when it dereferences each button.
    ASSERT_EQ(controls.createdButtons.size(), 3u);
    EXPECT_EQ(MatchHandle::hudUnitButtons().size(), listenersBefore + 3);  // the loop refreshes their queues
    for (const HudUnitButton* b : controls.createdButtons) {
        // MINER is only in the first loadout, so the kind alone tells which team a button must
        // belong to.
        EXPECT_EQ(b->team, b->unitType == UnitType::MINER ? panel.battle.friendly.get() : panel.battle.enemy.get());
        EXPECT_EQ(b->playerid, 1);
        ASSERT_NE(b->cancelButton, nullptr);
        EXPECT_FALSE(b->cancelButton->active);
        const UnitLockData* conf = UnitLockData::GetUnitConfData(b->unitType);
        ASSERT_NE(conf, nullptr);
        EXPECT_EQ(b->ShownCost(), conf->buildMinenum);
    }
    // A record of no length: the bar is full.
    ASSERT_NE(controls.ProcessBar, nullptr);
    EXPECT_EQ(controls.ProcessBar->fillAmount, 1.0f);
}

// Covers two ways for a loadout to name no kinds: an empty "unitTypes" list on one side and no
// such key on the other. Both fall back to the unitTypes of the level's team.
TEST(FightBackControllerTest, ALoadoutWithoutKindsShowsWhatTheLevelGaveThatSide) {
    ReplayPanel panel(Record({{"unitTypes", json::array()}}, {{"computer", true}}, 60));
    ASSERT_NE(panel.controls, nullptr);
    FightBackController& controls = *panel.controls;
    // These lists must be filled before UpdateHud, which creates the buttons from them.
    panel.battle.level->friendlyTeam->unitTypes = {UnitType::MINER, UnitType::ARCHER};
    panel.battle.level->enemyTeam->unitTypes = {UnitType::ZAZEVOVARO};
    controls.UpdateHud(*FightBackMatchLevel::fightBack);
    EXPECT_EQ(Kinds(controls.friendlyUser.matchUnitButtons, controls),
              (std::vector<UnitType>{UnitType::MINER, UnitType::ARCHER}));
    EXPECT_EQ(Kinds(controls.enemyUser.matchUnitButtons, controls), std::vector<UnitType>{UnitType::ZAZEVOVARO});
}

// A Team holds the values of two players side by side, with the second player's in gold2,
// population2 and stance2. The id passed to the partner panel chooses between them: 1 shows 100
// gold and defending, 2 shows 250 and attacking. Each pair differs, so reading the wrong player's
// field is noticed.
TEST(FightBackControllerTest, ThePartnerPanelShowsTheChosenPlayerOfTheSide) {
    ReplayPanel panel(Record(json::object(), json::object(), 60));
    ASSERT_NE(panel.panelObject, nullptr);
    auto* partner = panel.panelObject->getComponent<MatchMultipleHud>();
    ASSERT_NE(partner, nullptr);
    ASSERT_TRUE(partner->panel.gold && partner->panel.pop && partner->panel.matchUnitButtons);
    Team& side = *panel.battle.friendly;
    side.gold = 100;
    side.gold2 = 250;
    side.population = 3;
    side.population2 = 9;
    side.stance = Team::Stance::DEFEND;
    side.stance2 = Team::Stance::ATTACK;
    struct Case {
        std::int32_t id;
        const char* gold;
        const char* pop;
        engine::ui::Widget* shown;
    } cases[] = {{1, "100", "3", partner->panel.defendButton}, {2, "250", "9", partner->panel.attackButton}};
    for (const Case& c : cases) {
        partner->UpdateInfo(side, c.id);
        partner->UpdateStance(side, side.lastPosition, c.id);
        EXPECT_EQ(partner->panel.gold->text, c.gold) << c.id;
        EXPECT_EQ(partner->panel.pop->text, c.pop) << c.id;
        EXPECT_EQ(partner->panel.ShownIndicator(), c.shown) << c.id;
    }
    // The partner's buttons belong to the other player of the local side.
    MatchManager::instance().playerId = 1;
    HudUnitButton* made = partner->CreateHudBuildButton(UnitType::ARCHER, &side, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->playerid, 2);
    // NONE stands for an empty slot: no button is made and the caller gets null, so results of
    // this call need a null check.
    EXPECT_EQ(partner->CreateHudBuildButton(UnitType::NONE, &side, 2), nullptr);
}

// ---------------------------------------------------------------- stance indicators

TEST(FightBackControllerTest, EachPanelShowsItsSidesStanceInEveryFrame) {
    ReplayPanel panel(Record(json::object(), json::object(), 60));
    ASSERT_NE(panel.controls, nullptr);
    FightBackController& controls = *panel.controls;
    controls.UpdateHud(*FightBackMatchLevel::fightBack);
    Team& friendly = *panel.battle.friendly;
    Team& enemy = *panel.battle.enemy;
    // Straight after set-up both panels show defending.
    EXPECT_EQ(controls.friendlyUser.ShownIndicator(), controls.friendlyUser.defendButton);
    EXPECT_EQ(controls.enemyUser.ShownIndicator(), controls.enemyUser.defendButton);
    enemy.stance = Team::Stance::ATTACK;
    friendly.stance = Team::Stance::DEFEND;
    for (int frame = 0; frame < 4; ++frame) {
        // The position runs 20, 19, 18, 17 over the four frames. No tower is set up in this test,
        // so the movement must not change which indicator is shown.
        enemy.lastPosition = 20.0f - static_cast<float>(frame);  // the army moves
        controls.UpdateLogic();
        EXPECT_EQ(controls.enemyUser.ShownIndicator(), controls.enemyUser.attackButton) << frame;
        EXPECT_EQ(controls.friendlyUser.ShownIndicator(), controls.friendlyUser.defendButton) << frame;
    }
    // Stance, gold and population are written straight to the team, and a single UpdateLogic has
    // to bring all three to the panel.
    friendly.stance = Team::Stance::GARRISON;
    friendly.gold = 345;
    friendly.population = 7;
    controls.UpdateLogic();
    EXPECT_EQ(controls.friendlyUser.ShownIndicator(), controls.friendlyUser.grassButton);
    ASSERT_TRUE(controls.friendlyUser.gold && controls.friendlyUser.pop);
    EXPECT_EQ(controls.friendlyUser.gold->text, "345");
    EXPECT_EQ(controls.friendlyUser.pop->text, "7");
}

TEST(FightBackControllerTest, OnATowerLevelTheTowerIndicatorStaysWhileTheSideHoldsIt) {
    ReplayPanel panel(Record(json::object(), json::object(), 60));
    ASSERT_NE(panel.controls, nullptr);
    FightBackController& controls = *panel.controls;
    controls.UpdateHud(*FightBackMatchLevel::fightBack);
    // The tower is added after UpdateHud, so the panel has to pick it up from the team during
    // UpdateLogic and not just at set-up.
    Tower& tower = panel.battle.world().createObject("tower").addComponent<Tower>();
    tower.Init(nullptr);  // between the two statues, the tower of both sides
    Team& enemy = *panel.battle.enemy;
    ASSERT_EQ(enemy.tower, &tower);
    const float towerX = tower.transform().position().x;
    enemy.stance = Team::Stance::ATTACK;
    // Multiplying by direction puts the army 6 units short of the tower on its own side, whichever
    // way it marches: at towerX - 6 for direction 1, at towerX + 6 for direction -1.
    enemy.lastPosition = towerX - 6.0f * static_cast<float>(enemy.direction);
    controls.UpdateLogic();
    EXPECT_EQ(controls.enemyUser.ShownIndicator(), controls.enemyUser.attackButton);
    // The army reaches its tower and stays there.
    enemy.lastPosition = towerX;
    // Several frames with nothing changing check that the tower indicator holds steady and doesn't
    // switch back to the plain attack one on a later update.
    for (int frame = 0; frame < 5; ++frame) {
        controls.UpdateLogic();
        EXPECT_EQ(controls.enemyUser.ShownIndicator(), controls.enemyUser.towerAttackButton) << "frame " << frame;
    }
    // Both teams keep a plain pointer to the tower. It is cleared here so that neither still
    // refers to the tower while the match is torn down.
    panel.battle.friendly->tower = nullptr;
    enemy.tower = nullptr;
}

TEST(FightBackControllerTest, TheTowerAwareDisplayByStanceSideAndPosition) {
    ReplayPanel panel(Record(json::object(), json::object(), 60));
    ASSERT_NE(panel.controls, nullptr);
    const FightBackController::UserInfo& p = panel.controls->friendlyUser;
    for (auto* w : {p.grassButton, p.defendButton, p.attackButton, p.towerDefendButton, p.towerAttackButton})
        ASSERT_NE(w, nullptr);
    // For DEFEND the side's direction decides what counts as beyond the tower at 10: (lastPoint -
    // 10) * direction must be above zero. Direction 1 at 12 gives 2 and direction -1 at 4 gives 6,
    // both the tower indicator, while exactly 10 gives 0 and the plain one. ATTACK shows the tower
    // indicator at the tower and the plain one past it at 14. GARRISON ignores the position.
    struct Case {
        Team::Stance stance;
        std::int32_t direction;
        float lastPoint;  // the tower stands at 10
        engine::ui::Widget* shown;
    } cases[] = {
        {Team::Stance::GARRISON, 1, 30.0f, p.grassButton},
        {Team::Stance::DEFEND, 1, 12.0f, p.towerDefendButton},  // beyond the tower from the left
        {Team::Stance::DEFEND, 1, 10.0f, p.defendButton},
        {Team::Stance::DEFEND, 1, 4.0f, p.defendButton},
        {Team::Stance::DEFEND, -1, 4.0f, p.towerDefendButton},  // beyond it from the right
        {Team::Stance::DEFEND, -1, 12.0f, p.defendButton},
        {Team::Stance::ATTACK, 1, 10.0f, p.towerAttackButton},
        {Team::Stance::ATTACK, -1, 10.0f, p.towerAttackButton},
        {Team::Stance::ATTACK, 1, 14.0f, p.attackButton},
    };
    for (const Case& c : cases) {
        p.ShowStance(c.stance, 10.0f, c.direction, c.lastPoint);
        EXPECT_EQ(p.ShownIndicator(), c.shown) << static_cast<int>(c.stance) << " " << c.direction << " " << c.lastPoint;
        // The cases share one panel and nothing is hidden between them, so every call after the
        // first starts with an earlier indicator still shown. Counting the active widgets proves
        // that the old one was switched off, which ShownIndicator alone might not reveal.
        int shown = 0;
        for (auto* w : {p.grassButton, p.defendButton, p.attackButton, p.towerDefendButton, p.towerAttackButton})
            shown += w->active ? 1 : 0;
        EXPECT_EQ(shown, 1);
    }
    // With all indicators hidden, ShownIndicator returns null rather than the last one shown.
    p.HideStance();
    EXPECT_EQ(p.ShownIndicator(), nullptr);
}

}  // namespace
