/*
 * Converts the level's settings records to and from JSON, one FieldCodec specialisation per
 * record. A read copies the caller's record, lets a key list walk the JSON over that copy, runs
 * the record's own checks where it has some, and only then assigns the result back. Keys missing
 * from the JSON therefore keep what the record already held, which lets one set of data be laid
 * over another. Nested records go through FieldCodec again, and each level puts its key in front
 * of the error, so a message reads as a path such as "hardOverrides: damageMultiplier: ...".
 */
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
    // Both forms leave `out` untouched on failure, so a caller's earlier kind survives a bad
    // value.
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (auto kind = ardenfall::ParseUnitType(text)) {
            out = *kind;
            return {};
        }
        return fail("unknown unit kind \"" + text + "\"");
    }
    // Only integers count as numbers here: 3.0 is a float to the JSON library and ends at the last
    // error, as do null and booleans.
    if (j.is_number_integer()) {
        if (auto kind = ardenfall::UnitTypeFromInt(j.get<std::int64_t>())) {
            out = *kind;
            return {};
        }
        return fail("unknown unit kind " + j.dump());
    }
    return fail("expected a unit kind");
}

// The list replaces the old one rather than adding to it, so an empty array clears it. One bad
// item refuses the whole list and leaves `out` as it was.
Status ReadKinds(const nlohmann::json& j, std::vector<UnitType>& out) {
    if (!j.is_array()) return fail("expected a list of unit kinds");
    // Sized up front so that each item is read straight into its own slot; NONE is just the filler
    // until then. Items count from 0 in the error, so a bad second entry is reported as "item 1:
    // ...".
    std::vector<UnitType> kinds(j.size(), UnitType::NONE);
    for (std::size_t i = 0; i < j.size(); ++i)
        if (Status s = ReadKind(j[i], kinds[i]); !s) return fail("item " + std::to_string(i) + ": " + s.error());
    out = std::move(kinds);
    return {};
}

// Kinds go out as numbers, which ReadKind takes back. Starting from an explicit array keeps an
// empty list as [] instead of null, which ReadKinds would refuse.
nlohmann::json WriteKinds(const std::vector<UnitType>& kinds) {
    auto a = nlohmann::json::array();
    for (UnitType k : kinds) a.push_back(ardenfall::ToInt(k));
    return a;
}

// Reads `key` of the object j into `field` when present; the error names the key.
template <class T>
Status Key(const nlohmann::json& j, const char* key, T& field, FieldContext& ctx) {
    const auto it = j.find(key);
    // A missing key is a success and leaves the field alone. A key holding null is present, so it
    // goes on to the field's codec.
    if (it == j.end()) return {};
    if (Status s = FieldCodec<T>::read(*it, field, ctx); !s) return fail(std::string(key) + ": " + s.error());
    return {};
}

// Kinds take this route instead of Key so that the data may spell them by name as well as by
// number.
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

// Each record names its keys once, in a Fields() function that both visitors below walk:
// reading stops at the first bad key (keys are read in the listed order), writing emits
// every key.
class KeyReader {
public:
    KeyReader(const nlohmann::json& j, FieldContext& ctx) : j_(j), ctx_(ctx) {}

