// Reading another device's loadout. Every rule here must give the same record on every
// device from the same text, so nothing depends on local state except the options.

#include <cmath>
#include <limits>
#include <set>

#include "battle/core/match/loadout_io.h"
#include "engine/core/log.h"

namespace ardenfall {
namespace {

using nlohmann::json;

constexpr std::size_t kProblemsInLogLine = 6;

// The game's JSON numbers are 32-bit floats read back as integers by truncation. Values that
// are not numbers or do not fit 32 bits are unusable.
std::optional<std::int32_t> GameInt(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // A double beyond the float range would not convert defined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  // Narrowing comes before the range test and the truncation, so the result is that of a 32-bit
  // float: 16777217 becomes 16777216, and 2.9 becomes 2.
  const float f = static_cast<float>(d);
  // 2147483647 rounds up to 2147483648 as a float and is refused, while -2147483648 is exact and
  // passes. Casting a float outside this range to an integer would be undefined.
  if (f >= 2147483648.0f || f < -2147483648.0f) return std::nullopt;
  return static_cast<std::int32_t>(std::trunc(f));
}

// The cast to StatueType relies on this test: 9 and 100 pass, 10 and 99 do not.
bool IsStatueType(std::int32_t v) { return (v >= 0 && v <= 9) || v == 100; }

// Copies the usable members of one loadout object into a player record. Each key is handled on its
// own: an absent one is passed over silently, an unusable one adds a problem, and neither stops
// the rest. It holds references to its arguments, so it must not outlive them.
class Reader {
 public:
  Reader(PlayerData& player, const LoadoutReadOptions& options, LoadoutRead& out)
      : player_(player), options_(options), limits_(options.limits), out_(out) {}

  void Read(const json& object) {
    ReadSkins(object);
    ReadUpgrades(object);
    ReadUnitTypes(object);
    ReadText(object, "username", player_.name);
    // A missing or unusable score leaves both the old score and the skin switch alone. With the
    // default threshold, 799 switches skins off and 800 does not.
    if (const auto* v = Find(object, "score")) {
      if (auto score = GameInt(*v)) {
        player_.score = *score;
        if (*score < options_.skinThresholdScore) out_.switchesSkinsOff = true;
      } else {
        Problem("\"score\" is not a 32-bit number");
      }
    }
    if (const auto* v = Find(object, "statueType")) {
      const auto kind = GameInt(*v);
      if (kind && IsStatueType(*kind)) {
        player_.statueType = static_cast<StatueType>(*kind);
      } else {
        Problem("\"statueType\" is not a statue kind");
      }
    }
    ReadText(object, "headImg", player_.headImg);
    ReadText(object, "headFrameImg", player_.headFrameImg);
  }

 private:
  static const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  void Problem(std::string what) { out_.problems.push_back(std::move(what)); }

  // The type test must come first, because get_ref throws for a value that is not a string. The
  // size is in bytes, so 64 two-byte letters fill the default 128.
  bool UsableText(const json& v) const { return v.is_string() && v.get_ref<const std::string&>().size() <= limits_.maxStringBytes; }

  void ReadText(const json& object, const char* key, std::optional<std::string>& field) {
    const auto* v = Find(object, key);
    if (!v) return;
    if (!UsableText(*v)) {
      Problem(std::string("\"") + key + "\" is not a text of at most " + std::to_string(limits_.maxStringBytes) +
              " bytes");
      return;
    }
    field = v->get<std::string>();
  }

  // A container key that is not the expected kind or is oversized counts as missing.
  const json* Container(const json& object, const char* key, bool wantObject) {
    const auto* v = Find(object, key);
    if (!v) return nullptr;
    if (wantObject ? !v->is_object() : !v->is_array()) {
      Problem(std::string("\"") + key + "\" is not " + (wantObject ? "an object" : "an array"));
      return nullptr;
    }
    // Nothing is cut to fit: by default 64 entries are read, and 65 drop the whole container.
    if (v->size() > limits_.maxEntries) {
      Problem(std::string("\"") + key + "\" has more than " + std::to_string(limits_.maxEntries) + " entries");
      return nullptr;
    }
    return v;
  }

  void ReadSkins(const json& object) {
    const auto* skins = Container(object, "skins", true);
    if (!skins) return;
    // nlohmann's default json keeps object keys sorted, so entries and their problems come in the
    // same order however the sender arranged them.
    for (auto it = skins->begin(); it != skins->end(); ++it) {
      const auto kind = ParseUnitType(it.key());
      if (!kind) {
        Problem("skin for unknown kind \"" + Clip(it.key()) + "\"");
        continue;
      }
      if (!UsableText(it.value())) {
        Problem("skin of " + it.key() + " is not a usable text");
        continue;
      }
      // ReadLoadoutText has emptied this map beforehand; ReadLoadoutObject has not, so there a
      // kind the loadout leaves out keeps its earlier skin.
      player_.skins[*kind] = it.value().get<std::string>();
    }
  }

  void ReadUpgrades(const json& object) {
    const auto* upgrades = Container(object, "upgrades", true);
    if (!upgrades) return;
    for (auto it = upgrades->begin(); it != upgrades->end(); ++it) {
      const auto& key = it.key();
      if (key.empty() || key.size() > limits_.maxStringBytes) {
        Problem("upgrade key \"" + Clip(key) + "\" is not usable");
        continue;
      }
      const auto level = GameInt(it.value());
      // The test sees the truncated level: with the default maximum of 10, 10.9 passes as 10 and
      // 11 is dropped.
      if (!level || *level < 0 || *level > limits_.maxUpgradeLevel) {
        // Reads as the missing level 0, the same on every device.
        Problem("upgrade \"" + key + "\" level is not 0.." + std::to_string(limits_.maxUpgradeLevel));
        continue;
      }
      // Levels are added or replaced one by one; emptying the map before a match is left to
      // MatchPlayers::Reply.
      player_.upgrades.insert_or_assign(key, *level);
    }
  }

