// The co-operative endless run in the profile: stored under "MatchDeadEndless", and sent to the
// partner in the room properties, whose "endless" member is applied here too.
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "online/profile/match_data.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {

namespace {

auto Logger() { return engine::logger("online"); }

// Lost health as the record writes it: truncated, within the 32-bit range.
std::int32_t WholeHealth(float lost) {
    // Non-finite values go first, because casting them to an integer is undefined and fmin would
    // turn a NaN into the upper limit.
    if (!std::isfinite(lost)) return 0;
    // 2.0e9 lies below 2147483647, so the cast cannot overflow. 12.9 becomes 12 and -12.9 becomes
    // -12.
    constexpr float kLimit = 2.0e9f;
    return static_cast<std::int32_t>(std::fmax(-kLimit, std::fmin(kLimit, lost)));
}

// An entry that is no object, or has no numeric "type", gives an empty result, and both readers
// below skip it instead of rejecting the whole run.
std::optional<UnitType> KindOf(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto it = entry.find("type");
    if (it == entry.end() || !it->is_number()) return std::nullopt;
    return UnitTypeFromInt(platform::jsonInt(*it));
}

}  // namespace

void MatchData::LoadDeadEndless() {
    // Reset before the early returns, so a missing store, a missing key or a broken record leaves
    // a default run and not the one held before.
    matchDeadlessData = MatchDeadlessData();
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kDeadEndlessKey)) return;
    const std::string text = prefs->getString(kDeadEndlessKey);
    // This preset reason is logged when the key holds something other than text, since the parser,
    // which would replace it, is then not called.
    std::string why = "not a text";
    const auto tree = prefs->holdsText(kDeadEndlessKey) ? platform::parseRecordJson<nlohmann::json>(text, &why)
                                                        : nlohmann::json();
    if (!tree.is_object()) {
        // The copy has to be made here, because the next SaveDeadEndless writes the same key.
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kDeadEndlessKey);
        Logger()->warn("{} does not read ({}); kept as \"{}\", the run starts afresh", kDeadEndlessKey, why, aside);
        return;
    }
    matchDeadlessDatas = text;
    LoadDeadEndless(tree);
}

void MatchData::LoadDeadEndless(std::string_view text) {
    std::string why;
    const auto tree = platform::parseRecordJson<nlohmann::json>(text, &why);
    // An empty text starts a new run without a warning. Empty and unreadable texts both go on as
    // an empty object, so the defaults of the object reader apply, such as 500 Gold.
    if (!text.empty() && !tree.is_object()) Logger()->warn("a co-operative run text does not read ({}); starting afresh", why);
    LoadDeadEndless(tree.is_object() ? tree : nlohmann::json::object());
}

void MatchData::LoadDeadEndless(const nlohmann::json& object) {
    // Filled apart and moved in at the end, so the old run is replaced whole and a member missing
    // from the object never keeps its old value.
    MatchDeadlessData run;
    if (object.is_object()) {
        run.CurrentDay = platform::jsonInt(object, "CurrentDay", 0);
        run.Difficulty = platform::jsonInt(object, "Difficulty", 0);
        if (auto units = object.find("units"); units != object.end() && units->is_array()) {
            for (const auto& entry : *units) {
                // The limit counts accepted units, not entries, so skipped entries do not use it
                // up.
                if (run.units.units.size() >= kMaxDeadlessUnits) break;
                const auto kind = KindOf(entry);
                if (!kind) continue;
                // The three lists are parallel: index i is one unit. Skipping happens before the
                // first push, which keeps them aligned.
                run.units.units.push_back(*kind);
                run.units.healthLoss.push_back(platform::jsonFloat(entry, "healthLos", 0.0f));
                run.units.playerids.push_back(platform::jsonInt(entry, "playerid", 0));
            }
        }
        if (auto seen = object.find("unitsSeen"); seen != object.end() && seen->is_array()) {
            for (const auto& entry : *seen) {
                if (run.unitsSeen.units.size() >= kMaxDeadlessUnits) break;
                if (const auto kind = KindOf(entry)) run.unitsSeen.units.push_back(*kind);
            }
        }
        run.Gold = platform::jsonInt(object, "Gold", 500);
        run.StatueHealthLost = platform::jsonFloat(object, "StatueHealthLost", 0.0f);
    }
    matchDeadlessData = std::move(run);
}

std::string MatchData::DeadEndlessToJson() const {
    using OJson = nlohmann::ordered_json;
    const MatchDeadlessData& run = matchDeadlessData;
    OJson units = OJson::array();
    for (std::size_t i = 0; i < run.units.units.size(); ++i) {
        // The unit list sets the count. Where a parallel list is shorter, the unit is written with
        // no lost health and owner 0.
        const float lost = i < run.units.healthLoss.size() ? run.units.healthLoss[i] : 0.0f;
        const std::int32_t owner = i < run.units.playerids.size() ? run.units.playerids[i] : 0;
        units.push_back({{"type", ToInt(run.units.units[i])},
                         {"healthLos", WholeHealth(lost)},
                         {"playerid", owner}});
    }
    OJson seen = OJson::array();
    for (UnitType kind : run.unitsSeen.units) seen.push_back({{"type", ToInt(kind)}});
    // Unlike a unit's health this keeps its fraction, and 0.0 is written when the conversion
    // yields no number.
    const platform::Json lost = platform::floatToJson(run.StatueHealthLost);
    const OJson tree = {{"CurrentDay", run.CurrentDay},
                        {"Difficulty", run.Difficulty},
                        {"Gold", run.Gold},
                        {"StatueHealthLost", lost.is_number() ? lost.get<double>() : 0.0},
                        {"units", std::move(units)},
                        {"unitsSeen", std::move(seen)}};
    return tree.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

void MatchData::SaveDeadEndless() {
    // The text is refreshed before the store is looked up, so it matches the run even when there
    // is no store to write to.
    matchDeadlessDatas = DeadEndlessToJson();
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setString(kDeadEndlessKey, matchDeadlessDatas);
    if (platform::Status saved = GamePrefs::saveAll(); !saved.ok())
        Logger()->warn("saving {} failed, kept for the next save: {}", kDeadEndlessKey, saved.error());
}

}  // namespace ardenfall
