// The armory's team record "teamSaveData" from any bytes: read, or kept aside and started from
// the default, never a crash; what was read saves to the same text again.
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/armory_team_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ardenfall;
    fuzz_progress::CheckSettles(TeamSaveData::kKey, fuzz_prefs::Text(data, size),
                                [] { TeamSaveData::Instance().Save(); });
    return 0;
}
