/*
 * Reads the two unit table files into plain figure structures, checking each field on the way. The
 * Load functions read a file's bytes and hand them to the Parse functions, which share ParseWith:
 * it parses the JSON, wraps the root in a Field and runs the reader for that file. A Field carries
 * its path, so a bad value throws BadField with the exact place, and ParseWith turns that into a
 * failed Result. The tables directory is a shared setting, and the name functions at the end link
 * enumeration values to the texts used in the files.
 */
#include "battle/core/tables/unit_table_files.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"

namespace ardenfall {
namespace {

using nlohmann::json;

// The position of a name is its enumeration value, because to_string and ParseUnlockCondition cast
// between the two. Reordering one without the other would silently give conditions the wrong
// meaning.
constexpr std::array<std::string_view, 6> kConditionNames = {"LEVELS", "FIGHTS", "UNIT_UNLOCK",
                                                             "GEMS",   "MATCH_SCORE", "MONEY"};
// Indexed by enumeration value in the same way, so a new category belongs at the position of its
// value, and the array size must grow with it.
constexpr std::array<std::string_view, 11> kCategoryNames = {
    "ORDER", "CHAOS", "LIGHT", "DEAD", "HEAVY", "FLYING", "GIANT", "MAGIC", "GENERAL", "BUILDING",
    "ELEMENT"};

// Thrown only inside this file and turned into a failed load: keeps each field check one line.
struct BadField : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A JSON value together with the path that names it in messages.
class Field {
 public:
  // Keeps a reference to the value, not a copy. The parsed document has to outlive each Field made
  // from it, which ParseWith ensures by holding the root while the reader runs.
  Field(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  const json& raw() const { return value_; }

  [[noreturn]] void Fail(std::string_view what) const {
    throw BadField((path_.empty() ? std::string("top level") : path_) + ": " + std::string(what));
  }

  // Makes a key mandatory. The message names the absent child rather than its parent, for example
  // "units[3].gold: missing".
  Field operator[](std::string_view key) const {
    if (!value_.is_object()) Fail("expected an object");
    auto it = value_.find(key);
    if (it == value_.end()) throw BadField(Child(key) + ": missing");
    return Field(*it, Child(key));
  }
  // For optional keys: a value that is not an object gives false here, where operator[] would
  // fail.
  bool Has(std::string_view key) const { return value_.is_object() && value_.contains(key); }

  std::vector<Field> Items() const {
    if (!value_.is_array()) Fail("expected an array");
    std::vector<Field> out;
    for (std::size_t i = 0; i < value_.size(); ++i) {
      // The index becomes part of the path, counted from 0, so the second unit is reported as
      // units[1].
      out.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
    }
    return out;
  }
  // For objects whose keys are data, such as kind or condition names. The JSON library keeps keys
  // sorted, so members come in key order, not in the order written in the file.
  std::vector<std::pair<std::string, Field>> Members() const {
    if (!value_.is_object()) Fail("expected an object");
    std::vector<std::pair<std::string, Field>> out;
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      out.emplace_back(it.key(), Field(it.value(), Child(it.key())));
    }
    return out;
  }

  std::int32_t Int() const {
    // A number written with a fraction part is refused even when it is whole, so 5.0 fails where 5
    // passes.
    if (!value_.is_number_integer()) Fail("expected a whole number");
    const auto v = value_.get<std::int64_t>();
    // Compared while still 64 bits wide: 3000000000 is refused here, whereas a direct conversion
    // to 32 bits would turn it into a negative figure.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
      Fail("number out of 32-bit range");
    }
    return static_cast<std::int32_t>(v);
  }
  std::int32_t NonNegativeInt() const {
    const auto v = Int();
    if (v < 0) Fail("expected a number of at least 0");
    return v;
  }
  // Figures are single precision in the game; the file's decimal is rounded once to float.
  float Float() const {
    if (!value_.is_number()) Fail("expected a number");
    const auto v = static_cast<float>(value_.get<double>());
    // A decimal can be finite as a double and still too large for a float: 1e39 becomes infinity
    // when narrowed and is refused here.
    if (!std::isfinite(v)) Fail("number out of range");
    return v;
  }
  bool Bool() const {
    if (!value_.is_boolean()) Fail("expected true or false");
    return value_.get<bool>();
  }
  std::string String() const {
    if (!value_.is_string()) Fail("expected a text");
    return value_.get<std::string>();
  }
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const auto& item : Items()) out.push_back(item.String());
    return out;
  }
  UnitType Kind() const {
    const auto name = String();
    const auto kind = ParseUnitType(name);
    if (!kind) Fail("unknown unit kind \"" + name + "\"");
    return *kind;
  }
  std::vector<UnitType> Kinds() const {
    std::vector<UnitType> out;
    for (const auto& item : Items()) out.push_back(item.Kind());
    return out;
  }
  UnitCategray Category() const {
    const auto name = String();
    const auto c = ParseUnitCategray(name);
    if (!c) Fail("unknown category \"" + name + "\"");
    return *c;
  }

 private:
  std::string Child(std::string_view key) const {
    // Top-level keys get no leading dot, since the root's path is empty.
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  }
  const json& value_;
  std::string path_;
};

