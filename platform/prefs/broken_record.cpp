#include "platform/prefs/broken_record.h"

namespace platform {

std::string keepBrokenRecordAside(PreferencesStore& prefs, const std::string& key, std::string* saveError) {
    const std::string text = prefs.getString(key);
    constexpr int kBackups = 10;
    std::string aside = key + "_broken";
    for (int n = 1; n < kBackups && prefs.hasKey(aside) && prefs.getString(aside) != text; ++n) {
        aside = key + "_broken" + std::to_string(n);
    }
    prefs.setString(aside, text);
    prefs.deleteKey(key);
    if (Status saved = prefs.save(); !saved.ok() && saveError) *saveError = saved.error();
    return aside;
}

}  // namespace platform
