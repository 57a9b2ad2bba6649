// The game window's own size rules: asked for 0 x 0 it opens as large as the display's
// usable area; it cannot be made smaller than the interface fits; a new size reaches the
// engine's screen at once.
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/sdl/sdl_window.h"

namespace {

TEST(SdlWindowSize, OpensAtTheDisplaysUsableSizeAndKeepsAMinimum) {
    engine::WindowSettings s;
    s.width = 0;
    s.height = 0;
    s.softwareRenderer = true;
    s.hidden = true;
    auto window = engine::SdlWindow::open(s);
    ASSERT_TRUE(window) << window.error();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_EQ((*window)->width(), usable.w);
    EXPECT_EQ((*window)->height(), usable.h);

    (*window)->setSize(1000, 600);
    EXPECT_EQ((*window)->width(), 1000);
    EXPECT_EQ((*window)->height(), 600);
    EXPECT_EQ(engine::Screen::width(), 1000) << "the engine's screen follows";
    EXPECT_EQ(engine::Screen::height(), 600);
    (*window)->setSize(200, 100);
    EXPECT_EQ((*window)->width(), engine::SdlWindow::kMinimumWidth);
    EXPECT_EQ((*window)->height(), engine::SdlWindow::kMinimumHeight);
}

}  // namespace
