#pragma once
// What the progress record fuzz targets share: every process-wide record forgotten, as at a new
// start, and the one check they all make — a record read from any bytes and saved reads back
// and saves to the same text (the first save may tidy what was stored; the second changes
// nothing).
#include <functional>
#include <string>

#include "battle/core/tables/unit_table_services.h"
#include "engine/core/reset_registry.h"
#include "fuzz/platform/fuzz_prefs.h"

namespace fuzz_progress {

inline void NewStart() {
    engine::ResetAll();
    ardenfall::UnitTableServices::Install({});
}

// Stores `bytes` under `key`, then runs `loadAndSave` at a start, again at the next start, and
// checks the key holds the same text after both.
inline void CheckSettles(const char* key, std::string_view bytes, const std::function<void()>& loadAndSave) {
    auto& stores = fuzz_prefs::Stores::Fresh();
    NewStart();
    fuzz_prefs::Store(stores.plain(), key, bytes);
    loadAndSave();
    const auto once = stores.plain().value(key);
    NewStart();
    loadAndSave();
    fuzz_prefs::Check(stores.plain().value(key) == once);
}

}  // namespace fuzz_progress
