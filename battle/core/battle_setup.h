#pragma once
// The inputs a battle is made from, and the one way to make it: the game's controller,
// the headless battles of the tests and benchmarks and any simulation entry point build
// their battles here.
#include <cstdint>
#include <memory>

#include "battle/core/fwd.h"
#include "battle/core/match/loadout.h"

namespace ardenfall {

struct BattleSetup {
    // A lockstep match: time and random numbers come from the match loop.
    bool match = false;
    // A match without a relay service: the battle's own frame commands are its relay frames.
    bool loopBack = false;
    // The battle reads relay frames from a cache of its own instead of the process's (a
    // battle run beside others in one process).
    bool ownRelayCache = false;
    // The local player: its side (1 or -1) and its player on that side.
    std::int32_t teamId = 1;
    std::int32_t playerId = 1;
    // Each side's players in a match: their skins and upgrades.
    MatchPlayers players;

    // A new battle with these inputs, its match not yet on: a scene is made for it first
    // (under a BattleScope), then Begin starts it.
    std::unique_ptr<Battle> Build() const;
    // A match: the match is on and its loop starts (the controller's start with it).
    // Offline nothing happens here: the engine drives the battle.
    void Begin(Battle& battle) const;
};

}  // namespace ardenfall
