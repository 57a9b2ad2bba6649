#include "platform/prefs/broken_record.h"

#include "platform/prefs/prefs_commit.h"

namespace platform {

std::string stageBrokenRecordAside(PreferencesStore& prefs, const std::string& key) {
    const std::string text = prefs.getString(key);
    constexpr int kBackups = 10;
    std::string aside = key + "_broken";
    for (int n = 1; n < kBackups && prefs.hasKey(aside) && prefs.getString(aside) != text; ++n) {
        aside = key + "_broken" + std::to_string(n);
    }
    prefs.setString(aside, text);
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
