#pragma once
// A tower level in the real game, headless, started the way the tower map starts it (the
// tower's save slot, the map level selected) on a saved game of its own.
#include <memory>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/ui/widget.h"
#include "modes/tower/center_tower_level.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall::tower_test {

constexpr int kMaxStartFrames = 3000;

class TowerRun {
public:
    // `computer`: the computer plays the player's side too.
    explicit TowerRun(bool computer = false)
        : database_(platform::PrefsDatabase::open(play.home.path() / "prefs.db")), prefs(database_) {
        Level::computerPlaysBothSides = computer;
        play.frameSeconds = play.world.time().fixedDeltaTime();
    }
    ~TowerRun() {
        Level::computerPlaysBothSides = false;
        GamePrefs::setStore(nullptr);
    }

    // Up to the battle set up (and, for a player, the scroll's Fight pressed); false with
    // `error` set when it did not get there.
    bool Start(int mapLevel) {
        play.Start("center tower/" + std::to_string(mapLevel), play.home.path().string(), &prefs);
        if (!play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                 kMaxStartFrames))
            return Fail("the battle did not load");
        if (!level()) return Fail("not a tower level");
        if (Level::computerPlaysBothSides) {
            if (!play.RunUntil([] { return GameController::Instance->HasStarted(); }, 600)) return Fail("no start");
        } else {
            for (int i = 0; i < 60; ++i) play.Frame();
            Hud& h = *Hud::Instance;
            const auto* scroll = h.startOfGameScroll ? h.startOfGameScroll->getComponent<StartOfGameScroll>() : nullptr;
            const engine::ui::Widget* fight =
                scroll && scroll->title && scroll->title->parent() ? scroll->title->parent()->find("Fight") : nullptr;
            if (!fight) return Fail("the scroll has no Fight button");
            play.Clicked(*fight);
        }
        if (!play.RunUntil([&] { return level()->LoadStarted; }, 300)) return Fail("the level's own start did not run");
        return true;
    }
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    CenterTowerLevel* level() const { return dynamic_cast<CenterTowerLevel*>(Level::Instance); }
    GameController& game() const { return *GameController::Instance; }
    Team& friendly() const { return *game().FriendlyTeam; }
    Team& enemy() const { return *game().EnemyTeam; }
    std::string state() const { return level() ? level()->StateName() : ""; }
    int FramesIn(float s) const { return static_cast<int>(s / play.frameSeconds + 0.5f); }
    void Seconds(float s) {
        for (int i = 0; i < FramesIn(s); ++i) play.Frame();
    }
    template <class Done>
    bool RunFor(float seconds, Done done) {
        return play.RunUntil(done, FramesIn(seconds));
    }

    play_test::PlayedBattle play;
    std::string error;

private:
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    platform::PreferencesStore prefs;
};

}  // namespace ardenfall::tower_test
