// The game modes' answers to what battle code asks of them: each mode fills its own section.
#include "app/root/game_wiring.h"
#include "battle/ports/modes_port.h"
#include "modes/tower/register_tower.h"

namespace ardenfall {
namespace {

class GameModesPort final : public ModesPort {
public:
    // --- the saga missions


    // --- the endless nights


    // --- the tower
    std::int32_t TowerMaxLevelNum() const override { return kTowerLevelCount; }

};

}  // namespace

void InstallGameModesPort() {
    static GameModesPort port;
    InstallModesPort(&port);
}

}  // namespace ardenfall
