#pragma once
// The preferences store the game's records are saved in, set once at start-up. Without
// one (tests that do not care) reads answer the defaults and writes are dropped.
#include "platform/prefs/preferences_store.h"

namespace ardenfall {

class GamePrefs {
public:
    static platform::PreferencesStore* store() { return store_; }
    static void setStore(platform::PreferencesStore* store) { store_ = store; }

private:
    static inline platform::PreferencesStore* store_ = nullptr;
};

}  // namespace ardenfall