std::vector<UnitCategray> ReadCategories(const Field& f) {
  std::vector<UnitCategray> out;
  for (const auto& item : f.Items()) out.push_back(item.Category());
  return out;
}

// Keeps two cases apart: null gives no value at all, while an empty array gives a present but
// empty list of ways. The outer array lists the ways, and each way is an object that maps
// conditions to amounts.
std::optional<std::vector<UnlockWay>> ReadUnlockConditions(const Field& f) {
  if (f.raw().is_null()) return std::nullopt;
  std::vector<UnlockWay> ways;
  for (const auto& way : f.Items()) {
    UnlockWay map;
    for (const auto& [name, value] : way.Members()) {
      const auto condition = ParseUnlockCondition(name);
      if (!condition) value.Fail("unknown unlock condition");
      map[*condition] = value.NonNegativeInt();
    }
    // An empty object would be a way with nothing to fulfil, so it is refused instead of being
    // stored.
    if (map.empty()) way.Fail("an unlock way needs at least one condition");
    ways.push_back(std::move(map));
  }
  return ways;
}

// Every key is required, even where the value may be null or an empty list, so a forgotten field
// stops the load instead of turning into a zero.
UnitRecordFigures ReadUnitRecord(const Field& f) {
  UnitRecordFigures r;
  r.kind = f["kind"].Kind();
  r.buildTime = f["buildTime"].NonNegativeInt();
  r.gold = f["gold"].NonNegativeInt();
  r.population = f["population"].NonNegativeInt();
  r.health = f["health"].NonNegativeInt();
  r.attack = f["attack"].NonNegativeInt();
  r.attackInterval = f["attackInterval"].Float();
  // Zero is accepted; ArmoryAttackSpeed shows 0 for it. The field is looked up again just to put
  // its path in the message.
  if (r.attackInterval < 0) f["attackInterval"].Fail("expected a number of at least 0");
  r.categories = ReadCategories(f["categories"]);
  r.unlockConditions = ReadUnlockConditions(f["unlockConditions"]);
  r.info = f["info"].Strings();
  // The texts are told apart by position alone, so a missing one would shift the meaning of those
  // after it.
  if (r.info.size() != 3) f["info"].Fail("expected exactly 3 texts");
  r.skills = f["skills"].Strings();
  return r;
}

ArmoryRowFigures ReadArmoryRow(const Field& f) {
  ArmoryRowFigures row;
  row.name = f["name"].String();
  row.baseNum = f["baseNum"].Float();
  row.ratioNum = f["ratioNum"].Float();
  row.upgrade = f["upgrade"].String();
  return row;
}

std::vector<ArmoryRowFigures> ReadArmoryRows(const Field& f) {
  std::vector<ArmoryRowFigures> rows;
  for (const auto& item : f.Items()) rows.push_back(ReadArmoryRow(item));
  return rows;
}

// Expects items to hold one entry per element of the array f, in the same order, because the
// position in items is reported as the position in the file. The second occurrence is the one
// named. Callers spell out T so that their lambdas can convert to the function pointer; it could
// not be deduced from a lambda.
template <class T>
void RequireUniqueKinds(const Field& f, const std::vector<T>& items, UnitType (*kindOf)(const T&)) {
  std::set<UnitType> seen;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!seen.insert(kindOf(items[i])).second) {
      throw BadField(f.path() + "[" + std::to_string(i) + "].kind: kind \"" +
                     std::string(to_string(kindOf(items[i]))) + "\" listed twice");
    }
  }
}

