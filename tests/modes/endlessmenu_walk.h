#pragma once
// A returning player's way through the endless nights' screens, as one scripted walk over the
// real game: the main menu, the mode panel, the intro of a first visit (no skip, seen at 3 s),
// the stormy menu with its first storm and a double tap, a new HARD run through the intro, a
// battle with the night's alerts and the kind's panel opening while the battle stands still,
// and the end screen. The window and the headless driver run the same assertions.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "frontend/play_menu.h"
#include "modes/endless/endless_alerts.h"
#include "modes/screens/endless/endless_ghouls_menu.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless_ghouls_controller.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"

namespace ardenfall::endless_walk {

struct Game {
    std::function<engine::World&()> world;
    std::function<void()> frame;  // one frame of 1/60 s
    std::function<void(const engine::ui::Widget&)> tap;
    std::function<void(const std::string&)> look;  // a picture under this name
};

// A player whose campaign opened every mode and who has entered one before.
inline void ReturningPlayer() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setString("campaign0", nlohmann::json{{"level", 12}}.dump());
    prefs->setInt(PlayMenu::kEntriesKey, 3);
    (void)prefs->save();
    CampaignData::Reset();
}

class Walk {
public:
    explicit Walk(Game game) : g_(std::move(game)) {}

    std::vector<std::string> failures;
    // What the walk saw on the way, for the callers' own checks.
    bool skipShownOnFirstViewing = true;
    int seenKeyAt3s = -1;
    int boltsAtFirstStorm = 0;
    bool doubleTapStormed = false;
    int difficultyOfNewRun = -1;
    float panelScaleEarly = -1, panelScaleLate = -1;
    float timeScaleWithPanel = -1;
    bool battleTimeStood = false;
    std::string endText;

    std::string Active() { return g_.world().scenes().activeScene().name(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) g_.frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    template <class Done>
    bool Until(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) g_.frame();
        return done();
    }
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; Active() != scene && (i < 1800 || std::chrono::steady_clock::now() < deadline); ++i) {
            g_.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Active() == scene;
    }
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : g_.world().findObjectsOfType<engine::ui::CanvasComponent>())
            if (c->enabled())
                if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    bool Tap(const std::string& path, int frames = 20) {
        engine::ui::Widget* w = Find(path);
        if (!w) {
            std::string seen;
            for (auto* c : g_.world().findObjectsOfType<engine::ui::CanvasComponent>(true))
                if (auto* any = c->canvas().find(path))
                    seen += " [" + c->gameObject().name() + (c->enabled() ? "" : " disabled") +
                            (c->gameObject().activeInHierarchy() ? "" : " inactive") + (any->active ? "" : " hidden") +
                            (any->activeInHierarchy() ? "" : " under a hidden parent") + "]";
            return Fail("no shown " + path + " in " + Active() + seen);
        }
        g_.tap(*w);
        Frames(frames);
        return true;
    }
    bool Fail(const std::string& why) {
        failures.push_back(why);
        return false;
    }
    template <class C>
    C* One() {
        engine::World& w = g_.world();
        auto all = w.template findObjectsOfType<C>();
        return all.empty() ? nullptr : all.front();
    }
    int Pref(const char* key) {
        auto* prefs = GamePrefs::store();
        return prefs ? prefs->getInt(key, 0) : -1;
    }

    bool Run() {
        if (!Reach("MainMenu")) return Fail("no main menu");
        Frames(30);
        if (!Tap("Panel/Play", 40)) return false;
        if (!Tap(PlayMenu::Widgets::endless)) return false;
        // A first visit: the intro, which marks itself seen at 3 s and offers no skip.
        if (!Reach(EndlessGhoulsIntro::kScene)) return Fail("the endless button did not open the intro");
        Seconds(1.5f);
        g_.look("intro");
        Seconds(2.0f);
        seenKeyAt3s = Pref(PlayMenu::kEndlessIntroSeenKey);
        skipShownOnFirstViewing = Find(EndlessGhoulsIntro::kSkipButton) != nullptr;
        // It plays out and starts the run: the first night.
        if (!Until([&] { return One<EndlessGhoulsIntro>() && One<EndlessGhoulsIntro>()->StartNewGameFlag; }, 60 * 12))
            return Fail("the intro did not start the run");
        if (!Reach("Game")) return Fail("the intro did not lead on to the first night");
        if (!Until([] { return GameController::Instance && GameController::Instance->inited(); }, 60 * 60))
            return Fail("the first night did not load");
        Frames(30);
        g_.look("night");
        // Into the night, then away from it (the start scroll holds the battle's time until Fight).
        if (!TapFight()) return Fail("the night has no fight button");
        Seconds(2.0f);
        // A returning visit from the mode panel opens the menu itself.
        MenuSceneChange::Load("MainMenu", false);
        if (!Reach("MainMenu")) return Fail("no way back to the main menu");
        Frames(30);
        if (!Tap("Panel/Play", 40)) return false;
        if (!Tap(PlayMenu::Widgets::endless)) return false;
        if (!Reach(EndlessGhoulsMenu::kScene)) return Fail("a returning visit did not open the menu");
        return Menu() && NewHardRun() && Alerts() && End();
    }

