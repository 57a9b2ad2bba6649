#pragma once
// Decorations of the saga map that appear as they come into view and vanish once well out
// of it. The bands differ on purpose: a decoration pops up only well inside the screen
// (0.1 .. 0.9 of the way down) and down only far outside it (−0.5 or 1.5), so that one near
// an edge does not flicker while the map scrolls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Animator;
class Renderer;
}  // namespace engine

namespace ardenfall {

class MissionsScroll;
class MissionCard;

// An object by its path from the top of `from`'s hierarchy (the top's own name may lead).
engine::Object* FindInScene(const engine::Component& from, std::string_view path);

// A figure frozen at a point of an animation (the giant's and the zombie's pose setters).
class SkeletalAnimationPoseAnimator {
public:
    virtual ~SkeletalAnimationPoseAnimator() = default;
    virtual void SetAnimationPosition(float t) = 0;
    virtual float GetGoalAnimationTime() const = 0;
};

// What a pop-in does at a ratio, given whether it is up: +1 pop up, -1 pop down, 0 stay.
constexpr int PopinStep(bool isPoppedUp, float ratio) {
    if (isPoppedUp) return ratio <= -0.5f || ratio >= 1.5f ? -1 : 0;
    return ratio > 0.1f && ratio < 0.9f ? 1 : 0;
}

class PopinOnMissionsMap : public engine::Component {
public:
    bool isPoppedUp = false;
    MissionsScroll* missionsScroll = nullptr;
    std::vector<engine::Renderer*> renderers;
    std::vector<engine::Animator*> animators;
    bool isUnlocked = true;

    virtual void Popup();
    virtual void Popdown();
    void awake() override;
    void start() override;
    void update() override;
    static void registerComponent();

protected:
    void BaseFrame();
};

class PopinSkeletalAnimation : public PopinOnMissionsMap {
public:
    SkeletalAnimationPoseAnimator* skeletalAnimationPoseAnimator = nullptr;
    float animateBeforeOffset = 0.2f;
    float timeToAnimatorOver = 0.5f;
    float t = 0;
    bool shouldAnimate = false;
    float startAnimationTime = 0, endAnimationTime = 0;

    // The circular ease-out of the play to the goal, for x in [0, 1].
    static float Ease(float x);

    void Popup() override;
    void Popdown() override;
    void awake() override;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    struct SetterPose;
    std::unique_ptr<SkeletalAnimationPoseAnimator> adapter_;
};

class PopInWithDistanceToCamera : public PopinOnMissionsMap {
public:
    engine::Animator* animator = nullptr;
    std::vector<std::string> animations;
    std::string popupAnimation, hideAnimation;
    std::vector<MissionCard*> onlyIfTheseMissionsHaveBeenCompleted;
    // Scene data: the listed cards as object paths ("" for a card found by its number).
    std::vector<std::string> missionCardPaths;
    std::vector<std::int32_t> onlycompletedidx;
    // Seconds after the start at which a decoration waiting for the crown opens.
    static constexpr float kCrownDelay = 3.0f;

    void DelayedUnlock() { isUnlocked = true; }
    void Popup() override;
    void Popdown() override;
    void start() override;
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
