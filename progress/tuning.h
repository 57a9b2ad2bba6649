#pragma once
// A handful of tuning values read by the store, the saga missions, the campaign flow and the
// level-3 tutorial. Fixed defaults made once per process; nothing fetches them at run time.
#include <cstdint>
#include <memory>
#include <string>

namespace ardenfall {

class RemoteConfig {
public:
    std::int32_t starsRequiredToUnlockChest = 20;
    std::int32_t starsForFinishingTournamentLevel = 3;
    std::int32_t starsForFinishingTournament = 5;
    std::int32_t gemCostToUnlockMission = 100;
    bool hasGemsUnlockMissions = false;
    bool isForcingUsersThroughShopInCampaign = true;
    // Names a member of the level-3 tutorial's strategy; an unknown name keeps the level's own.
    std::string level3AiStrategy = "LessMilitary";

    // Makes the instance with the defaults, once per process.
    static void init();
    // Null until init has run.
    static RemoteConfig* Instance() { return instance_.get(); }
    static inline bool inited = false;

    // The level loader's pick for the archer tutorial: above 0.7 plays the standard
    // enemy, else one that stays small and never attacks. Nothing without an instance.
    static void ChooseLevel3Strategy(float draw);

    static void Reset();

private:
    static inline std::unique_ptr<RemoteConfig> instance_;
};

}  // namespace ardenfall
