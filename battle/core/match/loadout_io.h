#pragma once
// Player loadouts of an online match: the JSON text each device publishes in its player's
// custom properties (units, upgrade levels, unit skins, statue kind, profile), written here
// for the local player and read into the match's player records for everyone.
//
// A loadout comes from another device and is not trusted. Whatever it holds, every device
// reads it to the same record (same text in, same record out), logs one line about what it
// dropped, and the match goes on.

#include <nlohmann/json.hpp>

#include "battle/core/match/loadout.h"

namespace ardenfall {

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

}  // namespace ardenfall
