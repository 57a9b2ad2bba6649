// Which battle objects the match passes drive, and in which order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/kinds/bomber/bomber.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "tests/battle/core/recording_hooks.h"

using namespace ardenfall;

namespace {

// One list shared by all probes, so that the order of calls across different objects can be
// compared, not just the calls of one object.
std::vector<std::string> calls;

// Replaces the unit's step methods with notes of the form tag.step. It derives from Bomber because
// the rule for dead units tested below depends on that kind's attackTimes.
class Probe : public Bomber {
public:
    std::string tag;
    void UpdateLogic() override { calls.push_back(tag + ".logic"); }
    void LateUpdateLogic() override { calls.push_back(tag + ".late"); }
    void FixedUpdateLogic() override { calls.push_back(tag + ".fixed"); }
    // The x component is cut to a whole number, so a move of 3 reads run3 and one of -2 reads
    // run-2, which shows whose input reached the unit.
    void Run(float x, float y, bool) override { calls.push_back(tag + ".run" + std::to_string(static_cast<int>(x))); }
    void Attack() override { calls.push_back(tag + ".attack"); }
};

// The HUD's parts, noting when the match passes step them.
class HudProbe : public Hud {
public:
    void UpdateLogic() override { calls.push_back("hud.logic"); }
    void UpdateHud() override { calls.push_back("hud.fixed"); }
};

class StickProbe : public Joystick {
public:
    std::string tag;
    void FixedUpdateLogic() override { calls.push_back(tag + ".stick"); }
};

class PanelProbe : public Controls {
public:
    std::string tag;
    void FixedUpdateLogic() override { calls.push_back(tag + ".panel"); }
};

class ButtonProbe : public HudUnitButton {
public:
    // The two labels tell a logic step from a step between logic frames, so a pass that handed
    // over the wrong flag would show up in the list.
    void UpdateLogic(bool isInsertFrameAnimation) override {
        calls.push_back(isInsertFrameAnimation ? "button.between" : "button.logic");
    }
};

class MatchPassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        MatchManager::instance().Reply(true);
        MatchManager::instance().isOnMatch = true;
        wall.transform().setPosition({-30.4f, 0, 0});
        gc.FriendlyTeam = &friendly;
        gc.EnemyTeam = &enemy;
    }
    void TearDown() override {
        MatchManager::instance().Reply(true);
        // The teams are declared after the world and so are destroyed before it. Clearing the
        // pointers keeps the controller, which lives in the world, from holding dead teams.
        gc.FriendlyTeam = gc.EnemyTeam = nullptr;
    }
    Probe& Add(Team& t, const std::string& tag, float x) {
        engine::Object& o = world.createObject(tag);
        o.transform().setPosition({x, 0, 0});
        auto& p = o.addComponent<Probe>();
        p.tag = tag;
        p.team = &t;
        // ATTACK keeps the garrison rule out of tests that are not about it; the garrison test
        // overwrites the stance afterwards.
        p.stance = Team::Stance::ATTACK;
        t.units.push_back(&p);
        return p;
    }

    // Has to come before wall and gc, whose initialisers create their objects in it.
    engine::World world;
    TeamVariables vars;
    engine::Object& wall = world.createObject("wall");
    GameController& gc = world.createObject("gc").addComponent<GameController>();
    Team friendly{nullptr, &wall, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, nullptr, -1, nullptr, &vars, nullptr};
};

TEST_F(MatchPassesTest, FriendlySideFirstAndTimelinesAdvanceAfterLogic) {
    // The enemy is added first on purpose: the expected friendly-first order must come from the
    // passes, not from the order of creation.
    Probe& e = Add(enemy, "e", 5);
    Probe& f = Add(friendly, "f", 0);
    f.unitStatus = std::make_unique<UnitStatus>(f.type, 0);
    f.unitStatus->SetState(UnitStatus::RUN, "Run", 4096, 0, true);
    MatchHandle::RenderFrame();
    MatchHandle::LateRenderFrame();
    MatchHandle::FixedRenderFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"f.logic", "e.logic", "f.late", "e.late", "f.fixed", "e.fixed"}));
    // One step of 204 after three passes: the timeline moves on once per logic frame, not once per
    // pass.
    EXPECT_EQ(f.unitStatus->GetUnitState(0)->currentTime, 204);
    (void)e;
}

