#pragma once
// The local player's loadout as the game holds it: the online profile's unit team, the
// upgrades of the active save slot (the game's match transport makes it the online slot while
// MatchManager::GetPlayerInfo writes the loadout), the skin shop's current skins and the
// player card.
#include <cstdint>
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

// Makes the online save slot active for its lifetime and puts the previous slot back however
// the scope ends, so the campaign returns to its own upgrades after a loadout is written.
class OnlineSlotScope {
public:
    OnlineSlotScope();
    ~OnlineSlotScope();
    OnlineSlotScope(const OnlineSlotScope&) = delete;
    OnlineSlotScope& operator=(const OnlineSlotScope&) = delete;

private:
    std::int32_t previous_;
};

}  // namespace ardenfall
