#pragma once
// The real game, headless, started on a data folder of its own and driven only through the
// engine's input script, frame by frame at the engine's fixed step. The scenes the battle
// asks for are written down.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/root/game_wiring.h"
#include "battle/ports/frontend_port.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/headless/headless_input_script.h"
#include "engine/headless/headless_render_device.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/ui/widget.h"
#include "frontend/main_menu.h"
#include "platform/prefs/preferences_store.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall::play_test {

constexpr float kFrame = 1.0f / 60.0f;

// The game's own answers, with the scenes asked for written down.
class ScenesAskedFor : public FrontendPort {
public:
    explicit ScenesAskedFor(FrontendPort& game) : game_(game) {}
    void LoadingResources(const std::string& details, const std::function<void()>& action,
                          const std::function<void()>& onFinished) override {
        game_.LoadingResources(details, action, onFinished);
    }
    void IncStep() override { game_.IncStep(); }
    void LoadScene(const std::string& sceneName) override {
        asked.push_back(sceneName);
        game_.LoadScene(sceneName);
    }
    void ShowLoadingOverlay() override { game_.ShowLoadingOverlay(); }
    void StartFadeOut() override { game_.StartFadeOut(); }
    void FadeIn() override { game_.FadeIn(); }
    void SetShopReadyRedirectsToArmory(bool value) override { game_.SetShopReadyRedirectsToArmory(value); }

    std::vector<std::string> asked;

private:
    FrontendPort& game_;
};

class PlayedBattle {
    static FrontendPort& GameFrontend() {
        InstallGamePorts();
        return Frontend();
    }

public:
    PlayedBattle() {
        device.setRasterize(false);  // only the layout and the pointer matter here
        engine::ResetAll();
        InstallGamePorts();
        world.makeCurrent();
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
    }
    ~PlayedBattle() {
        InstallFrontendPort(&game_);
        session.reset();
        MainMenu::levelOnStart.clear();
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }

    // Starts the game on `level` ("" for the main menu), on the data folder (this battle's
    // own when empty) and the preferences store (none: nothing is kept).
    void Start(const std::string& level, const std::string& dataDir = {}, platform::PreferencesStore* prefs = nullptr) {
        GameStartOptions options;
        options.dataDir = dataDir.empty() ? home.path().string() : dataDir;
        options.analyticsEnabled = false;
        options.prefs = prefs;
        MainMenu::levelOnStart = level;
        session = startGame(world, options);
        InstallFrontendPort(&scenes);
    }
    void Frame() {
        script.feed(input, frame);
        world.step(frameSeconds);
        ++frame;
    }
    template <class Done>
    bool RunUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Like RunUntil, for waits on the loading, which runs beside the frames: a busy machine
    // may need more than `maxFrames`, so it goes on, a frame every millisecond, for up to a
    // minute of real time.
    template <class Done>
    bool RunUntilLoaded(Done done, int maxFrames) {
        if (RunUntil(done, maxFrames)) return true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // A click on the widget's centre in `inFrames` frames.
    void Click(const engine::ui::Widget& widget, int inFrames = 1) {
        const engine::Vec2 at = widget.screenRect().center();
        script.click(frame + inFrames, at);
    }
    void Clicked(const engine::ui::Widget& widget) {
        Click(widget);
        for (int i = 0; i < 4; ++i) Frame();
    }

    engine::World world;
    engine::Input input;
    engine::PhysicsScene physics{world, engine::Vec2{0.0f, 0.0f}};
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    engine::RenderSystem render{world, device, font};
    engine::HeadlessInputScript script;
    platform_test::TempDir home;
    std::unique_ptr<GameSession> session;
    int frame = 0;
    // The length of a frame; the engine's fixed step runs the battle with the fewest passes.
    float frameSeconds = kFrame;

private:
    // The game's own port, whatever a test before left installed.
    FrontendPort& game_ = GameFrontend();

public:
    ScenesAskedFor scenes{game_};
};

}  // namespace ardenfall::play_test
