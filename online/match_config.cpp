/*
 * Keeps one client of the multiplayer service and drives it through sign-in, matchmaking, private
 * rooms, room properties, frame sync and reconnecting. Init comes first: until OnInit sets
 * isInitSuccess, the matching, room and sending calls return without doing anything. Answers from
 * the service are wrapped in OnMain, and DrainHandOver, called at the start of a frame, runs what
 * was handed over and then the retries that are due. Battle state is read from and written to
 * MatchManager, while room events go to FrameSync. The room's owner publishes the map and mode,
 * the other players read them back, and both paths set isGetRoomCustomRoomProperties.
 */
#include "online/match_config.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/log.h"
#include "online/levels/match_deadless.h"
#include "online/frame_sync.h"
#include "online/profile/match_data.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

MatchManager& Match() { return MatchManager::instance(); }
void Debug(const std::string& line) { MatchHandle::DebugInfo(line); }
// On the "demo" channel matchmaking uses a fixed score of 400, sent messages are logged, and
// ChooseRoomProperties is told about it.
bool DeveloperChannel() { return QvCallback::Channel == "demo"; }

// An installed hook replaces the question to Battle entirely, so the drop checks can be driven
// without a loaded battle. HasBattleController follows the same pattern.
bool HasBattleLevel() {
    const auto& hooks = MatchConfig::hooks;
    return hooks.hasBattleLevel ? hooks.hasBattleLevel() : Battle::CurrentLevel() != nullptr;
}
bool HasBattleController() {
    const auto& hooks = MatchConfig::hooks;
    return hooks.hasBattleController ? hooks.hasBattleController() : Battle::Controlled() != nullptr;
}

// Ties the queue to the engine's frame: callbacks and due retries run in beginFrame, before the
// rest of that frame.
class DrainHandOverHook : public engine::FrameHooks {
public:
    void beginFrame(engine::World&) override { MatchConfig::instance().DrainHandOver(); }
};

// Match parameters are text, so the computed rank number has to be written out as a string before
// it is stored.
std::string RankLevel(std::int64_t value) { return std::to_string(value); }

}  // namespace

MatchConfig& MatchConfig::instance() {
    static MatchConfig config;
    return config;
}

// The hook is a function-local static, so the returned reference stays valid for as long as the
// program may call it.
engine::FrameHooks& MatchConfig::DrainHook() {
    static DrainHandOverHook hook;
    return hook;
}

