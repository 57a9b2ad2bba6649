#pragma once
// The one way the interface changes a battle: one call per frame command kind. Offline a
// call applies its command at once, through the same code that applies relayed commands; in
// a match (MatchManager::isOnMatch) it sends the command, which changes the battle on every
// device once its relay frame comes back. Every command is this device's own: its side
// (MatchManager::teamId) and its player (MatchManager::playerId).
#include <cstdint>
#include <optional>

#include "battle/core/match/frame_command.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// The archer controls' keys; only those set are sent.
struct ArcherAim {
    std::optional<bool> isAiming, isReleaseAttack, userControllerAim, ondrag;
    std::optional<float> aim;        // degrees
    std::optional<float> power;      // 0..1
    std::optional<float> drawPower;  // 0..1
    std::optional<std::int32_t> facing;  // 1 or -1
};

// A general's target selector: start it, end the selection, move it.
enum class GeneralHand { Init, Cancel, Up, Down };

class BattleCommands {
public:
    enum class Outcome {
        Applied,  // offline, and the battle took it
        Refused,  // offline, and the battle refused it (one log line)
        Sent,     // in a match: it applies when its relay frame comes back
    };

    // CREATE_ROLE, CANCEL_CREATE: a build of the kind, or its cancel.
    static Outcome CreateRole(UnitType kind);
    static Outcome CancelCreate(UnitType kind);
    // USE_SPELL: a spell of the store item; isSkill when a match task casts it, not the player.
    static Outcome UseSpell(std::int32_t item, bool isSkill = false);
    // CHANGE_STATE: the whole army's stance.
    static Outcome ChangeState(Team::Stance stance);
    // CHOOSE_ROLE: the unit at `index` of the side's unit list becomes the steered one.
    static Outcome ChooseRole(std::int32_t index);
    // CHOOSE_ROLE of the player's unit with a stable id (the list place goes along for
    // readers that only know places); the reader ignores it once the unit is gone.
    static Outcome ChooseUnit(std::int32_t index, std::int32_t unitId);
    static Outcome DeselectRole();
    // ROLE_HANDLE for the steered unit: the stick (x, y; 0, 0 when let go), a button's new
    // state, a special move, or the archer controls.
    static Outcome RoleHandle(float x, float y);
    static Outcome RoleHandle(ButtonKey button, bool down);
    static Outcome RoleHandle(SpecialMove move);
    static Outcome RoleHandle(const ArcherAim& aim);
    // SKILL: the casting point; nothing applies it.
    static Outcome Skill(std::int32_t skillType, float pos);
    // GENERAL_COMMAND "stance": a stance step (1 forward, any other back) of one unit,
    // which goes back to its side's control, or of the player's units of a kind from the
    // stance controls' memory.
    static Outcome StanceStep(std::int32_t step, std::int32_t unitId);
    static Outcome StanceStep(std::int32_t step, UnitType kind, Team::Stance lastStance, bool lastIsCenter);
    // GENERAL_COMMAND "stance" with "controller": the player takes the unit over from its
    // side's control; it rejoins its kind's group.
    static Outcome TakeControl(std::int32_t unitId);
    // GENERAL_COMMAND "teamController": the unit's stick and buttons on (flag) or off.
    static Outcome TeamController(std::int32_t unitId, bool flag);
    // GENERAL_COMMAND "init", "cancel", "up", "down" for every unit of the kind.
    static Outcome GeneralCommand(GeneralHand hand, UnitType kind);

    // A command of this device's side and player, for the calls above.
    static FrameCommand Local(HandleType kind);
    // Applies (offline) or sends (in a match) any command.
    static Outcome Post(const FrameCommand& command);
};

}  // namespace ardenfall
