/*
 * Tests how logging is configured and what reaches its sinks. The fixture turns the console off
 * and adds a sink that writes into a string stream, so a test configures, logs through named
 * loggers and then searches the collected text. Configuring again replaces the sinks of all
 * loggers, which the tests also use to close a log file before they look at it on disk. Other
 * tests cover rotation, file modes, a full device and the hiding of secrets in log lines and
 * addresses.
 */
#include "platform/log/log_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"
#include "platform/log/secret.h"
#include "tests/platform/temp_dir.h"

namespace platform {
namespace {

class LogSetupTest : public ::testing::Test {
protected:
    Status configure(LogSettings settings) {
        // Works on a copy, so the caller's settings keep their console flag.
        settings.console = false;
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_);
        return configureLogging(settings, {sink});
    }
    // No logger may keep writing to this test's stream once it is gone.
    void TearDown() override {
        // TearDown runs before the members are destroyed, so lines_ is still alive when its sink
        // is taken away.
        LogSettings quiet;
        quiet.console = false;
        (void)configureLogging(quiet, {});
    }
    std::string output() {
        // Flushes every registered logger first, so that nothing still buffered is missing from
        // the text.
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        return lines_.str();
    }
    std::ostringstream lines_;
};

TEST_F(LogSetupTest, SubsystemLoggersMadeBeforeAndAfterFollowTheConfiguredSinks) {
    // Created before the configuration on purpose: loggers that exist already must be switched
    // over to the new sinks too.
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
    // The entry for one subsystem wins over the general level: debug lies below warn, yet "net"
    // shows it, while the info line of "prefs" is dropped.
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
    // A bad level for a single subsystem is refused like a bad general one.
    sub.levels = {{"net", "chatty"}};
    EXPECT_FALSE(configure(sub).ok());
    LogSettings file;
    // Folders cannot be created under /proc, not even by root, so the open fails whoever runs the
    // test.
    file.file = "/proc/no/such/folder/ardenfall.log";
    EXPECT_FALSE(configure(file).ok());
}

// A log file on a full device loses every line: the player hears of it once on stderr, and
// the other sinks go on.
TEST_F(LogSetupTest, ALogFileThatCannotBeWrittenIsReportedOnStderrOnce) {
    LogSettings full;
    // This device opens normally and fails on writing with "no space left", so configuring
    // succeeds and the trouble starts with the log lines.
    full.file = "/dev/full";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(configure(full).ok());
    for (int i = 0; i < 3; ++i) engine::logger("prefs")->warn("saving failed, try {}", i);
    engine::logger("prefs")->info("{}", std::string(8192, 'x'));  // past the file's buffer
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("log file /dev/full"), std::string::npos) << said;
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    std::size_t reports = 0;
    // Counts the reports by searching again from one character past the last hit.
    for (std::size_t at = said.find("log file /dev/full"); at != std::string::npos;
         at = said.find("log file /dev/full", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << said;
    EXPECT_NE(output().find("saving failed, try 2"), std::string::npos) << "the other sinks still get every line";
    EXPECT_TRUE(configure({}).ok());
}

TEST_F(LogSetupTest, TheLogFileRotatesPastItsSizeKeepingTheNewestFiles) {
    // The process id keeps test runs at the same time apart, and removing the folder first clears
    // what an earlier process with that id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("log_rotate_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    LogSettings rotating;
    rotating.file = (dir / "game.log").string();
    rotating.fileMaxBytes = 1000;
    rotating.fileCount = 2;
    ASSERT_TRUE(configure(rotating).ok());
    // Each message has at least 47 characters, so the 100 lines come to more than 4700 bytes. That
    // overfills three files of 1000 and forces the oldest lines out.
    for (int i = 0; i < 100; ++i) engine::logger("net")->warn("line {} {}", i, std::string(40, '.'));
    output();
    // Closes the log file before its size and content are read.
    EXPECT_TRUE(configure({}).ok());
    // A fileCount of 2 means two rotated files besides the current one. Higher numbers are older,
    // so the last line must be in game.log.
    for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
        ASSERT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_LE(std::filesystem::file_size(dir / name), 1000u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "game.3.log"));
    std::ifstream newest(dir / "game.log");
    const std::string text((std::istreambuf_iterator<char>(newest)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("line 99"), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

TEST_F(LogSetupTest, RegisteredSecretsAreScrubbedFromEveryLine) {
    ASSERT_TRUE(configure({}).ok());
    const std::string secret = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    // Registered after the logging was configured, so the scrubbing must look at the secrets known
    // when a line is written.
    registerSecretForRedaction(secret);
    registerSecretForRedaction("");  // ignored, or every line would be mangled
    engine::logger("online")->error("client create failed with secret={} twice {}", secret, secret);
    std::string text = output();
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
    EXPECT_NE(text.find("secret=[redacted] twice [redacted]"), std::string::npos) << text;
}

// The log tells what the player did: its file, every rotated one and a folder made for it
// are the owner's alone.
TEST_F(LogSetupTest, TheLogFileAndItsRotationsAreTheOwnersAlone) {
    platform_test::TempDir dir;
    // The "logs" folder does not exist yet, so configuring has to create it, with its mode.
    const auto file = dir / "logs/ardenfall.log";
    LogSettings settings;
    settings.file = file.string();
    settings.fileMaxBytes = 2048;
    settings.fileCount = 2;
    ASSERT_TRUE(configure(settings).ok());
    // The message text alone is over 5600 bytes, more than two files of 2048 hold, so both rotated
    // files come to exist.
    for (int i = 0; i < 200; ++i) engine::logger("rotation")->warn("line {} of a log that rotates", i);
    ASSERT_TRUE(configure({}).ok());  // closes the file
    auto mode = [](const std::filesystem::path& p) {
        struct stat info {};
        // Keeps just the permission bits. A file that is missing gives 0, which cannot pass for
        // 0600.
        return ::stat(p.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0u;
    };
    EXPECT_EQ(mode(dir / "logs"), 0700u);
    ASSERT_TRUE(std::filesystem::exists(dir / "logs/ardenfall.1.log")) << "the log did not rotate";
    for (const char* name : {"logs/ardenfall.log", "logs/ardenfall.1.log", "logs/ardenfall.2.log"})
        EXPECT_EQ(mode(dir / name), 0600u) << name;
}

TEST(Secret, FormatsAsRedactedAndRevealsOnlyOnRequest) {
    Secret secret("dev-code");
    EXPECT_EQ(fmt::format("code {}", secret), "code [redacted]");
    // An empty secret prints as nothing, so a log line shows whether one was set at all.
    EXPECT_EQ(fmt::format("{}", Secret()), "");
    EXPECT_EQ(secret.reveal(), "dev-code");
}

TEST(Secret, RedactUrlHidesCredentialQueryValuesOnly) {
    // The parameter name, the fields around it and the fragment stay readable; the value alone is
    // replaced.
    EXPECT_EQ(redactUrl("https://h/p.php?type=1&client_secret=abc&id=7#frag"),
              "https://h/p.php?type=1&client_secret=[redacted]&id=7#frag");
    // "Token" with a capital T is caught as well.
    EXPECT_EQ(redactUrl("https://h/p?Token=x&sign=y"), "https://h/p?Token=[redacted]&sign=[redacted]");
    EXPECT_EQ(redactUrl("https://h/p"), "https://h/p");
    EXPECT_EQ(redactUrl("https://h/p?type=action&action=60099"), "https://h/p?type=action&action=60099");
}

}  // namespace
}  // namespace platform
