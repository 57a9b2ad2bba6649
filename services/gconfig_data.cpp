#include "services/gconfig_data.h"

#include "services/qv_callback.h"

namespace ardenfall {

std::array<std::int32_t, 6> GConfigdata::ModeUnlockedLevelnum() {
    if (EveryModeOpen()) return {-1, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 6> levels = {0, 9, 4, 5, 6, 8};
    if (QvCallback::unlockModesWithGems) {
        levels[3] = 9;
        levels[4] = 11;
        levels[5] = 12;
    }
    return levels;
}

bool GConfigdata::EveryModeOpen() { return QvCallback::IsDebug() || QvCallback::IsEditor(); }

std::int32_t GConfigdata::ModeUnlockedLevelnumOf(std::int32_t gametype) {
    const auto levels = ModeUnlockedLevelnum();
    if (gametype < 0 || gametype >= static_cast<std::int32_t>(levels.size())) return 0;
    return levels[static_cast<std::size_t>(gametype)];
}

void GConfigdata::preloadData() {
    if (setupAtGameOpen) setupAtGameOpen();
}

}  // namespace ardenfall
