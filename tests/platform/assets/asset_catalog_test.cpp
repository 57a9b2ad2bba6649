/*
 * Checks the asset catalog from build step to loaded asset: addresses, labels and hashes,
 * asynchronous and blocking loads, reference counts, label queries and failures. Each fixture test
 * writes a small asset folder, stages it and opens a catalog on the result. Asynchronous loads
 * finish when the main-thread queue is drained, so tests call pump() before they look at a result,
 * except where a load must be done at once or wait for itself. The last tests open catalogs and
 * parse catalog JSON directly.
 */
#include "platform/catalog/asset_catalog.h"

#include <nlohmann/json.hpp>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/core/log.h"
#include "platform/catalog/content_hash.h"
#include "platform/skeleton/skeleton_data.h"
#include "tests/platform/assets/catalog_fixture.h"

namespace platform {
namespace {

using namespace testing_support;

// An address is the folder's prefix from the sources table plus the path below that folder, here
// templates/units.
constexpr const char* kZaz = "Assets/Resources_moved/units/Zazevovaro.template";
constexpr const char* kSpark = "Assets/Resources_moved/effects/Spark.template";

// The content has to be staged before the catalog is constructed, as the catalog opens the staged
// files. Tests that change sources or content afterwards do so against an already open catalog.
class AssetCatalogTest : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets();
        built = content.stage();
        catalog = std::make_unique<AssetCatalog>(content.settings());
        ASSERT_EQ(catalog->openError(), "");
    }
    // Declared first and so destroyed last: the temporary folder outlives the catalog that reads
    // from it.
    TempContent content;
    CatalogData built;
    std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(AssetCatalogTest, BuildStepWritesAddressesKindsLabelsHashesAndBundles) {
    // Level1 lies under both the templates and the templates/levels rows, and both would give it
    // this same address.
    const CatalogEntry* level = built.find("Assets/Resources_moved/levels/Level1.template");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->kind, AssetKind::Level);  // the more specific folder wins
    EXPECT_EQ(level->bundle, "levels");
    ASSERT_NE(built.find("Assets/_Scenes/Test.scene"), nullptr);
    ASSERT_NE(built.find("Assets/Resources_moved/HealthBarCanvas.template"), nullptr);
    const CatalogEntry* spark = built.find(kSpark);
    ASSERT_NE(spark, nullptr);
    // One label comes from the effects folder and two from the sources' labels table. They come
    // out merged and in alphabetical order, not in the order written.
    EXPECT_EQ(spark->labels, (std::vector<std::string>{"effects", "preload", "units1"}));
    // Hash and size are compared with the staged copy, the file a load reads, and not with the
    // source asset.
    const std::string bytes = readFile(content.root() / "content" / spark->file);
    EXPECT_EQ(spark->hash, contentHash(bytes));
    EXPECT_EQ(spark->size, static_cast<std::int64_t>(bytes.size()));
    // The version follows the content.
    const std::string before = built.version;
    writeFile(content.root() / "assets/templates/units/Archer.template", R"({"name": "Archer", "hp": 2})");
    EXPECT_NE(content.stage().version, before);
    // The written catalog reads back the same.
    auto reread = CatalogData::fromJson(built.toJson(), "catalog.json");
    // built still holds the first staging's data, so the second one above does not affect this
    // comparison.
    ASSERT_TRUE(reread) << reread.error();
    EXPECT_EQ(reread->version, built.version);
}

