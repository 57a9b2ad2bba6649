#pragma once
// Showcase clips of the undead.
#include "frontend/showcase/demo_animation.h"

namespace engine {
class Object;
}

namespace ardenfall {

// A zombie rises from the ground in a burst of dirt, stands, and after the closing wait
// rises again (or hands back to the player).
class ZombieRiser : public DemoAnimation {
public:
    platform::SkeletonRenderer* zombie = nullptr;
    engine::Object* effect = nullptr;

    // More than this many seconds after the rising, the clip closes.
    static constexpr float kClosingWait = 5.0f;

    ZombieRiser() = default;
    ZombieRiser(const ZombieRiser& o) : DemoAnimation(o), zombie(o.zombie), effect(o.effect) {}

    void Init() override;
    void WaitInit() override;

    static void registerComponent();
};

void RegisterUndeadClips();

}  // namespace ardenfall
