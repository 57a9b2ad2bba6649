// The gems and inventory record "items" from any bytes, in the plain copy and in the sealed
// one: read or kept aside, never a crash, and no count outside 32 bits.
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    const std::string_view text = fuzz_prefs::Text(data, size);
    fuzz_progress::CheckSettles(ShopSaveData::kKey, text, [] {
        ShopSaveData::Load();
        ShopSaveData::Save();
    });
    // The sealed copy wins when it is there.
    auto& stores = fuzz_prefs::Stores::Fresh();
    fuzz_progress::NewStart();
    stores.sealed().setString(ShopSaveData::kKey, std::string(text));
    ShopSaveData::Load();
    const std::string written = ShopSaveData::RecordText();
    fuzz_progress::NewStart();
    ShopSaveData::Load();
    fuzz_prefs::Check(ShopSaveData::RecordText() == written);
    return 0;
}
