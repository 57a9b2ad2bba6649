/*
 * Connects a multiplayer room to the match by turning room events into changes of the state shared
 * in MatchConfig and MatchManager. Events() binds the room's callbacks to the handlers. OnMatch
 * and Onjoin seat the players, short control texts between the devices then settle the room's
 * properties and the start, and OnStartSyncFrame begins the match, whose relay cache OnRecvFrame
 * fills. The departure and drop handlers choose between rejoining, handing the other side over and
 * going back, largely by whether the match has started and a battle level exists.
 */
#include "online/frame_sync.h"

#include <algorithm>
#include <string_view>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/log.h"
#include "online/match_config.h"

namespace ardenfall {

namespace {

MatchConfig& Config() { return MatchConfig::instance(); }
MatchManager& Match() { return MatchManager::instance(); }
void Debug(const std::string& line) { MatchHandle::DebugInfo(line); }

// A hook that is set decides alone; the live battle is asked only without one. HasBattleController
// follows the same rule.
bool HasBattleLevel() {
    const auto& hooks = MatchConfig::hooks;
    return hooks.hasBattleLevel ? hooks.hasBattleLevel() : Battle::CurrentLevel() != nullptr;
}
bool HasBattleController() {
    const auto& hooks = MatchConfig::hooks;
    return hooks.hasBattleController ? hooks.hasBattleController() : Battle::Controlled() != nullptr;
}
void ShowMessage(const std::string& text) {
    if (MatchConfig::hooks.showMessage) MatchConfig::hooks.showMessage(text);
}
void ShowTip(const std::string& text) {
    if (MatchConfig::hooks.showTip) MatchConfig::hooks.showTip(text);
}
// Callers need not check the mode first: outside CREATE_ROOM, or with no hook set, the event is
// dropped here.
void PrivateRoomEvent(const std::string& event, const std::string& detail) {
    if (Config().gameMode == GameMode::CREATE_ROOM && MatchConfig::hooks.privateRoomEvent) {
        MatchConfig::hooks.privateRoomEvent(event, detail);
    }
}

bool OnePerTeam() { return !Match().isMultip(); }

}  // namespace

FrameSync& FrameSync::instance() {
    static FrameSync handler;
    return handler;
}

RoomEvents FrameSync::Events() {
    // The handlers change shared match state without a lock, so each one is wrapped by OnMain
    // before the room gets it. Most capture a bare this, which stays valid because instance()
    // returns a function-local static.
    MatchConfig& c = Config();
    RoomEvents e;
    e.onFrameSyncStarted = c.OnMain<>(std::function<void()>([this] { OnStartSyncFrame(); }));
    e.onFrameSyncStopped = c.OnMain<>(std::function<void()>([this] { OnStopSyncFrame(); }));
    e.onRelayFrames = c.OnMain<const std::vector<RelayFrame>&>(
        std::function<void(const std::vector<RelayFrame>&)>([this](const std::vector<RelayFrame>& f) { OnRecvFrame(f); }));
    using Text = std::function<void(const std::string&)>;
    using Pair = std::function<void(const std::string&, const std::string&)>;
    using Failure = std::function<void(const std::string&, int, const std::string&)>;
    e.onClientMessage = c.OnMain<const std::string&, const std::string&>(
        Pair([this](const std::string& from, const std::string& text) { OnRecvFromClient(from, text); }));
    e.onServerMessage = c.OnMain<const std::string&>(Text([this](const std::string& t) { OnRecvFromServer(t); }));
    e.onPlayerJoined = c.OnMain<const std::string&>(Text([this](const std::string& id) { Onjoin(id); }));
    e.onPlayerLeft = c.OnMain<const std::string&>(Text([this](const std::string& id) { OnLeave(id); }));
    e.onConnected = c.OnMain<const std::string&>(Text([this](const std::string& id) { OnConnect(id); }));
    e.onDisconnected = c.OnMain<const std::string&>(Text([this](const std::string& id) { OnDisconnect(id); }));
    e.onRoomDismissed = c.OnMain<>(std::function<void()>([this] { OnDismiss(); }));
    e.onFrameRequestError = c.OnMain<const std::string&, int, const std::string&>(
        Failure([this](const std::string& id, int code, const std::string& msg) { OnRequestFrameError(id, code, msg); }));
    e.onPlayerStatusChanged = c.OnMain<const std::string&, int>(std::function<void(const std::string&, int)>(
        [this](const std::string& id, int status) { OnUpdateCustomStatus(id, status); }));
    e.onRoomPropertiesChanged =
        c.OnMain<const std::string&>(Text([this](const std::string& p) { OnRoomPropertiesChange(p); }));
    e.onSendToClientsFailed = c.OnMain<const std::string&, int, const std::string&>(
        Failure([](const std::string& id, int code, const std::string& msg) {
            Debug("发送客户端消息失败 id" + id + " code:" + std::to_string(code) + " msg:" + msg);
        }));
    e.onSendToServerFailed = c.OnMain<const std::string&, int, const std::string&>(
        Failure([](const std::string& id, int code, const std::string& msg) {
            Debug("发送服务端消息失败 id" + id + " code:" + std::to_string(code) + " msg:" + msg);
        }));
    return e;
}

// ---------------------------------------------------------------- matchmaking and seats

void FrameSync::OnMatch(const MatchResult& result, std::shared_ptr<ServiceRoom> room) {
    MatchConfig& c = Config();
    // Every failure puts the local team back to 1. A timeout, or a cancel with
    // shouldMatchAfterCancel set, asks for a new match; a player still in a room leaves it before
    // asking again. Other codes end in NO_MATCH.
    if (result.code != service_code::kOk) {
        Debug("match 匹配失败" + std::to_string(result.code) + "||" + result.message);
        Match().teamId = 1;
        switch (result.code) {
            case service_code::kPlayerInRoom:
                if (c.client) c.client->LeaveRoom();
                c.MatchPlayer();
                break;
            case service_code::kMatchCancelled:
                Debug("match 取消匹配");
                if (c.shouldMatchAfterCancel) {
                    c.MatchPlayer();
                } else {
                    c.state = MatchState::NO_MATCH;
                }
                break;
            case service_code::kMatchTimeout:
                Debug("match 匹配超时");
                c.MatchPlayer();
                break;
            default:
                c.state = MatchState::NO_MATCH;
                break;
        }
        return;
    }
    Debug("match 匹配成功" + result.roomId);
    // State and room must be set before the Onjoin call below, which returns at once without a
    // room or, in the matched modes, outside MATCH_SUSSCES and IN_ROOM. The room id is kept
    // because OnLeave needs it to rejoin.
    c.state = MatchState::MATCH_SUSSCES;
    lastRoomid = result.roomId;
    c.room = std::move(room);
    c.RoomBack(c.room);
    // A matched room comes full: nobody joins it afterwards, so its join steps run now.
    if (c.room) {
        const std::size_t players = c.room->Info().players.size();
        if ((c.gameMode == GameMode::MATCH_PLAYER && players == 2) ||
            (c.gameMode == GameMode::MULTIPLE_MATCH_PLAYER && players == 4)) {
            Onjoin(c.playerId);
        }
    }
}

// Rebuilds the seat table from the room's player order, dropping the old one first so that no side
// of an earlier line-up survives. The sides must agree with the teamId and playerId that Onjoin
// gives the local player, since OnSurrender compares the two.
void FrameSync::AssignSeats(const RoomInfo& info) {
    MatchConfig& c = Config();
    c.ClearSeats();
    const auto& players = info.players;
    const bool twoPerTeam = players.size() == 4 && (c.gameMode == GameMode::MULTIPLE_MATCH_PLAYER ||
                                                    c.gameMode == GameMode::MULTIPLE_CREATE_ROOM);
    const bool coop = c.levelMode == LevelMode::DEADLESS && players.size() == 2;
    for (std::size_t seat = 0; seat < players.size(); ++seat) {
        SeatSide side;
        side.playerId = players[seat].playerId;
        if (twoPerTeam) {
            // Seats 0 to 3 get teams 1, -1, 1, -1 and player numbers 1, 1, 2, 2, so seats 0 and 2
            // are partners, as are 1 and 3.
            side.team = seat % 2 == 0 ? 1 : -1;
            side.teamPlayerId = seat < 2 ? 1 : 2;
        } else if (players.size() == 2) {
            const bool owner = side.playerId == info.ownerId;
            // With two players the owner is team 1 and the other -1, both as player 1. In the
            // co-operative level both are team 1 and the one who is not the owner becomes player
            // 2.
            side.team = owner || coop ? 1 : -1;
            side.teamPlayerId = coop && !owner ? 2 : 1;
        } else {
            continue;  // a room that is not full plays no sides yet
        }
        c.SetSeatSide(static_cast<std::int32_t>(seat), side);
    }
}

void FrameSync::Onjoin(const std::string& playerId) {
    Debug("match 有人进入房间" + playerId);
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    // Teams and records are settled before the battle; a join reported after the start must not
    // change them.
    if (mm.isStart || !c.room) return;
    const RoomInfo info = c.room->Info();
    const auto& players = info.players;
    const bool owner = info.ownerId == c.playerId;
    const bool waiting = c.state == MatchState::MATCH_SUSSCES || c.state == MatchState::IN_ROOM;
    switch (c.gameMode) {
        case GameMode::MATCH_PLAYER: {
            if (!waiting) return;
            if (players.size() == 1) c.SetRoomCustomRoomProperties();
            if (players.size() != 2) {
                c.state = MatchState::IN_ROOM;
                return;
            }
            mm.teamId = owner ? 1 : -1;
            // Records go by ownership, not by who is local: p1 is the owner's loadout on both
            // devices, so both play the same units on the same side.
            for (const RoomPlayer& p : players) {
                mm.GetExtraInfo(p.customPlayerProperties, p.playerId == info.ownerId ? mm.p1 : mm.p2);
            }
            AssignSeats(info);
            return CommonJoinEnd();
        }
        case GameMode::CREATE_ROOM:
        case GameMode::MULTIPLE_CREATE_ROOM:
            // Private rooms only report the newcomer here. Their seats are assigned in
            // OnStartSyncFrame.
            PrivateRoomEvent("join", playerId);
            c.state = MatchState::IN_ROOM;
            return;
        case GameMode::MULTIPLE_MATCH_PLAYER: {
            if (!waiting) return;
            c.SetRoomCustomRoomProperties();
            if (players.size() != 4) {
                c.state = MatchState::IN_ROOM;
                return;
            }
            // Records follow the seat order, the same on each device as long as the room lists its
            // players alike. A local player at index 2 gets team 1 and player number 2, and its
            // friend is index (2 + 2) % 4 = 0.
            PlayerData* records[4] = {&mm.p1, &mm.p2, &mm.p3, &mm.p4};
            for (std::size_t i = 0; i < 4; ++i) {
                if (players[i].playerId == c.playerId) {
                    mm.teamId = i % 2 == 0 ? 1 : -1;
                    mm.playerId = i < 2 ? 1 : 2;
                    c.groupFriendId = players[(i + 2) % 4].playerId;
                }
                mm.GetExtraInfo(players[i].customPlayerProperties, *records[i]);
            }
            if (!owner) c.GetRoomCustomRoomProperties();
            AssignSeats(info);
            return CommonJoinEnd();
        }
        case GameMode::WEBSOCKET_CREATE_ROOM: {
            if (players.size() != 2) {
                c.state = MatchState::IN_ROOM;
                return;
            }
            // The relay's word of a newcomer names it only: its loadout is read from the room
            // as the relay keeps it, or the devices would play the newcomer's units apart.
            const bool unread = std::any_of(players.begin(), players.end(),
                                            [](const RoomPlayer& p) { return p.customPlayerProperties.empty(); });
            // At most one refresh per join: its callback enters Onjoin again with the flag set,
            // and that pass goes on even if a loadout is still empty. Without the flag a player
            // with no properties would cause refreshes without end.
            if (unread && !refreshedForJoin_) {
                refreshedForJoin_ = true;
                c.room->Refresh(c.OnMain<const RoomResult&>(std::function<void(const RoomResult&)>(
                    [this, playerId](const RoomResult&) { Onjoin(playerId); })));
                return;
            }
            refreshedForJoin_ = false;
            const bool coop = c.levelMode == LevelMode::DEADLESS;
            mm.teamId = owner || coop ? 1 : -1;
            mm.playerId = coop && !owner ? 2 : 1;
            for (const RoomPlayer& p : players) {
                const bool isOwner = p.playerId == info.ownerId;
                // The co-operative partner's loadout goes to p3 because it is the second player of
                // team 1; p2 is for an opponent.
                mm.GetExtraInfo(p.customPlayerProperties, isOwner ? mm.p1 : coop ? mm.p3 : mm.p2);
            }
            AssignSeats(info);
            return CommonJoinEnd();
        }
        case GameMode::DOUBLE_LEVEL:
        case GameMode::MULTIPLE_ENDLESS:
            return;
    }
}

void FrameSync::CommonJoinEnd() {
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    // Properties may have been read before the join steps finished, so the go-ahead is given here
    // too, unless the match can already start.
    if (c.isGetRoomCustomRoomProperties && !mm.isCanStart) c.isGoGame = true;
    // The peers act on this text in OnRecvFromClient: success makes them call
    // SetRoomCustomRoomProperties, cancel makes them cancel the room.
    c.SendMessage(mm.isCancelMatch ? "IS_CANCELED_MATCH" : "IS_SUCCESS_MATCH");
    c.state = MatchState::IN_ROOM;
}

// ---------------------------------------------------------------- departures and drops

void FrameSync::OnLeave(const std::string& playerId) {
    Debug("match OnLeave 离开房间");
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    c.state = MatchState::NO_MATCH;
    // The order of the tests below matters. Outside a match the departure is only reported; then
    // come the local player's own departure, the co-operative partner, the four-player match, and
    // last the single opponent, before or after the start.
    if (!mm.isOnMatch) {
        PrivateRoomEvent("leave", playerId);
        return;
    }
    if (playerId == c.playerId) {
        if (!mm.isStart) {
            ShowTip("你已掉线,直接退出");
            c.shouldGoBack = true;
            return;
        }
        Debug("自己已经离开房间,可以主动结束战斗或者对方由ai接管");
        mm.mineOffline = true;
        // A fresh config drops whatever an earlier join left in it; only the room id is needed to
        // get back in.
        c.joinRoomConfig = JoinRoomConfig{};
        c.joinRoomConfig.roomId = lastRoomid;
        // The local player ended this battle, so there is nothing to rejoin and frame sync is
        // simply marked as stopped.
        if (mm.isEndGameByMine) {
            c.isSatrtFrame = false;
            return;
        }
        if (!c.client) return;
        c.client->JoinRoom(c.joinRoomConfig, c.playerConfig,
                           c.OnMain<const RoomResult&, std::shared_ptr<ServiceRoom>>(
                               std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)>(
                                   [this](const RoomResult& r, std::shared_ptr<ServiceRoom> room) {
                                       JoinRoomWhenLeaveRoomInMatch(r, std::move(room));
                                   })));
        return;
    }
    // The co-operative partner has no team of its own to watch: its going ends the shared
    // match here, and this device plays the night on with the partner's units.
    if (c.levelMode == LevelMode::DEADLESS && mm.isStart && HasBattleLevel()) {
        c.OtherTeamLeft();
        mm.canEndGame = true;
        return;
    }
    // In a four-player match only the friend's departure is recorded. An opponent who leaves
    // changes no match flag here and the battle goes on.
    if (mm.isMultip()) {
        if (playerId == c.groupFriendId) {
            ShowMessage("你的队友已掉线...");
            mm.friednOffline = true;
        }
        return;
    }
    if (mm.isStart && HasBattleLevel()) {
        // The relay goes on closing frames for the one left, so the frames never stall and
        // the drop check would not see the departure: the departed side is taken over now.
        if (!mm.isEndGame) c.OtherTeamLeft();
        mm.canEndGame = true;
        return;
    }
    mm.canEndGame = true;
    mm.otherOffline = true;
    ShowTip("对方已掉线,直接退出");
    c.shouldGoBack = true;
}

