#include "online/match_config.h"

#include "battle/core/match/match_manager.h"
#include "engine/core/log.h"

namespace ardenfall {

MatchConfig& MatchConfig::instance() {
    static MatchConfig config;
    return config;
}

bool MatchConfig::CanSend() const {
    return isInitSuccess && client && !MatchManager::instance().isFightBack;
}

void MatchConfig::SendFrame(const std::vector<std::string>& texts) {
    if (!CanSend()) return;
    if (const int code = client->SendFrame(texts); code != 0) {
        engine::logger("online")->warn("SendFrame failed with code {}", code);
    }
}

void MatchConfig::SendMessage(const std::string& text) {
    if (!CanSend()) return;
    if (const int code = client->SendToClients(text); code != 0) {
        engine::logger("online")->warn("SendMessage \"{}\" failed with code {}", text, code);
    }
}

void MatchConfig::CancelRoom() {
    if (!isInitSuccess || !client || !client->HasRoom()) return;
    const int code = client->IsRoomOwner() ? client->DismissRoom() : client->LeaveRoom();
    if (code != 0) engine::logger("online")->warn("leaving the room failed with code {}", code);
    matchState = MatchState::NO_MATCH;
    isGoGame = false;
    isGetRoomCustomRoomProperties = false;
    isSatrtFrame = false;
    shouldGoBack = false;
}

}  // namespace ardenfall
