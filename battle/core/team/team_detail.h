#pragma once
// Small helpers shared by the side's source files.
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/object.h"

namespace ardenfall::team_detail {

inline std::int32_t Q12(float v) { return FixedPoint::FloatToQ12(v); }
inline float FromQ12(std::int64_t v) { return FixedPoint::Q12ToFloat(v); }
// Battle times are float seconds compared as 64-bit fixed point.
inline std::int64_t Fix64(float seconds) {
    return FixedPoint::FloatToFix64(seconds);
}
inline float X(const engine::Object* o) { return o ? o->transform().position().x : 0.0f; }

inline std::vector<Unit*>& PlayerUnits(Team& t, std::int32_t id) { return id == 1 ? t.unitsTeam1 : t.unitsTeam2; }
inline std::map<Formation::Group, std::unique_ptr<Formation>>& PlayerFormations(Team& t, std::int32_t id) {
    return id == 1 ? t.formations1 : t.formations2;
}
inline std::int32_t& PlayerGold(Team& t, std::int32_t id) { return id == 1 ? t.gold : t.gold2; }
inline std::int32_t& PlayerPopulation(Team& t, std::int32_t id) { return id == 1 ? t.population : t.population2; }

bool IsGeneralKind(UnitType type);
// 50 plus the controller's extra population, 10 less with two players a side.
std::int32_t PopulationLimit();

// Commands from other devices carry the player id and kind: anything but team player 1
// or 2, or a value the kind enumeration does not name, is refused with one log line.
bool AcceptPlayer(std::int32_t id, std::string_view operation);
bool AcceptKind(UnitType kind, std::string_view operation);

}  // namespace ardenfall::team_detail
