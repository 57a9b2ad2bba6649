/*
 * Turns a count of finished battles into a room's rules, writes them as JSON and reads them back
 * on the other devices. The choice uses no random source, and the reader tests values against the
 * same tables the choice draws from. A read fills one of the two forms or gives a problem text.
 */
#include "online/client/room_properties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ardenfall {

namespace rp = room_properties;

RoomProperties ChooseRoomProperties(std::int32_t fights, bool developerChannel) {
    const std::int32_t n = std::max(fights, 0);
    RoomProperties p;
    const std::int32_t candidates = developerChannel ? 1 : 2;  // TOWER, then NORMAL
    p.levelMode = n % candidates == 0 ? LevelMode::TOWER : LevelMode::NORMAL;
    p.map = n % rp::kMaps;
    if (p.levelMode == LevelMode::NORMAL) {
        // For 7 fights: 7 % 2 = 1 gives NORMAL, the map is 7 % 3 = 1, and r = 7 passes the sums 2
        // and 5 and stops at 9, so row 2. That gives 90 seconds and gold index 12 - 2 - 2 = 8, or
        // 5000.
        const std::int32_t r = n % rp::kWeightSums.back();
        // r is below the last sum, so the search ends inside the table.
        std::size_t row = 0;
        while (rp::kWeightSums[row] < r) ++row;
        p.shouldOpenTimeController = true;
        p.timeControllerTime = rp::kTimes[row];
        p.timeControllerGold = rp::Gold(12 - static_cast<std::int32_t>(row) - n % 5);
    }
    return p;
}

std::string WriteRoomProperties(const RoomProperties& p) {
    nlohmann::ordered_json out;
    out["map"] = p.map;
    out["levelMode"] = static_cast<std::int32_t>(p.levelMode);
    out["shouldOpenTimeController"] = p.shouldOpenTimeController;
    out["timeControllerGold"] = p.timeControllerGold;
    out["timeControllerTime"] = p.timeControllerTime;
    return out.dump();
}

std::string WriteEndlessRoomProperties(const nlohmann::json& endlessState) {
    nlohmann::json out;
    out["endless"] = endlessState;
    // Invalid UTF-8 inside the state is replaced; the default handler would throw from dump.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A JSON number truncated to an integer, when it is one and fits.
std::optional<std::int32_t> Int(const nlohmann::json& v) {
    // Tested first because is_number_integer also holds for unsigned values, and one above the
    // int64 range would change its value when read as signed.
    if (v.is_number_unsigned()) {
        const auto wide = v.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<std::int32_t>(wide);
    }
    if (v.is_number_integer()) {
        const auto wide = v.get<std::int64_t>();
        if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(wide);
    }
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        // The range is checked before the cast, since converting an out-of-range double to an
        // integer is undefined. 1.9 becomes 1 and -0.5 becomes 0.
        if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(d);
    }
    return std::nullopt;
}

bool KnownLevelMode(std::int32_t v) {
    return v >= static_cast<std::int32_t>(LevelMode::TOWER) && v <= static_cast<std::int32_t>(LevelMode::CORPS);
}

bool InGoldTable(std::int32_t gold) {
    // Accepts 1000 to 7000 in steps of 500: 1500 passes, 1250 leaves a remainder of 250 and is
    // refused.
    return gold >= rp::Gold(0) && gold <= rp::Gold(rp::kGoldEntries - 1) && (gold - rp::Gold(0)) % 500 == 0;
}

bool InTimeTable(std::int32_t time) {
    return std::find(rp::kTimes.begin(), rp::kTimes.end(), time) != rp::kTimes.end();
}

RoomPropertiesRead Refused(std::string why) {
    RoomPropertiesRead read;
    read.problem = std::move(why);
    return read;
}

}  // namespace

RoomPropertiesRead ReadRoomProperties(std::string_view text, bool endlessFriendBattle) {
    if (text.empty()) return Refused("no properties");
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Refused("not a JSON object");

    if (endlessFriendBattle) {
        auto it = doc.find("endless");
        if (it == doc.end() || !it->is_object()) return Refused("no \"endless\" object");
        RoomPropertiesRead read;
        read.endless = *it;
        return read;
    }

    RoomProperties p;
    auto map = doc.find("map");
    if (map == doc.end()) return Refused("no \"map\"");
    const auto mapValue = Int(*map);
    if (!mapValue || *mapValue < 0 || *mapValue >= rp::kMaps) return Refused("\"map\" is not 0, 1 or 2");
    p.map = *mapValue;

    auto mode = doc.find("levelMode");
    if (mode == doc.end()) return Refused("no \"levelMode\"");
    const auto modeValue = Int(*mode);
    if (!modeValue || !KnownLevelMode(*modeValue)) return Refused("unknown \"levelMode\"");
    p.levelMode = static_cast<LevelMode>(*modeValue);

    if (auto open = doc.find("shouldOpenTimeController"); open != doc.end()) {
        if (!open->is_boolean()) return Refused("\"shouldOpenTimeController\" is not a flag");
        p.shouldOpenTimeController = open->get<bool>();
    }
    if (p.shouldOpenTimeController) {
        auto gold = doc.find("timeControllerGold");
        auto time = doc.find("timeControllerTime");
        // -1 is in neither table, so a missing, non-numeric or overflowing value is refused by the
        // same test as a wrong one.
        const std::int32_t goldValue = gold == doc.end() ? -1 : Int(*gold).value_or(-1);
        const std::int32_t timeValue = time == doc.end() ? -1 : Int(*time).value_or(-1);
        if (!InGoldTable(goldValue)) return Refused("\"timeControllerGold\" is not in the gold table");
        if (!InTimeTable(timeValue)) return Refused("\"timeControllerTime\" is not in the time table");
        p.timeControllerGold = goldValue;
        p.timeControllerTime = timeValue;
    }
    RoomPropertiesRead read;
    read.properties = p;
    return read;
}

}  // namespace ardenfall
