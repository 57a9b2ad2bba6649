// Saving the gem record: the whole "items" record (balance and a full inventory of every
// item kind) written to the sealed and the plain store and committed in one transaction,
// as every gift, spend and purchase does. On a temp folder (local disk, WAL journal) and on
// /dev/shm (memory; what is left is the sealing and SQLite's own work). Target: 2 ms a save.
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/progress/bench_stores.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"

namespace {

using namespace ardenfall;

// The shop record's stores, with five and more of every item; the record is dropped before
// they go.
struct Stores : bench_support::BenchStores {
    explicit Stores(const std::filesystem::path& folder) : BenchStores(folder, "shop_save_bench.db") {
        ShopSaveData::Reset();
        ShopSaveData::Load();
        for (std::int32_t n = 0; n < kItemKindCount; ++n) InventoryController::PutGivenItemInInventory(static_cast<Item>(n), 5 + n);
    }
    ~Stores() { ShopSaveData::Reset(); }
};

void SaveLoop(benchmark::State& state, const std::filesystem::path& folder) {
    if (!std::filesystem::exists(folder.parent_path())) {
        state.SkipWithError("no such folder");
        return;
    }
    Stores stores(folder);
    for (auto _ : state) {
        // A real change each time, as a gift makes.
        if (!GemController::GiveGems(1)) state.SkipWithError("the gift was refused");
    }
    if (stores.plain->hasUnsavedChanges() || stores.sealed->hasUnsavedChanges()) state.SkipWithError("a save failed");
    state.counters["recordBytes"] = static_cast<double>(ShopSaveData::RecordText().size());
}

void BM_ShopSave_LocalDisk(benchmark::State& state) {
    SaveLoop(state, std::filesystem::temp_directory_path() / "ardenfall-bench");
}
BENCHMARK(BM_ShopSave_LocalDisk)->Unit(benchmark::kMillisecond);

void BM_ShopSave_DevShm(benchmark::State& state) { SaveLoop(state, "/dev/shm/ardenfall-bench"); }
BENCHMARK(BM_ShopSave_DevShm)->Unit(benchmark::kMillisecond);

// The record's text alone: what a save costs before the stores.
void BM_ShopSave_RecordTextOnly(benchmark::State& state) {
    ShopSaveData::Reset();
    for (std::int32_t n = 0; n < kItemKindCount; ++n) InventoryController::PutGivenItemInInventory(static_cast<Item>(n), 5 + n);
    for (auto _ : state) benchmark::DoNotOptimize(ShopSaveData::RecordText());
    ShopSaveData::Reset();
}
BENCHMARK(BM_ShopSave_RecordTextOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
