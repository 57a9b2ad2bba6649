#pragma once
// How level templates write the records of a level: a side's set-up, its spawn groups,
// per-kind overrides, the AI's build targets and the level's rewards. Unit kinds are written as their numbers
// (a kind's name is read too); keys left out keep the record's defaults, and a bad value
// fails the whole record with the key it came from.
#include <nlohmann/json.hpp>

#include "battle/core/level/level_settings.h"
#include "battle/ports/store_items.h"
#include "engine/core/component_registry.h"

namespace engine {

template <>
struct FieldCodec<ardenfall::MultiplierOverrides> {
    static constexpr const char* name = "multiplier overrides";
    static Status read(const nlohmann::json& j, ardenfall::MultiplierOverrides& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::MultiplierOverrides& v);
};

template <>
struct FieldCodec<ardenfall::UnitOverrides> {
    static constexpr const char* name = "unit overrides";
    static Status read(const nlohmann::json& j, ardenfall::UnitOverrides& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::UnitOverrides& v);
};

template <>
struct FieldCodec<ardenfall::AiBuildTarget> {
    static constexpr const char* name = "build target";
    static Status read(const nlohmann::json& j, ardenfall::AiBuildTarget& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::AiBuildTarget& v);
};

template <>
struct FieldCodec<ardenfall::SpawnGroup> {
    static constexpr const char* name = "spawn group";
    static Status read(const nlohmann::json& j, ardenfall::SpawnGroup& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::SpawnGroup& v);
};

template <>
struct FieldCodec<ardenfall::LevelReward> {
    static constexpr const char* name = "level reward";
    static Status read(const nlohmann::json& j, ardenfall::LevelReward& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::LevelReward& v);
};

template <>
struct FieldCodec<ardenfall::TeamVariables> {
    static constexpr const char* name = "team variables";
    static Status read(const nlohmann::json& j, ardenfall::TeamVariables& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::TeamVariables& v);
};

}  // namespace engine
