#pragma once
// Player records of an online match and the per-side upgrade and skin lookups that make
// every device compute every unit the same way, whoever owns it. Reading and writing the
// loadout texts themselves is in loadout_io.h.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// Bounds on a loadout from another device (the senders stay far inside them).
inline constexpr std::size_t kDefaultMaxLoadoutBytes = 8192;
struct LoadoutLimits {
  std::size_t maxTextBytes = kDefaultMaxLoadoutBytes;  // whole loadout text
  std::size_t maxStringBytes = 128;  // names, picture names, skin names, upgrade keys
  std::size_t maxEntries = 64;       // members of "upgrades" and "skins", elements of "unitTypes"
  std::int32_t maxUpgradeLevel = 10;  // upgrades top out at 3 or 4
  int maxDepth = 3;                   // the loadout's own nesting is 2
};

struct PlayerData {
  std::map<UnitType, std::string> skins;                    // skin name per unit kind
  std::map<std::string, std::int32_t, std::less<>> upgrades;  // level per upgrade key
  std::vector<UnitType> types;                              // battle units, in profile order
  std::optional<std::string> name;
  std::int32_t score = 0;
  StatueType statueType = StatueType::MAIN;
  std::optional<std::string> headImg;
  std::optional<std::string> headFrameImg;
};

// The match state the lookups depend on.
struct LoadoutMatchView {
  bool isOnMatch = false;      // an online match is on
  bool isDebug = false;        // local loop-back match
  std::int32_t teamId = 1;     // the local side (always 1 offline)
  bool inFriendsRoom = false;  // room made through the friends' connection
};

// Which skin a unit wears; the skin shop turns it into its skin record.
struct SkinChoice {
  enum class Source {
    Empty,      // the shop's empty skin
    LocalShop,  // the shop's current skin for the kind
    Named,      // the kind's skin of this name (an unknown name gets what the shop gives for one)
  };
  Source source = Source::Empty;
  std::string name;
  bool operator==(const SkinChoice&) const = default;
};

// The miner first, then the other kinds by rising gold cost (miners and NONE dropped; equal
// costs keep their order; a kind without a table record costs 0); with addNone padded with
// NONE to six entries. The order every device shows and reads a player's battle units in.
std::vector<UnitType> SortFightUnits(const std::vector<UnitType>& types, bool addNone);

// The four player records of a match and their lookups.
class MatchPlayers {
 public:
  PlayerData p1;  // team 1, player 1
  PlayerData p2;  // team -1, player 1
  PlayerData p3;  // team 1, player 2
  PlayerData p4;  // team -1, player 2
  bool canUseSkin = true;

  // Team 1 → p1/p3, any other team → p2/p4; player 1 → the first, any other → the second.
  PlayerData& Slot(std::int32_t teamId, std::int32_t player);
  const PlayerData& Slot(std::int32_t teamId, std::int32_t player) const;

  // Before a match: new empty skins and upgrades for every record, skins allowed again.
  void Reply();

  // Reads a player's loadout text into `player` (one of the four records) and applies its
  // score to the match's skin switch.
  // (loadout_io.h has the result type.)
  LoadoutRead ReadPlayer(std::string_view text, PlayerData& player, const LoadoutReadOptions& options);
  LoadoutRead ReadPlayer(std::string_view text, PlayerData& player);

  // In a match with a side: that player's loadout level (0 when absent). Otherwise the local
  // campaign's level when the local side is 1, else 0.
  std::int32_t GetUpgradeLevel(std::string_view key, std::int32_t teamId, std::int32_t player,
                               const LoadoutMatchView& view,
                               const std::function<std::int32_t(std::string_view)>& campaignLevel) const;

  SkinChoice GetCurrentSkin(UnitType kind, std::int32_t teamId, std::int32_t player,
                            const LoadoutMatchView& view) const;

  // Whether skin bonuses apply; the side and player do not matter.
  bool CanUseSkin(const LoadoutMatchView& view) const;
};

}  // namespace ardenfall
