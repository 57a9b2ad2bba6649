#pragma once
// Preferences of texts sealed with XChaCha20-Poly1305 (a fresh random nonce on every
// write), kept in their own table of the preferences database. The key name is bound
// into each seal, so a value copied under another key does not open either.
// A value that does not open (tampered, another key) reads as absent and is logged, and it
// is never written over: before anything is stored under its key it moves aside, as it
// was read (see keepAside). Same calls as PreferencesStore for texts. Main thread only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/prefs_database.h"
#include "platform/prefs/secret_key.h"
#include "platform/result.h"

namespace platform {

class EncryptedStore {
public:
    EncryptedStore(std::shared_ptr<PrefsDatabase> database, SecretKey key);

    bool hasKey(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setString(const std::string& key, std::string value);
    void deleteKey(const std::string& key);
    void deleteAll();

    Status save();
    bool hasUnsavedChanges() const { return clearAll_ || !dirty_.empty() || !asideDirty_.empty(); }

    PrefsDatabase& database() { return *database_; }
    const std::shared_ptr<PrefsDatabase>& sharedDatabase() const { return database_; }

    // The unsaved changes, sealed afresh, as one table's part of a commit (see
    // saveTogether in prefs_commit.h).
    PrefsTableChanges pendingChanges() const;
    // After the commit of pendingChanges() landed.
    void markSaved();

    // Number of saved values that did not open when the store was read.
    int rejectedAtLoad() const { return rejected_; }
    // Whether the saved value under `key` did not open (and is not kept aside yet): the
    // record was sealed once, and what it held cannot be known.
    bool wasRejected(const std::string& key) const { return rejectedRows_.count(key) != 0; }

    // Moves what `key` holds aside, never written over, and removes `key`: a value that
    // opened is sealed again under its own key name, one that did not open is kept as it was
    // read. Both go to their own table under key + "_broken" (or "_broken1" .. "_broken9"
    // when that holds another value; the last is reused once all are taken). Staged: the
    // next save commits it. Returns the name it is kept under; "" when `key` holds nothing.
    std::string keepAside(const std::string& key);
    // The names kept aside, and the text kept under one (a value that never opened still
    // does not).
    std::vector<std::string> keptAside() const;
    Result<std::string> openKeptAside(const std::string& name) const;
    // The values moved aside since the last save, as their table's part of a commit.
    PrefsTableChanges pendingAsideChanges() const;

    // The sealed form of one value (nonce followed by cipher text); exposed for tests
    // and tools.
    std::string seal(const std::string& key, const std::string& plain) const;
    Result<std::string> open(const std::string& key, const std::string& sealed) const;

private:
    std::shared_ptr<PrefsDatabase> database_;
    SecretKey key_;
    std::map<std::string, std::string> values_;
    std::set<std::string> dirty_;
    // Saved values that did not open, as read; and the values kept aside (sealed forms).
    std::map<std::string, std::string> rejectedRows_;
    std::map<std::string, std::string> aside_;
    std::set<std::string> asideDirty_;
    bool clearAll_ = false;
    int rejected_ = 0;
};

}  // namespace platform
