// Pooled effects: the splash lifetime by free pool slots, and timed give-back offline.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/effects/set_inactive_after_time.h"

namespace ardenfall {
namespace {

TEST(DirectionalBlood, LivesShorterWhileFewSplashesAreFree) {
    struct Case {
        int created, active;
        float ttl;
    } cases[] = {{20, 9, 5.0f}, {20, 12, 3.0f}, {20, 15, 3.0f}, {20, 17, 15.0f}, {20, 16, 15.0f},
                 {20, 18, 0.1f}, {9, 9, 15.0f},  {5, 0, 15.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DirectionalBloodTimeToLive(c.created, c.active), c.ttl) << c.created << "/" << c.active;
}

TEST(SetInActiveAfterTime, OfflineTheObjectGoesBackAfterItsWaitEachTimeItIsEnabled) {
    engine::World world;
    world.makeCurrent();
    engine::Object& effect = world.createObject("Blood");
    effect.setActive(false);  // fields first, as a template sets them
    auto& timer = effect.addComponent<SetInActiveAfterTime>();
    timer.secondsToWait = 0.5f;
    timer.effect = "Blood";
    effect.setActive(true);
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(effect.activeSelf());
    for (int i = 0; i < 15; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(effect.activeSelf());
    effect.setActive(true);
    for (int i = 0; i < 35; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(effect.activeSelf());
}

TEST(SetInActiveAfterTimeOnDemand, CountsOnlyAfterStartTimer) {
    engine::World world;
    world.makeCurrent();
    engine::Object& arrow = world.createObject("Arrow");
    auto& timer = arrow.addComponent<SetInActiveAfterTimeOnDemand>();
    timer.secondsToWait = 0.25f;
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(arrow.activeSelf());
    timer.StartTimer();
    EXPECT_TRUE(timer.isStart);
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(arrow.activeSelf());
}

}  // namespace
}  // namespace ardenfall
