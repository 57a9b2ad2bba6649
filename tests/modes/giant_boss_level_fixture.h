#pragma once
// The giant boss level ("Level12") in the real game, headless, with a saved campaign slot of
// its own at the last level: the statue's break, the giant's arrival and the closing scene,
// with the player's presses made through the engine's input script.
#include <functional>
#include <memory>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "modes/campaign/giant/giant_boss_level.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall::giant_test {

constexpr int kSecond = 60;  // frames

// A campaign slot at the last level with every bonus level done: winning the giant finishes
// the campaign.
inline std::string LastLevelSlot() {
    return R"({"level":12,"finishedCampaignLevelSelected":12,"difficulty":0,"upgradePoints":0,)"
           R"("bonusLevelsComplete":{"13":true,"14":true,"15":true,"16":true,"17":true,"18":true}})";
}

class GiantRun {
public:
    GiantRun() : database_(platform::PrefsDatabase::open(play.home.path() / "prefs.db")), prefs(database_) {
        for (int slot = 0; slot < 3; ++slot) prefs.setString("campaign" + std::to_string(slot), LastLevelSlot());
        (void)prefs.save();
    }
    ~GiantRun() {
        Level::computerPlaysBothSides = false;
        GamePrefs::setStore(nullptr);
    }

    // Up to the scroll's Fight button, pressed; false with `error` set when the battle did
    // not get there.
    bool Start() {
        play.Start("Level12", play.home.path().string(), &prefs);
        if (!play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); }, 3000))
            return Fail("the battle did not load");
        if (!level()) return Fail("Level12 is not the giant boss level");
        for (int i = 0; i < kSecond; ++i) play.Frame();
        Hud& h = *Hud::Instance;
        if (h.startOfGameScroll && h.startOfGameScroll->activeInHierarchy()) {
            const auto* scroll = h.startOfGameScroll->getComponent<StartOfGameScroll>();
            if (!scroll || !scroll->title || !scroll->title->parent()) return Fail("the scroll has no title");
            const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
            if (!fight) return Fail("the scroll has no Fight button");
            play.Clicked(*fight);
        }
        if (!GameController::Instance->HasStarted()) return Fail("Fight did not start the battle");
        return true;
    }
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    GiantBossLevel* level() const { return dynamic_cast<GiantBossLevel*>(Level::Instance); }
    Team& friendly() const { return *GameController::Instance->FriendlyTeam; }
    Team& enemy() const { return *GameController::Instance->EnemyTeam; }
    std::string step() const { return level() ? level()->StepName() : ""; }
    float now() const { return play.world.time().time(); }
    float elapsed() const { return now() - level()->timeOfStateChange; }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * kSecond + 0.5f); ++i) play.Frame();
    }
    bool RunUntilStep(const std::string& name, int seconds) {
        return play.RunUntil([&] { return step() == name; }, seconds * kSecond);
    }

    // The statue's share of health set, one frame run.
    void StatueAt(float share) {
        Statue& s = *enemy().statue;
        s.health = share * s.MaxHealth();
        play.Frame();
    }

    // A giant as the statue's break leaves one, at once, and its death: up to the grab.
    bool ToTheLift() {
        GiantBossLevel& l = *level();
        l.hasSpawnedSuperGiant = true;
        l.SpawnGiant();
        if (!l.giant.get()) return Fail("no giant was made");
        play.Frame();
        l.giant->Kill(false, 1.0f, false, nullptr);
        if (!RunUntilStep("RunRaruzezeTowardsGiant", 10)) return Fail("no spear fighter came; step " + step());
        if (!RunUntilStep("WaitForAnimationToPlayOut", 30)) return Fail("the spear fighter never reached the giant");
        return true;
    }

    // A finger down on `frame` for `frames` frames (from now).
    void Press(int inFrames, int frames) {
        const engine::Vec2 at{640.0f, 360.0f};
        play.script.at(play.frame + inFrames, [at](engine::Input& in) { in.touchDown(7, at); });
        play.script.at(play.frame + inFrames + frames, [at](engine::Input& in) { in.touchUp(7, at); });
    }

    play_test::PlayedBattle play;
    std::string error;

private:
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    platform::PreferencesStore prefs;
};

}  // namespace ardenfall::giant_test
