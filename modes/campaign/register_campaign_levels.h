#pragma once

namespace ardenfall {

// The campaign's scripted level kinds; idempotent.
void RegisterCampaignLevels();

}  // namespace ardenfall
