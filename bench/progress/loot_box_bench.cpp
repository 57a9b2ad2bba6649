// The economy's hot paths: a draw from an 80-entry loot table (target 100 ns), a whole box
// of four distinct rewards (target 1 us), an achievement unlock with its save on a real
// database file (target 2 ms at the 99th percentile) and one frame of a 450-gem flight
// (24000 gems; target 0.5 ms a frame: the mean, the 99th percentile and the worst frame).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/progress/bench_stores.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "progress/achievements_data.h"
#include "progress/loot_box_data.h"
#include "progress/reward_flight.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"

namespace {

using namespace ardenfall;
using LootType = LootBoxData::LootBoxItem::LootType;

// Three gem entries, the store's items and paid skins: 80 entries in all.
void BuildEightyEntryTable() {
    LootBoxData::Reset();
    auto& table = LootBoxData::LootBoxItem::items;
    table = {{LootType::GEM, 10, 300}, {LootType::GEM, 20, 150}, {LootType::GEM, 100, 30}};
    for (int n = 0; table.size() < 80; ++n) {
        LootBoxData::SkinReward skin;
        skin.name = "skin" + std::to_string(n);
        skin.cost = 100 + 25 * (n % 17);
        if (n % 3 == 0) table.emplace_back(LootType::ITEM, 1, LootBoxData::LootBoxItem::GemCostToRarity(40 + n), Item::HEAL);
        else table.emplace_back(LootType::SKIN, 1, LootBoxData::LootBoxItem::GemCostToRarity(skin.cost), skin);
    }
    std::int32_t total = 0;
    for (const auto& e : table) total += e.rarity;
    LootBoxData::LootBoxItem::totalRarity = total;
    LootBoxData::LootBoxItem::isInit = true;
    static engine::Random random;
    LootBoxData::draw = [] { return random.value(); };
}

void BM_Loot_GenerateItem80(benchmark::State& state) {
    BuildEightyEntryTable();
    for (auto _ : state) benchmark::DoNotOptimize(LootBoxData::LootBoxItem::GenerateItem());
    LootBoxData::Reset();
}
BENCHMARK(BM_Loot_GenerateItem80)->Unit(benchmark::kNanosecond);

void BM_Loot_OneBox(benchmark::State& state) {
    BuildEightyEntryTable();
    for (auto _ : state) {
        LootBoxData::LootBox box;
        if (box.items.size() != LootBoxData::LootBox::NUM_ITEMS) state.SkipWithError("a box short of rewards");
        benchmark::DoNotOptimize(box.items.data());
    }
    LootBoxData::Reset();
}
BENCHMARK(BM_Loot_OneBox)->Unit(benchmark::kNanosecond);

// The achievement record's stores; the record is dropped before they go.
struct Stores : bench_support::BenchStores {
    explicit Stores(const std::filesystem::path& folder) : BenchStores(folder, "achievement_bench.db") {}
    ~Stores() { AchievementsData::Reset(); }
};

// Each round unlocks all 49 afresh (each unlock saves the record); the 99th percentile of
// the single unlocks is the counter that meets the target.
void BM_Achievement_UnlockWithSave(benchmark::State& state) {
    Stores stores(std::filesystem::temp_directory_path() / "ardenfall-bench");
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        AchievementsData::Reset();
        AchievementPopup::AchievementsToShow.clear();
        stores.plain->deleteKey("achievements");
        AchievementsData::Load();
        state.ResumeTiming();
        for (std::int32_t n = 0; n < 49; ++n) {
            const auto begun = std::chrono::steady_clock::now();
            AchievementsData::Unlock(static_cast<AchievementsData::AchievementType>(n));
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begun).count());
        }
        // The popup queue is the interface's; it is not part of the unlock.
        AchievementPopup::AchievementsToShow.clear();
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99_us"] = micros[static_cast<std::size_t>(0.99 * static_cast<double>(micros.size() - 1))];
        state.counters["median_us"] = micros[micros.size() / 2];
    }
}
BENCHMARK(BM_Achievement_UnlockWithSave)->Unit(benchmark::kMillisecond)->Iterations(20);

// The frames of one 24000-gem flight (450 gems at 30 a second) toward a far counter.
void BM_GemFlight_450Gems(benchmark::State& state) {
    double worstMicros = 0.0, totalMicros = 0.0;
    std::int64_t frames = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        world.makeCurrent();
        engine::HeadlessDriver driver(world);
        RegisterRewardFlights();
        ShopPresenter::Reset();
        engine::Object& pad = world.createObject("pad");
        pad.setTag("gemsLandingPad");
        pad.transform().setPosition({900, 500, 0});
        engine::Object& go = world.createObject("GemRewardEffect");
        auto& effect = go.addComponent<GemRewardEffect>();
        effect.Init(0, 24000, nullptr);
        if (effect.gemsAvatarsToCreate != 450) state.SkipWithError("not 450 gems");
        state.ResumeTiming();
        while (world.findObjectsOfType<GemRewardEffect>().size() > 0 && frames < 100000) {
            const auto begun = std::chrono::steady_clock::now();
            driver.run(1);
            const double took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begun).count();
            worstMicros = std::max(worstMicros, took);
            totalMicros += took;
            samples.push_back(took);
            ++frames;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["worst_frame_us"] = worstMicros;
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p99_frame_us"] = samples[static_cast<std::size_t>(0.99 * static_cast<double>(samples.size() - 1))];
    state.counters["mean_frame_us"] = frames > 0 ? totalMicros / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_GemFlight_450Gems)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