// Seconds as a double, from the clock hook when one is set. The steady clock does not jump with
// the system time, and its start point is arbitrary, so use results only to compare or to add
// delays.
double MatchConfig::Now() const {
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// False when there is no room, so callers need no separate null check before asking.
bool MatchConfig::IsOwner() const { return room && room->Info().ownerId == playerId; }

// Both conditions count: the same level mode reached through random matching uses the ordinary
// room properties, not the endless state.
bool MatchConfig::InEndlessFriendBattle() const {
    return gameMode == GameMode::WEBSOCKET_CREATE_ROOM && levelMode == LevelMode::DEADLESS;
}

// Clearing isInitSuccess turns the guarded methods into no-ops and lets Init build a new client
// later. Answers still queued are dropped, so they cannot act on the destroyed session.
void MatchConfig::Shutdown() {
    if (client && isInitSuccess) client->Destroy();
    isInitSuccess = false;
    handOver_.Clear();
}

void MatchConfig::ResetForTests() {
    room.reset();
    client.reset();
    handOver_.Clear();
    due_.clear();
    seats_.clear();
    propertyWrites_ = reconnects_ = failedPropertyReads = 0;
    playerId.clear();
    groupFriendId.clear();
    isInitSuccess = isSatrtFrame = isGoGame = isGetRoomCustomRoomProperties = shouldGoBack = false;
    matchEndless.reset();
    shouldMatchAfterCancel = isIniting = false;
    state = MatchState::NO_MATCH;
    clientConfig = ServiceClientConfig{};
    playerConfig = PlayerConfig{};
    // The fresh PlayerConfig has lost the version, so it is put back at once, as Init does.
    playerConfig.protocolVersion = QvCallback::onlineVesion;
    matchPlayerConfig = MatchPlayerConfig{};
    joinRoomConfig = JoinRoomConfig{};
    gameMode = GameMode::MATCH_PLAYER;
    levelMode = LevelMode::TOWER;
    pointLevel = 0;
}

// ---------------------------------------------------------------- hand-over

std::size_t MatchConfig::DrainHandOver() {
    // Handed-over callbacks run before the retries, so a retry that a callback schedules with no
    // delay left can still run in this same call.
    const std::size_t run = handOver_.Drain();
    if (due_.empty()) return run;
    const double now = Now();
    // Taken out first: a retry may schedule the next one.
    std::vector<Due> ready;
    // Entries still in the future move to the front and due ones to the back, both in their old
    // order. With now at 10 and entries at 9, 12 and 10, the list becomes 12, 9, 10: the 12 stays
    // and the other two run.
    auto split = std::stable_partition(due_.begin(), due_.end(), [now](const Due& d) { return d.at > now; });
    std::move(split, due_.end(), std::back_inserter(ready));
    // Erasing before the actions run matters because an action may push into due_, which would
    // invalidate the split iterator.
    due_.erase(split, due_.end());
    for (Due& d : ready) d.action();
    return run;
}

// Counts one failure and either schedules another try or gives up. The caller owns the counter and
// must zero it on success, otherwise old failures shorten the next series. Giving up happens on
// failure number kMaxAttempts and zeroes the counter first, so giveUp may start a new series.
void MatchConfig::Retry(int& attempts, std::function<void()> again, std::function<void()> giveUp) {
    ++attempts;
    if (attempts >= kMaxAttempts) {
        attempts = 0;
        giveUp();
        return;
    }
    constexpr int kDelays = static_cast<int>(std::size(kRetryDelays));
    // The first failure has attempts at 1 and takes delay 0 of the table, the second takes delay
    // 1, and failures beyond the table's end keep using its last entry.
    const double delay = kRetryDelays[std::min(attempts - 1, kDelays - 1)];
    due_.push_back({Now() + delay, std::move(again)});
}

// ---------------------------------------------------------------- seats

void MatchConfig::SetSeatSide(std::int32_t seat, SeatSide side) {
    if (seat < 0) return;
    const auto index = static_cast<std::size_t>(seat);
    if (seats_.size() <= index) seats_.resize(index + 1);
    seats_[index] = std::move(side);
}

// Null for a negative, unknown or still empty seat. The pointer leads into seats_, so do not keep
// it across SetSeatSide, which may move the storage, or CancelRoom, which clears it.
const SeatSide* MatchConfig::SideOfSeat(std::int32_t seat) const {
    if (seat < 0 || static_cast<std::size_t>(seat) >= seats_.size() || !seats_[static_cast<std::size_t>(seat)]) {
        return nullptr;
    }
    return &*seats_[static_cast<std::size_t>(seat)];
}

// Returns the first seat with this id, or null; the pointer has the same short life as the one
// from SideOfSeat.
const SeatSide* MatchConfig::SideOfPlayer(const std::string& id) const {
    for (const auto& side : seats_) {
        if (side && side->playerId == id) return &*side;
    }
    return nullptr;
}

// ---------------------------------------------------------------- initialisation

void MatchConfig::Init() {
    // Callers may ask as often as they like: a finished or running initialisation makes the call
    // do nothing, while a failed one leaves both flags false and so allows another try.
    if (isInitSuccess || isIniting) return;
    if (!clientFactory) {
        // The lobby asks every frame while it waits: said once.
        static bool told = false;
        if (!told) engine::logger("online")->warn("no multiplayer service is installed: the lobby stays offline");
        told = true;
        Debug("match 初始化失败-1msg no multiplayer service");
        return;
    }
    MatchData& profile = MatchData::Instance();
    // The generated id is saved at once, because it becomes the openId of the session and must be
    // the same at the next start.
    if (profile.userId.empty()) {
        profile.userId = MatchData::GenerateUserid();
        profile.Save();
    }
    clientConfig.appId = settings.appId;
    clientConfig.clientId = settings.clientId;
    clientConfig.clientSecret = settings.clientSecret;
    clientConfig.openId = profile.userId;
    // The session's version is what create and join send: the same as the match requests'.
    clientConfig.protocolVersion = QvCallback::onlineVesion;
    // Whatever is still queued belongs to an earlier client and is dropped before the new one
    // exists.
    handOver_.Clear();
    client = clientFactory(clientConfig);
    if (!client) {
        Debug("match 初始化失败-1msg the multiplayer service gave no client");
        return;
    }
    playerConfig = PlayerConfig{};
    playerConfig.protocolVersion = QvCallback::onlineVesion;
    matchPlayerConfig = MatchPlayerConfig{};
    // Packs version, mode and score into one number. For example version 12, a mode numbered 1 and
    // score 350 give 1210350. Both MatchPlayer forms overwrite it before a request goes out.
    matchPlayerConfig.matchParams["rankLevel"] =
        RankLevel(std::int64_t{QvCallback::onlineVesion} * 100000 + static_cast<std::int64_t>(levelMode) * 10000 +
                  profile.score);
    joinRoomConfig = JoinRoomConfig{};
    // Set before the call so that the lobby's repeated Init does not create a second client while
    // the answer is on its way. OnInit clears it on success and on failure.
    isIniting = true;
    client->Init(OnMain<int>(std::function<void(int)>([this](int code) { OnInit(code); })));
}

// Finishes what Init began. The player id is known only now, so everything that depends on it,
// such as IsOwner and the match request, has to wait for this point.
void MatchConfig::OnInit(int code) {
    isIniting = false;
    if (code != service_code::kOk) {
        Debug("match 初始化失败" + std::to_string(code) + "msg");
        return;
    }
    Debug("match 初始化成功");
    isInitSuccess = true;
    playerId = client->PlayerId();
    Debug("id:ClientOpenId" + clientConfig.openId + "||PlayerId" + playerId);
    matchPlayerConfig.matchCode = settings.generalMatchRule;
    matchPlayerConfig.playerId = playerId;
    matchPlayerConfig.protocolVersion = QvCallback::onlineVesion;
    // A remembered room from an earlier session would still hold the player's place, so it is left
    // before any new match or room is started.
    if (!client->LastRoomId().empty()) {
        Debug("离开上一个房间");
        client->LeaveRoom();
    }
}

// ---------------------------------------------------------------- matchmaking

void MatchConfig::MatchPlayer() {
    if (!isInitSuccess) return;
    Debug("match 开始匹配");
    // Must come before state is set to MATCHING, because CancelRoom puts it back to NO_MATCH when
    // it leaves a room.
    CancelRoom();
    playerConfig.customPlayerProperties = Match().GetPlayerInfo();
    state = MatchState::MATCHING;
    matchPlayerConfig.matchCode =
        gameMode == GameMode::MATCH_PLAYER ? settings.randomMatchRule : settings.generalMatchRule;
    matchPlayerConfig.maxPlayers = gameMode == GameMode::MULTIPLE_MATCH_PLAYER ? 4 : 2;
    const std::int64_t score = DeveloperChannel() ? 400 : MatchData::Instance().score;
    // The version sits above the score digits: version 12 with score 350 gives 1200350, so for
    // scores below 100000 two versions never share a value. Unlike the number made in Init, the
    // level mode is not part of it.
    matchPlayerConfig.matchParams["rankLevel"] = RankLevel(std::int64_t{QvCallback::onlineVesion} * 100000 + score);
    SendMatchRequest();
}

// Matching by an agreed text, such as a typed room number: the text replaces the score as
// rankLevel, and its own match rule is used.
void MatchConfig::MatchPlayer(const std::string& rankLevel) {
    if (!isInitSuccess) return;
    Debug("match room 开始匹配");
    CancelRoom();
    playerConfig.customPlayerProperties = Match().GetPlayerInfo();
    state = MatchState::MATCHING;
    matchPlayerConfig.matchCode = settings.roomNumberMatchRule;
    matchPlayerConfig.matchParams["rankLevel"] = rankLevel;
    SendMatchRequest();
}

void MatchConfig::SendMatchRequest() {
    matchPlayerConfig.playerId = playerId;
    // The version goes as its own field: a typed room number must not pair two versions.
    matchPlayerConfig.protocolVersion = QvCallback::onlineVesion;
    // The answer goes to FrameSync, which receives both the result and the room; nothing in this
    // class changes until it calls back.
    client->MatchPlayer(matchPlayerConfig, playerConfig,
                        OnMain<const MatchResult&, std::shared_ptr<ServiceRoom>>(
                            std::function<void(const MatchResult&, std::shared_ptr<ServiceRoom>)>(
                                [](const MatchResult& r, std::shared_ptr<ServiceRoom> room) {
                                    FrameSync::instance().OnMatch(r, std::move(room));
                                })));
}

// Works only while a search is running. With restart the state becomes CANCEL_WAIT_MATCH and
// shouldMatchAfterCancel is raised, so a new search can follow the cancelled one; without it the
// state returns to NO_MATCH.
void MatchConfig::CancelMatch(bool restart) {
    if (!isInitSuccess || state != MatchState::MATCHING) return;
    Debug("match 取消匹配");
    state = restart ? MatchState::CANCEL_WAIT_MATCH : MatchState::NO_MATCH;
    shouldMatchAfterCancel = restart;
    client->CancelMatch();
    Match().teamId = 1;
}

// Run before each new search, created room or joined room. The endless state is dropped even when
// the client is in no room, while the flags and seats are reset only after a room was really left.
void MatchConfig::CancelRoom() {
    if (!isInitSuccess || !client) return;
    Debug("match cancelroom");
    matchEndless.reset();
    if (client->RoomId().empty()) return;
    if (room) {
        // An owner closes the room for everyone, a guest only leaves it. Without a room object the
        // owner is unknown, so the client just leaves.
        if (IsOwner()) {
            client->DismissRoom();
        } else {
            client->LeaveRoom();
        }
    } else {
        client->LeaveRoom();
    }
    state = MatchState::NO_MATCH;
    // What this room had reached does not carry into the next one.
    isGoGame = false;
    isGetRoomCustomRoomProperties = false;
    isSatrtFrame = false;
    seats_.clear();
}

// ---------------------------------------------------------------- private rooms

void MatchConfig::CreateRoom(std::function<void(const RoomResult&)> done, int players) {
    if (!isInitSuccess) return;
    CancelRoom();
    if (players == 1) gameMode = GameMode::CREATE_ROOM;
    if (players == 2) gameMode = GameMode::MULTIPLE_CREATE_ROOM;
    playerConfig.customPlayerProperties = Match().GetPlayerInfo();
    client->CreateRoom(players * 2, playerConfig,
                       OnMain<const RoomResult&, std::shared_ptr<ServiceRoom>>(
                           std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)>(
                               [this, done = std::move(done)](const RoomResult& r, std::shared_ptr<ServiceRoom> made) {
                                   if (r.code == service_code::kOk && made) room = std::move(made);
                                   if (done) done(r);
                               })));
}

