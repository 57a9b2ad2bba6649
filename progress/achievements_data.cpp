#include "progress/achievements_data.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {
namespace {

constexpr const char* kKey = "achievements";
using T = AchievementsData::AchievementType;

const std::vector<AchievementsData::Achievement>& Table() {
    static const std::vector<AchievementsData::Achievement> table = {
        {T::FINISH_NORMAL, "Finish on Normal", "Finish the game on normal difficulty", "", 200},
        {T::FINISH_HARD, "Finish on Hard", "Finish the game on hard difficulty", "", 300},
        {T::FINISH_INSANE, "Finish on Insane", "Finish the game on insane difficulty", "", 500},
        {T::FIRST_KILL_AS_ZAZEVOVARO, "First Kill As Zazevovaro", "Kill an enemy unit while controlling a Zazevovaro", "", 5},
        {T::FIRST_KILL_AS_ARCHER, "First Kill As Rodurivu", "Kill an enemy unit while controlling a Rodurivu", "", 5},
        {T::FIRST_KILL_AS_RARUZEZE, "First Kill As Raruzeze", "Kill an enemy unit while controlling a Raruzeze", "", 10},
        {T::FIRST_KILL_AS_DORURURU, "First Kill As Dorururu", "Kill an enemy unit while controlling a Dorururu", "", 10},
        {T::FIRST_KILL_AS_GIANT, "First Kill As Giant", "Kill an enemy unit while controlling a Giant", "", 20},
        {T::DAMAGE_FROM_BEHIND, "Damage From Behind", "Damage a unit from behind", "", 10},
        {T::THROW_A_SPEAR, "Throw A Spear", "Throw a spear while controlling the Raruzeze", "", 10},
        {T::SWORD_JUMP, "Sword Jump", "Perform a Zazevovaro jump attack", "", 5},
        {T::DROP_OFF_GOLD, "Drop Off Gold", "Drop off full bag of gold as the Miner", "", 5},
        {T::MAX_POPULATION, "Max Population", "Build units to reach the max population limit within the game", "", 15},
        {T::EIGHT_MINERS, "Full Economy", "Build 8 miners to have a full working economy", "", 15},
        {T::PHALANX, "Phalanx", "Have 8 Raruzezes stand together in a formation", "", 15},
        {T::ARCHER_CLAN, "Archer Clan", "Build 12 archers", "", 5},
        {T::FULL_MINER, "Max Miner", "Unlock all Miner upgrades", "", 10},
        {T::FULL_RODURIVU, "Max Rodurivu", "Unlock all Rodurivu upgrades", "", 10},
        {T::FULL_ZAZEVOVARO, "Max Zazevovaro", "Unlock all Zazevovaro upgrades", "", 10},
        {T::FULL_RARUZEZE, "Max Raruzeze", "Unlock all Raruzeze upgrades", "", 10},
        {T::FULL_DORURURU, "Max Dorururu", "Unlock all Dorururu upgrades", "", 10},
        {T::FULL_STATUE, "Max Statue", "Unlock all Statue upgrades", "", 10},
        {T::FULL_GIANT, "Max Giant", "Unlock all Giant upgrades", "", 10},
        {T::DONT_NEED_NO_UPGRADES, "Don't Need No Upgrades", "Finish campaign without spending a single upgrade point", "", 30},
        {T::WIN_NORMAL_CROWN, "Win Normal Crown", "Win Crown Of Doveduda on Normal Difficulty", "", 100},
        {T::WIN_HARD_CROWN, "Win Hard Crown", "Win Crown Of Doveduda on Hard Difficulty", "", 200},
        {T::WIN_INSANE_CROWN, "Win Insane Crown", "Win Crown Of Doveduda on Insane Difficulty", "", 300},
        {T::UNLOCK_ALL_AVATARS, "Unlock All Avatars", "Unlock All Avatars", "", 10},
        {T::UNLOCK_RODURIVU_AVATAR, "Unlock Rodurivu Avatar", "Unlock Rodurivu avatar within the Crown Of Doveduda.", "", 10},
        {T::UNLOCK_RARUZEZE_AVATAR, "Unlock Raruzeze Avatar", "Unlock Raruzeze avatar within the Crown Of Doveduda.", "", 10},
        {T::UNLOCK_DORURURU_AVATAR, "Unlock Dorururu Avatar", "Unlock Dorururu avatar within the Crown Of Doveduda.", "", 10},
        {T::UNLOCK_GIANT_AVATAR, "Unlock Giant Avatar", "Unlock Giant avatar within the Crown Of Doveduda.", "", 10},
        {T::ENDLESS_DEAD_1_DAY, "Survived 1 Night", "Survived 1 Night", "", 5},
        {T::ENDLESS_DEAD_5_DAY, "Survived 5 Nights", "Survived 5 Nights", "", 10},
        {T::ENDLESS_DEAD_10_DAY, "Survived 10 Nights", "Survived 10 Nights", "", 15},
        {T::ENDLESS_DEAD_20_DAY, "Survived 20 Nights", "Survived 20 Nights", "", 30},
        {T::ENDLESS_DEAD_KILL_100, "100 Zombies Killed", "100 Zombies Killed", "", 10},
        {T::ENDLESS_DEAD_KILL_1000, "1000 Zombies Killed", "1000 Zombies Killed", "", 30},
        {T::ENDLESS_DEAD_KILL_TUL_WITH_USER, "Killing the Tul", "While controlling a unit kill the Dead-Tul.", "", 20},
        {T::ENDLESS_DEAD_BARRICADE, "Barricade", "Construct a barricade in Endless Ghouls mode.", "", 10},
        {T::ENDLESS_DEAD_DERAROV_LIVES, "Derarov Lives!", "Derarov the Raruzeze survives 10 nights.", "", 20},
        {T::FINISH_NORMAL_100, "FINISH_NORMAL_100", "FINISH_NORMAL_100", "", 200},
        {T::FINISH_HARD_100, "FINISH_HARD_100", "FINISH_HARD_100", "", 300},
        {T::FINISH_INSANE_100, "FINISH_INSANE_100", "FINISH_INSANE_100", "", 500},
        {T::FINISH_SAGA_5, "FINISH_SAGA_5", "FINISH_SAGA_5", "", 200},
        {T::FINISH_SAGA_20, "FINISH_SAGA_20", "FINISH_SAGA_20", "", 800},
        {T::FINISH_SAGA_50, "FINISH_SAGA_50", "FINISH_SAGA_50", "", 3000},
        {T::FINISH_SAGA_100, "FINISH_SAGA_100", "FINISH_SAGA_100", "", 10000},
        {T::FINISH_SAGA_200, "FINISH_SAGA_200", "FINISH_SAGA_200", "", 30000},
    };
    return table;
}

constexpr const char* kNames[] = {
    "FINISH_NORMAL",
    "FINISH_HARD",
    "FINISH_INSANE",
    "FIRST_KILL_AS_ZAZEVOVARO",
    "FIRST_KILL_AS_ARCHER",
    "FIRST_KILL_AS_RARUZEZE",
    "FIRST_KILL_AS_DORURURU",
    "FIRST_KILL_AS_GIANT",
    "DAMAGE_FROM_BEHIND",
    "THROW_A_SPEAR",
    "SWORD_JUMP",
    "DROP_OFF_GOLD",
    "MAX_POPULATION",
    "EIGHT_MINERS",
    "PHALANX",
    "ARCHER_CLAN",
    "FULL_MINER",
    "FULL_RODURIVU",
    "FULL_ZAZEVOVARO",
    "FULL_RARUZEZE",
    "FULL_DORURURU",
    "FULL_STATUE",
    "FULL_GIANT",
    "DONT_NEED_NO_UPGRADES",
    "WIN_NORMAL_CROWN",
    "WIN_HARD_CROWN",
    "WIN_INSANE_CROWN",
    "UNLOCK_ALL_AVATARS",
    "UNLOCK_RODURIVU_AVATAR",
    "UNLOCK_RARUZEZE_AVATAR",
    "UNLOCK_DORURURU_AVATAR",
    "UNLOCK_GIANT_AVATAR",
    "ENDLESS_DEAD_1_DAY",
    "ENDLESS_DEAD_5_DAY",
    "ENDLESS_DEAD_10_DAY",
    "ENDLESS_DEAD_20_DAY",
    "ENDLESS_DEAD_KILL_100",
    "ENDLESS_DEAD_KILL_1000",
    "ENDLESS_DEAD_KILL_TUL_WITH_USER",
    "ENDLESS_DEAD_BARRICADE",
    "ENDLESS_DEAD_DERAROV_LIVES",
    "FINISH_NORMAL_100",
    "FINISH_HARD_100",
    "FINISH_INSANE_100",
    "FINISH_SAGA_5",
    "FINISH_SAGA_20",
    "FINISH_SAGA_50",
    "FINISH_SAGA_100",
    "FINISH_SAGA_200",
};

auto FindState(std::string_view name) {
    auto& states = AchievementsData::achievementsUnlocked;
    return std::find_if(states.begin(), states.end(), [name](const auto& e) { return e.first == name; });
}

}  // namespace

