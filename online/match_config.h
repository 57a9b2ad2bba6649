#pragma once
// The process-wide multiplayer client: the one service client, matchmaking, the current room,
// frame sync, control texts, drop checks and reconnects, and the room properties.
//
// The service answers on threads of its own. Every result, room event and relay frame it
// raises is pushed onto one hand-over queue where it was raised and handled on the main
// thread when the game drains the queue, once per engine frame before the match level's step
// (DrainHandOver, a frame hook the game installs). So all of this is main-thread state.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/match_transport.h"
#include "engine/core/world.h"
#include "online/client/hand_over_queue.h"
#include "online/client/room_properties.h"
#include "online/service/multiplayer_service.h"
#include "platform/settings/settings.h"

namespace ardenfall {

// State of matchmaking and room.
enum class MatchState : std::int32_t {
    NO_MATCH = 0,
    MATCHING = 1,
    CANCEL_MATCHING = 2,
    MATCH_SUSSCES = 3,
    IN_ROOM = 4,
    MATCH_GAME = 5,
    CANCEL_WAIT_MATCH = 6,
};

// The task of a finished match.
enum class MatchTask : std::int32_t {
    LOSE_IN_TIME = 0,     // match seconds
    CONTROLLER_KILL = 1,  // kills of the steered unit
};

// What the room logic asks of the battle and the screens above this layer; the game installs
// them (unset ones are skipped, so the room logic also runs without a battle).
struct OnlineMatchHooks {
    // A match level runs (default: the running battle has a level).
    std::function<bool()> hasBattleLevel;
    // A battle controller (and its HUD) exists.
    std::function<bool()> hasBattleController;
    // A message of the online match level.
    std::function<void(const std::string&)> showMessage;
    // A tip over whatever screen is up.
    std::function<void(const std::string&)> showTip;
    // The HUD's match-loading overlay, with its text; false hides it.
    std::function<void(bool shown, const std::string& text)> loadingOverlay;
    // Ends the battle with `winningTeam` (1: the friendly side wins, -1: the enemy side).
    std::function<void(std::int32_t winningTeam)> endBattle;
    // The private-room panel's share of a room event ("join", "leave", "dismiss", "status",
    // "properties", "start") with its player id or text.
    std::function<void(const std::string& event, const std::string& detail)> privateRoomEvent;
    // The friend battle of the publisher's WebSocket client starts.
    std::function<void()> startFriendBattle;
};

class MatchConfig {
public:
    static MatchConfig& instance();

    // --- fields of the client and the room
    std::string playerId;
    std::string groupFriendId;
    bool isInitSuccess = false;
    bool isSatrtFrame = false;
    bool isGoGame = false;
    bool isGetRoomCustomRoomProperties = false;
    bool shouldGoBack = false;
    MatchState state = MatchState::NO_MATCH;
    ServiceClientConfig clientConfig;
    std::unique_ptr<ServiceClient> client;
    std::shared_ptr<ServiceRoom> room;
    PlayerConfig playerConfig;
    MatchPlayerConfig matchPlayerConfig;
    JoinRoomConfig joinRoomConfig;
    bool shouldMatchAfterCancel = false;
    GameMode gameMode = GameMode::MATCH_PLAYER;
    LevelMode levelMode = LevelMode::TOWER;
    bool isIniting = false;
    // The local loadout's strength (0..5), set when the loadout text is built.
    std::int32_t pointLevel = 0;
    // The co-operative run this match plays: the room owner's published state, the same on
    // every device. The profile's own saved run is never replaced by it.
    std::optional<nlohmann::json> matchEndless;

    // --- what the game installs
    // Makes the service client; without one Init reports failure and the lobby stays offline.
    static inline ServiceClientFactory clientFactory;
    // The service account and the matching-rule codes (the game's settings).
    static inline platform::MultiplayerSettings settings;
    static inline OnlineMatchHooks hooks;
    // Seconds of a steady clock, for the retry delays (tests set it).
    static inline std::function<double()> clock;

