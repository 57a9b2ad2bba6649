/*
 * Keeps the replay index as one static list in memory and as one JSON text in the preferences
 * store. LoadData fills the list from that text, or from the stored records when the text is no
 * JSON array, and deletes records of other protocol versions. Append loads first, adds at the back
 * and trims at the front, but does not write the index: SaveData has to follow, which writes the
 * whole list and commits. The store and text last read or written decide whether LoadData has work
 * to do.
 */
#include "battle/core/match/fight_back_list.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/fight_back_read.h"
#include "engine/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/preferences_store.h"
#include "services/qv_callback.h"

namespace ardenfall {

std::vector<FightBackList> FightBackList::fightBacks;

namespace {

using nlohmann::json;

// The store and index text the list was read from: a store swapped or written behind the
// list's back is read again.
const platform::PreferencesStore* loadedFrom = nullptr;
std::string loadedText;

// A missing key or a value of another type leaves the caller's default, so one bad member does not
// cost the whole entry.
void ReadInt(const json& from, const char* key, std::int32_t& into) {
    const auto it = from.find(key);
    if (it != from.end() && it->is_number_integer() && *it >= std::numeric_limits<std::int32_t>::min() &&
        *it <= std::numeric_limits<std::int32_t>::max())
        into = it->get<std::int32_t>();
}

void ReadText(const json& from, const char* key, std::string& into) {
    const auto it = from.find(key);
    if (it != from.end() && it->is_string()) into = it->get<std::string>();
}

// Any object gives an entry, even one without an id; other elements are dropped. SaveData does not
// write info back, so members not read here are gone after the next save.
std::optional<FightBackList> EntryOf(const json& element) {
    if (!element.is_object()) return std::nullopt;
    FightBackList entry;
    entry.info = platform::dumpJson(element);
    ReadInt(element, "teamid", entry.teamid);
    ReadInt(element, "gameTime", entry.gameTime);
    ReadText(element, "id", entry.id);
    ReadInt(element, "version", entry.version);
    ReadInt(element, "fightBackLevelMode", entry.fightBackLevelMode);
    ReadText(element, "fightTime", entry.fightTime);
    if (!ParseFightTime(entry.fightTime)) entry.fightTime.clear();
    ReadText(element, "p1name", entry.p1name);
    ReadText(element, "p2name", entry.p2name);
    ReadInt(element, "res", entry.res);
    return entry;
}

std::string NameOf(const json& loadout) {
    const auto it = loadout.find("username");
    return it != loadout.end() && it->is_string() ? it->get<std::string>() : "";
}

// The entries the stored records give, oldest first: the index lost, the replays are not.
std::vector<FightBackList> RebuildFromRecords(const platform::PreferencesStore& store) {
    std::vector<FightBackList> entries;
    for (const std::string& key : store.keysStartingWith("FightBack")) {
        // The index key itself starts with "FightBack", and so does the copy set aside under key +
        // "_broken"; neither is a record.
        if (key.rfind(FightBackList::kKey, 0) == 0) continue;
        const std::string id = key.substr(9);
        if (id.empty()) continue;
        // A record of another version still names its match; the load then drops its record.
        FightBackLimits limits;
        limits.anyVersion = true;
        const FightBackRead read = ReadFightBack(store.getString(key), limits);
        if (!read.record) continue;
        const FightBack& r = *read.record;
        FightBackList entry;
        // Taken from the key, not from the record's own member, because deletion builds the key
        // again from this id.
        entry.id = id;
        entry.teamid = r.teamid;
        entry.version = r.version;
        entry.fightBackLevelMode = r.levelMode;
        entry.fightTime = r.fightTime;
        entry.gameTime = r.gameTime;
        entry.p1name = NameOf(r.p1);
        entry.p2name = NameOf(r.p2);
        entry.res = r.res;
        entries.push_back(std::move(entry));
    }
    // fightTime has a fixed width, so text order is time order. An empty time sorts first, which
    // puts such entries first in line when Append trims the front.
    std::stable_sort(entries.begin(), entries.end(), [](const FightBackList& a, const FightBackList& b) {
        return a.fightTime != b.fightTime ? a.fightTime < b.fightTime : a.id < b.id;
    });
    return entries;
}

}  // namespace

FightBackList::FightBackList() : version(QvCallback::onlineVesion) {}

bool FightBackList::IsCurrent() const { return version == QvCallback::onlineVesion; }

void FightBackList::Forget() {
    fightBacks.clear();
    isLoad = false;
    loadedFrom = nullptr;
    loadedText.clear();
}

void FightBackList::LoadData() {
    platform::PreferencesStore* store = FightBack::store;
    const std::string text = store ? store->getString(kKey) : std::string();
    if (isLoad && loadedFrom == store && loadedText == text) return;
    fightBacks.clear();
    isLoad = true;
    loadedFrom = store;
    loadedText = text;
    if (text.empty() || text == "null") return;

    bool changed = false;
    auto parsed = platform::parseJsonAs<json>(text, {platform::kMaxJsonBytes, FightBack::kListMaxDepth});
    if (!parsed || !parsed->is_array()) {
        // Has to come before the SaveData below, which writes the rebuilt list under this same
        // key.
        const std::string aside = platform::stageBrokenRecordAside(*store, kKey);
        fightBacks = RebuildFromRecords(*store);
        engine::logger("online")->warn("the replay index does not read; kept as \"{}\", {} replay(s) found again",
                                       aside, fightBacks.size());
        changed = true;
    } else {
        for (const json& element : *parsed) {
            if (auto entry = EntryOf(element)) fightBacks.push_back(std::move(*entry));
        }
    }
    for (const FightBackList& entry : fightBacks) {
        const std::string key = "FightBack" + entry.id;
        // Only the record goes; the entry stays listed. Testing hasKey keeps later loads from
        // writing the index again when there is nothing left to delete.
        if (!entry.IsCurrent() && store->hasKey(key)) {
            store->deleteKey(key);
            changed = true;
        }
    }
    if (changed) SaveData();
}

void FightBackList::Append(FightBackList entry) {
    // Without this, adding to a list not yet loaded and then saving would replace the stored index
    // by the new entry alone.
    LoadData();
    fightBacks.push_back(std::move(entry));
    while (fightBacks.size() > kMaxKept) {
        if (FightBack::store) FightBack::store->deleteKey("FightBack" + fightBacks.front().id);
        fightBacks.erase(fightBacks.begin());
    }
}

void FightBackList::SaveData() {
    platform::PreferencesStore* store = FightBack::store;
    if (!store) return;
    std::string text = "[";
    for (std::size_t i = 0; i < fightBacks.size(); ++i) {
        const FightBackList& e = fightBacks[i];
        // The replace handler turns invalid UTF-8 in a name into a substitute character, where the
        // default would throw.
        auto dump = [](const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); };
        if (i) text += ",";
        text += "{\"teamid\":" + std::to_string(e.teamid) + ",\"version\":" + std::to_string(e.version) +
                ",\"id\":" + dump(e.id) + ",\"gameTime\":" + std::to_string(e.gameTime) +
                ",\"fightBackLevelMode\":" + std::to_string(e.fightBackLevelMode) + ",\"fightTime\":" + dump(e.fightTime) +
                ",\"p1name\":" + dump(e.p1name) + ",\"p2name\":" + dump(e.p2name) + ",\"res\":" + std::to_string(e.res) +
                "}";
    }
    text += "]";
    loadedFrom = store;
    // Copied before the text is moved into the store, so the next LoadData finds its own text and
    // returns at once.
    loadedText = text;
    store->setString(kKey, std::move(text));
    if (auto saved = store->save(); !saved)
        engine::logger("online")->warn("the replays are not saved yet: {}", saved.error());
}

}  // namespace ardenfall
