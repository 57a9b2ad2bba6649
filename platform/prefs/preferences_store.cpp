/*
 * Serves reads from a map in memory, filled once from the database in the constructor, so a get
 * does not touch the file. Changes go to the map and put their key in dirty_; deleteAll() sets
 * clearAll_ instead. save() builds a change list from these marks with pendingChanges(), commits
 * it and calls markSaved() only after success. A caller that commits several stores at once uses
 * the same pair in the same order.
 */
#include "platform/prefs/preferences_store.h"

#include <cassert>
#include <vector>

#include "engine/core/log.h"

namespace platform {
namespace {
const std::string kTable = "prefs";
}

PreferencesStore::PreferencesStore(std::shared_ptr<PrefsDatabase> database) : database_(std::move(database)) {
    assert(database_);
    if (!database_->available()) return;
    auto rows = database_->load(kTable);
    if (rows.ok())
        values_ = std::move(rows.value());
    else
        engine::logger("prefs")->error("preferences could not be read, starting empty: {}", rows.error());
}

bool PreferencesStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::vector<std::string> PreferencesStore::keysStartingWith(const std::string& prefix) const {
    std::vector<std::string> keys;
    // The map is sorted, so the matches stand side by side from lower_bound on and the first key
    // without the prefix ends the loop. With "campaign0", "campaign1" and "gdata", the prefix
    // "campaign" stops at "gdata"; an empty prefix yields every key.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        keys.push_back(it->first);
    return keys;
}

std::int32_t PreferencesStore::getInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

float PreferencesStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferencesStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

bool PreferencesStore::holdsText(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

std::optional<PrefsValue> PreferencesStore::value(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PreferencesStore::set(const std::string& key, PrefsValue value) {
    values_[key] = std::move(value);
    // A set holds each key once, so two writes before a save become one change with the last
    // value.
    dirty_.insert(key);
}

void PreferencesStore::setInt(const std::string& key, std::int32_t value) { set(key, value); }
void PreferencesStore::setFloat(const std::string& key, float value) { set(key, value); }
void PreferencesStore::setString(const std::string& key, std::string value) { set(key, std::move(value)); }

void PreferencesStore::deleteKey(const std::string& key) {
    values_.erase(key);
    // With no entry left in values_, the dirty key is what makes pendingChanges() send a removal.
    dirty_.insert(key);
}

void PreferencesStore::deleteAll() {
    values_.clear();
    // The clear runs first in the commit, so older marks are not needed; a key set after this is
    // marked again and written behind the clear.
    dirty_.clear();
    clearAll_ = true;
}

PrefsTableChanges PreferencesStore::pendingChanges() const {
    PrefsTableChanges part;
    part.table = kTable;
    part.clearFirst = clearAll_;
    part.changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        part.changes.push_back({key, it == values_.end() ? nullptr : &it->second});
    }
    return part;
}

void PreferencesStore::markSaved() {
    dirty_.clear();
    clearAll_ = false;
}

Status PreferencesStore::save() {
    if (!hasUnsavedChanges()) return database_->available() ? Status{} : fail("preferences unavailable: " + database_->openError());
    // Success here means staged, not written: the keys stay dirty until a commit after the hold
    // ends.
    if (database_->commitsHeld()) {
        database_->noteHeldSave();
        return {};
    }
    const PrefsTableChanges part = pendingChanges();
    Status committed = database_->commit({&part});
    if (!committed.ok()) {
        engine::logger("prefs")->error("preferences save failed, changes kept in memory: {}", committed.error());
        return committed;
    }
    markSaved();
    return {};
}

}  // namespace platform
