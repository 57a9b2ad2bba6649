// The partner's ad configuration as our publisher server serves it, read by the game: the
// close-button offsets (fields 9 and 10) and the promotion entries (field 11), also when the
// partner sends too few or unreadable offsets, an entry without a name or a very long list.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/ads/advertisement_config.h"
#include "services/qv_callback.h"
#include "tools/publisher_server/publisher_server.h"

using namespace ardenfall;
using ardenfall_tools::PublisherFault;
using ardenfall_tools::PublisherServer;

namespace {

std::string Served(PublisherServer& server) {
    PublisherServer::Record record;
    return server.handle("GET", "/serv/ardenfall.php?type=qvadv&appid=ardenfallkin&data=wx", "", "", record).body;
}

TEST(PartnerConfig, OffsetsAndPromotionEntries) {
    struct Case {
        const char* shape;  // "" the server's own configuration
        std::vector<std::int32_t> banner, native;
        std::size_t games;
        const char* firstName;
    };
    const std::vector<Case> cases = {
        {"", {0, 0, 0, -10}, {0, 0, 0, 6}, 3, "Stone Keep"},
        {"few-offsets", {0, 0, 0, -10}, {0, 0, 0, 6}, 3, "Stone Keep"},
        {"bad-offsets", {4, 0, 4, 4}, {0, 0, 0, 6}, 3, "Stone Keep"},
        {"unnamed-entry", {0, 0, 0, -10}, {0, 0, 0, 6}, 3, "Stone Keep"},
        {"long-list", {0, 0, 0, -10}, {0, 0, 0, 6}, QvCallback::kMaxJumpGames, "Game 1"},
    };
    PublisherServer server(PublisherServer::Options{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        QvCallback::Reset();
        server.clearFaults();
        if (*c.shape) server.setFault("qvadv", {PublisherFault::Malformed, 0, c.shape});
        QvCallback::ParseQvConfData(Served(server));
        EXPECT_EQ(std::vector<std::int32_t>(std::begin(QvCallback::WxBannerCloseBtnOffXY),
                                            std::end(QvCallback::WxBannerCloseBtnOffXY)),
                  c.banner);
        EXPECT_EQ(std::vector<std::int32_t>(std::begin(QvCallback::WxBannerNativeBtnOffXY),
                                            std::end(QvCallback::WxBannerNativeBtnOffXY)),
                  c.native);
        const auto list = nlohmann::json::parse(QvCallback::JumpGameInfoList);
        ASSERT_EQ(list.size(), c.games);
        EXPECT_EQ(list[0]["name"], c.firstName);
        for (const auto& game : list) EXPECT_NE(game["name"], "") << "an entry without a name is left out";
    }
    // The banner form's button moves 10 down at the lower corners.
    EXPECT_EQ(advertisementConfig::GetWxBannerCloseBtnOffXY(3, false), -10);
    EXPECT_EQ(advertisementConfig::GetWxNativeCloseBtnOffXY(0, false), 6);
    QvCallback::Reset();
}

}  // namespace