void MatchConfig::JoinRoom(const std::string& roomCode, std::function<void(const RoomResult&)> done) {
    if (!isInitSuccess) return;
    Debug("match 加入房间");
    CancelRoom();
    joinRoomConfig = JoinRoomConfig{};
    joinRoomConfig.roomCode = roomCode;
    // Set after CancelRoom, which may have put the state back to NO_MATCH.
    state = MatchState::IN_ROOM;
    playerConfig.customPlayerProperties = Match().GetPlayerInfo();
    client->JoinRoom(joinRoomConfig, playerConfig,
                     OnMain<const RoomResult&, std::shared_ptr<ServiceRoom>>(
                         std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)>(
                             [this, done = std::move(done)](const RoomResult& r, std::shared_ptr<ServiceRoom> joined) {
                                 if (r.code == service_code::kOk && joined) room = std::move(joined);
                                 if (done) done(r);
                             })));
}

// Adopts a room that the service delivered and connects its events to FrameSync. The state becomes
// IN_ROOM only if the room's own list contains this player.
void MatchConfig::RoomBack(std::shared_ptr<ServiceRoom> bound) {
    if (!bound || !isInitSuccess) return;
    Debug("match 添加room回调");
    room = std::move(bound);
    const RoomInfo info = room->Info();
    for (const RoomPlayer& p : info.players) {
        if (p.playerId == playerId) state = MatchState::IN_ROOM;
    }
    room->SetEvents(FrameSync::instance().Events());
}