void FrameSync::JoinRoomWhenLeaveRoomInMatch(const RoomResult& result, std::shared_ptr<ServiceRoom> room) {
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    // On success the new room replaces the old handle, and "IM_BACK" lets the peers clear the
    // offline mark they set for us. On failure the match is left playable alone: it may be ended,
    // and outside the co-operative level onRelayExhausted is called with our team.
    if (result.code == service_code::kOk && room) {
        mm.mineOffline = false;
        c.room = std::move(room);
        c.SendMessage("IM_BACK");
        c.RoomBack(c.room);
        return;
    }
    if (!HasBattleLevel()) return;
    ShowMessage("未知原因导致连接断开,可以主动结束战斗或者对方由ai接管");
    mm.otherOffline = true;
    mm.isDebug = true;
    mm.canEndGame = true;
    // In the co-operative room the other team is the level's own; nobody takes it over.
    if (MatchManager::onRelayExhausted && c.levelMode != LevelMode::DEADLESS) MatchManager::onRelayExhausted(mm.teamId);
}

void FrameSync::OnDismiss() {
    Debug("match OnDismiss 解散房间");
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    c.state = MatchState::NO_MATCH;
    if (!mm.isOnMatch) {
        PrivateRoomEvent("dismiss", "");
        return;
    }
    // A finished match keeps its result; the room closing after it needs no message and no way
    // back.
    if (mm.isEndGame) return;
    // A battle in progress is not torn down: the player is told it can be settled and leaves when
    // ready. Before that point there is nothing to settle, so the player is sent back.
    if (mm.isStart && HasBattleLevel()) {
        mm.canEndGame = true;
        ShowMessage("未知原因,服务崩溃,可直接结算");
        return;
    }
    c.shouldGoBack = true;
    ShowTip("未知原因,服务崩溃,直接退出");
}

