// The game modes' answers to what battle code asks of them: each mode fills its own section.
#include "app/root/game_wiring.h"
#include "battle/ports/modes_port.h"
#include "modes/endless/endless_ghouls.h"
#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless_ghouls_controller.h"
#include "modes/saga/missions_controller.h"
#include "modes/tournament/tournament_data.h"
#include "modes/tower/register_tower.h"

#include <chrono>

namespace ardenfall {
namespace {

class GameModesPort final : public ModesPort {
public:
    // --- the saga missions
    bool HasMissionsController() const override { return MissionsController::Instance().Init(); }
    bool MissionLevelCompleted(SagaLevelResult& result) override {
        MissionsController& missions = MissionsController::Instance();
        // No mission was started (a saga level opened without its card and number).
        if (!missions.Init() || missions.GetCurrentLevel() <= 0) return false;
        const auto done = missions.LevelCompleted();
        result.shouldGiveLevelReward = done.ShouldGiveLevelReward;
        result.stars = done.NumStarsToGive;
        return true;
    }
    std::int32_t MissionFinishedLevelnum() const override { return MissionsController::Instance().GetFinishedLevelnum(); }

    // --- the endless nights
    std::int32_t EndlessCurrentDay() const override { return EndlessGhoulsData::CurrentDay(); }
    std::int32_t EndlessZombiesKilled() const override { return EndlessGhoulsData::ZombiesKilled(); }
    std::int32_t EndlessZombiesKilledBefore() const override { return EndlessGhouls::zombiesKilledBefore; }
    // Counted at once, committed in batches on the wall clock (never per kill).
    void CountEndlessZombieKill() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        EndlessGhoulsData::CountKill(std::chrono::duration<double>(now).count());
    }
    void FinishEndlessGhouls() override {
        EndlessGhoulsData::CommitKills();
        EndlessGhoulsController::Finish();
    }
    void StartNewEndlessGhoulsCampaign(std::int32_t difficulty) override {
        const Difficulty d = difficulty >= 0 && difficulty <= 2 ? static_cast<Difficulty>(difficulty) : Difficulty::NORMAL;
        EndlessGhoulsController::StartNewEndlessGhoulsCampaign(d);
    }

    // --- the tournament
    void TournamentProgressToNextRound() override { TournamentData::ProgressToNextRound(); }
    bool HasWonTournament() const override { return TournamentData::HasWonTournament(); }
    void FinishTournament() override { TournamentData::FinishTournament(); }

    // --- the tower
    std::int32_t TowerMaxLevelNum() const override { return kTowerLevelCount; }

};

}  // namespace

void InstallGameModesPort() {
    static GameModesPort port;
    InstallModesPort(&port);
}

}  // namespace ardenfall
