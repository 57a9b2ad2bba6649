#include "progress/campaign_data.h"

#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_table_services.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {
namespace {

constexpr const char* kGlobalKey = "gdata";
constexpr const char* kUnitUnlockedMember = "UnitUnlockedState";
// A new player owns the sword fighter (1) and the miner (6).
constexpr std::string_view kNewPlayerUnitUnlockedState = "0900009000000000000000000000000000000000";
// A shorter stored text is lengthened to this when read, so kinds added since read as locked.
constexpr std::size_t kStoredTextLength = 51;
constexpr std::int32_t kOwned = 9;

struct GlobalRecord {
    bool read = false;
    std::string unitUnlockedState;
};

GlobalRecord& Record() {
    static GlobalRecord record;
    return record;
}

GlobalRecord& ReadRecord() {
    GlobalRecord& r = Record();
    if (r.read) return r;
    r.read = true;
    r.unitUnlockedState = std::string(kNewPlayerUnitUnlockedState);
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kGlobalKey)) return r;
    const auto tree = nlohmann::ordered_json::parse(prefs->getString(kGlobalKey), nullptr, false);
    if (!tree.is_object()) {
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kGlobalKey);
        engine::logger("progress")->warn("{}: the saved record does not read; kept as \"{}\", starting afresh", kGlobalKey,
                                         aside);
        return r;
    }
    if (auto it = tree.find(kUnitUnlockedMember); it != tree.end() && it->is_string()) {
        std::string text = it->get<std::string>();
        if (text.size() < kStoredTextLength) text.resize(kStoredTextLength, '0');
        r.unitUnlockedState = std::move(text);
    }
    return r;
}

// The text position of a kind; none for kinds that have no digit.
std::optional<std::size_t> DigitIndex(UnitType kind) {
    const auto n = static_cast<std::int32_t>(kind);
    if (n < 0) return std::nullopt;
    return static_cast<std::size_t>(n);
}

}  // namespace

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

std::int32_t CampaignData::GetUnitUnlockedState(UnitType unittype) {
    if (UnitTableServices::Current().isDeveloperBuild()) return kOwned;
    const std::string& text = ReadRecord().unitUnlockedState;
    const auto i = DigitIndex(unittype);
    if (!i || *i >= text.size()) return 0;
    const char c = text[*i];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

void CampaignData::UpdateUnitUnlockedState(UnitType unittype, std::int32_t num) {
    const auto i = DigitIndex(unittype);
    if (num < 0 || num > 9 || !i) return;
    std::string& text = ReadRecord().unitUnlockedState;
    if (text.size() <= *i) text.resize(*i + 1, '0');
    text[*i] = static_cast<char>('0' + num);
    // The tower's record stays owned whatever is saved for it.
    if (unittype != UnitType::Tower) {
        if (UnitLockData* record = UnitLockData::GetUnitConfData(unittype)) record->isUnlock = num;
    }
    Save();
}

const std::string& CampaignData::UnitUnlockedState() { return ReadRecord().unitUnlockedState; }

void CampaignData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // Members this code does not know yet are carried over as they were stored.
    auto tree = nlohmann::ordered_json::parse(prefs->getString(kGlobalKey), nullptr, false);
    if (!tree.is_object()) tree = nlohmann::ordered_json::object();
    tree[kUnitUnlockedMember] = ReadRecord().unitUnlockedState;
    prefs->setString(kGlobalKey, tree.dump());
    if (auto saved = prefs->save(); !saved.ok())
        engine::logger("progress")->warn("saving {} failed: {}", kGlobalKey, saved.error());
}

void CampaignData::InstallUnitTableServices() {
    Record() = {};
    UnitTableServices services = UnitTableServices::Current();
    services.getUnitUnlockedState = [](UnitType kind) { return GetUnitUnlockedState(kind); };
    services.updateUnitUnlockedState = [](UnitType kind, int num) { UpdateUnitUnlockedState(kind, num); };
    services.saveSlotIndex = [] { return saveSlotIndex; };
    UnitTableServices::Install(std::move(services));
}

namespace {
const engine::ResetRegistrar resetEntry("CampaignData", &CampaignData::Reset);
}  // namespace

void CampaignData::Reset() {
    saveSlotIndex = 0;
    upgrades.clear();
    upgradeMaxLevels.clear();
    for (auto& s : slots_) s.clear();
    difficulties_.fill(DIFFICULTY::NORMAL);
    Record() = {};
}

}  // namespace ardenfall