void FrameSync::OnUpdateCustomStatus(const std::string& playerId, int status) {
    Debug("match OnUpdateCustomStatus 修改状态");
    PrivateRoomEvent("status", playerId + ":" + std::to_string(status));
}

void FrameSync::OnRoomPropertiesChange(const std::string& properties) {
    Debug("match OnRoomPropertiesChange 修改信息" + properties);
    PrivateRoomEvent("properties", properties);
}

void FrameSync::OnConnect(const std::string& playerId) {
    Debug("match 连接回调" + playerId);
    MatchManager& mm = Match();
    // For another player's return this undoes the two flags OnDisconnect set. Our own return is
    // not handled here; mineOffline is cleared by a successful rejoin.
    if (!mm.isOnMatch || playerId == Config().playerId) return;
    mm.otherOffline = false;
    mm.canEndGame = false;
}

void FrameSync::OnDisconnect(const std::string& playerId) {
    Debug("match 断开连接回调" + playerId);
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    std::string text;
    if (playerId == c.playerId) {
        Debug("自身已掉线");
        // isSatrtFrame separates the two outcomes. While frames run, our own drop starts a
        // reconnect and another player's drop only sets flags. Before or after that the battle is
        // void: with a battle controller present the player gets a tip, the room is cancelled and
        // the game goes back.
        if (c.isSatrtFrame) {
            if (HasBattleController() && MatchConfig::hooks.loadingOverlay) {
                MatchConfig::hooks.loadingOverlay(true, "你已掉线,重连中...");
            }
            mm.mineOffline = true;
            c.Reconnect();
            return;
        }
        if (!HasBattleController()) return;
        text = "你已掉线,本局无效,稍等退出...";
    } else {
        Debug("对方已掉线");
        if (!HasBattleLevel()) return;
        if (c.isSatrtFrame) {
            mm.canEndGame = true;
            mm.otherOffline = true;
            return;
        }
        if (!HasBattleController()) return;
        text = "对方已掉线,本局无效,稍等退出...";
    }
    ShowTip(text);
    // Set before the room is cancelled, so that if our own departure is then reported in a started
    // match, OnLeave does not try to rejoin.
    mm.isEndGameByMine = true;
    c.CancelRoom();
    c.shouldGoBack = true;
}

