#include "modes/saga/missions_controller.h"

#include "battle/core/level/level_type.h"
#include "progress/campaign_data.h"
#include "progress/iap.h"
#include "services/gconfig_data.h"

namespace ardenfall {

bool MissionsController::IsLocked() {
    if (InAppBilling::HasInfinityPack) return false;
    return GConfigdata::ModeUnlockedLevelnumOf(static_cast<int>(GameType::SAGA)) >=
           CampaignData::BestCampaignProgressOverSaveFiles();
}

}  // namespace ardenfall
