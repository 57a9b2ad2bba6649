/*
 * Registers four campaign level classes through their own registerComponents; the giant boss level
 * is not among them and has its own function.
 */
#include "modes/campaign/register_campaign_levels.h"

#include "modes/campaign/ambush_level.h"
#include "modes/campaign/rodurivu_tutorial_level.h"
#include "modes/campaign/sunset_levels.h"

namespace ardenfall {

void RegisterCampaignLevels() {
    AmbushLevel::registerComponents();
    LastAmbushLevel::registerComponents();
    ZazevovaroCounterLevel::registerComponents();
    RodurivuTutorial::registerComponents();
}

}  // namespace ardenfall