    template <class T>
    void field(const char* key, T& member) {
        // The first failure sticks: later calls see it and do nothing, so the key lists need no
        // error handling and the first error is the one returned.
        if (status_) status_ = Key(j_, key, member, ctx_);
    }
    void kind(const char* key, UnitType& member) {
        if (status_) status_ = KindKey(j_, key, member);
    }
    void kinds(const char* key, std::vector<UnitType>& member) {
        if (status_) status_ = KindsKey(j_, key, member);
    }
    // The difficulty records live with the override they belong to; null clears one.
    void byDifficulty(const char* key, const ardenfall::MultiplierOverrides*& ptr,
                      std::shared_ptr<const ardenfall::MultiplierOverrides>& store) {
        if (!status_) return;
        const auto it = j_.find(key);
        if (it == j_.end()) return;
        // Null and a missing key differ here: null drops the difficulty's record, a missing key
        // keeps it. Pointer and owner are cleared together, or the pointer would be left dangling.
        if (it->is_null()) {
            ptr = nullptr;
            store.reset();
            return;
        }
        // Present keys are laid over the record already there, or over the defaults if there is
        // none. With damage 2 and health 3 in place, {"damageMultiplier": 4} gives 4 and 3.
        ardenfall::MultiplierOverrides m = ptr ? *ptr : ardenfall::MultiplierOverrides{};
        if (Status s = FieldCodec<ardenfall::MultiplierOverrides>::read(*it, m, ctx_); !s) {
            status_ = fail(std::string(key) + ": " + s.error());
            return;
        }
        // A new record is made because the old one may be shared with the record this one was
        // copied from, and editing it would change both. The old values were copied into `m`
        // above, so it no longer matters if this assignment frees them.
        store = std::make_shared<const ardenfall::MultiplierOverrides>(m);
        ptr = store.get();
    }

    Status status() const { return status_; }

private:
    // Held by reference, so a reader must not outlive the JSON or the context it was built on;
    // ReadFields keeps it as a local.
    const nlohmann::json& j_;
    FieldContext& ctx_;
    Status status_;
};

class KeyWriter {
public:
    template <class T>
    void field(const char* key, const T& member) {
        // The JSON object sorts its keys by name, so the order of a key list decides the reading
        // order but not the order of the output.
        out_[key] = FieldCodec<T>::write(member);
    }
    void kind(const char* key, UnitType member) { out_[key] = ardenfall::ToInt(member); }
    void kinds(const char* key, const std::vector<UnitType>& member) { out_[key] = WriteKinds(member); }
    // The owner goes unused; it is accepted so that the same list call fits reader and writer. An
    // absent record is written as null, which clears the record when read back.
    void byDifficulty(const char* key, const ardenfall::MultiplierOverrides* ptr,
                      const std::shared_ptr<const ardenfall::MultiplierOverrides>&) {
        out_[key] = ptr ? FieldCodec<ardenfall::MultiplierOverrides>::write(*ptr) : nlohmann::json();
    }

    // Empties the writer, so it can be called just once per record.
    nlohmann::json take() { return std::move(out_); }

private:
    nlohmann::json out_ = nlohmann::json::object();
};

// Each list takes the record or the const record, so one list serves both visitors.
constexpr auto kMultiplierFields = [](auto& v, auto& r) {
    v.field("damageMultiplier", r.damageMultiplier);
    v.field("healthMultiplier", r.healthMultiplier);
};

constexpr auto kUnitOverrideFields = [](auto& v, auto& r) {
    v.kind("unit", r.unit);
    v.field("costModifier", r.costModifier);
    v.field("scaleModifier", r.scaleModifier);
    v.field("runOverrideModifier", r.runOverrideModifier);
    v.field("attackSpeedModifier", r.attackSpeedModifier);
    v.field("minerBagSizeMultiplier", r.minerBagSizeMultiplier);
    v.field("minerMiningRateMultiplier", r.minerMiningRateMultiplier);
    v.field("damageMultiplier", r.damageMultiplier);
    v.field("healthMultiplier", r.healthMultiplier);
    v.field("isAbleToUseAbilities", r.isAbleToUseAbilities);
    v.field("isBoss", r.isBoss);
    v.field("teamLosesIfThisOverrideTypeDies", r.teamLosesIfThisOverrideTypeDies);
    v.field("canNotBeStunned", r.canNotBeStunned);
    v.field("shouldRise", r.shouldRise);
    v.field("skinUpgradeLevel", r.skinUpgradeLevel);
    v.field("skinUpgradeLevelHard", r.skinUpgradeLevelHard);
    v.field("skinUpgradeLevelInsane", r.skinUpgradeLevelInsane);
    v.field("slot_arrow", r.slot_arrow);
    v.field("slot_helm", r.slot_helm);
    v.field("slot_weapon", r.slot_weapon);
    v.field("slot_bag", r.slot_bag);
    v.field("slot_quiver", r.slot_quiver);
    // Pointer and owner are passed as a pair because the reader has to replace both at once.
    v.byDifficulty("hardOverrides", r.hardOverrides, r.hardOverridesStore);
    v.byDifficulty("insaneOverrides", r.insaneOverrides, r.insaneOverridesStore);
};

