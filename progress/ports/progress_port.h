#pragma once
// What battle code asks of the player's progress and the store: the active save slot's game
// mode, the campaign's levels, the difficulty's modifiers, the shop's data and screen. The
// progress layer installs its answers; until then, and after InstallProgressPort(nullptr),
// every question gets the answer of a game without saved progress: no mode active, no level
// selected, nothing finished, no modifiers, no shop.
#include <cstdint>

#include "battle/core/level/level_settings.h"

namespace ardenfall {

class ProgressPort {
public:
    ProgressPort() = default;
    ProgressPort(const ProgressPort&) = delete;
    ProgressPort& operator=(const ProgressPort&) = delete;
    virtual ~ProgressPort() = default;

    // --- the active save slot (CampaignData)
    virtual bool IsInCampaignMode() const { return false; }
    virtual bool IsInSagaMode() const { return false; }
    virtual bool IsInTournamentMode() const { return false; }
    // The map level chosen for this battle; 0 for none.
    virtual std::int32_t CampaignMapLevelSelected() const { return 0; }
    // The slot's furthest level; 0 without a campaign.
    virtual std::int32_t CampaignLevel() const { return 0; }
    // The map level that stands for the finished campaign; 0 (no level) without one.
    virtual std::int32_t CampaignFinishedLevel() const { return 0; }
    virtual bool IsCampaignFinished() const { return false; }
    // Whether a bonus map level (above 12) has been completed.
    virtual bool IsBonusLevelComplete(std::int32_t mapLevel) const { return false; }
    // The modifiers of the current difficulty; none without a campaign.
    virtual DifficultyModifiers GetDifficultyModifier() const { return {}; }

    // --- the store
    // Loads the shop's saved gems and inventory (ShopLoader::Load).
    virtual void LoadShop() {}
    // Whether the shop screen is open (Shop::instance).
    virtual bool IsShopOpen() const { return false; }
};

// The installed answers, else the inert base.
ProgressPort& Progress();
// Null puts the inert base back. The port must outlive its installation.
void InstallProgressPort(ProgressPort* port);

}  // namespace ardenfall
