/*
 * Orders battle units by cost and answers which upgrade level and skin count for a given side and
 * player. ReadPlayer fills one of the four records, and the lookups choose between that record and
 * local data by the match view the caller passes. Reply belongs before a match's loadouts are
 * read, because reading can switch canUseSkin off but not on again.
 */
#include "battle/core/match/loadout.h"

#include <algorithm>

#include "battle/core/match/loadout_io.h"
#include "battle/core/tables/unit_lock_data.h"

namespace ardenfall {

namespace {
constexpr std::size_t kFightUnitSlots = 6;
}

std::vector<UnitType> SortFightUnits(const std::vector<UnitType>& types, bool addNone) {
  auto cost = [](UnitType kind) {
    const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
    return record ? record->buildMinenum : 0;
  };
  std::vector<UnitType> others;
  for (UnitType kind : types) {
    if (kind != UnitType::MINER && kind != UnitType::NONE) others.push_back(kind);
  }
  // An unstable sort could order equal costs differently under another standard library, and
  // devices would then disagree on the list.
  std::stable_sort(others.begin(), others.end(), [&](UnitType a, UnitType b) { return cost(a) < cost(b); });
  std::vector<UnitType> sorted{UnitType::MINER};
  sorted.insert(sorted.end(), others.begin(), others.end());
  // A miner and three others get two NONE entries; a list already longer than six is not cut.
  if (addNone) {
    while (sorted.size() < kFightUnitSlots) sorted.push_back(UnitType::NONE);
  }
  return sorted;
}

PlayerData& MatchPlayers::Slot(std::int32_t teamId, std::int32_t player) {
  if (teamId == 1) return player == 1 ? p1 : p3;
  return player == 1 ? p2 : p4;
}

const PlayerData& MatchPlayers::Slot(std::int32_t teamId, std::int32_t player) const {
  return const_cast<MatchPlayers*>(this)->Slot(teamId, player);
}

void MatchPlayers::Reply() {
  for (PlayerData* p : {&p1, &p2, &p3, &p4}) {
    // Names, scores, unit lists, statue kinds and pictures stay as they were until a loadout
    // replaces them.
    p->skins.clear();
    p->upgrades.clear();
  }
  canUseSkin = true;
}

LoadoutRead MatchPlayers::ReadPlayer(std::string_view text, PlayerData& player) {
  return ReadPlayer(text, player, LoadoutReadOptions{});
}

LoadoutRead MatchPlayers::ReadPlayer(std::string_view text, PlayerData& player, const LoadoutReadOptions& options) {
  auto read = ReadLoadoutText(text, player, options);
  // One player below the threshold is enough for the whole match, in whatever order the loadouts
  // arrive.
  if (read.switchesSkinsOff) canUseSkin = false;
  return read;
}

std::int32_t MatchPlayers::GetUpgradeLevel(std::string_view key, std::int32_t teamId, std::int32_t player,
                                           const LoadoutMatchView& view,
                                           const std::function<std::int32_t(std::string_view)>& campaignLevel) const {
  // Side 0 has no record, so even in a match it falls through to the campaign rule below.
  if (view.isOnMatch && teamId != 0) {
    const auto& upgrades = Slot(teamId, player).upgrades;
    auto it = upgrades.find(key);
    return it == upgrades.end() ? 0 : it->second;
  }
  // Offline every side reads the local campaign; callers that must not hand the enemy the
  // player's upgrades test the side themselves.
  return view.teamId == 1 && campaignLevel ? campaignLevel(key) : 0;
}

SkinChoice MatchPlayers::GetCurrentSkin(UnitType kind, std::int32_t teamId, std::int32_t player,
                                        const LoadoutMatchView& view) const {
  if (teamId == 0) return {};
  if (view.isOnMatch && !view.isDebug) {
    const auto& skins = Slot(teamId, player).skins;
    auto it = skins.find(kind);
    if (it == skins.end()) return {};
    return {SkinChoice::Source::Named, it->second};
  }
  if (teamId == 1) return {SkinChoice::Source::LocalShop, {}};
  return {};
}

bool MatchPlayers::CanUseSkin(const LoadoutMatchView& view) const {
  return !view.isOnMatch || view.inFriendsRoom || canUseSkin;
}

}  // namespace ardenfall
