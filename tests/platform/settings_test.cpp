/*
 * Checks how start-up settings are put together and refused, by writing real JSON files into a
 * TempDir and passing real argument lists to the parser. Values build up in layers: built-in
 * defaults, then the file, then command-line flags, with validation of the merged result. Tests go
 * in through parse() for the whole path or loadSettingsFile() for the file alone, and match
 * fragments of error text rather than whole messages. Tests about logging create a CapturedLog
 * before the call they examine, because it swaps the process-wide logging set-up and sees only
 * what is written while it lives.
 */
#include "platform/settings/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"
#include "platform/settings/user_dirs.h"
#include "tests/platform/temp_dir.h"

namespace platform {
namespace {

using platform_test::TempDir;

// Exactly 64 upper-case hexadecimal digits, the form validation demands of a client secret, so
// files holding it load. It is also long and distinctive enough that finding it in printed or
// logged text can only mean a leak.
const std::string kSecret = "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF";

// Turns a list of arguments into the argc and argv a main function would get. The list is taken by
// value because the program name is added to it, and the copy keeps the strings alive for the
// whole call. parse({"--help"}) therefore hands over argc 2.
Result<StartupOptions> parse(std::vector<std::string> args, const StartupOptionAdder& addOptions = nullptr) {
    // A command-line parser takes argv[0] as the program's name and skips it, so without this
    // entry the first real argument would be lost.
    args.insert(args.begin(), "ardenfall");
    // The pointers are collected only after the insert, since changing args later could move its
    // strings and leave argv dangling.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    // An empty std::function tests false. That case goes through the two-argument call, so the
    // form without extra options is exercised too.
    if (!addOptions) return parseStartupOptions(static_cast<int>(argv.size()), argv.data());
    return parseStartupOptions(static_cast<int>(argv.size()), argv.data(), addOptions);
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs. Opening truncates, which lets loops reuse one path without leftovers from the
// previous case; an existing file keeps its permissions.
void writeFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Sends every log line to `lines` while it lives; the default set-up afterwards, so no
// logger is left writing to a stream that has gone.
class CapturedLog {
public:
    // The sink holds a reference to lines_, which is already built when the constructor body runs.
    // Console output is turned off so that provoked errors don't clutter the test output.
    CapturedLog() {
        LogSettings quiet;
        quiet.console = false;
        EXPECT_TRUE(configureLogging(quiet, {std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_)}).ok());
    }
    // A destructor body runs before the members are destroyed, so the sink is replaced while
    // lines_ still exists.
    ~CapturedLog() { EXPECT_TRUE(configureLogging(LogSettings{}).ok()); }
    // Returns everything captured so far, not just what came since the last call, because the
    // stream is never reset.
    std::string text() {
        // Flushing goes through spdlog's registry, so it reaches the loggers registered there,
        // whichever subsystem they belong to.
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        return lines_.str();
    }

private:
    std::ostringstream lines_;
};

TEST(Settings, DefaultsCarryTheGamesFixedValuesAndAddresses) {
    Settings s;
    EXPECT_EQ(s.publisher.devWebSocketPort, 7679);
    EXPECT_EQ(s.publisher.webSocketPath, "/wss/v1");
    EXPECT_EQ(s.channel.onlineProtocolVersion, 31);
    EXPECT_EQ(s.channel.productCode, "ardenfallkin");
    EXPECT_EQ(s.webSocketUrl(), "wss://game.ardenfall.example/wss/v1");
    // The same object gives a different URL after the flag changes, so the address must be worked
    // out on each call and not cached. A developer build uses plain ws with the port and no path,
    // a normal one wss with the path and no port.
    s.channel.developerBuild = true;
    EXPECT_EQ(s.webSocketUrl(), "ws://dev.ardenfall.example:7679");
    EXPECT_EQ(s.reportUrl("/ardenfall/IllegalWord.php?type=1"),
              "https://report.ardenfall.example/ardenfall/IllegalWord.php?type=1");
    // A fresh object is validated here because s has become a developer build by now.
    EXPECT_TRUE(validateSettings(Settings{}).ok());
}

// Each setting checked has a different source: gameHost and appId only the file, reportHost only
// the defaults, httpTimeoutMs and clientId only --set, while channel is in both the file and a
// flag so that the flag has to win.
TEST(Settings, FileOverridesDefaultsAndFlagsOverrideTheFile) {
    TempDir dir;
    auto file = dir / "settings.json";
    // The "unknown" section is there on purpose: a key nobody recognises must not make the load
    // fail.
    writeFile(file, R"({"publisher":{"gameHost":"game.example.org"},"channel":{"channel":"vivo"},
                        "multiplayer":{"appId":"app-1","clientSecret":")" + kSecret + R"("},"unknown":{"x":1}})");
    auto options = parse({"--settings", file.string(), "--channel", "huawei", "--data-dir", (dir / "data").string(),
                          "--set", "limits.httpTimeoutMs=1500", "--set", "multiplayer.clientId=12345"});
    ASSERT_TRUE(options.ok()) << options.error();
    const Settings& s = options->settings;
    EXPECT_EQ(s.publisher.gameHost, "game.example.org");
    EXPECT_EQ(s.publisher.reportHost, "report.ardenfall.example") << "keys the file lacks keep defaults";
    EXPECT_EQ(s.channel.channel, "huawei");
    EXPECT_EQ(s.multiplayer.appId, "app-1");
    // 12345 is also valid JSON for a number, so the type of the target setting has to decide how
    // the text after the equals sign is read.
    EXPECT_EQ(s.multiplayer.clientId, "12345") << "a number-looking text for a text setting stays text";
    EXPECT_EQ(s.multiplayer.clientSecret.reveal(), kSecret);
    EXPECT_EQ(s.limits.httpTimeoutMs, 1500);
    // Both paths follow --data-dir, although the test itself never creates that folder.
    EXPECT_EQ(s.prefsFile(), dir / "data" / "prefs.db");
    EXPECT_EQ(s.keyFile(), dir / "data" / "prefs.key");
}

// Absence and damage are kept apart: a file that isn't there means defaults, while one that is
// there but can't be understood must stop the start instead of being quietly replaced by defaults.
TEST(Settings, MissingFileGivesDefaultsButBrokenOnesAreErrors) {
    TempDir dir;
    auto missing = loadSettingsFile(dir / "none.json");
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->publisher.devWebSocketPort, 7679);

