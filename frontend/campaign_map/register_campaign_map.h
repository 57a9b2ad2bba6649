#pragma once

namespace ardenfall {

// The components of the campaign map and the end-of-campaign screen.
void RegisterCampaignMapComponents();

}  // namespace ardenfall
