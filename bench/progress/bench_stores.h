#pragma once
// The game's plain and sealed preference stores over a fresh database file of the benchmark's
// own, installed for the game while the object lives; the file goes with it.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"

namespace ardenfall::bench_support {

struct BenchStores {
    std::filesystem::path file;
    std::unique_ptr<platform::PreferencesStore> plain;
    std::unique_ptr<platform::EncryptedStore> sealed;

    BenchStores(const std::filesystem::path& folder, const std::string& fileName) {
        std::filesystem::create_directories(folder);
        file = folder / fileName;
        Remove();
        auto db = platform::PrefsDatabase::open(file);
        plain = std::make_unique<platform::PreferencesStore>(db);
        sealed = std::make_unique<platform::EncryptedStore>(db, platform::SecretKey::generate());
        GamePrefs::setStore(plain.get());
        GamePrefs::setSealedStore(sealed.get());
    }
    ~BenchStores() {
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        plain.reset();
        Remove();
    }
    BenchStores(const BenchStores&) = delete;
    BenchStores& operator=(const BenchStores&) = delete;

    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
};

}  // namespace ardenfall::bench_support