// Two loads of one address share a single asset but hold a reference each, and each handle gives
// back its own.
TEST_F(AssetCatalogTest, AsyncLoadCompletesOnTheMainThreadAndCountsReferences) {
    auto first = catalog->loadAsset(kZaz);
    auto second = catalog->loadAsset(kZaz);  // joins the running read
    // Even if the read has already finished, completion waits for the main thread to drain its
    // queue, which has not happened yet.
    EXPECT_FALSE(first->isDone());
    int completions = 0;
    first->onCompleted([&](CatalogOperation&) { ++completions; });
    second->onCompleted([&](CatalogOperation&) { ++completions; });
    ASSERT_TRUE(pump(*first));
    ASSERT_TRUE(pump(*second));
    EXPECT_EQ(completions, 2);
    ASSERT_TRUE(first->succeeded()) << first->error();
    // Pointer equality: both handles give the same loaded object, not two copies.
    EXPECT_EQ(first->result(), second->result());
    EXPECT_EQ((*first->result()->get<nlohmann::json>())["name"], "Zazevovaro");
    EXPECT_FLOAT_EQ(first->progress(), 1);
    EXPECT_EQ(catalog->referenceCount(kZaz), 2);

    // A load of a loaded asset is done before it returns.
    auto third = catalog->loadAsset(kZaz);
    EXPECT_TRUE(third->isDone());
    bool ranAtOnce = false;
    // Registering on a finished operation runs the callback inside onCompleted(), with no pump in
    // between.
    third->onCompleted([&](CatalogOperation&) { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
    EXPECT_EQ(catalog->referenceCount(kZaz), 3);

    first->release();
    first->release();  // twice counts once
    second->release();
    // Three references less first and second leaves 1. Had the repeated release counted, this
    // would be 0 while third still uses the asset.
    EXPECT_EQ(catalog->referenceCount(kZaz), 1);
    third->release();
    EXPECT_EQ(catalog->referenceCount(kZaz), 0);
    EXPECT_EQ(third->result(), nullptr);
}

// The read may be under way when its handle is released. The operation must still complete,
// without leaving a reference behind.
TEST_F(AssetCatalogTest, ReleaseBeforeCompletionLeavesNothingHeld) {
    auto load = catalog->loadAsset(kZaz);
    load->release();
    ASSERT_TRUE(pump(*load));
    EXPECT_EQ(catalog->referenceCount(kZaz), 0);
}

// loadAssetNow() and wait() must finish their own work: nothing here drains the main-thread queue
// for them.
TEST_F(AssetCatalogTest, BlockingFormsNeedNoFrameLoop) {
    auto asset = catalog->loadAssetNow("Assets/Skeletons/stick.skeleton.json");
    ASSERT_NE(asset, nullptr);
    auto skeleton = asset->get<SkeletonData>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NE(skeleton->findAnimation("Stand"), nullptr);
    EXPECT_EQ(asset->get<nlohmann::json>(), nullptr);  // typed access checks the type

    auto group = catalog->loadAssets("effects");
    group->wait();
    ASSERT_TRUE(group->succeeded()) << group->error();
    // Dust and Spark, the two files of the effects folder.
    EXPECT_EQ(group->result().size(), 2u);
}

TEST_F(AssetCatalogTest, LoadsAreAsyncOperationsForRoutinesAndTasks) {
    // Held through the base type that waiting code sees. An address the catalog does not list
    // fails inside loadAsset(), so it is done with no pump.
    std::shared_ptr<engine::AsyncOperation> op = catalog->loadAsset("Assets/Resources_moved/units/nobody.template");
    // Awaiting means polling isDone() each frame: a failed load is done as well.
    EXPECT_TRUE(op->isDone());
    auto real = catalog->loadAsset(kSpark);
    std::shared_ptr<engine::AsyncOperation> awaited = real;
    EXPECT_FALSE(awaited->isDone());
    ASSERT_TRUE(pump(*real));
    EXPECT_TRUE(awaited->isDone());
}

TEST_F(AssetCatalogTest, MissingAddressFailsWithNullAndLogsOnce) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    // The logger is shared by name across the process, so the sink added here is taken off again
    // at the end.
    engine::logger("catalog")->sinks().push_back(sink);
    const std::string missing = "Assets/Resources_moved/units/Ghost.template";
    auto a = catalog->loadAsset(missing);
    auto b = catalog->loadAsset(missing);
    ASSERT_TRUE(pump(*b));
    EXPECT_FALSE(a->succeeded());
    EXPECT_EQ(a->result(), nullptr);
    EXPECT_NE(a->error().find(missing), std::string::npos);
    int lines = 0;
    // Adds 1 for each captured line that names the address. Two failed loads must leave one line
    // between them.
    for (const auto& line : sink->last_formatted()) lines += line.find(missing) != std::string::npos;
    EXPECT_EQ(lines, 1);
    engine::logger("catalog")->sinks().pop_back();
}

TEST_F(AssetCatalogTest, CorruptSkeletonFailsNamingFileAndPathAndOthersStillLoad) {
    auto bad = catalog->loadAsset("Assets/Skeletons/broken.skeleton.json");
    ASSERT_TRUE(pump(*bad));
    EXPECT_FALSE(bad->succeeded());
    EXPECT_NE(bad->error().find("broken.skeleton.json"), std::string::npos) << bad->error();
    // Bone 1 of the broken rig names the parent "nope", which no bone bears. The error carries the
    // JSON path to that field as well as the file.
    EXPECT_NE(bad->error().find("/bones/1/parent"), std::string::npos) << bad->error();
    EXPECT_EQ(catalog->referenceCount("Assets/Skeletons/broken.skeleton.json"), 0);
    auto good = catalog->loadAsset("Assets/Skeletons/stick.skeleton.json");
    ASSERT_TRUE(pump(*good));
    EXPECT_TRUE(good->succeeded());
}

// One row of the table below: the keys, how their matches combine, and the names that should come
// back in sorted order.
struct MergeCase {
    const char* name;
    std::vector<std::string> keys;
    MergeMode mode;
    std::vector<std::string> expected;  // unit/effect names; empty = the load fails
};

class CatalogMerge : public AssetCatalogTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(CatalogMerge, KeySetsCombineByMode) {
    const MergeCase& c = GetParam();
    std::vector<std::string> seen;
    // The callback records names as assets arrive, to compare with the group's final result.
    auto group = catalog->loadAssets(c.keys, c.mode, [&](const Asset& a) { seen.push_back((*a.get<nlohmann::json>())["name"]); });
    ASSERT_TRUE(pump(*group));
    // A query that matches nothing is a failure, not a success with an empty list.
    if (c.expected.empty()) {
        EXPECT_FALSE(group->succeeded());
        EXPECT_TRUE(group->result().empty());
        return;
    }
    ASSERT_TRUE(group->succeeded()) << group->error();
    std::vector<std::string> names;
    for (const auto& asset : group->result()) names.push_back((*asset->get<nlohmann::json>())["name"]);
    // Both lists are sorted because the expected names are, so a row does not depend on load
    // order.
    std::sort(names.begin(), names.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(names, c.expected);
    EXPECT_EQ(seen, c.expected);  // the per-asset callback saw each once
}

// units1 names Archer, Miner and Zazevovaro by folder and Spark by its extra label; effects names
// Dust and Spark. Their union is therefore five assets with Spark once, and their intersection
// Spark alone. UseFirst skips "nothing", which matches no asset, and stops at effects without
// adding units1. A full address works as a key that names one asset.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogMerge,
    testing::Values(
        MergeCase{"UnionOfLabels", {"units1", "effects"}, MergeMode::Union, {"Archer", "Dust", "Miner", "Spark", "Zazevovaro"}},
        MergeCase{"Intersection", {"units1", "effects"}, MergeMode::Intersection, {"Spark"}},
        MergeCase{"UseFirstTakesTheFirstKeyThatNamesAnything", {"nothing", "effects", "units1"}, MergeMode::UseFirst, {"Dust", "Spark"}},
        MergeCase{"NoneIsUseFirst", {"units1", "effects"}, MergeMode::None, {"Archer", "Miner", "Spark", "Zazevovaro"}},
        MergeCase{"AddressAsKey", {"Assets/Resources_moved/HealthBarCanvas.template", "effects"}, MergeMode::Union,
                  {"Dust", "HealthBarCanvas", "Spark"}},
        MergeCase{"DuplicateKeysCountOnce", {"effects", "effects"}, MergeMode::Intersection, {"Dust", "Spark"}},
        MergeCase{"EmptyIntersectionFails", {"units1", "Assets/Resources_moved/levels/Level1.template"}, MergeMode::Intersection, {}},
        MergeCase{"UnknownKeyFails", {"nothing"}, MergeMode::Union, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The staged file is damaged after the catalog was opened, so the fault shows up on load. Spark is
// intact, but the failed group must give back its reference too.
TEST_F(AssetCatalogTest, GroupWithABrokenMemberFailsAndHoldsNothing) {
    writeFile(content.root() / "content/templates/effects/Dust.template", "{ not json");
    auto group = catalog->loadAssets({"effects"}, MergeMode::Union);
    ASSERT_TRUE(pump(*group));
    EXPECT_FALSE(group->succeeded());
    EXPECT_NE(group->error().find("Dust.template"), std::string::npos) << group->error();
    EXPECT_EQ(catalog->referenceCount(kSpark), 0);
}

TEST(AssetCatalogOpen, DamagedInstalledCatalogFallsBackToTheShippedOne) {
    TempContent content;
    content.writeAssets();
    CatalogData shipped = content.stage();
    // Well-formed JSON with a number where the address should be a string. It lies in the cache
    // folder, where an installed catalog takes precedence over the shipped one when it can be
    // read.
    writeFile(content.root() / "cache/catalog.json", R"({"id": "ardenfall", "entries": [{"address": 5}]})");
    AssetCatalog catalog(content.settings());
    EXPECT_EQ(catalog.openError(), "");
    EXPECT_EQ(catalog.data().version, shipped.version);
    // A missing shipped catalog is reported and every load fails.
    AssetCatalog empty(content.settings("nowhere"));
    EXPECT_NE(empty.openError().find("nowhere/catalog.json"), std::string::npos) << empty.openError();
    // Fails before loadAsset() returns, so no pump is needed.
    EXPECT_FALSE(empty.loadAsset(kZaz)->succeeded());
}

TEST(CatalogDataJson, RejectsUnsafeOrDamagedEntries) {
    const std::string hash(64, 'a');
    // Varies just the file path and the hash, so a refusal can be traced to the one that changed.
    auto entry = [&](const std::string& file, const std::string& h) {
        return R"({"id": "ardenfall", "entries": [{"address": "A", "file": ")" + file + R"(", "kind": "clip", "hash": ")" + h +
               R"(", "size": 1, "bundle": "b", "labels": []}]})";
    };
    // The accepted case comes first: it shows that the rest of the entry is valid, and that a
    // catalog may leave out its version.
    EXPECT_TRUE(CatalogData::fromJson(entry("sounds/a.wav", hash), "c"));
    // A parent step, an absolute path, a climb out from inside a folder, an empty segment and a
    // drive letter: paths must stay relative to the content folder.
    for (const char* file : {"../secret", "/etc/passwd", "sounds/../../x", "a//b", "C:/x"})
        EXPECT_FALSE(CatalogData::fromJson(entry(file, hash), "c")) << file;
    // Neither hexadecimal nor 64 characters long.
    EXPECT_FALSE(CatalogData::fromJson(entry("a.wav", "zz"), "c"));
    // A version that is present must match the entries, and "x" does not.
    auto tampered = CatalogData::fromJson(R"({"id": "ardenfall", "version": "x", "entries": []})", "c");
    ASSERT_FALSE(tampered);
    EXPECT_NE(tampered.error().find("/version"), std::string::npos);
}

}  // namespace
}  // namespace platform
