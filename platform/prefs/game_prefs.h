#pragma once
// The preferences store the game's records are saved in, set once at start-up. Without
// one (tests that do not care) reads answer the defaults and writes are dropped.
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/prefs_commit.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall {

class GamePrefs {
public:
    static platform::PreferencesStore* store() { return store_; }
    static void setStore(platform::PreferencesStore* store) { store_ = store; }
    // The sealed store for texts that must not be read or changed outside the game; null
    // when there is none (no key file).
    static platform::EncryptedStore* sealedStore() { return sealed_; }
    static void setSealedStore(platform::EncryptedStore* store) { sealed_ = store; }

    // Commits both stores' changes in one transaction (see platform::saveTogether); fails
    // when there is no store.
    static platform::Status saveAll() {
        if (!store_) return platform::fail("no preferences store");
        return platform::saveTogether(*store_, sealed_);
    }

    // Every save of the game's stores inside the scope (records saving themselves, direct
    // store saves) is staged; the outermost scope's end commits them all in one transaction.
    // An operation that pays several records (a won battle: the level, its gems, its stars)
    // thus never lands half. Nested scopes join the outer one. A failed commit is logged by
    // the stores and their changes are kept for the next save.
    class OneCommit {
    public:
        OneCommit() : database_(store_ ? &store_->database() : nullptr) {
            if (database_) database_->holdCommits();
        }
        ~OneCommit() {
            if (database_ && database_->releaseCommits() && store_ && &store_->database() == database_) (void)saveAll();
        }
        OneCommit(const OneCommit&) = delete;
        OneCommit& operator=(const OneCommit&) = delete;

    private:
        platform::PrefsDatabase* database_;
    };

private:
    static inline platform::PreferencesStore* store_ = nullptr;
    static inline platform::EncryptedStore* sealed_ = nullptr;
};

}  // namespace ardenfall
