#pragma once
// The battle scene as a player reaches it, for the battle benchmarks: the game started in a
// fresh world over the build's staged content (the catalog, the start-up's asset cache, the
// main menu), then the named level handed to the level loader and the "Game" scene loaded
// from the catalog, stepped until its controller is ready. Headless unless a render device
// is given, then every frame also draws through it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/render_system.h"
#include "frontend/main_menu.h"
#include "startup/game_start.h"

namespace ardenfall::bench {

constexpr float kFrame = 1.0f / 60.0f;

class BattleScene {
public:
    // Without a device the world draws nothing (logic only).
    explicit BattleScene(engine::RenderDevice* device = nullptr, const engine::Font* font = nullptr) {
        engine::ResetAll();
        world_ = std::make_unique<engine::World>();
        world_->makeCurrent();
        world_->addFrameHooks(&input_);
        engine::Input::setCurrent(&input_);
        // Offline battles step Box2D bodies; the field is seen from the side, so no gravity.
        physics_ = std::make_unique<engine::PhysicsScene>(*world_, engine::Vec2{0.0f, 0.0f});
        if (device && font) render_ = std::make_unique<engine::RenderSystem>(*world_, *device, *font);
    }

    ~BattleScene() {
        session_.reset();
        MainMenu::levelOnStart.clear();
        engine::Input::setCurrent(nullptr);
        world_->removeFrameHooks(&input_);
        render_.reset();
        physics_.reset();
        world_.reset();
        engine::ResetAll();
    }

    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    engine::World& world() { return *world_; }
    engine::RenderSystem* render() { return render_.get(); }

    // The start-up up to the main menu (the asset cache filled on the way). False when the
    // content is not staged or the menu never came.
    bool StartToMainMenu(int maxFrames = 20000) {
        if (!std::filesystem::exists(std::filesystem::path(ARDENFALL_CONTENT_DIR) / "catalog.json")) {
            error_ = "no staged content at " + std::string(ARDENFALL_CONTENT_DIR) + " (build the content target)";
            return false;
        }
        GameStartOptions options;
        options.dataDir = (std::filesystem::temp_directory_path() / "ardenfall-bench-battle").string();
        options.analyticsEnabled = false;
        session_ = startGame(*world_, options);
        for (int i = 0; i < maxFrames; ++i) {
            if (world_->scenes().activeScene().name() == "MainMenu" && MainMenu::startInitDone) return true;
            world_->step(kFrame);
            std::this_thread::yield();  // the catalog reads on its own threads
        }
        error_ = "the start-up did not reach the main menu";
        return false;
    }

    // From the main menu: the level by name, the battle scene, until the controller is ready.
    bool PlayLevel(const std::string& name, int maxFrames = 2000) {
        MainMenu::levelOnStart = name;
        for (frames_ = 0; frames_ < maxFrames; ++frames_) {
            if (Ready()) {
                CloseStartScroll();
                return true;
            }
            world_->step(kFrame);
        }
        error_ = "the battle of " + name + " did not become ready";
        return false;
    }

    // The start-of-battle scroll closed as its button closes it: the battle starts.
    static void CloseStartScroll() {
        Hud* hud = Hud::Instance;
        if (!hud || !hud->startOfGameScroll) return;
        if (auto* scroll = hud->startOfGameScroll->getComponent<StartOfGameScroll>()) scroll->Close();
    }

    // The level the battle plays (its template's title), "" without one.
    static std::string LevelTitle() { return Level::Instance ? Level::Instance->title : std::string(); }

    // The battle scene is up and its controller set up (a controller of an earlier scene
    // does not count).
    bool Ready() const {
        return world_->scenes().activeScene().name() == "Game" && GameController::Instance &&
               GameController::Instance->inited();
    }

    // Tops each side up to `miners` miners (the level's own starting units count), once the
    // battle has started; they walk to the mines and dig under their own AI.
    bool StaffMines(int miners, int maxFrames = 600) {
        GameController* gc = GameController::Instance;
        for (int i = 0; i < maxFrames && gc && !gc->HasStarted(); ++i) world_->step(kFrame);
        if (!gc || !gc->HasStarted() || !gc->FriendlyTeam || !gc->EnemyTeam) {
            error_ = "the battle did not start";
            return false;
        }
        for (Team* side : {gc->FriendlyTeam, gc->EnemyTeam}) {
            int have = 0;
            for (const Unit* u : side->units)
                if (u && u->type == UnitType::MINER) ++have;
            for (; have < miners; ++have)
                if (!side->BuildUnit(UnitType::MINER, true, nullptr, nullptr, 1)) {
                    error_ = "a side could not build its miners";
                    return false;
                }
            // Both armies hold their ground: the level's enemy would otherwise march on a
            // side of miners and the field would empty.
            side->Defend(1, {}, true);
        }
        return true;
    }

    // The battle camera dragged across the field and back, one step per frame (a drag is a
    // normalised scroll position: 0 the left end, 1 the right end).
    // The plain field played from the main menu with `miners` miners a side at work.
    bool StartMinerBattle(int miners) { return StartToMainMenu() && PlayLevel("OpenField") && StaffMines(miners); }

    void DragCamera() {
        GameCamera* camera = GameCamera::Instance;
        if (!camera) return;
        constexpr int kSweep = 90;  // frames from one end to the other
        const int phase = drag_++ % (2 * kSweep);
        const float t = static_cast<float>(phase < kSweep ? phase : 2 * kSweep - phase) / kSweep;
        camera->MoveCamera({t, 0.0f});
    }

    int MinersOf(const Team* side) const {
        int n = 0;
        if (side)
            for (const Unit* u : side->units)
                if (u && u->type == UnitType::MINER) ++n;
        return n;
    }

    int framesToReady() const { return frames_; }
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<engine::World> world_;
    engine::Input input_;
    std::unique_ptr<engine::PhysicsScene> physics_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<GameSession> session_;
    std::string error_;
    int frames_ = 0;
    int drag_ = 0;
};

}  // namespace ardenfall::bench
