// The global record "gdata" from any bytes: read, or kept aside and started afresh, never a
// crash; what was read saves to a text that reads and saves to the same text.
#include <cstddef>
#include <cstdint>

#include "fuzz/progress/fuzz_progress.h"
#include "progress/global_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_progress::CheckSettles("gdata", fuzz_prefs::Text(data, size),
                                [] { ardenfall::GlobalData::GD().Saveglobalkey(false); });
    return 0;
}
