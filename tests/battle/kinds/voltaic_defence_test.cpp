// The statue's lightning defence (strikes the first enemy in reach, rests, looks again for the
// whole battle; on the match clock in a match) and the charge gauge of a voltaic unit.
#include "battle/kinds/voltaic_defence.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/voltaic_charge.h"
#include "battle/kinds/charge_indicator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

class Defence {
public:
    explicit Defence(BattleMode mode) : battle(mode) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        Wait(1.0f);
    }
    // A statue of the player's side at x with the defence on an object below it; the defence
    // alone when withStatue is false.
    VoltaicDefence& Build(float x, bool withStatue = true) {
        engine::Object& holder = battle.world.createObject("VoltaicStatue");
        holder.transform().setPosition({x, kGround, 0.0f});
        if (withStatue) {
            Statue& s = holder.addComponent<Statue>();
            s.maxHealth = 1000.0f;
            battle.friendly->statue = &s;
            s.Init(battle.friendly.get());
            battle.friendly->units.push_back(&s);
        }
        engine::Object& rod = battle.world.createObject("VoltaicDefence");
        rod.transform().setParent(&holder.transform(), false);
        rod.transform().setLocalPosition({0.0f, 3.4f, 0.0f});
        VoltaicDefence& d = rod.addComponent<VoltaicDefence>();
        d.range = 8.0f;
        d.timeBetweenShots = 3.0f;
        d.timeBetweenCheckForTarget = 0.5f;
        d.damage = 20.0f;
        return d;
    }
    Unit& Foe(float x) {
        Unit& u = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        u.IsAiDisabled(true);
        u.maxHealth = u.health = 1000.0f;
        return u;
    }
    void Wait(float seconds) {
        if (battle.onMatch()) battle.LogicFrames(static_cast<int>(std::ceil(seconds * 4096.0f / 204.0f)));
        else battle.Frames(static_cast<int>(std::ceil(seconds * 50.0f)), 1.0f / 50.0f);
    }
    static float Lost(const Unit& u) { return 1000.0f - u.health; }

    UnitBattle battle;
};

class DefenceByMode : public ::testing::TestWithParam<BattleMode> {};

// A strike, three seconds of rest, the next strike; an enemy beyond the reach is never struck.
TEST_P(DefenceByMode, StrikesTheFirstEnemyInReachThenRestsAndLooksAgain) {
    Defence d(GetParam());
    d.Build(-30.0f);
    Unit& far = d.Foe(-21.0f);   // 9 units away: out of reach
    Unit& near = d.Foe(-26.0f);  // 4 units away; too far from the other for an arc
    d.Wait(0.7f);
    const float one = Defence::Lost(near);
    EXPECT_GT(one, 0.0f);
    EXPECT_FLOAT_EQ(Defence::Lost(far), 0.0f);
    d.Wait(2.0f);
    EXPECT_FLOAT_EQ(Defence::Lost(near), one);  // resting
    d.Wait(1.5f);
    EXPECT_FLOAT_EQ(Defence::Lost(near), 2 * one);
    EXPECT_FLOAT_EQ(Defence::Lost(far), 0.0f);
}

// With nobody in reach it keeps looking, every half second, for the whole battle.
TEST_P(DefenceByMode, AnEnemyThatComesLaterIsStillStruck) {
    Defence d(GetParam());
    d.Build(-30.0f);
    d.Wait(2.0f);
    Unit& late = d.Foe(-25.0f);
    d.Wait(0.7f);
    EXPECT_GT(Defence::Lost(late), 0.0f);
}

TEST_P(DefenceByMode, OffAStatueItDoesNothing) {
    Defence d(GetParam());
    VoltaicDefence& v = d.Build(-30.0f, false);
    Unit& near = d.Foe(-26.0f);
    d.Wait(1.5f);
    EXPECT_EQ(v.GetStatue(), nullptr);
    EXPECT_FLOAT_EQ(Defence::Lost(near), 0.0f);
}

