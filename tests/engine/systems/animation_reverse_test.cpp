// A simple clip played backwards and put at a chosen time: a panel slides in by playing its
// slide-out clip from the end at speed -1, and a paused world steps the clip by hand.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"

namespace engine {
namespace {

class ReverseLog : public Component {
public:
    std::vector<std::string> calls;
    void Mark(const std::string& text) { calls.push_back(text); }
};

class AnimationReverseTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimationComponents();
        ComponentRegistry::instance().add<ReverseLog>("ReverseLog").method("Mark", &ReverseLog::Mark);
        world.makeCurrent();
        panel = &world.createObject("Panel");
        panel->setActive(false);
        log = &panel->addComponent<ReverseLog>();
        animation = &panel->addComponent<Animation>();
        animation->playAutomatically = false;
        // x goes 0 -> 4 over the clip: 0 is in view, 4 slid away.
        animation->clips = {{"Slide", 1.0f, false, {{"", "position.x", {{0, 0}, {1, 4}}}},
                             {{0.0f, "Mark", "start"}, {0.5f, "Mark", "half"}, {1.0f, "Mark", "end"}}}};
        panel->setActive(true);
    }
    float X() const { return panel->transform().localPosition().x; }

    World world;
    Object* panel = nullptr;
    ReverseLog* log = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationReverseTest, PlayedBackwardsFromItsEndTheClipRunsToItsStartAndStops) {
    animation->speed = -1;
    ASSERT_TRUE(animation->PlayFrom(animation->length()));
    EXPECT_FLOAT_EQ(X(), 4.0f);  // sampled where it starts

    const struct {
        float x;
        bool playing;
        std::vector<std::string> events;
    } steps[] = {
        {3.0f, true, {"end"}},
        {2.0f, true, {"end", "half"}},
        {1.0f, true, {"end", "half"}},
        {0.0f, false, {"end", "half", "start"}},
        {0.0f, false, {"end", "half", "start"}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        world.step(0.25f);
        EXPECT_NEAR(X(), steps[i].x, 1e-4f) << "step " << i;
        EXPECT_EQ(animation->isPlaying(), steps[i].playing) << "step " << i;
        EXPECT_EQ(log->calls, steps[i].events) << "step " << i;
    }
}

TEST_F(AnimationReverseTest, ForwardPlaybackIsAsBefore) {
    animation->speed = 1;
    ASSERT_TRUE(animation->Play());
    for (int i = 0; i < 4; ++i) world.step(0.25f);
    EXPECT_NEAR(X(), 4.0f, 1e-4f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start", "half", "end"}));
}

TEST_F(AnimationReverseTest, ASetTimeIsHeldWithinTheClipAndSampledAtOnce) {
    ASSERT_TRUE(animation->Play());
    const struct {
        float time, x;
    } cases[] = {{0.5f, 2.0f}, {-3.0f, 0.0f}, {9.0f, 4.0f}, {0.25f, 1.0f}};
    for (const auto& c : cases) {
        animation->SetTime(c.time);
        EXPECT_NEAR(X(), c.x, 1e-4f) << c.time;
        EXPECT_NEAR(animation->normalizedTime(), c.x / 4.0f, 1e-4f) << c.time;
    }
    animation->SetNormalizedTime(0.75f);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
    // Nothing playing: nothing to move.
    animation->Stop();
    animation->SetTime(0.0f);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(animation->length(), 1.0f);
}

// With the world paused (a match runs on its own clock), a clip played backwards must stay
// where it was put until it is stepped by hand.
TEST_F(AnimationReverseTest, APausedWorldHoldsABackwardsClipUntilSteppedByHand) {
    world.time().setTimeScale(0.0f);
    animation->speed = -1;
    ASSERT_TRUE(animation->PlayFrom(animation->length()));
    for (int i = 0; i < 3; ++i) world.step(0.25f);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(X(), 4.0f, 1e-4f);

    animation->SetTime(animation->currentTime() - 0.5f);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    EXPECT_TRUE(animation->isPlaying());
}

}  // namespace
}  // namespace engine