TEST_F(MatchPassesTest, UnexplodedDeadBomberKeepsLogicButNotPhysics) {
    Probe& b = Add(friendly, "b", 0);
    // With attackTimes still 0 the bomber has died without exploding, so it goes on getting logic
    // and late steps but no physics. Once attackTimes is 1, logic stops as well.
    b.health = 0;
    MatchHandle::RenderFrame();
    MatchHandle::LateRenderFrame();
    MatchHandle::FixedRenderFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.logic", "b.late"}));
    calls.clear();
    b.attackTimes = 1;
    MatchHandle::RenderFrame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(MatchPassesTest, GarrisonDeepBehindTheWallIsNotDriven) {
    // Wall at −30.4 → whole unit −30; the line lies 2.5 units behind it, at −32.5.
    Probe& inside = Add(friendly, "in", -32.6f);
    // -32.5 is exact in binary floating point, so this unit stands precisely on the line and tests
    // the comparison itself.
    Probe& edge = Add(friendly, "edge", -32.5f);
    Probe& front = Add(friendly, "front", -32.4f);
    inside.stance = edge.stance = front.stance = Team::Stance::GARRISON;
    EXPECT_FALSE(inside.IsMatchController());
    EXPECT_FALSE(edge.IsMatchController());  // strictly in front only
    EXPECT_TRUE(front.IsMatchController());
    MatchHandle::RenderFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"front.logic"}));
}

TEST_F(MatchPassesTest, SelectedUnitsSteerByTheirOwnPlayersInput) {
    Probe& one = Add(friendly, "p1", 0);
    Probe& two = Add(friendly, "p2", 1);
    friendly.unitSelected = &one;
    friendly.unitSelected2 = &two;
    // The two players get opposite directions and different buttons, so input that reached the
    // wrong unit would change the list or the counts.
    friendly.unitSelectedShouldMove = {3, 0, 0};
    friendly.unitSelectedShouldMove2 = {-2, 0, 0};
    friendly._primaryButtonIsDown2 = true;
    int secondary = 0, first = 0;
    // The slots are the secondary action, then the first skill, then an empty one. The lambdas
    // count calls because these actions are not methods a Probe could override.
    Kinds::Describe(UnitType::BOMBER).actions = {
        [&](Unit&) { ++secondary; }, [&](Unit&) { ++first; }, nullptr};
    friendly._secondaryButtonIsDown = true;
    friendly._skillButtonIsDown = true;  // the shared first skill button
    MatchHandle::FixedRenderFrame();
    // The descriptor is shared beyond this test and the lambdas refer to local counters, so they
    // are removed before the function returns.
    Kinds::Describe(UnitType::BOMBER).actions = {};
    // For each unit, steering comes first, then the attack, then its own physics step. p1 has no
    // attack because only the second player's primary button is down.
    EXPECT_EQ(calls, (std::vector<std::string>{"p1.run3", "p1.fixed", "p2.run-2", "p2.attack", "p2.fixed"}));
    EXPECT_EQ(secondary, 1);  // only team player 1 holds the secondary button
    EXPECT_EQ(first, 2);      // both selected units use the first skill
}

// Through the game's hooks the logic pass steps the HUD before its build buttons, and the
// physics pass each active control panel (its stick first, sword to giant) and then the
// HUD, all before the units.
TEST_F(MatchPassesTest, TheHudStepsWithTheLogicAndPhysicsPasses) {
    testing_support::RecordingHooks hooks;
    auto& hud = world.createObject("hud").addComponent<HudProbe>();
    ASSERT_EQ(Hud::Instance, &hud);
    // Builds a panel in the world, which owns it, so the returned reference stays valid for the
    // test. Without a stick, the panel notes only its own step.
    const auto panel = [&](const std::string& tag, bool withStick) -> PanelProbe& {
        engine::Object& o = world.createObject(tag);
        auto& p = o.addComponent<PanelProbe>();
        p.tag = tag;
        if (withStick) {
            auto& stick = world.createObject(tag + "Stick").addComponent<StickProbe>();
            stick.tag = tag;
            p.joystick = &stick;
        }
        return p;
    };
    // The archer panel is created and assigned before the sword one, yet sword must step first:
    // the pass follows its own order of kinds.
    hud.archerControls = &panel("archer", true);
    hud.zazevovaroControls = &panel("sword", false);
    hud.giantControls = &panel("giant", true);
    // The giant panel has a stick as well, but being inactive it must add neither a stick nor a
    // panel entry.
    hud.giantControls->gameObject().setActive(false);
    auto& button = world.createObject("button").addComponent<ButtonProbe>();
    MatchHandle::hudUnitButtons().push_back(&button);
    Add(friendly, "f", 0);

    MatchHandle::RenderFrame();
    MatchHandle::FixedRenderFrame();
    // The list is shared and holds plain pointers, so it is emptied before the world destroys the
    // button; a later pass would otherwise step a dead object.
    MatchHandle::hudUnitButtons().clear();
    EXPECT_EQ(calls, (std::vector<std::string>{"hud.logic", "button.logic", "f.logic", "sword.panel", "archer.stick",
                                               "archer.panel", "hud.fixed", "f.fixed"}));
}

}  // namespace
