#pragma once
// The handlers of the multiplayer service's matchmaking result and of the current room's
// events: the start sequence with the peer control texts, drops, departures and dismissal.
// They run on the main thread, in the order the service raised the events (the match
// configuration's hand-over queue).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/service/multiplayer_service.h"

namespace ardenfall {

class FrameSync {
public:
    static FrameSync& instance();

    // Room of the last successful matchmaking: the room to rejoin after a drop.
    std::string lastRoomid;
    // Players whose "start" text arrived in this match, each once.
    std::vector<std::string> startId;

    void OnMatch(const MatchResult& result, std::shared_ptr<ServiceRoom> room);
    void Onjoin(const std::string& playerId);
    void OnLeave(const std::string& playerId);
    void JoinRoomWhenLeaveRoomInMatch(const RoomResult& result, std::shared_ptr<ServiceRoom> room);
    void OnDismiss();
    void OnUpdateCustomStatus(const std::string& playerId, int status);
    void OnRoomPropertiesChange(const std::string& properties);
    void OnStartSyncFrame();
    void OnStopSyncFrame();
    void OnRecvFrame(const std::vector<RelayFrame>& frames);
    void OnRequestFrameError(const std::string& requestId, int code, const std::string& message);
    void OnConnect(const std::string& playerId);
    void OnDisconnect(const std::string& playerId);
    void OnRecvFromClient(const std::string& senderId, const std::string& text);
    void OnRecvFromServer(const std::string& text);

    // The room's events bound to these handlers, each handed to the main thread first.
    RoomEvents Events();

    // The sides of the room's seats from its player list (seat order), by the rule of the
    // room's arrangement: the owner's team is 1; in two-per-team rooms seats 0 and 2 play
    // team 1 and 1 and 3 team -1; the co-operative guest is the owner's team player 2.
    void AssignSeats(const RoomInfo& info);

private:
    void CommonJoinEnd();
    void OnStart(const std::string& senderId);
    void OnSurrender(const std::string& senderId);
    bool FromOwner(const std::string& senderId) const;
    // The friends' room has looked at its player list again for a newcomer's loadout.
    bool refreshedForJoin_ = false;
};

}  // namespace ardenfall
