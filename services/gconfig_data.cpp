#include "services/gconfig_data.h"

#include "services/qv_callback.h"

namespace ardenfall {

std::array<std::int32_t, 6> GConfigdata::ModeUnlockedLevelnum() {
    // Developers and the editor open every mode at once.
    if (QvCallback::IsDebug() || QvCallback::IsEditor()) return {-1, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 6> levels = {0, 9, 4, 5, 6, 8};
    if (QvCallback::unlockModesWithGems) {
        levels[3] = 9;
        levels[4] = 11;
        levels[5] = 12;
    }
    return levels;
}

std::int32_t GConfigdata::ModeUnlockedLevelnumOf(std::int32_t gametype) {
    const auto levels = ModeUnlockedLevelnum();
    if (gametype < 0 || gametype >= static_cast<std::int32_t>(levels.size())) return 0;
    return levels[static_cast<std::size_t>(gametype)];
}

void GConfigdata::preloadData() {
    if (setupAtGameOpen) setupAtGameOpen();
}

}  // namespace ardenfall
