// --set KEY=VALUE from the command line: each line of the input is one --set (up to eight).
// Whatever they say, the parse gives settings that pass the checks, or an error for the
// player, never a crash.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/platform/fuzz_prefs.h"
#include "platform/settings/settings.h"

namespace {

platform::Result<platform::StartupOptions> Parse(const std::vector<std::string>& sets) {
    std::vector<std::string> args = {"ardenfall", "--settings", "/nonexistent/ardenfall-fuzz/settings.json"};
    for (const std::string& s : sets) {
        args.push_back("--set");
        args.push_back(s);
    }
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return platform::parseStartupOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzz_prefs::Check;
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const std::string_view text = fuzz_prefs::Text(data, size);
    std::vector<std::string> sets;
    for (std::size_t start = 0; start <= text.size() && sets.size() < 8;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        sets.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The command line holds no NUL; a line with one cannot be given.
    for (const std::string& s : sets)
        if (s.find('\0') != std::string::npos) return 0;
    const auto parsed = Parse(sets);
    if (!parsed.ok()) {
        Check(!parsed.error().empty());
        return 0;
    }
    Check(platform::validateSettings(parsed->settings).ok());
    return 0;
}
