#pragma once
// Player loadouts of an online match: the JSON text each device publishes in its player's
// custom properties (units, upgrade levels, unit skins, statue kind, profile), the four
// player records every device reads them into, and the per-side upgrade and skin lookups
// that make every device compute every unit the same way, whoever owns it.
//
// A loadout comes from another device and is not trusted. Whatever it holds, every device
// reads it to the same record (same text in, same record out), logs one line about what it
// dropped, and the match goes on.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

// What writing the local loadout needs from outside the battle core (online profile, saved
// progress of the online save slot, skin shop, player card).
class LoadoutSource {
 public:
  virtual ~LoadoutSource() = default;
  // Unit kinds of the player's current unit team, and its statue kind.
  virtual std::vector<UnitType> UnitTeamTypes() const = 0;
  virtual std::int32_t UnitTeamStatueType() const = 0;
  // Name of the skin in use for the kind; none when the skin shop has no current skin for it.
  virtual std::optional<std::string> CurrentSkinName(UnitType kind) const = 0;
  // Level saved under the key in the online save slot; none when the slot has none.
  virtual std::optional<std::int32_t> UpgradeLevel(std::string_view key) const = 0;
  // The key's maximum level; none when the maximum-level table lacks the key.
  virtual std::optional<std::int32_t> UpgradeMaxLevel(std::string_view key) const = 0;
  virtual std::string ProfileName() const = 0;
  virtual std::int32_t ProfileScore() const = 0;
  virtual std::string HeadImage() const = 0;
  virtual std::string HeadFrameImage() const = 0;
};

struct WrittenLoadout {
  std::string text;
  std::int32_t pointLevel = 0;  // 0..5: the loadout's strength, for matchmaking
};

// Builds the local player's loadout. Makes sure the unit tables are filled first.
WrittenLoadout WriteLoadout(const LoadoutSource& source);

struct LoadoutReadOptions {
  LoadoutLimits limits;
  // Ladder score from which a player's skins count in a match.
  std::int32_t skinThresholdScore = 800;
  // The online profile's unit order; the list keeps its order when none is given.
  std::function<std::vector<UnitType>(std::vector<UnitType>)> sortUnits;
  // Names the player in the log line ("p1" .. "p4").
  std::string who = "player";
};

struct LoadoutRead {
  // The loadout as parsed (an empty object when rejected); the replay record keeps it.
  nlohmann::json object = nlohmann::json::object();
  // Not JSON, too long, not an object, too deep or with a key twice: the player got the
  // default record and counts as scoring 0.
  bool rejected = false;
  // Its score is below the skin threshold: skin effects go off for the whole match.
  bool switchesSkinsOff = false;
  // What was dropped, already logged as one line.
  std::vector<std::string> problems;
};

// The service form: empties the player's skins, parses the text and reads it.
LoadoutRead ReadLoadoutText(std::string_view text, PlayerData& player, const LoadoutReadOptions& options = {});
// The object form (replays). A key that is missing or unusable leaves its field as it was.
LoadoutRead ReadLoadoutObject(const nlohmann::json& object, PlayerData& player,
                              const LoadoutReadOptions& options = {});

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
  LoadoutRead ReadPlayer(std::string_view text, PlayerData& player, const LoadoutReadOptions& options = {});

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
