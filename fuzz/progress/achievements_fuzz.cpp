// The achievements record from any bytes: read, or what a damaged text still holds salvaged
// and the text kept aside, never a crash; the states read save to the same text again.
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/achievements_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    fuzz_progress::CheckSettles("achievements", fuzz_prefs::Text(data, size), [] {
        AchievementsData::Load();
        AchievementsData::Save();
    });
    return 0;
}
