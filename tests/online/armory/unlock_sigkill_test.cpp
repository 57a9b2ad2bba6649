// A gem unlock survives the process being killed at any moment: a child buys a kind with gems,
// takes the purchase back and buys again, in a loop, and is killed after a random short delay,
// again and again. After every kill the next start must read the gems and the kind's unlock
// digit of one purchase state: never the gems spent with the kind still locked.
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

#include "online/armory/unlock_panel.h"
#include "tests/online/armory/armory_fixture.h"

namespace armory_test {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int32_t kOwnedGems = 1000;  // the gems while the kind is owned
constexpr std::int32_t kPrice = 600;       // the kind's price, {LEVELS 6, GEMS 600}
constexpr int kKillBudget = 200;
constexpr auto kWallClockCap = std::chrono::seconds(40);
constexpr std::int32_t kReady = -1;

[[noreturn]] void BuyForever(const std::filesystem::path& file, const platform::SecretKey& key, engine::World& world,
                             int out) {
    auto db = platform::PrefsDatabase::open(file);
    if (!db->available()) _exit(2);
    platform::PreferencesStore plain(db);
    platform::EncryptedStore sealed(db, key);
    ArmoryStores::Forget();
    GamePrefs::setStore(&plain);
    GamePrefs::setSealedStore(&sealed);
    CampaignData::InstallUnitTableServices();
    UnitLockData::InitUnitUnlockData();
    ShopSaveData::Load();
    MatchData::Instance().maxLevel = 6;
    if (CampaignData::GetUnitUnlockedState(UnitType::VESPARO) == 0 && GemController::Gems() == 0) {
        // The first start: the kind owned with its gems, in one commit.
        GamePrefs::OneCommit together;
        GemController::GiveGems(kOwnedGems);
        CampaignData::UpdateUnitUnlockedState(UnitType::VESPARO, 9);
    }
    engine::Object& o = world.createObject("Panel");
    auto& panel = o.addComponent<UnlockPanel>();
    if (write(out, &kReady, sizeof kReady) != sizeof kReady) _exit(3);
    for (std::int32_t n = 1;; ++n) {
        if (CampaignData::GetUnitUnlockedState(UnitType::VESPARO) == 9) {
            // The purchase taken back: the gems returned and the kind locked, together.
            GamePrefs::OneCommit together;
            GemController::GiveGems(kPrice);
            CampaignData::UpdateUnitUnlockedState(UnitType::VESPARO, 0);
        }
        o.setActive(true);
        panel.SetType(UnitType::VESPARO, nullptr);
        if (!panel.GemsUnlock(0)) _exit(4);
        if (write(out, &n, sizeof n) != sizeof n) _exit(3);
    }
}

// The gems and the digit as the next start reads them; "" when they agree.
std::string Inspect(const std::filesystem::path& file, const platform::SecretKey& key) {
    auto db = platform::PrefsDatabase::open(file);
    if (!db->available()) return "the file did not open";
    platform::PreferencesStore plain(db);
    platform::EncryptedStore sealed(db, key);
    if (!plain.hasKey("gdata") && !sealed.hasKey("items")) return "";
    const Json record = Json::parse(plain.getString("gdata"), nullptr, false);
    const Json items = Json::parse(sealed.getString("items"), nullptr, false);
    if (!record.is_object() || !items.is_object()) return "a record is missing or torn";
    const std::string digits = record.value("UnitUnlockedState", "");
    const auto at = static_cast<std::size_t>(UnitType::VESPARO);
    const char digit = at < digits.size() ? digits[at] : '0';
    const std::int32_t gems = items.value("gems", -1);
    if ((digit == '9' && gems == kOwnedGems) || (digit == '0' && gems == kOwnedGems + kPrice)) return "";
    return std::string("digit ") + digit + " with " + std::to_string(gems) + " gems";
}

TEST_F(ArmoryStores, AKillNeverLeavesTheGemsSpentAndTheKindLocked) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("unlock_sigkill_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path killed = dir / "prefs.db";
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    const auto started = std::chrono::steady_clock::now();
    int kills = 0;
    std::int32_t purchases = 0;
    for (; kills < kKillBudget && std::chrono::steady_clock::now() - started < kWallClockCap; ++kills) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            BuyForever(killed, key, *world, fds[1]);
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
        std::int32_t n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) ++purchases;
        close(fds[0]);
        const std::string problem = Inspect(killed, key);
        ASSERT_TRUE(problem.empty()) << "after kill " << kills << ": " << problem;
    }
    std::printf("%d kills, %d purchases in all\n", kills, purchases);
    EXPECT_GT(purchases, 0) << "the child never completed a purchase";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace armory_test
