#pragma once
// The player's online profile: identity, online battle counters, ladder score, the ten unit
// teams (five single-player, five online), the co-operative endless run, the match spells, the
// daily friend-room allowance and the social screens' caches. One process-wide object, made
// and loaded on first access, saved as JSON under "MatchData", "MatchData_singleRankData",
// "unitTeams" and "MatchDeadEndless". Callers change the fields and call the matching save;
// nothing is written on exit. Main thread only.
//
// The user id is a public name for the player's data, never a credential: whoever knows it
// proves nothing by it. Services that keep per-player state issue session tokens of their own.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/date_time.h"
#include "modes/endless_ghouls_controller.h"
#include "online/profile/rank_type.h"

namespace ardenfall {

struct UnitTeam {
    std::vector<UnitType> types;  // slots in order, empty ones NONE
    std::int32_t statueType = 0;  // Unit::STATUE_TYPE, MAIN 0
    std::string team{};           // its key, "team1" .. "team10"
    bool useClassic = false;
    std::int32_t nowUnits = 6;  // slots in use
    std::int32_t maxUnits = 7;
    std::string name{};
    bool operator==(const UnitTeam&) const = default;
};

// The co-operative endless run.
struct MatchDeadlessData {
    std::int32_t CurrentDay = 0;
    std::int32_t Difficulty = 0;
    EndlessGhoulsController::Units units;
    EndlessGhoulsController::UnitsSeen unitsSeen;
    std::int32_t Gold = 500;
    float StatueHealthLost = 0.0f;
    bool operator==(const MatchDeadlessData&) const = default;
};

class MatchData {
public:
    static constexpr const char* kKey = "MatchData";
    static constexpr const char* kSingleRankKey = "MatchData_singleRankData";
    static constexpr const char* kUnitTeamsKey = "unitTeams";
    static constexpr const char* kDeadEndlessKey = "MatchDeadEndless";
    // The most slots a stored team may claim; more only comes from a damaged record.
    static constexpr std::int32_t kMaxTeamSlots = 16;
    // Units a co-operative run may carry over; more only comes from a damaged text.
    static constexpr std::size_t kMaxDeadlessUnits = 512;

    // The profile; the first call makes it with the initial values and loads it. On a first
    // start that load already saves the new profile and its ten teams, so the main menu only
    // has to touch it; later changes are saved by whoever makes them (Save, SaveUnitsTeam,
    // SaveDeadEndless).
    static MatchData& Instance();

    bool isLoad = false;
    std::int32_t fightTimes = 0;
    std::int32_t winTimes = 0;
    std::int32_t loseTimes = 0;
    std::int32_t winRepeatedly = 0;
    std::int32_t todayTimes = 0;
    MatchDeadlessData matchDeadlessData;
    std::string matchDeadlessDatas;  // the text last read from or written to "MatchDeadEndless"
    std::int32_t maxLevel = 0;
    std::int32_t score = 0;
    std::int32_t lastScore = 0;
    std::int32_t maxScore = 0;
    Rank rank = Rank::BRONZE;
    std::int32_t teamsNum = 10;
    std::map<std::string, UnitTeam> unitTeams;
    UnitType shouldShowInArmory = UnitType::NONE;
    bool showChooseRole = false;
    bool isInitTeam = false;
    bool isInitNewRole = false;
    std::int32_t reNameNum = 1;
    std::string name;
    std::string userId;
    std::string userHead = "head00";
    std::string userFrame = "frame00";
    std::int32_t serverid = 0;
    std::string unlock_head = "head00";
    std::string unlock_frame = "frame00";
    nlohmann::ordered_json singleRankData = nlohmann::ordered_json::object();
    std::string nextDayTime;  // ISO date of the next daily reset
    std::int32_t roomBattleNum = 5;
    std::string friendsListData = "0";
    std::string friendsReqData = "0";
    std::string mailData = "0";
    std::array<std::string, 3> rankReceiveTime;
    std::array<std::int32_t, 3> rankIsReceive{};
    LevelMode lastLevelMode = LevelMode::TOWER;
    GameMode lastGameMode = GameMode::MATCH_PLAYER;
    std::vector<Item> spells;
    std::int32_t spellsNum = 0;
    std::int32_t spellsMax = 3;
    bool isClearUpgrades = false;
    std::int32_t nowMatchTeamIndex = 0;
    static constexpr std::string_view chars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    // The local wall clock every date of the profile is read from (tests set it).
    static std::function<engine::DateTime()> clock;

    // Once per process.
    void Load();
    // "MatchData_singleRankData" and "MatchData", committed; then the spell slots.
    void Save();
    // The "MatchData" text Save writes.
    std::string ToJson();

    // A new user id: 17 base-62 digits of the system's secure random source (101 bits).
    static std::string GenerateUserid();

    void LoadDeadEndless();
    // "" starts the run afresh (player 1 after a lost run).
    void LoadDeadEndless(std::string_view text);
    void LoadDeadEndless(const char* text) { LoadDeadEndless(std::string_view(text)); }
    void LoadDeadEndless(const nlohmann::json& object);
    void SaveDeadEndless();
    std::string DeadEndlessToJson() const;

    void LoadUnitTeams();
    void SaveUnitsTeam();
    std::string UnitTeamsToJson() const;
    // The default team under `key` ("team" + i) for the progress `maxLevel`; unlocks its kinds.
    UnitTeam DefaultUnitTeam(std::int32_t i);

    // The unit team of the active save slot's mode; for a slot of no mode a fresh team that is
    // not stored.
    UnitTeam& GetCurUnitTeam();
    // The online team "team" + (index + 6).
    UnitTeam& GetCurUnitTeam(std::int32_t index);
    // Slot `id` of the current team becomes `type`, saved.
    void SetUnits(UnitType type, std::int32_t id);
    // Into the first NONE slot of every team that lacks `type`; not saved.
    void AddUnitIntoTeamAtLast(UnitType type);
    // MINER first, then the other listed kinds by gold cost (stable), padded with NONE to six.
    static std::vector<UnitType> SortFightUnits(const std::vector<UnitType>& fightUnits, bool isAddNone);
    static std::string ArrToStr(const std::vector<std::string>& items);
    static std::string ArrToStr(const std::vector<std::int32_t>& items);
    // Unlocks the kinds the campaign progress `maxLevel` has earned.
    void LoadRoleUnlockByLevel();

    // The stored flag of the per-version unlock: "isInitNewRole" + the app's version id.
    static std::string InitNewRoleKey();
    static std::string DateText(const engine::DateTime& date);
    // The ISO form, or the short-date forms older builds wrote ("12/24/2020", "2020/12/24").
    static std::optional<engine::DateTime> ParseDateText(std::string_view text);

    // Forgets the profile: the next access makes and loads it again (between tests).
    static void Reset();

private:
    void ReadProfile(const nlohmann::ordered_json& tree);
    void DailyReset(std::int32_t roomBattles);
    UnitTeam scratchTeam_;
};

}  // namespace ardenfall