    struct Case {
        std::string text;
        const char* message;
    };
    // The cases go from broken syntax to wrong types, a fraction for a whole number and excessive
    // nesting. The 300 nested arrays sit under a key no setting has, so the depth limit must hold
    // for the whole document and not just for known settings.
    for (const Case& c : {Case{"{\"publisher\":", "malformed JSON"},
                          Case{R"({"publisher":{"devWebSocketPort":"7679"}})", "Settings.publisher.devWebSocketPort: expected a number"},
                          Case{R"({"multiplayer":{"clientSecret":5}})", "Settings.multiplayer.clientSecret: expected a text"},
                          Case{R"({"limits":{"httpTimeoutMs":1500.5}})", "limits.httpTimeoutMs must be a whole number"},
                          Case{R"({"x":)" + std::string(300, '[') + std::string(300, ']') + "}", "nested deeper"}}) {
        writeFile(dir / "bad.json", c.text);
        auto loaded = loadSettingsFile(dir / "bad.json");
        ASSERT_FALSE(loaded.ok()) << c.text;
        EXPECT_NE(loaded.error().find(c.message), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find("bad.json"), std::string::npos) << "the error names the file";
    }
}

// A settings file is read only up to its cap: a device or a huge file is refused unread,
// with a message, instead of filling memory.
TEST(Settings, AFileOverTheSizeCapIsRefusedUnread) {
    TempDir dir;
    const auto big = dir / "big.json";
    {
        // The enclosing block closes the stream, so the whole file is written out before it is
        // loaded.
        std::ofstream out(big);
        // The JSON around the value takes 26 bytes, so a value as long as the cap makes the file
        // 26 bytes too long.
        out << "{\"channel\":{\"channel\":\"" << std::string(kMaxSettingsFileBytes, 'a') << "\"}}";
    }
    // /dev/zero never ends and has no useful size to ask for, so the limit has to be kept while
    // reading; a check of the file size alone would not stop it.
    for (const std::filesystem::path& file : {big, std::filesystem::path("/dev/zero")}) {
        auto loaded = loadSettingsFile(file);
        ASSERT_FALSE(loaded.ok()) << file;
        // The limit is written out as a number, so a change to the cap shows up here and has to be
        // made on purpose.
        EXPECT_NE(loaded.error().find("settings file " + file.string() + ": longer than 1048576 bytes"),
                  std::string::npos)
            << loaded.error();
        // The refusal must also come through the full start-up path, not be swallowed there in
        // favour of defaults.
        auto options = parse({"--settings", file.string()});
        ASSERT_FALSE(options.ok());
        EXPECT_NE(options.error().find("longer than"), std::string::npos) << options.error();
    }
    // Just under the cap still reads.
    writeFile(big, "{\"channel\":{\"channel\":\"" + std::string(kMaxSettingsFileBytes - 40, 'a') + "\"}}");
    // With 40 letters fewer than the cap and 26 bytes of JSON around them, this file ends 14 bytes
    // below the limit.
    EXPECT_TRUE(loadSettingsFile(big).ok());
}

