/*
 * Makes a battle in two steps: Build copies the inputs into the new battle's own match manager,
 * and Begin later switches the match on.
 */
#include "battle/core/battle_setup.h"

#include "battle/core/battle.h"
#include "battle/core/match/match_manager.h"

namespace ardenfall {

std::unique_ptr<Battle> BattleSetup::Build() const {
    auto battle = std::make_unique<Battle>();
    MatchManager& mm = battle->match();
    mm.teamId = teamId;
    mm.playerId = playerId;
    mm.players = players;
    if (ownRelayCache) mm.UseOwnRelayCache();
    return battle;
}

void BattleSetup::Begin(Battle& battle) const {
    if (!match) return;
    // Battle::Current() gives this battle while the loop starts, then the previous one again.
    BattleScope scope(battle);
    MatchManager& mm = battle.match();
    mm.isOnMatch = true;
    mm.isDebug = loopBack;
    mm.StartGame();
}

}  // namespace ardenfall
