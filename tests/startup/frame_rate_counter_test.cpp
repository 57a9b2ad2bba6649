/*
 * Runs a frame counter component under a headless driver with fixed frame lengths and checks the
 * rate it reports. The reading stays at zero until a full second has been measured, and the start
 * frame only opens that measurement. The counter is reached through static state, so creating or
 * destroying one changes what later calls answer.
 */
#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/frame_rate_counter.h"

namespace ardenfall {
namespace {

class FrameRateCounterTest : public ::testing::Test {
 protected:
  engine::World world;
  // Built from world, so it must stay declared after it.
  engine::HeadlessDriver driver{world};
};

TEST_F(FrameRateCounterTest, FramesEveryQuarterSecondReadFour) {
  auto& counter = world.createObject("counter").addComponent<FPSInfo>();
  EXPECT_EQ(FPSInfo::ins, &counter);
  EXPECT_EQ(world.time().targetFrameRate(), 60);
  EXPECT_EQ(FPSInfo::FPS(), 0.0f);
  driver.run(4, 0.25f);  // start frame and three more: under a second measured
  EXPECT_EQ(FPSInfo::FPS(), 0.0f);
  driver.run(1, 0.25f);  // the first full second
  EXPECT_FLOAT_EQ(FPSInfo::FPS(), 4.0f);
  driver.run(4, 0.25f);
  EXPECT_FLOAT_EQ(FPSInfo::FPS(), 4.0f);
}

TEST_F(FrameRateCounterTest, MeasuresRealTimeNotScaledTime) {
  world.createObject("counter").addComponent<FPSInfo>();
  world.time().setTimeScale(0.0f);  // a frozen online battle still counts frames
  driver.run(1, 0.1f);
  // After the unmeasured start frame, twenty frames of 0.05 s fill one second: 20 / 1.0 = 20.
  driver.run(20, 0.05f);
  EXPECT_FLOAT_EQ(FPSInfo::FPS(), 20.0f);
}

TEST_F(FrameRateCounterTest, LastCreatedCounterAnswersAndDestroyedOnesDoNot) {
  auto& a = world.createObject("a").addComponent<FPSInfo>();
  auto& b = world.createObject("b").addComponent<FPSInfo>();
  EXPECT_EQ(FPSInfo::ins, &b);
  world.destroyImmediate(b.gameObject());
  // Counter a is still alive but does not take over.
  EXPECT_EQ(FPSInfo::ins, nullptr);
  EXPECT_EQ(FPSInfo::FPS(), 0.0f);
  (void)a;
}

TEST(FrameRateLabel, StyleBySizeAndChannel) {
  EXPECT_EQ(FPSInfo::PrepareLabelStyle(true, false).fontSize, 20);
  EXPECT_EQ(FPSInfo::PrepareLabelStyle(false, true).fontSize, 50);
  const auto style = FPSInfo::PrepareLabelStyle(false, false);
  EXPECT_FALSE(style.background);
  EXPECT_TRUE(style.upperRight);
  EXPECT_EQ(style.rgba, 0xff0000ffu);
}

}  // namespace
}  // namespace ardenfall
