#pragma once
// The whole campaign as one scripted run through the real game: each battle from its start to
// its win, then the victory panel, the armory, the shop and the map's play button to the next
// level, until the end-of-campaign screen. The computer plays the player's side
// (Level::computerPlaysBothSides, set by the run after the first win; the first lesson hands
// the side over with Tutorial::friendlyAiAfterFinish); where a level scripts a lesson the run does what a player
// does there: the skip button of the lessons that offer one, the archer lesson's build and
// selection, and the ambush's spell bar, gold rush, garrison and return to the field.
// The run works over any game that can step frames and tap a widget, headless or in the window.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/item_type.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/toggle.h"
#include "modes/campaign/ambush_level.h"
#include "modes/campaign/giant/giant_boss_level.h"
#include "modes/campaign/sunset_levels.h"
#include "modes/rodurivu_tutorial.h"
#include "modes/tutorial.h"
#include "progress/campaign_data.h"

namespace ardenfall::campaign_run {

struct Game {
    std::function<engine::World&()> world;
    // One frame.
    std::function<void()> frame;
    // A player's tap on the widget's centre, and the frames it takes.
    std::function<void(const engine::ui::Widget&)> tap;
    // A picture of the screen under this name (nothing when the game draws none).
    std::function<void(const std::string&)> look;
    // Seconds of game time in one frame.
    float frameSeconds = 1.0f / 60.0f;
};

// The kind a level template carries, by its class.
inline std::string KindOf(const Level* level) {
    if (!level) return "";
    if (dynamic_cast<const Tutorial*>(level)) return "Tutorial";
    if (dynamic_cast<const ZazevovaroLevelRodurivuTutorial*>(level)) return "ZazevovaroLevelRodurivuTutorial";
    if (dynamic_cast<const AmbushLevel*>(level)) return "AmbushLevel";
    if (dynamic_cast<const ZazevovaroCounterLevel*>(level)) return "ZazevovaroCounterLevel";
    if (dynamic_cast<const LastAmbushLevel*>(level)) return "LastAmbushLevel";
    return typeid(*level) == typeid(Level) ? "Level" : "other";
}

struct Played {
    std::int32_t level = 0;
    std::string kind;
    float gameSeconds = 0.0f;
    std::int32_t slotLevelAfter = 0;
    // A sunset level's own day when it was won (others: 0).
    float daySeconds = 0.0f;
    // The ambush steps met, in order (other kinds: empty).
    std::vector<std::string> steps;
};

class Run {
public:
    explicit Run(Game game) : g_(std::move(game)) {}

    std::vector<std::string> failures;
    std::vector<Played> played;
    // The levels lost (and played again), in order; the whole run may lose `maxLosses` times.
    std::vector<std::int32_t> lost;
    int maxLosses = 6;
    // Longest a battle may take before the run gives up on it (game seconds).
    float battleLimitSeconds = 20.0f * 60.0f;