// --set takes a subsystem's own log level, and refuses a fraction for a whole-number setting
// instead of cutting it short.
TEST(Settings, SetNamesSubsystemLevelsAndRefusesFractionsForWholeNumbers) {
    TempDir dir;
    // Naming a file that doesn't exist leaves --set as the only source of values other than the
    // defaults.
    const std::string none = (dir / "none.json").string();
    auto options = parse({"--settings", none, "--set", "log.levels.net=debug", "--set", "log.levels.prefs=warn",
                          "--set", "limits.httpTimeoutMs=2000.0"});
    ASSERT_TRUE(options.ok()) << options.error();
    // Comparing the whole map also shows that no levels besides the two named ones were added.
    EXPECT_EQ(options->settings.log.levels, (std::map<std::string, std::string>{{"net", "debug"}, {"prefs", "warn"}}));
    EXPECT_EQ(options->settings.limits.httpTimeoutMs, 2000) << "a whole number written with a point is whole";
    struct Case {
        const char* set;
        const char* message;
    };
    // The -0.5 case has to be reported as a fraction; cutting it to 0 first would hide what was
    // wrong. The last two cases limit subsystem names to one non-empty part: nothing after
    // "log.levels." or a further dot is an unknown setting.
    for (const Case& c : {Case{"limits.httpTimeoutMs=1.5", "limits.httpTimeoutMs must be a whole number, got 1.5"},
                          Case{"publisher.devWebSocketPort=7679.25", "must be a whole number"},
                          Case{"limits.maxLoadoutBytes=-0.5", "must be a whole number"},
                          Case{"log.levels.net=chatty", "log.levels.net is not a log level"},
                          Case{"log.levels.=debug", "no such setting"},
                          Case{"log.levels.net.deeper=debug", "no such setting"}}) {
        // Each case parses from scratch, so a refused value can't carry over into the next one.
        auto refused = parse({"--settings", none, "--set", c.set});
        ASSERT_FALSE(refused.ok()) << c.set;
        EXPECT_NE(refused.error().find(c.message), std::string::npos) << c.set << ": " << refused.error();
    }
}

TEST(Settings, BadValuesAndFlagsAreStartUpErrors) {
    TempDir dir;
    auto file = (dir / "none.json").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The cases cover each stage that can refuse: finding the key, splitting at the equals sign,
    // converting the type, validating the value, and the command-line parser itself. Port 70000
    // must be refused rather than narrowed, since in 16 bits it would turn into 4464.
    for (const Case& c : {Case{{"--set", "publisher.nothing=1"}, "no such setting"},
                          Case{{"--set", "novalue"}, "expected KEY=VALUE"},
                          Case{{"--set", "limits.httpTimeoutMs=soon"}, "expected a number"},
                          Case{{"--set", "publisher.gameHost=https://evil/path"}, "must be a host name"},
                          Case{{"--set", "publisher.devWebSocketPort=70000"}, "1 to 65535"},
                          Case{{"--set", "multiplayer.clientSecret=abc"}, "64 upper-case hexadecimal"},
                          Case{{"--set", "misc.developerAccessCode=short"}, "8 characters"},
                          Case{{"--log-level"}, "command line"},
                          Case{{"--no-such-flag"}, "command line"}}) {
        auto args = c.args;
        // The file option goes in front so that --log-level stays last and really has no value
        // after it.
        args.insert(args.begin(), {"--settings", file});
        auto options = parse(args);
        ASSERT_FALSE(options.ok()) << c.message;
        EXPECT_NE(options.error().find(c.message), std::string::npos) << options.error();
    }
}

