// The store screens' costs, headless (no drawing; the layout and every component run):
// - the "Shop" scene file read, built and taken to the end of its first frame (target 200 ms);
// - a frame of the item shop (two fronts, 20 card places) while a 450-gem flight lands on its
//   counter (target 4 ms a frame: the mean, the 99th percentile and the worst frame);
// - a kept loot-box screen shown again for a new box, with its first frame (target 5 ms).
// Each reports what it measured beside the figure (frames, iterations).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/progress/bench_stores.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/widget_reader.h"
#include "progress/loot_box_data.h"
#include "progress/reward_flight.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"

namespace {

using namespace ardenfall;
using Clock = std::chrono::steady_clock;

// Paths are relative to the source root compiled in as ARDENFALL_SOURCE_DIR, so the benchmark can
// be started from any working directory. A file that cannot be opened gives an empty string, not
// an error; the parser that receives the text is the first to notice.
std::string ReadFile(const std::string& path) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/" + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shop data the game ships.
const ShopData* ShippedShop(engine::World& world) {
    // Two checks: the parse itself may fail, or it may succeed and hold no template. Either way
    // the caller gets null.
    auto made = engine::Template::parse(ReadFile("assets/templates/ShopData.template"), "ShopData.template");
    if (!made || !*made) return nullptr;
    engine::Object& object = engine::Object::instantiate(**made);
    // It outlives the shop scenes loaded over it, as the game's does.
    world.dontDestroyOnLoad(object);
    return object.getComponent<ShopData>();
}

// Takes the scene as text and parses it anew on each call, so the JSON work is part of what a
// caller times. The text must be valid JSON: nlohmann's parse throws on malformed or empty input,
// and false is returned only when the scene load fails.
bool OpenShop(engine::World& world, const std::string& text) {
    nlohmann::json scene = nlohmann::json::parse(text);
    nlohmann::json screen = nlohmann::json::array();
    // Only top-level objects named "Shop" stay. An object without a name reads as "" and is
    // dropped with the rest.
    for (const auto& object : scene["objects"])
        if (object.value("name", "") == "Shop") screen.push_back(object);
    scene["objects"] = screen;
    // Single replaces the scene of the previous call, so repeated openings do not pile up shops in
    // the world.
    return bool(world.scenes().loadSceneFromJson(scene, "scenes/Shop.scene", engine::LoadSceneMode::Single));
}

// Member order matters: the driver holds a reference to the world, so the world is declared first
// and destroyed after it. The stores come before both and outlive them.
struct Stage {
    bench_support::BenchStores stores{std::filesystem::temp_directory_path() / "ardenfall_bench", "store_screens.db"};
    engine::World world;
    engine::HeadlessDriver driver{world};
    Stage() {
        // The world is made current and the components are registered before ShippedShop
        // instantiates a template that carries one of them.
        world.makeCurrent();
        engine::ui::registerUiComponents();
        RegisterRewardFlights();
        RegisterStoreScreens();
        ShopData::registerComponent();
        ShopPresenter::Reset();
        ShopData::Adopt(ShippedShop(world));
        ShopSaveData::Load();
    }
    ~Stage() {
        // The destructor body runs before the members go, so this static is cleared while the
        // world that owns the ShopData component still exists. Left set, it would point at a
        // destroyed component.
        ShopData::data = nullptr;
        ShopSaveData::Reset();
    }
};

void BM_Shop_OpenToFirstFrame(benchmark::State& state) {
    Stage stage;
    // Read once, ahead of the loop: the time covers parsing, building and the first frame, but not
    // the disk.
    const std::string text = ReadFile("assets/scenes/Shop.scene");
    std::int64_t opened = 0;
    for (auto _ : state) {
        if (!OpenShop(stage.world, text)) state.SkipWithError("the shop scene did not load");
        stage.driver.run(1);
        if (!Shop::instance) state.SkipWithError("no shop");
        ++opened;
    }
    state.counters["opened"] = static_cast<double>(opened);
}
BENCHMARK(BM_Shop_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One iteration is one whole flight, so the benchmark's own time is per flight. The per-frame
// figures come from the samples, which gather over both iterations.
void BM_ItemShop_FrameWith450GemFlight(benchmark::State& state) {
    Stage stage;
    if (!OpenShop(stage.world, ReadFile("assets/scenes/Shop.scene")))
        state.SkipWithError("the shop scene did not load");
    // The opening frames run here, so that they do not count among the flight's samples.
    stage.driver.run(2);
    std::size_t cards = 0;
    if (auto* items = Shop::instance ? Shop::instance->getComponent<ItemShop>() : nullptr)
        cards = items->orderCards.size() + items->chaosCards.size();
    // OpenShop kept only the "Shop" objects, so an object with the landing pad's tag is added by
    // hand. Its fixed position gives each flight the same target.
    engine::Object& pad = stage.world.createObject("pad");
    pad.setTag("gemsLandingPad");
    pad.transform().setPosition({900, 500, 0});
    std::vector<double> samples;
    for (auto _ : state) {
        engine::Object& go = stage.world.createObject("GemRewardEffect");
        auto& effect = go.addComponent<GemRewardEffect>();
        effect.Init(0, 24000, nullptr);
        // Guards the meaning of the figures: with another number of gems the frame times could not
        // be held against the target.
        if (effect.gemsAvatarsToCreate != 450) state.SkipWithError("not 450 gems");
        // A flight is over when no effect is left in the world. The cap stops a flight that does
        // not end from hanging the run; it covers both iterations together, as samples is not
        // cleared between them.
        while (stage.world.findObjectsOfType<GemRewardEffect>().size() > 0 && samples.size() < 100000) {
            // Only the driver's step lies between the two clock readings. The search in the loop
            // condition is left out of the samples, though it counts in the benchmark's total
            // time.
            const auto begun = Clock::now();
            stage.driver.run(1);
            samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begun).count());
        }
    }
    std::sort(samples.begin(), samples.end());
    double total = 0.0;
    for (double s : samples) total += s;
    state.counters["cards"] = static_cast<double>(cards);
    state.counters["frames"] = static_cast<double>(samples.size());
    if (!samples.empty()) {
        state.counters["mean_frame_us"] = total / static_cast<double>(samples.size());
        // The index is rounded down: 601 frames give 0.99 * 600 = 594, the 595th smallest sample.
        // Needs the sorted order made above, as does the worst frame.
        state.counters["p99_frame_us"] =
            samples[static_cast<std::size_t>(0.99 * static_cast<double>(samples.size() - 1))];
        state.counters["worst_frame_us"] = samples.back();
    }
}
BENCHMARK(BM_ItemShop_FrameWith450GemFlight)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_LootBox_ReusedScreen(benchmark::State& state) {
    Stage stage;
    LootBoxData::skinCatalogue = [] { return std::optional(std::vector<LootBoxData::SkinReward>()); };
    OpenLootBoxScreen::templateSource = [] {
        // The static keeps the parse result for the whole process, so later calls hand out the
        // same template. A failed parse is kept too and gives null each time.
        static auto made = engine::Template::parse(ReadFile("assets/templates/sceneshop/OpenLootBox.template"), "t");
        return made ? *made : nullptr;
    };
    LootBoxData::LootBox box;
    if (box.items.size() != LootBoxData::LootBox::NUM_ITEMS) state.SkipWithError("no full box");
    // This opening pays for building the screen, outside the timed loop. Without it the first
    // iteration would measure creation rather than reuse.
    OpenLootBoxScreen::OpenLootBox(box);  // made once, kept
    stage.driver.run(1);
    std::int64_t shown = 0;
    for (auto _ : state) {
        OpenLootBoxScreen::OpenLootBox(box);
        stage.driver.run(1);
        ++shown;
    }
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["kept"] = OpenLootBoxScreen::ShopInstance ? 1.0 : 0.0;
    state.counters["box_items"] = static_cast<double>(box.items.size());
    // The hooks are static and would otherwise carry over into whatever runs after this benchmark.
    OpenLootBoxScreen::templateSource = nullptr;
    LootBoxData::Reset();
}
BENCHMARK(BM_LootBox_ReusedScreen)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
