#pragma once
// The game in a hidden window drawn by SDL's software renderer (the same pixels on every
// machine), for the battle's display tests: a fresh world with input, physics and the render
// system, the start-up over a temporary data folder, and the mouse a player moves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/widget.h"
#include "frontend/main_menu.h"
#include "platform/prefs/game_prefs.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace testing_support {

inline constexpr float kScreenFrame = 1.0f / 60.0f;
inline const std::string kScreenData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/battle/control/sdl/data/";

class BattleOnScreen {
public:
    // Opens the window (1280 x 720 unless told) and the font; the test asserts on `opened`
    // (with `error`).
    explicit BattleOnScreen(int width = 1280, int height = 720) {
        engine::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.softwareRenderer = true;
        settings.hidden = true;
        auto opening = engine::SdlWindow::open(settings);
        if (!opening) {
            error = opening.error();
            return;
        }
        window_ = std::move(*opening);
        font_ = engine::openDefaultFont();
        if (!font_) {
            error = "no font";
            return;
        }
        engine::ResetAll();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        world->addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        physics_ = std::make_unique<engine::PhysicsScene>(*world, engine::Vec2{0.0f, 0.0f});
        render_ = std::make_unique<engine::RenderSystem>(*world, device(), *font_);
        opened = true;
    }
    ~BattleOnScreen() {
        if (world) {
            session_.reset();
            ardenfall::MainMenu::levelOnStart.clear();
            engine::Input::setCurrent(nullptr);
            world->removeFrameHooks(&input);
            render_.reset();
            physics_.reset();
            world.reset();
        }
        engine::ResetAll();
        // The game's stores go last: the world's objects may still save as they go.
        if (gameSettings_ && ardenfall::GamePrefs::store() == &gameSettings_->prefs())
            ardenfall::GamePrefs::setStore(nullptr);
        gameSettings_.reset();
    }
    BattleOnScreen(const BattleOnScreen&) = delete;
    BattleOnScreen& operator=(const BattleOnScreen&) = delete;

    // The game's start-up, with the level the main menu opens at once ("" for none).
    void Start(const std::string& level = {}) {
        ardenfall::GameStartOptions options;
        options.dataDir = home_.path().string();
        ardenfall::MainMenu::levelOnStart = level;
        session_ = ardenfall::startGame(*world, options);
    }
    // The game's start-up as the app starts it: the settings put in force over the temporary
    // data folder (the preferences database among them), then the start with their options.
    // False (with `error`) when the settings are refused.
    bool StartAsThePlayer(const std::function<void(platform::Settings&)>& adjust = {}) {
        platform::Settings settings;
        settings.paths.dataDir = home_.path().string();
        settings.log.console = false;
        if (adjust) adjust(settings);
        auto applied = ardenfall::ApplySettings(settings);
        if (!applied) {
            error = applied.error();
            return false;
        }
        gameSettings_ = std::move(*applied);
        session_ = ardenfall::startGame(*world, gameSettings_->startOptions());
        return true;
    }
    // The settings StartAsThePlayer put in force (null before).
    ardenfall::GameSettings* gameSettings() { return gameSettings_.get(); }
    engine::RenderDevice& device() { return window_->device(); }
    engine::SdlWindow& window() { return *window_; }
    void Frames(int n, float dt = kScreenFrame) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
    // Steps without drawing: the stretches no picture is taken of.
    void Unseen(int n, float dt = kScreenFrame) {
        render_->setDrawing(false);
        Frames(n, dt);
        render_->setDrawing(true);
    }
    // A mouse click at the point (screen pixels, origin bottom left), a frame per step.
    void ClickAt(engine::Vec2 at) {
        input.mouseMoved({at.x, at.y});
        Frames(1);
        input.mouseButton(engine::MouseButton::Left, true);
        Frames(1);
        input.mouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    void Click(const engine::ui::Widget& widget) { ClickAt(widget.screenRect().center()); }
    // The game started on `level`, a frame at a time until its battle is ready; true once it is.
    bool StartBattle(const std::string& level) {
        Start(level);
        const auto ready = [] { return ardenfall::GameController::Instance && ardenfall::GameController::Instance->inited(); };
        for (int i = 0; i < 1200 && !ready(); ++i) Frames(1);
        return ready();
    }
    // The start-of-battle scroll's "Fight!" button, 545 px down the screen.
    void ClickFight() { ClickAt({640.0f, 720.0f - 545.0f}); }
    // The scroll's "Fight!" button found on the scroll itself, at any window size; false when
    // the battle shows no scroll.
    bool PressFight() {
        ardenfall::Hud* hud = ardenfall::Hud::Instance;
        auto* scroll = hud && hud->startOfGameScroll
                           ? hud->startOfGameScroll->getComponent<ardenfall::StartOfGameScroll>()
                           : nullptr;
        if (!scroll || !scroll->title || !scroll->title->parent()) return false;
        const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
        if (!fight) return false;
        Click(*fight);
        return true;
    }

    bool opened = false;
    std::string error;
    engine::Input input;
    std::unique_ptr<engine::World> world;

private:
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::Font> font_;
    platform_test::TempDir home_;
    std::unique_ptr<engine::PhysicsScene> physics_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<ardenfall::GameSession> session_;
    std::unique_ptr<ardenfall::GameSettings> gameSettings_;
};

}  // namespace testing_support
