// The game's own wiring of the host link: the settings install the link, the loading scene
// reads the stand-in's channel state through it and the interface follows the channel.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/tables/unit_table_files.h"
#include "battle/core/tables/unit_table_services.h"
#include "frontend/main_menu.h"
#include "platform/loc/localizer.h"
#include "platform/settings/settings.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "startup/game_settings.h"
#include "tests/startup/startup_fixture.h"
#include "texts/lang_special.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

class HostWiring : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("v1");
        content.stage("v1", "shipped");
    }
    void TearDown() override {
        // What the settings reached goes back to its default.
        SetUnitTablesDirectory(std::filesystem::path());
        UnitTableServices::Install({});
        HostLink::Uninstall();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        platform::Localizer::global().setCurrentLanguage("English");
    }
    int CallsOf(const ardenfall_tools::HostStandin& standin, const std::string& method) {
        int n = 0;
        for (const auto& c : standin.calls()) n += c.method == method;
        return n;
    }
    StartupContent content;
};

TEST_F(HostWiring, AChineseOnlyChannelFromTheStandinSwitchesTheInterface) {
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "token-of-the-wiring-test";
    o.channelState = "vivo#0#1#1#1#31";
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());

    platform::Settings settings;
    settings.paths.assetsDir = (content.root() / "shipped").string();
    settings.paths.dataDir = (content.root() / "data").string();
    settings.host.mode = "channel-sdk";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret(o.pairingToken);
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    ASSERT_TRUE(QvCallback::hostCall) << "the settings install the link";
    EXPECT_EQ(QvCallback::platform, "Android");

    {
        StartupWorld game(content);
        game.start();
        game.frame();
        EXPECT_EQ(QvCallback::Channel, "vivo");
        EXPECT_TRUE(LangSpecial::IsChinese());
        EXPECT_EQ(platform::Localizer::global().currentLanguage(), "Chinese (Simplified)");
        EXPECT_EQ(CallsOf(standin, "GetChannelState"), 1);
        ASSERT_TRUE(game.runUntil([&] { return MainMenu::instance && MainMenu::instance->isSetUp; }, 3000));
        // The login step tells the host the language; the channel state is read once per run.
        EXPECT_EQ(CallsOf(standin, "SetLanguageid"), 1);
        EXPECT_EQ(CallsOf(standin, "GetChannelState"), 1);
    }
}

}  // namespace
