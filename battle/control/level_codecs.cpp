#include "battle/control/level_codecs.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/units/unit_type.h"

namespace engine {

namespace {

using ardenfall::UnitType;

// A unit kind as its number or its name; only values the enumeration names.
Status ReadKind(const nlohmann::json& j, UnitType& out) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (auto kind = ardenfall::ParseUnitType(text)) {
            out = *kind;
            return {};
        }
        return fail("unknown unit kind \"" + text + "\"");
    }
    if (j.is_number_integer()) {
        if (auto kind = ardenfall::UnitTypeFromInt(j.get<std::int64_t>())) {
            out = *kind;
            return {};
        }
        return fail("unknown unit kind " + j.dump());
    }
    return fail("expected a unit kind");
}

Status ReadKinds(const nlohmann::json& j, std::vector<UnitType>& out) {
    if (!j.is_array()) return fail("expected a list of unit kinds");
    std::vector<UnitType> kinds(j.size(), UnitType::NONE);
    for (std::size_t i = 0; i < j.size(); ++i)
        if (Status s = ReadKind(j[i], kinds[i]); !s) return fail("item " + std::to_string(i) + ": " + s.error());
    out = std::move(kinds);
    return {};
}

nlohmann::json WriteKinds(const std::vector<UnitType>& kinds) {
    auto a = nlohmann::json::array();
    for (UnitType k : kinds) a.push_back(ardenfall::ToInt(k));
    return a;
}

// Reads `key` of the object j into `field` when present; the error names the key.
template <class T>
Status Key(const nlohmann::json& j, const char* key, T& field, FieldContext& ctx) {
    const auto it = j.find(key);
    if (it == j.end()) return {};
    if (Status s = FieldCodec<T>::read(*it, field, ctx); !s) return fail(std::string(key) + ": " + s.error());
    return {};
}

Status KindKey(const nlohmann::json& j, const char* key, UnitType& field) {
    const auto it = j.find(key);
    if (it == j.end()) return {};
    if (Status s = ReadKind(*it, field); !s) return fail(std::string(key) + ": " + s.error());
    return {};
}

Status KindsKey(const nlohmann::json& j, const char* key, std::vector<UnitType>& field) {
    const auto it = j.find(key);
    if (it == j.end()) return {};
    if (Status s = ReadKinds(*it, field); !s) return fail(std::string(key) + ": " + s.error());
    return {};
}

// The first failure of a run of key reads.
#define ARDENFALL_KEY(expr)      \
    if (Status s = (expr); !s) { \
        return s;                \
    }

}  // namespace

Status FieldCodec<ardenfall::MultiplierOverrides>::read(const nlohmann::json& j, ardenfall::MultiplierOverrides& out,
                                                        FieldContext& ctx) {
    if (!j.is_object()) return fail("expected multiplier overrides");
    ardenfall::MultiplierOverrides v = out;
    ARDENFALL_KEY(Key(j, "damageMultiplier", v.damageMultiplier, ctx));
    ARDENFALL_KEY(Key(j, "healthMultiplier", v.healthMultiplier, ctx));
    out = v;
    return {};
}

nlohmann::json FieldCodec<ardenfall::MultiplierOverrides>::write(const ardenfall::MultiplierOverrides& v) {
    return {{"damageMultiplier", v.damageMultiplier}, {"healthMultiplier", v.healthMultiplier}};
}

