#pragma once
// The game's achievements: a fixed table of 49, each with a gem reward, and the player's
// state of each (locked, unlocked with its reward waiting, claimed), saved under
// "achievements". Battle rules, campaign, tournament and the modes unlock them through
// Unlock; an unlock is kept and queued for the popup.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/campaign_data.h"

namespace ardenfall {

class AchievementsData {
public:
    enum class AchievementType : std::int32_t {
        FINISH_NORMAL = 0,
        FINISH_HARD = 1,
        FINISH_INSANE = 2,
        FIRST_KILL_AS_ZAZEVOVARO = 3,
        FIRST_KILL_AS_ARCHER = 4,
        FIRST_KILL_AS_RARUZEZE = 5,
        FIRST_KILL_AS_DORURURU = 6,
        FIRST_KILL_AS_GIANT = 7,
        DAMAGE_FROM_BEHIND = 8,
        THROW_A_SPEAR = 9,
        SWORD_JUMP = 10,
        DROP_OFF_GOLD = 11,
        MAX_POPULATION = 12,
        EIGHT_MINERS = 13,
        PHALANX = 14,
        ARCHER_CLAN = 15,
        FULL_MINER = 16,
        FULL_RODURIVU = 17,
        FULL_ZAZEVOVARO = 18,
        FULL_RARUZEZE = 19,
        FULL_DORURURU = 20,
        FULL_STATUE = 21,
        FULL_GIANT = 22,
        DONT_NEED_NO_UPGRADES = 23,
        WIN_NORMAL_CROWN = 24,
        WIN_HARD_CROWN = 25,
        WIN_INSANE_CROWN = 26,
        UNLOCK_ALL_AVATARS = 27,
        UNLOCK_RODURIVU_AVATAR = 28,
        UNLOCK_RARUZEZE_AVATAR = 29,
        UNLOCK_DORURURU_AVATAR = 30,
        UNLOCK_GIANT_AVATAR = 31,
        ENDLESS_DEAD_1_DAY = 32,
        ENDLESS_DEAD_5_DAY = 33,
        ENDLESS_DEAD_10_DAY = 34,
        ENDLESS_DEAD_20_DAY = 35,
        ENDLESS_DEAD_KILL_100 = 36,
        ENDLESS_DEAD_KILL_1000 = 37,
        ENDLESS_DEAD_KILL_TUL_WITH_USER = 38,
        ENDLESS_DEAD_BARRICADE = 39,
        ENDLESS_DEAD_DERAROV_LIVES = 40,
        FINISH_NORMAL_100 = 41,
        FINISH_HARD_100 = 42,
        FINISH_INSANE_100 = 43,
        FINISH_SAGA_5 = 44,
        FINISH_SAGA_20 = 45,
        FINISH_SAGA_50 = 46,
        FINISH_SAGA_100 = 47,
        FINISH_SAGA_200 = 48,
    };

    struct Achievement {
        AchievementType type = AchievementType::FINISH_NORMAL;
        std::string name;         // English title
        std::string description;  // English description
        std::string googlePlayId;
        std::int32_t gems = 0;
    };

    // The saved states have been read.
    static inline bool isLoaded = false;
    // Unlocked achievements by type name, in order of first unlock: true = reward waiting,
    // false = claimed. A locked one has no entry.
    static inline std::vector<std::pair<std::string, bool>> achievementsUnlocked;
    // The table by type name.
    static inline std::map<std::string, Achievement, std::less<>> achievements;

    static std::string_view TypeName(AchievementType type);
    static void InitAchievementDescriptions();
    // Fills the table and reads the saved states. A saved record that does not read is kept
    // aside under "achievements_broken" and the states start empty.
    static void Load();
    static void Save();
    // Once ever: the achievement becomes unlocked with its reward waiting, is saved and
    // queued for the popup.
    static void Unlock(AchievementType type);
    // 0 locked, 1 reward waiting, 2 claimed.
    static std::int32_t GetStateType(std::string_view name);
    static std::int32_t GetUnClaimedNum();
    static bool HaveFinishedCampaignMode(CampaignData::DIFFICULTY difficulty);
    static bool HaveUnlockedCampaignModeOfCommon(CampaignData::DIFFICULTY difficulty);

    // Empty states, not loaded (between tests).
    static void Reset();
};

// The popup's queue of unlocked achievements still to show, first in first out.
class AchievementPopup {
public:
    static inline std::vector<std::string> AchievementsToShow;
    // Queues the name unless it already waits.
    static void AddShowAchievement(const std::string& name);
};

}  // namespace ardenfall
