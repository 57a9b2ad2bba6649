// The version notes from any bytes (the host's answer, then a NUL, then the stored history):
// the merged history keeps at most six entries, stays as stored when it says so, and its
// rendering holds no markup but the panel's own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/platform/fuzz_prefs.h"
#include "services/version_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto cut = bytes.find('\0');
    const std::string answer = bytes.substr(0, cut);
    const std::string stored = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);

    std::string version;
    bool changed = false;
    const std::string history = VersionInfo::Merge(answer, stored, version, changed);
    if (version.empty()) fuzz_prefs::Check(history.empty() && !changed);
    if (!changed && !version.empty()) fuzz_prefs::Check(history == stored);
    if (changed) {
        std::size_t entries = 1;
        for (char c : history) entries += c == '|';
        std::size_t storedEntries = 1;
        for (char c : stored) storedEntries += c == '|';
        // The new entry is one; an old history can only shrink toward five more.
        fuzz_prefs::Check(entries <= VersionInfo::kMaxEntries && (entries <= 2 || entries <= storedEntries + 1));
        fuzz_prefs::Check(history.find(version) != std::string::npos);
        std::size_t newEntryBars = 0;
        for (char c : history.substr(0, history.find('|'))) newEntryBars += c == '|';
        fuzz_prefs::Check(newEntryBars == 0);
    }

    // Every "<" the panel sees opens one of its own tags.
    const std::string text = VersionInfo::Render(changed ? history : stored);
    static constexpr std::string_view kTags[] = {"<color=#0000FF>", "<color=#FF0000>", "<size=20>", "</size>",
                                                  "</color>"};
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        bool known = false;
        for (const auto tag : kTags) known = known || std::string_view(text).substr(at, tag.size()) == tag;
        fuzz_prefs::Check(known);
    }
    return 0;
}
