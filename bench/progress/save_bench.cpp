// Saving progress: a campaign slot and the global record in one commit with the sealed store,
// and the start-up read of every record; each on a local temp folder (WAL on disk) and on
// /dev/shm. The open of an empty database is the baseline of the start-up read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"

namespace {

using namespace ardenfall;

// Times three things on disk and in memory: committing a changed slot together with the global
// record, opening a filled database and reading everything back, and opening an empty one. A local
// Stores object opens the database and installs both stores as the game's own, and its destructor
// takes them out again, so only one may be alive at a time. The slots listed here are the ones
// filled and later read.
constexpr std::int32_t kSlots[] = {0, 1, 2, 3, 10, 11, 12, 13, 14};

// Gives a path with no database behind it: 0 picks the temp folder, any other value /dev/shm. Call
// it before a Stores opens the file, never while one is open.
std::filesystem::path FreshFile(std::int64_t where, const char* name) {
    const std::filesystem::path dir = (where == 0 ? std::filesystem::temp_directory_path() : std::filesystem::path("/dev/shm")) /
                                      "ardenfall-bench-saves";
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    return file;
}

const char* Place(std::int64_t where) { return where == 0 ? "temp dir" : "/dev/shm"; }

struct Stores {
    explicit Stores(const std::filesystem::path& file)
        : database(platform::PrefsDatabase::open(file)), plain(database), sealed(database, key) {
        GamePrefs::setStore(&plain);
        GamePrefs::setSealedStore(&sealed);
        // Drops campaign state held from an earlier Stores, so that reads go to this database.
        CampaignData::Reset();
    }
    ~Stores() {
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        CampaignData::Reset();
    }
    // One key for the whole process. The filling step and the timed reads use different Stores
    // objects on the same file, and a key made per object could not open what the other had
    // sealed.
    static inline const platform::SecretKey key = platform::SecretKey::generate();
    // Must stay above the two stores: members are built in this order and destroyed in reverse,
    // and both stores are constructed from it.
    std::shared_ptr<platform::PrefsDatabase> database;
    platform::PreferencesStore plain;
    platform::EncryptedStore sealed;
};

// A player well into the game: every slot stored with upgrades, a full global record, gems.
void FillEveryRecord(const std::filesystem::path& file) {
    // Lives only for this function, so the file is filled and released before the timed reads open
    // it.
    Stores stores(file);
    for (std::int32_t slot : kSlots) {
        // Selects the slot that the calls up to Save then change.
        CampaignData::SetSaveSlot(slot);
        CampaignData::level(9);
        CampaignData::upgradePoints(7);
        for (int u = 0; u < 20; ++u) CampaignData::SetUpgradeLevel("upgrade" + std::to_string(u), u % 4);
        for (int b = 13; b <= 18; ++b) CampaignData::SetBonusLevelComplete(b, true);
        CampaignData::Save();
    }
    for (int id = 0; id < 10; ++id) GlobalData::GD().AddPurchasedSku(100 + id);
    stores.sealed.setString("items", R"({"gems":12345,"inventory":{"MINER_GOLD_RUSH":3,"SHIED":2}})");
    // The purchases and the items text were set after the last save in the loop, so they need this
    // one.
    CampaignData::Save();
}

void BM_Saves_SlotAndGlobalRecordInOneCommit(benchmark::State& state) {
    Stores stores(FreshFile(state.range(0), "one_commit.db"));
    std::int32_t n = 0;
    for (auto _ : state) {
        ++n;
        // The counter makes every round a real change; the upgrade level below cycles through 0 to
        // 3.
        CampaignData::upgradePoints(n);
        CampaignData::SetUpgradeLevel("miner_bag", n % 4);
        GlobalData::GD().Set(&GlobalData::Gold, n);
        stores.sealed.setString("items", "{\"gems\":" + std::to_string(n) + "}");
        CampaignData::Save();
        // The sealed text was only set, not saved on its own, so this also checks that the
        // campaign save left nothing pending.
        if (stores.plain.hasUnsavedChanges()) state.SkipWithError("the save did not commit");
    }
    state.SetLabel(Place(state.range(0)));
}
BENCHMARK(BM_Saves_SlotAndGlobalRecordInOneCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Saves_StartUpReadOfEveryRecord(benchmark::State& state) {
    const auto file = FreshFile(state.range(0), "start_up.db");
    FillEveryRecord(file);
    for (auto _ : state) {
        // Built inside the loop on purpose: opening the database and closing it again are part of
        // the measured start-up.
        Stores stores(file);
        std::int32_t levels = 0;
        // The sum only gives each read a result the compiler has to keep.
        for (std::int32_t slot : kSlots) levels += CampaignData::GetData(slot)->level;
        levels += static_cast<std::int32_t>(GlobalData::GD().havePurchasedSku.size());
        benchmark::DoNotOptimize(levels);
        benchmark::DoNotOptimize(stores.sealed.getString("items"));
    }
    state.SetLabel(Place(state.range(0)));
}
BENCHMARK(BM_Saves_StartUpReadOfEveryRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Baseline of the read above: opening an empty database with both stores.
void BM_Saves_StartUpOpenOfAnEmptyFile(benchmark::State& state) {
    // Cleared once, before the loop, so later rounds reopen whatever the first one left.
    const auto file = FreshFile(state.range(0), "empty.db");
    for (auto _ : state) {
        Stores stores(file);
        benchmark::DoNotOptimize(stores.plain.hasKey("gdata"));
    }
    state.SetLabel(Place(state.range(0)));
}
BENCHMARK(BM_Saves_StartUpOpenOfAnEmptyFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