// ---------------------------------------------------------------- frame sync

void FrameSync::OnStartSyncFrame() {
    Debug("match 开始帧同步回调");
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    c.isSatrtFrame = true;
    c.state = MatchState::MATCH_GAME;
    // Private rooms fill their seats only now, when the owner started the battle.
    if (c.room && !c.SideOfSeat(0)) AssignSeats(c.room->Info());
    // Each device announces its team, "teamid1" or "teamid-1". A peer in a match with one player
    // per team that hears its own team named sets isSameDir.
    c.SendMessage("teamid" + std::to_string(mm.teamId));
    mm.StartGame();
}

void FrameSync::OnStopSyncFrame() {
    Debug("match 停止帧同步回调");
    // From here OnDisconnect no longer reconnects: a drop is treated as one outside frame sync.
    Config().isSatrtFrame = false;
    Match().isDebug = true;
}

void FrameSync::OnRecvFrame(const std::vector<RelayFrame>& frames) {
    FromServer& cache = Match().Relay();
    for (const RelayFrame& frame : frames) {
        RelayCommands commands;
        for (const RelayFrameEntry& entry : frame.entries) {
            for (const std::string& text : entry.data) {
                // texts and seats are parallel lists and must grow together. Two texts from seat 0
                // and one from seat 1 give seats 0, 0, 1, in the order the relay listed them.
                commands.texts.push_back(text);
                commands.seats.push_back(entry.seat);
            }
        }
        // A frame without entries is cached as well, with empty commands, so its frame id still
        // reaches the match.
        cache.CacheStampedFrame(frame.frameId, std::move(commands));
    }
}

