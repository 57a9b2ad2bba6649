// The multiplayer configuration: what it sends to the service and when, and leaving the room.
#include "online/match_config.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"

using namespace ardenfall;

namespace {

class FakeClient : public MultiplayerClient {
public:
    int SendFrame(const std::vector<std::string>& texts) override {
        frames.push_back(texts);
        return code;
    }
    int SendToClients(const std::string& text) override {
        messages.push_back(text);
        return code;
    }
    bool HasRoom() const override { return room; }
    bool IsRoomOwner() const override { return owner; }
    int LeaveRoom() override {
        ++left;
        return 0;
    }
    int DismissRoom() override {
        ++dismissed;
        return 0;
    }
    std::vector<std::vector<std::string>> frames;
    std::vector<std::string> messages;
    bool room = true, owner = false;
    int left = 0, dismissed = 0, code = 0;
};

TEST(MatchConfigTest, SendsOnlyWithAnInitialisedClientAndNotInReplays) {
    auto& config = MatchConfig::instance();
    auto client = std::make_unique<FakeClient>();
    FakeClient* fake = client.get();
    config.client = std::move(client);
    config.isInitSuccess = false;
    config.SendFrame({"a"});
    config.SendMessage("start");
    EXPECT_TRUE(fake->frames.empty());
    EXPECT_TRUE(fake->messages.empty());

    config.isInitSuccess = true;
    MatchManager::instance().isFightBack = true;
    config.SendMessage("start");
    EXPECT_TRUE(fake->messages.empty());
    MatchManager::instance().isFightBack = false;
    config.SendFrame({"a"});
    config.SendMessage("start");
    EXPECT_EQ(fake->frames.size(), 1u);
    EXPECT_EQ(fake->messages, (std::vector<std::string>{"start"}));

    config.isSatrtFrame = true;
    fake->owner = true;
    config.CancelRoom();
    EXPECT_EQ(fake->dismissed, 1);
    EXPECT_FALSE(config.isSatrtFrame);
    fake->owner = false;
    config.CancelRoom();
    EXPECT_EQ(fake->left, 1);
    fake->room = false;
    config.CancelRoom();
    EXPECT_EQ(fake->left, 1);

    config.client.reset();
    config.isInitSuccess = false;
}

}  // namespace
