#pragma once
// The undead's AI. Undead march straight at the enemy wall instead of holding a formation
// place, pounce when a target runs into their lead point, let a giant Tul summon whenever it
// can, and hold a line on defence levels. They never block and, unless the level steers them
// as commanders, never fall back.
#include <cstdint>

#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Zombie;

class ZombieAi : public MeleeAi {
public:
    // Pounce window: the lead point lies this far ahead of the zombie (1/4096 units) ...
    static constexpr std::int32_t kPounceLead = 3 * 4096;
    // ... within half a unit, and the target's height differs by at most this much.
    static constexpr std::int32_t kPounceSlack = 2048;
    static constexpr std::int32_t kPounceMaxDy = 1227;
    // Attack reach of a crawler (1.5 units) and the height band of a melee attack.
    static constexpr std::int32_t kCrawlReach = 6144;
    static constexpr std::int32_t kAttackMaxDy = 819;

    explicit ZombieAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit ZombieAi(const Ai& plain) : MeleeAi(plain) {}

    bool ShouldStandAsCasterInMiddleOfTheMap() override;
    void Update() override;
    bool AlwaysAttacks() override;
    bool NeedsToRunAway() override;
    float AttackFromRange() override;
    bool InAgroRange(const Unit* target, const Unit* u) override;
    bool CanAttack(const Unit* target, const Unit* u) override;
    float AiDistance(const Unit* target, const Unit* u) override;

    void UpdatePounce();
    void UpdateTulSummon();
    void DefendModeForZombies();
    // pouncePower := 40 x the distance, on the 1/4096 grid.
    void SetPouncePowerFromDistance(float distance);

private:
    Zombie* AsZombie() const;
};

}  // namespace ardenfall
