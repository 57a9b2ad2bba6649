#pragma once
// The saga missions' controller, as far as the menus ask it today: whether the saga is
// closed. Until the saga itself stands it opens with the campaign progress its unlock
// level asks for, like the other modes, or with the infinity pack.
namespace ardenfall {

class MissionsController {
public:
    static bool IsLocked();
};

}  // namespace ardenfall
