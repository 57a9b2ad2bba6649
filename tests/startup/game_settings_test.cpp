// The settings put into force at start-up: a settings file with changed limits, folders,
// channel and log reaches the match loop, the preferences, the sealed store, the unit
// tables and the game's start; broken settings stop the start with a message.
#include "startup/game_settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "battle/core/match/frame_command.h"
#include "battle/core/match/loadout.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/tables/unit_table_files.h"
#include "battle/core/tables/unit_table_services.h"
#include "engine/core/log.h"
#include "platform/compress/gzip.h"
#include "platform/log/log_setup.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/secret_key.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so a test can name a nested path straight away. The stream is
// a temporary, so the file is flushed and closed when the statement ends and can be read by the
// next one.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string rather than an error, so a search in the
// result just finds nothing.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts a program name in front, because the first argument is not an option. The pointers are
// taken only after args has its final size: inserting later could move the strings and leave the
// pointers dangling.
platform::Result<platform::StartupOptions> parse(std::vector<std::string> args) {
    args.insert(args.begin(), "ardenfall");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return platform::parseStartupOptions(static_cast<int>(argv.size()), argv.data());
}

// Every process-wide state the settings reach goes back to its default afterwards, and
// the log lines of the test are kept.
class GameSettingsTest : public testing::Test {
protected:
    // These three are saved by value because TearDown writes them back, whereas the limits return
    // to a known default.
    void SetUp() override {
        channel_ = QvCallback::Channel;
        onlineVersion_ = QvCallback::onlineVesion;
        versionId_ = GConfigdata::versionId;
    }
    // Runs after the test's local GameSettings is gone but before the fixture's members are. Reset
    // comes before the saved channel and version are written back, so the saved values win
    // whatever Reset does to them. Logging is configured afresh here while lines_, which the sink
    // from apply() refers to, still exists.
    void TearDown() override {
        MatchManager::instance().frameCommandLimits = {};
        MatchManager::instance().loadoutLimits = {};
        StatusSynchronization::instance().limits = {};
        platform::setMaxDecompressedBytes(platform::kDefaultMaxDecompressedBytes);
        QvCallback::Reset();
        QvCallback::Channel = channel_;
        QvCallback::onlineVesion = onlineVersion_;
        GConfigdata::versionId = versionId_;
        UnitTableServices::Install({});
        SetUnitTablesDirectory(fs::path());
        GamePrefs::setSealedStore(nullptr);
        EXPECT_TRUE(platform::configureLogging(platform::LogSettings{}).ok());
    }

    // Passes a sink that writes into lines_, which logText() reads back. The result owns the
    // GameSettings, so a test that goes on to use the preferences or the sealed store has to keep
    // it in a variable.
    platform::Result<std::unique_ptr<GameSettings>> apply(const platform::Settings& settings) {
        return ApplySettings(settings, {std::make_shared<spdlog::sinks::ostream_sink_mt>(lines_)});
    }
    // Flushes the registered loggers first, so that no line still held back is missing from the
    // text.
    std::string logText() {
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        return lines_.str();
    }

    platform_test::TempDir dir;

private:
    std::ostringstream lines_;
    std::string channel_;
    std::int32_t onlineVersion_ = 0;
    std::string versionId_;
};

