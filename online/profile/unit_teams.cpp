// The profile's ten unit teams: "team1" .. "team5" of the single-player modes by save slot,
// "team6" .. "team10" the online teams.
#include <charconv>
#include <set>

#include "battle/core/match/loadout.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/log.h"
#include "online/profile/match_data.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/saved_json.h"

namespace ardenfall {

namespace {

using OJson = nlohmann::ordered_json;

auto Logger() { return engine::logger("online"); }

std::string TeamKey(std::int32_t i) { return "team" + std::to_string(i); }

// The number of a key "team" + n, else 0.
std::int32_t TeamNumber(const std::string& key) {
    // rfind with position 0 tests only the start of the key, so this is a prefix check.
    if (key.rfind("team", 0) != 0) return 0;
    std::int32_t n = 0;
    const char* first = key.data() + 4;
    const char* last = key.data() + key.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    // The whole rest must be a number without a leading zero, so a number stands for one spelling
    // only. "team7" gives 7, while "team", "team07" and "team7x" give 0, as does a number too
    // large for 32 bits.
    return ec == std::errc() && end == last && first != last && key[4] != '0' ? n : 0;
}

// The single-player teams are named 队伍1 .. 队伍5, and so are the online ones.
std::string DefaultTeamName(std::int32_t i) { return "\u961f\u4f0d" + std::to_string(i > 5 ? i - 5 : i); }

// The state is written only when it differs, so calling this again for the same kind changes
// nothing.
void Unlock(UnitType kind) {
    if (CampaignData::GetUnitUnlockedState(kind) != 9) CampaignData::UpdateUnitUnlockedState(kind, 9);
}

// Compares as a double, before any conversion to an integer, so a huge number is refused and not
// wrapped into the range. A null pointer, meaning a missing member, is refused too.
bool IsSlotCount(const OJson* v) {
    if (!v || !v->is_number()) return false;
    const double n = v->get<double>();
    return n >= 0 && n <= MatchData::kMaxTeamSlots;
}

// A stored team as the writer writes it, or none when a required member is missing or out of
// its range. A kind name this build does not know reads as NONE.
std::optional<UnitTeam> ReadTeam(const OJson& stored, std::int32_t teamsNum) {
    if (!stored.is_object()) return std::nullopt;
    const OJson* key = saved_json::Find(stored, "team");
    const OJson* maxUnits = saved_json::Find(stored, "maxUnits");
    const OJson* nowUnits = saved_json::Find(stored, "nowUnits");
    const OJson* kinds = saved_json::Find(stored, "type");
    // These four members are required and one bad one rejects the whole team; statueType and name
    // are optional.
    if (!key || !key->is_string() || !IsSlotCount(maxUnits) || !IsSlotCount(nowUnits) || !kinds || !kinds->is_array() ||
        kinds->size() > static_cast<std::size_t>(MatchData::kMaxTeamSlots))
        return std::nullopt;
    UnitTeam team;
    team.team = key->get<std::string>();
    const std::int32_t number = TeamNumber(team.team);
    // This also catches the 0 that TeamNumber gives for a key it cannot read.
    if (number < 1 || number > teamsNum) return std::nullopt;
    // Derived from the team key on each load; UnitTeamsToJson does not write it.
    team.useClassic = UnitLockData::TeamCanUseClassic(team.team);
    team.maxUnits = saved_json::Int(*maxUnits);
    team.nowUnits = saved_json::Int(*nowUnits);
    if (const OJson* statue = saved_json::Find(stored, "statueType"); statue && statue->is_number())
        team.statueType = saved_json::Int(*statue);
    const OJson* name = saved_json::Find(stored, "name");
    team.name = name && name->is_string() ? name->get<std::string>() : DefaultTeamName(number);
    // An unknown kind still takes its place as NONE, so the slots after it do not shift. The list
    // is then padded up to nowUnits: 4 stored kinds with nowUnits 6 get two NONE slots.
    for (const auto& kind : *kinds)
        team.types.push_back(ParseUnitType(saved_json::Text(kind)).value_or(UnitType::NONE));
    while (static_cast<std::int32_t>(team.types.size()) < team.nowUnits) team.types.push_back(UnitType::NONE);
    return team;
}

}  // namespace

// Besides building the team this unlocks the kinds it hands out, so it changes campaign data as
// well.
UnitTeam MatchData::DefaultUnitTeam(std::int32_t i) {
    UnitTeam team;
    team.team = TeamKey(i);
    team.useClassic = UnitLockData::TeamCanUseClassic(team.team);
    team.types = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::NONE, UnitType::NONE, UnitType::NONE, UnitType::NONE};
    // Each kind comes with the ones before it.
    const std::pair<std::int32_t, UnitType> earned[] = {
        {1, UnitType::ARCHER}, {3, UnitType::RARUZEZE}, {5, UnitType::DORURURU}, {8, UnitType::GIANT}};
    // Stops at the first level not yet passed. With maxLevel 4, ARCHER goes to slot 2 and RARUZEZE
    // to slot 3, and slots 4 and 5 stay NONE.
    for (std::size_t s = 0; s < 4 && maxLevel > earned[s].first; ++s) {
        team.types[s + 2] = earned[s].second;
        Unlock(earned[s].second);
    }
    // Equals the number of entries in types above; the two have to change together.
    team.nowUnits = 6;
    team.maxUnits = 7;
    team.name = DefaultTeamName(i);
    return team;
}

