// The skin record "skinData" from any bytes: read, or kept aside, never a crash; what was
// read saves to the same text again.
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/skin_shop_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    fuzz_progress::CheckSettles(SkinShopController::kKey, fuzz_prefs::Text(data, size), [] {
        auto& record = SkinShopController::Instance().skinSaveData;
        record.Load();
        (void)record.Save();
    });
    return 0;
}
