/*
 * Opens the game window with its renderer and render device, and keeps Screen in step with it.
 * Changes reach Screen through refreshScreen, after a resize, a fullscreen switch or a sleep
 * setting; requests made through Screen come back by the handler that open installs. pollEvents is
 * meant to run regularly: it deals with window events first and then passes each event on to the
 * listeners.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace engine {

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(const WindowSettings& settings) {
    // SDL blocks the screen saver by default once video starts, so the hint has to come before the
    // init call.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display available (") + SDL_GetError() + "); Ardenfall needs a desktop session");
    // Without a display SDL quietly falls back to its off-screen driver; only take that
    // when it was asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy the names match and the window opens; the same driver picked by
    // SDL itself is refused.
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display available (DISPLAY and WAYLAND_DISPLAY lead nowhere); Ardenfall needs a desktop session");
    }
    IMG_Init(IMG_INIT_PNG);
    // From here on an early return runs the destructor, which releases whatever has been created
    // so far.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // High DPI lets the renderer have more pixels than the window has units, which is why
    // refreshScreen works out a density.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    int width = settings.width, height = settings.height;
    if (width <= 0 || height <= 0) {
        // As large as the desktop leaves room for; 1280 x 720 where the display says nothing.
        SDL_Rect usable{0, 0, 1280, 720};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 720};
        width = usable.w;
        height = usable.h;
    }
    // Applies to sizes from the settings as well as from the desktop.
    width = std::max(width, kMinimumWidth);
    height = std::max(height, kMinimumHeight);
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  flags);
    if (!w->window_) return fail(std::string("could not open the game window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(w->window_, kMinimumWidth, kMinimumHeight);
    // A software renderer draws into the window's surface; left alone, SDL shows that surface
    // through an OpenGL texture each frame, which under a software GL costs more than the
    // plain X11 copy.
    if (settings.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 rflags = settings.softwareRenderer ? SDL_RENDERER_SOFTWARE
                                              : (SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    rflags |= SDL_RENDERER_TARGETTEXTURE;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    // Only a failed accelerated renderer gets a second try, and that one goes without vsync.
    if (!w->renderer_ && !settings.softwareRenderer) {
        logger("render")->warn("no accelerated renderer ({}); falling back to software", SDL_GetError());
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer_) return fail(std::string("could not create a renderer: ") + SDL_GetError());
    w->device_ = std::make_unique<SdlRenderDevice>(w->renderer_);
    if (settings.fullScreen) w->setFullScreen(true);
    w->refreshScreen();
    SdlWindow* self = w.get();
    // The handler holds a plain pointer to the window, which stays valid when the unique_ptr is
    // moved, and the destructor removes the handler. Only flags that differ from the window's own
    // are acted on.
    Screen::setRequestHandler([self](const Screen::State& s) {
        if (s.fullScreen != self->fullScreen_) self->setFullScreen(s.fullScreen);
        if (s.neverSleep != self->neverSleep_) self->setNeverSleep(s.neverSleep);
    });
    return w;
}

// The order matters: the handler goes first so no request reaches a dying window, then the device,
// whose textures belong to the renderer, then the renderer and the window.
SdlWindow::~SdlWindow() {
    Screen::setRequestHandler(nullptr);
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: quitting it unloads the X11
    // libraries, and what they keep would then show up as leaks in sanitizer runs.
}

void SdlWindow::refreshScreen() {
    Screen::State s;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    s.width = pw;
    s.height = ph;
    // 2560 pixels across a window 1280 units wide give 2. A width of 0 falls back to 1 rather than
    // dividing by zero.
    s.pixelDensity = ww > 0 ? float(pw) / float(ww) : 1.0f;
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    // 96 stands in when the display is unknown or reports nothing usable.
    s.dpi = (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) ? ddpi : 96.0f;
    s.fullScreen = fullScreen_;
    s.neverSleep = neverSleep_;
    Screen::update(s);
}

void SdlWindow::setFullScreen(bool on) {
    // fullScreen_ changes only after SDL accepts the switch, so a failure leaves the flag and
    // Screen as they were.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logger("render")->warn("fullscreen switch failed: {}", SDL_GetError());
        return;
    }
    fullScreen_ = on;
    refreshScreen();
}

int SdlWindow::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int SdlWindow::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

void SdlWindow::setSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(width, kMinimumWidth), std::max(height, kMinimumHeight));
    refreshScreen();
}

void SdlWindow::setNeverSleep(bool on) {
    // Set before refreshScreen, which publishes this flag.
    neverSleep_ = on;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    refreshScreen();
}

// Empties the whole queue, even after a quit event, and returns false once quit_ is set.
bool SdlWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            if (onQuit) onQuit();
            break;
        case SDL_KEYDOWN:
            // Ignoring repeats stops a held F11 from flipping back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullScreen(!fullScreen_);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: if (onFocus) onFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: if (onFocus) onFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: if (onPause) onPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: if (onPause) onPause(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Screen is updated first, so onResize gets the new size in pixels, not window
                // units.
                refreshScreen();
                if (onResize) onResize(Screen::width(), Screen::height());
                break;
            default: break;
            }
            break;
        default: break;
        }
        // Runs after the handling above, so listeners turning positions into pixels already see
        // the new Screen values.
        for (auto& l : listeners_) l(e);
    }
    return !quit_;
}

}  // namespace engine