// ---------------------------------------------------------------- frame sync and sending

void MatchConfig::StartFrameSync() {
    // The isSatrtFrame check keeps a second request from going out once frames are already
    // running.
    if (!isInitSuccess || !room || isSatrtFrame) return;
    Debug("match 开始帧同步");
    room->StartFrameSync();
}

void MatchConfig::StopSyncFrame() {
    if (!isInitSuccess) return;
    Debug("match 结束帧同步");
    // Read before EndGame for the same reason as the room: leaving goes through CancelRoom, which
    // clears isSatrtFrame, and the stop request would then be skipped.
    const bool running = isSatrtFrame;
    // Held before the match end, which leaves the room.
    std::shared_ptr<ServiceRoom> held = room;
    Match().EndGame(true);
    if (running && held) held->StopFrameSync();
}

void MatchConfig::SendFrame(const std::vector<std::string>& texts) {
    // While isFightBack is set nothing is sent, so playback never reaches a live room. SendMessage
    // has the same rule.
    if (!isInitSuccess || !room || Match().isFightBack) return;
    if (const int code = room->SendFrame(texts); code != 0) {
        engine::logger("online")->warn("sending a frame failed with code {}", code);
    }
}

void MatchConfig::SendMessage(const std::string& text) {
    if (!isInitSuccess || !room || Match().isFightBack) return;
    if (DeveloperChannel()) Debug("match 发送信息" + text);
    if (const int code = room->SendToClients(text); code != 0) {
        engine::logger("online")->warn("sending \"{}\" failed with code {}", text, code);
    }
}