void FrameSync::OnRequestFrameError(const std::string& requestId, int code, const std::string& message) {
    Debug("请求补帧失败 id" + requestId + " code:" + std::to_string(code) + " msg:" + message);
    // Only a frame gap can be mended here, by moving the room's start frame to the frame the local
    // match has reached. Other errors are just logged.
    if (code != service_code::kFrameGap) return;
    MatchConfig& c = Config();
    if (!c.room) return;
    const int reset = c.room->ResetRoomFrameId(Match().frameid);
    Debug("重置房间起始帧 id" + requestId + " code:" + std::to_string(reset) + " msg:");
}

// ---------------------------------------------------------------- control texts

bool FrameSync::FromOwner(const std::string& senderId) const {
    const MatchConfig& c = Config();
    // An empty sender is refused explicitly, or it would pass as the owner of a room whose owner
    // id is still empty.
    return c.room && !senderId.empty() && c.room->Info().ownerId == senderId;
}

void FrameSync::OnRecvFromClient(const std::string& senderId, const std::string& text) {
    Debug("match 接受来自客户端的信息" + text);
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    // Our own texts are never ours to act on, whoever relays them back.
    if (senderId.empty() || senderId == c.playerId) return;

    if (text == "start") return OnStart(senderId);
    if (text == "teamid1" || text == "teamid-1") {
        const std::int32_t named = text == "teamid1" ? 1 : -1;
        if (named != mm.teamId || !OnePerTeam()) return;
        // With the seats known each sender's side is its seat's: a peer claiming our side
        // changes nothing.
        if (const SeatSide* side = c.SideOfPlayer(senderId); side && side->team != named) return;
        mm.isSameDir = true;
        return;
    }
    if (text == "IS_SUCCESS_MATCH") {
        mm.isSucceseMatchOther = true;
        mm.isCancelMatchOther = false;
        c.SetRoomCustomRoomProperties();
        return;
    }
    if (text == "IS_CANCELED_MATCH") {
        mm.isCancelMatchOther = true;
        c.CancelRoom();
        // Map and both flags are reset so that nothing read from the cancelled room counts as
        // agreed in the next one.
        mm.map = -1;
        c.isGetRoomCustomRoomProperties = false;
        c.isGoGame = false;
        return;
    }
    if (text == "SET_FINISH") {
        // Only the owner writes the properties, so only its word that they are there counts.
        if (!FromOwner(senderId) && !(c.gameMode == GameMode::WEBSOCKET_CREATE_ROOM && c.levelMode == LevelMode::DEADLESS)) {
            return;
        }
        if (c.GetRoomCustomRoomProperties()) {
            c.isGoGame = true;
            // The owner writes them only while it keeps the match (a cancelled owner answers
            // "IS_CANCELED_MATCH" instead), so they confirm the match when its own word was lost.
            if (FromOwner(senderId)) mm.isSucceseMatchOther = true;
        } else {
            // The text may arrive before the properties can be read. "SET_AGAIN" makes the
            // receiver call SetRoomCustomRoomProperties once more.
            c.SendMessage("SET_AGAIN");
        }
        return;
    }
    if (text == "SET_AGAIN") return c.SetRoomCustomRoomProperties();
    if (text == "END") {
        mm.isEndGame = true;
        return;
    }
    if (text == "surrender") return OnSurrender(senderId);
    if (text == "MULTIP_LEAVE") {
        if (mm.isMultip() && senderId == c.groupFriendId) {
            mm.friendSurrender = true;
            ShowMessage("你的队友已经退出");
        }
        return;
    }
    if (text == "IM_BACK") {
        if (mm.isMultip()) {
            // Mirrors OnLeave: with four players only the friend's mark was set, so only the
            // friend's return clears it.
            if (senderId == c.groupFriendId) mm.friednOffline = false;
        } else {
            mm.otherOffline = false;
            mm.canEndGame = false;
        }
        return;
    }
    // The owner's start carries its rule set and map after a space: both devices load that.
    if (constexpr std::string_view kStart = "ROOM_STARTGAME";
        text.starts_with(kStart) && (text.size() == kStart.size() || text[kStart.size()] == ' ')) {
        const std::string payload = text.size() > kStart.size() ? text.substr(kStart.size() + 1) : std::string();
        if (FromOwner(senderId) && MatchConfig::hooks.privateRoomEvent) MatchConfig::hooks.privateRoomEvent("start", payload);
        return;
    }
    // Anything else ("map0".."map2" and the friend-battle start among them) no device of ours
    // sends; a peer that does is not followed.
    engine::logger("online")->info("control text from {} ignored", senderId);
}