// Reads the sections in a fixed order and stops at the first bad field, so a file with several
// mistakes reports one per load.
UnitLockFileData ReadUnitLockFile(const Field& root) {
  UnitLockFileData d;
  const auto units = root["units"];
  for (const auto& item : units.Items()) d.units.push_back(ReadUnitRecord(item));
  RequireUniqueKinds<UnitRecordFigures>(units, d.units, [](const UnitRecordFigures& r) { return r.kind; });

  // Required in each table file, whatever the build; whether the figures are used is decided
  // later, in BuildUnitLockTables.
  const auto dev = root["developerRecords"];
  d.developerKinds = dev["kinds"].Kinds();
  d.developerRecord.buildTime = dev["buildTime"].NonNegativeInt();
  d.developerRecord.gold = dev["gold"].NonNegativeInt();
  d.developerRecord.population = dev["population"].NonNegativeInt();
  d.developerRecord.health = dev["health"].NonNegativeInt();
  d.developerRecord.attack = dev["attack"].NonNegativeInt();
  d.developerRecord.attackInterval = dev["attackInterval"].Float();
  d.developerRecord.categories = ReadCategories(dev["categories"]);
  // The keys are kind names here, so the kind is parsed from the member name, and a wrong one is
  // reported under the path of its value.
  for (const auto& [name, value] : dev["attackIntervalByKind"].Members()) {
    const auto kind = ParseUnitType(name);
    if (!kind) value.Fail("unknown unit kind");
    d.developerAttackIntervalByKind[*kind] = value.Float();
  }

  d.modeUnits = root["modeUnits"].Kinds();

  const auto upgrades = root["upgradesByUnit"];
  for (const auto& item : upgrades.Items()) {
    d.upgradesByUnit.emplace_back(item["kind"].Kind(), item["keys"].Strings());
  }
  RequireUniqueKinds<std::pair<UnitType, std::vector<std::string>>>(
      upgrades, d.upgradesByUnit, [](const std::pair<UnitType, std::vector<std::string>>& p) { return p.first; });

  const auto armory = root["armory"];
  d.healthCaption = armory["healthCaption"].String();
  d.attackCaption = armory["attackCaption"].String();
  d.attackSpeedCaption = armory["attackSpeedCaption"].String();
  const auto own = armory["ownRows"];
  for (const auto& item : own.Items()) {
    d.ownRows.emplace_back(item["kind"].Kind(), ReadArmoryRows(item["rows"]));
  }
  RequireUniqueKinds<std::pair<UnitType, std::vector<ArmoryRowFigures>>>(
      own, d.ownRows, [](const std::pair<UnitType, std::vector<ArmoryRowFigures>>& p) { return p.first; });
  const auto factors = armory["factors"];
  // An entry must give both factors and both keys. A kind that needs none is left out of the list
  // and gets zero factors in AddArmoryRows.
  for (const auto& item : factors.Items()) {
    ArmoryFactorFigures f;
    f.kind = item["kind"].Kind();
    f.healthFactor = item["healthFactor"].Float();
    f.healthKey = item["healthKey"].String();
    f.attackFactor = item["attackFactor"].Float();
    f.attackKey = item["attackKey"].String();
    d.factors.push_back(std::move(f));
  }
  RequireUniqueKinds<ArmoryFactorFigures>(factors, d.factors, [](const ArmoryFactorFigures& f) { return f.kind; });
  d.statueRows = ReadArmoryRows(armory["statueRows"]);
  return d;
}

UnitUnlockFileData ReadUnitUnlockFile(const Field& root) {
  UnitUnlockFileData d;
  const auto units = root["units"];
  for (const auto& item : units.Items()) {
    UnitUnlockFigures u;
    u.kind = item["kind"].Kind();
    u.buildMinenum = item["gold"].NonNegativeInt();
    // The flag is optional, and an explicit false counts the same as leaving it out. Has is tested
    // first because indexing an absent key would throw.
    const bool fromName = item.Has("animationFromKindName") && item["animationFromKindName"].Bool();
    if (fromName) {
      // With the flag set, an explicit animation is refused rather than ignored, so that the two
      // cannot disagree unnoticed.
      if (item.Has("animation")) item["animation"].Fail("give either animation or animationFromKindName");
      // Lowers the letters A to Z and keeps other characters, so a name such as "Tower" gives
      // "tower". The arithmetic does not depend on the locale, as tolower would.
      for (char c : to_string(u.kind)) {
        u.animationname.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
      }
    } else {
      u.animationname = item["animation"].String();
    }
    d.units.push_back(std::move(u));
  }
  RequireUniqueKinds<UnitUnlockFigures>(units, d.units, [](const UnitUnlockFigures& u) { return u.kind; });
  return d;
}

