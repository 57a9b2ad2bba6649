#pragma once
// Everything the game reads from outside the code: folders, logging, limits, every
// outside address, the service-account ids and secrets, the channel and its switches.
// One JSON file ($XDG_CONFIG_HOME/ardenfall/settings.json) holds them; command-line
// flags override the file; missing keys keep the defaults below. Secrets are Secret
// values: they print as "[redacted]" and are scrubbed from every log line.
//
// Publisher requests always use HTTPS; the host settings are bare host names (a port
// may follow). Addresses whose values the game leaves open default to names under the
// reserved ".example" domain, so nothing leaves the machine until they are set.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/compress/gzip.h"
#include "platform/json/record.h"
#include "platform/log/log_setup.h"
#include "platform/log/secret.h"
#include "platform/result.h"

namespace CLI {
class App;
}

namespace platform {

// Secrets read from and written to JSON as texts; written back they show redacted.
Json writeRecordValue(const Secret& secret);
bool readRecordValue(const Json& json, Secret& secret, std::string& expected);

struct PathSettings {
    std::string dataDir;                 // "" = userDataDir()
    std::string prefsFile = "prefs.db";  // relative to dataDir
    std::string keyFile;                 // "" = <dataDir>/prefs.key
    std::string assetsDir;               // "" = the assets folder beside the sources
};

struct LimitSettings {
    std::uint64_t maxDecompressedBytes = kDefaultMaxDecompressedBytes;  // cap on any gzip result
    std::int32_t httpConnectTimeoutMs = 10000;
    std::int32_t httpTimeoutMs = 30000;  // whole transfer
    std::uint64_t httpMaxReplyBytes = 16ull * 1024 * 1024;
    // A publisher event report gives up after this (whole transfer); nothing waits on it.
    std::int32_t httpReportTimeoutMs = 10000;
    // Publisher requests in flight at once; more wait in the client's queue.
    std::int32_t httpMaxPublisherConnections = 8;
    std::uint64_t webSocketMaxMessageBytes = 4ull * 1024 * 1024;
    std::uint64_t maxLoadoutBytes = 8192;  // a player's loadout text from another device
    std::uint64_t maxFrameCommandBytes = 2048;  // one frame command from another device
    std::uint64_t maxSnapshotBytes = 4ull * 1024 * 1024;  // one side snapshot (JSON text)
};

// The publisher's servers (HTTPS) and its WebSocket endpoint.
struct PublisherSettings {
    std::string reportHost = "report.ardenfall.example";  // reports, ad-API reports, banned words
    std::string partnerHost = "partner.ardenfall.example";  // ad configuration ("/serv/ardenfall.php")
    std::string gameHost = "game.ardenfall.example";  // replays, user data, WebSocket
    std::string publisherRoot = "pay.ardenfall.example";  // WeChat pay query and clear
    std::string webSocketPath = "/wss/v1";  // on the game host, over wss://
    std::string devWebSocketHost = "dev.ardenfall.example";  // developer builds, plain ws://
    std::int32_t devWebSocketPort = 7679;
    std::string popupAdUrl;  // partner page of the pop-up ad
    // Extra trusted certificates (PEM) for the publisher's HTTPS hosts; "" = the system's.
    // The local publisher server writes its throwaway CA here.
    std::string caFile;
};

// The vendor's multiplayer relay and the service account.
struct MultiplayerSettings {
    std::string relayAddress = "relay.ardenfall.example:443";
    std::string appId;
    std::string clientId;
    Secret clientSecret;  // 64 upper-case hexadecimal digits when set
    std::string randomMatchRule;
    std::string generalMatchRule;
    std::string roomNumberMatchRule;
    std::string storageFolder = "multiplayer";  // below dataDir
};

// The store that takes the game's payments ("http://host:port"; scripts/play starts a local
// one on this port) and the player's wallet there.
struct StoreSettings {
    std::string serverUrl = "http://127.0.0.1:7681";
    std::string wallet = "player";
};

struct ContentSettings {
    std::string catalogUrl = "https://content.ardenfall.example/catalog";  // catalog updates
};

// The distributing channel and the build's identity.
struct ChannelSettings {
    std::string channel;  // channel code; "" off Android until the host reports one
    std::string productCode = "ardenfallkin";
    std::int32_t productId = 881;
    std::int32_t onlineProtocolVersion = 31;
    std::string versionText = "2024.1.5";
    bool developerBuild = false;  // plain ws:// to the development server, diagnostics
    // What the store's host would answer, until a host reports its own.
    bool unlockModesWithGems = false;  // saga, tower and online opened with gems
    bool supportsPay = true;           // purchases offered
    bool channelGift = false;          // the channel-gift button
    bool reviewState = false;          // the store's review state
    std::string adControlWord;         // the host's ad control word
    // The web address the mode panel's two channel links name (this edition opens none).
    std::string linkUrl;
};

struct AdSettings {
    // The ad network rewarded videos play on ("http://host:port"; scripts/play
    // --local-services starts a local one and writes its address here); "" = no videos.
    std::string serverUrl = "http://127.0.0.1:7682";
    std::string defaultVideoAdId;
    std::string defaultInterstitialAdId;
    std::string defaultBannerAdId;
    std::string defaultAdID;  // placement names
    std::string defaultRewardedAdID;
    std::string wechatAppId;
    std::string wechatPayOfferId;
    std::string wechatVideoAdUnit;
    std::string wechatInterstitialAdUnit;
    std::string wechatBannerAdUnit;
    std::string wechatNativeAdUnit;
    // How long a shown ad waits for the host's result before it counts as failed (0 or
    // less: for ever); banners wait for their end.
    std::int32_t videoResultTimeoutMs = 120000;
    std::int32_t interstitialResultTimeoutMs = 60000;
};

// The host app the channel layer calls. Linux has none: "none" answers every call with its
// off default, "channel-sdk" talks to a host over a loopback WebSocket (our stand-in),
// "mini-game" takes only the mini-game host's messages.
struct HostSettings {
    std::string mode = "none";
    std::string address = "ws://127.0.0.1:7695";
    std::int32_t callTimeoutMs = 2000;
    Secret pairingToken;  // also from ARDENFALL_HOST_TOKEN
};

struct MiscSettings {
    std::string ratingPageUrl;
    std::string linkButtonUrl;
    Secret developerAccessCode;  // 8 characters; empty = developer mode cannot be entered
    std::string welcomeGiftEventId;
};

// Only for scripted runs of the game; a player never sets these.
struct TestSettings {
    bool tutorialFriendlyAi = false;  // the computer takes the player's side once the first tutorial is over
};

struct Settings {
    PathSettings paths;
    LogSettings log;
    LimitSettings limits;
    PublisherSettings publisher;
    MultiplayerSettings multiplayer;
    ContentSettings content;
    StoreSettings store;
    ChannelSettings channel;
    AdSettings ads;
    HostSettings host;
    MiscSettings misc;
    TestSettings test;

