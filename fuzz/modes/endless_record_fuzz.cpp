// The endless run's stored unit lists may be damaged or edited: whatever the text, reading it
// never crashes, and a text it takes writes back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "modes/endless_ghouls_controller.h"

using ardenfall::EndlessGhoulsController;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto units = EndlessGhoulsController::UnitsFromJson(text)) {
        const auto again = EndlessGhoulsController::UnitsFromJson(EndlessGhoulsController::ToJson(*units));
        if (!again || again->units != units->units || again->playerids != units->playerids ||
            again->healthLoss.size() != units->healthLoss.size())
            std::abort();
    }
    if (const auto seen = EndlessGhoulsController::UnitsSeenFromJson(text)) {
        const auto again = EndlessGhoulsController::UnitsSeenFromJson(EndlessGhoulsController::ToJson(*seen));
        if (!again || *again != *seen) std::abort();
    }
    return 0;
}