TEST(Settings, SecretsAreNeverPrintedOrLogged) {
    TempDir dir;
    auto file = dir / "settings.json";
    writeFile(file, R"({"multiplayer":{"clientSecret":")" + kSecret + R"("},"misc":{"developerAccessCode":"A1B2C3D4"}})");
    // Capturing starts before parsing, so anything start-up itself logs is searched for the
    // secrets as well.
    CapturedLog log;

    auto options = parse({"--settings", file.string(), "--print-settings"});
    ASSERT_TRUE(options.ok()) << options.error();
    // Printing isn't an error: the result is ok, carries the text in message and asks the caller
    // to exit.
    EXPECT_TRUE(options->exitNow);
    EXPECT_EQ(options->message.find(kSecret), std::string::npos);
    EXPECT_EQ(options->message.find("A1B2C3D4"), std::string::npos);
    // The key must still be shown with a placeholder, so a reader can tell that a secret is set
    // without seeing it.
    EXPECT_NE(options->message.find("\"clientSecret\": \"[redacted]\""), std::string::npos) << options->message;
    EXPECT_NE(options->message.find("\"gameHost\": \"game.ardenfall.example\""), std::string::npos);

    // Registered at start-up: a careless log line cannot leak them.
    engine::logger("online")->error("service refused client secret {} and code {}", kSecret, "A1B2C3D4");
    // parse() has to come before the logging call, as it is what makes the two secrets known to
    // the logger. The logged values are plain strings, so the redaction must work on the text and
    // can't rely on a special secret type.
    const std::string lines = log.text();
    EXPECT_EQ(lines.find(kSecret), std::string::npos) << lines;
    EXPECT_EQ(lines.find("A1B2C3D4"), std::string::npos) << lines;
}

TEST(Settings, ClientSecretMayComeFromTheEnvironment) {
    TempDir dir;
    // The last argument makes setenv replace a value the developer's own environment may already
    // hold.
    setenv("ARDENFALL_CLIENT_SECRET", kSecret.c_str(), 1);
    auto options = parse({"--settings", (dir / "none.json").string()});
    // The variable is removed before the first assertion, because a failing ASSERT returns at once
    // and would leave the secret set for later tests.
    unsetenv("ARDENFALL_CLIENT_SECRET");
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_EQ(options->settings.multiplayer.clientSecret.reveal(), kSecret);
}

// A program's own options (the window's) ride on the same command line as the settings.
struct WindowFlags {
    int width = 1280;
    bool fullScreen = false;
    // The returned function captures this, and the parser writes into the fields while it runs, so
    // the object must outlive the parse call. The field initialisers serve as the defaults for
    // flags not given.
    StartupOptionAdder adder() {
        return [this](CLI::App& cli) {
            // The range is checked during parsing, so a width such as 100 makes the whole command
            // line fail.
            cli.add_option("--width", width, "Window width in pixels")->check(CLI::Range(320, 7680));
            cli.add_flag("--fullscreen", fullScreen, "Start in fullscreen");
        };
    }
};