TEST_F(GameSettingsTest, ASettingsFileReachesTheMatchLoopPreferencesTablesAndChannel) {
    const fs::path settingsFile = dir / "config/settings.json";
    // The raw string is closed and reopened around each temporary path, and the quote just before
    // the closing parenthesis belongs to the JSON. The key and log files get full paths, while
    // prefsFile is relative and is expected to land under dataDir.
    writeFile(settingsFile, R"({
      "paths": {"dataDir": ")" + (dir / "data").string() + R"(", "prefsFile": "saves/game.db",
                "keyFile": ")" + (dir / "keys/sealed.key").string() + R"("},
      "limits": {"maxFrameCommandBytes": 4096, "maxLoadoutBytes": 20000, "maxDecompressedBytes": 1000,
                 "maxSnapshotBytes": 64},
      "log": {"level": "debug", "console": false, "file": ")" + (dir / "logs/game.log").string() + R"("},
      "content": {"catalogUrl": "http://127.0.0.1:8123/content/"},
      "channel": {"channel": "vivo", "versionText": "2025.2.0", "onlineProtocolVersion": 32,
                  "unlockModesWithGems": true, "supportsPay": false, "channelGift": true, "reviewState": true,
                  "adControlWord": "a1"},
      "ads": {"defaultVideoAdId": "tt-video-7", "defaultInterstitialAdId": "tt-inner-7",
              "defaultBannerAdId": "tt-banner-7"}
    })");
    auto options = parse({"--settings", settingsFile.string()});
    ASSERT_TRUE(options.ok()) << options.error();
    // Checked after parsing and before applying: parsing alone must not have put the limit in
    // force, and a default of 4096 would make the later check prove nothing.
    ASSERT_NE(MatchManager::instance().frameCommandLimits.maxTextBytes, 4096u) << "the test needs a changed value";

    auto applied = apply(options->settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    // The first star opens the Result and the second the unique_ptr, so game refers to an object
    // that applied still owns.
    GameSettings& game = **applied;

    // The bounds on what other devices send.
    EXPECT_EQ(MatchManager::instance().frameCommandLimits.maxTextBytes, 4096u);
    EXPECT_EQ(MatchManager::instance().loadoutLimits.maxTextBytes, 20000u);
    EXPECT_EQ(StatusSynchronization::instance().limits.maxTextBytes, 64u);
    // Fourteen characters of JSON and 3000 spaces make 3014 bytes, over the default cap but under
    // the configured 4096. Trailing blanks leave the JSON valid, so only the length decides
    // between the two reads.
    const std::string longCommand = R"({"HandType":6})" + std::string(3000, ' ');
    EXPECT_FALSE(ReadFrameCommand(longCommand).command) << "beyond the default cap";
    EXPECT_TRUE(ReadFrameCommand(longCommand, MatchManager::instance().frameCommandLimits).command)
        << ReadFrameCommand(longCommand, MatchManager::instance().frameCommandLimits).problem;

    // Snapshots and replays from other devices are unpacked under the configured cap.
    const std::string packed = StatusSynchronization::GZipCompressString(std::string(1500, 'u'));
    auto unpacked = StatusSynchronization::GZipDecompressString(packed);
    ASSERT_FALSE(unpacked.ok());
    EXPECT_NE(unpacked.error().find("limit of 1000 bytes"), std::string::npos) << unpacked.error();

    // The preferences live where the settings say, and the game's start uses them.
    EXPECT_EQ(game.prefsDatabase().file(), dir / "data/saves/game.db");
    EXPECT_TRUE(game.prefsDatabase().available()) << game.prefsDatabase().openError();
    game.prefs().setInt("campaign0", 7);
    // Must come before the reopening below: the second store reads the file on its own and sees
    // only what has been written there.
    ASSERT_TRUE(game.prefs().save().ok());
    {
        // The inner scope closes this second store before the test goes on with the first.
        platform::PreferencesStore reopened(platform::PrefsDatabase::open(dir / "data/saves/game.db"));
        EXPECT_EQ(reopened.getInt("campaign0"), 7);
    }
    // This is the name used when the settings give none, as the command line test shows. Its
    // absence means no default database was opened beside the configured one.
    EXPECT_FALSE(fs::exists(dir / "data/prefs.db"));
    EXPECT_EQ(game.startOptions().prefs, &game.prefs());
    EXPECT_EQ(game.startOptions().dataDir, (dir / "data").string());
    // The slash at the end of the configured catalogUrl is dropped on the way.
    EXPECT_EQ(game.startOptions().contentServer, "http://127.0.0.1:8123/content");

    // The sealed store opens with the configured key file, made on first run.
    ASSERT_NE(game.sealedPrefs(), nullptr);
    EXPECT_EQ(GamePrefs::sealedStore(), game.sealedPrefs());
    EXPECT_EQ(fs::file_size(dir / "keys/sealed.key"), platform::SecretKey::kSize);
    // The default place of the key must stay empty when keyFile names another.
    EXPECT_FALSE(fs::exists(dir / "data/prefs.key"));

    // Channel, version, tables and log.
    EXPECT_EQ(QvCallback::Channel, "vivo");
    EXPECT_EQ(UnitTableServices::Current().channel(), "vivo");
    // Nothing in this file or on this command line asks for a developer build; the next test turns
    // it on with a flag.
    EXPECT_FALSE(UnitTableServices::Current().isDeveloperBuild());
    EXPECT_EQ(QvCallback::onlineVesion, 32);
    EXPECT_EQ(GConfigdata::versionId, "2025.2.0");
    // What the store's host would answer, until a host reports its own.
    EXPECT_TRUE(QvCallback::IsGamemodeOfUnlockUseGems(4));
    // The one channel switch that the file sets to false, so mixing it up with one of the others
    // would show here.
    EXPECT_FALSE(QvCallback::IsSupportPay());
    EXPECT_TRUE(QvCallback::NeedChannelGift);
    EXPECT_TRUE(QvCallback::isReview);
    EXPECT_EQ(QvCallback::qvControlPara, "a1");
    // The short-video host's ad units.
    EXPECT_EQ(ROZoVadodev::DefaultVideoAd_ID, "tt-video-7");
    EXPECT_EQ(ROZoVadodev::DefaultInterstitialAd_Id, "tt-inner-7");
    EXPECT_EQ(ROZoVadodev::DefaultBnnerAd_Id, "tt-banner-7");
    // The settings name no assets folder, so the tables are expected in the source tree's own
    // assets.
    EXPECT_EQ(UnitTablesDirectory(), fs::path(ARDENFALL_SOURCE_DIR) / "assets" / "tables");
    // Gets through only because the file sets the level to debug; a higher level would drop the
    // line.
    engine::logger("battle")->debug("a debug line for the file");
    // The line may still sit in a buffer, so flush before reading the file from disk.
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
    EXPECT_NE(readFile(dir / "logs/game.log").find("a debug line for the file"), std::string::npos);

    // Assigning a failure destroys the GameSettings that applied held. The reference game dangles
    // from here on and must not be used again.
    applied = platform::fail("released");
    EXPECT_EQ(GamePrefs::sealedStore(), nullptr) << "no dangling sealed store once the settings are gone";
}