private:
    bool TapFight() {
        Hud* h = Hud::Instance;
        auto* scroll = h && h->startOfGameScroll ? h->startOfGameScroll->getComponent<StartOfGameScroll>() : nullptr;
        const engine::ui::Widget* fight =
            scroll && scroll->title && scroll->title->parent() ? scroll->title->parent()->find("Fight") : nullptr;
        if (!fight) return false;
        g_.tap(*fight);
        return true;
    }
    bool Menu() {
        EndlessGhoulsMenu* menu = One<EndlessGhoulsMenu>();
        if (!menu) return Fail("no menu");
        Seconds(0.5f);
        g_.look("menu");
        if (Find(EndlessGhoulsMenu::Widgets::continueButton)) return Fail("continue shows on day 0");
        if (!Until([&] { return menu->boltsStruck > 0; }, 60 * 4)) return Fail("no storm");
        boltsAtFirstStorm = menu->boltsStruck;
        Frames(4);
        g_.look("storm");
        // A double tap on the sky, well after the storm.
        Seconds(2.0f);
        menu->nextLightningStrike = 1e9f;
        const int before = menu->boltsStruck;
        engine::ui::Widget* sky = Find(EndlessGhoulsMenu::Widgets::background);
        if (!sky) return Fail("no sky to tap");
        g_.tap(*sky);
        Frames(6);
        g_.tap(*sky);
        Frames(3);
        doubleTapStormed = menu->boltsStruck > before;
        g_.look("double_tap");
        Seconds(1.0f);
        return true;
    }

    bool NewHardRun() {
        if (!Tap(EndlessGhoulsMenu::Widgets::newGame)) return false;
        g_.look("difficulty");
        if (!Tap(EndlessGhoulsMenu::Widgets::hard)) return false;
        if (!Reach(EndlessGhoulsIntro::kScene)) return Fail("a new run did not go through the intro");
        difficultyOfNewRun = static_cast<std::int32_t>(EndlessGhoulsData::GetDifficulty());
        Seconds(3.5f);
        if (!Find(EndlessGhoulsIntro::kSkipButton)) return Fail("no skip on a later viewing");
        g_.look("intro_skip");
        Tap(EndlessGhoulsIntro::kSkipButton, 5);
        if (difficultyOfNewRun != 1 || static_cast<std::int32_t>(EndlessGhoulsData::GetDifficulty()) != 1) return Fail("the run is not HARD");
        if (!Until([&] { return Active() == "Game"; }, 60 * 20)) return Fail("the skip led to no night");
        return true;
    }

    // A battle with the night's alerts in it: a riser comes up inside the player's army.
    bool Alerts() {
        if (Active() != "Game") {
            // A stand-in battle for the night the game does not have yet.
            if (!LevelLoader::SetLevelToLoad("OpenField", nullptr)) return Fail("no battle level");
            LoadingScreen::ReleaseSceneHandle();
            LoadingScreen::LoadLevelAsync("Game", true, 0.25f);
        }
        if (!Until([] { return GameController::Instance && GameController::Instance->inited(); }, 60 * 60))
            return Fail("the battle did not load");
        Frames(30);
        TapFight();
        Frames(30);
        // The night places and arms its alerts itself; another battle gets them armed as a night would.
        EndlessDeadAlertManager* alerts = One<EndlessDeadAlertManager>();
        if (!alerts) {
            alerts = EndlessDeadAlertManager::PlaceInBattle();
            if (!alerts) return Fail("the alerts could not be placed");
            alerts->Arm(true);
        }
        GameController* gc = GameController::Instance;
        if (!Level::Instance || !Level::Instance->RiserSpawn(gc->EnemyTeam, true, nullptr, false, 0))
            return Fail("no riser");
        if (!Until([&] { return Find("Alerts/Alert0") != nullptr; }, 60 * 3)) {
            std::string where = "wall " + std::to_string(gc->EnemyTeam->wall->transform().position().x);
            for (const Unit* u : gc->EnemyTeam->units)
                where += " " + std::string(to_string(u->type)) + "@" + std::to_string(u->transform().position().x);
            return Fail("no alert for the riser: " + where + " alerts " + std::to_string(alerts->alerts.size()) +
                        " invoking " + std::to_string(alerts->isInvoking()) + " active " +
                        std::to_string(alerts->gameObject().activeInHierarchy()));
        }
        Frames(20);
        g_.look("alert");
        if (!Tap("Alerts/Alert0", 0)) return false;
        EndlessGhoulsNewUnitMenu* panel = EndlessGhoulsNewUnitMenu::instance;
        if (!panel || !panel->shown()) return Fail("the alert opened no panel");
        const float battleTime = g_.world().time().time();
        timeScaleWithPanel = g_.world().time().timeScale();
        Frames(6);
        panelScaleEarly = panel->transform().localScale().x;
        g_.look("panel_opening");
        Frames(40);
        panelScaleLate = panel->transform().localScale().x;
        battleTimeStood = g_.world().time().time() == battleTime;
        g_.look("panel");
        if (!Tap("Panel/Close", 10)) return false;
        return true;
    }

    bool End() {
        EndlessGhoulsData::DaysSurvivedInLastRun = 5;
        MenuSceneChange::Load("EndOfGhouls", false);
        if (!Reach("EndOfGhouls")) return Fail("no end screen");
        Seconds(1.0f);
        if (auto* end = One<EndOfGhoulsMenu>(); end && end->endOfDeadText) endText = end->endOfDeadText->text;
        g_.look("end");
        if (!Tap("Panel/MainMenuButton")) return false;
        if (!Reach("MainMenu")) return Fail("the end screen did not lead to the main menu");
        return true;
    }

    Game g_;
};

}  // namespace ardenfall::endless_walk
