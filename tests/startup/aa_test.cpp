// The asset loader over a real staged catalog: address conversion, the handle cache
// (one catalog load per address, repeats complete at once, failures cached) and the
// synchronous forms' switch.
#include <gtest/gtest.h>

#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"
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

TEST_F(HandleCache, AFailedLoadStaysCachedAndHandsNullAtOnce) {
    int failed = 0;
    auto handle = AA::LoadAssetAsync<engine::Object>("Assets/Resources_moved/Missing.template", {}, [&] { ++failed; });
    ASSERT_TRUE(game->runUntil([&] { return handle->isDone(); }));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(handle->succeeded());
    bool called = false;
    engine::Object* got = reinterpret_cast<engine::Object*>(1);
    auto again = AA::LoadAssetAsync<engine::Object>("Assets/Resources_moved/Missing.template", [&](engine::Object* o) {
        called = true;
        got = o;
    }, [&] { ++failed; });
    EXPECT_EQ(again, handle);
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(failed, 1);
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
    // A label the catalog does not know fails once and stays failed.
    auto missing = AA::LoadAssetsAsync<engine::Object>("no-such-label");
    ASSERT_TRUE(game->runUntil([&] { return missing->isDone(); }));
    EXPECT_FALSE(missing->succeeded());
}

}  // namespace
}  // namespace ardenfall
