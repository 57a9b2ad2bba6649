// The game modes' answers to what battle code asks of them: each mode fills its own section.
#include "app/root/game_wiring.h"
#include "battle/ports/modes_port.h"
#include "modes/saga/missions_controller.h"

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


    // --- the tower


};

}  // namespace

void InstallGameModesPort() {
    static GameModesPort port;
    InstallModesPort(&port);
}

}  // namespace ardenfall
