#pragma once
// A new player's first session, as one scripted walk through the real game: the main menu,
// the mode panel, the difficulty choice of the first slot, the intro, the map with the flag
// on the first level, the tutorial battle step by step (the computer takes the player's side
// after the lesson, by the test-only setting, to bring the enemy statue down), the victory
// panel, the armory's two points, the shop and the map again, where the newest stretch marches
// and the flag rises on level 2. The walk runs over any game that can step frames, tap a widget
// and take a picture: the window and the headless driver run the same assertions.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/mines.h"
#include "battle/control/user_interface.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/toggle.h"
#include "frontend/campaign_map/map_trail.h"
#include "frontend/campaign_menu.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"

namespace ardenfall::new_player {

// What the walk needs of a running game.
struct Game {
    std::function<engine::World&()> world;
    // One frame of 1/60 s.
    std::function<void()> frame;
    // A player's tap on the widget's centre, and the frames it takes.
    std::function<void(const engine::ui::Widget&)> tap;
    // A picture of the screen under this name (nothing when the game draws none).
    std::function<void(const std::string&)> look;
};

class Walk {
public:
    explicit Walk(Game game) : g_(std::move(game)) {}

    // The walk's failures, in the order met; empty when the player got through.
    std::vector<std::string> failures;
    // The tutorial steps met, in order.
    std::vector<std::string> steps;

    std::string Active() { return g_.world().scenes().activeScene().name(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) g_.frame();
    }
    template <class Done>
    bool Until(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) g_.frame();
        return done();
    }
    // Frames until `scene` is active and has run a second; a busy machine loads slowly, so
    // the wait is also bounded by real time.
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A headless frame takes no time, and a load that outlasts ten seconds of frames is
        // given up: the frames wait for the loading as a player's screen would.
        for (int i = 0; Active() != scene && (i < 1800 || std::chrono::steady_clock::now() < deadline); ++i) {
            g_.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Frames(60);
        return Active() == scene;
    }
    // The shown widget at `path` in any canvas, or null.
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : g_.world().findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    bool Tap(const std::string& path) {
        engine::ui::Widget* w = Find(path);
        if (!w) return Fail("no shown " + path + " in " + Active());
        g_.tap(*w);
        Frames(20);
        return true;
    }
    bool Fail(const std::string& why) {
        std::string shown;
        for (auto* c : g_.world().findObjectsOfType<engine::ui::CanvasComponent>())
            for (const auto& w : c->canvas().children())
                if (w->activeInHierarchy()) shown += " " + c->gameObject().name() + "/" + w->name;
        failures.push_back(why + " (shown:" + shown + ")");
        return false;
    }

    // The whole path; false at the first step that did not come.
    bool Run() {
        if (!Reach("MainMenu")) return Fail("no main menu");
        g_.look("main_menu");
        if (!Tap("Panel/Play")) return false;
        Frames(30);
        g_.look("mode_panel");
        if (!Tap("Panel/Area/Campaign")) return false;
        if (!Reach("CampaignMenu")) return Fail("the campaign menu did not open");
        Frames(30);
        g_.look("difficulty_choice");
        if (!Tap("Difficulty0")) return false;
        if (!Reach("Intro")) return Fail("no intro after the difficulty");
        g_.look("intro");
        if (!Tap("SkipButton")) return false;
        if (!Reach("Map")) return Fail("the intro did not lead to the map");
        Frames(120);
        if (!MapTrail::instance || !MapTrail::instance->FlagShown()) return Fail("no flag on the map");
        g_.look("map_level1");
        flagLevelBefore = CampaignData::level();
        if (!Tap("PlayButtonBottomRight")) return false;
        if (!Until([] { return GameController::Instance && GameController::Instance->inited(); }, 3600))
            return Fail("the first battle did not load");
        if (!dynamic_cast<ardenfall::Tutorial*>(Level::Instance)) return Fail("the first battle is not the tutorial");
        Frames(60);
        if (!Fight()) return false;
        if (!PlayTheLesson()) return false;
        // The computer plays the player's side to the enemy statue's fall.
        if (!Until([] { return GameController::Instance && GameController::Instance->WinningTeam; }, 60 * 60 * 8))
            return Fail("the battle did not end");
        if (GameController::Instance->WinningTeam != GameController::Instance->FriendlyTeam)
            return Fail("the player's side lost");
        if (!Until([&] { return Find("Frame/Parchment/ContinueButton") != nullptr; }, 60 * 15))
            return Fail("no victory panel");
        Frames(60);
        g_.look("victory_panel");
        if (!Tap("Frame/Parchment/ContinueButton")) return false;
        // The units this win unlocked show first.
        for (int i = 0; i < 5 && Active() != "Armory"; ++i) {
            if (Find("Frame/Parchment/Continue")) {
                g_.look("unit_unlocked");
                Tap("Frame/Parchment/Continue");
            }
            Frames(60);
        }
        if (!Reach("Armory")) return Fail("the win did not lead to the armory but to " + Active() + (Find("Frame/Parchment/ContinueButton") ? " (the victory panel still shows)" : ""));
        g_.look("armory");
        // The two points of the first win, both on the miners' bag.
        for (int i = 0; i < 2; ++i) {
            if (!Tap("UpgradeRow/miner_bag")) return false;
            if (!Tap("UpgradeButton")) return false;
        }
        if (!Tap("Footer/ReadyButton")) return false;
        if (!Reach("Shop")) return Fail("the armory's ready did not lead to the shop");
        if (Find("Welcome/OK")) Tap("Welcome/OK");
        g_.look("shop");
        if (!Tap("Footer/ReadyButton")) return false;
        if (!Reach("Map")) return Fail("the shop's ready did not lead to the map");
        // The newest stretch marches; the flag rises on level 2.
        if (!Until([] { return MapTrail::instance && MapTrail::instance->arrivalsShown > 0; }, 60 * 20))
            return Fail("the flag did not arrive on the next level");
        Frames(60);
        g_.look("map_level2");
        return true;
    }

