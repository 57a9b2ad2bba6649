// The game's own wiring of the host link: the settings install the link, the loading scene
// reads the stand-in's channel state through it and the interface follows the channel.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_table_files.h"
#include "battle/core/tables/unit_table_services.h"
#include "frontend/main_menu.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/preferences_store.h"
#include "platform/settings/settings.h"
#include "services/gtools.h"
#include "services/host_link.h"
#include "services/js_call.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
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

// Runs of the game against the stand-in on faked days count the login days in the record.
TEST_F(HostWiring, RunsOnFakedDaysCountLoginDays) {
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "token-of-the-login-days";
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());
    platform::Settings settings;
    settings.paths.assetsDir = (content.root() / "shipped").string();
    settings.paths.dataDir = (content.root() / "data").string();
    settings.host.mode = "channel-sdk";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret(o.pairingToken);
    ASSERT_TRUE(ApplySettings(settings).ok());

    struct Run {
        LocalDateTime day;
        int loginNums;
        const char* noRepeatDay;  // as the run leaves it
    };
    const Run runs[] = {
        {{2024, 12, 31, 10}, 1, "#7#"},  // the first run; a once-a-day report is sent
        {{2024, 12, 31, 22}, 1, "#7#"},  // the same day: nothing new
        {{2025, 1, 1, 9}, 2, ""},        // 1 January after a leap year's 31 December
    };
    const auto prefsFile = content.root() / "prefs.db";
    std::string firstUserid;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.day.yyyymmdd() * 100 + run.day.hour);
        auto prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(prefsFile));
        {
            StartupWorld game(content);
            game.options.prefs = prefs.get();
            Gtools::clock = [&] { return run.day; };
            game.start();
            ASSERT_TRUE(game.runUntil([&] { return MainMenu::instance && MainMenu::instance->isSetUp; }, 3000));
            if (run.loginNums == 1 && run.day.hour == 10) UserData::AddReportId(UserData::NoRepeatDay, 7);
            // A battle starts: the run's first save writes a user id of its own.
            UserData::SaveBattleState(0, false);
        }
        Gtools::clock = nullptr;
        const auto record = nlohmann::json::parse(prefs->getString("qvcalldata"));
        EXPECT_EQ(record["LoginNums"], run.loginNums);
        EXPECT_EQ(record["NoRepeatDay"], run.noRepeatDay);
        EXPECT_EQ(record["VersionFlag"], 2);
        if (firstUserid.empty()) firstUserid = record["Userid"];
        else EXPECT_NE(record["Userid"], firstUserid) << "each run writes its own user id";
    }
    EXPECT_GE(standin.calls().size(), 3u);
}

// With the mini-game setting the game plays on the WeChat host: its frames open the link to
// the stand-in themselves, call nothing, and hand the host's messages to "JSCall".
TEST_F(HostWiring, TheMiniGameSettingTakesTheStandinsMessages) {
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "token-of-the-mini-game-wiring";
    o.miniGame = true;
    o.log = [](const std::string&) {};
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());
    platform::Settings settings;
    settings.paths.assetsDir = (content.root() / "shipped").string();
    settings.paths.dataDir = (content.root() / "data").string();
    settings.host.mode = "mini-game";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret(o.pairingToken);
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    EXPECT_FALSE(QvCallback::hostCall) << "nothing calls a mini-game host";
    EXPECT_TRUE(QvCallback::IsWeixin());

    StartupWorld game(content);
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return MainMenu::instance && MainMenu::instance->isSetUp; }, 3000));
    ASSERT_TRUE(game.runUntil([&] { return standin.pairedConnections() == 1; }, 3000));
    JSCall::_WxState = 0;
    ASSERT_TRUE(standin.sendMiniGame("UpdateWxState", "2"));
    ASSERT_TRUE(standin.sendMiniGame("ClaimWxOpenid", "oWiring-1"));
    EXPECT_TRUE(game.runUntil([&] { return JSCall::WxState() == 2 && UserData::wxOpenid == "oWiring-1"; }, 3000));
    EXPECT_TRUE(standin.calls().empty());
    JSCall::_WxState = 0;
}

}  // namespace
