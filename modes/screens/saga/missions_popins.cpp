/*
 * Shows and hides decorations of the saga map according to how far down the screen their ground
 * point lies. Each frame BaseFrame asks MissionsScroll for that ratio, lets PopinStep decide and
 * calls the virtual Popup or Popdown, so the derived classes change what appearing means and keep
 * the same bands. One of them plays a frozen figure to its goal pose; another switches renderers,
 * plays animations and can stay locked until listed missions are completed. The isPoppedUp flag
 * belongs to BaseFrame alone, and a direct call of Popup or Popdown does not change it.
 */
#include "modes/screens/saga/missions_popins.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/renderer.h"
#include "frontend/ambient_motion.h"
#include "modes/screens/saga/missions_scroll.h"
#include "modes/saga/missions_controller.h"
#include "modes/screens/saga/saga_menu.h"

namespace ardenfall {

engine::Object* FindInScene(const engine::Component& from, std::string_view path) {
    if (path.empty()) return nullptr;
    engine::Transform& root = from.transform().root();
    const std::string& rootName = root.gameObject().name();
    if (path == rootName) return &root.gameObject();
    // The slash check keeps a longer name that merely begins like the root's from being cut. Under
    // a root named "Map", "Map/Cards" becomes "Cards", while "Mapper/Cards" is searched for as it
    // stands. The size test comes first so that the index stays inside the path.
    if (path.size() > rootName.size() && path.substr(0, rootName.size()) == rootName && path[rootName.size()] == '/')
        path.remove_prefix(rootName.size() + 1);
    engine::Transform* t = root.find(path);
    return t ? &t->gameObject() : nullptr;
}

// --- base

void PopinOnMissionsMap::awake() {
    // Read once, so the MissionsScroll must have run its own awake before this; with a null
    // pointer BaseFrame does nothing.
    missionsScroll = MissionsScroll::instance;
    renderers = gameObject().getComponentsInChildren<engine::Renderer>(true);
    animators = gameObject().getComponentsInChildren<engine::Animator>(true);
}

// Starts hidden, to match isPoppedUp being false.
void PopinOnMissionsMap::start() { Popdown(); }

void PopinOnMissionsMap::BaseFrame() {
    // A locked decoration keeps the state it is in; locking does not take down one that is already
    // up.
    if (!isUnlocked || !missionsScroll) return;
    const float r = missionsScroll->GetRatioOfWorldZUpScreen(transform().position().z);
    // The answer depends on the current state. A hidden decoration at 0.5 pops up, stays up at 1.2
    // and goes down at 1.5; on the way back it stays hidden at 1.0 and returns below 0.9.
    switch (PopinStep(isPoppedUp, r)) {
        case -1:
            Popdown();
            isPoppedUp = false;
            break;
        case 1:
            Popup();
            isPoppedUp = true;
            break;
        default: break;
    }
}

void PopinOnMissionsMap::update() { BaseFrame(); }

void PopinOnMissionsMap::Popup() {
    for (engine::Renderer* r : renderers) r->setEnabled(true);
}

void PopinOnMissionsMap::Popdown() {
    for (engine::Renderer* r : renderers) r->setEnabled(false);
}

void PopinOnMissionsMap::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<PopinOnMissionsMap>("PopinOnMissionsMap")
        .field("isUnlocked", &PopinOnMissionsMap::isUnlocked);
}

// --- a pose played to its goal

struct PopinSkeletalAnimation::SetterPose : SkeletalAnimationPoseAnimator {
    explicit SetterPose(SkeletalAnimationPoseSetter& s) : setter(s) {}
    void SetAnimationPosition(float time) override { setter.SetAnimationPosition(time); }
    float GetGoalAnimationTime() const override { return setter.GetGoalAnimationTime(); }
    SkeletalAnimationPoseSetter& setter;
};

float PopinSkeletalAnimation::Ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    // A quarter circle, fast at first and flat at the end: 0 gives 0, 0.5 gives about 0.87 and 1
    // gives 1. The clamp keeps the root's argument from going negative.
    return std::sqrt(1.0f - (x - 1.0f) * (x - 1.0f));
}

void PopinSkeletalAnimation::awake() {
    PopinOnMissionsMap::awake();
    // A pose animator on the object wins; a setter is wrapped only when there is none. The raw
    // pointer may therefore point into adapter_, which owns the wrapper.
    skeletalAnimationPoseAnimator = getComponent<SkeletalAnimationPoseAnimator>();
    if (!skeletalAnimationPoseAnimator) {
        // The menus' pose setters freeze the giant and the zombie figures.
        if (auto* setter = getComponent<SkeletalAnimationPoseSetter>()) {
            adapter_ = std::make_unique<SetterPose>(*setter);
            skeletalAnimationPoseAnimator = adapter_.get();
        }
    }
}

void PopinSkeletalAnimation::start() {
    if (!skeletalAnimationPoseAnimator) return;
    const float goal = skeletalAnimationPoseAnimator->GetGoalAnimationTime();
    // The play begins animateBeforeOffset before the goal but never before time 0: a goal of 1.0
    // with an offset of 0.2 starts at 0.8, a goal of 0.1 starts at 0.
    startAnimationTime = std::max(goal - animateBeforeOffset, 0.0f);
    endAnimationTime = goal;
}