// Shared by both table files; read is the reader for the wanted one. Syntax errors and field
// errors are caught separately, so that the first can be labelled as invalid JSON while the second
// starts with the field's path. Other exceptions pass through to the caller.
template <class T>
platform::Result<T> ParseWith(std::string_view text, std::string_view source, T (*read)(const Field&)) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    return platform::fail(std::string(source) + ": not valid JSON: " + e.what());
  }
  try {
    return read(Field(root, ""));
  } catch (const BadField& e) {
    return platform::fail(std::string(source) + ": " + e.what());
  }
}

// No value means the file could not be opened or read. An empty file is not such a case: it
// returns an empty text, which then fails as invalid JSON.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

// A local static is created on first use, so the setting also works when called during the static
// initialisation of another source file.
std::filesystem::path& TablesDirectorySetting() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

// The source text is used just as a prefix for error messages, so a caller with text from memory
// can pass any label.
platform::Result<UnitLockFileData> ParseUnitLockFile(std::string_view text, std::string_view source) {
  return ParseWith<UnitLockFileData>(text, source, &ReadUnitLockFile);
}

platform::Result<UnitUnlockFileData> ParseUnitUnlockFile(std::string_view text, std::string_view source) {
  return ParseWith<UnitUnlockFileData>(text, source, &ReadUnitUnlockFile);
}

platform::Result<UnitLockFileData> LoadUnitLockFile(const std::filesystem::path& path) {
  const auto text = ReadWholeFile(path);
  if (!text) return platform::fail(path.string() + ": cannot be read");
  return ParseUnitLockFile(*text, path.string());
}

platform::Result<UnitUnlockFileData> LoadUnitUnlockFile(const std::filesystem::path& path) {
  const auto text = ReadWholeFile(path);
  if (!text) return platform::fail(path.string() + ": cannot be read");
  return ParseUnitUnlockFile(*text, path.string());
}

// An empty setting means that no directory was chosen, and the tables come from the source tree
// whose path was fixed at compile time.
std::filesystem::path UnitTablesDirectory() {
  const auto& dir = TablesDirectorySetting();
  if (!dir.empty()) return dir;
  return std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets" / "tables";
}

// Must be called before the tables are loaded, since the directory is read at that moment; tables
// already filled do not change. Passing an empty path brings back the default.
void SetUnitTablesDirectory(std::filesystem::path dir) { TablesDirectorySetting() = std::move(dir); }

void SetUnitTablesDirectory(const platform::Settings& settings) {
  SetUnitTablesDirectory(settings.assetsDir() / "tables");
}

std::string_view to_string(UnlockCondition condition) {
  // A negative value turns into a very large unsigned number, so the single comparison below
  // covers both ends. Out of range gives an empty view, not an error.
  const auto i = static_cast<std::size_t>(condition);
  return i < kConditionNames.size() ? kConditionNames[i] : std::string_view{};
}

std::string_view to_string(UnitCategray category) {
  const auto i = static_cast<std::size_t>(category);
  return i < kCategoryNames.size() ? kCategoryNames[i] : std::string_view{};
}

std::optional<UnlockCondition> ParseUnlockCondition(std::string_view name) {
  for (std::size_t i = 0; i < kConditionNames.size(); ++i) {
    if (kConditionNames[i] == name) return static_cast<UnlockCondition>(i);
  }
  return std::nullopt;
}

// The inverse of to_string: the position found is the enumeration value. Matching is exact, so
// "order" is not accepted for "ORDER", and an unknown name gives no value, which Field::Category
// reports with its path.
std::optional<UnitCategray> ParseUnitCategray(std::string_view name) {
  for (std::size_t i = 0; i < kCategoryNames.size(); ++i) {
    if (kCategoryNames[i] == name) return static_cast<UnitCategray>(i);
  }
  return std::nullopt;
}

}  // namespace ardenfall
