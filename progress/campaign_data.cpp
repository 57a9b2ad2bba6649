#include "progress/campaign_data.h"

#include "engine/core/log.h"

namespace ardenfall {

bool CampaignData::SetSaveSlot(std::int32_t slot) {
    if (slot < 0 || slot >= kSaveSlotCount) {
        engine::logger("progress")->warn("save slot {} refused: slots are 0..{}", slot, kSaveSlotCount - 1);
        return false;
    }
    if (slot == saveSlotIndex) return true;
    slots_[static_cast<std::size_t>(saveSlotIndex)] = std::move(upgrades);
    saveSlotIndex = slot;
    upgrades = std::move(slots_[static_cast<std::size_t>(slot)]);
    slots_[static_cast<std::size_t>(slot)].clear();
    return true;
}

std::int32_t CampaignData::GetUpgradeLevel(std::string_view key) { return FindUpgradeLevel(key).value_or(0); }

std::optional<std::int32_t> CampaignData::FindUpgradeLevel(std::string_view key) {
    auto it = upgrades.find(key);
    if (it == upgrades.end()) return std::nullopt;
    return it->second;
}

void CampaignData::SetUpgradeLevel(std::string_view key, std::int32_t level) {
    upgrades.insert_or_assign(std::string(key), level);
}

void CampaignData::Reset() {
    saveSlotIndex = 0;
    upgrades.clear();
    upgradeMaxLevels.clear();
    for (auto& s : slots_) s.clear();
    difficulties_.fill(DIFFICULTY::NORMAL);
}

}  // namespace ardenfall