TEST(Settings, CallersOptionsShareTheOneCommandLine) {
    TempDir dir;
    auto file = dir / "settings.json";
    writeFile(file, R"({"limits":{"maxLoadoutBytes":9000}})");
    WindowFlags window;
    // Window and settings flags are mixed on purpose: with two separate parsers, each would
    // stumble over the other's flags.
    auto options = parse({"--width", "800", "--settings", file.string(), "--fullscreen", "--set",
                          "limits.maxFrameCommandBytes=4096"},
                         window.adder());
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_FALSE(options->exitNow);
    EXPECT_EQ(window.width, 800);
    EXPECT_TRUE(window.fullScreen);
    EXPECT_EQ(options->settings.limits.maxLoadoutBytes, 9000u);
    EXPECT_EQ(options->settings.limits.maxFrameCommandBytes, 4096u);

    // Each parse gets its own WindowFlags, because values written by an earlier run would
    // otherwise still be there.
    WindowFlags narrow;
    auto refused = parse({"--width", "100", "--settings", file.string()}, narrow.adder());
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("command line"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("--width"), std::string::npos) << refused.error();

    WindowFlags helped;
    auto help = parse({"--help"}, helped.adder());
    // Help counts as success with exit code 0, so a caller has to look at exitNow and not only at
    // ok().
    ASSERT_TRUE(help.ok()) << help.error();
    EXPECT_TRUE(help->exitNow);
    EXPECT_EQ(help->exitCode, 0);
    // One help text must list the caller's flags along with the built-in ones.
    for (const char* flag : {"--width", "--fullscreen", "--settings", "--set", "--print-settings", "--log-level"})
        EXPECT_NE(help->message.find(flag), std::string::npos) << flag << " missing from\n" << help->message;

    WindowFlags printed;
    auto print = parse({"--settings", file.string(), "--width", "640", "--print-settings"}, printed.adder());
    ASSERT_TRUE(print.ok()) << print.error();
    EXPECT_TRUE(print->exitNow);
    // The printed settings are the merged ones: 9000 comes from the file, not from the defaults.
    EXPECT_NE(print->message.find("\"maxLoadoutBytes\": 9000"), std::string::npos) << print->message;
}

