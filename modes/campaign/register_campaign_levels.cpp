#include "modes/campaign/register_campaign_levels.h"

namespace ardenfall {

void RegisterCampaignLevels() {}

}  // namespace ardenfall
