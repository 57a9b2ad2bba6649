#pragma once
// What battle code asks of the online layer beyond the match transport: the publisher's
// WebSocket and the player's online profile. (The room's rule set, its game mode and control
// texts go through the match transport, Transport(); a replay saves itself.) The online layer
// installs its answers; until then, and after InstallOnlinePort(nullptr), there is no socket
// and no profile.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// The player's online profile as the battle reads and counts it (MatchData).
struct OnlineProfile {
    std::string userId;
    std::int32_t fightTimes = 0;  // matches played, ever
    std::int32_t todayTimes = 0;  // matches played today
    std::int32_t winTimes = 0;
    std::int32_t winRepeatedly = 0;  // the current run of wins
    std::int32_t score = 0;          // ladder score
    std::vector<Item> spells;        // the spells the player takes into a match
};

// The match tasks the result of a lost match is checked against.
enum class MatchTaskKind : std::int32_t { LOSE_IN_TIME = 0, CONTROLLER_KILL = 1, OTHER = 2 };

class OnlinePort {
public:
    OnlinePort() = default;
    OnlinePort(const OnlinePort&) = delete;
    OnlinePort& operator=(const OnlinePort&) = delete;
    virtual ~OnlinePort() = default;

    // --- the publisher WebSocket (WebSocketClient)
    virtual bool HasOpenWebSocket() const { return false; }
    // Closes the open socket and drops it.
    virtual void CloseWebSocket() {}

    // --- the online profile (MatchData)
    // Null without a profile.
    virtual OnlineProfile* Profile() { return nullptr; }
    // Writes the profile to the preferences store.
    virtual void SaveProfile() {}

    // --- results
    // The single-player ranking record (MatchData::singleRankData): best times by key.
    virtual bool GetBestTime(const std::string& key, double& seconds) const { return false; }
    virtual void SetBestTime(const std::string& key, double seconds) {}
    // The furthest campaign map level reached (MatchData::maxLevel).
    virtual std::int32_t MaxLevel() const { return 0; }
    virtual void SetMaxLevel(std::int32_t level) {}
    // The unit the armory highlights (MatchData::shouldShowInArmory).
    virtual void SetShouldShowInArmory(UnitType type) {}
    virtual void AddUnitIntoTeamAtLast(UnitType type) {}
    virtual void SaveUnitsTeam() {}
    // The co-operative endless state reloaded (player 1 fresh, others stored) and saved.
    virtual void ReloadDeadEndless(std::int32_t playerId) {}
    // RankConfig: ladder achievements ("WIN", "FIGHT") and the score after a match.
    virtual void AddLadderAchievement(const std::string& kind, std::int32_t amount) {}
    virtual void SaveRank() {}
    virtual std::int32_t SettleAccounts(std::int32_t p1Score, std::int32_t p2Score, std::int32_t teamId,
                                        bool won) const {
        return p1Score;
    }
    // MatchConfig: the match tasks of the fight count and rule set, task kind -> threshold.
    virtual std::vector<std::pair<MatchTaskKind, std::int32_t>> MatchTasks(std::int32_t fightTimes,
                                                                           LevelMode mode) const {
        return {};
    }
    virtual void StopSyncFrame() {}
    // FightBack::CanShare.
    virtual bool CanShareReplay() const { return false; }
    // MatchScene.fightBackId: the lobby posts the replay to the chat room on return.
    virtual void ShareReplay(const std::string& replayId) {}

    // --- spells
    // How many spells a player takes into a match (MatchData::spellsMax).
    virtual std::int32_t SpellsMax() const { return 3; }

    // --- hud
    // The player's unit team of the current rule set (MatchData::GetCurUnitTeam): its kinds
    // and whether it plays the classic set of six instead. Null plays the classic set.
    struct HudUnitTeam {
        std::vector<UnitType> types;
        bool useClassic = true;
    };
    virtual HudUnitTeam* CurUnitTeam() { return nullptr; }
};

// The installed answers, else the inert base.
OnlinePort& Online();
// Null puts the inert base back. The port must outlive its installation.
void InstallOnlinePort(OnlinePort* port);

}  // namespace ardenfall
