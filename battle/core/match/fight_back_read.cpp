/*
 * Turns a stored replay text into a FightBack that passed the checks, or into a refusal with its
 * reason. ReadFightBack works inward: size, parse with bounded nesting, plain members, ranges,
 * protocol version, then the commands frame by frame. A wrong member refuses the whole record,
 * while an unreadable command is dropped and counted. ReadStoredFightBack finds the text by id, or
 * through the last entry of the replay list, and hands it to the same reader.
 */
#include "battle/core/match/fight_back_read.h"

#include <charconv>
#include <limits>
#include <vector>

#include "battle/core/match/fight_back_list.h"
#include "engine/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences_store.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

using nlohmann::json;

// The record nests four deep (record, frames, a frame's list, a command given as an
// object); a loadout adds its own few levels.
constexpr int kMaxDepth = 12;

// Leaves record empty, which is how callers tell a refusal; the reason is logged here, so callers
// need not do it again.
FightBackRead Refuse(std::string why) {
    FightBackRead out;
    out.problem = std::move(why);
    engine::logger("online")->warn("replay refused: {}", out.problem);
    return out;
}

// An integer member that must fit 32 bits; absent keeps the default. False with `why` set
// for any other value.
bool ReadInt(const json& record, const char* key, std::int32_t& into, std::string& why) {
    const auto it = record.find(key);
    if (it == record.end()) return true;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The JSON library stores a parsed non-negative integer as unsigned. Comparing in 64 bits
    // before the cast matters: 4294967295 is above 2147483647 and is refused, where a cast first
    // would give -1.
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) {
            into = static_cast<std::int32_t>(it->get<std::uint64_t>());
            return true;
        }
    } else if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= lo && v <= hi) {
            into = static_cast<std::int32_t>(v);
            return true;
        }
    }
    // A fraction ends here too, and so does 20.0, which the parser stores as a floating-point
    // number.
    why = std::string("\"") + key + "\" is not a 32-bit integer";
    return false;
}

// "frameid" + a plain decimal number (no sign, no leading zeros); none otherwise.
std::optional<std::int32_t> FrameOfKey(std::string_view key) {
    constexpr std::string_view prefix = "frameid";
    if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = key.substr(prefix.size());
    // Nine digits reach at most 999999999, which fits 32 bits. "frameid0" is a frame but
    // "frameid007" is not, so two different keys cannot name the same frame.
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::int32_t frame = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return frame;
}

}  // namespace

