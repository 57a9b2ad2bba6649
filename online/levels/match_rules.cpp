/*
 * Derives a match's rules from a fight count by plain arithmetic, so the same count and mode give
 * the same rules, and carries them between devices as JSON. ChooseMatchRules settles the mode and
 * leaves the rest to MatchRulesFor. MatchRulesText writes the result, and ReadMatchRules takes
 * such a text apart again, checking its values against the same tables before it fills a rule set.
 */
#include "online/levels/match_rules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/json/json.h"

namespace ardenfall {

MatchRules ChooseMatchRules(std::int32_t fightTimes, bool developerChannel) {
    const std::int32_t n = std::max<std::int32_t>(fightTimes, 0);
    return MatchRulesFor(developerChannel || n % 2 == 0 ? LevelMode::TOWER : LevelMode::NORMAL, n);
}

MatchRules MatchRulesFor(LevelMode mode, std::int32_t fightTimes) {
    // A count below zero only comes from a damaged profile; it plays as a first match.
    const std::int32_t n = std::max<std::int32_t>(fightTimes, 0);
    MatchRules rules;
    rules.levelMode = mode;
    rules.map = n % 3;
    // Other modes keep the defaults: the time controller stays off, with gold and time at 0.
    if (rules.levelMode != LevelMode::NORMAL) return rules;
    rules.shouldOpenTimeController = true;
    const std::int32_t r = n % 33;
    std::size_t row = 0;
    // The weights add up to 33 and r is at most 32, so the loop breaks inside the table and row
    // stays a valid index. For n = 7 the sums run 2, 5, 9, which stops at row 2: 90 seconds.
    for (std::int32_t sum = 0; row < kTimeControllerWeights.size(); ++row) {
        sum += kTimeControllerWeights[row];
        if (sum >= r) break;
    }
    rules.timeControllerTime = kTimeControllerTimes[row];
    // Longer periods give less gold, and n % 5 takes off up to four more steps. For n = 7 the
    // index is 12 - 2 - 2 = 8, so 5000 gold.
    rules.timeControllerGold = TimeControllerGold(12 - static_cast<std::int32_t>(row) - n % 5);
    return rules;
}

std::string MatchRulesText(const MatchRules& rules) {
    nlohmann::ordered_json j;
    j["map"] = rules.map;
    j["levelMode"] = static_cast<std::int32_t>(rules.levelMode);
    j["shouldOpenTimeController"] = rules.shouldOpenTimeController;
    j["timeControllerGold"] = rules.timeControllerGold;
    j["timeControllerTime"] = rules.timeControllerTime;
    return j.dump();
}

std::optional<MatchRules> ReadMatchRules(const std::string& text) {
    auto parsed = platform::parseJsonAs<nlohmann::json>(text, {4096, 4});
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& j = *parsed;
    auto integer = [&](const char* key) -> std::optional<std::int32_t> {
        const auto it = j.find(key);
        // The range is tested on the JSON number before the conversion, so a huge value is refused
        // and not narrowed to 32 bits.
        if (it == j.end() || !it->is_number_integer() || *it < -1000000 || *it > 1000000) return std::nullopt;
        return it->get<std::int32_t>();
    };
    MatchRules rules;
    const auto map = integer("map");
    const auto mode = integer("levelMode");
    if (!map || *map < 0 || *map > 2 || !mode || *mode < 0 || *mode > 6) return std::nullopt;
    rules.map = *map;
    rules.levelMode = static_cast<LevelMode>(*mode);
    if (const auto it = j.find("shouldOpenTimeController"); it != j.end()) {
        if (!it->is_boolean()) return std::nullopt;
        rules.shouldOpenTimeController = it->get<bool>();
    }
    // With the controller off, gold and time are not read and stay 0, whatever the text holds for
    // them.
    if (rules.shouldOpenTimeController) {
        const auto gold = integer("timeControllerGold");
        const auto time = integer("timeControllerTime");
        const bool goldKnown = gold && *gold >= TimeControllerGold(0) && *gold <= TimeControllerGold(12) &&
                               (*gold - TimeControllerGold(0)) % 500 == 0;
        const bool timeKnown = time && std::find(kTimeControllerTimes.begin(), kTimeControllerTimes.end(), *time) !=
                                           kTimeControllerTimes.end();
        if (!goldKnown || !timeKnown) return std::nullopt;
        rules.timeControllerGold = *gold;
        rules.timeControllerTime = *time;
    }
    return rules;
}

}  // namespace ardenfall
