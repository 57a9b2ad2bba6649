#pragma once
// Behaviours that bring still figures of menus, maps and backdrops to life: a start offset,
// a weighted choice of idle animations, a figure that moves while the game is paused, fixed
// attachments, frozen poses, glows, spins and a still at a random frame.
// They draw from a generator of their own, never the world's: a figure idling behind a
// battle must not change what the battle rolls.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace engine {
class Renderer;
}
namespace engine::ui {
class Graphic;
}
namespace platform {
class SkeletonRenderer;
}

namespace ardenfall {

// The menus' own random source; tests seed it.
engine::Random& AmbientRandom();

class SkeletalAnimationOffset : public engine::Component {
public:
    float offset = 0;
    void start() override;
};

class SkeletalAnimationRandomator : public engine::Component {
public:
    struct WeightedAnimation {
        std::string animation;
        float weight = 0;
    };
    std::vector<WeightedAnimation> animations;
    platform::SkeletonRenderer* skeletonAnimation = nullptr;
    float total = 0;
    // Scene data: the entries as parallel columns.
    std::vector<std::string> animationNames;
    std::vector<float> weights;

    // The entry a roll r in [0, 1] picks: the first whose running sum exceeds r × total, or -1.
    std::int32_t Pick(float r) const;
    // One completion of the figure's animation.
    void OnComplete();

    void start() override;
    void onDestroy() override;

private:
    bool subscribed_ = false;
};

class SkeletalAnimatorWhenGamePaused : public engine::Component {
public:
    platform::SkeletonRenderer* skeletonAnimation = nullptr;
    void start() override;
    void update() override;
};

class SkeletalSlots : public engine::Component {
public:
    struct SlotSettings {
        std::string slot, attachment;
    };
    std::vector<SlotSettings> skeletalSlots;
    std::vector<std::string> slots, attachments;  // scene data, parallel columns
    void start() override;
};

// Freezes its figure at a fraction of an animation. The giant's and the zombie's are twins.
class SkeletalAnimationPoseSetter : public engine::Component {
public:
    std::string animationToPlay;
    float animationTime = 0;
    platform::SkeletonRenderer* skeletonAnimation = nullptr;
    float _animationTimeToShow = 0;

    void Setup();
    void SetAnimationPosition(float t);
    float GetGoalAnimationTime() const { return animationTime; }
    // Whether the main camera's view holds the figure's object now (a figure first drawn
    // after its start has no drawn frame yet, so the last frame's culling cannot tell).
    bool FigureInView() const;

    void start() override;
};
class GiantSkeletalAnimationPoseSetter : public SkeletalAnimationPoseSetter {};
class ZombieSkeletalAnimationPoseSetter : public SkeletalAnimationPoseSetter {};

// A two-state flicker: brighten to maxOpacity, then dim towards minOpacity while a random
// wait runs down.
class RandomGlow : public engine::Component {
public:
    float minOpacity = 0, maxOpacity = 1;
    float maxTimeBetween = 4;
    float elapsedTime = 0;
    float glowSpeed = 1;
    std::int32_t state = 1;

    // One frame of dt seconds on the colour's alpha; false when there is nothing to glow.
    void Step(float dt);

    void start() override;
    void update() override;

protected:
    virtual float* alpha() = 0;
};

class RandomGlowForImage : public RandomGlow {
public:
    std::string target;  // the image on the object's canvas
    engine::ui::Graphic* glow = nullptr;
    void start() override;

protected:
    float* alpha() override;
};

class RandomGlowForSprite : public RandomGlow {
public:
    engine::Renderer* glow = nullptr;
    void start() override;

protected:
    float* alpha() override;
};

class SimpleSpinRandomized : public engine::Component {
public:
    float minSpeed = 0, maxSpeed = 0;
    bool constantlyRandom = false;
    bool randomizeDirectionOnStart = false;
    float speed = 0;
    std::int32_t percentChanceOfRandom = 10;
    void start() override;
    void update() override;
};

class GotoRandomAndStop : public engine::Component {
public:
    void start() override;
};

void RegisterAmbientMotion();

}  // namespace ardenfall
