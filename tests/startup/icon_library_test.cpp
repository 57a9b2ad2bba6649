// The interface icons: every picture the shop data names (its items and its common rewards)
// has an icon in the shipped content, filling the unit box; an Icon widget draws nothing
// until its icon has arrived and then draws it; the game's start makes the library the
// source of every Icon.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/headless_driver.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"
#include "startup/cache/icon_library.h"
#include "startup/game_start.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

// The names the shop data gives its pictures (every item's "image" and the common sprites) and
// the pictures of the interface itself.
std::vector<std::string> PictureNames() {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/ShopData.template");
    const nlohmann::json shop = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (shop.is_discarded()) return names;
    const nlohmann::json& fields = shop["components"][0]["fields"];
    for (const auto& item : fields["items"]) names.push_back(item["image"].get<std::string>());
    for (const auto& sprite : fields["CommonSprites"]) names.push_back(sprite.get<std::string>());
    names.push_back("spellbook");  // the spell bar's toggle
    return names;
}

class ShippedIcons : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        platform::CatalogSettings settings;
        settings.contentDir = ARDENFALL_CONTENT_DIR;
        catalog = std::make_unique<platform::AssetCatalog>(settings);
        ASSERT_EQ(catalog->openError(), "") << "build the `content` target first";
        AA::SetCatalog(catalog.get(), settings.contentDir);
    }
    void TearDown() override {
        engine::ResetAll();
        AA::SetCatalog(nullptr);
    }
    // Frames until the fetch has ended (10 s at most).
    bool FramesUntilSettled() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!IconLibrary::Settled() && std::chrono::steady_clock::now() < until) {
            driver.run(1, 0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return IconLibrary::Settled();
    }

    std::unique_ptr<platform::AssetCatalog> catalog;
    engine::World world;
    engine::HeadlessDriver driver{world};
};

TEST_F(ShippedIcons, EveryPictureTheShopDataNamesHasAnIconThatFillsTheUnitBox) {
    const std::vector<std::string> names = PictureNames();
    ASSERT_GT(names.size(), 20u);
    EXPECT_EQ(IconLibrary::Find(names.front()), nullptr) << "the first ask starts the fetch; nobody waits";
    ASSERT_TRUE(FramesUntilSettled());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::ui::ShapeSprite* icon = IconLibrary::Find(name);
        ASSERT_NE(icon, nullptr);
        EXPECT_GT(icon->mesh.triangleCount(), 8) << "more than a plain square";
        const engine::Bounds b = icon->mesh.bounds();
        EXPECT_NEAR(std::max(b.max.x - b.min.x, b.max.y - b.min.y), 1.0f, 1e-4f);
        EXPECT_NEAR(b.min.x + b.max.x, 1.0f, 1e-3f);
        EXPECT_NEAR(b.min.y + b.max.y, 1.0f, 1e-3f);
    }
    EXPECT_EQ(IconLibrary::Find("spells/no_such_spell"), nullptr);
    // Tiles in the item's colour: two items never share a picture.
    EXPECT_NE(IconLibrary::Find("spells/heal")->mesh.vertices[6].color,
              IconLibrary::Find("spells/zazevovaro_rage")->mesh.vertices[6].color);
}

TEST_F(ShippedIcons, AnIconWidgetDrawsNothingUntilItsIconArrivesThenDrawsIt) {
    IconLibrary::Install();
    engine::ui::Canvas canvas;
    auto& icon = canvas.add<engine::ui::Icon>("Gem");
    icon.icon = "gems";
    icon.rect = engine::ui::RectTransform::fixed({0.5f, 0.5f}, {}, {40, 40});
    auto& unknown = canvas.add<engine::ui::Icon>("Unknown");
    unknown.icon = "no_such_icon";
    EXPECT_FALSE(icon.resolve()) << "not arrived yet";
    EXPECT_TRUE(icon.buildMesh().indices.empty());
    ASSERT_TRUE(FramesUntilSettled());
    ASSERT_TRUE(icon.resolve());
    EXPECT_EQ(icon.shape->name, "gems");
    canvas.layoutAll();
    const engine::Mesh drawn = icon.buildMesh();
    ASSERT_FALSE(drawn.indices.empty());
    const engine::Bounds b = drawn.bounds();
    EXPECT_NEAR(b.max.x - b.min.x, 40.0f, 0.5f) << "fitted to the widget";
    EXPECT_FALSE(unknown.resolve());
    // A new name is looked up again.
    icon.icon = "star";
    ASSERT_TRUE(icon.resolve());
    EXPECT_EQ(icon.shape->name, "star");
}

TEST(IconLibraryWiring, TheGamesStartMakesTheLibraryTheSourceOfEveryIcon) {
    engine::ResetAll();
    engine::ui::Icon::source = nullptr;
    testing_support::StartupContent content;
    content.writeAssets("src");
    content.stage("src", "shipped");
    {
        engine::World world;
        GameStartOptions options;
        options.contentDir = (content.root() / "shipped").string();
        options.cacheDir = (content.root() / "cache").string();
        options.dataDir = (content.root() / "data").string();
        auto session = startGame(world, options);
        ASSERT_TRUE(engine::ui::Icon::source);
        EXPECT_EQ(engine::ui::Icon::source("gems"), IconLibrary::Find("gems"));
        session.reset();
    }
    engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
