#pragma once
// The local player's loadout as the game holds it: the online profile's unit team, the
// upgrades of the active save slot (MatchManager::GetPlayerInfo makes it the online slot
// first), the skin shop's current skins and the player card.
#include <functional>

#include "battle/core/match/loadout_io.h"

namespace ardenfall {

class GameLoadoutSource : public LoadoutSource {
public:
    // Name of the current skin for a kind; none without one. Without a hook, the skin
    // shop's (SkinShopController::GetCurrentSkin).
    static inline std::function<std::optional<std::string>(UnitType)> currentSkinName;

    std::vector<UnitType> UnitTeamTypes() const override;
    std::int32_t UnitTeamStatueType() const override;
    std::optional<std::string> CurrentSkinName(UnitType kind) const override;
    std::optional<std::int32_t> UpgradeLevel(std::string_view key) const override;
    std::optional<std::int32_t> UpgradeMaxLevel(std::string_view key) const override;
    std::string ProfileName() const override;
    std::int32_t ProfileScore() const override;
    std::string HeadImage() const override;
    std::string HeadFrameImage() const override;
};

}  // namespace ardenfall
