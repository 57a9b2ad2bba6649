/*
 * Keeps the player's armory teams in the preferences as one JSON text. Creating the record loads
 * it; when nothing usable is stored, a default is derived from the best campaign progress and
 * saved at once. Loading is tolerant field by field, while saving writes all four fields together.
 * The process shares one lazily created record, which a reset drops so that the next use reads the
 * preferences again.
 */
#include "progress/armory_team_record.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "battle/core/units/unit_type.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("progress"); }

// A function-local static is created on the first call, so it does not depend on the
// initialization order of other globals.
std::unique_ptr<TeamSaveData>& Slot() {
    static std::unique_ptr<TeamSaveData> instance;
    return instance;
}

const engine::ResetRegistrar resetEntry("TeamSaveData", &TeamSaveData::Reset);

// A list of whole numbers; none when any element is not one.
std::optional<std::vector<std::int32_t>> Numbers(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<std::int32_t> out;
    for (const auto& e : j) {
        // One wrong element rejects the whole list, since dropping it alone would shift the rest.
        // A number written as 2.0 counts as a float and is rejected too.
        if (!e.is_number_integer()) return std::nullopt;
        out.push_back(e.get<std::int32_t>());
    }
    return out;
}

}  // namespace

// A virtual call in a constructor runs this class's own Load, not an override. The NoLoad
// constructor skips loading altogether.
TeamSaveData::TeamSaveData() { Load(); }

TeamSaveData TeamSaveData::Default(std::int32_t best) {
    // NoLoad is essential: the normal constructor would call Load, which without a stored record
    // calls SaveDefault and comes back here without end.
    TeamSaveData record{NoLoad{}};
    auto add = [&](UnitType kind) { record._canUseUnit.push_back(static_cast<std::int32_t>(kind)); };
    add(UnitType::MINER);
    add(UnitType::ZAZEVOVARO);
    // Each kind comes with the ones before it: the thresholds rise in this order.
    const std::pair<std::int32_t, UnitType> later[] = {
        {2, UnitType::ARCHER}, {4, UnitType::RARUZEZE}, {6, UnitType::DORURURU}, {9, UnitType::GIANT}};
    // The comparison is strict, so a best of 2 does not yet bring the archer. A best of 5 passes 2
    // and 4, which gives four kinds and a largest team size of 4.
    for (const auto& [above, kind] : later)
        if (best > above) add(kind);
    record._maxTeamUnitNum = static_cast<std::int32_t>(record._canUseUnit.size());
    record.unitTeam = {ArmoryTeam{record._canUseUnit, kFirstTeamName}};
    record._choicedTeamIdx = 0;
    return record;
}

void TeamSaveData::Load() {
    auto* prefs = GamePrefs::store();
    // Without a store the default is still built in memory; Save then simply returns.
    if (!prefs || !prefs->hasKey(kKey)) {
        SaveDefault();
        return;
    }
    const auto tree = platform::parseRecordJson<nlohmann::json>(prefs->getString(kKey));
    if (!tree.is_object()) {
        // The broken text must be put aside before SaveDefault, which writes to the same key.
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey);
        Logger()->warn("{}: the saved record does not read; kept as \"{}\", starting from the default", kKey, aside);
        SaveDefault();
        return;
    }
    // From here each member is read on its own, and one that is absent or does not read leaves its
    // field as it was.
    if (auto it = tree.find("_canUseUnit"); it != tree.end())
        if (auto kinds = Numbers(*it)) _canUseUnit = std::move(*kinds);
    if (auto it = tree.find("unitTeam"); it != tree.end() && it->is_array()) {
        // Teams are gathered in a local list and taken over only if all of them read, so a bad
        // entry cannot leave half a list. A team without "unitlist" is accepted as empty, and a
        // missing or non-text name becomes an empty one.
        std::vector<ArmoryTeam> teams;
        bool reads = true;
        for (const auto& t : *it) {
            if (!t.is_object()) {
                reads = false;
                break;
            }
            ArmoryTeam team;
            if (auto m = t.find("unitlist"); m != t.end()) {
                auto kinds = Numbers(*m);
                if (!kinds) {
                    reads = false;
                    break;
                }
                team.unitlist = std::move(*kinds);
            }
            if (auto m = t.find("name"); m != t.end() && m->is_string()) team.name = m->get<std::string>();
            teams.push_back(std::move(team));
        }
        if (reads) unitTeam = std::move(teams);
    }
    if (auto it = tree.find("_choicedTeamIdx"); it != tree.end() && it->is_number_integer())
        _choicedTeamIdx = it->get<std::int32_t>();
    if (auto it = tree.find("_maxTeamUnitNum"); it != tree.end() && it->is_number_integer())
        _maxTeamUnitNum = it->get<std::int32_t>();
}

// Replaces all four fields in memory first, then saves, so the record is usable even if the save
// fails.
void TeamSaveData::SaveDefault() {
    TeamSaveData made = Default(CampaignData::BestCampaignProgressOverSaveFiles());
    _canUseUnit = std::move(made._canUseUnit);
    unitTeam = std::move(made.unitTeam);
    _choicedTeamIdx = made._choicedTeamIdx;
    _maxTeamUnitNum = made._maxTeamUnitNum;
    Save();
}

std::string TeamSaveData::ToJson() const {
    // Starts as an explicit array so that no teams are written as [] and not as null, which Load
    // would not accept as a list.
    nlohmann::ordered_json teams = nlohmann::ordered_json::array();
    for (const ArmoryTeam& t : unitTeam) teams.push_back({{"unitlist", t.unitlist}, {"name", t.name}});
    // The keys must match those Load looks for. The ordered type keeps them in the order written
    // here.
    nlohmann::ordered_json tree = {{"_canUseUnit", _canUseUnit},
                                   {"unitTeam", std::move(teams)},
                                   {"_choicedTeamIdx", _choicedTeamIdx},
                                   {"_maxTeamUnitNum", _maxTeamUnitNum}};
    return tree.dump();
}

void TeamSaveData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // The store takes the new text first and saveAll then commits it. A failed commit is logged
    // and not reported to the caller.
    prefs->setString(kKey, ToJson());
    if (platform::Status saved = GamePrefs::saveAll(); !saved.ok())
        Logger()->warn("saving {} failed, kept for the next save: {}", kKey, saved.error());
}

TeamSaveData& TeamSaveData::Instance() {
    auto& instance = Slot();
    if (!instance) instance = std::make_unique<TeamSaveData>();
    return *instance;
}

// Unsaved changes are lost, and references obtained from Instance dangle after this.
void TeamSaveData::Reset() { Slot().reset(); }

}  // namespace ardenfall
