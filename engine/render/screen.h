#pragma once
// What the game may ask of the screen: size, safe area, pixel density, fullscreen and
// whether the display may sleep. The window backend keeps the values current and carries
// out the requests; without a window (tests, servers) the defaults stand.
#include <functional>

#include "engine/render/vec2.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch of the display (96 when unknown).
    static float dpi();
    // Window pixels per layout point (2 on a high-DPI display).
    static float pixelDensity();
    // The part of the screen free of notches and rounded corners: the whole window on desktop.
    static Rect safeArea();
    static bool fullScreen();
    static void setFullScreen(bool on);
    static bool neverSleep();
    static void setNeverSleep(bool on);

    // --- for the backend ---
    struct State {
        int width = 1280;
        int height = 720;
        float dpi = 96.0f;
        float pixelDensity = 1.0f;
        bool fullScreen = false;
        bool neverSleep = false;
        // Pixels free of notches (bottom-left origin); an empty one means the whole window.
        Rect safeArea{};
    };
    static void update(const State& state);
    // Called when the game changes fullscreen or sleep; the backend applies it.
    static void setRequestHandler(std::function<void(const State&)> handler);
};

}  // namespace engine
