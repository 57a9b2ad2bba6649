#pragma once
// What frame commands reach beyond the sides and units: the interface of the local device
// (its selection, sounds, spell cards, stance controls, stick and buttons) and the unit
// kinds' own moves. The interface and the unit kinds install these; without one the
// command still changes the battle state it owns and skips that effect.
#include <cstdint>
#include <functional>
#include <string_view>

#include "battle/core/fwd.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct FrameCommandEffects {
    // --- the local interface (only for the local player's own commands) ---
    // The interface's steered unit; null lets it go. Without a hook, the battle hooks'
    // steered unit (BattleHooks::SteerUnit).
    std::function<void(Unit*)> selectInterfaceUnit;
    // The spell card of the store item shows the new spell; the bar is redrawn.
    std::function<void(std::int32_t item, Spell&)> attachSpellCard;
    // The battle refused the player's spell of the store item (its item is given back).
    std::function<void(std::int32_t item)> spellRefused;
    // The HUD's archer controls forget their bow draw.
    std::function<void()> forgetBowDraw;
    // The owner's control panel: stick shown with refreshed buttons (true) or stick and
    // action buttons hidden (false).
    std::function<void(Unit&, bool flag)> showUnitController;

    // --- stance controls of the interface (battle state; every device) ---
    // A team player's units of one kind step (StepKindStance without a hook).
    std::function<void(std::int32_t step, UnitType, Team::Stance lastStance, bool isCenter, Team&, std::int32_t player)>
        setKindStance;
    // One unit steps (StepUnitStance without a hook).
    std::function<void(std::int32_t step, Unit&, bool isCenter)> setUnitStance;

    // --- unit kinds (battle state; every device) ---
    std::function<void(Unit&, SpecialMove)> specialMove;
    // The bow kind's own draw of the steered unit's bow (Unit::Bow) to `power`.
    std::function<void(Unit&, float power)> drawBow;
    // The general's target selector: "init", "up" or "down" ("cancel" ends the unit's own
    // target selection). Without a hook, the unit's own selector (SelectedUnit).
    std::function<void(Unit&, std::string_view hand)> generalCommand;

    // The hooks above with their fall-backs.
    void SelectInterfaceUnit(Unit* unit) const;
    void GeneralCommand(Unit& unit, std::string_view hand) const;
    void SetKindStance(std::int32_t step, UnitType kind, Team::Stance lastStance, bool isCenter, Team& team,
                       std::int32_t player) const;
    void SetUnitStance(std::int32_t step, Unit& unit, bool isCenter) const;

    static FrameCommandEffects& Installed();
};

}  // namespace ardenfall
