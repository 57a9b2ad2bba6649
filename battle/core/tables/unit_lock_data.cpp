/*
 * Builds the unit tables from parsed file figures and a set of services, then publishes them as
 * process-wide statics. The work happens in a local UnitLockTables: records are made in file
 * order, developer builds replace those of listed kinds, the mode lists are copied, and the armory
 * rows come last because they are computed from finished records. InitUnitUnlockData moves the
 * result into the statics that GetUnitConfData and GetCurLockUnits read, so it must run before
 * those have anything to return. ClearForReload empties them for another fill.
 */
#include "battle/core/tables/unit_lock_data.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"

namespace ardenfall {

// Leaders are known before the table is filled (build queues may ask early).
std::map<UnitType, UnitLockData> UnitLockData::UnitConfdataDic;
std::vector<UnitType> UnitLockData::MatchLockUnit, UnitLockData::EndLessLockUnit, UnitLockData::TowerLockUnit,
    UnitLockData::CampaginLockUnit, UnitLockData::SagaLockUnit, UnitLockData::TournamentLockUnit;
std::map<UnitType, std::vector<std::string>> UnitLockData::upgradesByUnit;
std::map<UnitType, std::vector<UnitLockData::ShowUnitUpgrade>> UnitLockData::showUnitUpgrade;
// Has its contents from static initialisation. Neither InitUnitUnlockData nor ClearForReload
// touches it, so a reload keeps the leaders.
std::vector<UnitType> UnitLockData::generals = {
    UnitType::ARCHIS,  UnitType::ZOZODO,   UnitType::KORUVES, UnitType::DERAROV,   UnitType::SPEAROS,
    UnitType::THERA,   UnitType::VELSHARA, UnitType::MAGIS,   UnitType::OSSEN_TUL, UnitType::TAVRINAR};

namespace {

constexpr int kUnlockedDigit = 9;
constexpr std::string_view kDemoChannel = "demo";

UnitLockData MakeRecord(const UnitRecordFigures& f, const UnitTableServices& services) {
  return UnitLockData(f.kind, f.unlockConditions, f.buildTime, f.gold, f.population, f.health, f.attack,
                      f.attackInterval, f.categories, f.skills, f.info, services);
}

// The developer build's cheap stand-in for a kind, keeping the real record's unlock ways.
UnitLockData MakeDeveloperRecord(const UnitLockFileData& data, const UnitLockData& real,
                                 const UnitTableServices& services) {
  const auto& t = data.developerRecord;
  float interval = t.attackInterval;
  // A kind with an entry of its own overrides the shared developer interval; the other figures are
  // the same for each developer kind.
  if (auto it = data.developerAttackIntervalByKind.find(real.unitype); it != data.developerAttackIntervalByKind.end()) {
    interval = it->second;
  }
  // Keeps the three-slot layout of info, so code that indexes description or points term still
  // finds an element, here an empty text.
  std::vector<std::string> info = {std::string(to_string(real.unitype)), "", ""};
  return UnitLockData(real.unitype, real.unlockCondition, t.buildTime, t.gold, t.population, t.health, t.attack,
                      interval, t.categories, {}, std::move(info), services);
}

bool IsDeveloperKind(const UnitLockFileData& data, UnitType kind) {
  for (auto k : data.developerKinds) {
    if (k == kind) return true;
  }
  return false;
}

// Fills showUnitUpgrade for the mode units. A kind's own rows come first, then health, attack and
// attack speed. It reads t.records, so it has to run after the records are final; a developer
// record therefore shows its developer figures.
void AddArmoryRows(const UnitLockFileData& data, UnitLockTables& t) {
  for (UnitType kind : t.matchLockUnit) {
    std::vector<UnitLockData::ShowUnitUpgrade> rows;
    for (const auto& [ownKind, ownRows] : data.ownRows) {
      if (ownKind != kind) continue;
      for (const auto& r : ownRows) rows.emplace_back(r.name, r.baseNum, true, r.upgrade, r.ratioNum);
    }
    ArmoryFactorFigures factor;  // zero factors for kinds without a row of their own
    for (const auto& f : data.factors) {
      if (f.kind == kind) factor = f;
    }
    auto record = t.records.find(kind);
    if (record == t.records.end()) {
      // A mode unit without a record is a data mistake; show nothing rather than wrong figures.
      engine::logger("battle")->error("unit table: mode unit {} has no record", to_string(kind));
      // The rows gathered so far are still stored, so such a kind lacks just the three rows
      // computed from a record.
      t.showUnitUpgrade[kind] = std::move(rows);
      continue;
    }
    const auto& r = record->second;
    // The factor is a share of the base figure gained per level: health 200 with factor 0.1 gives
    // a ratio of 20, so level 3 shows 260. A factor of 0 gives ratio 0 and marks the row as not
    // upgradable.
    const float healthRatio = factor.healthFactor * static_cast<float>(r.maxHealth);
    rows.emplace_back(data.healthCaption, static_cast<float>(r.maxHealth), healthRatio > 0, factor.healthKey,
                      healthRatio);
    const float attackRatio = factor.attackFactor * static_cast<float>(r.attack);
    rows.emplace_back(data.attackCaption, static_cast<float>(r.attack), attackRatio > 0, factor.attackKey,
                      attackRatio);
    rows.emplace_back(data.attackSpeedCaption, ArmoryAttackSpeed(r.attackspeed), false, "", 0.0f);
    t.showUnitUpgrade[kind] = std::move(rows);
  }
  std::vector<UnitLockData::ShowUnitUpgrade> statue;
  for (const auto& r : data.statueRows) statue.emplace_back(r.name, r.baseNum, true, r.upgrade, r.ratioNum);
  // Stored after the loop, so these rows replace whatever the loop may have stored for STATUE.
  t.showUnitUpgrade[UnitType::STATUE] = std::move(statue);
}

// Returns a reference to one of the static lists, not a copy. The reference stays valid for the
// life of the process, but its contents change when the tables are filled or cleared.
const std::vector<UnitType>& ModeList(int slot) {
  // Save-slot indices of the modes: 11 endless, 14 online, 12 saga, 10 tournament, 13 tower, <4 campaign.
  if (slot == 11) return UnitLockData::EndLessLockUnit;
  if (slot == 14) return UnitLockData::MatchLockUnit;
  if (slot == 12) return UnitLockData::SagaLockUnit;
  if (slot == 10 || slot == 13) return UnitLockData::TournamentLockUnit;
  if (slot < 4) return UnitLockData::CampaginLockUnit;
  // Slots without a branch above, such as 5 or 15, fall back to the online list.
  return UnitLockData::MatchLockUnit;
}

}  // namespace

UnitLockData::UnitLockData(UnitType kind, std::optional<std::vector<UnlockWay>> unlockCondition_,
                           std::int32_t buildTime_, std::int32_t buildMinenum_, std::int32_t pupolationnum_,
                           std::int32_t maxHealth_, std::int32_t attack_, float attackspeed_,
                           std::vector<UnitCategray> categrays_, std::vector<std::string> skills_,
                           std::vector<std::string> info_, const UnitTableServices& services)
    : unitype(kind),
      buildTime(buildTime_),
      buildMinenum(buildMinenum_),
      pupolationnum(pupolationnum_),
      info(std::move(info_)),
      unlockCondition(std::move(unlockCondition_)) {
  isUnlock = services.getUnitUnlockedState(kind);
  // Runs after the initialiser list, so it overrides the time and cost taken from the file.
  // Population, health and attack keep their figures.
  if (services.channel() == kDemoChannel) {
    buildTime = 0;
    buildMinenum = 0;
  }
  // Constructing a tower record can write saved progress, even when the record goes into a local
  // table. The digit is compared first so that an already unlocked tower causes no write.
  if (kind == UnitType::Tower && isUnlock != kUnlockedDigit) {
    services.updateUnitUnlockedState(UnitType::Tower, kUnlockedDigit);
    isUnlock = kUnlockedDigit;
  }
  attackspeed = attackspeed_;
  skills = std::move(skills_);
  categrays = std::move(categrays_);
  maxHealth = maxHealth_;
  attack = attack_;
}

float ArmoryAttackSpeed(float attackspeed) {
  // Turns seconds per attack into attacks per ten seconds, so that rounding to a whole number
  // leaves one decimal after the division by 10. An interval of 1.5 gives 6.67, then 7, then 0.7;
  // an interval of 4 gives exactly 2.5, which rounds to the even 2 and shows 0.2.
  const float perTenSeconds = 10.0f / attackspeed;
  if (!std::isfinite(perTenSeconds) || perTenSeconds < 0) return 0.0f;
  // nearbyint follows the default rounding mode: to nearest, ties to even.
  const auto q = static_cast<std::int32_t>(std::nearbyint(perTenSeconds));
  return static_cast<float>(q) / 10.0f;
}

UnitLockTables BuildUnitLockTables(const UnitLockFileData& data, const UnitTableServices& services) {
  UnitLockTables t;
  const bool developer = services.isDeveloperBuild();
  for (const auto& figures : data.units) {
    // insert_or_assign is needed because UnitLockData has no default constructor, which operator[]
    // would require.
    t.records.insert_or_assign(figures.kind, MakeRecord(figures, services));
    t.fillOrder.push_back(figures.kind);
    if (developer && IsDeveloperKind(data, figures.kind)) {
      const auto& real = t.records.at(figures.kind);
      // The reference real points at the very entry being replaced. This works because
      // MakeDeveloperRecord returns a complete new record before the assignment starts.
      t.records.insert_or_assign(figures.kind, MakeDeveloperRecord(data, real, services));
    }
  }
  // Six separate copies: screens may edit one mode's list without touching the others.
  t.matchLockUnit = data.modeUnits;
  t.endLessLockUnit = data.modeUnits;
  t.sagaLockUnit = data.modeUnits;
  t.tournamentLockUnit = data.modeUnits;
  t.towerLockUnit = data.modeUnits;
  t.campaginLockUnit = data.modeUnits;
  for (const auto& [kind, keys] : data.upgradesByUnit) t.upgradesByUnit[kind] = keys;
  t.generals = UnitLockData::generals;
  AddArmoryRows(data, t);
  return t;
}

void UnitLockData::InitUnitUnlockData(const UnitLockFileData& data, const UnitTableServices& services) {
  if (UnitConfdataDic.size() > 1) return;
  // Built into a local first, so an exception during the build leaves the statics as they were.
  auto t = BuildUnitLockTables(data, services);
  UnitConfdataDic = std::move(t.records);
  MatchLockUnit = std::move(t.matchLockUnit);
  EndLessLockUnit = std::move(t.endLessLockUnit);
  SagaLockUnit = std::move(t.sagaLockUnit);
  TournamentLockUnit = std::move(t.tournamentLockUnit);
  TowerLockUnit = std::move(t.towerLockUnit);
  CampaginLockUnit = std::move(t.campaginLockUnit);
  upgradesByUnit = std::move(t.upgradesByUnit);
  showUnitUpgrade = std::move(t.showUnitUpgrade);
}

void UnitLockData::InitUnitUnlockData() {
  // Tested here as well as in the overload, so that a repeated call does not read the file again.
  if (UnitConfdataDic.size() > 1) return;
  const auto path = UnitTablesDirectory() / kUnitLockFileName;
  auto load = LoadUnitLockFile(path);
  if (!load.ok()) throw std::runtime_error("unit configuration table: " + load.error());
  InitUnitUnlockData(load.value(), UnitTableServices::Current());
}

void UnitLockData::ClearForReload() {
  UnitConfdataDic.clear();
  MatchLockUnit.clear();
  EndLessLockUnit.clear();
  TowerLockUnit.clear();
  CampaginLockUnit.clear();
  SagaLockUnit.clear();
  TournamentLockUnit.clear();
  upgradesByUnit.clear();
  showUnitUpgrade.clear();
}

// The pointer refers into the map itself. Map nodes do not move, so it stays valid until
// ClearForReload or a new fill replaces the records; do not keep it across either.
UnitLockData* UnitLockData::GetUnitConfData(UnitType unittype) {
  auto it = UnitConfdataDic.find(unittype);
  return it == UnitConfdataDic.end() ? nullptr : &it->second;
}

const std::vector<UnitType>& UnitLockData::GetCurLockUnits() {
  // The slot is asked for on each call, so a change of save slot takes effect at the next call.
  return ModeList(UnitTableServices::Current().saveSlotIndex());
}

const std::vector<UnitType>& UnitLockData::GetCurLockUnits(int saveSlotIndex) { return ModeList(saveSlotIndex); }

}  // namespace ardenfall
