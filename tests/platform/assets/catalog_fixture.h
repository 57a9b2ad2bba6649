#pragma once
// A small content folder built by the real build step in a temporary directory, and a
// main-thread pump for the catalog's completions.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/catalog/catalog_builder.h"

namespace platform::testing_support {

namespace fs = std::filesystem;

// Replaces a file that already exists. The unnamed stream closes at the end of its statement, so
// the bytes are on file before the next call reads them; binary mode keeps sizes and hashes exact.
inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns every byte, white space included, and an empty string when the file cannot be opened.
inline std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The templates row also covers the three folders nested in it, and the deeper row decides kind
// and bundle. The labels table adds to a folder's labels for a single address, which puts Spark
// under both units1 and effects.
constexpr const char* kSources = R"({
 "id": "ardenfall",
 "folders": [
  {"folder": "scenes", "kind": "scene", "address": "Assets/_Scenes/", "bundle": "scenes"},
  {"folder": "templates", "kind": "template", "address": "Assets/Resources_moved/", "bundle": "base"},
  {"folder": "templates/units", "kind": "template", "address": "Assets/Resources_moved/units/", "labels": ["units1"], "bundle": "units"},
  {"folder": "templates/effects", "kind": "template", "address": "Assets/Resources_moved/effects/", "labels": ["effects"], "bundle": "effects"},
  {"folder": "templates/levels", "kind": "level", "address": "Assets/Resources_moved/levels/", "bundle": "levels"},
  {"folder": "skeletons", "kind": "skeleton", "address": "Assets/Skeletons/", "bundle": "units"}
 ],
 "labels": {"Assets/Resources_moved/effects/Spark.template": ["units1", "preload"]}
})";

constexpr const char* kSkeleton = R"({"bones": [{"name": "root"}], "animations": {"Stand": {"duration": 1}}})";

// Owns one directory for as long as the object lives, so it must outlive any catalog that reads
// from it.
class TempContent {
public:
    TempContent() {
        std::random_device random;
        // Random numbers in the name keep tests that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("ardenfall-catalog-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(root_);
    }
    ~TempContent() {
        // With an error code remove_all() reports a failure instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

    // Assets of version 1: three units, two effects (one also a unit), a level, a scene.
    void writeAssets(const std::string& dir = "assets") {
        const fs::path a = root_ / dir;
        writeFile(a / "catalog/sources.json", kSources);
        writeFile(a / "templates/units/Zazevovaro.template", R"({"name": "Zazevovaro"})");
        writeFile(a / "templates/units/Archer.template", R"({"name": "Archer"})");
        writeFile(a / "templates/units/Miner.template", R"({"name": "Miner"})");
        writeFile(a / "templates/effects/Spark.template", R"({"name": "Spark"})");
        writeFile(a / "templates/effects/Dust.template", R"({"name": "Dust"})");
        writeFile(a / "templates/levels/Level1.template", R"({"name": "Level1"})");
        writeFile(a / "templates/HealthBarCanvas.template", R"({"name": "HealthBarCanvas"})");
        writeFile(a / "scenes/Test.scene", R"({"name": "Test", "objects": []})");
        writeFile(a / "skeletons/stick.skeleton.json", kSkeleton);
        // The parent names no bone. Staging still accepts the file; the fault appears when the
        // skeleton is loaded.
        writeFile(a / "skeletons/broken.skeleton.json", R"({"bones": [{"name": "root"}, {"name": "x", "parent": "nope"}]})");
    }

    // Builds and stages assets/ (or `dir`) into `out`.
    CatalogData stage(const std::string& dir = "assets", const std::string& out = "content") {
        CatalogBuildInput input{(root_ / dir).string(), (root_ / dir / "catalog/sources.json").string(), ""};
        auto catalog = buildCatalog(input);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a catalog.
        EXPECT_TRUE(catalog) << catalog.error();
        auto staged = stageContent(*catalog, input, (root_ / out).string());
        EXPECT_TRUE(staged) << staged.error();
        return *catalog;
    }

    // A folder name that was never staged gives a catalog with nothing to open. The cache folder
    // is the same for every catalog on this content.
    CatalogSettings settings(const std::string& content = "content") const {
        CatalogSettings s;
        s.contentDir = (root_ / content).string();
        s.cacheDir = (root_ / "cache").string();
        return s;
    }

private:
    fs::path root_;
};

// Runs main-thread completions until the operation is done (or 10 s pass).
inline bool pump(const CatalogOperation& op) {
    // A steady clock, so a change of the system time cannot stretch or cut the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!op.isDone() && std::chrono::steady_clock::now() < until) {
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Runs what is still queued, also when the operation was done on entry and the loop never ran.
    engine::MainThreadQueue::instance().drain();
    // False means the time ran out, so callers assert on it before they read a result.
    return op.isDone();
}

}  // namespace platform::testing_support