void FrameSync::OnStart(const std::string& senderId) {
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    // "start" has two meanings. Once this device can start, it is a vote, counted below; before
    // that it tells us a peer is ahead, so the properties are fetched or asked for.
    if (mm.isCanStart) {
        // Each sender counts once, so a repeated "start" cannot stand in for a missing player.
        if (std::find(startId.begin(), startId.end(), senderId) == startId.end()) startId.push_back(senderId);
        const std::size_t n = startId.size();
        // The co-operative endless room is two players on one team: one partner's "start".
        bool ready;
        if (c.levelMode == LevelMode::DEADLESS) {
            ready = n >= 1;
        } else if (mm.isMultip()) {
            // Our own texts never get here, so more than two means all three other players.
            ready = n > 2;
        } else {
            ready = n >= 1;
        }
        if (ready) c.StartFrameSync();
        return;
    }
    if (!c.isGetRoomCustomRoomProperties) {
        if (c.room && c.room->Info().ownerId == c.playerId) {
            c.SetRoomCustomRoomProperties();
        } else {
            c.GetRoomCustomRoomProperties();
        }
    }
    // Tested again because the call above may have set the flag. If it did not, a peer is asked to
    // write the properties and isGoGame stays as it was.
    if (!c.isGetRoomCustomRoomProperties) {
        c.SendMessage("SET_AGAIN");
        return;
    }
    c.isGoGame = true;
}