    // What the saved game holds afterwards.
    nlohmann::json Slot() const {
        auto* prefs = GamePrefs::store();
        return prefs ? nlohmann::json::parse(prefs->getString("campaign0", "{}"), nullptr, false) : nlohmann::json();
    }

    std::int32_t flagLevelBefore = 0;

private:
    bool Fight() {
        Hud* h = Hud::Instance;
        const auto* scroll = h && h->startOfGameScroll ? h->startOfGameScroll->getComponent<StartOfGameScroll>() : nullptr;
        const engine::ui::Widget* fight =
            scroll && scroll->title && scroll->title->parent() ? scroll->title->parent()->find("Fight") : nullptr;
        if (!fight) return Fail("the battle shows no Fight button");
        g_.tap(*fight);
        Frames(10);
        return GameController::Instance->HasStarted() || Fail("Fight did not start the battle");
    }

    ardenfall::Tutorial* Lesson() const { return dynamic_cast<ardenfall::Tutorial*>(Level::Instance); }
    std::string Step() const { return Lesson() ? Lesson()->StepName() : ""; }
    Team& Friendly() const { return *GameController::Instance->FriendlyTeam; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The player does what each step asks, and a picture is taken of each step's message.
    bool PlayTheLesson() {
        if (!Until([&] { return Step() != "Begin"; }, 60 * 5)) return Fail("the tutorial did not begin");
        for (int guard = 0; guard < 20; ++guard) {
            const std::string now = Step();
            steps.push_back(now);
            if (now == "Finish" || now == "Finish2") return true;
            Seconds(0.5f);
            g_.look("tutorial_" + now);
            Hud& h = *Hud::Instance;
            if (now == "BuildMiner") {
                Seconds(0.7f);
                g_.tap(*h.unitBuildButtons[0]->button);
            } else if (now == "SelectMiner") {
                for (Unit* u : Friendly().units)
                    if (u && u->type == UnitType::MINER) {
                        UserInterface::instance->UnitSelected(u);
                        break;
                    }
            } else if (now == "MineGold") {
                // The miner's three pickaxe hits at the mine, made directly.
                auto* miner = dynamic_cast<Miner*>(Lesson()->minerSelected.get());
                Mines* mines = GameController::Instance->Mines();
                if (!miner || !mines || mines->mines.empty()) return Fail("no miner at a mine");
                Mine* mine = mines->mines.front();
                miner->SetPosition(mine->GetMiningSpotForMiner(miner));
                miner->MineGold(mine);
                for (int i = 0; i < 3; ++i) miner->Mine();
            } else if (now == "DeselectMiner") {
                Seconds(0.7f);
                g_.tap(*h.deselectButton);
            } else if (now == "BuildTwoZazevovaro") {
                Seconds(0.7f);
                g_.tap(*h.unitBuildButtons[1]->button);
                Frames(4);
                g_.tap(*h.unitBuildButtons[1]->button);
            } else if (now == "Attack") {
                if (!Until([&] { return h.attackButton.toggle->interactable; }, 60 * 8))
                    return Fail("the attack toggle never opened");
                g_.tap(*h.attackButton.toggle);
            } else if (now == "SwipeToMoveScreenAndLookAtEnemyCastle") {
                Seconds(2.2f);
                GameController& gc = *GameController::Instance;
                gc.gameCamera->SetCameraPosition(gc.EnemyTeam->statue->transform().position().x, 1.0f);
            }
            if (!Until([&] { return Step() != now; }, 60 * 20)) return Fail("the tutorial stayed in " + now);
        }
        return Fail("the tutorial did not finish");
    }

    Game g_;
};

}  // namespace ardenfall::new_player
