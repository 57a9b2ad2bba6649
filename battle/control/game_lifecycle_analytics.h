#pragma once
// The battle's analytics hooks.

namespace ardenfall {

class GameLifeCycleAnalytics {
public:
    // Reports "GameStart".
    static void StartGameAnalytics();
    // Reported elsewhere; nothing here.
    static void CampaignLevelFinishedAnalytics() {}
    static void WinAnalytics() {}
};

}  // namespace ardenfall
