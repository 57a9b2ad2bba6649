/*
 * Opens the SDL window, builds one engine world around it with input, audio, physics and
 * rendering, and steps that world once a frame until something ends the run. Set-up is a chain of
 * locals whose order matters: the window is made first and so destroyed last, and the globals that
 * point at the locals are cleared by hand at the bottom. A request that is refused before the loop
 * skips the frames but still goes through the same shutdown. In each frame the world steps first,
 * then the request and the lobby script get their turn, and the picture is presented last.
 */
#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby_script.h"
#include "app/start_request.h"
#include "app/root/watching.h"
#include "app/root/window_size.h"
#include "battle/ai/roster_side_ai.h"
#include "battle/control/fight_back_match_level.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/fight_back_read.h"
#include "battle/core/match/game_mode_type.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/demo/demo_scene.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/input_bridge.h"
#include "frontend/main_menu.h"
#include "frontend/scene_change.h"
#include "online/match_config.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/cache/asset_cache.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"

namespace ardenfall {

// Exit codes: 1 when the window cannot open or the final screenshot cannot be saved, 2 when the
// lobby script cannot be opened, otherwise what BeginGame or AfterFrame handed back, or 0.
int runWindowLoop(const LoopOptions& options, GameSettings& gameSettings) {
    engine::WindowSettings settings;
    // Kept for the end of the run as well: RememberWindowSize gets the same requested size next to
    // the final one.
    const WindowSize given{options.width, options.height};
    const WindowSize start = StartWindowSize(given, &gameSettings.prefs());
    settings.width = start.width;
    settings.height = start.height;
    settings.fullScreen = options.fullScreen;
    settings.softwareRenderer = options.software;
    // A frame rate of 0 also turns vsync off, since waiting for the display would still cap the
    // rate.
    settings.vsync = options.fps != 0;
    auto opened = engine::SdlWindow::open(settings);
    if (!opened) {
        std::fprintf(stderr, "ardenfall: %s\n", opened.error().c_str());
        return 1;
    }
    engine::SdlWindow& window = **opened;

    engine::World world;
    world.makeCurrent();
    world.time().setTargetFrameRate(options.fps);

    // Input first among the frame hooks, so every component sees this frame's input.
    engine::Input input;
    world.addFrameHooks(&input);
    engine::Input::setCurrent(&input);
    engine::SdlInput sdlInput(input);
    window.addEventListener([&](const SDL_Event& e) { sdlInput.handle(e); });

    engine::AudioSystem audio(std::make_unique<engine::SdlAudioDevice>());
    engine::AudioSystem::setCurrent(&audio);
    // Added after the input hook, so the order of these two calls is the order in which the hooks
    // are registered.
    world.addFrameHooks(&audio);

    window.onFocus = [&](bool focused) {
        // A key let go while another window has the focus sends no release here, so everything
        // held is released now; otherwise it would stay down after the player returns.
        if (!focused) input.releaseAll();
        world.sendApplicationFocus(focused);
    };
    window.onPause = [&](bool paused) { world.sendApplicationPause(paused); };
    window.onQuit = [&] { world.sendApplicationQuit(); };

    // Offline battles step Box2D bodies; the field is seen from the side, so no gravity.
    engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});

    engine::registerRenderComponents();
    auto font = engine::openDefaultFont();
    engine::RenderSystem renderSystem(world, window.device(), *font);

    // The game's start-up: the loading scene, the catalog check and the main menu.
    std::unique_ptr<ardenfall::GameSession> game;
    // A --match or --replay that cannot be played ends the run before the first frame.
    int refused = 0;
    // Declared outside the branch because the data source below holds the catalog by reference and
    // is used during the frames.
    std::unique_ptr<platform::AssetCatalog> showcaseCatalog;
    std::shared_ptr<platform::SceneLoad> showcaseLoad;
    if (options.showcase) {
        platform::CatalogSettings catalogSettings;
        catalogSettings.contentDir = ARDENFALL_CONTENT_DIR;
        showcaseCatalog = std::make_unique<platform::AssetCatalog>(catalogSettings);
        platform::registerSkeletonComponents();
        platform::AssetCatalog& catalog = *showcaseCatalog;
        platform::SkeletonRenderer::setDataSource(
            [&catalog](std::string_view address) -> std::shared_ptr<const platform::SkeletonData> {
                auto asset = catalog.loadAssetNow(std::string(address));
                return asset ? asset->get<platform::SkeletonData>() : nullptr;
            });
        showcaseLoad = catalog.loadScene(world.scenes(), "Assets/_Scenes/FigureShowcase.scene",
                                         engine::LoadSceneMode::Single, true);
    } else {
        // A non-zero result keeps the loop from running a single frame and becomes the exit code.
        refused = BeginGame(options, gameSettings, world, game);
    }
    LobbyScript lobbyScript;
    // The script is opened even after a refusal, but its error is reported only when nothing was
    // refused before, so the first failure decides the exit code.
    if (auto opened = lobbyScript.Open(options.lobbyScript); !refused && !opened) {
        std::fprintf(stderr, "ardenfall: %s\n", opened.error().c_str());
        refused = 2;
    }
    // Reads the pixels of the frame just drawn, so it has to be called before present(); the loop
    // runs the script ahead of that call.
    const LobbyScript::Shooter shoot = [&window](const std::string& file) -> engine::Status {
        const engine::Vec2 size = window.device().targetSize();
        return engine::savePng(window.device().readPixels({0, 0, int(size.x), int(size.y)}), file);
    };

    // The demo scene stands in until the start-up flow puts a camera into the world.
    engine::DemoScene demo;
    engine::ui::InputBridge demoPointers;

    engine::FramePacer pacer(options.fps);
    // The first step has no measured frame behind it and takes 1/60 s; later steps use the time
    // the pacer returns.
    float dt = 1.0f / 60.0f;
    int status = 0;
    // Frames count from 1, so a limit of 1 stops after one full frame. The refusal is tested
    // first, which leaves the events unpolled on a refused run.
    for (int frame = 1; !refused && window.pollEvents(); ++frame) {
        int target = world.time().targetFrameRate();
        // The game may change its target rate while running. A negative target means no wish of
        // its own and falls back to the command line's rate.
        if (target != pacer.targetFrameRate()) pacer.setTargetFrameRate(target < 0 ? options.fps : target);
        world.step(dt);
        // Leaves before anything is presented, with the request's own code as the result.
        if (const int failed = AfterFrame(options)) {
            status = failed;
            break;
        }
        // A script that has finished ends the run with status 0, also before the present.
        if (lobbyScript.active() && !lobbyScript.AfterFrame(world, shoot)) break;
        // Checked every frame, so the demo gives way in the first frame that has a camera and
        // would return if the cameras went away.
        if (renderSystem.cameras().empty()) {
            demoPointers.feed(input, demo.events(), world.time().unscaledTime());
            demo.advance(dt);
            demo.render(window.device(), *font, renderSystem.glyphs());
        }
        bool last = options.frames > 0 && frame >= options.frames;
        // Taken before present(), as SDL does not promise what the back buffer holds afterwards. A
        // failed save sets the status, but the frame is still shown.
        if (last && !options.screenshotPath.empty()) {
            engine::Vec2 size = window.device().targetSize();
            engine::Image shot = window.device().readPixels({0, 0, int(size.x), int(size.y)});
            if (auto saved = engine::savePng(shot, options.screenshotPath); !saved) {
                std::fprintf(stderr, "ardenfall: %s\n", saved.error().c_str());
                status = 1;
            }
        }
        window.device().present();
        if (last) break;
        dt = pacer.endFrame();
    }
    // Reached on every way out of the loop, including the frame limit and a refused start, so
    // components hear of the quit while the world and its systems still exist.
    world.sendApplicationQuit();
    MatchConfig::instance().Shutdown();
    // The next start opens the window as the player leaves it.
    if (!window.fullScreen()) RememberWindowSize(gameSettings.prefs(), given, {window.width(), window.height()});
    // The data source refers to the showcase catalog, which dies when this function returns, so it
    // is unhooked first.
    if (showcaseCatalog) platform::SkeletonRenderer::setDataSource(nullptr);
    engine::AudioSystem::setCurrent(nullptr);
    engine::Input::setCurrent(nullptr);
    // The audio system and the input were declared after the world and are destroyed before it;
    // without these calls the world would be left holding pointers to dead hooks.
    world.removeFrameHooks(&audio);
    world.removeFrameHooks(&input);
    return refused ? refused : status;
}

}  // namespace ardenfall