TEST(Settings, ABadValueInTheFileNamesTheFileAndTheKey) {
    TempDir dir;
    auto file = dir / "settings.json";
    struct Case {
        const char* text;
        const char* key;
    };
    // Wrong types, values out of range, unknown log levels, an unsupported URL scheme and an empty
    // path must each name their key. The last case is valid JSON but not an object, so there is no
    // key to name and just the file name is expected.
    for (const Case& c : {Case{R"({"limits":{"maxFrameCommandBytes":0}})", "limits.maxFrameCommandBytes"},
                          Case{R"({"limits":{"maxLoadoutBytes":0}})", "limits.maxLoadoutBytes"},
                          Case{R"({"limits":{"maxLoadoutBytes":"big"}})", "limits.maxLoadoutBytes: expected a number"},
                          Case{R"({"limits":{"maxFrameCommandBytes":-5}})", "limits.maxFrameCommandBytes"},
                          Case{R"({"log":{"level":"loud"}})", "log.level"},
                          Case{R"({"log":{"levels":{"net":"chatty"}}})", "log.levels.net"},
                          Case{R"({"log":{"fileMaxBytes":0}})", "fileMaxBytes"},
                          Case{R"({"content":{"catalogUrl":"ftp://content.example.org"}})", "content.catalogUrl"},
                          Case{R"({"paths":{"prefsFile":""}})", "paths.prefsFile"},
                          Case{R"([1, 2])", "settings.json"}}) {
        writeFile(file, c.text);
        auto options = parse({"--settings", file.string()});
        ASSERT_FALSE(options.ok()) << c.text;
        EXPECT_NE(options.error().find(c.key), std::string::npos) << options.error();
        EXPECT_NE(options.error().find(file.string()), std::string::npos) << options.error();
    }
    // A value the file gets wrong but the command line puts right is fine.
    writeFile(file, R"({"limits":{"maxFrameCommandBytes":0}})");
    // This works only if ranges are checked after the flags are merged in: the file's 0 is
    // replaced by 1024 before validation sees it. Checking right after reading the file would
    // refuse the start.
    auto mended = parse({"--settings", file.string(), "--set", "limits.maxFrameCommandBytes=1024"});
    ASSERT_TRUE(mended.ok()) << mended.error();
    EXPECT_EQ(mended->settings.limits.maxFrameCommandBytes, 1024u);
}

TEST(Settings, MisspeltKeysAndAMissingNamedFileAreLogged) {
    TempDir dir;
    auto file = dir / "settings.json";
    writeFile(file, R"({"limits":{"maxFrameCommandByte":4096,"maxLoadoutBytes":9000},"limit":{},
                        "log":{"levels":{"net":"debug"}}})");
    CapturedLog log;
    auto options = parse({"--settings", file.string()});
    ASSERT_TRUE(options.ok()) << options.error();
    EXPECT_EQ(options->settings.limits.maxLoadoutBytes, 9000u);
    EXPECT_EQ(options->settings.log.levels.at("net"), "debug");
    // A missing file named by the user isn't fatal either, but it is logged, since the user
    // evidently expected it to exist.
    auto missing = parse({"--settings", (dir / "nowhere.json").string()});
    ASSERT_TRUE(missing.ok()) << missing.error();
    const std::string lines = log.text();
    EXPECT_NE(lines.find("no setting is called limits.maxFrameCommandByte"), std::string::npos) << lines;
    // The semicolon matters: without it the message about limits.maxFrameCommandByte would match
    // as well, and this check would prove nothing about the "limit" section.
    EXPECT_NE(lines.find("no setting is called limit;"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("limits.maxLoadoutBytes"), std::string::npos) << "a known key is not reported\n" << lines;
    EXPECT_EQ(lines.find("log.levels.net"), std::string::npos) << "subsystem levels take any name\n" << lines;
    EXPECT_NE(lines.find("nowhere.json does not exist"), std::string::npos) << lines;
}

// Only a file that holds a secret and that others may read is warned about; either
// secret counts.
TEST(Settings, ASecretInAFileOthersCanReadIsWarnedAbout) {
    TempDir dir;
    auto file = dir / "settings.json";
    const std::string clientSecret = R"({"multiplayer":{"clientSecret":")" + kSecret + R"("}})";
    const std::string accessCode = R"({"misc":{"developerAccessCode":"A1B2C3D4"}})";
    struct Case {
        std::string text;
        std::filesystem::perms mode;
        bool warned;
    };
    using std::filesystem::perms;
    const perms ownerOnly = perms::owner_read | perms::owner_write;
    // Read permission for the group or for others is enough by itself to warn, as the second and
    // third cases show. The last two files are readable by others but hold no secret, so they must
    // stay silent.
    for (const Case& c : {Case{clientSecret, ownerOnly | perms::group_read | perms::others_read, true},
                          Case{clientSecret, ownerOnly | perms::group_read, true},
                          Case{accessCode, ownerOnly | perms::others_read, true},
                          Case{clientSecret, ownerOnly, false},
                          Case{accessCode, ownerOnly, false},
                          Case{R"({"channel":{"channel":"vivo"}})", ownerOnly | perms::group_read | perms::others_read,
                               false},
                          Case{"{}", ownerOnly | perms::others_read, false}}) {
        writeFile(file, c.text);
        // The mode is set after writing, because a new file gets its mode from the umask and a
        // rewritten one keeps that of the previous case.
        std::filesystem::permissions(file, c.mode);
        // A new capture for each case keeps an earlier warning from being counted for a later
        // file.
        CapturedLog log;
        auto loaded = loadSettingsFile(file);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const std::string lines = log.text();
        // Comparing with the expected flag checks both directions: a missing warning fails, and so
        // does a needless one.
        EXPECT_EQ(lines.find("holds a secret and is readable by others") != std::string::npos, c.warned)
            << c.text << " mode " << std::oct << static_cast<unsigned>(c.mode) << "\n"
            << lines;
    }
}

TEST(UserDirs, FollowXdgVariablesAndFallBackBelowHome) {
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    setenv("XDG_CONFIG_HOME", "/srv/config", 1);
    EXPECT_EQ(userDataDir(), "/srv/data/ardenfall");
    EXPECT_EQ(userConfigDir(), "/srv/config/ardenfall");
    EXPECT_EQ(defaultSettingsFile(), "/srv/config/ardenfall/settings.json");
    // The XDG rules say relative paths are to be ignored, so this value must act as if the
    // variable were unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    unsetenv("XDG_CONFIG_HOME");
    // HOME is set to a known folder so that the fallback paths don't depend on who runs the test.
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(userDataDir(), "/home/player/.local/share/ardenfall");
    EXPECT_EQ(userConfigDir(), "/home/player/.config/ardenfall");
}

}  // namespace
}  // namespace platform
