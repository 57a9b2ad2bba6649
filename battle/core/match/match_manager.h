#pragma once
// The state of a battle's match, one per battle, and the lockstep frame loop that advances
// it: once per rendered frame `Update` runs the animation passes and, when a logic frame
// is due and its relay frame is cached, one logic frame of exactly 204/4096 s.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/fwd.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/loadout.h"
#include "battle/core/match/loadout_io.h"
#include "engine/core/fwd.h"
#include "engine/core/inline_action.h"
#include "engine/core/result.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class MatchManager {
public:
    // A timed action of a match, due once frameTime >= startTime + delay.
    struct InvokMatch {
        std::int32_t startTime = 0;
        std::int32_t delay = 0;
        // Held in place: a timed action allocates nothing once the list has grown.
        engine::InlineAction action;

        InvokMatch() = default;
        // startTime is the current match time.
        InvokMatch(std::int32_t delay, engine::InlineAction action);
    };

    // A move of an object's local position driven by logic frames.
    class TweenMoveMatch {
    public:
        TweenMoveMatch(engine::Transform* target, engine::Vec3 pos, float endTime);
        // True when finished: the duration has passed or the target is within 0.1 of pos.
        bool Update();

        float endTime;
        engine::Vec3 pos;
        engine::Vec3 initPos;
        engine::Transform* target;
        engine::Vec3 addpos;
        float initTime;
    };

    // The running battle's (Battle::Current()).
    static MatchManager& instance() { return Battle::Current().match(); }

    bool useNewData = true;
    std::int32_t frameid = 0;
    bool isOnMatch = false;
    std::int32_t frameTime = 0;
    std::int32_t deltaTime = 4096;
    std::int32_t canExitTimes = 2;
    std::int32_t exitGems = 30;
    float AccumilatedTime = 0.0f;
    float NextGameTime = 0.0f;
    std::int32_t teamId = 1;
    std::int32_t playerId = 1;
    MatchPlayers players;
    PlayerData& p1 = players.p1;
    PlayerData& p2 = players.p2;
    PlayerData& p3 = players.p3;
    PlayerData& p4 = players.p4;
    bool isCanStart = false;
    std::int32_t frameRate = 20;
    std::int32_t fixedFrameRate = 20;
    std::int32_t netRate = 20;
    std::int32_t animationRate = 20;
    std::int32_t useFrame = 1;
    bool isLateRender = false;
    bool isStart = false;
    bool isDebug = false;
    bool isUnifiedCall = true;
    bool surrender = false;
    bool friendSurrender = false;
    bool isOpenOnline = true;
    bool otherOffline = false;
    bool friednOffline = false;
    bool canEndGame = false;
    bool mineOffline = false;
    bool isEndGame = false;
    bool isEndGameByMine = false;
    bool isSameDir = false;
    std::int32_t map = -1;
    bool isCancelMatch = false;
    bool isSucceseMatch = false;
    bool isCancelMatchOther = false;
    bool isSucceseMatchOther = false;
    std::int32_t fixedFrametime = 0;
    std::int32_t ChaseFrameLevel = 0;
    bool shouldUseEffect = true;
    bool shouldUseAudio = true;
    bool isFightBack = false;
    bool isRecord = false;
    bool& canUseSkin = players.canUseSkin;
    bool shouldOpenTimeController = false;
    bool shouldOpenUserLevel = false;
    std::int32_t timeControllerTime = 0;
    std::int32_t timeControllerGold = 0;
    std::map<std::int32_t, std::int32_t> matchTask;
    std::unique_ptr<FightBack> fightBack;
    std::vector<InvokMatch> invokMatches;
    std::vector<TweenMoveMatch> tweenMoveMatches;
    bool isBackDeltaTime = false;
    float backDeltaTime = 0.0f;
    float thisFrameDelta = 0.0f;

    // deltaTime / frameRate in integers: 204, not 204.8.
    std::int32_t DeltaTime() const { return RateStep(frameRate); }
    std::int32_t FixedDeltaTime() const { return RateStep(fixedFrameRate); }
    std::int32_t FrameId() const { return frameid; }
    bool IsOnMatch() const { return isOnMatch; }
    // Two players per side.
    bool isMultip() const;
    // The time controller still withholds attacking: on, and match time under its seconds.
    bool AttackWithheld() const {
        return isOnMatch && shouldOpenTimeController &&
               static_cast<std::int64_t>(frameTime) < static_cast<std::int64_t>(timeControllerTime) * 4096;
    }

    void StartGame();
    // One rendered frame; dt is the real frame duration (unscaled) in seconds.
    void Update(float dt);
    // The same, reading the engine's unscaled frame duration.
    void Update();
    void RenderEvent();
    // The second half of a logic frame: late pass, commands, physics pass, counters.
    void RenderFrame();
    void EndGame(bool shouldRecord);
    void Reply(bool isquit);
    // Sets the match clock as it stands when relay frame `relayFrame` is the next to apply,
    // for a match rebuilt from side snapshots of that frame (times in a snapshot are match
    // times). Frames below 1 are refused.
    engine::Status ResumeAt(std::int32_t relayFrame);
    // Sends a frame command. In loop-back it goes into the relay cache for the next logic
    // frame (relay frame useFrame), as the sender wrote it; otherwise the object form first adds the sender's
    // "playerid", "teamPlayerId" and (unless given) "Team".
    void SendFrameData(const nlohmann::json& command);
    void SendFrameData(const std::string& command);
    void SendFrameData(const char* command) { SendFrameData(std::string(command)); }
    // Bounds on frame commands from other devices (FrameCommandLimitsFromSettings), for
    // every battle of the game.
    static inline FrameCommandLimits frameCommandLimits;

    // Hooks of the rules built on this loop: the side's unit build for the scripted
    // builds of the per-mode events (side, kind, team player), the rule-set events that
    // need the structures and level kinds (barricade waves, the endless night), and the
    // computer player that takes over the other side when the relay runs out (local team).
    // They belong to the game, not to one battle.
    static inline std::function<void(Team&, UnitType, std::int32_t)> eventBuilder;
    static inline std::function<void(LevelMode, std::int32_t)> modeEvents;
    static inline std::function<void(std::int32_t)> onRelayExhausted;
    // After each logic frame, with the frame's number (a driver's per-frame state hash log).
    static inline std::function<void(std::int32_t)> onLogicFrameDone;

    // Loadout lookups per side and player (defined in loadout_match_manager.cpp). The layers
    // above install the local campaign's upgrade level and the friends'-room test.
    static inline std::function<std::int32_t(std::string_view)> campaignUpgradeLevel;
    static inline std::function<bool()> inFriendsRoom;
    LoadoutMatchView LoadoutView() const;
    std::int32_t GetUpgradeLevel(std::string_view key, std::int32_t teamId, std::int32_t player) const;
    SkinChoice GetCurrentSkin(UnitType kind, std::int32_t teamId, std::int32_t player) const;
    bool CanUseSkin(std::int32_t teamId, std::int32_t player) const;

    // The local player's loadout text, built from the online save slot (the campaign's own
    // slot is active again afterwards); starts a new replay record and sets the matchmaking
    // point level. The first form reads the transport's local loadout (in the game: the
    // profile, progress and skin shop).
    std::string GetPlayerInfo();
    std::string GetPlayerInfo(const LoadoutSource& source);
    // Reads a player's loadout into one of p1..p4: from the service's custom properties text
    // (kept in the replay record: as its first player for p1, else its second), or from a
    // parsed object (replays). A score under the skin threshold turns skins off for the match.
    LoadoutRead GetExtraInfo(const std::string& customProperties, PlayerData& player);
    LoadoutRead GetExtraInfo(const char* customProperties, PlayerData& player) {
        return GetExtraInfo(std::string(customProperties), player);
    }
    LoadoutRead GetExtraInfo(const nlohmann::json& object, PlayerData& player);
    // Bounds on other devices' loadouts (LoadoutLimitsFromSettings), for every battle.
    static inline LoadoutLimits loadoutLimits;

    // Appends a timed action (delay in 1/4096 s from now).
    void AddInvok(std::int32_t delay, engine::InlineAction action);
    // Runs and removes every timed action that is due, as a logic frame starts.
    void RunDueActions();

    // The relay frames this battle's loop reads: the process's cache (where the multiplayer
    // service stores them) unless the battle keeps its own.
    FromServer& Relay() const { return *relay_; }
    // From now on this battle reads relay frames from a cache of its own (a battle run
    // beside others in one process).
    void UseOwnRelayCache();
    // Stores a relay frame's command texts for the loop (FromServer::CacheOperFromServer).
    void CacheRelayFrame(std::int32_t frame, std::vector<std::string> texts);

    ~MatchManager();
    MatchManager(const MatchManager&) = delete;
    MatchManager& operator=(const MatchManager&) = delete;

private:
    friend class Battle;
    explicit MatchManager(Battle& battle);
    std::int32_t RateStep(std::int32_t rate) const;
    void RunLogicFrame();
    void UpdateChaseLevel();
    LoadoutReadOptions LoadoutOptions(const PlayerData& player) const;
    static void ApplyGoldRushZone(Team& friendly, Team& enemy);

    // The battle this manager drives: a scene's battle while one runs.
    Battle* battle_;
    std::unique_ptr<FromServer> ownRelay_;
    FromServer* relay_;
};

}  // namespace ardenfall
