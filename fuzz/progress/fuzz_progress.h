#pragma once
// What the progress record fuzz targets share: every process-wide record forgotten, as at a new
// start, and the one check they all make: a record read from any bytes and saved comes to rest,
// so every later start reads and saves the same text.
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

// Stores `bytes` under `key`, then runs `loadAndSave` at three starts in turn and checks the
// key holds the same text after the last two. (Not after the first two: a fresh "gdata" holds
// its ownership digits shorter than a read lengthens them to, which is harmless.)
inline void CheckSettles(const char* key, std::string_view bytes, const std::function<void()>& loadAndSave) {
    auto& stores = fuzz_prefs::Stores::Fresh();
    NewStart();
    fuzz_prefs::Store(stores.plain(), key, bytes);
    loadAndSave();
    NewStart();
    loadAndSave();
    const auto settled = stores.plain().value(key);
    NewStart();
    loadAndSave();
    fuzz_prefs::Check(stores.plain().value(key) == settled);
}

}  // namespace fuzz_progress
