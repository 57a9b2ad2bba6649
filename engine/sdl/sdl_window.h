#pragma once
// The game window on SDL2: resizable, high-DPI aware, F11 or the screen setting toggles
// fullscreen; keeps engine::Screen current and turns window events into focus, pause
// and quit notifications. Opening fails with a message when there is no display.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/sdl/sdl_render_device.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Ardenfall";
    // 0 x 0: as large as the display's usable area (the desktop less its panels).
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    // The software renderer gives the same pixels on every machine (screenshot tests).
    bool softwareRenderer = false;
    bool hidden = false;
};

class SdlWindow {
public:
    static Result<std::unique_ptr<SdlWindow>> open(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SdlRenderDevice& device() { return *device_; }
    SDL_Window* sdlWindow() const { return window_; }

    // Handles every pending event; returns false once the window was asked to close.
    bool pollEvents();
    bool quitRequested() const { return quit_; }

    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // The window's size in screen coordinates (what a player drags its frame to).
    int width() const;
    int height() const;
    void setSize(int width, int height);
    // The smallest size the window can be dragged to: below it the interface would not fit.
    static constexpr int kMinimumWidth = 640;
    static constexpr int kMinimumHeight = 360;
    void setNeverSleep(bool on);

    // Notifications for the engine core.
    std::function<void(bool focused)> onFocus;
    std::function<void(bool paused)> onPause;  // minimised / restored
    std::function<void()> onQuit;
    std::function<void(int width, int height)> onResize;
    // Every raw event after the window has looked at it (input reads keys, mouse, touches here).
    void addEventListener(std::function<void(const SDL_Event&)> listener) { listeners_.push_back(std::move(listener)); }

private:
    SdlWindow() = default;
    void refreshScreen();

    SDL_Window* window_ = nullptr;
    struct SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    bool quit_ = false;
    bool fullScreen_ = false;
    bool neverSleep_ = false;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
};

}  // namespace engine
