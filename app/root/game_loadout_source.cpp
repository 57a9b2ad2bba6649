/*
 * Reads the loadout from the global profile, save data, skin shop and player card on each call,
 * keeping no copy. Upgrade levels come from the active save slot, so an OnlineSlotScope must be
 * alive while they are read for a match. The scope notes the slot it finds, switches, and switches
 * back when destroyed.
 */
#include "app/root/game_loadout_source.h"

#include "online/profile/match_data.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"
#include "social/user_info_box.h"

namespace ardenfall {

std::vector<UnitType> GameLoadoutSource::UnitTeamTypes() const { return MatchData::Instance().GetCurUnitTeam().types; }

std::int32_t GameLoadoutSource::UnitTeamStatueType() const { return MatchData::Instance().GetCurUnitTeam().statueType; }

std::optional<std::string> GameLoadoutSource::CurrentSkinName(UnitType kind) const {
    // An installed hook decides alone: its empty answer is final and does not fall through to the
    // shop.
    if (currentSkinName) return currentSkinName(kind);
    auto& shop = SkinShopController::Instance();
    Skin* skin = shop.GetCurrentSkin(kind);
    // The shop's None skin is a real object, so it needs its own test besides null.
    if (!skin || skin == shop.None()) return std::nullopt;
    return skin->Name();
}

std::optional<std::int32_t> GameLoadoutSource::UpgradeLevel(std::string_view key) const {
    return CampaignData::FindUpgradeLevel(key);
}

std::optional<std::int32_t> GameLoadoutSource::UpgradeMaxLevel(std::string_view key) const {
    auto it = CampaignData::upgradeMaxLevels.find(key);
    if (it == CampaignData::upgradeMaxLevels.end()) return std::nullopt;
    return it->second;
}

std::string GameLoadoutSource::ProfileName() const { return MatchData::Instance().name; }
std::int32_t GameLoadoutSource::ProfileScore() const { return MatchData::Instance().score; }
std::string GameLoadoutSource::HeadImage() const { return UserInfoBox::choseHeadName; }
std::string GameLoadoutSource::HeadFrameImage() const { return UserInfoBox::choseFrameName; }

// The old slot is stored before the body switches; nested scopes therefore unwind in order.
OnlineSlotScope::OnlineSlotScope() : previous_(CampaignData::saveSlotIndex) {
    CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT);
}

OnlineSlotScope::~OnlineSlotScope() { CampaignData::SetSaveSlot(previous_); }

}  // namespace ardenfall
