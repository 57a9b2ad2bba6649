#pragma once
// The bomber: a suicide runner whose attack is an explosion that burns every enemy near it
// and destroys it. Killed before it could attack it still goes off: it plays its attack and
// explodes at the attack's hit moment (three quarters into it in a match), naming its killer
// as the inflictor of its final death. It fights under the plain unit AI.
#include <cstdint>
#include <vector>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Bomber : public Unit {
public:
    Bomber() { type = Type::BOMBER; prefabType = Type::BOMBER; }

    static void registerComponents();

    std::int32_t attackTimes = 0;  // explosions so far; 0 = not exploded yet
    Unit* inflictor = nullptr;     // whose blow set it off
    float originalAttackDamage = 0.0f;
    float originalAttackRage = 0.0f;
    std::int32_t timeLevel = 0;  // the blast-radius upgrade level at Init

    std::int32_t AttackTimes() const { return attackTimes; }

    // The blast radius for a template radius and upgrade level: + 1/6 of it per level, in Q12.
    static float UpgradedRange(float range, std::int32_t level);
    // The blast damage for a template damage and upgrade level: + 1/5 of it per level, in Q12.
    static float UpgradedDamage(float damage, std::int32_t level);

    void Init(Team* team) override;
    // The explosion.
    void Hit() override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    // A bomber that is already going off starts no second attack.
    bool CanAttack() const override;
    bool HasYetToExplode() const override { return attackTimes == 0; }

private:
    std::int32_t UpgradeLevel(const char* key) const;
    // Every enemy within the blast radius, gathered before any is damaged: a unit the blast
    // kills leaves its side's list at once and must not shield the one behind it.
    std::vector<Unit*> UnitsInBlast() const;
    // The attack that a blow before the explosion starts.
    void GoOff();
    // After the explosion: out of the battle without the death of the unit base.
    void Vanish();
    bool exploding_ = false;  // the attack that ends in the explosion is under way
};

}  // namespace ardenfall
