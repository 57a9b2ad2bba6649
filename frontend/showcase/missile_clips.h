#pragma once
// Showcase clips in which a shooter sends a missile across the stage at a zazevovaro. The
// clip flies the missile itself, with a velocity and a gravity, from the shooter's hit.
#include <array>
#include <string>
#include <vector>

#include "frontend/showcase/scripted_clip.h"

namespace engine {
class Object;
}

namespace ardenfall {

// An archer shoots a zazevovaro twice: the first arrow hits its back, the second its head.
class ArcherShot : public ScriptedClip {
public:
    clip::Figure* archer = nullptr;
    clip::Figure* sword = nullptr;
    engine::Object* arrow = nullptr;
    engine::Vec3 arrowR;
    engine::Object* arrowPosition = nullptr;
    float aim = 0;
    bool isDown = true;

    ArcherShot() = default;
    ArcherShot(const ArcherShot& o)
        : ScriptedClip(o), archer(o.archer), sword(o.sword), arrow(o.arrow), arrowPosition(o.arrowPosition), aim(o.aim),
          isDown(o.isDown) {}

    void update() override;
    static void registerComponent();

    virtual void SpawnArrow();
    virtual void WaitColider();
    virtual void WaitArcher();
    virtual void WatiSwordDead();

protected:
    std::vector<clip::Figure*> Figures() override { return {archer, sword}; }
    void FirstStart() override;
    void Begin() override;
    // The arrow's fall per second, doubled as the flight has always had it.
    virtual float Gravity() const { return 20 * scale; }
    virtual float AimNow() const { return attackTimes != 0 ? 10.0f : 6.0f; }
    // The arrow flies by its velocity and points along it.
    void Fly();
    void Draw(int track = 0);
    const char* deathAnimation_ = "Death-Headshot";
};

// A flying noktaris shoots a zazevovaro twice from above.
class NoktarisShot : public ArcherShot {
public:
    clip::Figure* noktaris = nullptr;
    engine::Object* shadow = nullptr;
    float firstAim = -12;
    float secendAim = -6;
    float initpos = 3;
    float noktarisHigh = 2;

    NoktarisShot() = default;
    NoktarisShot(const NoktarisShot& o)
        : ArcherShot(o), noktaris(o.noktaris), shadow(o.shadow), firstAim(o.firstAim), secendAim(o.secendAim),
          initpos(o.initpos), noktarisHigh(o.noktarisHigh) {}

    static void registerComponent();
    void WaitArcher() override;  // the second draw, on the bow's own track

protected:
    std::vector<clip::Figure*> Figures() override { return {noktaris, sword}; }
    void FirstStart() override;
    void Begin() override;
    float AimNow() const override { return attackTimes != 0 ? secendAim : firstAim; }
};

// An ashen giant throws two rocks: the first knocks the zazevovaro's head, the second kills it.
class AshenGiantShot : public ArcherShot {
public:
    engine::Object* effect = nullptr;

    AshenGiantShot() = default;
    AshenGiantShot(const AshenGiantShot& o) : ArcherShot(o), effect(o.effect) {}

    static void registerComponent();
    void SpawnArrow() override;
    void WaitColider() override;
    void WaitArcher() override;

protected:
    void Begin() override;
    float Gravity() const override { return 8 * scale; }
};

// An archer shoots at a vesparo, which parries; the arrow flies back spinning and falls.
// Twice per showing outside REPEAT, endlessly in it.
class VesparoParry : public ScriptedClip {
public:
    clip::Figure* archer = nullptr;
    clip::Figure* shadow = nullptr;
    engine::Object* arrowPosition = nullptr;
    engine::Object* arrow = nullptr;
    engine::Vec3 arrowR;
    float aim = 0;
    bool isDown = true;
    bool arrowParry = false;
    float angle = 0;
    float shouldaim = 10;
    float initpos = 3;
    bool waitInit = false;
    float waitInitTime = 0;

    // At least this many seconds after the parried arrow lands, the clip shows again or ends.
    static constexpr float kWait = 1.5f;

    VesparoParry() = default;
    VesparoParry(const VesparoParry& o)
        : ScriptedClip(o), archer(o.archer), shadow(o.shadow), arrowPosition(o.arrowPosition), arrow(o.arrow), aim(o.aim),
          isDown(o.isDown), shouldaim(o.shouldaim), initpos(o.initpos) {}

    void update() override;
    static void registerComponent();

    void SpawnArrow();
    void WaitParry();
    void WaitColider();

protected:
    std::vector<clip::Figure*> Figures() override { return {archer, shadow}; }
    void FirstStart() override;
    void Begin() override;
};

// Up to five archers shoot one zazevovaro; falling arrows home in on it and the arrow that
// completes the volley kills it.
class ZozodoShot : public ScriptedClip {
public:
    static constexpr std::size_t kMaxArchers = 5;

    std::vector<clip::Figure*> archers;
    clip::Figure* sword = nullptr;
    std::vector<engine::Object*> arrows;
    std::array<engine::Vec3, kMaxArchers> arrowRs{};
    engine::Object* arrowPosition = nullptr;
    float aim = 0;
    std::array<bool, kMaxArchers> isDown{};
    // Scene data: the archers' and their arrows' paths below the clip object.
    std::vector<std::string> archerPaths, arrowPaths;

    ZozodoShot() = default;
    ZozodoShot(const ZozodoShot& o)
        : ScriptedClip(o), sword(o.sword), arrowPosition(o.arrowPosition), aim(o.aim), archerPaths(o.archerPaths),
          arrowPaths(o.arrowPaths) {}

    void update() override;
    static void registerComponent();

    void SpawnArrow(std::size_t i);
    void WaitColider();
    void WatiSwordDead();
    // The archers that shoot: at most five, and only those with an arrow of their own.
    std::size_t Count() const;

protected:
    std::vector<clip::Figure*> Figures() override;
    void FirstStart() override;
    void Begin() override;

private:
    void FindActors();
};

void RegisterMissileClips();

}  // namespace ardenfall
