#pragma once
// The replay record of a match: its set-up and every logic frame's commands.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fwd.h"

namespace ardenfall {

class FightBack {
public:
    // Where replays are kept; set by the app at start-up. Without it SaveData logs and keeps nothing.
    static platform::PreferencesStore* store;
    // The online user id a new replay's id starts with; the game installs the profile's.
    static inline std::function<std::string()> userId;
    // The device clock the replay id and "fightTime" read (tests set their own).
    static inline std::function<std::chrono::system_clock::time_point()> clock;
    // The replay list "FightBackListv1" is a list of flat objects: it nests no deeper,
    // and what is stored and what is read back follow the same rule.
    static constexpr int kListMaxDepth = 4;

    // The online protocol version of the build that recorded it: another version's rules
    // would play the commands into a different match.
    std::int32_t version = 0;
    std::int32_t map = 0;
    nlohmann::json fightData = nlohmann::json::object();  // "frameid" + n → command texts
    nlohmann::json p1 = nlohmann::json::object();
    nlohmann::json p2 = nlohmann::json::object();
    bool surrender = false;
    std::int32_t surrenderframe = -1;
    std::int32_t surrenderTeam = 0;
    std::int32_t gameTime = 0;  // whole seconds
    std::int32_t res = 0;       // the local ladder score's change
    std::int32_t extralGold = 0;
    // Seconds the time controller withheld attacking (0: it was off).
    std::int32_t timeControllerTime = 0;
    std::int32_t levelMode = 0;  // LevelMode, TOWER
    std::string id;
    std::int32_t teamid = 1;
    // The logic frame after which the computer played a departed player's side, and that
    // side's team (1 or -1); -1 when nobody left. The replay brings the computer in there.
    std::int32_t takeOverFrame = -1;
    std::int32_t takeOverTeam = 0;
    // When it was kept, ISO 8601 in UTC ("2026-12-30T22:48:39Z"); "" until saved.
    std::string fightTime;

    // The current protocol version's empty record.
    FightBack();

    // Stores a non-empty command list under "frameid" + frame.
    void AddData(std::int32_t frame, const std::vector<std::string>& texts);
    // The commands of a logic frame, or null when it has none.
    const nlohmann::json* GetData(std::int32_t frame) const;
    // The stored text, keys in their stored order, and the same parsed (for comparing).
    std::string ToText() const;
    nlohmann::json ToJson() const;
    // Stores the replay under "FightBack" + id, appends its entry to the replay list (the
    // oldest beyond the list's limit going with its record) and commits it all at once.
    // The id is the user id and the second of the save unless one was given.
    void SaveData();
    // A replay worth showing others: not surrendered, at least two minutes, and won.
    bool CanShare() const;
};

// The "fightTime" form of a moment: "yyyy-mm-ddThh:mm:ssZ".
std::string FormatFightTime(std::chrono::system_clock::time_point at);
// Seconds since 1970 of a "fightTime" text; none when it is not of that form.
std::optional<std::int64_t> ParseFightTime(std::string_view text);

}  // namespace ardenfall
