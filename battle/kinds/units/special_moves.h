#pragma once
// The kinds' special moves (jump attack, head butt, spear throw, ...) behind one door: a frame
// command names a move, the applier picks the move the unit's kind makes (MoveOfKind), and the
// dispatcher runs what that kind registered for it. Each kind registers its own moves from its
// registration (RegisterSwordMoves, RegisterSpearMoves, ... in the kind's header); the
// dispatcher itself knows no kind.
#include "battle/core/fwd.h"
#include "battle/core/match/frame_command.h"

namespace ardenfall::special_moves {

// One kind's move on a unit the applier chose for it. The move checks its own preconditions
// (attack permission, cooldown, the unit really being of its class) and does nothing otherwise.
using Move = void (*)(Unit& unit);

// Sets what `move` does; a second registration of the same move replaces the first.
void Register(SpecialMove move, Move fn);
// Runs the registered move; false (and nothing happens) when no kind registered it.
bool Perform(Unit& unit, SpecialMove move);
// Whether a kind registered `move`.
bool IsRegistered(SpecialMove move);
// Makes the frame commands' special-move hook this dispatcher. Safe to call again.
void Install();

}  // namespace ardenfall::special_moves