std::string_view AchievementsData::TypeName(AchievementType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(kNames) ? kNames[i] : std::string_view();
}

void AchievementsData::InitAchievementDescriptions() {
    for (const Achievement& row : Table()) achievements[std::string(TypeName(row.type))] = row;
}

void AchievementsData::Load() {
    if (isLoaded) return;
    InitAchievementDescriptions();
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kKey)) return;  // not loaded: the next query looks again
    // Ordered: the states keep the order they were unlocked in.
    const auto record = nlohmann::ordered_json::parse(prefs->getString(kKey), nullptr, false);
    if (!record.is_object()) {
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey);
        engine::logger("progress")->warn("{}: the saved record does not read; kept as \"{}\", starting afresh", kKey,
                                         aside);
        isLoaded = true;
        return;
    }
    if (auto it = record.find("achievementsUnlocked"); it != record.end() && it->is_object()) {
        achievementsUnlocked.clear();
        for (const auto& [name, value] : it->items()) {
            if (value.is_boolean()) achievementsUnlocked.emplace_back(name, value.get<bool>());
        }
    }
    isLoaded = true;
}

void AchievementsData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::object();
    for (const auto& [name, waiting] : achievementsUnlocked) unlocked[name] = waiting;
    prefs->setString(kKey, nlohmann::ordered_json{{"achievementsUnlocked", unlocked}}.dump());
    if (auto saved = prefs->save(); !saved.ok())
        engine::logger("progress")->warn("saving {} failed: {}", kKey, saved.error());
}

