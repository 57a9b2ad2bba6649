// Saved progress survives the process being killed at any moment: a child buys and saves in
// a loop (a campaign slot, the global record and the sealed gems in one commit) and is killed
// after a random short delay, again and again. After every kill the file must open cleanly and
// show exactly the last committed purchase (or the one being committed), whole: no torn text,
// no gem spent without its purchase recorded, nothing given twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"

using namespace ardenfall;

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int32_t kStartGems = 1'000'000;
constexpr std::int32_t kPrice = 10;
// A budget of kills, and a wall-clock cap so a slow machine still finishes; neither is asserted.
constexpr int kKillBudget = 1000;
constexpr auto kWallClockCap = std::chrono::seconds(50);
constexpr std::int32_t kReady = -1;

std::string SlotText(std::int32_t purchase) {
    return std::to_string(purchase) + ":" + std::string(200 + purchase % 700, static_cast<char>('a' + purchase % 26));
}

// The child: purchase n spends kPrice gems for one item, records n as bought in the global
// record and in campaign slot n % 3, all in one save. Reports each committed n on `out`.
[[noreturn]] void BuyForever(const std::filesystem::path& file, const platform::SecretKey& key, int out) {
    auto database = platform::PrefsDatabase::open(file);
    if (!database->available()) _exit(2);
    platform::PreferencesStore plain(database);
    platform::EncryptedStore sealed(database, key);
    GamePrefs::setStore(&plain);
    GamePrefs::setSealedStore(&sealed);
    CampaignData::Reset();
    const std::int32_t first = GlobalData::GD().Gold + 1;
    // The parent's delay starts once the child is saving, so every kill lands in the loop.
    if (write(out, &kReady, sizeof kReady) != sizeof kReady) _exit(3);
    for (std::int32_t n = first;; ++n) {
        CampaignData::SetSaveSlot(n % 3);
        CampaignData::upgradePoints(n);
        CampaignData::notificationText(SlotText(n));
        GlobalData::GD().Set(&GlobalData::Gold, n);
        sealed.setString("items", Json{{"gems", kStartGems - kPrice * n}, {"inventory", n}}.dump());
        CampaignData::Save();
        if (plain.hasUnsavedChanges() || sealed.hasUnsavedChanges()) continue;  // not committed: retried
        if (write(out, &n, sizeof n) != sizeof n) _exit(3);
    }
}

struct Seen {
    std::int32_t purchase = 0;
    std::string problem;  // empty when the file is consistent
};

// Reads the file as the next start would and checks it holds one whole purchase.
Seen Inspect(const std::filesystem::path& file, const platform::SecretKey& key) {
    Seen seen;
    auto database = platform::PrefsDatabase::open(file);
    if (!database->available() || !database->movedAside().empty()) {
        seen.problem = "the file did not open cleanly";
        return seen;
    }
    platform::PreferencesStore plain(database);
    platform::EncryptedStore sealed(database, key);
    if (sealed.rejectedAtLoad() != 0) seen.problem = "a sealed value does not open";
    for (const char* broken : {"gdata_broken", "campaign0_broken", "campaign1_broken", "campaign2_broken"})
        if (plain.hasKey(broken)) seen.problem = std::string("a record was moved aside: ") + broken;
    if (!plain.hasKey("gdata")) {
        if (sealed.hasKey("items")) seen.problem = "gems saved without the global record";
        return seen;
    }
    const Json record = Json::parse(plain.getString("gdata"), nullptr, false);
    if (!record.is_object()) {
        seen.problem = "the global record is torn";
        return seen;
    }
    const std::int32_t n = record.value("gold", -1);
    seen.purchase = n;
    if (n == 0) return seen;  // the new player's record, stored before the first purchase
    const Json items = Json::parse(sealed.getString("items"), nullptr, false);
    if (!items.is_object() || items.value("gems", -1) != kStartGems - kPrice * n || items.value("inventory", -1) != n) {
        seen.problem = "purchase " + std::to_string(n) + " but the sealed gems say " + sealed.getString("items");
        return seen;
    }
    for (std::int32_t k = n; k >= 1 && k > n - 3; --k) {
        const std::string key = "campaign" + std::to_string(k % 3);
        const Json slot = Json::parse(plain.getString(key), nullptr, false);
        if (!slot.is_object() || slot.value("upgradePoints", -1) != k || slot.value("notificationText", "") != SlotText(k))
            seen.problem = key + " does not hold purchase " + std::to_string(k) + ": " + plain.getString(key).substr(0, 60);
    }
    return seen;
}

TEST(SavesUnderSigkill, EveryKillLeavesTheLastCommittedPurchaseWhole) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sigkill_saves_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "prefs.db";
    const platform::SecretKey key = platform::SecretKey::generate();
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> delayMicros(0, 3000);

    const auto started = std::chrono::steady_clock::now();
    int kills = 0, killedMidRun = 0;
    std::int32_t lastSeen = 0;
    for (; kills < kKillBudget && std::chrono::steady_clock::now() - started < kWallClockCap; ++kills) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            BuyForever(file, key, fds[1]);
        }
        close(fds[1]);
        std::int32_t ready = 0;
        ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
        ASSERT_EQ(ready, kReady);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        std::int32_t reported = lastSeen, n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);
        if (reported != lastSeen) ++killedMidRun;

        const Seen seen = Inspect(file, key);
        ASSERT_TRUE(seen.problem.empty()) << "after kill " << kills << ": " << seen.problem;
        ASSERT_GE(seen.purchase, reported) << "a committed purchase was lost at kill " << kills;
        ASSERT_LE(seen.purchase, reported + 1) << "kill " << kills;
        lastSeen = seen.purchase;
    }
    std::printf("%d kills, %d of them after a new purchase was committed, %d purchases in all\n", kills, killedMidRun,
                lastSeen);
    EXPECT_GT(lastSeen, 0) << "the child never completed a purchase";
    std::filesystem::remove_all(dir);
}

}  // namespace
