// The match state's loadout lookups: the record answers, the match state says which rules hold.

#include "battle/core/battle_hooks.h"
#include "battle/core/match/match_manager.h"

namespace ardenfall {

LoadoutMatchView MatchManager::LoadoutView() const {
  LoadoutMatchView view;
  view.isOnMatch = isOnMatch;
  view.isDebug = isDebug;
  view.teamId = teamId;
  view.inFriendsRoom = inFriendsRoom && inFriendsRoom();
  return view;
}

std::int32_t MatchManager::GetUpgradeLevel(std::string_view key, std::int32_t team, std::int32_t player) const {
  // Offline the levels are the active save slot's, unless a caller installed its own lookup.
  static const std::function<std::int32_t(std::string_view)> campaign = [](std::string_view k) {
    return Hooks().UpgradeLevel(k);
  };
  return players.GetUpgradeLevel(key, team, player, LoadoutView(), campaignUpgradeLevel ? campaignUpgradeLevel : campaign);
}

SkinChoice MatchManager::GetCurrentSkin(UnitType kind, std::int32_t team, std::int32_t player) const {
  return players.GetCurrentSkin(kind, team, player, LoadoutView());
}

bool MatchManager::CanUseSkin(std::int32_t team, std::int32_t player) const {
  return players.CanUseSkin(LoadoutView());
}

}  // namespace ardenfall
