/*
 * Turns validated settings into running state and owns the stores opened on the way. ApplySettings
 * goes in a fixed order: logging, the assets check, the added hooks, the channel and host, then
 * the database and the key. Only the first two return a failure; trouble with the database or the
 * key is logged and the game runs on without saving or without the sealed store. GamePrefs and the
 * start options hold plain pointers to the stores, so the returned GameSettings must outlive their
 * use.
 */
#include "startup/game_settings.h"

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "platform/compress/gzip.h"
#include "platform/log/log_setup.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/secret_key.h"
#include "services/ads/ro_zo_vadodev.h"
#include "services/gconfig_data.h"
#include "services/host_link.h"
#include "services/http_client.h"
#include "services/qv_callback.h"

namespace ardenfall {
namespace {

std::shared_ptr<spdlog::logger> log() { return engine::logger("settings"); }

// The host of "scheme://host[:port][/path]".
std::string hostOf(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isReservedExampleHost(const std::string& host) {
    // The size test is strict, so ".example" alone does not match, and the leading dot keeps
    // "myexample" out.
    const std::string suffix = ".example";
    return host == "example" ||
           (host.size() > suffix.size() && host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0);
}

// Which host app the channel layer talks to (Linux has none of its own).
void applyHost(const platform::Settings& settings) {
    const std::string& mode = settings.host.mode;
    if (mode == "channel-sdk") {
        // The stand-in plays an Android host: the bridge calls it as it would the SDK.
        QvCallback::platform = "Android";
        HostLink::Install(settings);
        log()->info("host: channel SDK at {}", settings.host.address);
        return;
    }
    if (mode == "mini-game") {
        // The stand-in plays the WeChat host: its messages reach "JSCall", nothing is called.
        QvCallback::platform = "WebGL";
        if (settings.channel.channel.empty()) QvCallback::Channel = "wx";
        // The mini-game host offers ads (a desktop's answers may have cleared the switch).
        QvCallback::_isSupportAdv = true;
        HostLink::Install(settings);
        log()->info("host: mini-game host at {}", settings.host.address);
        return;
    }
    // "none" and unknown modes both end here; an unknown one is also logged.
    HostLink::Uninstall();
    if (mode != "none")
        log()->error("settings host.mode \"{}\" is none of none, channel-sdk, mini-game; none applies", mode);
    QvCallback::ApplyDesktopAnswers();
}

void applyChannel(const platform::Settings& settings) {
    // The host's channel state, read later on Android, still wins over the setting.
    if (!settings.channel.channel.empty()) QvCallback::Channel = settings.channel.channel;
    QvCallback::onlineVesion = settings.channel.onlineProtocolVersion;
    GConfigdata::versionId = settings.channel.versionText;
    QvCallback::unlockModesWithGems = settings.channel.unlockModesWithGems;
    QvCallback::supportPay = settings.channel.supportsPay;
    QvCallback::NeedChannelGift = settings.channel.channelGift;
    QvCallback::isReview = settings.channel.reviewState;
    QvCallback::qvControlPara = settings.channel.adControlWord;
    ROZoVadodev::ApplySettings(settings.ads);
    HttpClient::Configure(settings);
    // Runs last, so what the host branch writes stands. With an empty channel setting that
    // includes "wx" for the mini-game host.
    applyHost(settings);
}

std::vector<SettingsHook>& settingsHooks() {
    // A local static, so a hook added during static initialisation of another source finds the
    // list already built.
    static std::vector<SettingsHook> hooks;
    return hooks;
}

}  // namespace

void AddSettingsHook(SettingsHook hook) {
    // An empty std::function would throw when called, so it is dropped here.
    if (hook) settingsHooks().push_back(std::move(hook));
}

GameSettings::~GameSettings() {
    // Clears the shared pointer only while it is still this object's store; one installed by a
    // later GameSettings stays.
    if (GamePrefs::sealedStore() == sealed_.get()) GamePrefs::setSealedStore(nullptr);
}

void GameSettings::KeepSavesInMemory() {
    if (savesInMemory_) return;
    savesInMemory_ = true;
    auto copy = platform::PrefsDatabase::openCopy(database_->file());
    auto prefs = std::make_unique<platform::PreferencesStore>(copy);
    std::unique_ptr<platform::EncryptedStore> sealed;
    // The first key was moved into the old store, so it is read again from the file. If that
    // fails, the run goes on without a sealed store.
    if (sealed_)
        if (auto key = platform::loadOrCreateKeyFile(keyFile_); key.ok())
            sealed = std::make_unique<platform::EncryptedStore>(copy, std::move(key).value());
    // These tests compare with the old stores, and GamePrefs must let go of them before the
    // assignments below destroy them.
    if (GamePrefs::sealedStore() == sealed_.get()) GamePrefs::setSealedStore(sealed.get());
    if (GamePrefs::store() == prefs_.get()) GamePrefs::setStore(prefs.get());
    sealed_ = std::move(sealed);
    prefs_ = std::move(prefs);
    database_ = std::move(copy);
    // The options held the old store's address, which is now gone. Options copied out earlier
    // still hold it, so this call has to come before startGame.
    startOptions_.prefs = prefs_.get();
    log()->info("nothing of this run is saved: the preferences are a copy of {} in memory", database_->file().string());
}

std::string ContentServerFromSettings(const platform::Settings& settings) {
    // "a.example//" loses both slashes, then counts as reserved and gives "".
    std::string url = settings.content.catalogUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (url.empty() || isReservedExampleHost(hostOf(url))) return "";
    return url;
}

platform::HttpClientOptions HttpClientOptionsFromSettings(const platform::Settings& settings) {
    platform::HttpClientOptions options;
    options.connectTimeoutMs = settings.limits.httpConnectTimeoutMs;
    options.timeoutMs = settings.limits.httpTimeoutMs;
    options.maxReplyBytes = static_cast<std::size_t>(settings.limits.httpMaxReplyBytes);
    return options;
}

platform::WebSocketOptions WebSocketOptionsFromSettings(const platform::Settings& settings) {
    platform::WebSocketOptions options;
    options.connectTimeoutMs = settings.limits.httpConnectTimeoutMs;
    options.maxMessageBytes = static_cast<std::size_t>(settings.limits.webSocketMaxMessageBytes);
    return options;
}

platform::Result<std::unique_ptr<GameSettings>> ApplySettings(const platform::Settings& settings,
                                                              std::vector<spdlog::sink_ptr> extraLogSinks) {
    namespace fs = std::filesystem;
    // Comes first so that the later steps can log.
    if (platform::Status s = platform::configureLogging(settings.log, std::move(extraLogSinks)); !s.ok())
        return platform::fail("settings log: " + s.error());

    // The file system calls given ec report errors through it instead of throwing; a path that
    // cannot be examined counts as missing here.
    std::error_code ec;
    const fs::path assets = settings.assetsDir();
    if (!fs::is_directory(assets, ec))
        return platform::fail("settings paths.assetsDir: the assets folder " + assets.string() + " does not exist");
    // applyChannel runs after the hooks, so where both write the same field its value stands.
    for (const SettingsHook& hook : settingsHooks()) hook(settings);
    platform::setMaxDecompressedBytes(static_cast<std::size_t>(settings.limits.maxDecompressedBytes));

    applyChannel(settings);

    // The constructor is private, so std::make_unique cannot reach it.
    auto applied = std::unique_ptr<GameSettings>(new GameSettings());
    applied->database_ = platform::PrefsDatabase::open(settings.prefsFile());
    if (!applied->database_->available())
        log()->error("preferences {}: {}; nothing will be saved this run", settings.prefsFile().string(),
                     applied->database_->openError());
    else if (applied->database_->readOnly())
        log()->warn("preferences {} are read-only; nothing will be saved this run", settings.prefsFile().string());
    if (!applied->database_->movedAside().empty())
        log()->warn("preferences {} were damaged and were moved to {}", settings.prefsFile().string(),
                    applied->database_->movedAside().string());
    applied->prefs_ = std::make_unique<platform::PreferencesStore>(applied->database_);

    applied->keyFile_ = settings.keyFile();
    auto key = platform::loadOrCreateKeyFile(settings.keyFile());
    // With no file there is nothing to keep aside: the key could not be made, and the sealed store
    // stays off.
    if (!key.ok() && fs::exists(settings.keyFile(), ec)) {
        // A key file that does not read (replaced, cut short) opens nothing: it is kept aside
        // and a new key seals from now on, so what is bought this run is saved sealed. The
        // records it sealed are kept aside and reported by their readers.
        fs::path aside = settings.keyFile();
        // The seconds in the name keep an earlier broken key from being replaced, unless both fall
        // in the same second.
        aside += ".broken-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count());
        fs::rename(settings.keyFile(), aside, ec);
        log()->error("key file {} does not read ({}); {}", settings.keyFile().string(), key.error(),
                     ec ? "it could not be moved aside: " + ec.message() : "kept as " + aside.string() + ", a new key is made");
        // Retried only after the move; while the unreadable file is in place, key keeps its error.
        if (!ec) key = platform::loadOrCreateKeyFile(settings.keyFile());
    }
    if (key.ok())
        applied->sealed_ = std::make_unique<platform::EncryptedStore>(applied->database_, std::move(key).value());
    else
        log()->error("sealed preferences are off this run: {}", key.error());
    // Passes null when there is no key, which also clears a store left by an earlier call.
    GamePrefs::setSealedStore(applied->sealed_.get());

    GameStartOptions& start = applied->startOptions_;
    start.prefs = applied->prefs_.get();
    start.dataDir = settings.dataDir().string();
    start.contentServer = ContentServerFromSettings(settings);
    if (start.contentServer.empty() && !settings.content.catalogUrl.empty())
        log()->info("content.catalogUrl {} is a placeholder; content updates are off", settings.content.catalogUrl);

    log()->info("settings applied: data {}, assets {}, channel \"{}\"{}", settings.dataDir().string(), assets.string(),
                QvCallback::Channel, settings.channel.developerBuild ? ", developer build" : "");
    return applied;
}

}  // namespace ardenfall
