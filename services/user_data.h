#pragma once
// The publisher-layer player record, saved as one JSON object under "qvcalldata": the user
// id, the host's user code, login-day bookkeeping, battle counts, purchase totals, the
// report lists that keep once-only reports from going out twice, and the invite data.
#include <cstdint>
#include <string>

namespace ardenfall {

class UserData {
public:
    static inline bool isLoaded = false;
    static inline bool issaveing = false;
    // Generation of the record; reports count a player only from ReportVersionid on.
    static inline std::int32_t VersionFlag = 0;
    static constexpr std::int32_t ReportVersionid = 2;
    // Day of the year (1..366) of the first and of the latest login day; negative: none.
    static inline std::int32_t LoginDays = -1;
    static inline std::int32_t LastDays = -1;
    // The latest login day as yyyymmdd (stored as a text), so a year away or a year end is
    // still a new day.
    static inline std::int32_t LastLoginDate = 0;
    static inline std::int32_t LoginNums = 0;
    static inline const std::string qvcallkey = "qvcalldata";
    static inline bool IsFirstLogin = false;
    static inline std::int32_t SharedBNum = 0;
    static inline std::int32_t JumpState = 0;
    static inline std::string AdvSceneid;
    static inline std::int32_t BattlePoints = 0;
    static inline std::int32_t TotalCharge = 0;
    // Seconds the first start-up took; 0 or less: none recorded yet.
    static inline float FSceneDelayed = -1.0f;
    static inline std::int32_t FinishBattleNum = 0;
    static inline std::int32_t FailedBattleNum = 0;
    static inline std::int32_t UserExtratype = 0;
    // 1 once the player opened the play menu; while 0 the main menu shows its start guide.
    static inline std::int32_t HasLogined = 0;
    static inline std::int32_t IsAdult = 1;
    static inline std::int32_t NativePriorVideo = 0;
    static inline std::int32_t IsFreeUseQv = 0;
    static inline std::string Userid;
    static inline std::string Usercode;
    static inline std::string Username;
    static inline std::string Wxquery;
    static inline std::string Wxclickid;
    static inline std::string WxRegisterSystem;
    static inline std::string wxOpenid;
    // Report id lists: "#12#345#"; membership is a search for "#" + id.
    static inline std::string NoRepeatDay;
    static inline std::string NoRepeatForever;
    static inline std::int32_t PayNum = 0;
    static inline std::int32_t wxInviteNum = 0;
    static inline std::int32_t wxShareVersion = 0;
    static inline std::string wxInviteData;
    static inline std::string ExcludeChannelid;
    static inline std::string ExcludeSceneid;
    static inline std::string HaveReportedId;

    // Reads the record once per run.
    static void Load();
    // The load itself; true when it changed something and saved the record.
    static bool LoadQvcallKey();
    // Writes the record (nothing before the load or while a save runs).
    static void Save();
    static std::string GenerateUserid();
    // Counts one battle result (0 started, 1 won, 2 lost, 3 quit) and saves.
    static void SaveBattleState(std::int32_t finishstate, bool needadded);
    static std::int32_t GetBattlenum();
    // Adds an id to a report list ("#" + id + "#" into an empty one, id + "#" after).
    static void AddReportId(std::string& list, std::int32_t id);
    static bool HasReportId(const std::string& list, std::int32_t id);
    // Back to the defaults, not loaded (between tests).
    static void Reset();

private:
    // Keys of the stored record the game does not know, written back unchanged.
    static inline std::string extra_;
};

}  // namespace ardenfall