Status FieldCodec<ardenfall::UnitOverrides>::read(const nlohmann::json& j, ardenfall::UnitOverrides& out,
                                                  FieldContext& ctx) {
    if (!j.is_object()) return fail("expected unit overrides");
    ardenfall::UnitOverrides v = out;
    ARDENFALL_KEY(KindKey(j, "unit", v.unit));
    ARDENFALL_KEY(Key(j, "costModifier", v.costModifier, ctx));
    ARDENFALL_KEY(Key(j, "scaleModifier", v.scaleModifier, ctx));
    ARDENFALL_KEY(Key(j, "runOverrideModifier", v.runOverrideModifier, ctx));
    ARDENFALL_KEY(Key(j, "attackSpeedModifier", v.attackSpeedModifier, ctx));
    ARDENFALL_KEY(Key(j, "minerBagSizeMultiplier", v.minerBagSizeMultiplier, ctx));
    ARDENFALL_KEY(Key(j, "minerMiningRateMultiplier", v.minerMiningRateMultiplier, ctx));
    ARDENFALL_KEY(Key(j, "damageMultiplier", v.damageMultiplier, ctx));
    ARDENFALL_KEY(Key(j, "healthMultiplier", v.healthMultiplier, ctx));
    ARDENFALL_KEY(Key(j, "isAbleToUseAbilities", v.isAbleToUseAbilities, ctx));
    ARDENFALL_KEY(Key(j, "isBoss", v.isBoss, ctx));
    ARDENFALL_KEY(Key(j, "teamLosesIfThisOverrideTypeDies", v.teamLosesIfThisOverrideTypeDies, ctx));
    ARDENFALL_KEY(Key(j, "canNotBeStunned", v.canNotBeStunned, ctx));
    ARDENFALL_KEY(Key(j, "shouldRise", v.shouldRise, ctx));
    ARDENFALL_KEY(Key(j, "skinUpgradeLevel", v.skinUpgradeLevel, ctx));
    ARDENFALL_KEY(Key(j, "skinUpgradeLevelHard", v.skinUpgradeLevelHard, ctx));
    ARDENFALL_KEY(Key(j, "skinUpgradeLevelInsane", v.skinUpgradeLevelInsane, ctx));
    ARDENFALL_KEY(Key(j, "slot_arrow", v.slot_arrow, ctx));
    ARDENFALL_KEY(Key(j, "slot_helm", v.slot_helm, ctx));
    ARDENFALL_KEY(Key(j, "slot_weapon", v.slot_weapon, ctx));
    ARDENFALL_KEY(Key(j, "slot_bag", v.slot_bag, ctx));
    ARDENFALL_KEY(Key(j, "slot_quiver", v.slot_quiver, ctx));
    // The difficulty records live with the override they belong to; null clears one.
    const auto byDifficulty = [&](const char* key, const ardenfall::MultiplierOverrides*& ptr,
                                  std::shared_ptr<const ardenfall::MultiplierOverrides>& store) -> Status {
        const auto it = j.find(key);
        if (it == j.end()) return {};
        if (it->is_null()) {
            ptr = nullptr;
            store.reset();
            return {};
        }
        ardenfall::MultiplierOverrides m = ptr ? *ptr : ardenfall::MultiplierOverrides{};
        if (Status s = FieldCodec<ardenfall::MultiplierOverrides>::read(*it, m, ctx); !s)
            return fail(std::string(key) + ": " + s.error());
        store = std::make_shared<const ardenfall::MultiplierOverrides>(m);
        ptr = store.get();
        return {};
    };
    ARDENFALL_KEY(byDifficulty("hardOverrides", v.hardOverrides, v.hardOverridesStore));
    ARDENFALL_KEY(byDifficulty("insaneOverrides", v.insaneOverrides, v.insaneOverridesStore));
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::UnitOverrides>::write(const ardenfall::UnitOverrides& v) {
    const auto multipliers = [](const ardenfall::MultiplierOverrides* m) {
        return m ? FieldCodec<ardenfall::MultiplierOverrides>::write(*m) : nlohmann::json();
    };
    return {{"unit", ardenfall::ToInt(v.unit)},
            {"costModifier", v.costModifier},
            {"scaleModifier", v.scaleModifier},
            {"runOverrideModifier", v.runOverrideModifier},
            {"attackSpeedModifier", v.attackSpeedModifier},
            {"minerBagSizeMultiplier", v.minerBagSizeMultiplier},
            {"minerMiningRateMultiplier", v.minerMiningRateMultiplier},
            {"damageMultiplier", v.damageMultiplier},
            {"healthMultiplier", v.healthMultiplier},
            {"isAbleToUseAbilities", v.isAbleToUseAbilities},
            {"isBoss", v.isBoss},
            {"teamLosesIfThisOverrideTypeDies", v.teamLosesIfThisOverrideTypeDies},
            {"canNotBeStunned", v.canNotBeStunned},
            {"shouldRise", v.shouldRise},
            {"skinUpgradeLevel", v.skinUpgradeLevel},
            {"skinUpgradeLevelHard", v.skinUpgradeLevelHard},
            {"skinUpgradeLevelInsane", v.skinUpgradeLevelInsane},
            {"slot_arrow", v.slot_arrow},
            {"slot_helm", v.slot_helm},
            {"slot_weapon", v.slot_weapon},
            {"slot_bag", v.slot_bag},
            {"slot_quiver", v.slot_quiver},
            {"hardOverrides", multipliers(v.hardOverrides)},
            {"insaneOverrides", multipliers(v.insaneOverrides)}};
}

Status FieldCodec<ardenfall::AiBuildTarget>::read(const nlohmann::json& j, ardenfall::AiBuildTarget& out,
                                                  FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a build target");
    ardenfall::AiBuildTarget v = out;
    ARDENFALL_KEY(KindKey(j, "unitType", v.unitType));
    ARDENFALL_KEY(Key(j, "numberOfUnit", v.numberOfUnit, ctx));
    if (v.numberOfUnit < 0) return fail("numberOfUnit: a count cannot be negative");
    out = v;
    return {};
}

nlohmann::json FieldCodec<ardenfall::AiBuildTarget>::write(const ardenfall::AiBuildTarget& v) {
    return {{"unitType", ardenfall::ToInt(v.unitType)}, {"numberOfUnit", v.numberOfUnit}};
}

Status FieldCodec<ardenfall::SpawnGroup>::read(const nlohmann::json& j, ardenfall::SpawnGroup& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a spawn group");
    ardenfall::SpawnGroup v = out;
    ARDENFALL_KEY(Key(j, "time", v.time, ctx));
    ARDENFALL_KEY(Key(j, "doesAlwaysAttack", v.doesAlwaysAttack, ctx));
    ARDENFALL_KEY(Key(j, "doesAlwaysAttackStatue", v.doesAlwaysAttackStatue, ctx));
    ARDENFALL_KEY(KindsKey(j, "units", v.units));
    ARDENFALL_KEY(Key(j, "spawnGroupOverrides", v.spawnGroupOverrides, ctx));
    ARDENFALL_KEY(Key(j, "message", v.message, ctx));
    ARDENFALL_KEY(Key(j, "spawnSound", v.spawnSound, ctx));
    ARDENFALL_KEY(Key(j, "onlyOnInsane", v.onlyOnInsane, ctx));
    ARDENFALL_KEY(Key(j, "onlyOnHard", v.onlyOnHard, ctx));
    ARDENFALL_KEY(Key(j, "hasWarning", v.hasWarning, ctx));
    ARDENFALL_KEY(Key(j, "warningSeconds", v.warningSeconds, ctx));
    ARDENFALL_KEY(Key(j, "warningMessage", v.warningMessage, ctx));
    // hasSpawned and hasGivenWarning are the level's own bookkeeping, never level data.
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::SpawnGroup>::write(const ardenfall::SpawnGroup& v) {
    return {{"time", v.time},
            {"doesAlwaysAttack", v.doesAlwaysAttack},
            {"doesAlwaysAttackStatue", v.doesAlwaysAttackStatue},
            {"units", WriteKinds(v.units)},
            {"spawnGroupOverrides", FieldCodec<std::vector<ardenfall::UnitOverrides>>::write(v.spawnGroupOverrides)},
            {"message", v.message},
            {"spawnSound", v.spawnSound},
            {"onlyOnInsane", v.onlyOnInsane},
            {"onlyOnHard", v.onlyOnHard},
            {"hasWarning", v.hasWarning},
            {"warningSeconds", v.warningSeconds},
            {"warningMessage", v.warningMessage}};
}

Status FieldCodec<ardenfall::LevelReward>::read(const nlohmann::json& j, ardenfall::LevelReward& out,
                                                FieldContext& ctx) {
    using LootType = ardenfall::LevelReward::LootType;
    if (!j.is_object()) return fail("expected a level reward");
    ardenfall::LevelReward v = out;
    ARDENFALL_KEY(Key(j, "lootType", v.lootType, ctx));
    ARDENFALL_KEY(Key(j, "amount", v.amount, ctx));
    ARDENFALL_KEY(Key(j, "rarity", v.rarity, ctx));
    ARDENFALL_KEY(Key(j, "itemType", v.itemType, ctx));
    ARDENFALL_KEY(KindKey(j, "skinUnit", v.skinUnit));
    ARDENFALL_KEY(Key(j, "skin", v.skin, ctx));
    const auto type = static_cast<std::int32_t>(v.lootType);
    if (type < static_cast<std::int32_t>(LootType::GEM) || type > static_cast<std::int32_t>(LootType::STAR))
        return fail("lootType: " + std::to_string(type) + " is no reward kind (0 gems, 1 item, 2 skin, 3 stars)");
    if (v.amount < 0) return fail("amount: a reward cannot be negative");
    const auto item = static_cast<std::int32_t>(v.itemType);
    if (item < 0 || item > static_cast<std::int32_t>(ardenfall::Item::SHIED))
        return fail("itemType: " + std::to_string(item) + " is no item");
    if (v.lootType == LootType::SKIN && (v.skin.empty() || v.skinUnit == UnitType::NONE))
        return fail("a skin reward names its skin and the skinned kind (skin, skinUnit)");
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::LevelReward>::write(const ardenfall::LevelReward& v) {
    return {{"lootType", static_cast<std::int32_t>(v.lootType)},
            {"amount", v.amount},
            {"rarity", v.rarity},
            {"itemType", static_cast<std::int32_t>(v.itemType)},
            {"skinUnit", ardenfall::ToInt(v.skinUnit)},
            {"skin", v.skin}};
}

Status FieldCodec<ardenfall::TeamVariables>::read(const nlohmann::json& j, ardenfall::TeamVariables& out,
                                                  FieldContext& ctx) {
    if (!j.is_object()) return fail("expected team variables");
    ardenfall::TeamVariables v = out;
    ARDENFALL_KEY(Key(j, "statue", v.statue, ctx));
    ARDENFALL_KEY(Key(j, "statueHealth", v.statueHealth, ctx));
    ARDENFALL_KEY(Key(j, "startingGold", v.startingGold, ctx));
    ARDENFALL_KEY(Key(j, "aiAttackMilitaryPopulationTarget", v.aiAttackMilitaryPopulationTarget, ctx));
    ARDENFALL_KEY(KindsKey(j, "unitTypes", v.unitTypes));
    ARDENFALL_KEY(KindsKey(j, "startingUnits", v.startingUnits));
    ARDENFALL_KEY(Key(j, "customUnits", v.customUnits, ctx));
    ARDENFALL_KEY(Key(j, "buildTargets", v.buildTargets, ctx));
    ARDENFALL_KEY(Key(j, "spawnGroups", v.spawnGroups, ctx));
    ARDENFALL_KEY(Key(j, "sash", v.sash, ctx));
    ARDENFALL_KEY(Key(j, "hasCastleArchers", v.hasCastleArchers, ctx));
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::TeamVariables>::write(const ardenfall::TeamVariables& v) {
    return {{"statue", FieldCodec<TemplateRef>::write(v.statue)},
            {"statueHealth", v.statueHealth},
            {"startingGold", v.startingGold},
            {"aiAttackMilitaryPopulationTarget", v.aiAttackMilitaryPopulationTarget},
            {"unitTypes", WriteKinds(v.unitTypes)},
            {"startingUnits", WriteKinds(v.startingUnits)},
            {"customUnits", FieldCodec<std::vector<ardenfall::UnitOverrides>>::write(v.customUnits)},
            {"buildTargets", FieldCodec<std::vector<ardenfall::AiBuildTarget>>::write(v.buildTargets)},
            {"spawnGroups", FieldCodec<std::vector<ardenfall::SpawnGroup>>::write(v.spawnGroups)},
            {"sash", v.sash},
            {"hasCastleArchers", v.hasCastleArchers}};
}

#undef ARDENFALL_KEY

}  // namespace engine