    std::filesystem::path dataDir() const;
    std::filesystem::path prefsFile() const;
    std::filesystem::path keyFile() const;
    std::filesystem::path assetsDir() const;

    // "https://" + host + path for a publisher request.
    std::string reportUrl(const std::string& path) const;
    std::string partnerUrl(const std::string& path) const;
    std::string gameUrl(const std::string& path) const;
    std::string publisherRootUrl(const std::string& path) const;
    // wss://game host/wss/v1, or ws://dev host:7679 in a developer build.
    std::string webSocketUrl() const;

    // Every secret, for registerSecretForRedaction.
    std::vector<const Secret*> secrets() const;
};

ARDENFALL_RECORD(PathSettings, dataDir, prefsFile, keyFile, assetsDir)
ARDENFALL_RECORD(LogSettings, level, levels, console, file, fileMaxBytes, fileCount)
ARDENFALL_RECORD(LimitSettings, maxDecompressedBytes, httpConnectTimeoutMs, httpTimeoutMs, httpMaxReplyBytes,
                 httpReportTimeoutMs, httpMaxPublisherConnections, webSocketMaxMessageBytes, maxLoadoutBytes, maxFrameCommandBytes, maxSnapshotBytes)
ARDENFALL_RECORD(PublisherSettings, reportHost, partnerHost, gameHost, publisherRoot, webSocketPath,
                 devWebSocketHost, devWebSocketPort, popupAdUrl, caFile)
ARDENFALL_RECORD(MultiplayerSettings, relayAddress, appId, clientId, clientSecret, randomMatchRule, generalMatchRule,
                 roomNumberMatchRule, storageFolder)
ARDENFALL_RECORD(ContentSettings, catalogUrl)
ARDENFALL_RECORD(StoreSettings, serverUrl, wallet)
ARDENFALL_RECORD(ChannelSettings, channel, productCode, productId, onlineProtocolVersion, versionText, developerBuild,
                 unlockModesWithGems, supportsPay, channelGift, reviewState, adControlWord, linkUrl)
ARDENFALL_RECORD(AdSettings, serverUrl, defaultVideoAdId, defaultInterstitialAdId, defaultBannerAdId, defaultAdID,
                 defaultRewardedAdID, wechatAppId, wechatPayOfferId, wechatVideoAdUnit, wechatInterstitialAdUnit,
                 wechatBannerAdUnit, wechatNativeAdUnit, videoResultTimeoutMs, interstitialResultTimeoutMs)
ARDENFALL_RECORD(HostSettings, mode, address, callTimeoutMs, pairingToken)
ARDENFALL_RECORD(MiscSettings, ratingPageUrl, linkButtonUrl, developerAccessCode, welcomeGiftEventId)
ARDENFALL_RECORD(TestSettings, tutorialFriendlyAi)
ARDENFALL_RECORD(Settings, paths, log, limits, publisher, multiplayer, content, store, channel, ads, host, misc, test)

// The settings file's default place.
std::filesystem::path defaultSettingsFile();

// A settings file longer than this is refused unread (a real one is a few kilobytes; the
// cap keeps a device or a huge file from being read into memory whole).
constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// Reads settings text over the defaults; `source` names it in every message.
Result<Settings> settingsFromText(std::string_view text, const std::string& source);

// Reads a settings file over the defaults. A missing file gives the defaults; a file
// that is not JSON, longer than kMaxSettingsFileBytes, or a key of the wrong kind (a
// fraction for a whole-number setting too) is an error naming the file and key.
// Keys that no setting has are logged (a misspelt key would otherwise keep its default
// unnoticed).
Result<Settings> loadSettingsFile(const std::filesystem::path& file);

// Checks values that would break the game later (empty hosts, bad ports, a secret of
// the wrong form, an unknown log level, a zero limit ...). The message names every key.
Status validateSettings(const Settings& settings);

// The settings as JSON with every secret shown as "[redacted]".
std::string redactedSettingsText(const Settings& settings);

struct StartupOptions {
    Settings settings;
    std::filesystem::path settingsFile;
    bool printSettings = false;  // --print-settings: print (redacted) and stop
    bool exitNow = false;        // --help or --print-settings was handled
    int exitCode = 0;
    std::string message;  // help text, printed settings or the error
};

// Adds a program's own options (window size, frame rate ...) to the one command line;
// they are filled in by the same parse and listed by --help.
using StartupOptionAdder = std::function<void(CLI::App&)>;

// Parses the command line (CLI11): --settings FILE, --data-dir, --key-file, --assets,
// --log-level, --log-file, --channel, --developer-build, --print-settings and
// --set KEY=VALUE (dotted key, JSON or plain text value; repeatable; log.levels.NAME sets
// one subsystem's level). The secret
// ARDENFALL_CLIENT_SECRET may also come from the environment, so it need not sit in
// the file. A --settings file that does not exist is logged and the defaults apply.
// Registers every secret for log scrubbing. An error is a start-up failure with a
// message for the player naming the file and the key.
Result<StartupOptions> parseStartupOptions(int argc, const char* const* argv);
Result<StartupOptions> parseStartupOptions(int argc, const char* const* argv, const StartupOptionAdder& addOptions);

}  // namespace platform
