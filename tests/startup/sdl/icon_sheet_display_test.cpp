// The interface icons through the SDL software renderer: every picture the shop data names,
// at the 64 px of a spell card and the 24 px of a reward in flight, on a sheet with each
// name under it. One reference picture; ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites it after a
// deliberate change of the art (tools/catalog_art/make_item_icons.py; look before committing).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/headless_driver.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/glyph_cache.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"
#include "startup/cache/icon_library.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

// Reads the picture names from the shop template, lays each out on a canvas as a large icon, a
// small icon and a label, waits until the icon library has settled, then renders one frame and
// compares it with the stored picture. A name's place in the list fixes its column and row, so
// adding or reordering entries in the shop data moves icons and changes the picture. The world and
// canvas live in an inner block that ends before the engine is reset and the catalog withdrawn.
std::vector<std::string> PictureNames() {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/ShopData.template");
    const nlohmann::json shop = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    // A template that cannot be opened or parsed gives an empty list, which the size check in the
    // test then reports.
    if (shop.is_discarded()) return names;
    // On a const value operator[] adds nothing and needs the key to exist, so the template must
    // keep these fields in its first component.
    const nlohmann::json& fields = shop["components"][0]["fields"];
    // An item is an object with its picture under "image", while a common sprite is the name
    // itself. Items come first, and that order fills the sheet.
    for (const auto& item : fields["items"]) names.push_back(item["image"].get<std::string>());
    for (const auto& sprite : fields["CommonSprites"]) names.push_back(sprite.get<std::string>());
    names.push_back("spellbook");  // the spell bar's toggle
    return names;
}

TEST(IconSheetOnScreen, EveryPictureOfTheShopDataAtCardAndFlightSize) {
    engine::WindowSettings s;
    s.softwareRenderer = true;
    s.hidden = true;
    auto window = engine::SdlWindow::open(s);
    ASSERT_TRUE(window) << window.error();
    auto font = engine::openDefaultFont();
    ASSERT_TRUE(font);
    // The reset comes before the catalog and the icon library are installed, so it cannot drop
    // either of them.
    engine::ResetAll();
    platform::CatalogSettings settings;
    settings.contentDir = ARDENFALL_CONTENT_DIR;
    platform::AssetCatalog catalog(settings);
    ASSERT_EQ(catalog.openError(), "") << "build the `content` target first";
    AA::SetCatalog(&catalog, settings.contentDir);
    IconLibrary::Install();
    {
        engine::World world;
        engine::HeadlessDriver driver{world};
        engine::RenderDevice& device = (*window)->device();
        engine::GlyphCache glyphs(device);
        engine::ui::Canvas canvas;
        // Reference and screen size are equal, so one layout unit is one pixel of the picture read
        // back below.
        canvas.referenceResolution = {1280, 720};
        canvas.setScreenSize({1280, 720});
        auto& back = canvas.add<engine::ui::Image>("Back");
        back.color = engine::Color::fromBytes(0x2a, 0x22, 0x38);
        back.rect = engine::ui::RectTransform::stretch();
        const std::vector<std::string> names = PictureNames();
        ASSERT_GT(names.size(), 20u);
        constexpr int kColumns = 9;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Nine columns 140 px apart, rows 170 px apart. Index 10 falls in column 1 of row 1,
            // at x = 210 and y = 480. Index 36 would open a fifth row at y = -30, outside the
            // canvas, so the grid holds 36 pictures.
            const float x = 70.0f + 140.0f * static_cast<float>(i % kColumns);
            const float y = 650.0f - 170.0f * static_cast<float>(i / kColumns);
            auto& big = canvas.add<engine::ui::Icon>(names[i]);
            big.icon = names[i];
            big.rect = engine::ui::RectTransform::fixed({0, 0}, {x - 20.0f, y - 20.0f}, {64, 64});
            auto& small = canvas.add<engine::ui::Icon>(names[i] + "Small");
            small.icon = names[i];
            small.rect = engine::ui::RectTransform::fixed({0, 0}, {x + 40.0f, y - 32.0f}, {24, 24});
            auto& label = canvas.add<engine::ui::Text>(names[i] + "Name");
            const auto slash = names[i].find('/');
            // The label drops everything up to the first slash, so "a/b" reads "b", and a name
            // without a slash is shown whole.
            label.text = slash == std::string::npos ? names[i] : names[i].substr(slash + 1);
            label.color = engine::Color::fromBytes(0xf6, 0xe6, 0xc0);
            label.style.size = 13;
            label.style.align = engine::TextAlign::Center;
            label.rect = engine::ui::RectTransform::fixed({0, 0}, {x, y - 70.0f}, {136, 20});
        }
        // The limit is in real time, so an icon that never arrives ends in the assertion after the
        // loop and not in a hang.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!IconLibrary::Settled() && std::chrono::steady_clock::now() < until) {
            IconLibrary::Find(names.front());
            // Each turn advances the engine by one frame of 0.1 s. The 2 ms pause after it is real
            // time and keeps the loop from spinning.
            driver.run(1, 0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop also ends on the time limit, and this tells the two endings apart before a
        // half-loaded sheet is compared.
        ASSERT_TRUE(IconLibrary::Settled());
        device.clear(engine::Color::black());
        canvas.render(device, *font, glyphs);
        testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}),
                                         std::string(ARDENFALL_SOURCE_DIR) + "/tests/startup/sdl/data/icon_sheet.png",
                                         "ardenfall_icon_sheet.png", 5);
    }
    engine::ResetAll();
    // The catalog is a local of this test, so the global pointer to it has to go before the
    // function returns.
    AA::SetCatalog(nullptr);
}

}  // namespace
}  // namespace ardenfall
