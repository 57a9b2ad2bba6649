/*
 * Stands up the publisher layer for one test at a time and takes it down again. SetUp resets the
 * global publisher state, opens the preferences, starts the server, points the client at it and
 * only then loads the user record. Tests then step the world until requests are answered and
 * compare the server's log with what the fake store collected. Hooks, clock and stores are globals
 * that refer back into the fixture, so TearDown has to detach them.
 */
#pragma once
// A game's publisher layer against our publisher server in process: the preferences (plain and
// sealed) in a temporary file, the publisher objects in a world of their own, the HTTPS client
// pointed at the server with its throwaway CA, a settable clock and a fake store.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "services/gtools.h"
#include "services/http_client.h"
#include "services/js_call.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "tools/publisher_server/publisher_server.h"

namespace services_test {

using ardenfall_tools::PublisherServer;

class PublisherLayer : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        ardenfall::QvCallback::Reset();
        ardenfall::UserData::Reset();
        ardenfall::HttpClient::Reset();
        file_ = std::filesystem::temp_directory_path() /
                ("publisher_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        // Clears what an aborted earlier run with the same process id and test name may have left,
        // so the test starts with no records.
        Remove();
        OpenPrefs();
        // The last day of a year, so a test reaches the next day by moving to 1 January 2027.
        clockNow = {2026, 12, 31, 10, 0, 0, 0};
        // Reads the member on each call, so assigning clockNow moves the time at once; stepping
        // frames does not.
        ardenfall::Gtools::clock = [this] { return clockNow; };
        ardenfall::Gtools::randomBelow = [](std::uint32_t) { return 0u; };
        PublisherServer::Options o;
        o.runDir = std::filesystem::temp_directory_path() / ("publisher_ca_" + std::to_string(::getpid()));
        server = std::make_unique<PublisherServer>(o);
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server->start(&error)) << error;
        ardenfall::HttpClient::Endpoints e;
        const std::string base = "https://" + server->hostSetting();
        // All bases share one server, so its single log sees every kind of request.
        e.reportBase = e.partnerBase = e.gameBase = e.rootBase = base;
        e.caFile = server->caFile();
        e.timeoutMs = e.reportTimeoutMs = 3000;
        ardenfall::HttpClient::Configure(e);
        world.makeCurrent();
        ardenfall::QvCallback::InitQvPrefab();
        InstallStore();
        // Needs the stores from OpenPrefs, since the records are read from them.
        ardenfall::UserData::Load();
    }
    void TearDown() override {
        // The hooks capture this fixture and would dangle after it is destroyed.
        ardenfall::QvCallback::purchaseHooks = {};
        ardenfall::HttpClient::Reset();
        server.reset();
        engine::ResetAll();
        ardenfall::QvCallback::platform = "Linux";
        ardenfall::QvCallback::Channel = "";
        ardenfall::QvCallback::Reset();
        ardenfall::UserData::Reset();
        ardenfall::Gtools::clock = nullptr;
        ardenfall::Gtools::randomBelow = nullptr;
        // The stores let go of the database before its files are deleted.
        ClosePrefs();
        Remove();
    }

    // A fake store: product 5 costs 6 yuan, 7 costs 0.1, 12 costs 30, 40 costs 1700.
    void InstallStore() {
        ardenfall::QvCallback::PurchaseHooks h;
        h.priceOf = [this](std::int32_t id) -> std::optional<float> {
            auto it = prices.find(id);
            // No price marks an unknown product, such as 999 in the purchase tests, which is then
            // neither granted nor counted.
            if (it == prices.end()) return std::nullopt;
            return it->second;
        };
        h.paycodeOf = [](std::int32_t id) { return "sku_" + std::to_string(id); };
        h.grant = [this](const std::string& order, std::int32_t id) {
            // Pushed together with the order, so granted[i] belongs to orders[i].
            granted.push_back(id);
            orders.push_back(order);
        };
        h.failed = [this] { ++failures; };
        h.tell = [this](const std::string& text) { told.push_back(text); };
        h.errorSound = [this] { ++errorSounds; };
        ardenfall::QvCallback::purchaseHooks = h;
    }

    void OpenPrefs() {
        auto db = platform::PrefsDatabase::open(file_);
        prefs = std::make_unique<platform::PreferencesStore>(db);
        platform::SecretKey::Bytes bytes{};
        // A fixed pattern (1, 8, 15, ...) gives the same key on each opening, so Restart can still
        // read what was sealed before.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
        sealed = std::make_unique<platform::EncryptedStore>(db, platform::SecretKey(bytes));
        ardenfall::GamePrefs::setStore(prefs.get());
        ardenfall::GamePrefs::setSealedStore(sealed.get());
    }
    void ClosePrefs() {
        // The globals hold raw pointers, so they are cleared before the stores are destroyed.
        ardenfall::GamePrefs::setStore(nullptr);
        ardenfall::GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        prefs.reset();
    }
    // A new process over the same files (the publisher objects stay; only the records reload).
    void Restart() {
        ClosePrefs();
        // Drops the values in memory, so that what Load yields comes from the file. The granted
        // and told lists survive, which lets a test count deliveries across the restart.
        ardenfall::UserData::Reset();
        OpenPrefs();
        ardenfall::UserData::Load();
    }
    void Remove() {
        // SQLite's write-ahead side files go too; removing a file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }

    // Frames until `done` holds (or two seconds pass).
    bool FramesUntil(const std::function<bool()>& done, int maxMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
        while (std::chrono::steady_clock::now() < end) {
            // Each pass is a fixed 1/60 s of game time, while the limit runs on the real clock.
            world.step(1.0f / 60.0f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A last look, for a condition met during the final sleep.
        return done();
    }
    // Frames until every publisher request has been answered.
    bool Settle() { return FramesUntil([] { return ardenfall::HttpClient::InFlight() == 0; }); }
    std::vector<PublisherServer::Record> Reports() const { return server->requests("report"); }
    static std::string Value(const PublisherServer::Record& r, const std::string& key) {
        for (const auto& [k, v] : r.query)
            if (k == key) return v;
        // Tells a missing key from one sent with an empty value.
        return "<absent>";
    }

    engine::World world;
    std::unique_ptr<PublisherServer> server;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<platform::EncryptedStore> sealed;
    ardenfall::LocalDateTime clockNow;
    // The 0.1 of product 7 exercises fractions: bought after product 5, it leaves TotalCharge at
    // 6.
    std::map<std::int32_t, float> prices{{5, 6.0f}, {7, 0.1f}, {12, 30.0f}, {40, 1700.0f}};
    std::vector<std::int32_t> granted;
    std::vector<std::string> orders;
    std::vector<std::string> told;
    int failures = 0;
    int errorSounds = 0;

private:
    std::filesystem::path file_;
};

}  // namespace services_test
