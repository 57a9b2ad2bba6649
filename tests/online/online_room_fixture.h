/*
 * Puts a scripted service behind the process-wide multiplayer client: SetUp saves the static
 * factory, hooks, channel and relay callback and installs recording ones, and TearDown puts the
 * saved ones back. Ready runs the client's initialisation, InRoom builds on it by filling the
 * scripted room and handing it to RoomBack, and Say raises a message on that room. Ready and Say
 * drain the hand-over, so work queued there has run before the case looks at the result. The
 * config, match manager, frame sync and match data are singletons shared by the cases, so state
 * one case leaves behind must be reset.
 */
#pragma once
// The multiplayer client over the scripted service: a fresh client and room per case, the
// battle's answers recorded, and a clock the retries read.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "online/frame_sync.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "services/qv_callback.h"
#include "tests/online/scripted_service.h"

namespace online_test {

using namespace ardenfall;
using testing_service::ScriptedClient;
using testing_service::ScriptedRoom;

class OnlineRoom : public ::testing::Test {
public:
    void SetUp() override {
        savedFactory = MatchConfig::clientFactory;
        savedHooks = MatchConfig::hooks;
        savedChannel = QvCallback::Channel;
        savedRelayHook = MatchManager::onRelayExhausted;
        QvCallback::Channel = "test";
        config.ResetForTests();
        FrameSync::instance().startId.clear();
        FrameSync::instance().lastRoomid.clear();
        mm.Reply(true);
        // What the match reset leaves to the start of the next match.
        mm.isDebug = mm.surrender = mm.mineOffline = mm.otherOffline = false;
        mm.Relay().destroy();
        MatchData::Instance().fightTimes = 0;
        MatchData::Instance().score = 0;
        MatchConfig::settings = {};
        MatchConfig::settings.randomMatchRule = "rule-random";
        MatchConfig::settings.generalMatchRule = "rule-general";
        MatchConfig::settings.roomNumberMatchRule = "rule-number";
        MatchConfig::settings.appId = "app";
        // Reads the member at each call, so a case moves time by assigning `now`. The lambda holds
        // `this`, which is why TearDown clears the clock.
        MatchConfig::clock = [this] { return now; };
        // Each client made replaces `client` and `room`, so these refer to the newest one.
        // `initCode` and `lastRoomId` are copied in here, so a case must set them before the
        // client is created. The raw pointer is taken before ownership passes to the caller.
        MatchConfig::clientFactory = [this](const ServiceClientConfig& made) -> std::unique_ptr<ServiceClient> {
            seenConfig = made;
            ++clientsMade;
            auto fresh = std::make_unique<ScriptedClient>();
            fresh->initCode = initCode;
            fresh->lastRoomId = lastRoomId;
            client = fresh.get();
            room = fresh->room;
            return fresh;
        };
        MatchConfig::hooks = {};
        MatchConfig::hooks.hasBattleLevel = [this] { return battleLevel; };
        MatchConfig::hooks.hasBattleController = [this] { return battleLevel; };
        MatchConfig::hooks.showMessage = [this](const std::string& t) { shown.push_back(t); };
        MatchConfig::hooks.showTip = [this](const std::string& t) { tips.push_back(t); };
        // Shows and hides share one ordered list; the text passed along with a hide is dropped.
        MatchConfig::hooks.loadingOverlay = [this](bool on, const std::string& t) {
            overlay.push_back(on ? t : std::string("hidden"));
        };
        MatchConfig::hooks.endBattle = [this](std::int32_t team) { winners.push_back(team); };
        MatchManager::onRelayExhausted = [this](std::int32_t team) { takenOverFor.push_back(team); };
    }
    void TearDown() override {
        // Runs while the scripted factory and hooks are still installed, so anything the reset
        // calls reaches this fixture and not the restored ones.
        config.ResetForTests();
        MatchConfig::clientFactory = savedFactory;
        MatchConfig::hooks = savedHooks;
        MatchConfig::clock = nullptr;
        MatchManager::onRelayExhausted = savedRelayHook;
        QvCallback::Channel = savedChannel;
        mm.Reply(true);
        mm.isDebug = false;
        mm.Relay().destroy();
        FrameSync::instance().startId.clear();
    }

    void Drain() { config.DrainHandOver(); }
    // An initialised client.
    void Ready() {
        config.Init();
        // Drained before the check, so an answer waiting on the hand-over is counted.
        Drain();
        ASSERT_TRUE(config.isInitSuccess);
    }
    // This device ("me") in a bound room with `players` in seat order, `owner` owning it.
    void InRoom(const std::string& owner, const std::vector<std::string>& players) {
        Ready();
        {
            // Held just for the edit of `info`; the block ends before RoomBack is given the room.
            std::lock_guard lock(room->mutex);
            room->info.roomId = "room-1";
            room->info.ownerId = owner;
            room->info.players.clear();
            for (const std::string& id : players) room->info.players.push_back({id, 0, "{}"});
        }
        client->inRoom = true;
        config.RoomBack(room);
    }
    // A control text from `from`, through the service's thread and the hand-over.
    void Say(const std::string& from, const std::string& text) {
        room->Raise([&](const RoomEvents& e) { e.onClientMessage(from, text); });
        Drain();
    }
    std::vector<std::string> Sent() const { return room->messages; }
    // Matches a whole message exactly, not a part of one.
    bool SentText(const std::string& text) const {
        for (const std::string& m : room->messages) {
            if (m == text) return true;
        }
        return false;
    }

    MatchConfig& config = MatchConfig::instance();
    MatchManager& mm = MatchManager::instance();
    // Not owned: valid only as long as the client that the factory last returned, and null until
    // one is made.
    ScriptedClient* client = nullptr;
    std::shared_ptr<ScriptedRoom> room;
    ServiceClientConfig seenConfig;
    int clientsMade = 0;
    int initCode = 0;
    std::string lastRoomId;
    double now = 1000.0;
    bool battleLevel = false;
    std::vector<std::string> shown, tips, overlay;
    // `winners` is filled by the endBattle hook and `takenOverFor` by the exhausted relay, so a
    // case can tell which of the two paths was taken.
    std::vector<std::int32_t> winners, takenOverFor;

private:
    ServiceClientFactory savedFactory;
    OnlineMatchHooks savedHooks;
    std::string savedChannel;
    std::function<void(std::int32_t)> savedRelayHook;
};

}  // namespace online_test
