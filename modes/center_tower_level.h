#pragma once
// The tower levels: a capturable tower in the middle of the field, optionally a fog line,
// and kings raised for the tower's holder when the level asks for them.
#include "battle/control/level.h"

namespace ardenfall {

class CenterTowerLevel : public Level {
public:
    bool isCreateKing = false;
    bool isCreateFog = false;

    GAME_TYPE GetGameType() const override { return GAME_TYPE::TOWER; }
    bool RaisesKings() const override { return isCreateKing; }
};

}  // namespace ardenfall
