#pragma once
// The battle interface as the battle rules see it: the local player's steered unit, the
// stance memory of the per-kind stance controls and whether the unit controller shows.
#include <cstdint>
#include <functional>

#include "battle/core/fwd.h"
#include "battle/core/team/stance_memory.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"

namespace ardenfall {

class UserInterface : public engine::Component, public StanceMemory {
public:
    static UserInterface* instance;
    // The campaign map's chosen level; the progress layer installs it.
    static std::function<std::int32_t()> campaignMapLevelSelected;

    bool shouldMarkMove = true;
    bool isPauseMenuOpen = false;

    // The "UserInterface" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void onDestroy() override;

    // The local player's steered unit on the local side; null lets it go.
    Unit* UnitSelected() const;
    void UnitSelected(Unit* unit);

    // False while the pause menu is open; true in a match; offline on tower levels and on
    // campaign levels past the fifth of the map.
    bool ShouldShowUnitController() const;

    // The device's own side: the friendly side when the local team id is 1.
    static Team* LocalTeam();

    // The stance controls' steps (StepUnitStance, StepKindStance): a battle rule that every
    // device runs from the frame command in a match.
    static void SetUnitsStance(std::int32_t step, Unit& unit, bool isCenter);
    static void SetUnitsStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                               std::int32_t playerId);
};

}  // namespace ardenfall