constexpr auto kBuildTargetFields = [](auto& v, auto& r) {
    v.kind("unitType", r.unitType);
    v.field("numberOfUnit", r.numberOfUnit);
};

// hasSpawned and hasGivenWarning are the level's own bookkeeping, never level data.
constexpr auto kSpawnGroupFields = [](auto& v, auto& r) {
    v.field("time", r.time);
    v.field("doesAlwaysAttack", r.doesAlwaysAttack);
    v.field("doesAlwaysAttackStatue", r.doesAlwaysAttackStatue);
    v.kinds("units", r.units);
    v.field("spawnGroupOverrides", r.spawnGroupOverrides);
    v.field("message", r.message);
    v.field("spawnSound", r.spawnSound);
    v.field("onlyOnInsane", r.onlyOnInsane);
    v.field("onlyOnHard", r.onlyOnHard);
    v.field("hasWarning", r.hasWarning);
    v.field("warningSeconds", r.warningSeconds);
    v.field("warningMessage", r.warningMessage);
};

constexpr auto kRewardFields = [](auto& v, auto& r) {
    v.field("lootType", r.lootType);
    v.field("amount", r.amount);
    v.field("rarity", r.rarity);
    v.field("itemType", r.itemType);
    v.kind("skinUnit", r.skinUnit);
    v.field("skin", r.skin);
};

constexpr auto kTeamVariableFields = [](auto& v, auto& r) {
    v.field("statue", r.statue);
    v.field("statueHealth", r.statueHealth);
    v.field("startingGold", r.startingGold);
    v.field("aiAttackMilitaryPopulationTarget", r.aiAttackMilitaryPopulationTarget);
    v.kinds("unitTypes", r.unitTypes);
    v.kinds("startingUnits", r.startingUnits);
    v.field("customUnits", r.customUnits);
    v.field("buildTargets", r.buildTargets);
    v.field("spawnGroups", r.spawnGroups);
    v.field("sash", r.sash);
    v.field("hasCastleArchers", r.hasCastleArchers);
};

// Reads the listed keys into a copy, so a bad key leaves `out` as it was.
template <class R, class ListFields>
Status ReadFields(const nlohmann::json& j, R& copy, FieldContext& ctx, ListFields list) {
    KeyReader reader(j, ctx);
    // The list runs to its end even after a bad key, with the reader ignoring the rest. The copy
    // may then be half filled, and callers must drop it unless the status is good.
    list(reader, copy);
    return reader.status();
}

template <class R, class ListFields>
nlohmann::json WriteFields(const R& record, ListFields list) {
    KeyWriter writer;
    list(writer, record);
    return writer.take();
}

}  // namespace

Status FieldCodec<ardenfall::MultiplierOverrides>::read(const nlohmann::json& j, ardenfall::MultiplierOverrides& out,
                                                        FieldContext& ctx) {
    if (!j.is_object()) return fail("expected multiplier overrides");
    ardenfall::MultiplierOverrides v = out;
    if (Status s = ReadFields(j, v, ctx, kMultiplierFields); !s) return s;
    out = v;
    return {};
}

nlohmann::json FieldCodec<ardenfall::MultiplierOverrides>::write(const ardenfall::MultiplierOverrides& v) {
    return WriteFields(v, kMultiplierFields);
}

Status FieldCodec<ardenfall::UnitOverrides>::read(const nlohmann::json& j, ardenfall::UnitOverrides& out,
                                                  FieldContext& ctx) {
    if (!j.is_object()) return fail("expected unit overrides");
    // The copy can share its difficulty records with `out`. If hardOverrides reads well and
    // insaneOverrides then fails, the new record goes away with `v` and `out` still points at its
    // old one.
    ardenfall::UnitOverrides v = out;
    if (Status s = ReadFields(j, v, ctx, kUnitOverrideFields); !s) return s;
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::UnitOverrides>::write(const ardenfall::UnitOverrides& v) {
    return WriteFields(v, kUnitOverrideFields);
}

Status FieldCodec<ardenfall::AiBuildTarget>::read(const nlohmann::json& j, ardenfall::AiBuildTarget& out,
                                                  FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a build target");
    ardenfall::AiBuildTarget v = out;
    if (Status s = ReadFields(j, v, ctx, kBuildTargetFields); !s) return s;
    // Checked before the assignment, so a refused count never reaches `out`. Zero passes, -1 does
    // not.
    if (v.numberOfUnit < 0) return fail("numberOfUnit: a count cannot be negative");
    out = v;
    return {};
}

nlohmann::json FieldCodec<ardenfall::AiBuildTarget>::write(const ardenfall::AiBuildTarget& v) {
    return WriteFields(v, kBuildTargetFields);
}

Status FieldCodec<ardenfall::SpawnGroup>::read(const nlohmann::json& j, ardenfall::SpawnGroup& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a spawn group");
    // The level's bookkeeping flags ride along in this copy: no key touches them, so reading over
    // a group that has already spawned leaves it marked as spawned.
    ardenfall::SpawnGroup v = out;
    if (Status s = ReadFields(j, v, ctx, kSpawnGroupFields); !s) return s;
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::SpawnGroup>::write(const ardenfall::SpawnGroup& v) {
    return WriteFields(v, kSpawnGroupFields);
}

Status FieldCodec<ardenfall::LevelReward>::read(const nlohmann::json& j, ardenfall::LevelReward& out,
                                                FieldContext& ctx) {
    using LootType = ardenfall::LevelReward::LootType;
    if (!j.is_object()) return fail("expected a level reward");
    ardenfall::LevelReward v = out;
    if (Status s = ReadFields(j, v, ctx, kRewardFields); !s) return s;
    // The checks from here on look at the merged record, so a value kept from before can fail them
    // too. The range rests on GEM being the lowest and STAR the highest kind: 3 passes, 4 fails,
    // and a kind added after STAR needs the upper bound moved.
    const auto type = static_cast<std::int32_t>(v.lootType);
    if (type < static_cast<std::int32_t>(LootType::GEM) || type > static_cast<std::int32_t>(LootType::STAR))
        return fail("lootType: " + std::to_string(type) + " is no reward kind (0 gems, 1 item, 2 skin, 3 stars)");
    if (v.amount < 0) return fail("amount: a reward cannot be negative");
    // The item is checked for every kind of reward, even one that hands out no item, so it must
    // hold a valid value throughout. SHIED is the upper bound and has to stay the last item.
    const auto item = static_cast<std::int32_t>(v.itemType);
    if (item < 0 || item > static_cast<std::int32_t>(ardenfall::Item::SHIED))
        return fail("itemType: " + std::to_string(item) + " is no item");
    // Only skin rewards need both fields, and either may come from the record read over: changing
    // a reward to a skin passes if it already named the skin and the unit.
    if (v.lootType == LootType::SKIN && (v.skin.empty() || v.skinUnit == UnitType::NONE))
        return fail("a skin reward names its skin and the skinned kind (skin, skinUnit)");
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::LevelReward>::write(const ardenfall::LevelReward& v) {
    return WriteFields(v, kRewardFields);
}

Status FieldCodec<ardenfall::TeamVariables>::read(const nlohmann::json& j, ardenfall::TeamVariables& out,
                                                  FieldContext& ctx) {
    if (!j.is_object()) return fail("expected team variables");
    // Lists of kinds given in the JSON replace those in this copy outright, while lists it leaves
    // out stay. An error deep inside a nested record discards the whole copy, so a side's set-up
    // is never half applied.
    ardenfall::TeamVariables v = out;
    if (Status s = ReadFields(j, v, ctx, kTeamVariableFields); !s) return s;
    out = std::move(v);
    return {};
}

nlohmann::json FieldCodec<ardenfall::TeamVariables>::write(const ardenfall::TeamVariables& v) {
    return WriteFields(v, kTeamVariableFields);
}

}  // namespace engine
