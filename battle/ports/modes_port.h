#pragma once
// What battle code asks of the game modes around a battle: the saga missions, the tournament,
// the endless nights and the tower map. The modes install their answers; until then, and
// after InstallModesPort(nullptr), no mode has any state: no missions, no tournament, no run.
#include <cstdint>

#include "battle/core/level/game_rules.h"

namespace ardenfall {

class ModesPort {
public:
    ModesPort() = default;
    ModesPort(const ModesPort&) = delete;
    ModesPort& operator=(const ModesPort&) = delete;
    virtual ~ModesPort() = default;

    // The rules of a kind of battle around its fight: results, leaving, rewards, panels,
    // what is saved. Every kind's row is in one table; a mode with rows of its own answers here.
    virtual const GameRules& Rules(GameType type) const { return GameRulesOf(type); }

    // --- results
    // The saga's completed level (MissionsController::LevelCompleted): whether a level
    // reward is due and the stars it grants.
    struct SagaLevelResult {
        bool shouldGiveLevelReward = false;
        std::int32_t stars = 0;
    };
    virtual bool HasMissionsController() const { return false; }
    // Completes and saves the saga level; false when there is no data.
    virtual bool MissionLevelCompleted(SagaLevelResult& result) { return false; }
    virtual std::int32_t MissionFinishedLevelnum() const { return 0; }
    // TournamentData.
    virtual void TournamentProgressToNextRound() {}
    virtual bool HasWonTournament() const { return false; }
    virtual void FinishTournament() {}
    // EndlessGhoulsData / EndlessGhouls / EndlessGhoulsController.
    virtual std::int32_t EndlessCurrentDay() const { return 0; }
    virtual std::int32_t EndlessZombiesKilled() const { return 0; }
    virtual std::int32_t EndlessZombiesKilledBefore() const { return 0; }
    // An enemy undead killed offline in an endless night: one more for the night's and the
    // run's kill counts (EndlessGhoulsData::ZombiesKilled and TotalZombiesKilled).
    virtual void CountEndlessZombieKill() {}
    virtual void FinishEndlessGhouls() {}
    virtual void StartNewEndlessGhoulsCampaign(std::int32_t difficulty) {}
    // TowermapMenu::Max_LevelNum.
    virtual std::int32_t TowerMaxLevelNum() const { return 0; }
};

// The installed answers, else the inert base.
ModesPort& Modes();
// Null puts the inert base back. The port must outlive its installation.
void InstallModesPort(ModesPort* port);

}  // namespace ardenfall
