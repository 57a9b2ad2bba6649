/*
 * Reads and replaces the one rewarded-video port the game has installed, through
 * engine::Installed.
 */
#include "services/ads/rewarded_video.h"

#include "engine/core/installed.h"

namespace ardenfall {

RewardedVideoPort& RewardedVideos() { return engine::Installed<RewardedVideoPort>::get(); }

void InstallRewardedVideoPort(RewardedVideoPort* port) { engine::Installed<RewardedVideoPort>::install(port); }

}  // namespace ardenfall
