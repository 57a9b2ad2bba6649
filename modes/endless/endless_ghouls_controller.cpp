/*
 * Turns the endless run's unit lists into JSON text and back, and carries the game over from a
 * finished run to a new one. Reading is all or nothing: one bad element refuses the whole record,
 * and EndlessGhoulsData then decides what to do with the text. Starting a campaign first scores
 * the old run from its stored day and difficulty, then deletes its keys, and only then stores the
 * new difficulty and resets the save slot.
 */
#include "modes/endless_ghouls_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "modes/endless/endless_ghouls_data.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;

// Bounds each list of a record: 4096 entries still read, 4097 refuse the record.
constexpr std::size_t kMaxRecordUnits = 4096;

Json Kinds(const std::vector<UnitType>& kinds) {
    Json out = Json::array();
    for (UnitType k : kinds) out.push_back(static_cast<std::int32_t>(k));
    return out;
}

// Appends as it goes, so on false `out` may hold the kinds before the bad one; both callers drop
// the whole record then.
bool ReadKinds(const Json& array, std::vector<UnitType>& out) {
    if (!array.is_array() || array.size() > kMaxRecordUnits) return false;
    for (const Json& v : array) {
        if (!v.is_number_integer()) return false;
        const auto kind = UnitTypeFromInt(v.get<std::int64_t>());
        if (!kind) return false;
        out.push_back(*kind);
    }
    return true;
}

std::optional<Json> Parse(const std::string& text) {
    // With exceptions turned off, broken text comes back as a discarded value. The object check
    // refuses a bare array or number, since the callers look keys up by name.
    Json tree = Json::parse(text, nullptr, false);
    if (tree.is_discarded() || !tree.is_object()) return std::nullopt;
    return tree;
}

}  // namespace

std::string EndlessGhoulsController::ToJson(const Units& record) {
    // The default json object sorts its keys, so dumping the whole tree would put healthLoss
    // first; each list is dumped alone and joined by hand instead.
    Json tree = Json::object();
    tree["units"] = Kinds(record.units);
    tree["healthLoss"] = record.healthLoss;
    tree["playerids"] = record.playerids;
    // Key order as written by the game: units, healthLoss, playerids.
    return "{\"units\":" + tree["units"].dump() + ",\"healthLoss\":" + tree["healthLoss"].dump() +
           ",\"playerids\":" + tree["playerids"].dump() + "}";
}

std::string EndlessGhoulsController::ToJson(const UnitsSeen& record) {
    return "{\"units\":" + Kinds(record.units).dump() + "}";
}

std::optional<EndlessGhoulsController::Units> EndlessGhoulsController::UnitsFromJson(const std::string& text) {
    const auto tree = Parse(text);
    if (!tree) return std::nullopt;
    Units out;
    // An absent list stays empty and the others are still read, so the three may come back with
    // different lengths.
    if (const auto it = tree->find("units"); it != tree->end() && !ReadKinds(*it, out.units)) return std::nullopt;
    if (const auto it = tree->find("healthLoss"); it != tree->end()) {
        if (!it->is_array() || it->size() > kMaxRecordUnits) return std::nullopt;
        for (const Json& v : *it) {
            if (!v.is_number()) return std::nullopt;
            // A loss beyond a float's range would be written back as null and lost for good.
            const float loss = static_cast<float>(v.get<double>());
            if (!std::isfinite(loss)) return std::nullopt;
            out.healthLoss.push_back(loss);
        }
    }
    if (const auto it = tree->find("playerids"); it != tree->end()) {
        if (!it->is_array() || it->size() > kMaxRecordUnits) return std::nullopt;
        for (const Json& v : *it) {
            if (!v.is_number_integer()) return std::nullopt;
            out.playerids.push_back(v.get<std::int32_t>());
        }
    }
    return out;
}

std::optional<EndlessGhoulsController::UnitsSeen> EndlessGhoulsController::UnitsSeenFromJson(const std::string& text) {
    const auto tree = Parse(text);
    if (!tree) return std::nullopt;
    UnitsSeen out;
    if (const auto it = tree->find("units"); it != tree->end() && !ReadKinds(*it, out.units)) return std::nullopt;
    return out;
}

const std::vector<UnitType>& EndlessGhoulsController::WatchedKinds() {
    static const std::vector<UnitType> kinds = {UnitType::ZOMBIE,      UnitType::ZOMBIE_RISER, UnitType::ZOMBIE_THROWER,
                                                UnitType::ZOMBIE_RUNNER, UnitType::ZOMBIE_TANK,  UnitType::ZOMBIE_TUL,
                                                UnitType::ZOMBIE_LEADER, UnitType::ZOMBIE_TANK_LEADER};
    return kinds;
}

void EndlessGhoulsController::SeenUnit(UnitType kind) {
    UnitsSeen seen = EndlessGhoulsData::UnitsSeen();
    // A kind already listed returns before the write, which keeps the list free of duplicates and
    // in order of first sighting.
    if (std::find(seen.units.begin(), seen.units.end(), kind) != seen.units.end()) return;
    seen.units.push_back(kind);
    EndlessGhoulsData::UnitsSeen(seen);
}

void EndlessGhoulsController::SwitchToEndlessGhoulsMode() { CampaignData::SetSaveSlot(EndlessGhoulsData::kSlot); }

void EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty difficulty) {
    GamePrefs::OneCommit together;
    SwitchToEndlessGhoulsMode();
    // Must run before the clean-up deletes the current day, or every run would score 1 day, and
    // before SetDifficulty, or the new run's difficulty would decide whether the old result is
    // reported.
    SaveDaysSurvivedInLastRun();
    CleanUpDataFromLastRun();
    if (auto* prefs = GamePrefs::store()) {
        for (UnitType kind : WatchedKinds()) prefs->setInt("EndlessDeadDiscovered_" + std::string(to_string(kind)), 0);
    }
    EndlessGhoulsData::SetDifficulty(difficulty);
    CampaignData::ResetSlot(EndlessGhoulsData::kSlot);
    CampaignData::level(CampaignData::CAMPAIGN_FINISHED_LEVEL);
    CampaignData::SaveCurSlot(true);
}

void EndlessGhoulsController::SaveDaysSurvivedInLastRun() {
    // Days count from 0, so a run that ends on day 4 scores 5.
    EndlessGhoulsData::DaysSurvivedInLastRun = EndlessGhoulsData::CurrentDay() + 1;
    const std::int32_t best = EndlessGhoulsData::DaysSurvivedInLastRun;
    // An equal score is no new best and is not reported again.
    if (EndlessGhoulsData::BestDaysSurvived() >= best) return;
    EndlessGhoulsData::BestDaysSurvived(best);
    // The best is already stored here; only the report needs 5 days and NORMAL. A new best of 6 on
    // HARD is kept but not reported.
    if (best < 5 || EndlessGhoulsData::GetDifficulty() != Difficulty::NORMAL) return;
    if (reportBestDays) reportBestDays(best);
}

void EndlessGhoulsController::CleanUpDataFromLastRun() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // Deleting makes the getters fall back to their starting values, such as 500 gold and day 0.
    // The names repeat literals and constants of EndlessGhoulsData, so a renamed key must change
    // in both places. Lifetime kills and best days are not listed and carry over.
    for (const char* key : {"endlessGhouls_units", "endlessGhouls_currentDay", "endlessGhouls_gold",
                            "endlessGhouls_zombiesKilled", "endlessGhouls_unitsSeen"})
        prefs->deleteKey(key);
}

}  // namespace ardenfall
