/*
 * Moves an unreadable preference to a spare key, then either leaves the save to the caller or
 * commits at once.
 */
#include "platform/prefs/broken_record.h"

#include "platform/prefs/prefs_commit.h"

namespace platform {

std::string stageBrokenRecordAside(PreferencesStore& prefs, const std::string& key) {
    // Kept as it was stored: a number where a text belongs is moved as that number.
    const PrefsValue value = prefs.value(key).value_or(std::string());
    constexpr int kBackups = 10;
    std::string aside = key + "_broken";
    // Stops at a free key or one that already holds this value, so a record moved twice in a row
    // reuses its key. After n = 9 it settles on _broken9 unchecked.
    for (int n = 1; n < kBackups && prefs.hasKey(aside) && prefs.value(aside) != value; ++n) {
        aside = key + "_broken" + std::to_string(n);
    }
    prefs.setValue(aside, value);
    prefs.deleteKey(key);
    return aside;
}

std::string keepBrokenRecordAside(PreferencesStore& prefs, const std::string& key, std::string* saveError,
                                  EncryptedStore* sealed) {
    const std::string aside = stageBrokenRecordAside(prefs, key);
    if (Status saved = saveTogether(prefs, sealed); !saved.ok() && saveError) *saveError = saved.error();
    return aside;
}

}  // namespace platform
