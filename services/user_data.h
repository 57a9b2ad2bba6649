#pragma once
// The publisher-layer player record, saved as one JSON text under "qvcalldata". Only the
// fields the start-up needs so far; the rest of the record is kept as read.
#include <string>

namespace ardenfall {

class UserData {
public:
    static inline bool isLoaded = false;
    // Seconds the first start-up took; 0 or less: none recorded yet.
    static inline float FSceneDelayed = -1.0f;
    // Battles the player has finished ("finishedBattles" in the record).
    static inline int finishedBattles = 0;
    static inline int& FinishBattleNum = finishedBattles;
    // Above 0 once the player opened the mode panel ("hasLogined").
    static inline int HasLogined = 0;
    // Runs that logged in ("loginNums"); one more per run at the main menu's login.
    static inline int LoginNums = 0;
    // The last login, local time "YYYY-MM-DD HH:MM:SS" ("loginDate").
    static inline std::string Logindate;

    // Reads the record once per process; a missing or damaged record keeps the defaults.
    static void Load();
    static void Save();
    // Back to the defaults, not loaded (between tests).
    static void Reset();

private:
    static inline std::string extra_;  // other fields of the record, written back unchanged
};

}  // namespace ardenfall
