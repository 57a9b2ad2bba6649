#pragma once
// Puts the settings into force when the game starts, all in one place: logging, the
// preferences database and the key of its sealed store, the assets folder, the content
// server, the bound on compressed snapshots and replays, the channel and the version.
// The layers above start-up add their share through AddSettingsHook (the battle's bounds on
// what other devices send, the unit tables' folder and channel answers); the composition
// root installs those. Later code reads its own state (MatchManager, QvCallback, the unit
// tables ...) and never the settings themselves.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/sink.h>

#include "platform/net/http_service.h"
#include "platform/net/websocket.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/preferences_store.h"
#include "platform/result.h"
#include "platform/settings/settings.h"
#include "startup/game_start.h"

namespace ardenfall {

// What the settings opened. The game keeps it until it quits; the stores it holds are
// the ones GamePrefs hands out.
class GameSettings {
public:
    ~GameSettings();
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    platform::PrefsDatabase& prefsDatabase() { return *database_; }
    platform::PreferencesStore& prefs() { return *prefs_; }
    // Null when the key file could not be read or made (logged); the plain store still works.
    platform::EncryptedStore* sealedPrefs() { return sealed_.get(); }
    // The preferences, data folder and content server for startGame.
    const GameStartOptions& startOptions() const { return startOptions_; }
    // From here on the stores work on a copy of the preferences in memory: the game reads
    // what was saved, and nothing it saves reaches the file (a watched battle). Before
    // startGame; once is enough.
    void KeepSavesInMemory();
    bool savesInMemory() const { return savesInMemory_; }

private:
    friend platform::Result<std::unique_ptr<GameSettings>> ApplySettings(const platform::Settings&,
                                                                         std::vector<spdlog::sink_ptr>);
    GameSettings() = default;

    std::shared_ptr<platform::PrefsDatabase> database_;
    std::unique_ptr<platform::PreferencesStore> prefs_;
    std::unique_ptr<platform::EncryptedStore> sealed_;
    GameStartOptions startOptions_;
    std::filesystem::path keyFile_;
    bool savesInMemory_ = false;
};

// A higher layer's part of the settings: run by ApplySettings once logging is set up and the
// assets folder is known to exist, in the order added.
using SettingsHook = std::function<void(const platform::Settings&)>;
void AddSettingsHook(SettingsHook hook);

// Applies validated settings (parseStartupOptions). Logging is set up first, with
// `extraLogSinks` beside the configured ones. Fails, with a message naming the setting,
// on a log file that cannot be opened or an assets folder that does not exist.
platform::Result<std::unique_ptr<GameSettings>> ApplySettings(const platform::Settings& settings,
                                                              std::vector<spdlog::sink_ptr> extraLogSinks = {});

// The content server the catalog checks for updates: content.catalogUrl without a
// trailing "/", or "" (no updates) when it is empty or still a name under the reserved
// ".example" domain, which no server answers.
std::string ContentServerFromSettings(const platform::Settings& settings);

// Options for the publisher's HTTP service and WebSocket, from the limits.
platform::HttpClientOptions HttpClientOptionsFromSettings(const platform::Settings& settings);
platform::WebSocketOptions WebSocketOptionsFromSettings(const platform::Settings& settings);

}  // namespace ardenfall
