#pragma once
// The vendor multiplayer service as the game uses it. The service SDK cannot be shipped,
// so the online layer implements this over its own transport; tests use a fake. Every
// call reports the service's integer result code (0 = success).
#include <string>
#include <vector>

namespace ardenfall {

class MultiplayerClient {
public:
    virtual ~MultiplayerClient() = default;
    // One list of texts as the local player's input for the next relay frame.
    virtual int SendFrame(const std::vector<std::string>& texts) = 0;
    // A control text to the other clients of the room.
    virtual int SendToClients(const std::string& text) = 0;
    virtual bool HasRoom() const = 0;
    virtual bool IsRoomOwner() const = 0;
    virtual int LeaveRoom() = 0;
    virtual int DismissRoom() = 0;
};

}  // namespace ardenfall
