// Floating texts and the reusable tip: how they grow or rise, fade and go, in scaled time.
#include "services/fly_text.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"

using namespace ardenfall;

namespace {

// Frames of `dt` until `seconds` have passed.
void Frames(engine::World& world, float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds; t += dt) world.step(dt);
}

class FlyTexts : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world.makeCurrent();
        canvasObject = &engine::Object::create("FlyTextCanvas");
        canvas = &canvasObject->addComponent<engine::ui::CanvasComponent>();
        parent = &canvas->canvas().add<engine::ui::Widget>("Anchor");
    }
    void TearDown() override { engine::ResetAll(); }
    engine::World world;
    engine::Object* canvasObject = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;
    engine::ui::Widget* parent = nullptr;
};

// Mode 1 grows from 0.4 to full size in about 0.6 s while both opacities rise, and goes after 2 s.
TEST_F(FlyTexts, GrowAndFadeInThenGoAfterTwoSeconds) {
    FlyText* fly = GPerfabTools::AddFlyText(parent, "\u8d2d\u4e70\u9053\u5177\u5df2\u6210\u529f", 1);
    ASSERT_NE(fly, nullptr);
    world.step(1.0f / 60.0f);
    ASSERT_NE(parent->find("flygo"), nullptr);
    EXPECT_EQ(fly->t->text, "\u8d2d\u4e70\u9053\u5177\u5df2\u6210\u529f");
    EXPECT_NEAR(fly->rootbg->rect.localScale.x, 0.4f + 1.0f / 60.0f, 1e-4);
    Frames(world, 0.7f);
    EXPECT_GE(fly->rootbg->rect.localScale.x, 1.0f);
    EXPECT_LT(fly->rootbg->rect.localScale.x, 1.05f);
    EXPECT_NEAR(fly->t->color.a, 0.8f, 0.05f) << "the text's opacity rose by as much as the scale";
    const float grown = fly->rootbg->rect.localScale.x;
    Frames(world, 0.5f);
    EXPECT_EQ(fly->rootbg->rect.localScale.x, grown) << "full size: it stops growing";
    Frames(world, 0.9f);
    EXPECT_EQ(parent->find("flygo"), nullptr) << "gone 2 s after it appeared";
    EXPECT_EQ(engine::Object::find("flygo"), nullptr);
}

// Mode 0 rises one unit a second while its text fades; with time stopped it waits.
TEST_F(FlyTexts, RiseAndFadeFollowTheScaledTime) {
    FlyText* fly = GPerfabTools::AddFlyText(parent, "tip", 0);
    world.step(1.0f / 60.0f);
    const float y0 = fly->rootbg->rect.anchoredPosition.y;
    world.time().setTimeScale(0.0f);
    Frames(world, 1.0f);
    EXPECT_EQ(fly->rootbg->rect.anchoredPosition.y, y0);
    world.time().setTimeScale(1.0f);
    Frames(world, 0.5f);
    EXPECT_NEAR(fly->rootbg->rect.anchoredPosition.y - y0, 0.5f, 0.05f);
    EXPECT_NEAR(fly->t->color.a, fly->fadeTimer, 1e-5);
    Frames(world, 0.7f);
    EXPECT_EQ(parent->find("flygo"), nullptr);
}

// The reusable tip hides when its time is over and starts again, with its new text, when enabled.
TEST_F(FlyTexts, TheReusableTipHidesAndStartsAgain) {
    engine::Object& holder = engine::Object::create("ShareTip");
    auto& bg = parent->add<engine::ui::Image>("TipBg");
    auto& text = bg.add<engine::ui::Text>("Text");
    holder.setActive(false);
    auto& tip = holder.addComponent<TipManager>();
    tip.rootbg = &bg;
    tip.t = &text;
    tip.maxfadeTimer = 0.5f;
    tip.mode = 0;
    tip.content = "first";
    holder.setActive(true);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(text.text, "first");
    Frames(world, 0.6f);
    EXPECT_FALSE(bg.active);
    EXPECT_NE(parent->find("TipBg"), nullptr) << "hidden, not destroyed";
    holder.setActive(false);
    tip.content = "second";
    bg.active = true;
    holder.setActive(true);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(text.text, "second");
    EXPECT_TRUE(bg.active);
    EXPECT_GT(tip.fadeTimer, 0.4f);
}

TEST(FlyTextParent, NoParentShowsNothing) { EXPECT_EQ(GPerfabTools::AddFlyText(nullptr, "x", 1), nullptr); }

}  // namespace
