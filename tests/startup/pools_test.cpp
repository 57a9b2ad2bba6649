// The battle's object pools: reuse by deactivation, growth counted in the memory manager.
#include "startup/cache/pools.h"

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/cache/effects_spawner.h"
#include "startup/cache/memory_manager.h"
#include "battle/control/game_camera.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"

using namespace ardenfall;

namespace {

class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        arrow.setActive(true);
        // The source is static and its lambda captures this fixture, so TearDown must clear it;
        // otherwise a later Pools could call into a destroyed test.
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

    // Declared first because the references below are initialised from it, in the order of
    // declaration.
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
    // The controller comes before the pools because its memory manager is where their growth is
    // counted.
    auto& gc = world.createObject("GameController").addComponent<GameController>();
    auto& pools = gc.gameObject().addComponent<Pools>();
    ASSERT_EQ(Pools::_instance, &pools);
    // Pools start empty, so the first request for a name has to create an instance.
    EXPECT_EQ(pools.initialPoolSize, 0);
    // The two ARCHER entries share one key and collapse into a single pool; the effects have
    // different names and keep two.
    EXPECT_EQ(pools._unitsPool.size(), 1u);
    EXPECT_EQ(pools._effectsPool.size(), 2u);

    engine::Object* first = Pools::GetEffect("arrow");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(gc.memoryManager->arrows, 1);
    engine::Object* second = Pools::GetEffect("arrow");
    EXPECT_NE(second, first);
    EXPECT_EQ(gc.memoryManager->arrows, 2);
    // Deactivating an instance is all it takes to give it back. The next request returns the same
    // object, and the count stays at 2 because nothing new was made.
    first->setActive(false);
    EXPECT_EQ(Pools::GetEffect("arrow"), first);
    EXPECT_EQ(gc.memoryManager->arrows, 2);

    Pools::GetEffect("Blood");  // not a counted name
    EXPECT_EQ(gc.memoryManager->directionalBloods, 0);
    EXPECT_EQ(Pools::GetEffect("missing"), nullptr);

    engine::Object* unit = Pools::GetUnit(UnitType::ARCHER);
    ASSERT_NE(unit, nullptr);
    // Tests for a prefix, since an instance's name may carry a suffix. It also shows that the
    // first template won, as the second is named "Other".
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
    // The instance's own active flag is still on; only its parent hides it. The pool goes by that
    // flag, so it makes another instance instead of taking this one from under its parent.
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
    // Set by hand so that the decrease is visible: DeletActive takes the active count from 2 to 1,
    // while the total in healthTicks stays at 1.
    m.healthTickActives = 2;
    m.DeletActive("HealthTick");
    m.DeletActive("arrow");
    EXPECT_EQ(m.arrows, 1);
    EXPECT_EQ(m.directionalBloods, 1);
    EXPECT_EQ(m.healthTicks, 1);
    EXPECT_EQ(m.healthTickActives, 1);
    EXPECT_EQ(m.arrowsActives, 0);
}

TEST_F(PoolsTest, EffectsAreSpawnedOnlyOnScreenAtTheirHeightsDepth) {
    // Added to the template before the pools exist, so that the spawned instances have a renderer
    // to carry the sorting layer.
    blood.addComponent<engine::ShapeRenderer>();
    auto& gc = world.createObject("GameController").addComponent<GameController>();
    gc.gameObject().addComponent<Pools>();
    // Outside a battle camera's view nothing is spawned.
    EXPECT_EQ(EffectsSpawner::SpawnEffect("Blood", 0, {0, 0, 0}, "Foreground"), nullptr);
    engine::Object& view = world.createObject("Camera");
    auto& camera = view.addComponent<engine::Camera>();
    camera.orthographicSize = 5;
    camera.setTargetSize({1600, 900});  // 16:9: 17.78 units across
    view.transform().setPosition({10, 0, -10});
    gc.gameCamera = &view.addComponent<GameCamera>();
    EXPECT_NEAR(gc.gameCamera->ScreenWidth(), 10.0f * 16 / 9, 1e-4f);

    const float half = gc.gameCamera->ScreenWidth() / 2;
    // Half the width is about 8.89, so this x of about 18.88 is just inside the right edge. The z
    // of 7 passed in is not kept: the effect ends up at z = -3, the same as its y.
    engine::Object* placed = EffectsSpawner::SpawnEffect("Blood", 3, {10 + half - 0.01f, -3, 7}, "Foreground");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), (engine::Vec3{10 + half - 0.01f, -3, -3}));
    EXPECT_EQ(placed->getComponent<engine::Renderer>()->sortingLayerName(), "Foreground");
    // Exactly half a screen away is off screen; so is a name without a pool.
    EXPECT_EQ(EffectsSpawner::SpawnEffect("Blood", 0, {10 - half, 0, 0}, "Default"), nullptr);
    EXPECT_EQ(EffectsSpawner::SpawnEffect("Blood", 0, {10 + half, 0, 0}, "Default"), nullptr);
    EXPECT_EQ(EffectsSpawner::SpawnEffect("Nothing", 0, {10, 0, 0}, "Default"), nullptr);
}

}  // namespace