void MatchData::LoadUnitTeams() {
    auto* prefs = GamePrefs::store();
    // While isInitTeam is false the stored text is passed over, and the teams not yet in memory
    // are built as defaults.
    if (prefs && prefs->hasKey(kUnitTeamsKey) && isInitTeam) {
        std::string why = "not a text";
        const auto tree = prefs->holdsText(kUnitTeamsKey)
                              ? platform::parseRecordJson<OJson>(prefs->getString(kUnitTeamsKey), &why)
                              : OJson();
        std::vector<std::string> damaged;
        if (!tree.is_object()) {
            damaged.push_back("the record (" + why + ")");
        } else {
            for (const auto& [key, stored] : tree.items()) {
                auto team = ReadTeam(stored, teamsNum);
                // Teams are filed under their own "team" member and not under the key of the JSON
                // object. If two entries name the same team, the first stays and the second is
                // reported as damaged.
                if (!team || unitTeams.count(team->team)) {
                    damaged.push_back(key);
                    continue;
                }
                unitTeams[team->team] = std::move(*team);
            }
        }
        if (!damaged.empty()) {
            // The text is kept as it was; the teams that did not read start again as defaults.
            const std::string aside = platform::keepBrokenRecordAside(*prefs, kUnitTeamsKey);
            std::string which;
            // Keys come from the stored text, so each is cut to 40 characters to keep the log line
            // short.
            for (const auto& d : damaged) which += (which.empty() ? "" : ", ") + d.substr(0, 40);
            Logger()->warn("{}: {} did not read; the old record is kept as \"{}\", rebuilt as the default team",
                           kUnitTeamsKey, which, aside);
        }
    }
    // Fills whatever is still missing, be it after a first start, a damaged entry or without a
    // store. Teams that were read are left alone.
    for (std::int32_t i = 1; i <= teamsNum; ++i) {
        if (!unitTeams.count(TeamKey(i))) unitTeams[TeamKey(i)] = DefaultUnitTeam(i);
    }
    isInitTeam = true;
    SaveUnitsTeam();
}

std::string MatchData::UnitTeamsToJson() const {
    OJson tree = OJson::object();
    // Walks by number, so "team10" is written last; sorted as text it would come before "team2".
    for (std::int32_t i = 1; i <= teamsNum; ++i) {
        auto it = unitTeams.find(TeamKey(i));
        if (it == unitTeams.end()) continue;
        const UnitTeam& t = it->second;
        OJson kinds = OJson::array();
        // Kinds are stored by name, which ReadTeam turns back with ParseUnitType.
        for (UnitType kind : t.types) kinds.push_back(std::string(to_string(kind)));
        tree[it->first] = {{"maxUnits", t.maxUnits}, {"nowUnits", t.nowUnits},   {"team", t.team},
                           {"statueType", t.statueType}, {"name", t.name}, {"type", std::move(kinds)}};
    }
    return tree.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

void MatchData::SaveUnitsTeam() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setString(kUnitTeamsKey, UnitTeamsToJson());
    if (platform::Status saved = GamePrefs::saveAll(); !saved.ok())
        Logger()->warn("saving {} failed, kept for the next save: {}", kUnitTeamsKey, saved.error());
}

