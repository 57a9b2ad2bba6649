// The content folder the build stages from assets/: the game's own addresses load, and the
// shapes whose extents the battlefield reads have the sizes play was tuned for.
#include <nlohmann/json.hpp>

#include "platform/catalog/asset_catalog.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_draw.h"
#include "tests/platform/assets/catalog_fixture.h"

namespace platform {
namespace {

using testing_support::pump;

// Opens the content folder made by the build and checks that what the game asks for is there and
// has the right form. Each test gets a fresh catalog from SetUp(), then loads either at once with
// loadAssetNow() or through a pumped load. The shape tests reuse the same fixture and measure the
// drawn vertices against a table of sizes.
class GameContent : public testing::Test {
protected:
    void SetUp() override {
        CatalogSettings settings;
        settings.contentDir = ARDENFALL_CONTENT_DIR;
        catalog = std::make_unique<AssetCatalog>(settings);
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use the
        // catalog without checking it again.
        ASSERT_EQ(catalog->openError(), "") << "build the `content` target first";
    }
    std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(GameContent, EveryFigureSkeletonLoadsByAddress) {
    for (const char* kind : {"zazevovaro", "archer", "raruzeze", "miner", "giant"}) {
        auto asset = catalog->loadAssetNow(std::string("Assets/Skeletons/") + kind + ".skeleton.json");
        ASSERT_NE(asset, nullptr) << kind;
        auto data = asset->get<SkeletonData>();
        ASSERT_NE(data, nullptr) << kind;
        EXPECT_NE(data->findAnimation("Run"), nullptr) << kind;
    }
}

TEST_F(GameContent, EveryAssetOfTheCatalogLoads) {
    // All loads are started before the first is waited for, and the handles are kept, so the whole
    // catalog is loaded side by side.
    std::vector<std::shared_ptr<AssetLoad>> loads;
    for (const CatalogEntry& entry : catalog->data().entries) loads.push_back(catalog->loadAsset(entry.address));
    for (auto& load : loads) {
        ASSERT_TRUE(pump(*load));
        EXPECT_TRUE(load->succeeded()) << load->error();
    }
}

TEST_F(GameContent, SoundBatchesAreLabelledAndInDownloadGroupsTheStartUpSkips) {
    auto preload = catalog->loadAssets("preload");
    ASSERT_TRUE(pump(*preload));
    ASSERT_TRUE(preload->succeeded()) << preload->error();
    EXPECT_FALSE(preload->result().empty());
    for (const CatalogEntry& entry : catalog->data().entries) {
        // Only sound clips are held to the two bundle names; other kinds may be in any bundle.
        if (entry.kind != AssetKind::Clip) continue;
        EXPECT_TRUE(entry.bundle.find("sounds_assets_assets") != std::string::npos ||
                    entry.bundle.find("music_assets_assets") != std::string::npos)
            << entry.address;
    }
}

// One shape with the limits on its drawn size, in world units and inclusive at both ends.
struct ShapeCase {
    const char* address;
    float minWidth, maxWidth, minHeight, maxHeight;
};

// Adds the parameter through WithParamInterface because GameContent already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class GameShapes : public GameContent, public testing::WithParamInterface<ShapeCase> {};

TEST_P(GameShapes, StandOnTheGroundWithTheirTunedExtent) {
    const ShapeCase& c = GetParam();
    auto asset = catalog->loadAssetNow(c.address);
    ASSERT_NE(asset, nullptr) << c.address;
    auto shape = asset->get<Attachment>();
    ASSERT_NE(shape, nullptr);
    SkeletonDrawList list;
    drawShape(*shape, 0, 0, 0, 1, 1, {}, list);
    // With no vertices the limits below would keep their starting values of 1e9 and -1e9 and the
    // sizes would mean nothing.
    ASSERT_FALSE(list.vertices.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : list.vertices) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(minY, 0, 0.01) << "stands on y = 0";
    // The sum is twice the centre, so the shape may be off by 0.025 at most. Edges at -0.9 and
    // 0.94 give 0.04 and pass, with a width of 1.84.
    EXPECT_NEAR(minX + maxX, 0, 0.05) << "centred on x = 0";
    EXPECT_GE(maxX - minX, c.minWidth);
    EXPECT_LE(maxX - minX, c.maxWidth);
    EXPECT_GE(maxY - minY, c.minHeight);
    EXPECT_LE(maxY - minY, c.maxHeight);
}

INSTANTIATE_TEST_SUITE_P(Table, GameShapes,
                         testing::Values(ShapeCase{"Assets/Shapes/Statue.shape.json", 1.7f, 1.9f, 3.6f, 3.8f},
                                         ShapeCase{"Assets/Shapes/Wall.shape.json", 0.75f, 0.85f, 2.35f, 2.5f},
                                         ShapeCase{"Assets/Shapes/GoldMine.shape.json", 1.9f, 2.1f, 1.0f, 1.1f}));

}  // namespace
}  // namespace platform