// The file says 4096 and the flag says 3000, so the limit shows which one won. The data folder
// comes from a flag too, and both the database and the key file follow it because neither is given
// a path of its own.
TEST_F(GameSettingsTest, CommandLineFlagsWinOverTheFile) {
    const fs::path settingsFile = dir / "settings.json";
    writeFile(settingsFile, R"({"limits": {"maxFrameCommandBytes": 4096}, "log": {"console": false}})");
    // The name after --set is the section and the key joined by a dot, the same setting that the
    // file above writes as nested JSON.
    auto options = parse({"--settings", settingsFile.string(), "--data-dir", (dir / "elsewhere").string(), "--set",
                          "limits.maxFrameCommandBytes=3000", "--developer-build", "--assets",
                          (fs::path(ARDENFALL_SOURCE_DIR) / "assets").string()});
    ASSERT_TRUE(options.ok()) << options.error();
    auto applied = apply(options->settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    EXPECT_EQ(MatchManager::instance().frameCommandLimits.maxTextBytes, 3000u);
    EXPECT_EQ((*applied)->prefsDatabase().file(), dir / "elsewhere/prefs.db");
    EXPECT_TRUE(fs::exists(dir / "elsewhere/prefs.key"));
    EXPECT_TRUE(UnitTableServices::Current().isDeveloperBuild());
}

// Covers two stages: a value of the wrong type is refused while parsing, whereas a missing assets
// folder and an unusable log path are refused while applying. In each case the message has to name
// the file or path concerned, so that a user can find what to correct.
TEST_F(GameSettingsTest, BrokenSettingsStopTheStartWithAMessage) {
    const fs::path settingsFile = dir / "settings.json";
    writeFile(settingsFile, R"({"limits": {"maxFrameCommandBytes": "lots"}})");
    auto bad = parse({"--settings", settingsFile.string()});
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find(settingsFile.string()), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("limits.maxFrameCommandBytes"), std::string::npos) << bad.error();

    platform::Settings noAssets;
    noAssets.log.console = false;
    noAssets.paths.dataDir = (dir / "data").string();
    noAssets.paths.assetsDir = (dir / "no-such-assets").string();
    auto refused = apply(noAssets);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("paths.assetsDir"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("no-such-assets"), std::string::npos) << refused.error();
    EXPECT_EQ(MatchManager::instance().frameCommandLimits.maxTextBytes, kDefaultMaxFrameCommandBytes);

    platform::Settings logInAFolder;
    logInAFolder.log.console = false;
    logInAFolder.paths.dataDir = (dir / "data").string();
    // A folder already stands where the log file should go, so the path exists but cannot be
    // opened for writing as a file.
    fs::create_directories(dir / "taken");
    logInAFolder.log.file = (dir / "taken").string();
    auto noLog = apply(logInAFolder);
    ASSERT_FALSE(noLog.ok());
    EXPECT_NE(noLog.error().find("log"), std::string::npos) << noLog.error();
    EXPECT_NE(noLog.error().find((dir / "taken").string()), std::string::npos) << noLog.error();
}