// ---------------------------------------------------------------- checks

void MatchConfig::CheckGameStart() {
    if (!isInitSuccess) return;
    Debug("match 检测游戏是否开始");
    if (Match().isStart) return;
    if (isSatrtFrame) {
        Match().StartGame();
        return;
    }
    if (!room) return;
    room->Refresh(OnMain<const RoomResult&>(std::function<void(const RoomResult&)>([this](const RoomResult& r) {
        // Asked again because the answer arrives later, and the battle may have started in the
        // meantime.
        if (r.code != service_code::kOk || Match().isStart) return;
        if (r.room.roomStatus == kRoomFrameSyncRunning) FrameSync::instance().OnStartSyncFrame();
        // A full room says it is ready: two players, or four in a two-a-side match.
        const std::size_t full = gameMode == GameMode::MULTIPLE_MATCH_PLAYER ? 4 : 2;
        if (r.room.players.size() == full) {
            SendMessage("start");
        } else if (r.room.players.size() == 1) {
            // Alone in the room, the other player may have dropped out, so the drop check takes
            // over.
            CheckUserInGame();
        }
    })));
}

// Permission to end is granted even when no message hook is installed, so the player is not held
// in the battle by a missing display.
void MatchConfig::ShowEndAllowed(const std::string& message) {
    engine::logger("online")->warn("{}", message);
    if (hooks.showMessage) hooks.showMessage(message);
    Match().canEndGame = true;
}

void MatchConfig::CheckUserInGame() {
    if (!isInitSuccess) return;
    Debug("match 检测玩家掉线");
    MatchManager& mm = Match();
    if (room) {
        // Drops matter only between the start of frame sync and the end of the game, whoever ended
        // it.
        if (isSatrtFrame && !mm.isEndGame && !mm.isEndGameByMine) {
            room->Refresh(OnMain<const RoomResult&>(
                std::function<void(const RoomResult&)>([this](const RoomResult& r) { OnRoomRefreshedForDrop(r); })));
        }
        return;
    }
    // Without a room there is nobody to ask. Ending is offered only when useFrame has caught up
    // with the relay's maximum, so frames already received are still played first.
    if (HasBattleLevel() && mm.Relay().max() == mm.useFrame) ShowEndAllowed("未知原因,已掉线,可以主动结束战斗");
}