void FrameSync::OnSurrender(const std::string& senderId) {
    MatchConfig& c = Config();
    MatchManager& mm = Match();
    // Only a player of the other team can give the battle up to us.
    const SeatSide* side = c.SideOfPlayer(senderId);
    // A sender without a seat is refused like a teammate, so the seats must be assigned before a
    // surrender can count.
    if (!side || side->team == mm.teamId) {
        engine::logger("online")->warn("\"surrender\" from {} who plays no seat of the other team ignored", senderId);
        return;
    }
    mm.surrender = true;
    // The record keeps whose replay it is (the local side) and names the side that gave up,
    // as the surrendering device's own record does.
    if (mm.fightBack) {
        mm.fightBack->surrender = true;
        mm.fightBack->surrenderframe = mm.frameid;
        // The side that gave up is the opposite of ours: for local team 1 the record names -1, at
        // the current frame. endBattle below gets our own side instead.
        mm.fightBack->surrenderTeam = -mm.teamId;
    }
    if (MatchConfig::hooks.endBattle) MatchConfig::hooks.endBattle(mm.teamId == 1 ? 1 : -1);
}

void FrameSync::OnRecvFromServer(const std::string& text) {
    // Server texts are only logged; they change no match state.
    if (!text.empty()) Debug("match 服务器接受消息" + text);
}

}  // namespace ardenfall
