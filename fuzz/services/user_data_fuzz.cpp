// The publisher record "qvcalldata" from any bytes: read, or kept aside, never a crash; what
// was read saves to a text that reads and saves to the same text.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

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
    // Each run writes a user id of its own; the rest must settle after one load and save.
    auto withoutUserid = [&] {
        auto record = nlohmann::json::parse(stores.plain().getString("qvcalldata"), nullptr, false);
        fuzz_prefs::Check(record.is_object());
        record.erase("Userid");
        for (const char* key : {"LoginNums", "VersionFlag", "IsAdult", "FinishBattleNum"})
            fuzz_prefs::Check(record.contains(key) && record[key].is_number());
        fuzz_prefs::Check(record["LoginNums"].get<double>() >= 1 && record["FinishBattleNum"].get<double>() >= 0);
        return record;
    };
    fuzz_prefs::Store(stores.plain(), "qvcalldata", fuzz_prefs::Text(data, size));
    loadAndSave();
    const auto once = withoutUserid();
    loadAndSave();
    fuzz_prefs::Check(withoutUserid() == once);
    return 0;
}
