// The settings file is outside input (edited by hand, copied between machines): any bytes read
// to settings or to an error naming the source, never a crash, and settings that read write
// back to a text that reads to the same settings.
#include <cstddef>
#include <cstdint>

#include "fuzz/platform/fuzz_prefs.h"
#include "platform/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_prefs::Check;
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const auto first = platform::settingsFromText(fuzz_prefs::Text(data, size), "settings file fuzz.json");
    if (!first.ok()) {
        Check(first.error().rfind("settings file fuzz.json: ", 0) == 0);
        return 0;
    }
    // Secrets write back redacted, and read back as that text: compare the written forms.
    const std::string written = platform::recordToText(first.value());
    const auto again = platform::settingsFromText(written, "again");
    Check(again.ok());
    Check(platform::recordToText(again.value()) == written);
    (void)platform::validateSettings(first.value());
    return 0;
}
