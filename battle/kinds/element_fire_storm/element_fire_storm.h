#pragma once
// The fire-storm dragon, the advanced elemental a fire and an air elemental merge into. Two
// abilities on 10 s cooldowns: the breath (five pulses of fire at one spot 5 units ahead, over
// 2 s) and the storm (a stunning blast 1 s after the cast and a wide one 2 s later). It cannot
// be stunned and does not turn while either plays.
//
// Offline the release comes from an engine delayed call and the pulses and blasts are routines
// of the dragon (they stop with its object); in a match the release is the timeline state's
// event and the pulses and blasts are timed match actions, which outlive the dragon.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/kinds/element/element.h"
#include "engine/core/routine.h"

namespace ardenfall {

class ElementFireStormAi;

class ElementFireStorm : public Element {
public:
    static constexpr float FIRE_BREATH_COOLDOWN = 10.0f;
    static constexpr float FIRE_STORM_COOLDOWN = 10.0f;
    // The breath: pulses at one spot this far ahead, every half second, hitting a few in reach.
    static constexpr std::int32_t kBreathPulses = 5;
    static constexpr std::int32_t kBreathReachAhead = 5;
    static constexpr float kBreathRange = 3.0f;
    static constexpr std::int32_t kBreathTargets = 4;
    // Every blast of the storm strikes at most this many.
    static constexpr std::int32_t kStormTargets = 99;
    // Offline the release follows the cast after this long (the animations outlast it).
    static constexpr float kReleaseSeconds = 2.0f;
    static constexpr float kPlainHitSeconds = 1.75f;

    ElementFireStorm() { type = Type::ELEMENT_FIRE_STORM; prefabType = Type::ELEMENT_FIRE_STORM; }

    static void registerComponents();

    float lastFireStormTime = -FIRE_STORM_COOLDOWN;
    float lastFireBreathTime = -FIRE_BREATH_COOLDOWN;
    std::string fireBreathAnimation;
    std::string fireStormAnimation;
    engine::Vec3 startPosition{};
    std::int32_t fireBreathLevel = 0;
    std::int32_t fireStormLevel = 0;

    // --- cooldowns (1 = ready) and their strict tests on the 1/4096 grid ---
    float FireBreathCooldown() const;
    float FireStormCooldown() const;
    bool CanFireBreath() const;
    bool CanFireStorm() const;

    // --- the abilities ---
    void FireBreath();
    void FireStorm();
    // Offline: track 0 plays the ability before 95 % of it. In a match: the timeline's layer 0
    // holds the ability's state (the figure's playback differs between devices).
    bool IsFireBreathing() const;
    bool IsFireStorming() const;
    void CastFireBreath();
    void CastFireStorm();
    // Fire damage to enemies around a point; returns the units struck.
    std::vector<Unit*> FindTargetsToHit(engine::Vec3 position, float damage, float range, std::int32_t numCanHit,
                                        bool isOnlyInFront);
    // One blast of the storm (1 or 2) centred ahead of `position` in direction `direction`.
    void FireStormHit(engine::Vec3 position, std::int32_t direction, std::int32_t blast);

    // Damage of one breath pulse and of the storm's wide blast, stun of its first.
    float BreathPulseDamage() const { return static_cast<float>(16 + 4 * fireBreathLevel); }
    float StormWideDamage() const { return static_cast<float>(20 + 4 * fireStormLevel); }
    float StormStunSeconds() const { return 2.0f + 0.5f * static_cast<float>(fireStormLevel); }
    // The current skin is the "dragon" one: wider blasts and a bounty per kill.
    bool HasDragonSkin() const;

    // --- the delayed steps: offline routine and match-timed twin of each ---
    engine::Routine FireBreathPoint(FixedPoint::VInt3 point, float delay, float damage);
    void FireBreathPointMatch(FixedPoint::VInt3 point, float delay, float damage);
    engine::Routine FireStormPoint(engine::Vec3 position, float delay, std::int32_t blast);
    void FireStormPointMatch(engine::Vec3 position, std::int32_t delay, std::int32_t blast);

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void FaceDirection(float direction) override;
    void Attack() override;
    void Hit() override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    void Stun(float t, bool shouldFall) override {}

private:
    // Starts an ability: its animation, its timeline state, the offline release.
    void BeginAbility(const std::string& animation);
    bool InAbility(const std::string& animation) const;
    // Hit after `seconds` of engine time, for this life of the pooled dragon only.
    void HitLater(float seconds, const char* name);
};

// Registers the steered dragon's skill buttons: the first breathes, the second storms.
void RegisterFireStormMoves();

}  // namespace ardenfall
