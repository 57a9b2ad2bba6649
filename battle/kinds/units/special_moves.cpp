/*
 * Keeps one function pointer per move in a table that Register fills and Perform calls through,
 * with Install routing the frame commands' hook to Perform.
 */
#include "battle/kinds/units/special_moves.h"

#include <array>
#include <cstddef>

#include "battle/core/match/frame_command_effects.h"

namespace ardenfall::special_moves {

namespace {
// Indexed by SpecialMove; one slot past the last move.
constexpr std::size_t kMoves = static_cast<std::size_t>(SpecialMove::ZozodoTarget) + 1;

std::array<Move, kMoves>& Table() {
    // Value-initialised, so a move nobody registered reads as null, which Perform and IsRegistered
    // test for.
    static std::array<Move, kMoves> table{};
    return table;
}

std::size_t Index(SpecialMove move) { return static_cast<std::size_t>(move); }
}  // namespace

void Register(SpecialMove move, Move fn) {
    if (Index(move) < kMoves) Table()[Index(move)] = fn;
}

bool Perform(Unit& unit, SpecialMove move) {
    if (Index(move) >= kMoves) return false;
    const Move fn = Table()[Index(move)];
    if (!fn) return false;
    fn(unit);
    return true;
}

bool IsRegistered(SpecialMove move) { return Index(move) < kMoves && Table()[Index(move)] != nullptr; }

void Install() {
    // The result is dropped: a command for an unregistered move passes silently.
    FrameCommandEffects::Installed().specialMove = [](Unit& unit, SpecialMove move) { Perform(unit, move); };
}

}  // namespace ardenfall::special_moves
