// Any text from the host link (pairing, answers, and the host messages such as
// "SavePurchaseData", "DoQvCallBack" or the mini-game's): read into one kind or refused, never
// a crash; a message is queued and dispatched on this thread without throwing.
#include <cstddef>
#include <cstdint>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/reset_registry.h"
#include "fuzz/platform/fuzz_prefs.h"
#include "services/host_link.h"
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
    HostLink::Incoming in = HostLink::Read(text);
    if (in.kind == HostLink::Incoming::Kind::Message) {
        std::string seen;
        QvCallback::SetMessageReceiver(in.message.object, in.message.method, [&](const std::string& arg) { seen = arg; });
        const std::string arg = in.message.arg;
        QvCallback::PostHostMessage(in.message);
        fuzz_prefs::Check(QvCallback::DispatchHostMessages() == 1 && seen == arg);
        QvCallback::SetMessageReceiver(in.message.object, in.message.method, nullptr);
    }
    if (in.kind == HostLink::Incoming::Kind::Answer) fuzz_prefs::Check(in.answer.is_object());
    return 0;
}