void AchievementsData::Unlock(AchievementType type) {
    const std::string name(TypeName(type));
    if (name.empty() || GetStateType(name) != 0) return;
    achievementsUnlocked.emplace_back(name, true);
    Save();
    AchievementPopup::AddShowAchievement(name);
}

std::int32_t AchievementsData::GetStateType(std::string_view name) {
    Load();
    auto it = FindState(name);
    if (it == achievementsUnlocked.end()) return 0;
    return it->second ? 1 : 2;
}

std::int32_t AchievementsData::GetUnClaimedNum() {
    Load();
    return static_cast<std::int32_t>(
        std::count_if(achievementsUnlocked.begin(), achievementsUnlocked.end(), [](const auto& e) { return e.second; }));
}

bool AchievementsData::HaveFinishedCampaignMode(CampaignData::DIFFICULTY difficulty) {
    const T type = difficulty == CampaignData::DIFFICULTY::NORMAL ? T::FINISH_NORMAL_100
                   : difficulty == CampaignData::DIFFICULTY::HARD ? T::FINISH_HARD_100
                                                                  : T::FINISH_INSANE_100;
    return GetStateType(TypeName(type)) == 2;
}

bool AchievementsData::HaveUnlockedCampaignModeOfCommon(CampaignData::DIFFICULTY difficulty) {
    const T type = difficulty == CampaignData::DIFFICULTY::NORMAL ? T::FINISH_NORMAL
                   : difficulty == CampaignData::DIFFICULTY::HARD ? T::FINISH_HARD
                                                                  : T::FINISH_INSANE;
    return GetStateType(TypeName(type)) > 0;
}

namespace {
const engine::ResetRegistrar resetEntry("AchievementsData", &AchievementsData::Reset);
}  // namespace

void AchievementsData::Reset() {
    isLoaded = false;
    achievementsUnlocked.clear();
    achievements.clear();
    AchievementPopup::AchievementsToShow.clear();
}

void AchievementPopup::AddShowAchievement(const std::string& name) {
    if (std::find(AchievementsToShow.begin(), AchievementsToShow.end(), name) != AchievementsToShow.end()) return;
    AchievementsToShow.push_back(name);
}

}  // namespace ardenfall
