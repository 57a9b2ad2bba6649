// Two runs of the same offline scene with the same seed end in the same state: the
// frame loop, the random generator and the call order leave nothing to chance.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

struct Wanderer : engine::Component {
    float x = 0;
    bool spawner = false;
    int spawned = 0;
    void fixedUpdate() override { x += world().random().range(-1.0f, 1.0f) * world().time().deltaTime(); }
    void update() override {
        // Every object draws each frame, only the first one spawns: order matters.
        if (world().random().range(0, 10) == 0 && spawner && spawned < 20) {
            ++spawned;
            world().createObject("child").addComponent<Wanderer>();
        }
    }
};

nlohmann::json run(std::uint32_t seed) {
    engine::ComponentRegistry::instance().add<Wanderer>("Wanderer").field("x", &Wanderer::x);
    engine::World world;
    world.random().setSeed(seed);
    world.createObject("root").addComponent<Wanderer>().spawner = true;
    engine::HeadlessDriver(world).run(300, 1.0f / 60.0f);
    nlohmann::json state = nlohmann::json::array();
    for (engine::Object* o : world.objects()) state.push_back(engine::ComponentRegistry::snapshot(*o));
    return state;
}

TEST(Determinism, SameSeedSameEndState) {
    nlohmann::json a = run(1234), b = run(1234), c = run(99);
    EXPECT_GT(a.size(), 5u);
    EXPECT_EQ(a.dump(), b.dump());
    EXPECT_NE(a.dump(), c.dump());
}

}  // namespace
