// The battle rules reach the unit kinds only through Unit's kind hooks: each kind answers
// its own hooks, every other unit keeps the inert defaults, and the rules that use a hook
// (overrides of a spawn group, merging, the figure's scale) reach exactly those kinds.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/level/level_settings.h"
#include "battle/core/team/team.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/archer/archer.h"
#include "battle/kinds/bomber/bomber.h"
#include "battle/kinds/element/element.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

struct KindCase {
    std::string name;
    std::function<Unit&(engine::Object&)> make;
    bool hasBow, canFit, scalesHolder, yetToExplode;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindHookTest : public ::testing::TestWithParam<KindCase> {
protected:
    engine::World world;
};

TEST_P(KindHookTest, EachKindAnswersOnlyItsOwnHooks) {
    const KindCase& c = GetParam();
    Unit& u = c.make(world.createObject(c.name));
    const Unit& seen = u;
    EXPECT_EQ(u.Bow() != nullptr, c.hasBow);
    EXPECT_EQ(seen.Bow(), u.Bow());
    EXPECT_EQ(u.CanFit(), c.canFit);
    EXPECT_EQ(u.ScalesFigureHolder(), c.scalesHolder);
    EXPECT_EQ(u.HasYetToExplode(), c.yetToExplode);
    EXPECT_FALSE(u.IsInStandIn());  // no DERAROV leads any of them
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindHookTest,
    ::testing::Values(
        KindCase{"Unit", [](engine::Object& o) -> Unit& { return o.addComponent<Unit>(); }, false, false, false, false},
        KindCase{"Archer", [](engine::Object& o) -> Unit& { return o.addComponent<Archer>(); }, true, false, false, false},
        KindCase{"Element", [](engine::Object& o) -> Unit& { return o.addComponent<Element>(); }, false, true, true, false},
        KindCase{"Zombie", [](engine::Object& o) -> Unit& { return o.addComponent<Zombie>(); }, false, false, false, false},
        KindCase{"Miner", [](engine::Object& o) -> Unit& { return o.addComponent<Miner>(); }, false, false, false, false},
        KindCase{"Raruzeze", [](engine::Object& o) -> Unit& { return o.addComponent<Raruzeze>(); }, false, false, false,
                 false},
        KindCase{"Bomber", [](engine::Object& o) -> Unit& { return o.addComponent<Bomber>(); }, false, false, false, true}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

class KindHooks : public ::testing::Test {
protected:
    engine::World world;
    TeamVariables vars;
};

// The rules write the bow through Bow(): the archer's own fields, which its match logic reads.
TEST_F(KindHooks, TheBowIsTheArchersOwnState) {
    Archer& a = world.createObject("archer").addComponent<Archer>();
    Unit& u = a;
    ASSERT_EQ(u.Bow(), static_cast<BowState*>(&a));
    EXPECT_TRUE(a.CanUseFrameMove());
    u.Bow()->isCastleArcher = true;
    u.Bow()->drawPower = 0.75f;
    EXPECT_TRUE(a.isCastleArcher);
    EXPECT_FLOAT_EQ(a.drawPower, 0.75f);
    EXPECT_FALSE(a.CanUseFrameMove());
    EXPECT_FALSE(a.IsMatchController());  // a castle archer off the wall
    u.Bow()->isCastleArcherActivated = true;
    EXPECT_TRUE(a.IsMatchController());
}

TEST_F(KindHooks, AnElementStopsBeingFreeOnceItMerges) {
    Element& e = world.createObject("element").addComponent<Element>();
    Unit& other = world.createObject("part").addComponent<Element>();
    Unit& u = e;
    const std::vector<Unit*> parts{&u, &other, nullptr, nullptr};
    u.StartFitWith(parts, UnitType::ELEMENT_LAVA);
    EXPECT_FALSE(u.CanFit());
    EXPECT_TRUE(e.isFitting);
    EXPECT_EQ(e.fitUnits, parts);
    EXPECT_EQ(e.fitTargetType, UnitType::ELEMENT_LAVA);
    EXPECT_TRUE(other.CanFit());
}

// A spawn group's override reaches the miner's bag and rate (fixed point; 0 leaves a value)
// and the undead's rising, and nothing of any other unit.
TEST_F(KindHooks, SpawnGroupOverridesReachOnlyTheirKinds) {
    Team side(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    UnitOverrides o;
    o.minerBagSizeMultiplier = 1.5f;
    o.minerMiningRateMultiplier = 0.0f;
    o.shouldRise = true;

    Miner& miner = world.createObject("miner").addComponent<Miner>();
    side.SetOverridesForUnit(&miner, &o);
    EXPECT_EQ(miner.bagSize, 150);
    EXPECT_FLOAT_EQ(miner.miningRate, 1.0f);
    o.minerMiningRateMultiplier = 0.3f;
    side.SetOverridesForUnit(&miner, &o);
    EXPECT_EQ(miner.bagSize, 225);
    EXPECT_FLOAT_EQ(miner.miningRate, 1228.0f / 4096.0f);  // 0.3 is 1228/4096 on the grid

    Zombie& zombie = world.createObject("zombie").addComponent<Zombie>();
    side.ApplyRiserOverrideForZombies(&o, &zombie);
    EXPECT_TRUE(zombie.isRiser);
    o.shouldRise = false;
    side.ApplyRiserOverrideForZombies(&o, &zombie);
    EXPECT_FALSE(zombie.isRiser);
    side.ApplyRiserOverrideForZombies(nullptr, &zombie);  // no group: unchanged
    EXPECT_FALSE(zombie.isRiser);
    zombie.SetIsController(true);
    EXPECT_TRUE(zombie.isController);

    // Any other unit takes the same calls: the overrides every unit has apply and the kinds'
    // own leave it a plain unit.
    Unit& plain = world.createObject("unit").addComponent<Unit>();
    o.shouldRise = true;
    o.scaleModifier = 1.25f;
    o.isBoss = true;
    const bool controllerBefore = plain.IsMatchController();
    side.ApplyRiserOverrideForZombies(&o, &plain);
    side.SetOverridesForUnit(&plain, &o);
    plain.SetIsController(!controllerBefore);
    EXPECT_FLOAT_EQ(plain.scaleModifier, 1.25f);
    EXPECT_TRUE(plain._isBoss);
    EXPECT_EQ(plain.IsMatchController(), controllerBefore);
    EXPECT_EQ(plain.Bow(), nullptr);
    EXPECT_FALSE(plain.CanFit());
    EXPECT_FALSE(plain.ScalesFigureHolder());
    EXPECT_FALSE(plain.HasYetToExplode());
    EXPECT_FALSE(plain.IsInStandIn());
}

// An element scales the holder of its figure; any other unit its figure.
TEST_F(KindHooks, AnElementScalesTheHolderOfItsFigure) {
    for (bool element : {false, true}) {
        engine::Object& o = world.createObject(element ? "element" : "unit");
        Unit& u = element ? static_cast<Unit&>(o.addComponent<Element>()) : o.addComponent<Unit>();
        engine::Object& holder = world.createObject("holder");
        holder.transform().setParent(&o.transform());
        engine::Object& figure = world.createObject("figure");
        figure.transform().setParent(&holder.transform());
        u.skeletonAnimation = &figure.addComponent<SkeletonAnimation>();
        EXPECT_EQ(u.ScaleTarget(), element ? &holder.transform() : &figure.transform()) << element;
    }
}

}  // namespace
