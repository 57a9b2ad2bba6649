/*
 * Carries replay messages between a screen and the chat socket. Send wraps a message and puts it
 * in waiting_, and Pump does the moving: it introduces the connection, empties the queue and
 * dispatches what arrived to the handler set in the constructor. Pump therefore has to be called
 * again and again while the chat lives. Configure comes before Open, which gives no chat without a
 * url, and the share hook finds the open chat through the file's current pointer.
 */
#include "online/lobby/fight_back_chat.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "online/lobby/match_fight_back.h"
#include "online/profile/match_data.h"
#include "platform/net/websocket.h"
#include "platform/settings/settings.h"

namespace ardenfall::lobby {

namespace {

std::string chatUrl;
// Not owned: Open sets it, and the destructor of that chat clears it.
FightBackChat* current = nullptr;

// A shared replay's message and its envelope.
constexpr std::size_t kMaxChatBytes = FightBackShare::kMaxMessageBytes + (16u << 10);

}  // namespace

FightBackChat::FightBackChat(std::string url, std::string userId) : userId_(std::move(userId)) {
    platform::WebSocketOptions options;
    options.maxMessageBytes = kMaxChatBytes;
    // Driven by Pump alone: nothing of it waits in the frame's event queue.
    options.onActivity = [] {};
    socket_ = std::make_unique<platform::WebSocket>(std::move(url), options);
    socket_->onMessage = [this](const std::string& text) {
        // With exceptions turned off, broken JSON gives a discarded value, which is no object and
        // is dropped by the next test.
        const auto message = nlohmann::json::parse(text, nullptr, false);
        if (!message.is_object() || message.value("type", nlohmann::json()) != 4 || !message.contains("msg")) return;
        const nlohmann::json& chat = message["msg"];
        if (!chat.is_object() || !chat.contains("msg") || !chat["msg"].is_object() ||
            chat["msg"].value("type", std::string()) != "fightBack")
            return;
        // Only the inner chat object is handed on, without the type 4 envelope that Send puts
        // around it.
        const bool played = onReplay ? onReplay(chat.dump()) : FightBackShare::PlayReceived(chat.dump());
        ++(played ? playedReplays : refusedReplays);
    };
    socket_->connect();
}

FightBackChat::~FightBackChat() {
    // A newer chat may have become current before this one goes; its pointer must then stay.
    if (current == this) current = nullptr;
}

bool FightBackChat::IsOpen() const { return socket_->state() == platform::WebSocket::State::Open; }
bool FightBackChat::IsClosed() const { return socket_->state() == platform::WebSocket::State::Closed; }

bool FightBackChat::Send(const std::string& chatMessage) {
    // A socket that is still connecting is accepted, since the message can wait in the queue; a
    // closed one is refused.
    if (IsClosed()) return false;
    auto parsed = nlohmann::json::parse(chatMessage, nullptr, false);
    if (!parsed.is_object()) return false;
    waiting_.push_back(nlohmann::json{{"type", 4}, {"msg", std::move(parsed)}}.dump());
    Pump();
    return true;
}

int FightBackChat::Pump() {
    if (!IsOpen()) return 0;
    // The hello is tried again at each Pump until a send succeeds, and no chat message leaves
    // before that.
    if (!named_) named_ = socket_->send(nlohmann::json{{"type", "hello"}, {"userID", userId_}}.dump());
    if (named_) {
        for (std::string& text : waiting_) socket_->send(std::move(text));
        waiting_.clear();
    }
    return socket_->dispatchMessageQueue();
}

std::string FightBackChat::UrlOf(const platform::Settings& settings) {
    if (!settings.channel.developerBuild) return {};
    return "ws://" + settings.publisher.devWebSocketHost + ":" + std::to_string(settings.publisher.devWebSocketPort) +
           settings.publisher.webSocketPath;
}

void FightBackChat::Configure(std::string url) {
    chatUrl = std::move(url);
    if (chatUrl.empty()) {
        MatchFightBack::sendChat = nullptr;
        return;
    }
    // The chat is looked up at each call and not captured, so the hook outlasts single screens and
    // answers false while none has a chat open.
    MatchFightBack::sendChat = [](const std::string& message) {
        FightBackChat* chat = Current();
        return chat && chat->Send(message);
    };
}

std::unique_ptr<FightBackChat> FightBackChat::Open() {
    if (chatUrl.empty()) return nullptr;
    auto chat = std::make_unique<FightBackChat>(chatUrl, MatchData::Instance().userId);
    current = chat.get();
    return chat;
}

FightBackChat* FightBackChat::Current() { return current; }

void FightBackChat::PumpCurrent() {
    if (FightBackChat* chat = Current()) chat->Pump();
}

}  // namespace ardenfall::lobby
