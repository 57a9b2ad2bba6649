#pragma once
// The room's custom properties: the owner's choice of rule set, map and time controller,
// published as a JSON text that the other devices read before they load the battle. The text
// comes from another device, so reading checks every value against what a writer can choose.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/core/match/game_mode_type.h"

namespace ardenfall {

struct RoomProperties {
    std::int32_t map = 0;  // 0..2
    LevelMode levelMode = LevelMode::TOWER;
    bool shouldOpenTimeController = false;
    std::int32_t timeControllerGold = 0;  // gold for each side at logic frame 20
    std::int32_t timeControllerTime = 0;  // match seconds without attacks

    bool operator==(const RoomProperties&) const = default;
};

namespace room_properties {
inline constexpr std::int32_t kMaps = 3;
// The time controller's rows: weight, running sum of weights, seconds.
inline constexpr std::array<std::int32_t, 9> kWeightSums = {2, 5, 9, 15, 23, 27, 30, 32, 33};
inline constexpr std::array<std::int32_t, 9> kTimes = {60, 75, 90, 105, 120, 135, 150, 165, 180};
// 1000 + 500 × index.
inline constexpr std::int32_t kGoldEntries = 13;
constexpr std::int32_t Gold(std::int32_t index) { return 1000 + 500 * index; }
}  // namespace room_properties

// What an owner with `fights` finished online battles chooses: TOWER for even counts and NORMAL
// for odd ones (always TOWER on the developer channel), the map and, for NORMAL, the time
// controller. The same count always gives the same choice.
RoomProperties ChooseRoomProperties(std::int32_t fights, bool developerChannel);

// {"map":…,"levelMode":…,"shouldOpenTimeController":…,"timeControllerGold":…,"timeControllerTime":…}
std::string WriteRoomProperties(const RoomProperties& properties);
// {"endless": state} for the co-operative endless friend battle.
std::string WriteEndlessRoomProperties(const nlohmann::json& endlessState);

struct RoomPropertiesRead {
    std::optional<RoomProperties> properties;  // the rule-set form, when valid
    std::optional<nlohmann::json> endless;     // the endless form's state object, when valid
    std::string problem;                       // why nothing was read
};

// Reads a properties text. `endlessFriendBattle` picks the form expected. Numbers are
// truncated to integers; a map outside 0..2, an unknown rule set, or a time-controller value
// that is not in its table counts as no properties.
RoomPropertiesRead ReadRoomProperties(std::string_view text, bool endlessFriendBattle);

}  // namespace ardenfall
