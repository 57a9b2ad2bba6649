#pragma once
// Four spells of our own design. Everything that touches the battle runs on the 1/4096 grid
// with match time in the match passes, so a match stays in lockstep:
// - AcidRain: acid falls over an area at the aimed x; enemies inside lose health in ticks.
// - SnowStorm: enemies inside an area at the aimed x are slowed while the storm lasts.
// - ShieldSpell: own units inside an area at the aimed x lose only part of what hits them.
// - TeslaSpell: the statue zaps the nearest enemies within its reach a few times.
//
// An aim of exactly 0 means "no aim" (the computer and plain commands cast with x 0): the
// area then goes where the spell is meant to land, the enemy's (shield: the own) front unit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/spells/spell.h"

namespace engine {
class Object;
}

namespace ardenfall {

class Unit;

// A spell acting on an area around `positionx` in pulses, with a pooled effect drawn at the
// area's centre while it lives.
class AreaPulseSpell : public Spell {
public:
    // Half the area's width, units.
    float radius = 2.5f;
    // Seconds between two pulses (a pulse needs strictly more).
    float pulsePeriod = 0.5f;
    // The pooled effect shown while the spell lives.
    std::string effectName;
    // Pulses so far.
    std::int32_t pulses = 0;

    // Living units of `side` whose x lies within `radius` of the centre, in list order.
    std::vector<Unit*> UnitsInArea(const Team* side) const;
    void UnitsInArea(const Team* side, std::vector<Unit*>& inside) const;
    // x of the area's centre in 1/4096 units.
    std::int64_t CentreQ12() const;

    void Init(Team* side, std::int32_t player, float positionx) override;
    void start() override;
    void onDestroy() override;
    void UpdateLogic() override;

    // The side whose units the area acts on: the enemy, or the own side for a shield.
    const Team* Affected() const;
    virtual bool ActsOnOwnSide() const { return false; }

protected:
    virtual void Pulse() = 0;

private:
    void ShowEffect(bool on);

    float lastPulseTime_ = 0.0f;
    engine::Object* effect_ = nullptr;
    std::shared_ptr<bool> effectAlive_;
};

class AcidRain : public AreaPulseSpell {
public:
    float damagePerPulse = 8.0f;
    bool AiShouldCast(Team* side) const override;
    static void registerComponents();

protected:
    void Pulse() override;
};

class SnowStorm : public AreaPulseSpell {
public:
    // How long one pulse's slow lasts: a little longer than a pulse, so it holds unbroken.
    float slowFor = 0.8f;
    bool AiShouldCast(Team* side) const override;
    static void registerComponents();

protected:
    void Pulse() override;
};

class ShieldSpell : public AreaPulseSpell {
public:
    // Share of a loss of health the shield lets through.
    float damageTaken = 0.5f;
    bool AiShouldCast(Team* side) const override;
    bool ActsOnOwnSide() const override { return true; }
    static void registerComponents();

protected:
    // Each pulse gives back the share it holds off of what units inside lost since the last.
    void Pulse() override;

private:
    // Health (1/4096) of each covered unit at the last pulse, by unit and life.
    struct Seen {
        std::int32_t id;
        std::uint32_t life;
        std::int64_t health;
    };
    // Sorted by unit and life; kept between pulses so that a pulse allocates nothing.
    std::vector<Seen> seen_;
    std::vector<Seen> scratch_;
    std::vector<Unit*> inside_;
};

class TeslaSpell : public Spell {
public:
    // Reach from the statue, units.
    float range = 9.0f;
    float damagePerZap = 40.0f;
    // Seconds between two zaps (a zap needs strictly more); the first comes at the cast.
    float zapPeriod = 1.0f;
    std::int32_t zaps = 4;
    std::int32_t targetsPerZap = 2;
    std::int32_t zapsDone = 0;

    bool AiShouldCast(Team* side) const override;
    void Init(Team* side, std::int32_t player, float positionx) override;
    void UpdateLogic() override;
    // The enemies the next zap hits: nearest to the statue first, ties by unit id.
    std::vector<Unit*> Targets() const;
    static void registerComponents();

private:
    void Zap();
    float lastZapTime_ = 0.0f;
    bool zappedOnce_ = false;
};

void RegisterDesignedSpells();

}  // namespace ardenfall
