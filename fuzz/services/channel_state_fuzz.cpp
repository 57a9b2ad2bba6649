// The host's "#" channel-state text from any bytes: read or refused with a HostError, never a
// crash, and what it set agrees with itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/reset_registry.h"
#include "fuzz/platform/fuzz_prefs.h"
#include "services/qv_callback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    engine::ResetAll();
    const std::string text(fuzz_prefs::Text(data, size));
    bool raised = false;
    try {
        QvCallback::ApplyChannelState(text);
    } catch (const HostError&) {
        raised = true;
    }
    std::size_t fields = 1;
    for (char c : text) fields += c == '#';
    if (fields < 4) fuzz_prefs::Check(!raised && QvCallback::Gameidx == -1 && QvCallback::MaxonlineVersion == -1);
    if (!raised && fields >= 4) fuzz_prefs::Check(QvCallback::IsOnlyChinese() == (QvCallback::Gameidx < 2));
    // Field 5 read means the text is never asked for again; unread, it is.
    if (fields <= 5) fuzz_prefs::Check(QvCallback::MaxonlineVersion == -1);
    return 0;
}
