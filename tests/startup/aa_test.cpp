// The asset loader over a real staged catalog: address conversion, the handle cache
// (one catalog load per address and kind, repeats complete at once, failures dropped and
// tried again) and the synchronous forms' switch.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/core/log.h"

#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::StartupContent;
using testing_support::StartupWorld;

struct PathCase {
    const char* path;
    const char* address;
};

class ConvertAssetPath : public testing::TestWithParam<PathCase> {};

TEST_P(ConvertAssetPath, TurnsResourcePathsIntoAddresses) {
    EXPECT_EQ(AA::ConvertAssetPath(GetParam().path), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ConvertAssetPath,
    testing::Values(PathCase{"HealthBarCanvas", "Assets/Resources_moved/HealthBarCanvas.template"},
                    PathCase{"effects/ItemRewardEffect", "Assets/Resources_moved/effects/ItemRewardEffect.template"},
                    PathCase{"Assets/InfoMessage.template", "Assets/InfoMessage.template"},
                    PathCase{"Assets/FadeOutIn", "Assets/FadeOutIn.template"},
                    PathCase{"music/EnteringTheStronghold.mp3", "Assets/Resources_moved/music/EnteringTheStronghold.mp3"},
                    PathCase{"v1.2/Thing", "Assets/Resources_moved/v1.2/Thing"}));

TEST(AAToString, JoinsKeysWithCommas) {
    EXPECT_EQ(AA::ToString({}), "");
    EXPECT_EQ(AA::ToString({"units1"}), "units1");
    EXPECT_EQ(AA::ToString({"a", "b"}), "a,b");
}

class HandleCache : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("assets");
        // The "units1" label holds the test's Archer only: the shipped unit templates build
        // or not depending on which kinds the process registered.
        for (const auto& file : std::filesystem::directory_iterator(content.root() / "assets/templates/units"))
            if (file.path().filename() != "Archer.template") std::filesystem::remove(file.path());
        content.stage("assets", "shipped");
        game = std::make_unique<StartupWorld>(content);
        platform::CatalogSettings s;
        s.contentDir = (content.root() / "shipped").string();
        catalog = std::make_unique<platform::AssetCatalog>(s);
        AA::Reset();
        AA::SetCatalog(catalog.get(), s.contentDir);
    }
    void TearDown() override {
        AA::Reset();
        AA::SetCatalog(nullptr);
        AA::SyncLoadType = 1;
    }
    StartupContent content;
    std::unique_ptr<StartupWorld> game;
    std::unique_ptr<platform::AssetCatalog> catalog;
};

constexpr const char* kArcher = "Assets/Resources_moved/units/Archer.template";

