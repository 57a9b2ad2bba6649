#pragma once
// The first battle ("Level1") in the real game, headless, with a saved game of its own, and a
// player who does what each tutorial step asks: the build buttons, the deselect button and
// the stance toggles are pressed through the HUD; selecting the miner and the three pickaxe
// hits at the mine are the only moves made directly.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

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
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall::tutorial_test {

constexpr int kSecond = 60;  // frames

inline std::int32_t Alive(const Team& side, UnitType kind) {
    return static_cast<std::int32_t>(std::count_if(side.units.begin(), side.units.end(), [kind](const Unit* u) {
        return u && !u->IsDead() && u->type == kind;
    }));
}

// The steps in the order the player meets them.
inline const std::vector<std::string>& StepOrder() {
    static const std::vector<std::string> kOrder = {
        "Begin",         "BuildMiner", "SelectMiner", "MineGold", "DeselectMiner", "BuildTwoZazevovaro", "Attack",
        "SwipeToMoveScreenAndLookAtEnemyCastle", "KillTheStatue", "WaitToShowTipForBuildingUnits",
        "HideBolsterArmyMessage", "TipDefend", "HideDefend", "PrepareToFinish", "Finish", "Finish2"};
    return kOrder;
}

class TutorialRun {
public:
    // `seenBefore`: the saved game says the player has reached the statue step once;
    // `campaignLevel` above 0: a campaign slot (the second) stands at that level.
    explicit TutorialRun(bool seenBefore, int campaignLevel = 0)
        : database_(platform::PrefsDatabase::open(play.home.path() / "prefs.db")), prefs(database_) {
        if (seenBefore) prefs.setInt(Tutorial::kSeenKey, 1);
        if (campaignLevel > 0) prefs.setString("campaign1", R"({"level":)" + std::to_string(campaignLevel) + "}");
        (void)prefs.save();
    }
    ~TutorialRun() { GamePrefs::setStore(nullptr); }

    // Up to the scroll's Fight button, pressed; false with `error` set when the battle did
    // not get there.
    bool Start() {
        play.Start("Level1", play.home.path().string(), &prefs);
        if (!play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); }, 3000))
            return Fail("the battle did not load");
        if (!level()) return Fail("Level1 is not the tutorial kind");
        for (int i = 0; i < kSecond; ++i) play.Frame();
        Hud& h = hud();
        if (!h.startOfGameScroll || !h.startOfGameScroll->activeInHierarchy()) return Fail("no start scroll");
        const auto* scroll = h.startOfGameScroll->getComponent<StartOfGameScroll>();
        if (!scroll || !scroll->title || !scroll->title->parent()) return Fail("the scroll has no title");
        const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
        if (!fight) return Fail("the scroll has no Fight button");
        play.Clicked(*fight);
        if (!GameController::Instance->HasStarted()) return Fail("Fight did not start the battle");
        return true;
    }
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    std::string error;

    Tutorial* level() const { return dynamic_cast<Tutorial*>(Level::Instance); }
    Hud& hud() const { return *Hud::Instance; }
    Team& friendly() const { return *GameController::Instance->FriendlyTeam; }
    Team& enemy() const { return *GameController::Instance->EnemyTeam; }
    std::string step() const { return level() ? level()->StepName() : ""; }
    bool SkipShown() const { return hud().skipTutorialButton && hud().skipTutorialButton->activeInHierarchy(); }

    // Frames in `s` seconds of game time at the run's frame length.
    int FramesIn(float s) const { return static_cast<int>(s / play.frameSeconds + 0.5f); }
    bool RunUntilStep(const std::string& name, int seconds) {
        return play.RunUntil([&] { return step() == name; }, FramesIn(static_cast<float>(seconds)));
    }
    void Seconds(float s) {
        for (int i = 0; i < FramesIn(s); ++i) play.Frame();
    }

    // What the player does in the current step to move it on; false when the step did not
    // move on within its time.
    bool Advance() {
        const std::string now = step();
        Hud& h = hud();
        if (now == "BuildMiner") {
            Seconds(1.2f);
            play.Clicked(*h.unitBuildButtons[0]->button);
        } else if (now == "SelectMiner") {
            Seconds(0.5f);
            for (Unit* u : friendly().units)
                if (u && u->type == UnitType::MINER) {
                    UserInterface::instance->UnitSelected(u);
                    break;
                }
        } else if (now == "MineGold") {
            // Three pickaxe hits at the mine.
            auto* miner = dynamic_cast<Miner*>(level()->minerSelected.get());
            Mines* mines = GameController::Instance->Mines();
            if (!miner || !mines || mines->mines.empty()) return false;
            Mine* mine = mines->mines.front();
            miner->SetPosition(mine->GetMiningSpotForMiner(miner));
            miner->MineGold(mine);
            for (int i = 0; i < 3; ++i) miner->Mine();
            bagFullAfterThreeHits = miner->IsBagFull();
        } else if (now == "DeselectMiner") {
            Seconds(1.2f);
            play.Clicked(*h.deselectButton);
        } else if (now == "BuildTwoZazevovaro") {
            Seconds(1.2f);
            play.Clicked(*h.unitBuildButtons[1]->button);
            play.Clicked(*h.unitBuildButtons[1]->button);
        } else if (now == "Attack") {
            if (!play.RunUntil([&] { return h.attackButton.toggle->interactable; }, FramesIn(8.0f))) return false;
            play.Clicked(*h.attackButton.toggle);
        } else if (now == "SwipeToMoveScreenAndLookAtEnemyCastle") {
            Seconds(2.2f);
            // The player drags the view to the enemy's statue.
            GameController& gc = *GameController::Instance;
            gc.gameCamera->SetCameraPosition(gc.EnemyTeam->statue->transform().position().x, 1.0f);
        } else if (now == "WaitToShowTipForBuildingUnits") {
            friendly().unitsLost = std::max(friendly().unitsLost, 2);
        } else if (now == "TipDefend") {
            friendly().unitsLost = std::max(friendly().unitsLost, 4);
            if (!play.RunUntil([&] { return level()->tutorialMessage == "tutorial_defend_tip"; }, FramesIn(2.0f)))
                return false;
            play.Clicked(*h.defendButton.toggle);
        }
        return play.RunUntil([&] { return step() != now; }, FramesIn(20.0f));
    }

    // Runs the player's part until the step is current.
    bool PlayUntil(const std::string& name) {
        if (step() == "Begin" && !play.RunUntil([&] { return step() != "Begin"; }, FramesIn(5.0f))) return false;
        for (int i = 0; i < 20 && step() != name; ++i) {
            const std::string before = step();
            if (!Advance()) return Fail("the tutorial stayed in " + before);
            seen.push_back(before);
        }
        return step() == name;
    }

    // The skip look's own button, pressed through the interface when it shows, else the skip
    // action itself (what a skip from a hidden button would do).
    void Skip() {
        auto* button = hud().skipTutorialButton
                           ? dynamic_cast<engine::ui::Button*>(hud().skipTutorialButton->find("Skip"))
                           : nullptr;
        if (button && SkipShown()) play.Clicked(*button);
        else level()->SkipTutorial();
    }

    play_test::PlayedBattle play;

private:
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    platform::PreferencesStore prefs;
    std::vector<std::string> seen;
    bool bagFullAfterThreeHits = false;
};

}  // namespace ardenfall::tutorial_test
