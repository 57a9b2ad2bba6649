#pragma once
// One start of the real game on a player's folder, headless, on the endless night level, up
// to the night's end: each Night is a new process as far as the saved data goes.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "modes/endless/endless_ghouls.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall::endless_test {

constexpr const char* kLevel = "endless/EndlessGhouls";

// One start of the game on the player's folder, up to the night's end.
struct Night {
    explicit Night(const std::filesystem::path& home)
        : database(platform::PrefsDatabase::open(home / "prefs.db")), prefs(database) {
        CampaignData::Reset();
        AchievementsData::Reset();
        play.Start(kLevel, home.string(), &prefs);
    }
    ~Night() {
        play.session.reset();
        CampaignData::Reset();
        AchievementsData::Reset();
        GamePrefs::setStore(nullptr);
    }
    bool Loaded() {
        return play.RunUntilLoaded(
            [] {
                auto* level = dynamic_cast<EndlessGhouls*>(Level::Instance);
                return GameController::Instance && GameController::Instance->inited() && level && level->loadStarted;
            },
            3000);
    }
    EndlessGhouls& level() const { return *dynamic_cast<EndlessGhouls*>(Level::Instance); }
    Team& friendly() const { return *GameController::Instance->FriendlyTeam; }
    // Until a side has won; false when the night ran past its time.
    bool PlayOut() {
        const int frames = static_cast<int>(230.0f / play.frameSeconds);
        return play.RunUntil([] { return GameController::Instance && GameController::Instance->WinningTeam; }, frames);
    }
    std::int32_t QueuedCost() const {
        std::int32_t cost = 0;
        for (const Team::UnitBuildQueue& q : friendly().buildQueue)
            if (const UnitLockData* conf = UnitLockData::GetUnitConfData(q.type)) cost += conf->buildMinenum;
        return cost;
    }
    bool Won() const { return GameController::Instance->WinningTeam == GameController::Instance->FriendlyTeam; }
    std::int32_t FriendlyUnits() const {
        return static_cast<std::int32_t>(std::count_if(friendly().units.begin(), friendly().units.end(), [](const Unit* u) {
            return u && !u->IsDead() && u->type != UnitType::STATUE;
        }));
    }

    play_test::PlayedBattle play;
    std::shared_ptr<platform::PrefsDatabase> database;
    platform::PreferencesStore prefs;
};


}  // namespace ardenfall::endless_test
