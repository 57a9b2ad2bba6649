#pragma once
// A shot that can stick in a body: bow arrows, thrown spears, missiles, stones and volley
// arrows. Pooled: the shooter takes one from the effect pool, sets damage, team and launch
// height, places it and calls Init. The kinds layer gives the flight and hit rules (an arrow
// kind deriving from this); the core keeps the data the match loop, snapshots and counters use.
#include <cstdint>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "battle/core/projectiles/projectiles.h"
#include "engine/core/fwd.h"
#include "engine/core/vec3.h"

namespace engine {
class Rigidbody2D;
class Collider2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace ardenfall {

// The effect an arrow carries; every shooter launches with NONE.
enum class ArrowType { VOLTAIC = 0, POISON = 1, FIRE = 2, COOL = 3, VAMP = 4, NONE = 5 };

struct ArrowTypeByEffect {
    ArrowType type = ArrowType::NONE;
    engine::Object* effect = nullptr;
};

class Arrow : public Projectiles {
public:
    static constexpr float DAMAGE_REDUCTION_TO_STATUE = 0.3f;
    static constexpr float DAMAGE_REDUCTION_TO_MASSIVE = 0.66f;
    static constexpr std::int32_t DAMAGE_REDUCTION_TO_STATUE_Q12 = 1228;
    static constexpr std::int32_t DAMAGE_REDUCTION_TO_MASSIVE_Q12 = 2703;

    // Shots fired in the running battle.
    static std::int32_t& shot() { return Battle::Current().arrowsShot; }

    float launchY = 0.0f;
    float damage = 0.0f;
    Team* team = nullptr;
    bool hasStopped = false;
    Unit* inflictor = nullptr;
    float projectileSpeed = 15.0f;
    bool hasEffect = false;
    engine::Object* ArrowEffect = nullptr;
    bool canApplyDamageToBack = true;
    engine::Vec3 originalScale{0.0f, 0.0f, 0.0f};
    bool doesStickIn = true;
    bool causesHeadShotAnimation = true;
    std::int32_t poisonAmount = 0;
    bool hasReducedDamageToStatue = false;
    engine::Object* inFlightArrow = nullptr;
    std::vector<engine::Object*> inGroundArrows;
    float _timePassedWhileWaitingToFadeOut = 0.0f;
    float _timePassedWhileFadingOut = 0.0f;
    bool isFadingOut = false;
    float _timeToWaitUntilFadesOut = 0.3f;
    float fadeOutOver = 1.0f;
    engine::Object* trail = nullptr;
    engine::Object* trail2 = nullptr;
    bool isRebouned = false;
    // The head box of the match hit test: an object at the tip, sized here.
    engine::Object* arrowHead = nullptr;
    float arrowHeadWidth = 0.1f;
    float arrowHeadHeight = 0.1f;
    bool shouldTeather = false;
    engine::Object* markEffects = nullptr;
    bool shouldMark = false;
    std::int32_t useCount = 0;
    AnalogPhysics* analogPhysics = nullptr;
    bool ShouldCollide = true;
    std::vector<ArrowTypeByEffect> arrowTypeByEffects;
    bool markEnemy = false;
    bool isShouldStopWhileTrigger = false;
    Unit* damageUnit = nullptr;
    std::int32_t id = 0;
    float trailTime = 0.0f;
    std::int32_t trailindex = 1;
    // Q12 x at the last match step that ran the unit test; kept across launches.
    std::int32_t lastGoToPhysX = 0;
    float reboundY = 0.0f;
    float reboundDic = 1.0f;
    engine::Rigidbody2D* rigidbody2d = nullptr;
    engine::Collider2D* collider2D = nullptr;

    // Arrows enabled in the running battle, all sides together. Per battle, not per process:
    // battles run side by side must not change each other's match state.
    static std::int32_t& NumArrowsActive() { return Battle::Current().arrowsEnabled; }

    bool HasStopped() const { return hasStopped; }
    Unit* Inflictor() const { return inflictor; }
    bool ShouldTeather() const { return shouldTeather; }
    bool ShouldMark() const { return shouldMark; }
    engine::Vec3 Position() const;

    // Launch. The core only does the bookkeeping every arrow shares (counters and lists); the
    // arrow kind adds flight.
    virtual void Init(engine::Vec3 arrowVector, float drawPower, Unit* shooter, ArrowType arrowType, bool mark);
    // Match hit through a box or anchor; true when the hit was taken (the arrow stopped or
    // turned back).
    virtual bool OnTriggerEnterBox2D(Unit* unit, bool isHead, engine::Object* touched) { return false; }
    virtual void Rebound() {}
    // Takes the arrow out of play: one active arrow less, its object deactivated and
    // unparented, its delayed calls cancelled, off its side's arrow list.
    virtual void SetInActive();

    void onEnable() override;
    void onDisable() override;

private:
    // The battle that counted this arrow as enabled; a copy (a pooled clone) starts uncounted.
    struct CountedIn {
        Battle* battle = nullptr;
        CountedIn() = default;
        CountedIn(const CountedIn&) {}
        CountedIn& operator=(const CountedIn&) { return *this; }
    };
    CountedIn enabledIn_;
};

}  // namespace ardenfall
