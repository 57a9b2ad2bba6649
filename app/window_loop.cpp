#include "app/window_loop.h"

#include <SDL.h>

#include <cstdio>

namespace engine {
class World;
}

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/core/world.h"
#include "engine/render/demo_scene.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/glyph_cache.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_window.h"

namespace ardenfall {

namespace {

// Mouse drives the interface as pointer -1 (origin bottom-left, as the UI expects).
void feedPointer(const SDL_Event& e, engine::DemoScene& scene, float seconds) {
    int h = engine::Screen::height();
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            scene.events().pointerMove(-1, {float(e.motion.x), float(h - e.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            scene.events().pointerDown(-1, {float(e.button.x), float(h - e.button.y)}, seconds);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            scene.events().pointerUp(-1, {float(e.button.x), float(h - e.button.y)}, seconds);
        break;
    default: break;
    }
}

}  // namespace

int runWindowLoop(const LoopOptions& options) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullScreen = options.fullScreen;
    settings.softwareRenderer = options.software;
    settings.vsync = options.fps == 0 ? false : true;
    auto opened = engine::SdlWindow::open(settings);
    if (!opened) {
        std::fprintf(stderr, "ardenfall: %s\n", opened.error().c_str());
        return 1;
    }
    engine::SdlWindow& window = **opened;
    // Mouse coordinates arrive in window points; on high-DPI screens scale them to pixels.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    engine::World world;
    world.makeCurrent();
    world.time().setTargetFrameRate(options.fps);
    window.onFocus = [&](bool focused) { world.sendApplicationFocus(focused); };
    window.onPause = [&](bool paused) { world.sendApplicationPause(paused); };
    window.onQuit = [&] { world.sendApplicationQuit(); };

    auto font = engine::openDefaultFont();
    engine::GlyphCache glyphs(window.device());
    engine::DemoScene scene;
    window.addEventListener([&](const SDL_Event& e) {
        SDL_Event scaled = e;
        float density = engine::Screen::pixelDensity();
        if (e.type == SDL_MOUSEMOTION) {
            scaled.motion.x = int(e.motion.x * density);
            scaled.motion.y = int(e.motion.y * density);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            scaled.button.x = int(e.button.x * density);
            scaled.button.y = int(e.button.y * density);
        }
        feedPointer(scaled, scene, world.time().unscaledTime());
    });

    engine::FramePacer pacer(options.fps);
    float dt = 1.0f / 60.0f;
    for (int frame = 1; window.pollEvents(); ++frame) {
        int target = world.time().targetFrameRate();
        if (target != pacer.targetFrameRate()) pacer.setTargetFrameRate(target < 0 ? options.fps : target);
        world.step(dt);
        scene.advance(dt);
        scene.render(window.device(), *font, glyphs);
        bool last = options.frames > 0 && frame >= options.frames;
        if (last && !options.screenshotPath.empty()) {
            engine::Vec2 size = window.device().targetSize();
            engine::Image shot = window.device().readPixels({0, 0, int(size.x), int(size.y)});
            if (auto saved = engine::savePng(shot, options.screenshotPath); !saved) {
                std::fprintf(stderr, "ardenfall: %s\n", saved.error().c_str());
                return 1;
            }
        }
        window.device().present();
        if (last) break;
        dt = pacer.endFrame();
    }
    world.sendApplicationQuit();
    return 0;
}

}  // namespace ardenfall
