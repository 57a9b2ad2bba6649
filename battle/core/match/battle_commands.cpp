/*
 * Turns each interface action into a FrameCommand and hands it to Post, the single exit. The small
 * builders fill in what a family of commands shares, starting from Local, which stamps the side
 * and player; the public calls add their own fields. Post then sends the command in a match, or
 * reads and applies it on the spot offline. MatchManager must therefore hold the right teamId,
 * playerId and isOnMatch before a call is made.
 */
#include "battle/core/match/battle_commands.h"

#include "battle/core/match/match_manager.h"
#include "engine/core/log.h"

namespace ardenfall {
namespace {

using Outcome = BattleCommands::Outcome;

const char* HandText(GeneralHand hand) {
    switch (hand) {
        case GeneralHand::Init: return "init";
        case GeneralHand::Cancel: return "cancel";
        case GeneralHand::Up: return "up";
        case GeneralHand::Down: return "down";
    }
    // Reached only by a value outside the enum, which is then treated as the start of a selection.
    return "init";
}

FrameCommand Kind(HandleType kind, UnitType unit) {
    FrameCommand c = BattleCommands::Local(kind);
    c.unitType = static_cast<std::int32_t>(unit);
    return c;
}

// Base of the button, special move and archer commands. The stick command does not use it: that
// one sets run and leaves handle at its default.
FrameCommand Handle() {
    FrameCommand c = BattleCommands::Local(HandleType::ROLE_HANDLE);
    c.handle = true;
    return c;
}

FrameCommand General(const char* hand) {
    FrameCommand c = BattleCommands::Local(HandleType::GENERAL_COMMAND);
    c.hand = hand;
    return c;
}

}  // namespace

// The identity is copied when the command is built, so a later change of teamId or playerId does
// not reach a command that is already made.
FrameCommand BattleCommands::Local(HandleType kind) {
    const MatchManager& mm = MatchManager::instance();
    FrameCommand c;
    c.kind = kind;
    c.team = mm.teamId;
    c.teamPlayerId = mm.playerId;
    return c;
}

Outcome BattleCommands::Post(const FrameCommand& command) {
    MatchManager& mm = MatchManager::instance();
    if (mm.isOnMatch) {
        // The object form: the manager completes the sender's identity, or loops the text
        // back as written.
        mm.SendFrameData(FrameCommandObject(command));
        // Sent says only that the command was handed over; whether the battle takes it is not
        // known here, so callers must not update their state as if it had been applied.
        return Outcome::Sent;
    }
    // Offline too the command passes the reader, so that the battle only ever applies what
    // it would take from another device.
    const FrameCommandRead read = ReadFrameCommandObject(FrameCommandObject(command), mm.frameCommandLimits);
    if (!read.command) {
        engine::logger("match")->warn("command {} refused: {}", WriteFrameCommand(command), read.problem);
        return Outcome::Refused;
    }
    // There are two ways to be refused offline: the reader finds the command malformed or out of
    // limits, which is logged above, or the battle turns down a well-formed one, which this
    // function does not log.
    return ApplyFrameCommand(*read.command) ? Outcome::Applied : Outcome::Refused;
}

Outcome BattleCommands::CreateRole(UnitType kind) { return Post(Kind(HandleType::CREATE_ROLE, kind)); }

Outcome BattleCommands::CancelCreate(UnitType kind) { return Post(Kind(HandleType::CANCEL_CREATE, kind)); }

Outcome BattleCommands::UseSpell(std::int32_t item, bool isSkill) {
    FrameCommand c = Local(HandleType::USE_SPELL);
    c.spellType = item;
    c.isSkill = isSkill;
    return Post(c);
}

Outcome BattleCommands::ChangeState(Team::Stance stance) {
    FrameCommand c = Local(HandleType::CHANGE_STATE);
    c.state = static_cast<std::int32_t>(stance);
    return Post(c);
}

Outcome BattleCommands::ChooseRole(std::int32_t index) {
    FrameCommand c = Local(HandleType::CHOOSE_ROLE);
    c.role = index;
    return Post(c);
}

Outcome BattleCommands::ChooseUnit(std::int32_t index, std::int32_t unitId) {
    FrameCommand c = Local(HandleType::CHOOSE_ROLE);
    c.role = index;
    c.selectUnit = unitId;
    return Post(c);
}

// Deselecting is a CHOOSE_ROLE as well, with the reserved index of a default-made
// FrameCommandLimits in place of a list place.
Outcome BattleCommands::DeselectRole() { return ChooseRole(FrameCommandLimits{}.deselectRole); }

Outcome BattleCommands::RoleHandle(float x, float y) {
    FrameCommand c = Local(HandleType::ROLE_HANDLE);
    c.run = true;
    c.positionX = x;
    c.positionY = y;
    return Post(c);
}

Outcome BattleCommands::RoleHandle(ButtonKey button, bool down) {
    FrameCommand c = Handle();
    c.button = button;
    c.buttonDown = down;
    return Post(c);
}

Outcome BattleCommands::RoleHandle(SpecialMove move) {
    FrameCommand c = Handle();
    c.otherHandle = true;
    // The move travels as one bit of a mask, so a command built here carries a single move.
    c.specialMoves = Bit(move);
    return Post(c);
}

Outcome BattleCommands::RoleHandle(const ArcherAim& aim) {
    FrameCommand c = Handle();
    // The optionals are copied as they are, so a control left unset stays unset in the command and
    // is not turned into false or 0.
    c.isAiming = aim.isAiming;
    c.isReleaseAttack = aim.isReleaseAttack;
    c.userControllerAim = aim.userControllerAim;
    c.ondrag = aim.ondrag;
    c.aim = aim.aim;
    c.power = aim.power;
    c.drawPower = aim.drawPower;
    c.facing = aim.facing;
    return Post(c);
}

Outcome BattleCommands::Skill(std::int32_t skillType, float pos) {
    FrameCommand c = Local(HandleType::SKILL);
    c.skillType = skillType;
    c.pos = pos;
    return Post(c);
}

Outcome BattleCommands::StanceStep(std::int32_t step, std::int32_t unitId) {
    FrameCommand c = General("stance");
    c.stance = step;
    c.selectUnit = unitId;
    return Post(c);
}

// Leaves selectUnit unset, which is what tells this form from the single-unit one; the units are
// found from the kind and the last stance instead.
Outcome BattleCommands::StanceStep(std::int32_t step, UnitType kind, Team::Stance lastStance, bool lastIsCenter) {
    FrameCommand c = General("stance");
    c.stance = step;
    c.lastUnitStanceType = static_cast<std::int32_t>(kind);
    c.lastUnitStance = static_cast<std::int32_t>(lastStance);
    c.lastIsCenter = lastIsCenter;
    return Post(c);
}

Outcome BattleCommands::TakeControl(std::int32_t unitId) {
    FrameCommand c = General("stance");
    // Step 0 keeps the stance field present under the shared "stance" hand, while controller marks
    // the takeover. The id goes into unit, not into selectUnit as for a stance step.
    c.stance = 0;
    c.controller = true;
    c.unit = unitId;
    return Post(c);
}

Outcome BattleCommands::TeamController(std::int32_t unitId, bool flag) {
    FrameCommand c = General("teamController");
    c.unit = unitId;
    c.flag = flag;
    return Post(c);
}

Outcome BattleCommands::GeneralCommand(GeneralHand hand, UnitType kind) {
    FrameCommand c = General(HandText(hand));
    c.unitType = static_cast<std::int32_t>(kind);
    return Post(c);
}

}  // namespace ardenfall
