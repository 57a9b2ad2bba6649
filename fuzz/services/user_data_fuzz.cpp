// The publisher record "qvcalldata" from any bytes: read, or kept aside, never a crash; what
// was read saves to a text that reads and saves to the same text.
#include <cstddef>
#include <cstdint>

#include "engine/core/reset_registry.h"
#include "fuzz/platform/fuzz_prefs.h"
#include "services/user_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    auto& stores = fuzz_prefs::Stores::Fresh();
    auto loadAndSave = [] {
        engine::ResetAll();
        UserData::Load();
        UserData::Save();
    };
    fuzz_prefs::Store(stores.plain(), "qvcalldata", fuzz_prefs::Text(data, size));
    loadAndSave();
    const auto once = stores.plain().value("qvcalldata");
    loadAndSave();
    fuzz_prefs::Check(stores.plain().value("qvcalldata") == once);
    return 0;
}
