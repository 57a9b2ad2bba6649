#pragma once
// The replay record of a match: its set-up and every logic frame's commands.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fwd.h"

namespace ardenfall {

class FightBack {
public:
    // Where replays are kept; set by the app at start-up. Without it SaveData logs and keeps nothing.
    static platform::PreferencesStore* store;
    // The replay list "FightBackListv1" holds ids (or objects naming one): it nests no deeper,
    // and what is stored and what is read back follow the same rule.
    static constexpr int kListMaxDepth = 4;

    std::string id;
    std::int32_t surrenderframe = -1;
    std::int32_t teamid = 1;
    std::int32_t map = -1;
    std::int32_t levelMode = 0;
    std::int32_t gameTime = 0;  // whole seconds
    std::int32_t extralGold = 0;
    nlohmann::json p1 = nlohmann::json::object();
    nlohmann::json p2 = nlohmann::json::object();
    nlohmann::json frames = nlohmann::json::object();  // "frameid" + n → command texts

    // Stores a non-empty command list under "frameid" + frame.
    void AddData(std::int32_t frame, const std::vector<std::string>& texts);
    nlohmann::json ToJson() const;
    // Stores the replay under "FightBack" + id and adds it to the replay list.
    void SaveData();
};

}  // namespace ardenfall
