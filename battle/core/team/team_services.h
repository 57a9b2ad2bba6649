#pragma once
// What a side asks of the game-mode and achievement layers while it builds units. Those
// layers install these at start-up; until they do, a side sees no tournament avatar and
// unlocks nothing.
#include <cstdint>
#include <functional>

namespace ardenfall {

struct TeamServices {
    // The tournament avatars (TournamentData::AvatarType) the build rules look at.
    enum class AvatarType : std::int32_t { NONE = 0, MINER = 1, ZAZEVOVARO = 2, RODURIVU = 3, RARUZEZE = 4,
                                           DORURURU = 5, GIANT = 6 };
    // The achievements a build can unlock (AchievementsData::AchievementType).
    enum class AchievementType : std::int32_t { MAX_POPULATION = 12, EIGHT_MINERS = 13, PHALANX = 14,
                                                ARCHER_CLAN = 15 };

    static inline std::function<AvatarType()> tournamentAvatar;            // TournamentData::GetAvatarType
    static inline std::function<void(AchievementType)> unlockAchievement;  // AchievementsData::Unlock

    static AvatarType TournamentAvatar() { return tournamentAvatar ? tournamentAvatar() : AvatarType::NONE; }
    static void Unlock(AchievementType type) {
        if (unlockAchievement) unlockAchievement(type);
    }
};

}  // namespace ardenfall