    std::string Active() { return g_.world().scenes().activeScene().name(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) g_.frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / g_.frameSeconds + 0.5f)); }
    template <class Done>
    bool Until(Done done, float seconds) {
        const int frames = static_cast<int>(seconds / g_.frameSeconds + 0.5f);
        for (int i = 0; i < frames && !done(); ++i) g_.frame();
        return done();
    }
    // Frames until `done`: loads run beside the frames, so the wait is bounded by real time.
    template <class Done>
    bool Loaded(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; !done() && (i < 600 || std::chrono::steady_clock::now() < deadline); ++i) {
            g_.frame();
            if (i >= 600) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Frames until `scene` is active and has run a little; bounded by real time too, as loads
    // run beside the frames.
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; Active() != scene && (i < 600 || std::chrono::steady_clock::now() < deadline); ++i) {
            g_.frame();
            if (i >= 600) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(30);
        return Active() == scene;
    }
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : g_.world().findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    // The first shown widget of that name anywhere.
    engine::ui::Widget* FindNamed(const std::string& name) {
        std::function<engine::ui::Widget*(engine::ui::Widget&)> walk = [&](engine::ui::Widget& w) -> engine::ui::Widget* {
            if (!w.activeInHierarchy()) return nullptr;
            if (w.name == name) return &w;
            for (const auto& c : w.children())
                if (engine::ui::Widget* found = walk(*c)) return found;
            return nullptr;
        };
        for (auto* c : g_.world().findObjectsOfType<engine::ui::CanvasComponent>())
            for (const auto& w : c->canvas().children())
                if (engine::ui::Widget* found = walk(*w)) return found;
        return nullptr;
    }
    bool Tap(const std::string& path) {
        engine::ui::Widget* w = Find(path);
        if (!w) return Fail("no shown " + path + " in " + Active());
        g_.tap(*w);
        Frames(10);
        return true;
    }
    bool Fail(const std::string& why) {
        failures.push_back(why);
        return false;
    }

    // From a battle of the campaign that is loading to the end-of-campaign screen.
    bool ToTheEnd() {
        for (int guard = 0; guard < 30; ++guard) {
            if (!Battle()) return false;
            if (!AfterTheWin()) return false;
            if (Active() == "EndOfGame") {
                g_.look("end_of_game");
                return true;
            }
            // Past the last story level the map's choice goes to the next bonus battle not yet won.
            const bool storyWon = std::any_of(played.begin(), played.end(), [](const Played& p) {
                return p.level == CampaignData::CAMPAIGN_FINISHED_LEVEL;
            });
            if (storyWon)
                for (std::int32_t n = CampaignData::CAMPAIGN_FINISHED_LEVEL + 1; n <= CampaignData::NUM_LEVELS_TOTAL; ++n)
                    if (!CampaignData::bonusLevelsComplete().count(n) || !CampaignData::bonusLevelsComplete().at(n)) {
                        CampaignData::SetCampaignMapLevelSelected(n);
                        break;
                    }
            if (!Tap("PlayButtonBottomRight")) return false;
        }
        return Fail("the campaign did not end");
    }

    // One battle, from its loading to its win.
    bool Battle() {
        if (!Loaded([] { return GameController::Instance && GameController::Instance->inited(); }))
            return Fail("a battle did not load after " + std::to_string(played.size()) + " won");
        Played p;
        p.level = CampaignData::campaignMapLevelSelected;
        p.kind = KindOf(Level::Instance);
        Frames(30);
        if (!Fight()) return false;
        g_.look("level" + std::to_string(p.level) + "_start");
        GameController& gc = *GameController::Instance;
        const float begin = g_.world().time().time();
        bool lookedMidway = false;
        const int limit = static_cast<int>(battleLimitSeconds / g_.frameSeconds);
        // The giant's level ends in its closing scene's own victory rather than a side's win.
        auto giantDone = [] {
            const auto* giant = dynamic_cast<const GiantBossLevel*>(Level::Instance);
            return giant && giant->StepName() == "Finish";
        };
        for (int i = 0; i < limit && !gc.WinningTeam && !giantDone(); ++i) {
            g_.frame();
            if (i % 10 == 0) PlayTheLesson(p);
            // The giant's closing scene waits for the player's taps while its prompt shows.
            if (i % 10 == 5 && dynamic_cast<const GiantBossLevel*>(Level::Instance) && Hud::Instance &&
                Hud::Instance->tapPrompt && Hud::Instance->tapPrompt->activeInHierarchy())
                g_.tap(*Hud::Instance->tapPrompt);
            if (!lookedMidway && g_.world().time().time() - begin > 60.0f) {
                lookedMidway = true;
                g_.look("level" + std::to_string(p.level) + "_battle");
            }
        }
        p.gameSeconds = g_.world().time().time() - begin;
        if (const auto* a = dynamic_cast<const AmbushLevel*>(Level::Instance)) p.daySeconds = a->timeElapsed;
        if (const auto* s = dynamic_cast<const SunsetLevel*>(Level::Instance)) p.daySeconds = s->timeElapsed;
        const bool giantWon = giantDone();
        if (!gc.WinningTeam && !giantWon)
            return Fail("level " + std::to_string(p.level) + " (" + p.kind + ") did not end: " + Standing() +
                        (dynamic_cast<const GiantBossLevel*>(Level::Instance)
                             ? " at the giant's step " + static_cast<const GiantBossLevel*>(Level::Instance)->StepName()
                             : std::string()));
        if (!giantWon && gc.WinningTeam != gc.FriendlyTeam) {
            // A lost battle is played again from the defeat panel, as a player would.
            if (++losses_ > maxLosses)
                return Fail("level " + std::to_string(p.level) + " (" + p.kind + ") was lost too often");
            lost.push_back(p.level);
            if (!Until([&] { return FindNamed("RetryButton") != nullptr; }, 30.0f)) return Fail("no defeat panel");
            Frames(30);
            const GameController* old = &gc;
            g_.tap(*FindNamed("RetryButton"));
            if (!Loaded([old] { return GameController::Instance && GameController::Instance != old; }))
                return Fail("the retry did not load the battle again");
            return Battle();
        }
        played.push_back(p);
        // From the second battle on the computer takes the player's side from the start; the
        // first lesson hands it over itself (Tutorial::friendlyAiAfterFinish), once skipped.
        Level::computerPlaysBothSides = true;
        return true;
    }

    // The victory panel, the units unlocked, the armory and the shop, to the map (or the
    // campaign's end).
    bool AfterTheWin() {
        Played& p = played.back();
        // The campaign's last win leaves for its own screen instead of the victory panel.
        if (!Until([&] { return Find("Frame/Parchment/ContinueButton") != nullptr || Active() == "EndOfGame"; }, 30.0f) &&
            !Reach("EndOfGame"))
            return Fail("no victory panel after level " + std::to_string(p.level));
        p.slotLevelAfter = CampaignData::level();
        if (Active() == "EndOfGame") return true;
        Frames(30);
        if (Active() == "EndOfGame") return true;
        g_.look("level" + std::to_string(p.level) + "_won");
        // The archer's unlock sends the player from the armory through its lesson, once.
        const bool archerLesson = CampaignData::ShouldStartRodurivuLesson();
        if (!Tap("Frame/Parchment/ContinueButton")) return false;
        for (int i = 0; i < 5 && Active() != "Armory"; ++i) {
            if (Find("Frame/Parchment/Continue")) Tap("Frame/Parchment/Continue");
            Frames(30);
        }
        if (Active() == "EndOfGame") return true;
        if (archerLesson && !SkipTheArcherLesson()) return false;
        // A win that leaves no point to spend goes straight back to the map.
        if (!Loaded([&] { return Active() == "Armory" || Active() == "Map"; }))
            return Fail("level " + std::to_string(p.level) + "'s win led to " + Active());
        if (Active() == "Map") {
            Frames(60);
            return true;
        }
        Frames(30);
        SpendPoints();
        if (!Tap(CampaignData::upgradePoints() > 0 ? "Footer/MapButton" : "Footer/ReadyButton")) return false;
        if (!Reach("Shop")) return Fail("the armory's ready did not lead to the shop");
        if (Find("Welcome/OK")) Tap("Welcome/OK");
        if (!Tap("Footer/ReadyButton")) return false;
        if (!Reach("Map")) return Fail("the shop's ready did not lead to the map");
        Frames(60);
        return true;
    }

    // The lesson left through its own skip button's action, back to the armory.
    bool SkipTheArcherLesson() {
        if (!Until([&] { return Active() == "Game" && Hud::Instance && Hud::Instance->skipTutorialButton; }, 30.0f))
            return Fail("the archer's unlock led to no lesson but " + Active());
        Frames(3);
        std::function<engine::ui::Button*(engine::ui::Widget&)> firstButton =
            [&](engine::ui::Widget& w) -> engine::ui::Button* {
            if (auto* b = dynamic_cast<engine::ui::Button*>(&w); b && !b->onClick.empty()) return b;
            for (auto& child : w.children())
                if (engine::ui::Button* found = firstButton(*child)) return found;
            return nullptr;
        };
        engine::ui::Button* skip = firstButton(*Hud::Instance->skipTutorialButton);
        if (!skip) return Fail("the archer lesson has no skip button");
        // It shows only once the player has an archer in hand; the run's computer trains none.
        for (auto& f : std::vector(skip->onClick)) f();
        // The skipped lesson leaves a short battle, which the computer on the player's side
        // wins; its victory panel's continue leads back.
        Until([&] { return Active() == "Armory" || Find("Frame/Parchment/ContinueButton") != nullptr; }, 900.0f);
        for (int i = 0; i < 5 && Active() != "Armory"; ++i) {
            if (Find("Frame/Parchment/ContinueButton")) Tap("Frame/Parchment/ContinueButton");
            else if (Find("Frame/Parchment/Continue")) Tap("Frame/Parchment/Continue");
            Frames(30);
        }
        if (!Reach("Armory")) return Fail("the archer lesson's skip led to " + Active());
        return true;
    }

    // The armory's points, on the first rows that still take one (the pages turned as needed).
    void SpendPoints() {
        static const char* kRows[] = {"miner_bag",       "miner_pickaxe",   "zazevovaro_sword", "zazevovaro_speed",
                                      "rodurivu_arrow",  "raruzeze_spear",  "raruzeze_shield",  "raruzeze_helmet",
                                      "dorururu_stun",   "dorururu_summon", "giant_health",     "statue_health",
                                      "statue_income",   "castle_archer"};
        for (int page = 0; page < 4 && CampaignData::upgradePoints() > 0; ++page) {
            for (const char* row : kRows) {
                for (int tries = 0; tries < 3 && CampaignData::upgradePoints() > 0; ++tries) {
                    engine::ui::Widget* w = Find(std::string("UpgradeRow/") + row);
                    engine::ui::Widget* up = Find("UpgradeButton");
                    if (!w || !up) break;
                    const std::int32_t before = CampaignData::upgradePoints();
                    g_.tap(*w);
                    Frames(4);
                    g_.tap(*up);
                    Frames(4);
                    if (CampaignData::upgradePoints() == before) break;
                }
            }
            if (engine::ui::Widget* right = Find("Pages/RightButton")) g_.tap(*right);
            Frames(10);
        }
    }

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

    // Where a battle stands, for a failure's message.
    std::string Standing() const {
        const GameController* gc = GameController::Instance;
        if (!gc) return "no battle";
        std::string out;
        for (const Team* side : {gc->FriendlyTeam, gc->EnemyTeam}) {
            if (!side) continue;
            out += side == gc->FriendlyTeam ? "friendly" : " enemy";
            out += " statue " + std::to_string(side->statue ? side->statue->health : -1.0f) + ", soldiers " +
                   std::to_string(side->militaryPopulation) + ", units " + std::to_string(side->units.size()) +
                   ", gold " + std::to_string(side->gold) + ", stance " + std::to_string(static_cast<int>(side->stance));
        }
        if (auto* t = dynamic_cast<Tutorial*>(Level::Instance)) out += ", step " + t->StepName();
        if (auto* a = dynamic_cast<AmbushLevel*>(Level::Instance)) out += ", step " + a->StepName();
        if (auto* r = dynamic_cast<ZazevovaroLevelRodurivuTutorial*>(Level::Instance)) out += ", step " + r->StepName();
        return out;
    }

    bool Shown(const engine::ui::Widget* w) const { return w && w->activeInHierarchy(); }

    void TapIfShown(const engine::ui::Widget* w) {
        if (Shown(w)) g_.tap(*w);
    }

    // The skip button's own button, when the skip look shows.
    void TapSkip() {
        engine::ui::Widget* root = Hud::Instance ? Hud::Instance->skipTutorialButton : nullptr;
        if (!Shown(root)) return;
        engine::ui::Widget* button = root->find("Skip");
        g_.tap(button ? *button : *root);
    }

    // What the player does in a lesson's current step.
    void PlayTheLesson(Played& p) {
        Hud* hud = Hud::Instance;
        if (!hud) return;
        if (p.kind == "Tutorial") {
            TapSkip();
        } else if (auto* archers = dynamic_cast<ZazevovaroLevelRodurivuTutorial*>(Level::Instance)) {
            const std::string step = archers->StepName();
            if (step == "LetsBuildAnRodurivu") {
                // The archer's button: of the player's unit team, else the classic bar's third.
                engine::ui::Button* archer = nullptr;
                for (HudUnitButton* b : hud->teamUnitButtons)
                    if (b && b->unitType == UnitType::ARCHER && b->button && b->button->activeInHierarchy())
                        archer = b->button;
                if (!archer && hud->unitBuildButtons[2]) archer = hud->unitBuildButtons[2]->button;
                if (archer && archer->interactable) TapIfShown(archer);
            }
            else if (step == "SelectTheRodurivu" && archers->_rodurivu)
                UserInterface::instance->UnitSelected(archers->_rodurivu.get());
            else if (step == "WaitUntilEnemyIsKilled")
                TapSkip();
        } else if (auto* ambush = dynamic_cast<AmbushLevel*>(Level::Instance)) {
            PlayTheAmbush(*ambush, p);
        }
    }

    void PlayTheAmbush(AmbushLevel& ambush, Played& p) {
        const std::string step = ambush.StepName();
        if (p.steps.empty() || p.steps.back() != step) {
            p.steps.push_back(step);
            g_.look("ambush_" + step);
        }
        // The lesson is the player's to play; the computer takes the side again for the ambush.
        Team* friendly = GameController::Instance->FriendlyTeam;
        if (step != "Ambush" && ambush.friendlyAi) ambush.SetTeamAi(friendly, nullptr);
        if (step == "Ambush" && !ambush.friendlyAi) ambush.CreateTeamAi(friendly);
        Hud& hud = *Hud::Instance;
        HudInventory* bar = hud.inventory;
        if (step == "WhatIsTheInventory" && bar && bar->Canvas() && !bar->Toggle()) {
            if (auto* toggle = bar->Canvas()->canvas().find(bar->toggle); Shown(toggle)) g_.tap(*toggle);
        } else if (step == "CastMinerHustleToGiveYourWorkersATemproraryBoost" && bar) {
            if (InventoryCard* card = bar->CardOf(Item::MINER_GOLD_RUSH)) TapIfShown(card->button);
        } else if (step == "GarrisonYourTroops" && ambush.timeInState > 0.5f) {
            TapIfShown(hud.garrisonButton.toggle);
        } else if (step == "WaitForArchersToKillTheOpponents") {
            const Team& enemy = *GameController::Instance->EnemyTeam;
            if (enemy.militaryPopulation == 0 || ambush.timeInState > 20.0f) TapIfShown(hud.defendButton.toggle);
        }
    }

    Game g_;
    int losses_ = 0;
};

}  // namespace ardenfall::campaign_run