TEST_F(HandleCache, TwoLoadsBeforeCompletionShareOneCatalogLoadAndBothCallbacksRun) {
    int calls = 0;
    auto first = AA::LoadAssetAsync<engine::Object>(kArcher, [&](engine::Object* o) { calls += o != nullptr; });
    auto second = AA::LoadAssetAsync<engine::Object>(kArcher, [&](engine::Object* o) { calls += o != nullptr; });
    EXPECT_EQ(first, second);
    EXPECT_EQ(AA::caches().size(), 1u);
    ASSERT_TRUE(game->runUntil([&] { return first->isDone(); }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(catalog->referenceCount(kArcher), 1);
}

TEST_F(HandleCache, ACachedDoneLoadCompletesBeforeItReturns) {
    auto handle = AA::LoadAssetAsync<engine::Object>(kArcher);
    ASSERT_TRUE(game->runUntil([&] { return handle->isDone(); }));
    engine::Object* got = nullptr;
    AA::LoadAssetAsync<engine::Object>(kArcher, [&](engine::Object* o) { got = o; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "Archer");
    EXPECT_TRUE(got->isPrototype());
}

// A failed load is never handed out as a success: every request waiting on it hears
// onFailed, the handle is dropped, and the next request asks the catalog again, so a
// file that comes back (a download finishing, a content update) loads.
TEST_F(HandleCache, AFailedLoadCallsOnFailedIsDroppedAndTheNextRequestLoadsAgain) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    engine::logger("assets")->sinks().push_back(sink);
    auto errors = [&](const std::string& address) {
        int n = 0;
        for (const auto& line : sink->last_formatted()) n += line.find("Load " + address + " failed!") != std::string::npos;
        return n;
    };
    int failed = 0;
    std::vector<engine::Object*> completed;
    auto onComplete = [&](engine::Object* o) { completed.push_back(o); };
    auto onFailed = [&] { ++failed; };

    // The catalog knows the address but its file has gone.
    const auto* entry = catalog->data().find(kArcher);
    ASSERT_NE(entry, nullptr);
    const auto file = content.root() / "shipped" / entry->file;
    const auto kept = content.root() / "Archer.kept";
    std::filesystem::rename(file, kept);
    auto first = AA::LoadAssetAsync<engine::Object>(kArcher, onComplete, onFailed);
    auto waiting = AA::LoadAssetAsync<engine::Object>(kArcher, onComplete, onFailed);
    EXPECT_EQ(waiting, first);
    ASSERT_TRUE(game->runUntil([&] { return first->isDone(); }));
    EXPECT_FALSE(first->succeeded());
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(AA::caches().empty());
    EXPECT_EQ(errors(kArcher), 1);

    std::filesystem::rename(kept, file);
    auto again = AA::LoadAssetAsync<engine::Object>(kArcher, onComplete, onFailed);
    EXPECT_NE(again, first);
    ASSERT_TRUE(game->runUntil([&] { return again->isDone(); }));
    EXPECT_TRUE(again->succeeded());
    EXPECT_EQ(failed, 2);
    ASSERT_EQ(completed.size(), 1u);
    ASSERT_NE(completed[0], nullptr);
    EXPECT_EQ(completed[0]->name(), "Archer");

    // An address the catalog does not know fails each time it is asked for, and the
    // awaitable form then ends without calling its action.
    constexpr const char* kMissing = "Assets/Resources_moved/Missing.template";
    int actions = 0;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        auto handle = AA::LoadAssetAsync<engine::Object>(kMissing, onComplete, onFailed);
        ASSERT_TRUE(game->runUntil([&] { return handle->isDone(); }));
        auto wait = AA::LoadAssetWait<engine::Object>(kMissing, [&](engine::Object*) { ++actions; });
        ASSERT_TRUE(game->runUntil([&] { return wait.isDone(); }));
        EXPECT_EQ(failed, 2 + attempt);
        EXPECT_EQ(errors(kMissing), 2 * attempt);
    }
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(AA::caches().count(AssetCacheKey{AssetLoadKind::Single, kMissing}), 0u);
    engine::logger("assets")->sinks().pop_back();
}

// The persistent cache asks again for what failed to arrive, instead of answering null
// for the rest of the process.
TEST_F(HandleCache, TheAssetCacheRetriesTemplatesThatFailedToLoad) {
    auto hide = [&](const std::string& address) {
        const auto* entry = catalog->data().find(address);
        EXPECT_NE(entry, nullptr) << address;
        const auto file = content.root() / "shipped" / entry->file;
        const auto kept = content.root() / "hidden.kept";
        std::filesystem::rename(file, kept);
        return std::function<void()>([file, kept] { std::filesystem::rename(kept, file); });
    };
    // On request, asynchronously (the game's setting).
    auto restore = hide("Assets/Resources_moved/HealthBarCanvas.template");
    EXPECT_EQ(AssetCache::GetHealthBarCanvas(), nullptr);
    for (int i = 0; i < 20; ++i) game->frame();
    EXPECT_EQ(AssetCache::GetHealthBarCanvas(), nullptr);
    for (int i = 0; i < 20; ++i) game->frame();
    restore();
    EXPECT_EQ(AssetCache::GetHealthBarCanvas(), nullptr);  // this request starts the load
    engine::Object* canvas = nullptr;
    ASSERT_TRUE(game->runUntil([&] { return (canvas = AssetCache::GetHealthBarCanvas()) != nullptr; }, 200));
    EXPECT_EQ(canvas->name(), "HealthBarCanvas(Clone)");
    EXPECT_FALSE(canvas->isPrototype());

    // Synchronously, for the armory: a miss is not remembered.
    AA::SyncLoadType = 0;
    restore = hide(kArcher);
    EXPECT_EQ(AssetCache::GetUnitPrefabForArmory("Archer"), nullptr);
    restore();
    engine::Object* archer = AssetCache::GetUnitPrefabForArmory("Archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->name(), "Archer");
}

// A label and an address may share a text; their loads are different things and must not
// share a handle, in either order.
TEST_F(HandleCache, ALabelAndAnAddressOfOneNameNeverShareAHandle) {
    for (bool labelFirst : {true, false}) {
        AA::Reset();
        std::vector<engine::Object*> units;
        bool groupFailed = false, singleFailed = false, singleCompleted = false;
        auto loadGroup = [&] {
            return AA::LoadAssetsAsync<engine::Object>(
                "units1", [&](std::vector<engine::Object*> list) { units = list; }, [&] { groupFailed = true; });
        };
        auto loadSingle = [&] {
            return AA::LoadAssetAsync<engine::Object>(
                "units1", [&](engine::Object*) { singleCompleted = true; }, [&] { singleFailed = true; });
        };
        AssetHandlePtr group, single;
        if (labelFirst) {
            group = loadGroup();
            ASSERT_TRUE(game->runUntil([&] { return group->isDone(); }));
            single = loadSingle();
        } else {
            single = loadSingle();
            ASSERT_TRUE(game->runUntil([&] { return single->isDone(); }));
            group = loadGroup();
        }
        EXPECT_NE(group, single) << "label first: " << labelFirst;
        ASSERT_TRUE(game->runUntil([&] { return group->isDone() && single->isDone(); }));
        EXPECT_FALSE(groupFailed) << "label first: " << labelFirst;
        ASSERT_EQ(units.size(), 1u) << "label first: " << labelFirst;
        EXPECT_EQ(units[0]->name(), "Archer");
        // No asset has the address "units1".
        EXPECT_TRUE(singleFailed) << "label first: " << labelFirst;
        EXPECT_FALSE(singleCompleted) << "label first: " << labelFirst;
        EXPECT_EQ(AA::caches().count(AssetCacheKey{AssetLoadKind::Group, "units1"}), 1u);
        EXPECT_EQ(AA::caches().count(AssetCacheKey{AssetLoadKind::Single, "units1"}), 0u);
    }
}

// The cache holds one reference however often it is unloaded: a second unload must not
// take the reference of another holder of the same asset.
TEST_F(HandleCache, UnloadingTwiceReleasesOnceAndAnotherHolderKeepsItsAsset) {
    auto cached = AA::LoadAssetAsync<engine::Object>(kArcher);
    auto other = catalog->loadAsset(kArcher);
    ASSERT_TRUE(game->runUntil([&] { return cached->isDone() && other->isDone(); }));
    ASSERT_TRUE(other->succeeded());
    EXPECT_EQ(catalog->referenceCount(kArcher), 2);
    AA::UnLoadAsset(kArcher);
    AA::UnLoadAsset(kArcher);
    AA::UnLoadAssets(kArcher);  // no group load of that key: nothing to release
    EXPECT_EQ(catalog->referenceCount(kArcher), 1);
    EXPECT_NE(other->result(), nullptr);
    EXPECT_FALSE(other->isReleased());
    other->release();
    EXPECT_EQ(catalog->referenceCount(kArcher), 0);
}

TEST_F(HandleCache, UnloadForgetsTheAddressAndTheNextLoadStartsAfresh) {
    AA::UnLoadAsset("never/loaded");  // ignored
    auto handle = AA::LoadAssetAsync<engine::Object>(kArcher);
    ASSERT_TRUE(game->runUntil([&] { return handle->isDone(); }));
    AA::UnLoadAsset(kArcher);
    EXPECT_TRUE(AA::caches().empty());
    EXPECT_EQ(catalog->referenceCount(kArcher), 0);
    auto fresh = AA::LoadAssetAsync<engine::Object>(kArcher);
    EXPECT_NE(fresh, handle);
}

TEST_F(HandleCache, SynchronousFormsLoadOnlyWhenSyncLoadTypeIsZero) {
    EXPECT_EQ(AA::LoadAsset<engine::Object>(kArcher), nullptr);
    EXPECT_EQ(AA::loadAddress(kArcher, nullptr), nullptr);
    EXPECT_TRUE(AA::caches().empty());
    AA::SyncLoadType = 0;
    engine::Object* archer = AA::Resources::Load<engine::Object>("units/Archer");
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->name(), "Archer");
}

TEST_F(HandleCache, GroupLoadsAndComponentsOfTemplates) {
    std::vector<engine::Object*> units;
    auto task = AA::LoadAssetsWait<engine::Object>([&](std::vector<engine::Object*> list) { units = list; }, "units1");
    ASSERT_TRUE(game->runUntil([&] { return task.isDone(); }));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->name(), "Archer");
    // A label the catalog does not know fails, and is not kept.
    auto missing = AA::LoadAssetsAsync<engine::Object>("no-such-label");
    ASSERT_TRUE(game->runUntil([&] { return missing->isDone(); }));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(AA::caches().count(AssetCacheKey{AssetLoadKind::Group, "no-such-label"}), 0u);
}

}  // namespace
}  // namespace ardenfall