  void ReadUnitTypes(const json& object) {
    const auto* list = Container(object, "unitTypes", false);
    if (!list) return;
    std::vector<UnitType> kinds;
    for (const auto& item : *list) {
      std::optional<UnitType> kind;
      if (item.is_string()) kind = ParseUnitType(item.get_ref<const std::string&>());
      if (!kind) {
        // With the replace handler, dump substitutes invalid UTF-8 instead of throwing.
        Problem("unit list entry " + Clip(item.dump(-1, ' ', false, json::error_handler_t::replace)) + " is not a unit kind");
        continue;
      }
      kinds.push_back(*kind);
    }
    // The new list replaces the old one even when every entry was dropped, unlike a missing key.
    // The hook is tested first because calling an empty std::function throws.
    player_.types = options_.sortUnits ? options_.sortUnits(std::move(kinds)) : std::move(kinds);
  }

  static std::string Clip(const std::string& text) { return text.size() <= 32 ? text : text.substr(0, 32) + "..."; }

  PlayerData& player_;
  const LoadoutReadOptions& options_;
  const LoadoutLimits& limits_;
  LoadoutRead& out_;
};

// Resets the entire record, so nothing from an earlier loadout survives a rejected one.
void Reject(PlayerData& player, LoadoutRead& out, std::string why) {
  player = PlayerData{};
  out.object = json::object();
  out.rejected = true;
  out.switchesSkinsOff = true;  // the default record scores 0
  out.problems.push_back(std::move(why));
}

void LogProblems(const LoadoutRead& out, const LoadoutReadOptions& options) {
  if (out.problems.empty()) return;
  std::string line;
  for (std::size_t i = 0; i < out.problems.size() && i < kProblemsInLogLine; ++i) {
    if (i) line += "; ";
    line += out.problems[i];
  }
  // Eight problems give six texts followed by "and 2 more".
  if (out.problems.size() > kProblemsInLogLine) {
    line += "; and " + std::to_string(out.problems.size() - kProblemsInLogLine) + " more";
  }
  engine::logger("battle")->warn("loadout of {}{}: {}", options.who, out.rejected ? " rejected" : " read in part",
                                 line);
}

// Parses with the checks nlohmann does not make: nesting depth and keys given twice.
std::optional<json> ParseChecked(std::string_view text, const LoadoutLimits& limits, std::string& why) {
  int depth = 0;
  bool tooDeep = false, duplicate = false;
  // One set per open object, innermost last, so a key may recur in different objects but not
  // within one.
  std::vector<std::set<std::string>> keys;
  json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        keys.emplace_back();
        [[fallthrough]];
      case json::parse_event_t::array_start:
        // The loadout object itself is depth 1 and "upgrades" inside it depth 2; with the default
        // limit of 3, a fourth level sets the flag.
        if (++depth > limits.maxDepth) tooDeep = true;
        break;
      case json::parse_event_t::object_end:
        keys.pop_back();
        [[fallthrough]];
      case json::parse_event_t::array_end:
        --depth;
        break;
      case json::parse_event_t::key:
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second) duplicate = true;
        break;
      case json::parse_event_t::value:
        break;
    }
    // Returning true keeps every parsed value, so a discarded result below can only mean a syntax
    // error. Depth and repeated keys are judged from the flags once parsing ends.
    return true;
  };
  json parsed = json::parse(text.begin(), text.end(), check, /*allow_exceptions=*/false);
  // Tested before the flags, since a text that breaks off partway may have set them too.
  if (parsed.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  if (tooDeep) {
    why = "nested deeper than " + std::to_string(limits.maxDepth);
    return std::nullopt;
  }
  if (duplicate) {
    why = "a key given twice";
    return std::nullopt;
  }
  return parsed;
}

// Shared by both public forms. It leaves logging to them, so a loadout gets one line at most.
LoadoutRead ReadObject(const json& object, PlayerData& player, const LoadoutReadOptions& options) {
  LoadoutRead out;
  if (!object.is_object()) {
    Reject(player, out, "not a JSON object");
    return out;
  }
  Reader(player, options, out).Read(object);
  // Keeps the object as it came, including members the reader dropped.
  out.object = object;
  return out;
}

}  // namespace

LoadoutRead ReadLoadoutObject(const json& object, PlayerData& player, const LoadoutReadOptions& options) {
  auto out = ReadObject(object, player, options);
  LogProblems(out, options);
  return out;
}

LoadoutRead ReadLoadoutText(std::string_view text, PlayerData& player, const LoadoutReadOptions& options) {
  // A loadout without "skins" thus leaves the player with none instead of those from an earlier
  // read.
  player.skins.clear();
  LoadoutRead out;
  // Checked before parsing, so an overlong text is never parsed; by default 8192 bytes pass and
  // 8193 do not.
  if (text.size() > options.limits.maxTextBytes) {
    Reject(player, out, "longer than " + std::to_string(options.limits.maxTextBytes) + " bytes");
  } else {
    std::string why;
    if (auto parsed = ParseChecked(text, options.limits, why)) {
      out = ReadObject(*parsed, player, options);
    } else {
      Reject(player, out, why);
    }
  }
  LogProblems(out, options);
  return out;
}

}  // namespace ardenfall