// Returns a reference into the profile, so a change through it alters the stored team in memory
// and lasts beyond the session only after SaveUnitsTeam. The modes are asked in turn and the first
// that holds decides.
UnitTeam& MatchData::GetCurUnitTeam() {
    std::int32_t number = 0;
    if (CampaignData::IsInCampaignMode()) {
        number = 1;
    } else if (CampaignData::IsInEndlessGhoulsMode()) {
        number = 2;
    } else if (CampaignData::IsInTowerMode()) {
        number = 5;
    } else if (CampaignData::IsInSagaMode()) {
        number = 3;
    } else if (CampaignData::IsInTournamentMode()) {
        number = 4;
    } else if (CampaignData::IsInMatchMode()) {
        return GetCurUnitTeam(nowMatchTeamIndex);
    }
    if (number > 0) {
        if (auto it = unitTeams.find(TeamKey(number)); it != unitTeams.end()) return it->second;
    }
    // One scratch team serves both overloads and is emptied on each use, so a reference from an
    // earlier fallback sees its contents vanish. Nothing written to it reaches unitTeams or the
    // saved text.
    scratchTeam_ = UnitTeam();
    return scratchTeam_;
}

UnitTeam& MatchData::GetCurUnitTeam(std::int32_t index) {
    // Index 0 to 4 stands for "team6" to "team10".
    if (auto it = unitTeams.find(TeamKey(index + 6)); index >= 0 && index < 5 && it != unitTeams.end())
        return it->second;
    scratchTeam_ = UnitTeam();
    return scratchTeam_;
}

void MatchData::SetUnits(UnitType type, std::int32_t id) {
    UnitTeam& team = GetCurUnitTeam();
    // Slots are only replaced, never added, and a refused id leaves the saved record untouched.
    if (id < 0 || id >= static_cast<std::int32_t>(team.types.size())) {
        Logger()->warn("SetUnits: team \"{}\" has no slot {}", team.team, id);
        return;
    }
    team.types[static_cast<std::size_t>(id)] = type;
    SaveUnitsTeam();
}

void MatchData::AddUnitIntoTeamAtLast(UnitType type) {
    // Goes through every team of both groups. A team that already has the kind, or has no NONE
    // slot left, stays as it is. Nothing is saved here, so the caller has to do that.
    for (std::int32_t i = 1; i <= teamsNum; ++i) {
        auto it = unitTeams.find(TeamKey(i));
        if (it == unitTeams.end()) continue;
        auto& types = it->second.types;
        if (std::find(types.begin(), types.end(), type) != types.end()) continue;
        if (auto slot = std::find(types.begin(), types.end(), UnitType::NONE); slot != types.end()) *slot = type;
    }
}

std::vector<UnitType> MatchData::SortFightUnits(const std::vector<UnitType>& fightUnits, bool isAddNone) {
    // The namespace is spelled out because the bare name would find this member again and recurse
    // without end.
    return ardenfall::SortFightUnits(fightUnits, isAddNone);
}

void MatchData::LoadRoleUnlockByLevel() {
    // The limits for the kinds shared with DefaultUnitTeam agree with its table: below 2 here is
    // the same as not above 1 there. A change to one needs the other changed too.
    if (maxLevel < 2) return;
    Unlock(UnitType::ARCHER);
    if (maxLevel < 4) return;
    Unlock(UnitType::RARUZEZE);
    if (maxLevel < 6) return;
    Unlock(UnitType::DORURURU);
    // GIANT needs level 9 and NOKTARIS level 8, so level 8 unlocks NOKTARIS alone and level 9
    // both.
    if (maxLevel > 8) Unlock(UnitType::GIANT);
    if (maxLevel < 8) return;
    Unlock(UnitType::NOKTARIS);
    if (maxLevel < 10) return;
    Unlock(UnitType::VESPARO);
    // In the same way level 10 brings VESPARO and level 11 adds ZOMBIE_RISER.
    if (maxLevel > 10) Unlock(UnitType::ZOMBIE_RISER);
}

}  // namespace ardenfall