    // Retries of a request that keeps failing: the delays before attempts 2, 3, ... (the last
    // one repeats), and the attempts in all.
    static constexpr double kRetryDelays[] = {0.5, 1.0, 2.0, 4.0};
    static constexpr int kMaxAttempts = 6;

    // --- operations (main thread)
    void Init();
    void MatchPlayer();
    void MatchPlayer(const std::string& rankLevel);
    void CancelMatch(bool shouldMatchAfterCancel);
    void CancelRoom();
    void CreateRoom(std::function<void(const RoomResult&)> done, int players);
    void JoinRoom(const std::string& roomCode, std::function<void(const RoomResult&)> done);
    void RoomBack(std::shared_ptr<ServiceRoom> room);
    void StartFrameSync();
    void StopSyncFrame();
    void SendFrame(const std::vector<std::string>& texts);
    void SendMessage(const std::string& text);
    void CheckGameStart();
    void CheckUserInGame();
    void CheckReconnect();
    void Reconnect();
    std::map<MatchTask, std::int32_t> CreateTask(std::int32_t fights, LevelMode levelMode) const;
    void SetRoomCustomRoomProperties();
    bool GetRoomCustomRoomProperties();
    // The other team has left a running match: the player may end it, and the computer plays
    // the departed side on.
    void OtherTeamLeft();

    // --- the hand-over
    // Runs what the service raised since the last drain, in order, then the retries that are
    // due. Once per engine frame, before the match level's step.
    std::size_t DrainHandOver();
    HandOverQueue& handOver() { return handOver_; }
    // Wraps a service callback so that it runs on the main thread at the next drain.
    template <class... Args>
    std::function<void(Args...)> OnMain(std::function<void(Args...)> handler) {
        // The handler is shared, not copied, per event; the arguments are copied once (a plain
        // capture of a const reference would be const and copied again on every move).
        auto shared = std::make_shared<const std::function<void(Args...)>>(std::move(handler));
        return [this, shared = std::move(shared)](Args... args) {
            handOver_.Push([shared, ... copies = std::decay_t<Args>(args)] { (*shared)(copies...); });
        };
    }

    // --- seats: the side each seat of the room plays in this match, set when the room fills
    void SetSeatSide(std::int32_t seat, SeatSide side);
    void ClearSeats() { seats_.clear(); }
    const SeatSide* SideOfSeat(std::int32_t seat) const;
    const SeatSide* SideOfPlayer(const std::string& playerId) const;

    // The frame hook that drains the hand-over queue at the start of every engine frame.
    engine::FrameHooks& DrainHook();

    // At application quit: the service client is destroyed when it was initialised.
    void Shutdown();

    // Back to the state of a new process (tests): no client, nothing pending.
    void ResetForTests();

    // Failed room-property reads in a row (a guest asking the owner again).
    int failedPropertyReads = 0;

private:
    void OnInit(int code);
    void SendMatchRequest();
    void SetRoomCustomRoomPropertiesAttempt(int chain);
    void OnPropertiesWritten(int code, bool logMap, int chain);
    void ReconnectAttempt();
    void OnReconnect(int code);
    void OnRoomRefreshedForDrop(const RoomResult& result);
    // Every player of the other team has left the room (in a room of two, the opponent).
    bool OtherTeamGone(const std::vector<RoomPlayer>& players) const;
    void RejoinLastRoom();
    void ShowEndAllowed(const std::string& message);
    void AiTakesOver();
    void Retry(int& attempts, std::function<void()> again, std::function<void()> giveUp);
    double Now() const;
    bool IsOwner() const;
    bool InEndlessFriendBattle() const;

    HandOverQueue handOver_;
    struct Due {
        double at;
        std::function<void()> action;
    };
    std::vector<Due> due_;
    std::vector<std::optional<SeatSide>> seats_;
    int propertyWrites_ = 0;
    // Each new write of the properties starts a new line of attempts; answers and retries of
    // an older line are dropped, so asking again never runs two lines side by side.
    int propertyChain_ = 0;
    int reconnects_ = 0;
};

}  // namespace ardenfall
