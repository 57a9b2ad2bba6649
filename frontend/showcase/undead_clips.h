#pragma once
// Showcase clips of the undead.
#include <string>
#include <vector>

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

// A giant rider casts and zombies rise around it. In REPEAT the rider casts again after the
// wait without re-placing anyone: the zombies stay up and rise once more.
class TulGiantSpawnZombie : public DemoAnimation {
public:
    platform::SkeletonRenderer* TulGiant = nullptr;
    std::vector<platform::SkeletonRenderer*> zombies;
    std::vector<engine::Object*> DirtRises;
    // Scene data: the zombies' and the dirt bursts' paths below the clip object.
    std::vector<std::string> zombiePaths, dirtPaths;

    // At least this many seconds after the cast, the clip closes or casts again.
    static constexpr float kWait = 5.0f;

    TulGiantSpawnZombie() = default;
    TulGiantSpawnZombie(const TulGiantSpawnZombie& o)
        : DemoAnimation(o), TulGiant(o.TulGiant), zombiePaths(o.zombiePaths), dirtPaths(o.dirtPaths) {}

    void Init() override;
    void WaitSummon();
    void Summon();
    void WaitEnd();

    void onEnable() override;
    void start() override;

    static void registerComponent();

private:
    void FindActors();
    bool subscribed_ = false;
};

void RegisterUndeadClips();

}  // namespace ardenfall
