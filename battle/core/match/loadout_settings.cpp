/*
 * Builds the bounds for loadouts, frame commands and side snapshots from the settings. Each
 * function starts from the limit struct's defaults and replaces only maxTextBytes, so the other
 * bounds do not follow the settings.
 */
#include "battle/core/match/loadout_settings.h"

#include "platform/settings/settings.h"

namespace ardenfall {

LoadoutLimits LoadoutLimitsFromSettings(const platform::Settings& settings) {
  LoadoutLimits limits;
  limits.maxTextBytes = static_cast<std::size_t>(settings.limits.maxLoadoutBytes);
  return limits;
}

FrameCommandLimits FrameCommandLimitsFromSettings(const platform::Settings& settings) {
  FrameCommandLimits limits;
  limits.maxTextBytes = static_cast<std::size_t>(settings.limits.maxFrameCommandBytes);
  return limits;
}

SnapshotLimits SnapshotLimitsFromSettings(const platform::Settings& settings) {
  SnapshotLimits limits;
  limits.maxTextBytes = static_cast<std::size_t>(settings.limits.maxSnapshotBytes);
  return limits;
}

}  // namespace ardenfall