void PopinSkeletalAnimation::update() {
    // Runs first, so a Popup or Popdown decided in this frame already counts below.
    BaseFrame();
    if (!shouldAnimate) {
        if (skeletalAnimationPoseAnimator) skeletalAnimationPoseAnimator->SetAnimationPosition(startAnimationTime);
        return;
    }
    // Half way through the default 0.5 seconds the ratio is about 0.87, so a play from 0.8 to 1.0
    // stands near 0.97. The test for a positive duration avoids a division by zero.
    const float ratio = Ease(timeToAnimatorOver > 0 ? t / timeToAnimatorOver : 1.0f);
    if (ratio > 0 && ratio < 1) {
        if (!skeletalAnimationPoseAnimator) return;
        skeletalAnimationPoseAnimator->SetAnimationPosition(startAnimationTime +
                                                            ratio * (endAnimationTime - startAnimationTime));
    }
    t += world().time().deltaTime();
}

// Unlike the base class, this one leaves the renderers alone: the figure stays visible and only
// its pose changes.
void PopinSkeletalAnimation::Popup() {
    t = 0;
    shouldAnimate = true;
}

void PopinSkeletalAnimation::Popdown() {
    if (skeletalAnimationPoseAnimator) skeletalAnimationPoseAnimator->SetAnimationPosition(startAnimationTime);
    shouldAnimate = false;
}

void PopinSkeletalAnimation::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<PopinSkeletalAnimation>("PopinSkeletalAnimation")
        .field("isUnlocked", &PopinSkeletalAnimation::isUnlocked)
        .field("animateBeforeOffset", &PopinSkeletalAnimation::animateBeforeOffset)
        .field("timeToAnimatorOver", &PopinSkeletalAnimation::timeToAnimatorOver);
}

// --- a decoration that can wait for missions

void PopInWithDistanceToCamera::start() {
    animator = getComponent<engine::Animator>();
    if (animator) animator->SetBool("random", AmbientRandom().range(0, 2) == 1);
    // A popup animation named in the scene data is kept; a random one is drawn only when none is
    // named.
    if (popupAnimation.empty() && !animations.empty())
        popupAnimation =
            animations[static_cast<std::size_t>(AmbientRandom().range(0, static_cast<int>(animations.size())))];
    // Open by default; the checks below can only lock it.
    isUnlocked = true;

    auto& listed = onlyIfTheseMissionsHaveBeenCompleted;
    if (listed.empty())
        for (const std::string& path : missionCardPaths) {
            engine::Object* o = FindInScene(*this, path);
            // A path without a card still takes a slot, so that the slots keep matching the
            // entries of onlycompletedidx.
            listed.push_back(o ? o->getComponent<MissionCard>() : nullptr);
        }
    // An empty first slot means that the cards are to be found by number. With numbers {4, 7} the
    // list grows to two slots, and the card of level 7 goes into the second, whatever order the
    // cards come in.
    if (!onlycompletedidx.empty() && !listed.empty() && listed.front() == nullptr) {
        if (listed.size() < onlycompletedidx.size()) listed.resize(onlycompletedidx.size(), nullptr);
        std::size_t stored = 0;
        for (MissionCard* card : MissionCard::All()) {
            for (std::size_t k = 0; k < onlycompletedidx.size(); ++k) {
                if (card->lvl != onlycompletedidx[k]) continue;
                listed[k] = card;
                ++stored;
            }
            if (stored >= onlycompletedidx.size()) break;
        }
    }
    if (!listed.empty()) {
        bool justWon = false;
        const MissionsController& missions = MissionsController::Instance();
        const std::int32_t crown = missions.LevelLastCompletedWithAnUnlockedCrown();
        for (MissionCard* card : listed) {
            // A slot that found no card sets no condition.
            if (!card) continue;
            if (!missions.GetMissionCompletion(card->lvl).HasBeenCompleted) isUnlocked = false;
            if (crown >= 0 && card->lvl == crown) justWon = true;
        }
        // The delay applies only when every listed mission is done and one of them has just won
        // its crown. If another is still open, the decoration stays locked and no timer starts.
        if (justWon && isUnlocked) {
            // Opens with the menu's crown animation of the mission just won.
            isUnlocked = false;
            invoke([this] { DelayedUnlock(); }, kCrownDelay, "DelayedUnlock");
        }
    }
    // Hides first, then runs one update at once, so an unlocked decoration already in view appears
    // without waiting for the next frame.
    Popdown();
    update();
}

void PopInWithDistanceToCamera::update() { BaseFrame(); }

void PopInWithDistanceToCamera::Popup() {
    for (engine::Renderer* r : renderers) r->setEnabled(true);
    if (animator) {
        animator->setEnabled(true);
        if (!popupAnimation.empty()) animator->Play(popupAnimation);
    }
}

void PopInWithDistanceToCamera::Popdown() {
    if (animator && !hideAnimation.empty()) animator->Play(hideAnimation);
    for (engine::Renderer* r : renderers) r->setEnabled(false);
}

void PopInWithDistanceToCamera::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<PopInWithDistanceToCamera>("PopInWithDistanceToCamera")
        .field("animations", &PopInWithDistanceToCamera::animations)
        .field("popupAnimation", &PopInWithDistanceToCamera::popupAnimation)
        .field("hideAnimation", &PopInWithDistanceToCamera::hideAnimation)
        .field("onlyIfTheseMissionsHaveBeenCompleted", &PopInWithDistanceToCamera::missionCardPaths)
        .field("onlycompletedidx", &PopInWithDistanceToCamera::onlycompletedidx);
}

}  // namespace ardenfall