FightBackRead ReadFightBack(std::string_view text, const FightBackLimits& limits) {
    if (text.size() > limits.maxTextBytes)
        return Refuse("the record is " + std::to_string(text.size()) + " bytes, more than the " +
                      std::to_string(limits.maxTextBytes) + " a replay may have");
    auto parsed = platform::parseJsonWithin(text, kMaxDepth);
    if (!parsed) return Refuse("the record does not read (cut off or not a replay): " + parsed.error());
    const json& doc = *parsed;
    if (!doc.is_object()) return Refuse("the record is not an object");

    FightBack record;
    std::string why;
    // ReadInt leaves an absent member alone, so a version set by the constructor would otherwise
    // count as the record's own.
    record.version = -1;  // a record that names no version is of none
    // The chain stops at the first member that fails, so why names that one. The rule set's key is
    // "levelModel" here but "fightBackLevelMode" in the index.
    if (!ReadInt(doc, "surrenderframe", record.surrenderframe, why) || !ReadInt(doc, "teamid", record.teamid, why) ||
        !ReadInt(doc, "map", record.map, why) || !ReadInt(doc, "levelModel", record.levelMode, why) ||
        !ReadInt(doc, "gameTime", record.gameTime, why) || !ReadInt(doc, "extralGold", record.extralGold, why) ||
        !ReadInt(doc, "surrenderTeam", record.surrenderTeam, why) || !ReadInt(doc, "res", record.res, why) ||
        !ReadInt(doc, "version", record.version, why) ||
        !ReadInt(doc, "timeControllerTime", record.timeControllerTime, why) ||
        !ReadInt(doc, "takeOverFrame", record.takeOverFrame, why) ||
        !ReadInt(doc, "takeOverTeam", record.takeOverTeam, why))
        return Refuse(why);
    if (const auto it = doc.find("surrender"); it != doc.end()) {
        if (!it->is_boolean()) return Refuse("\"surrender\" is not true or false");
        record.surrender = it->get<bool>();
    }
    if (record.map < 0 || record.map > 2) return Refuse("\"map\" names none of the three maps");
    if (record.teamid != 1 && record.teamid != -1) return Refuse("\"teamid\" is neither 1 nor -1");
    if (record.levelMode < 0 || record.levelMode > 6) return Refuse("\"levelModel\" names no rule set");
    if (record.timeControllerTime < 0 || record.timeControllerTime > 600)
        return Refuse("\"timeControllerTime\" is out of range");
    if (record.gameTime < 0) return Refuse("\"gameTime\" is negative");
    if (record.gameTime > limits.maxGameTime) return Refuse("\"gameTime\" is longer than a replay may be");
    // -1 means no surrender and passes. With the default limits the last frame accepted is 20 × 60
    // × 60 × 2 = 144000.
    if (record.surrenderframe < -1 || record.surrenderframe > limits.maxFrame)
        return Refuse("\"surrenderframe\" is out of range");
    if (record.takeOverFrame < -1 || record.takeOverFrame > limits.maxFrame)
        return Refuse("\"takeOverFrame\" is out of range");
    // The team counts only once a take-over frame is given; without one its default of 0 passes.
    if (record.takeOverFrame >= 0 && record.takeOverTeam != 1 && record.takeOverTeam != -1)
        return Refuse("\"takeOverTeam\" is neither 1 nor -1");
    if (const auto it = doc.find("id"); it != doc.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().size() > 128)
            return Refuse("\"id\" is not a short text");
        record.id = it->get<std::string>();
    }
    if (const auto it = doc.find("fightTime"); it != doc.end()) {
        if (!it->is_string() || (!it->get_ref<const std::string&>().empty() && !ParseFightTime(it->get<std::string>())))
            return Refuse("\"fightTime\" is not a time of the form 2026-12-30T22:48:39Z");
        record.fightTime = it->get<std::string>();
    }
    // The second character of the key picks the side. An absent or null player keeps the record's
    // own default.
    for (const char* key : {"p1", "p2"}) {
        const auto it = doc.find(key);
        // A player not known when the match was kept is null.
        if (it == doc.end() || it->is_null()) continue;
        if (!it->is_object()) return Refuse(std::string("\"") + key + "\" is not a loadout object");
        (key[1] == '1' ? record.p1 : record.p2) = *it;
    }

    // Stands before the command loop, so a record of another version is refused without reading
    // its commands. With anyVersion set the commands are still read and counted.
    if (!limits.anyVersion && record.version != QvCallback::onlineVesion)
        return Refuse("the record is of online version " +
                      (record.version < 0 ? std::string("none") : std::to_string(record.version)) + ", this game plays " +
                      std::to_string(QvCallback::onlineVesion));

    FightBackRead out;
    // A record without "fightData" is accepted and has no commands.
    const auto frames = doc.find("fightData");
    if (frames != doc.end() && !frames->is_object()) return Refuse("\"fightData\" is not an object");
    if (frames != doc.end()) {
        for (const auto& [key, list] : frames->items()) {
            const auto frame = FrameOfKey(key);
            // An odd key costs only itself, and the rest of the record is still read.
            if (!frame || *frame > limits.maxFrame || !list.is_array()) {
                ++out.skippedKeys;
                continue;
            }
            // Too many commands refuse the whole record, unlike a bad key or command: with the
            // default limit 64 pass and 65 do not.
            if (list.size() > limits.maxCommandsPerFrame)
                return Refuse("logic frame " + std::to_string(*frame) + " holds " + std::to_string(list.size()) +
                              " commands, more than " + std::to_string(limits.maxCommandsPerFrame));
            std::vector<std::string> kept;
            for (const json& command : list) {
                // A command is kept as its text, so the replay applies exactly what was recorded.
                std::string commandText;
                FrameCommandRead read;
                if (command.is_string()) {
                    commandText = command.get<std::string>();
                    read = ReadFrameCommand(commandText, limits.commands);
                } else if (command.is_object()) {
                    commandText = platform::dumpJson(command);
                    read = ReadFrameCommandObject(command, limits.commands);
                }
                // An element that is neither text nor object never filled read, so it counts as
                // refused as well.
                if (read.command) {
                    kept.push_back(std::move(commandText));
                } else {
                    ++out.refusedCommands;
                }
            }
            // A frame whose commands were all refused gets no key, just like a frame that never
            // had any.
            if (!kept.empty()) record.AddData(*frame, kept);
        }
    }
    if (out.refusedCommands > 0 || out.skippedKeys > 0)
        engine::logger("online")->warn("replay {}: {} command(s) refused, {} key(s) of no frame skipped", record.id,
                                       out.refusedCommands, out.skippedKeys);
    out.record = std::move(record);
    return out;
}

FightBackRead ReadStoredFightBack(const platform::PreferencesStore& store, std::string_view id,
                                  const FightBackLimits& limits) {
    std::string wanted(id);
    if (wanted == "latest") {
        // The default "[]" lets an absent list meet the same refusal as an empty one.
        const std::string listText = store.getString(FightBackList::kKey, "[]");
        auto list = platform::parseJsonAs<json>(listText, {limits.maxTextBytes, FightBack::kListMaxDepth});
        if (!list || !list->is_array() || list->empty()) return Refuse("no replay is stored yet");
        // The list is kept oldest first, so the last element is the newest. It may be a bare id
        // text or an object with an "id".
        const json& last = list->back();
        if (last.is_string()) {
            wanted = last.get<std::string>();
        } else if (last.is_object() && last.contains("id") && last["id"].is_string()) {
            wanted = last["id"].get<std::string>();
        } else {
            return Refuse("the replay list's last entry names no replay");
        }
    }
    const std::string key = "FightBack" + wanted;
    // An entry can outlive its record: LoadData deletes records of other protocol versions but
    // keeps their entries.
    if (!store.hasKey(key)) return Refuse("no replay \"" + wanted + "\" is stored");
    FightBackRead read = ReadFightBack(store.getString(key), limits);
    // The record's own id is its key's: a copy carried under another key plays as that one.
    if (read.record) read.record->id = wanted;
    return read;
}

}  // namespace ardenfall