TEST_F(GameSettingsTest, AnUnusableKeyFileLeavesThePlainPreferencesWorking) {
    // Placed at the default key path before the settings are applied, so the start finds an
    // existing file whose nine bytes are not a whole key.
    writeFile(dir / "data/prefs.key", "too short");
    platform::Settings settings;
    settings.log.console = false;
    settings.paths.dataDir = (dir / "data").string();
    auto applied = apply(settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    // The unreadable key is kept aside, never overwritten, and a new key seals this run's
    // purchases (the records it sealed are reported and kept aside by their readers).
    std::vector<fs::path> asides;
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test; whatever follows the prefix is left open.
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().filename().string().rfind("prefs.key.broken-", 0) == 0) asides.push_back(entry.path());
    // An ASSERT rather than an EXPECT, because asides[0] is read next and would be out of range if
    // no file had been kept.
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(readFile(asides[0]), "too short") << "a key file is never overwritten";
    // The new key takes the old path, now at full size.
    EXPECT_EQ(fs::file_size(dir / "data/prefs.key"), platform::SecretKey::kSize);
    ASSERT_NE((*applied)->sealedPrefs(), nullptr);
    EXPECT_EQ(GamePrefs::sealedStore(), (*applied)->sealedPrefs());
    (*applied)->prefs().setString("gdata", "x");
    EXPECT_TRUE((*applied)->prefs().save().ok());
    // The start itself succeeds, so the log has to carry the news about the unreadable key.
    EXPECT_NE(logText().find("does not read"), std::string::npos) << logText();
}

// The settings' defaults are the values the code falls back on without them.
TEST(SettingsDefaults, MatchTheDefaultsOfWhatTheyConfigure) {
    // These defaults are written down twice, in the settings and in the code they configure.
    // Changing one side alone fails here.
    const platform::LimitSettings limits;
    EXPECT_EQ(limits.maxFrameCommandBytes, kDefaultMaxFrameCommandBytes);
    EXPECT_EQ(limits.maxLoadoutBytes, kDefaultMaxLoadoutBytes);
    EXPECT_EQ(limits.maxSnapshotBytes, SnapshotLimits{}.maxTextBytes);
    EXPECT_EQ(limits.maxDecompressedBytes, platform::kDefaultMaxDecompressedBytes);
    EXPECT_EQ(limits.httpConnectTimeoutMs, platform::HttpClientOptions{}.connectTimeoutMs);
    EXPECT_EQ(limits.httpTimeoutMs, platform::HttpClientOptions{}.timeoutMs);
    EXPECT_EQ(limits.httpMaxReplyBytes, platform::HttpClientOptions{}.maxReplyBytes);
    EXPECT_EQ(limits.webSocketMaxMessageBytes, platform::WebSocketOptions{}.maxMessageBytes);
    // The right-hand sides of this check and the next are variables that other tests change, so
    // both rely on the fixture's TearDown having put them back.
    EXPECT_EQ(platform::ChannelSettings{}.onlineProtocolVersion, QvCallback::onlineVesion);
    EXPECT_EQ(platform::ChannelSettings{}.versionText, GConfigdata::versionId);
}

// In these cases a host whose last label is "example" yields no server, with or without a port,
// and so does an empty address. Hosts such as cdn.example.org and content.example.com merely
// contain the word and are kept. An address that is kept loses its trailing slash but not its
// path.
TEST(ContentServerFromSettings, PlaceholderAddressesMeanNoUpdates) {
    struct Case {
        const char* catalogUrl;
        const char* server;
    };
    for (const Case& c : {Case{"https://content.ardenfall.example/catalog", ""}, Case{"", ""},
                          Case{"http://content.ardenfall.example:8080/c", ""}, Case{"https://example/c", ""},
                          Case{"https://cdn.example.org/ardenfall/", "https://cdn.example.org/ardenfall"},
                          Case{"http://127.0.0.1:9000", "http://127.0.0.1:9000"},
                          Case{"https://content.example.com/x", "https://content.example.com/x"}}) {
        platform::Settings settings;
        settings.content.catalogUrl = c.catalogUrl;
        EXPECT_EQ(ContentServerFromSettings(settings), c.server) << c.catalogUrl;
    }
    EXPECT_EQ(ContentServerFromSettings(platform::Settings{}), "") << "the shipped default is a placeholder";
}

// One connect timeout feeds both sets of options, so 1500 must turn up twice, while the size
// limits are separate: 1234 for an HTTP reply and 5678 for a WebSocket message. The four values
// all differ, so a swapped field would fail.
TEST(NetworkOptionsFromSettings, CarryTheLimits) {
    platform::Settings settings;
    settings.limits.httpConnectTimeoutMs = 1500;
    settings.limits.httpTimeoutMs = 9000;
    settings.limits.httpMaxReplyBytes = 1234;
    settings.limits.webSocketMaxMessageBytes = 5678;
    const auto http = HttpClientOptionsFromSettings(settings);
    EXPECT_EQ(http.connectTimeoutMs, 1500);
    EXPECT_EQ(http.timeoutMs, 9000);
    EXPECT_EQ(http.maxReplyBytes, 1234u);
    const auto ws = WebSocketOptionsFromSettings(settings);
    EXPECT_EQ(ws.connectTimeoutMs, 1500);
    EXPECT_EQ(ws.maxMessageBytes, 5678u);
}

}  // namespace
}  // namespace ardenfall
