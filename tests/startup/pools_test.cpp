// The battle's object pools: reuse by deactivation, growth counted in the memory manager.
#include "startup/cache/pools.h"

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/cache/memory_manager.h"

using namespace ardenfall;

namespace {

class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        arrow.setActive(true);
        Pools::templateSource = [this] {
            Pools::Templates t;
            t.units.emplace_back(UnitType::ARCHER, &archer);
            t.units.emplace_back(UnitType::ARCHER, &secondArcher);  // same key: first one wins
            t.effects.push_back(&arrow);
            t.effects.push_back(&blood);
            return t;
        };
        archer.setName("Archer");
        secondArcher.setName("Other");
        arrow.setName("arrow");
        blood.setName("Blood");
    }
    void TearDown() override { Pools::templateSource = nullptr; }

    engine::World world;
    engine::Object& archer = world.createObject("Archer");
    engine::Object& secondArcher = world.createObject("Other");
    engine::Object& arrow = world.createObject("arrow");
    engine::Object& blood = world.createObject("Blood");
};

TEST_F(PoolsTest, WithoutAPoolSetNothingIsHandedOut) {
    ASSERT_EQ(Pools::_instance, nullptr);
    EXPECT_EQ(Pools::GetEffect("arrow"), nullptr);
    EXPECT_EQ(Pools::GetUnit(UnitType::ARCHER), nullptr);
}

TEST_F(PoolsTest, ReusesTheOldestFreeInstanceAndCountsGrowth) {
    auto& gc = world.createObject("GameController").addComponent<GameController>();
    auto& pools = gc.gameObject().addComponent<Pools>();
    ASSERT_EQ(Pools::_instance, &pools);
    EXPECT_EQ(pools.initialPoolSize, 0);
    EXPECT_EQ(pools._unitsPool.size(), 1u);
    EXPECT_EQ(pools._effectsPool.size(), 2u);

    engine::Object* first = Pools::GetEffect("arrow");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(gc.memoryManager->arrows, 1);
    engine::Object* second = Pools::GetEffect("arrow");
    EXPECT_NE(second, first);
    EXPECT_EQ(gc.memoryManager->arrows, 2);
    first->setActive(false);
    EXPECT_EQ(Pools::GetEffect("arrow"), first);
    EXPECT_EQ(gc.memoryManager->arrows, 2);

    Pools::GetEffect("Blood");  // not a counted name
    EXPECT_EQ(gc.memoryManager->directionalBloods, 0);
    EXPECT_EQ(Pools::GetEffect("missing"), nullptr);

    engine::Object* unit = Pools::GetUnit(UnitType::ARCHER);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->name().rfind("Archer", 0), 0u);
    EXPECT_EQ(gc.memoryManager->units, 0);  // units are never counted here
    EXPECT_EQ(Pools::GetUnit(UnitType::GIANT), nullptr);
}

TEST_F(PoolsTest, AnInstanceUnderAnInactiveParentCountsAsInUse) {
    auto& pools = world.createObject("p").addComponent<Pools>();
    (void)pools;
    engine::Object* a = Pools::GetEffect("arrow");
    ASSERT_NE(a, nullptr);
    engine::Object& parent = world.createObject("parent");
    a->transform().setParent(&parent.transform());
    parent.setActive(false);
    ASSERT_FALSE(a->activeInHierarchy());
    EXPECT_NE(Pools::GetEffect("arrow"), a);
}

TEST(MemoryManagerTest, CountsByName) {
    MemoryManager m;
    m.AddActive("arrow");
    m.AddActive("DirectionalBlood");
    m.AddActive("HealthTick");
    m.AddActive("other");
    m.healthTickActives = 2;
    m.DeletActive("HealthTick");
    m.DeletActive("arrow");
    EXPECT_EQ(m.arrows, 1);
    EXPECT_EQ(m.directionalBloods, 1);
    EXPECT_EQ(m.healthTicks, 1);
    EXPECT_EQ(m.healthTickActives, 1);
    EXPECT_EQ(m.arrowsActives, 0);
}

}  // namespace
