#pragma once
// The gold mines of a battle: the layout of both sides' mines when the battle is prepared,
// by the level's gold distribution, and the making of one mine (also used by spells that
// raise a mine during the battle). Positions are computed in fixed point (4096 = 1 unit)
// so every device of a match places the same mines.
#include <functional>
#include <memory>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/core/fwd.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class GameController;
class Mine;

class Mines {
public:
    explicit Mines(GameController* controller);
    // Takes the list back from the miners when it is still the installed one.
    ~Mines();
    Mines(const Mines&) = delete;
    Mines& operator=(const Mines&) = delete;

    // Every mine made, in creation order.
    std::vector<Mine*> mines;

    // Installs the list for the miners, then: nothing without gold; the friendly side's
    // mines, the enemy's unless the level is a defence, then the shared gold-rush mines.
    // False (logged) when the layout stopped early: no level, a side or its castle missing,
    // or a statue missing in gold rush. The mines placed before the stop stay.
    bool InitMines();
    // The side's own mines by the gold distribution; none in gold rush. False (logged) for
    // a missing side, or a missing castle when the layout needs its x.
    bool InitMinesForATeam(Team* team);
    // In gold rush only: sixteen mines around the middle of the two statues. False (logged)
    // when a side or its statue is missing.
    bool InitMinesForGoldRush();
    // Shifts x by the side's slant for the row (none without a side), snaps the position to
    // fixed point and makes the mine there; the mine when it was made at once, else null.
    Mine* InitMine(engine::Vec3 position, Team* team);
    // One mine at the position, listed and handed to the callback. From the asset cache,
    // else loaded: synchronously when the loader says so (the mine exists on return),
    // otherwise when the load arrives. A failed load makes nothing and calls nothing.
    void CreateMine(engine::Vec3 position, std::function<void(Mine*)> callback = {});

private:
    // Places the instance, lists its mine and calls back; null (the instance dropped) when
    // it holds no mine.
    Mine* Adopt(engine::Object* instance, engine::Vec3 position, const std::function<void(Mine*)>& callback);

    GameController* _gameController;
    // Expires with the mines, so a load still on its way then touches nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardenfall
