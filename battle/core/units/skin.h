#pragma once
// A unit skin record: the look of a skinnable kind and the bonuses the battle rules read
// from it. The skin store (SkinShopController) loads the records; the battle asks for them
// through its hooks (battle_hooks.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace ardenfall {

class Skin : public engine::Component {
public:
    std::int32_t unitType = 100;  // Unit::Type of the skinnable kind; 100 = statue or none
    bool isStatueSkin = false;

    bool hasLifeSteal = false;
    bool hasDamageReflect = false;
    bool hasIncreasedBuildSpeed = false;  // a quarter shorter build time
    bool hasStunReduction = false;
    bool hasSlowWhenDamageEnemy = false;
    bool hasBonusToZombie = false;
    bool isResistantToPoison = false;
    bool hasBuildCostDecrease = false;  // 10 % cheaper units
    bool hasExtraHealth = false;
    bool hasSpawnDeadOnDeath = false;
    bool hasUserControlledBurn = false;
    bool hasUserControlledSpeedAndAttackSpeed = false;
    bool hasUserControlledFreeze = false;
    bool hasUserControlledSplash = false;
    bool hasUserControlledExtraSpeed = false;
    bool hasVoltaicCharge = false;
    // The kind's extra ability (the giant's earthquake) needs no template permission.
    bool doesUnlockExtraSpell = false;
    // Attachments the skin puts in each slot, by upgrade level.
    std::vector<std::string> slot_helm, slot_weapon, slot_arrow, slot_bag, slot_quiver;

    // The skin's asset name: its object's, or the record's own for a skin made in code.
    std::string name_;  // set only on skins that have no object
    const std::string& Name() const;
    // The name with its first letter in lower case.
    std::string GetType() const;
    bool IsIce() const { return Name().find("Ice") != std::string::npos; }

    // Order id of a skin-set name by case-insensitive parts (0 for none or an unknown one).
    static std::int32_t GetSkinOrderid(std::string_view name);
    static bool IsSameSkin(std::string_view a, std::string_view b);
    static const std::array<std::string, 8> SkinOrder;

    static void registerComponents();
};

}  // namespace ardenfall
