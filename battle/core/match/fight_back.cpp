/*
 * Keeps the record of a match so that it can be replayed: command texts are gathered by frame, and
 * SaveData writes them with the players and the result as one JSON text under the key "FightBack"
 * plus the id. It also adds a short entry to FightBackList, so the list can be shown without
 * reading whole records. The static store must be set before saving; without it SaveData logs a
 * warning and keeps nothing. The two time functions at the end write and read the UTC text used
 * for fightTime.
 */
#include "battle/core/match/fight_back.h"

#include <cstdio>

#include "battle/core/match/fight_back_list.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "platform/prefs/preferences_store.h"
#include "services/qv_callback.h"

namespace ardenfall {

platform::PreferencesStore* FightBack::store = nullptr;

namespace {

std::chrono::system_clock::time_point Now() {
    return FightBack::clock ? FightBack::clock() : std::chrono::system_clock::now();
}

std::string NameOf(const nlohmann::json& loadout) {
    if (!loadout.is_object()) return "";
    const auto it = loadout.find("username");
    // The type check matters because get<std::string>() throws on a number or null; such a name
    // reads as empty instead.
    return it != loadout.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

FightBack::FightBack() : version(QvCallback::onlineVesion) {}

void FightBack::AddData(std::int32_t frame, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    // A second call for the same frame replaces the first one's texts. Frames without commands get
    // no key, so GetData returns null for them. Keys sort as text, frameid10 before frameid2, so
    // look frames up by number and do not rely on their order.
    fightData["frameid" + std::to_string(frame)] = texts;
}

const nlohmann::json* FightBack::GetData(std::int32_t frame) const {
    const auto it = fightData.find("frameid" + std::to_string(frame));
    return it == fightData.end() ? nullptr : &*it;
}

nlohmann::json FightBack::ToJson() const { return nlohmann::json::parse(ToText()); }

std::string FightBack::ToText() const {
    // Commands are other devices' texts: a stray byte that is not UTF-8 must not stop the save.
    auto dump = [](const nlohmann::json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
    // A player not known when the match was kept is null.
    auto player = [&](const nlohmann::json& p) { return p.is_object() && !p.empty() ? dump(p) : std::string("null"); };
    // Written by hand for the stored key order; a ten-minute record is one pass over its frames.
    std::string out;
    out.reserve(256 + fightData.size() * 96);
    out += "{\"version\":" + std::to_string(version);
    out += ",\"map\":" + std::to_string(map);
    out += ",\"fightData\":" + dump(fightData);
    out += ",\"p1\":" + player(p1);
    out += ",\"p2\":" + player(p2);
    out += std::string(",\"surrender\":") + (surrender ? "true" : "false");
    out += ",\"surrenderframe\":" + std::to_string(surrenderframe);
    out += ",\"surrenderTeam\":" + std::to_string(surrenderTeam);
    out += ",\"gameTime\":" + std::to_string(gameTime);
    out += ",\"res\":" + std::to_string(res);
    out += ",\"extralGold\":" + std::to_string(extralGold);
    out += ",\"timeControllerTime\":" + std::to_string(timeControllerTime);
    out += ",\"levelModel\":" + std::to_string(levelMode);
    // Strings go through dump for their quotes and escapes; numbers can be appended bare.
    out += ",\"id\":" + dump(id);
    out += ",\"teamid\":" + std::to_string(teamid);
    out += ",\"fightTime\":" + dump(fightTime);
    // A negative frame means nobody took over, and both keys are then left out. Frame 0 is a real
    // takeover.
    if (takeOverFrame >= 0) {
        out += ",\"takeOverFrame\":" + std::to_string(takeOverFrame);
        out += ",\"takeOverTeam\":" + std::to_string(takeOverTeam);
    }
    out += "}";
    return out;
}

bool FightBack::CanShare() const {
    // Both bounds are needed: 120 s with a score change of 1 can be shared, 119 s or a change of 0
    // cannot.
    const bool can = !surrender && gameTime >= 120 && res > 0;
    engine::logger("online")->info("replay {} shareable: {} (surrender {}, {} s, score change {})", id, can, surrender,
                                   gameTime, res);
    return can;
}

void FightBack::SaveData() {
    if (!store) {
        engine::logger("online")->warn("replay not stored: no preferences store");
        return;
    }
    // The stored list is loaded before the new entry is appended, since SaveData below writes the
    // list back.
    FightBackList::LoadData();
    const auto now = Now();
    if (id.empty()) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        // User id "42" at second 1700000000 gives "421700000000".
        id = (userId ? userId() : std::string()) + std::to_string(seconds);
    }
    // Two matches kept in one second (or an id given twice) must not overwrite each other.
    if (store->hasKey("FightBack" + id)) {
        // The first clash gets "_2", the next "_3". The id member itself changes, so saving the
        // same object again keeps a second copy under a new id.
        int n = 2;
        while (store->hasKey("FightBack" + id + "_" + std::to_string(n))) ++n;
        id += "_" + std::to_string(n);
    }
    // Version and time are set before the entry and the text are made, so that both carry the same
    // values.
    version = QvCallback::onlineVesion;
    fightTime = FormatFightTime(now);

    FightBackList entry;
    entry.id = id;
    entry.teamid = teamid;
    entry.version = version;
    entry.fightBackLevelMode = levelMode;
    entry.fightTime = fightTime;
    entry.gameTime = gameTime;
    entry.p1name = NameOf(p1);
    entry.p2name = NameOf(p2);
    entry.res = res;
    // The record goes in before its list entry, so a save cut short between them leaves no entry
    // that points to nothing.
    store->setString("FightBack" + id, ToText());
    FightBackList::Append(std::move(entry));
    FightBackList::SaveData();
}

std::string FormatFightTime(std::chrono::system_clock::time_point at) {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need a borrow: second -1 gives day 0 and
    // rest -1, which become day -1 and 86399, or 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date of a day count (proleptic Gregorian), the inverse of daysFromCivil.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest % 3600 / 60), static_cast<long long>(rest % 60));
    return text;
}

std::optional<std::int64_t> ParseFightTime(std::string_view text) {
    // Takes only the shape FormatFightTime writes for four-digit years: 19 characters and a Z. A
    // fraction or a numeric offset is refused, not converted.
    if (text.size() != 20 || text.back() != 'Z') return std::nullopt;
    const auto parsed = engine::parseDateTime(text.substr(0, 19));
    if (!parsed) return std::nullopt;
    return parsed->secondsSinceEpoch();
}

}  // namespace ardenfall
