#include "platform/log/log_setup.h"

#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"
#include "platform/log/secret.h"

namespace platform {
namespace {

class LogSetupTest : public ::testing::Test {
protected:
    // The loggers are the process's: hand them back a set-up that outlives this case's stream.
    ~LogSetupTest() override { EXPECT_TRUE(configureLogging(LogSettings{}).ok()); }
    Status configure(LogSettings settings) {
        settings.console = false;
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
        return configureLogging(settings, {sink});
    }
    std::string output() {
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        return lines_.str();
    }
    std::ostringstream lines_;
};

TEST_F(LogSetupTest, SubsystemLoggersMadeBeforeAndAfterFollowTheConfiguredSinks) {
    auto early = engine::logger("early");
    ASSERT_TRUE(configure({}).ok());
    early->info("from the early logger");
    engine::logger("late")->info("from the late logger");
    spdlog::info("from the default logger");
    std::string text = output();
    EXPECT_NE(text.find("[early] [info] from the early logger"), std::string::npos) << text;
    EXPECT_NE(text.find("[late] [info] from the late logger"), std::string::npos) << text;
    EXPECT_NE(text.find("from the default logger"), std::string::npos) << text;
}

TEST_F(LogSetupTest, LevelsApplyGloballyAndPerSubsystem) {
    LogSettings settings;
    settings.level = "warn";
    settings.levels = {{"net", "debug"}};
    ASSERT_TRUE(configure(settings).ok());
    engine::logger("prefs")->info("hidden info");
    engine::logger("prefs")->warn("shown warning");
    engine::logger("net")->debug("shown debug");
    std::string text = output();
    EXPECT_EQ(text.find("hidden info"), std::string::npos);
    EXPECT_NE(text.find("shown warning"), std::string::npos);
    EXPECT_NE(text.find("shown debug"), std::string::npos);
}

TEST_F(LogSetupTest, UnknownLevelOrUnopenableFileIsAnError) {
    LogSettings bad;
    bad.level = "loud";
    auto result = configure(bad);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("unknown log level \"loud\""), std::string::npos);
    LogSettings sub;
    sub.levels = {{"net", "chatty"}};
    EXPECT_FALSE(configure(sub).ok());
    LogSettings file;
    file.file = "/proc/no/such/folder/ardenfall.log";
    EXPECT_FALSE(configure(file).ok());
}

TEST_F(LogSetupTest, RegisteredSecretsAreScrubbedFromEveryLine) {
    ASSERT_TRUE(configure({}).ok());
    const std::string secret = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    registerSecretForRedaction(secret);
    registerSecretForRedaction("");  // ignored, or every line would be mangled
    engine::logger("online")->error("client create failed with secret={} twice {}", secret, secret);
    std::string text = output();
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
    EXPECT_NE(text.find("secret=[redacted] twice [redacted]"), std::string::npos) << text;
}

TEST(Secret, FormatsAsRedactedAndRevealsOnlyOnRequest) {
    Secret secret("dev-code");
    EXPECT_EQ(fmt::format("code {}", secret), "code [redacted]");
    EXPECT_EQ(fmt::format("{}", Secret()), "");
    EXPECT_EQ(secret.reveal(), "dev-code");
}

TEST(Secret, RedactUrlHidesCredentialQueryValuesOnly) {
    EXPECT_EQ(redactUrl("https://h/p.php?type=1&client_secret=abc&id=7#frag"),
              "https://h/p.php?type=1&client_secret=[redacted]&id=7#frag");
    EXPECT_EQ(redactUrl("https://h/p?Token=x&sign=y"), "https://h/p?Token=[redacted]&sign=[redacted]");
    EXPECT_EQ(redactUrl("https://h/p"), "https://h/p");
    EXPECT_EQ(redactUrl("https://h/p?type=action&action=60099"), "https://h/p?type=action&action=60099");
}

}  // namespace
}  // namespace platform
