#pragma once
// Small animation components of templates and scenes: a relay from animation events to
// a serialised action, replays of an animation at random intervals, a sunset sky that
// slides its texture, and a pose setter that freezes a skeleton at a chosen moment of an
// animation with chosen equipment.
#include <string>

#include "engine/core/action_event.h"
#include "engine/core/component.h"
#include "engine/render/fwd.h"
#include "platform/skeleton/fwd.h"

namespace ardenfall {

// Animation events of the object's animations call InvokeAnimationAction.
class AnimationAction : public engine::Component {
public:
    using ActionEvent = engine::ActionEvent;
    std::string name;
    ActionEvent actionEvent;

    void InvokeAnimationAction();
};

// Replays the object's simple animation after a constant plus a random wait, again and again.
class AnimationTimeOffsetForAnimations : public engine::Component {
public:
    float randomPeriodToWaitFor = 0.0f;
    float constantPeriodToWaitFor = 0.0f;

    void onEnable() override;
    void SetAnimation();

private:
    void scheduleNext();
};

// The same with the object's animator and a named state.
class AnimationTimeOffset : public engine::Component {
public:
    std::string animation;
    float randomPeriodToWaitFor = 0.0f;
    float constantPeriodToWaitFor = 0.0f;

    void onEnable() override;
    void SetAnimation();

private:
    void scheduleNext();
};

// A sky texture sliding from its initial offset and height to its goal over a length of
// match-clock time.
class SunSetAnimator : public engine::Component {
public:
    float animationLengthInSeconds = 0.0f;
    float goalOffsetY = 0.0f;
    float goalYScale = 0.0f;
    float initialOffsetY = 0.0f;
    float initialYScale = 0.0f;
    engine::Renderer* material = nullptr;  // the renderer whose own material slides
    float timePassed = 0.0f;

    static constexpr const char* kMainTexScale = "_MainTex_Scale";

    void start() override;
    void update() override;
};

// A skeletal pose at a point of an animation (what the mission-map pop-ins drive).
class AnimationPoseAnimator {
public:
    virtual ~AnimationPoseAnimator() = default;
    virtual void SetAnimationPosition(float t) = 0;
    virtual float GetGoalAnimationTime() = 0;
};

class AnimationPoseSetter : public engine::Component, public AnimationPoseAnimator {
public:
    std::string slot_helm;
    std::string slot_weapon;
    std::string slot_quiver;
    std::string slot_bag;
    std::string slot_arrow;
    std::string animationToPlay;
    float animationTime = 0.0f;  // fraction of the animation's duration
    float _animationTimeToShow = 0.0f;
    platform::SkeletonRenderer* skeletonAnimation = nullptr;

    void start() override;
    void update() override;
    void Setup();
    void SetAnimationPosition(float t) override;
    float GetGoalAnimationTime() override { return animationTime; }
    virtual void SetSlot(platform::SkeletonRenderer& skeleton, const std::string& slot, const std::string& attachment);
};

}  // namespace ardenfall
