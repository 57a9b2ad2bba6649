#pragma once
// What the saved-record fuzz targets share: the abort libFuzzer reports, silent logs, and the
// game's preferences stores over one database file of the run's own (removed at exit), emptied
// before each input, so a reader meets the bytes exactly as it would after a start.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"

namespace fuzz_prefs {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

class Stores {
public:
    // The stores, empty, installed as the game's.
    static Stores& Fresh() {
        static Stores stores;
        stores.plain_->deleteAll();
        stores.sealed_->deleteAll();
        Check(ardenfall::GamePrefs::saveAll().ok());
        return stores;
    }

    platform::PreferencesStore& plain() { return *plain_; }
    platform::EncryptedStore& sealed() { return *sealed_; }

private:
    Stores() {
        static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
        (void)quiet;
        std::string pattern = (std::filesystem::temp_directory_path() / "ardenfall-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        dir_ = pattern;
        // Outlives this object: the handler runs after the stores are gone.
        static const std::filesystem::path* removeAtExit = new std::filesystem::path(dir_);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*removeAtExit, ec);
        });
        database_ = platform::PrefsDatabase::open(dir_ / "prefs.db");
        Check(database_->available());
        plain_ = std::make_unique<platform::PreferencesStore>(database_);
        auto key = platform::loadOrCreateKeyFile(dir_ / "prefs.key");
        Check(key.ok());
        sealed_ = std::make_unique<platform::EncryptedStore>(database_, std::move(key).value());
        ardenfall::GamePrefs::setStore(plain_.get());
        ardenfall::GamePrefs::setSealedStore(sealed_.get());
    }

    std::filesystem::path dir_;
    std::shared_ptr<platform::PrefsDatabase> database_;
    std::unique_ptr<platform::PreferencesStore> plain_;
    std::unique_ptr<platform::EncryptedStore> sealed_;
};

// The bytes as the stored value of `key`: as a text, or (first byte 0x01, then the rest as
// a decimal) as a number of the wrong kind, since a damaged store holds those too.
inline void Store(platform::PreferencesStore& prefs, const std::string& key, std::string_view bytes) {
    if (!bytes.empty() && bytes[0] == '\x01') {
        prefs.setInt(key, static_cast<std::int32_t>(std::strtol(std::string(bytes.substr(1)).c_str(), nullptr, 10)));
        return;
    }
    prefs.setString(key, std::string(bytes));
}

}  // namespace fuzz_prefs
