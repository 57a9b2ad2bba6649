// The loading scene through the SDL backend under a (virtual) display: its bar, label and
// title are on the screen while the scene runs, and gone once the main menu replaces it. At
// 1280 x 720 and 1920 x 1080 a first start shows a whole percentage and a line of text for
// the player, no raw counter (a picture of each in the temporary folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/reset_registry.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/image.h"
#include "startup/loginscene.h"
#include "tests/startup/startup_fixture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

bool isFill(engine::Color c) { return c.r > 0.75f && c.g > 0.58f && c.g < 0.75f && c.b < 0.35f; }
bool isTrack(engine::Color c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.2f; }

TEST(LoadingBarOnScreen, TheBarFillsWithTimeAndGoesWithTheLoadingScene) {
    engine::WindowSettings s;
    s.softwareRenderer = true;
    s.hidden = true;
    auto window = engine::SdlWindow::open(s);
    ASSERT_TRUE(window) << window.error();
    auto font = engine::openDefaultFont();
    ASSERT_TRUE(font);

    testing_support::StartupContent content;
    content.writeAssets("src");
    content.stage("src", "shipped");
    engine::ResetAll();
    {
        engine::World world;
        world.makeCurrent();
        engine::RenderSystem render(world, (*window)->device(), *font);
        GameStartOptions options;
        options.contentDir = (content.root() / "shipped").string();
        options.cacheDir = (content.root() / "cache").string();
        options.dataDir = (content.root() / "data").string();
        auto session = startGame(world, options);
        world.step(1.0f / 60);
        ASSERT_NE(loginscene::current, nullptr);
        loginscene::current->startLoaded = true;  // hold the scene while the bar fills
        for (int i = 0; i < 24; ++i) world.step(0.1f);  // 2.4 s of 4.8: half of 80 %
        EXPECT_NEAR(loginscene::current->ProcessBar->fillAmount, 0.4f, 0.03f);

        engine::RenderDevice& device = (*window)->device();
        const engine::Image shot = device.readPixels({0, 0, 1280, 720});
        const auto picture = (std::filesystem::temp_directory_path() / "ardenfall_loading_bar.png").string();
        ASSERT_TRUE(engine::savePng(shot, picture));
        // The bar spans 820 px about the centre, 14 % up from the bottom; the fill (inset
        // by 4 px) covers 40 % of it, the dark track the rest.
        const int y = 720 - int(720 * 0.14f);
        int fill = 0, track = 0;
        for (int x = 230; x < 1050; ++x) {
            fill += isFill(shot.colorAt(x, y + 8)) ? 1 : 0;
            track += isTrack(shot.colorAt(x, y + 8)) ? 1 : 0;
        }
        EXPECT_NEAR(fill, 812 * 0.4, 30) << "picture: " << picture;
        EXPECT_GT(track, 300) << "picture: " << picture;

        loginscene::current->startLoaded = false;  // let the main menu come
        for (int i = 0; i < 600 && world.scenes().activeScene().name() != "MainMenu"; ++i) world.step(1.0f / 60);
        ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
        world.step(1.0f / 60);
        const engine::Image menu = device.readPixels({0, 0, 1280, 720});
        int left = 0;
        for (int x = 230; x < 1050; ++x) left += isFill(menu.colorAt(x, y + 8)) ? 1 : 0;
        EXPECT_EQ(left, 0);
        for (int i = 0; i < 30; ++i) world.step(1.0f / 60);
        session.reset();
    }
    engine::ResetAll();
}

struct Size {
    int width;
    int height;
};

class LoadingLabelsOnScreen : public ::testing::TestWithParam<Size> {};

TEST_P(LoadingLabelsOnScreen, AFirstStartShowsAWholePercentageAndNoCounter) {
    const Size size = GetParam();
    engine::WindowSettings s;
    s.width = size.width;
    s.height = size.height;
    s.softwareRenderer = true;
    s.hidden = true;
    auto window = engine::SdlWindow::open(s);
    ASSERT_TRUE(window) << window.error();
    auto font = engine::openDefaultFont();
    ASSERT_TRUE(font);
    testing_support::StartupContent content;
    content.writeAssets("src");
    content.stage("src", "shipped");
    engine::ResetAll();
    {
        engine::World world;
        world.makeCurrent();
        engine::RenderSystem render(world, (*window)->device(), *font);
        GameStartOptions options;
        options.contentDir = (content.root() / "shipped").string();
        options.cacheDir = (content.root() / "cache").string();
        options.dataDir = (content.root() / "data").string();
        auto session = startGame(world, options);
        world.step(1.0f / 60);
        ASSERT_NE(loginscene::current, nullptr);
        loginscene::current->startLoaded = true;  // hold the scene while the bar fills
        // 0.3 s past a fill of 0.05: the label would read 5.000001% as a float's text.
        for (int i = 0; i < 18; ++i) world.step(1.0f / 60);
        loginscene& login = *loginscene::current;
        ASSERT_TRUE(login.ProcessText && login.TipText);
        EXPECT_EQ(login.ProcessText->text, loginscene::PercentText(login.ProcessBar->fillAmount));
        EXPECT_EQ(login.ProcessText->text.find('.'), std::string::npos) << login.ProcessText->text;
        ASSERT_TRUE(login.tipShown) << "a first start";
        EXPECT_FALSE(login.TipText->text.empty());
        EXPECT_EQ(login.TipText->text.find_first_of("0123456789"), std::string::npos) << login.TipText->text;
        world.step(1.0f / 60);
        const auto picture =
            (std::filesystem::temp_directory_path() / ("ardenfall_loading_" + std::to_string(size.width) + ".png")).string();
        ASSERT_TRUE(engine::savePng((*window)->device().readPixels({0, 0, size.width, size.height}), picture));
        session.reset();
    }
    engine::ResetAll();
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadingLabelsOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