void MatchConfig::OtherTeamLeft() {
    // AiTakesOver sets isDebug, so both flags together mean the departure was fully handled. If it
    // was noticed before a battle level existed, a later call can still show the message and hand
    // over.
    MatchManager& mm = Match();
    // Told once: the drop check and the room's departure event may both bring it.
    if (mm.otherOffline && mm.isDebug) return;
    mm.otherOffline = true;
    if (!HasBattleLevel()) return;
    // No computer comes in for a co-operative partner: its units are this player's now.
    ShowEndAllowed(levelMode == LevelMode::DEADLESS ? MatchDeadless::kPartnerLeft
                                                    : "对方已经离开房间,可以主动结束战斗或者对方由ai接管");
    AiTakesOver();
}

void MatchConfig::AiTakesOver() {
    MatchManager& mm = Match();
    mm.isDebug = true;
    // The co-operative partner's units stay on the friendly side under this player's command.
    if (levelMode == LevelMode::DEADLESS)
        if (MatchDeadless* level = MatchDeadless::Current()) level->PartnerLeft();
    // The co-operative room's other team is the level's own.
    if (MatchManager::onRelayExhausted && levelMode != LevelMode::DEADLESS) MatchManager::onRelayExhausted(mm.teamId);
}

bool MatchConfig::OtherTeamGone(const std::vector<RoomPlayer>& players) const {
    const std::int32_t local = Match().teamId;
    bool seated = false;
    for (const auto& side : seats_) {
        // Empty seats and seats of the local team say nothing about the opponents. One opponent
        // still listed is enough for false: with two seats on the other team and one of them
        // present, the team is not gone.
        if (!side || side->team == local) continue;
        seated = true;
        for (const RoomPlayer& p : players) {
            if (p.playerId == side->playerId) return false;
        }
    }
    // Without seats of another team (a room not yet full, the co-operative room) the count tells.
    return seated || players.size() < 2;
}

void MatchConfig::OnRoomRefreshedForDrop(const RoomResult& r) {
    MatchManager& mm = Match();
    // A failed or empty answer proves nothing about the opponent, so it is treated like having no
    // room: ending is offered once the received frames are used up.
    if (r.code != service_code::kOk || r.room.players.empty()) {
        if (HasBattleLevel() && mm.Relay().max() == mm.useFrame) ShowEndAllowed("未知原因,已掉线,可以主动结束战斗");
        return;
    }
    const auto& players = r.room.players;
    if (OtherTeamGone(players)) {
        Debug("对方掉线了");
        OtherTeamLeft();
        return;
    }
    bool other = false;
    bool mine = false;
    for (const RoomPlayer& p : players) {
        if (p.status != kPlayerDisconnected) continue;
        (p.playerId == playerId ? mine : other) = true;
    }
    // Assigned rather than only raised, so the flag falls again when the other player's connection
    // returns.
    mm.otherOffline = other && HasBattleLevel();
    if (mine && HasBattleLevel()) {
        Debug("已掉线");
        if (HasBattleController() && hooks.loadingOverlay) hooks.loadingOverlay(true, "你已掉线,重连中...");
        mm.mineOffline = true;
        Reconnect();
    }
}

void MatchConfig::CheckReconnect() {
    if (!isInitSuccess) return;
    Debug("match 检测自身重连");
    if (room) Reconnect();
}

// Starts a fresh series with the counter at zero. Retries call ReconnectAttempt directly, since
// passing through here would reset the count and they would never end.
void MatchConfig::Reconnect() {
    if (!isInitSuccess || !client) return;
    reconnects_ = 0;
    ReconnectAttempt();
}

void MatchConfig::ReconnectAttempt() {
    Debug("match 开始重连");
    client->Reconnect(OnMain<int>(std::function<void(int)>([this](int code) { OnReconnect(code); })));
}

