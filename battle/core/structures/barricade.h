#pragma once
// Road blocks across the field: they belong to no side, never move, attack nor take status
// effects; units cannot pass a standing one and may attack it. The battle keeps the
// standing ones in its barricade list until they are destroyed.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/core/units/unit.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class Barricade : public Unit {
public:
    struct UnitTypeBySprit {
        engine::Object* sprite = nullptr;
        Type type = Type::NONE;
    };

    // Slots marked 1 once a barricade has been given that slot.
    static std::array<std::int32_t, 3> barricadePos;

    Barricade();
    // A copy of a template takes its values as they stand.
    Barricade(const Barricade& other) = default;

    engine::Renderer* renderer = nullptr;
    Type attackType = Type::NONE;
    Type rewardType = Type::NONE;
    std::int32_t rewardUnitNum = 0;
    std::int32_t rewardGold = 0;
    std::int32_t pos = 0;
    std::vector<UnitTypeBySprit> unitTypeBySprits;

    void Init(Team* team) override;
    void CreateHealthBar() override;
    void FixedUpdateLogic() override {}
    void Poison(std::int32_t) override {}
    void UpdateLogic() override;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToBack) override;
    void Freeze() override {}
    void Slow(bool, float) override {}
    void Burn(float) override {}
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;

    // Stores the reward, marks the slot and shows only the sprites of the kind to attack it.
    void SetReward(Type attackType, Type rewardType, std::int32_t rewardUnitNum, std::int32_t rewardGold,
                   std::int32_t pos);

    static void registerComponents();
};

class Barricades {
public:
    // Unbound: lays out the battle running at the time.
    Barricades() = default;
    explicit Barricades(Battle& battle) : battle_(&battle) {}

    // The standing barricades in placement order; a destroyed one leaves the list.
    std::vector<Barricade*> barricades;

    // Empties the slot table, uses up an endless-ghouls barricade waiting for this night,
    // then offline, on a level with barricades and with both statues standing: one in the
    // middle of the two statues, and one in front of each statue when the level asks.
    void InitBarricades();

    // A pooled barricade at (x, half-way down the field), facing the side's direction,
    // set up with no side and added to the list; null when the pool has none.
    Barricade* InitBarricade(const Team* team, float x);

private:
    Battle* battle_ = nullptr;
};

}  // namespace ardenfall
