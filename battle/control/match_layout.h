#pragma once
// What the online levels and the replay levels lay out alike, so that a replay stands on the
// very field its match was played on: one background set per map, the statues by statue
// kind, and the centre tower and fog of the rule set.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

class Level;

struct MatchLevelBack {
    std::string backgroundMusic;
    engine::TemplateRef backgroundPrefab, middlegroundPrefab, foregroundPrefab;
};

struct MatchStatueByType {
    StatueType statueType = StatueType::MAIN;
    engine::TemplateRef statue;
    // The right-hand side's colours of the same statue; the left's when absent.
    engine::TemplateRef enemyStatue;
};

struct MatchLayout {
    std::vector<MatchLevelBack> levelBacks;
    std::vector<MatchStatueByType> statues;
    engine::TemplateRef towerPrefab, fogPrefab;

    // The statue of the side's player's statue kind (p1 for team 1, else p2); the first
    // listed when none has it; null without a list.
    engine::TemplateRef Statue(std::int32_t teamId) const;
    // Puts the background set of the match's map (the first for a map out of range) into
    // the level's background fields.
    void ChooseBackground(Level& level) const;
    // Makes the tower (set up on the field) and the fog, each when the template has one.
    void MakeTowerAndFog() const;
};

}  // namespace ardenfall

namespace engine {

template <>
struct FieldCodec<ardenfall::MatchLevelBack> {
    static constexpr const char* name = "match background set";
    static Status read(const nlohmann::json& j, ardenfall::MatchLevelBack& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::MatchLevelBack& v);
};

template <>
struct FieldCodec<ardenfall::MatchStatueByType> {
    static constexpr const char* name = "match statue";
    static Status read(const nlohmann::json& j, ardenfall::MatchStatueByType& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::MatchStatueByType& v);
};

}  // namespace engine
