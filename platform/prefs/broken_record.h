#pragma once
// A stored record that no longer reads (cut off by a crash, written by a broken build, edited
// by hand) is never thrown away: it moves aside so the game can start afresh and the text
// can still be looked at or mended.
#include <string>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/preferences_store.h"

namespace platform {

// Moves the value under `key` (a text, or a number of the wrong kind) to key + "_broken" (or "_broken1" .. "_broken9" when that holds
// another text; the last one is reused once all are taken), removes `key` and saves the
// store. Returns the key the text is kept under, and the save's error in *saveError (may be
// null) when the save failed; the move stays in memory then and the next save retries it.
// With `sealed` (on the same file) its pending changes are committed in the same transaction,
// so the move never commits half of another caller's unfinished save.
std::string keepBrokenRecordAside(PreferencesStore& prefs, const std::string& key, std::string* saveError = nullptr,
                                  EncryptedStore* sealed = nullptr);
// The same move, staged only: the caller's next save commits it with the rest of its work.
std::string stageBrokenRecordAside(PreferencesStore& prefs, const std::string& key);

}  // namespace platform
