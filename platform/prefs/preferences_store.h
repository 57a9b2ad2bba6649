#pragma once
// The game's key-value preferences: 32-bit integers, floats and texts under the saved
// keys ("campaign" + slot, "gdata", "isMusicEnabled" ...). Values set are visible at once;
// save() commits every change since the last save in one transaction. A save that fails
// keeps the changes in memory, so the next save tries them again.
//
// A get whose key holds a value of another kind answers the default, as for a missing key.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/prefs_database.h"
#include "platform/result.h"

namespace platform {

class PreferencesStore {
public:
    // Reads every saved value of the plain table; a read failure is logged and the store
    // starts empty (the game goes on).
    explicit PreferencesStore(std::shared_ptr<PrefsDatabase> database);

    bool hasKey(const std::string& key) const;
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    // Whether the key holds a text (not a number).
    bool holdsText(const std::string& key) const;
    // The value under the key whatever its kind; none when absent.
    std::optional<PrefsValue> value(const std::string& key) const;
    // Every key that starts with `prefix`, in key order.
    std::vector<std::string> keysStartingWith(const std::string& prefix) const;

    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    void setValue(const std::string& key, PrefsValue value) { set(key, std::move(value)); }

    void deleteKey(const std::string& key);
    void deleteAll();

    // Commits the changes since the last successful save.
    Status save();
    bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    PrefsDatabase& database() { return *database_; }
    const std::shared_ptr<PrefsDatabase>& sharedDatabase() const { return database_; }

    // The unsaved changes as one table's part of a commit (see saveTogether in
    // prefs_commit.h); they point into the store, so commit before changing it again.
    PrefsTableChanges pendingChanges() const;
    // After the commit of pendingChanges() landed.
    void markSaved();

private:
    void set(const std::string& key, PrefsValue value);

    std::shared_ptr<PrefsDatabase> database_;
    std::map<std::string, PrefsValue> values_;
    std::set<std::string> dirty_;
    bool clearAll_ = false;
};

}  // namespace platform