void MatchConfig::OnReconnect(int code) {
    MatchManager& mm = Match();
    // Reconnecting cannot bring back a place in the room, so joining by the remembered room id is
    // tried instead, and the retry count starts over.
    if (code == service_code::kReconnectRoomGone) {
        Debug("match 重连失败" + std::to_string(code));
        reconnects_ = 0;
        return RejoinLastRoom();
    }
    if (code == service_code::kNetworkFailure) {
        // Spaced out and bounded: a relay that cannot place us must not be flooded.
        Retry(reconnects_, [this] { ReconnectAttempt(); }, [this] {
            Debug("match 重连失败,网络原因,不再重复重连");
            if (HasBattleLevel()) ShowEndAllowed("未知原因,已掉线,可以主动结束战斗");
        });
        return;
    }
    // Other error codes are not retried; only network failures go through Retry.
    if (code != service_code::kOk) {
        Debug("match 重连失败" + std::to_string(code));
        return;
    }
    Debug("match 重连成功");
    reconnects_ = 0;
    if (HasBattleController() && hooks.loadingOverlay) hooks.loadingOverlay(false, "");
    SendMessage("IM_BACK");
    mm.mineOffline = false;
    // The room is told the battle's own frame number, so that syncing goes on from where this
    // player stopped.
    if (room) room->ResetRoomFrameId(mm.frameid);
}

// Uses the room id instead of a room code and does not call CancelRoom, which would clear the
// frame sync flag and the seats of the battle still in progress.
void MatchConfig::RejoinLastRoom() {
    const std::string last = client->LastRoomId();
    if (last.empty()) return;
    JoinRoomConfig join;
    join.roomId = last;
    client->JoinRoom(join, playerConfig,
                     OnMain<const RoomResult&, std::shared_ptr<ServiceRoom>>(
                         std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)>(
                             [this](const RoomResult& r, std::shared_ptr<ServiceRoom> joined) {
                                 if (r.code != service_code::kOk || !joined) return;
                                 // Has to come first, because SendMessage and the two calls after
                                 // it work on the room stored here.
                                 RoomBack(std::move(joined));
                                 if (r.room.roomStatus != kRoomFrameSyncRunning) return;
                                 SendMessage("IM_BACK");
                                 // Called on the room itself: the method of the same name in this
                                 // class returns early while isSatrtFrame is still set from before
                                 // the drop.
                                 room->StartFrameSync();
                                 room->ResetRoomFrameId(Match().frameid);
                             })));
}

// ---------------------------------------------------------------- match tasks

std::map<MatchTask, std::int32_t> MatchConfig::CreateTask(std::int32_t fights, LevelMode mode) const {
    std::map<MatchTask, std::int32_t> task;
    if (fights < 1 || fights > 3) return task;
    if (mode == LevelMode::NORMAL) task[MatchTask::CONTROLLER_KILL] = 2 * fights;
    if (mode == LevelMode::TOWER) task[MatchTask::LOSE_IN_TIME] = 60 + 30 * fights;
    return task;
}

// ---------------------------------------------------------------- room properties

void MatchConfig::SetRoomCustomRoomProperties() {
    propertyWrites_ = 0;
    // Each call opens a new chain and so ends the one before. If chain 4 has a retry waiting when
    // chain 5 begins, that retry and any late answer for 4 find a different number and stop.
    SetRoomCustomRoomPropertiesAttempt(++propertyChain_);
}