// A statue that has no enemy side to look at stops for good.
TEST_P(DefenceByMode, WithoutAnEnemySideItStops) {
    Defence d(GetParam());
    Unit& near = d.Foe(-26.0f);
    Team* enemy = d.battle.friendly->enemyTeam;
    d.battle.friendly->enemyTeam = nullptr;
    d.Build(-30.0f);
    d.Wait(1.0f);
    d.battle.friendly->enemyTeam = enemy;
    d.Wait(4.0f);
    EXPECT_FLOAT_EQ(Defence::Lost(near), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, DefenceByMode, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// A match that starts after the statue was set up drops every queued action: the defence looks
// again all the same.
TEST(DefenceInAMatch, ALookDroppedByTheMatchStartIsQueuedAgain) {
    Defence d(BattleMode::Match);
    d.Build(-30.0f);
    d.battle.Frame(0.0f);  // the defence starts and queues its look
    MatchManager::instance().invokMatches.clear();
    Unit& near = d.Foe(-26.0f);
    d.Wait(0.7f);
    EXPECT_GT(Defence::Lost(near), 0.0f);
}

// ---------------------------------------------------------------- the charge gauge

struct GaugeCase {
    int charges;
    float fill, speed;
    bool shown;
};

TEST(ChargeGauge, FillsAndQuickensWithTheCharges) {
    Defence d(BattleMode::Offline);
    Unit& unit = d.Foe(0.0f);
    engine::Object& gauge = d.battle.world.createObject("gauge");
    gauge.transform().setParent(&unit.gameObject().transform(), false);
    engine::Object& panel = d.battle.world.createObject("panel");
    panel.transform().setParent(&gauge.transform(), false);
    auto& animator = panel.addComponent<engine::Animator>();
    auto& bar = panel.addComponent<BarImage>();
    auto& indicator = gauge.addComponent<ChargeIndicator>();
    indicator.bar = &bar;
    indicator.panel = &panel;
    panel.setActive(true);
    indicator.Setup();
    EXPECT_EQ(indicator._unit, &unit);
    EXPECT_EQ(indicator.animator, &animator);  // found in its children
    EXPECT_FALSE(panel.activeSelf());          // no charge component yet

    auto& charge = unit.gameObject().addComponent<VoltaicCharge>();
    for (const GaugeCase& c : {GaugeCase{5, 0.5f, 3.5f, true}, GaugeCase{10, 1.0f, 6.0f, true}, GaugeCase{0, 0.0f, 1.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.charges << " charges");
        charge._numCharges = c.charges;
        indicator.Setup();
        EXPECT_FLOAT_EQ(bar.fillAmount, c.fill);
        EXPECT_FLOAT_EQ(animator.speed, c.speed);
        EXPECT_EQ(panel.activeSelf(), c.shown);
    }
}

}  // namespace

namespace {

// The shipped voltaic statue carries the defence under it and strikes with it.
TEST(VoltaicStatue, TheShippedStatueDefendsItself) {
    Defence d(BattleMode::Offline);
    engine::TemplateRef shipped = testing_support::ShippedTemplate("structures/VoltaicStatue");
    ASSERT_NE(shipped, nullptr);
    engine::Object& o = engine::Object::instantiate(*shipped);
    o.transform().setPosition({-30.0f, kGround, 0.0f});
    auto* statue = o.getComponent<Statue>();
    ASSERT_NE(statue, nullptr);
    auto* defence = o.getComponentInChildren<VoltaicDefence>();
    ASSERT_NE(defence, nullptr);
    EXPECT_GT(defence->range, 0.0f);
    EXPECT_GT(defence->timeBetweenShots, defence->timeBetweenCheckForTarget);
    d.battle.friendly->statue = statue;
    statue->Init(d.battle.friendly.get());
    d.battle.friendly->units.push_back(statue);
    Unit& near = d.Foe(-30.0f + defence->range - 1.0f);
    d.Wait(0.7f);
    EXPECT_EQ(defence->GetStatue(), statue);
    EXPECT_GT(Defence::Lost(near), 0.0f);
}

}  // namespace
