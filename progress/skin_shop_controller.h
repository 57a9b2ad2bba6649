#pragma once
// The process-wide skin store: the unit skins of each skinnable kind and the statue
// skins, loaded from the catalog labels "skins" and "statueskins" on the first Init.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/match/loadout.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/task.h"

namespace ardenfall {

// The store's skin record of a unit (flags are read by the battle rules).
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
};

class SkinShopController {
public:
    struct SkinSaveData {
        std::map<std::int32_t, std::string> currentSkinForEachUnit;  // unit kind → skin name
    };

    static SkinShopController& Instance();
    // First call loads both labels, each awaited in turn; later calls complete at once.
    engine::Task<> Init();
    bool IsLoadEnd() const { return !skinsByUnit.empty(); }

    // The empty skin: every flag off, no attachments.
    Skin* None() { return &_none; }
    // The skins of a skinnable kind; null for any other kind.
    const std::vector<Skin*>* GetSkins(UnitType kind) const;
    // The skin of that name in the list, else the empty skin.
    Skin* GetSkinFromName(const std::vector<Skin*>* list, std::string_view name);
    // The unit skin in use for the kind, else the empty skin.
    Skin* GetCurrentSkin(UnitType kind);
    // A match loadout's choice as the kind's skin record.
    Skin* SkinFromChoice(UnitType kind, const SkinChoice& choice);
    static bool IsSkinnable(UnitType kind);

    std::map<std::int32_t, std::vector<Skin*>> skinsByUnit;
    std::vector<Skin*> statueSkins;
    SkinSaveData skinSaveData;
    Skin _none;

    static void Reset();
    static void registerComponents();

    SkinShopController();

private:
    bool initStarted_ = false;
    static inline std::unique_ptr<SkinShopController> instance_;
};

}  // namespace ardenfall