void MatchConfig::SetRoomCustomRoomPropertiesAttempt(int chain) {
    if (!isInitSuccess || chain != propertyChain_) return;
    Debug("match 设置房间自定义属性");
    MatchManager& mm = Match();
    // Checked on each attempt, so a match cancelled during a retry delay is announced to the room
    // instead of being given a map.
    if (mm.isCancelMatch) {
        state = MatchState::CANCEL_MATCHING;
        SendMessage("IS_CANCELED_MATCH");
        return;
    }
    if (!room) return;
    // Only the owner decides, in every arrangement: two writers would leave each device with
    // whichever text it happened to read.
    if (!IsOwner()) return;
    if (InEndlessFriendBattle()) {
        // Parsing without exceptions: broken or non-object saved data becomes an empty object, so
        // the partner always receives a well-formed state.
        const nlohmann::json state = nlohmann::json::parse(MatchData::Instance().matchDeadlessDatas, nullptr, false);
        const std::string text =
            WriteEndlessRoomProperties(state.is_object() ? state : nlohmann::json::object());
        room->UpdateProperties(text, playerId,
                               OnMain<int>(std::function<void(int)>([this, state, chain](int code) {
                                   // The owner plays what it published, as the partner does.
                                   if (code == service_code::kOk)
                                       matchEndless = state.is_object() ? state : nlohmann::json::object();
                                   OnPropertiesWritten(code, false, chain);
                               })));
        return;
    }
    // A map of -1 means not chosen yet. Any other value is kept and published together with the
    // current mode and time settings.
    if (mm.map == -1) {
        const RoomProperties chosen = ChooseRoomProperties(MatchData::Instance().fightTimes, DeveloperChannel());
        levelMode = chosen.levelMode;
        mm.map = chosen.map;
        mm.shouldOpenTimeController = chosen.shouldOpenTimeController;
        mm.timeControllerTime = chosen.timeControllerTime;
        mm.timeControllerGold = chosen.timeControllerGold;
    }
    RoomProperties now;
    now.map = mm.map;
    now.levelMode = levelMode;
    now.shouldOpenTimeController = mm.shouldOpenTimeController;
    now.timeControllerGold = mm.timeControllerGold;
    now.timeControllerTime = mm.timeControllerTime;
    room->UpdateProperties(WriteRoomProperties(now), playerId,
                           OnMain<int>(std::function<void(int)>(
                               [this, chain](int code) { OnPropertiesWritten(code, true, chain); })));
}

void MatchConfig::OnPropertiesWritten(int code, bool logMap, int chain) {
    if (chain != propertyChain_) return;
    MatchManager& mm = Match();
    if (code != service_code::kOk) {
        if (logMap) Debug("设置失败: 错误码:" + std::to_string(code));
        // Forgetting the map makes the next attempt in an ordinary match choose its properties
        // anew.
        mm.map = -1;
        Retry(propertyWrites_, [this, chain] { SetRoomCustomRoomPropertiesAttempt(chain); }, [this] {
            engine::logger("online")->warn("the room properties could not be written; back to the lobby");
            shouldGoBack = true;
        });
        return;
    }
    propertyWrites_ = 0;
    if (logMap) Debug("match 设置地图" + std::to_string(mm.map));
    // Sent only after the write is confirmed, so that players who read the properties on this
    // message find the new text.
    SendMessage("SET_FINISH");
    isGetRoomCustomRoomProperties = true;
    if (!mm.isCanStart) isGoGame = true;
}

// True once usable properties have been taken over. Missing text returns false without counting as
// a failure, since the owner may not have written yet; only text that is refused counts.
bool MatchConfig::GetRoomCustomRoomProperties() {
    if (!isInitSuccess || !room) return false;
    Debug("match 获取房间自定义属性");
    const std::string text = room->Info().customRoomProperties;
    if (text.empty()) return false;
    Debug("match 房间属性" + text);
    MatchManager& mm = Match();
    const RoomPropertiesRead read = ReadRoomProperties(text, InEndlessFriendBattle());
    if (read.endless) {
        matchEndless = *read.endless;
        isGetRoomCustomRoomProperties = true;
        failedPropertyReads = 0;
        return true;
    }
    if (read.properties) {
        const RoomProperties& p = *read.properties;
        levelMode = p.levelMode;
        Debug("match 获取模式" + std::to_string(static_cast<int>(p.levelMode)));
        // In this mode both players share team 1, and the one who reads the properties takes
        // player number 2.
        if (p.levelMode == LevelMode::DEADLESS) {
            mm.teamId = 1;
            mm.playerId = 2;
        }
        mm.shouldOpenTimeController = p.shouldOpenTimeController;
        mm.timeControllerGold = p.timeControllerGold;
        mm.timeControllerTime = p.timeControllerTime;
        mm.map = p.map;
        Debug("match 获取地图" + std::to_string(p.map));
        isGetRoomCustomRoomProperties = true;
        failedPropertyReads = 0;
        return true;
    }
    engine::logger("online")->warn("room properties refused: {}", read.problem);
    isGetRoomCustomRoomProperties = false;
    // The owner is asked again by the caller; a room that never gives usable ones is left.
    if (++failedPropertyReads >= kMaxAttempts) {
        failedPropertyReads = 0;
        shouldGoBack = true;
    }
    return false;
}

}  // namespace ardenfall
