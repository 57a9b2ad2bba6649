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

private:
    static inline platform::PreferencesStore* store_ = nullptr;
    static inline platform::EncryptedStore* sealed_ = nullptr;
};

}  // namespace ardenfall
