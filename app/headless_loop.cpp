#include "app/headless_loop.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/lobby_script.h"
#include "app/match_script.h"
#include "app/start_request.h"
#include "battle/control/game_controller.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/headless/headless_render_device.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/font.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_png.h"
#include "online/match_config.h"
#include "startup/game_start.h"

namespace ardenfall {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames a finished battle runs on so that its result steps (settlement, the replay) land.
constexpr int kSettleFrames = 240;
// Without --frames a run that never reaches a battle's end stops here (an hour of play).
constexpr int kFrameBound = 60 * 60 * 60;

}  // namespace

int runHeadlessLoop(const LoopOptions& options, GameSettings& gameSettings) {
    engine::World world;
    world.makeCurrent();

    engine::Input input;
    world.addFrameHooks(&input);
    engine::Input::setCurrent(&input);
    engine::AudioSystem audio(std::make_unique<engine::HeadlessAudioDevice>());
    engine::AudioSystem::setCurrent(&audio);
    world.addFrameHooks(&audio);
    engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});

    engine::registerRenderComponents();
    engine::HeadlessRenderDevice device(options.width > 0 ? options.width : 1280,
                                        options.height > 0 ? options.height : 720);
    engine::BoxFont font;
    engine::RenderSystem renderSystem(world, device, font);
    // Nothing looks at the frames: the software rasteriser would cost most of each one.
    renderSystem.setDrawing(false);

    MatchScript script;
    int status = 0;
    if (auto opened = script.Open(options.script, options.hashLog); !opened) {
        std::fprintf(stderr, "ardenfall: %s\n", opened.error().c_str());
        status = 2;
    }
    LobbyScript lobbyScript;
    if (auto opened = lobbyScript.Open(options.lobbyScript); !status && !opened) {
        std::fprintf(stderr, "ardenfall: %s\n", opened.error().c_str());
        status = 2;
    }
    std::unique_ptr<GameSession> game;
    if (!status) status = BeginGame(options, gameSettings, world, game);

    const int bound = options.frames > 0 ? options.frames : kFrameBound;
    int settle = -1;
    bool resultShown = false;
    bool firstLogicFrameSaid = false;
    bool last = false;
    for (int frame = 1; !status && !last; ++frame) {
        last = frame >= bound;
        world.step(kFrame);
        if (const int refused = AfterFrame(options)) status = refused;
        script.AfterFrame();
        if (lobbyScript.active() && !lobbyScript.AfterFrame(world, nullptr)) last = true;
        if (lobbyScript.active() && !firstLogicFrameSaid && script.lastFrame() > 0) {
            firstLogicFrameSaid = true;
            std::printf("lobby script: first logic frame at %lld ms\n", SteadyMs());
            std::fflush(stdout);
        }
        // The catalog and the stores work on their own threads: give them a turn. Online, the
        // relay's frames and answers come in real time: a frame takes at least a millisecond,
        // so that the frame bound is not run down while waiting for them.
        if (options.online || lobbyScript.active()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else std::this_thread::yield();
        if (options.logicFrames > 0 && script.lastFrame() >= options.logicFrames) last = true;
        GameController* gc = GameController::Instance;
        const MatchManager& match = MatchManager::instance();
        // An online result settles a number of logic frames after the end, and those come
        // from the relay in real time: the countdown starts once it has settled.
        const bool settled = !match.isOnMatch || match.isFightBack || match.isRecord;
        if (lobbyScript.active()) {
            // The lobby script leads the run back to the lobby and ends it itself.
        } else if (options.frames == 0 && !resultShown && script.surrenderedAt() > 0) {
            // Given up: the other side has won, and this device is leaving the battle.
            resultShown = true;
            settle = kSettleFrames;
            std::printf("result: team %d won at logic frame %" PRId32 " hash %016" PRIx64 " (surrendered)\n",
                        -script.surrenderedTeam(), script.surrenderedAt(), script.lastHash());
            std::fflush(stdout);
        } else if (options.frames == 0 && gc && gc->HasEnded()) {
            if (!resultShown) {
                resultShown = true;
                const bool friendlyWon = gc->WinningTeam && gc->WinningTeam == gc->FriendlyTeam;
                std::printf("result: %s won at logic frame %" PRId32 " hash %016" PRIx64 "\n",
                            friendlyWon ? "team 1" : "team -1", script.lastFrame(), script.lastHash());
                std::fflush(stdout);
            } else if (settle < 0) {
                if (settled) settle = kSettleFrames;
            } else if (--settle == 0) {
                last = true;
            }
        } else if (settle > 0 && --settle == 0) {
            last = true;
        }
    }
    if (options.online || options.match) {
        // The sides as they stand, for a driver that checks whose units a command built.
        if (const GameController* gc = GameController::Instance; gc && gc->FriendlyTeam && gc->EnemyTeam) {
            const Team& left = *gc->FriendlyTeam;
            const Team& right = *gc->EnemyTeam;
            std::printf("sides: team 1 units %zu gold %d, team -1 units %zu gold %d\n", left.units.size(),
                        static_cast<int>(left.Gold()), right.units.size(), static_cast<int>(right.Gold()));
            std::fflush(stdout);
        }
    }
    if (!status && !options.screenshotPath.empty()) {
        // One more frame, drawn, for the picture.
        renderSystem.setDrawing(true);
        world.step(kFrame);
        const engine::Vec2 size = device.targetSize();
        engine::Image shot = device.readPixels({0, 0, int(size.x), int(size.y)});
        if (auto saved = engine::savePng(shot, options.screenshotPath); !saved) {
            std::fprintf(stderr, "ardenfall: %s\n", saved.error().c_str());
            status = 1;
        }
    }
    world.sendApplicationQuit();
    MatchConfig::instance().Shutdown();
    game.reset();
    engine::AudioSystem::setCurrent(nullptr);
    engine::Input::setCurrent(nullptr);
    world.removeFrameHooks(&audio);
    world.removeFrameHooks(&input);
    return status;
}

}  // namespace ardenfall
