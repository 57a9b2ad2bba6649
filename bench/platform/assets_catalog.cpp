// Loading 500 templates asynchronously from a cold catalog (a fresh catalog each time:
// nothing loaded, every file read and decoded on the workers, completions on the main
// thread). Target: 200 ms.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/core/main_thread.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/catalog/catalog_builder.h"

namespace {
namespace fs = std::filesystem;

// Writes a small source tree of 500 one-object templates into the temp folder, builds a catalog
// from it and stages the content, all once before the timed loop. The benchmark points its
// settings at that staged folder and makes a new catalog in each iteration. It requests every
// template by address, then drains the main-thread queue until all the loads report done. The
// destructor removes the tree, so the fixture has to outlive every catalog reading from it.
struct Templates {
    fs::path root = fs::temp_directory_path() / "ardenfall-bench-templates";
    Templates() {
        fs::remove_all(root);
        fs::create_directories(root / "assets/catalog");
        std::ofstream(root / "assets/catalog/sources.json") << R"({"folders": [{"folder": "templates", "kind": "template",
            "address": "Assets/Resources_moved/", "labels": ["units1"]}]})";
        for (int i = 0; i < 500; ++i) {
            fs::create_directories(root / "assets/templates/units");
            // The stream is a temporary, so each file is flushed and closed at the end of its
            // statement, before buildCatalog reads the tree.
            std::ofstream(root / "assets/templates/units" / ("Unit" + std::to_string(i) + ".template"))
                << R"({"name": "Unit)" << i << R"(", "objects": [{"name": "Body", "components": [{"type": "Unit", "fields": {"health": 100, "attackDamage": 12, "runAnimations": ["Run"], "standAnimations": ["Stand"], "attackAnimations": ["Zazevovaro-Attack1", "Zazevovaro-Attack2"]}}]}]})";
        }
        platform::CatalogBuildInput input{(root / "assets").string(), (root / "assets/catalog/sources.json").string(), ""};
        auto catalog = platform::buildCatalog(input);
        if (!catalog || !platform::stageContent(*catalog, input, (root / "content").string())) std::abort();
    }
    ~Templates() { fs::remove_all(root); }
};

void BM_Load500TemplatesAsyncCold(benchmark::State& state) {
    Templates templates;
    platform::CatalogSettings settings;
    settings.contentDir = (templates.root / "content").string();
    settings.workers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        platform::AssetCatalog catalog(settings);
        std::vector<std::shared_ptr<platform::AssetLoad>> loads;
        // The address prefix from sources.json replaces the templates folder:
        // templates/units/Unit7.template is requested as
        // Assets/Resources_moved/units/Unit7.template.
        for (int i = 0; i < 500; ++i)
            loads.push_back(catalog.loadAsset("Assets/Resources_moved/units/Unit" + std::to_string(i) + ".template"));
        size_t done = 0;
        while (done < loads.size()) {
            engine::MainThreadQueue::instance().drain();
            // Counted afresh on each pass, since loads finish in any order; at 499 of 500 the
            // thread yields and drains again.
            done = 0;
            for (auto& l : loads) done += l->isDone();
            if (done < loads.size()) std::this_thread::yield();
        }
        for (auto& l : loads)
            if (!l->succeeded()) state.SkipWithError("a template failed to load");
    }
    state.counters["templates"] = 500;
}
BENCHMARK(BM_Load500TemplatesAsyncCold)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
