#include "app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/root/game_wiring.h"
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
#include "online/levels/match_rules.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/cache/asset_cache.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"

namespace ardenfall {

namespace {

// What --watch plays when no level is named.
constexpr const char* kWatchLevel = "Level1";
// What --match plays: the match level of the normal rule set, or of the tower one.
constexpr const char* kNormalMatchLevel = "match/MatchNormalLevel";
constexpr const char* kTowerMatchLevel = "match/MatchLevel";
// What --watch --roster plays when no level is named.
constexpr const char* kRosterLevel = "RosterLevel";

std::optional<LevelMode> MatchModeOfLevel(const std::string& level) {
    if (level.empty() || level == kNormalMatchLevel) return LevelMode::NORMAL;
    if (level == kTowerMatchLevel) return LevelMode::TOWER;
    return std::nullopt;
}

// A record's text from a file (a replay kept or shared as a file); none when `path` names no
// file. Read no further than a record may be long: the reader refuses what is longer.
std::optional<std::string> RecordFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string text(FightBackLimits{}.maxTextBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// Reads the replay (a stored one by id or "latest", or a record file) and leaves it, its rule
// set and its level for the main menu to start.
engine::Status PrepareReplay(const std::string& id) {
    if (!FightBack::store) return engine::fail("no preferences store to read replays from");
    const std::optional<std::string> file = RecordFile(id);
    FightBackRead read = file ? ReadFightBack(*file) : ReadStoredFightBack(*FightBack::store, id);
    if (!read.record) return engine::fail(read.problem);
    const std::string level = FightBackMatchLevel::LevelFor(read.record->levelMode);
    if (level.empty())
        return engine::fail("replays of rule set " + std::to_string(read.record->levelMode) + " cannot be played yet");
    MatchConfig::instance().levelMode = static_cast<LevelMode>(read.record->levelMode);
    FightBackMatchLevel::fightBack = std::move(*read.record);
    MainMenu::levelOnStart = level;
    return {};
}

// Gives both sides of each battle that starts the roster plan, once the level made their AIs.
void InstallRosterSides() {
    Level* level = Level::Instance;
    GameController* gc = GameController::Instance;
    if (!level || !gc || !gc->FriendlyTeam || !gc->EnemyTeam || !level->friendlyAi || !level->enemyAi) return;
    if (dynamic_cast<roster::RosterSideAi*>(level->enemyAi)) return;
    const std::vector<const Unit*>* prefabs = AssetCache::UnitPrefabsList();
    if (!prefabs) return;
    // The fighting kinds are the unit templates the asset cache loaded, so a kind that gains
    // a template joins without a change here.
    std::vector<UnitType> kinds;
    for (const Unit* u : *prefabs)
        if (u) kinds.push_back(u->prefabType);
    const roster::Roster r = roster::RosterOf(kinds);
    const std::vector<UnitType>& fighters = r.fighters;
    if (fighters.empty()) return;
    // Both sides keep building while the watcher looks; they start half the roster apart, so
    // both ends of it are on the field early.
    roster::RosterPlan plan;
    plan.attackAt = 30.0f;
    plan.buildUntil = 1.0e9f;
    level->SetTeamAi(gc->FriendlyTeam, std::make_unique<roster::RosterSideAi>(gc->FriendlyTeam, fighters, plan));
    plan.firstFighter = fighters.size() / 2;
    level->SetTeamAi(gc->EnemyTeam, std::make_unique<roster::RosterSideAi>(gc->EnemyTeam, fighters, plan));
    engine::logger("battle")->info("watch: both sides build the roster of {} kinds", fighters.size());
}

}  // namespace

int runWindowLoop(const LoopOptions& options, GameSettings& gameSettings) {
    engine::WindowSettings settings;
    const WindowSize given{options.width, options.height};
    const WindowSize start = StartWindowSize(given, &gameSettings.prefs());
    settings.width = start.width;
    settings.height = start.height;
    settings.fullScreen = options.fullScreen;
    settings.softwareRenderer = options.software;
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
    world.addFrameHooks(&audio);

    window.onFocus = [&](bool focused) {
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
        ardenfall::InstallGameWiring();  // done by main already; a start is never half wired
        MainMenu::levelOnStart = options.level;
        sceneOnStart = options.scene;
        if (options.watch) {
            StartWatching(gameSettings);
            if (MainMenu::levelOnStart.empty()) MainMenu::levelOnStart = options.roster ? kRosterLevel : kWatchLevel;
        }
        // A match level named by --level is played as a loop-back match too.
        if (options.match || (!options.level.empty() && MatchModeOfLevel(options.level))) {
            // The battle controller plays the rule set's match level; --level picks the rule set.
            const std::optional<LevelMode> mode = MatchModeOfLevel(options.level);
            if (!mode) {
                std::fprintf(stderr, "ardenfall: --match plays %s or %s, not %s\n", kNormalMatchLevel, kTowerMatchLevel,
                             options.level.c_str());
                refused = 2;
            } else {
                MatchConfig::instance().levelMode = *mode;
                LoopBackMatch::requested = true;
                MainMenu::levelOnStart = options.level.empty() ? kNormalMatchLevel : options.level;
            }
        }
        if (!refused) game = ardenfall::startGame(world, gameSettings.startOptions());
        if (!refused && LoopBackMatch::requested) {
            // The rules a room's owner with this profile's fight count would choose.
            const MatchRules rules = MatchRulesFor(MatchConfig::instance().levelMode, MatchData::Instance().fightTimes);
            LoopBackMatch::rules = {rules.map, rules.shouldOpenTimeController, rules.timeControllerGold,
                                    rules.timeControllerTime};
        }
        if (!refused && !options.replay.empty()) {
            if (auto prepared = PrepareReplay(options.replay); !prepared) {
                std::fprintf(stderr, "ardenfall: --replay %s: %s\n", options.replay.c_str(), prepared.error().c_str());
                refused = 2;
            }
        }
    }

    // The demo scene stands in until the start-up flow puts a camera into the world.
    engine::DemoScene demo;
    engine::ui::InputBridge demoPointers;

    engine::FramePacer pacer(options.fps);
    float dt = 1.0f / 60.0f;
    int status = 0;
    for (int frame = 1; !refused && window.pollEvents(); ++frame) {
        int target = world.time().targetFrameRate();
        if (target != pacer.targetFrameRate()) pacer.setTargetFrameRate(target < 0 ? options.fps : target);
        world.step(dt);
        if (options.watch && options.roster) InstallRosterSides();
        if (renderSystem.cameras().empty()) {
            demoPointers.feed(input, demo.events(), world.time().unscaledTime());
            demo.advance(dt);
            demo.render(window.device(), *font, renderSystem.glyphs());
        }
        bool last = options.frames > 0 && frame >= options.frames;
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
    world.sendApplicationQuit();
    // The next start opens the window as the player leaves it.
    if (!window.fullScreen()) RememberWindowSize(gameSettings.prefs(), given, {window.width(), window.height()});
    if (showcaseCatalog) platform::SkeletonRenderer::setDataSource(nullptr);
    engine::AudioSystem::setCurrent(nullptr);
    engine::Input::setCurrent(nullptr);
    world.removeFrameHooks(&audio);
    world.removeFrameHooks(&input);
    return refused ? refused : status;
}

}  // namespace ardenfall
