/*
 * Checks the two unit tables, UnitLockData and UnitUnlockData, against the JSON files in
 * assets/tables, from parsing through to the lookups. Most tests of the lock table call Build,
 * which turns the file, loaded once, and the answers of a FakeProgress into a separate set of
 * tables that can be compared side by side. The others go through the static tables, which are
 * shared by the whole process and ignore a second fill, so those tests call ClearForReload before
 * filling and again at the end. Role names also depend on the installed UnitTableServices, another
 * shared state that has to be put back after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_unlock_data.h"
#include "platform/settings/settings.h"

namespace ardenfall {
namespace {

std::filesystem::path TablesDir() { return std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets" / "tables"; }

// The file is read on the first call and shared by the tests after that, so callers get it as
// const. If loading fails, the exception leaves the static uninitialised, and the next caller
// tries again and reports the same error instead of working on empty data.
const UnitLockFileData& LockFile() {
  static const UnitLockFileData data = [] {
    auto load = LoadUnitLockFile(TablesDir() / kUnitLockFileName);
    if (!load.ok()) throw std::runtime_error(load.error());
    return load.value();
  }();
  return data;
}

// Services of a plain release build with a fresh progress record, recording saved digits.
struct FakeProgress {
  std::map<UnitType, int> digits;
  std::vector<std::pair<UnitType, int>> saves;
  std::string channel;
  bool developer = false;

  // The callbacks capture this, so the FakeProgress must stay alive and in place for as long as
  // the returned services can be called. They read channel, developer and digits at call time,
  // which is why a test may set these fields at any point before the fill.
  UnitTableServices Services() {
    UnitTableServices s;
    s.channel = [this] { return channel; };
    s.isDeveloperBuild = [this] { return developer; };
    s.getUnitUnlockedState = [this](UnitType t) {
      // A developer build reports 9 for every kind, whatever digits holds.
      if (developer) return 9;
      auto it = digits.find(t);
      return it == digits.end() ? 0 : it->second;
    };
    // The save is logged and also written to digits, so a later read sees the new value while
    // saves still shows how often and in which order the code saved.
    s.updateUnitUnlockedState = [this](UnitType t, int d) {
      saves.emplace_back(t, d);
      digits[t] = d;
    };
    s.saveSlotIndex = [] { return 0; };
    s.isChinese = [] { return false; };
    return s;
  }
};

UnitLockTables Build(FakeProgress& progress) { return BuildUnitLockTables(LockFile(), progress.Services()); }

struct RecordCase {
  UnitType kind;
  int buildTime, gold, population, health, attack;
  float attackInterval;
  std::vector<UnitCategray> categories;
};

TEST(UnitLockTable, RecordsMatchTheDesignedFigures) {
  using C = UnitCategray;
  // A spread of kinds with unusual figures: free and instant (MINION), an attack interval of 0
  // (KORUVES, STATUE), four categories (ZOMBIE_TANK_LEADER) and no category at all (NONE).
  // Categories are compared as lists, so their order and any repeated entry count.
  const std::vector<RecordCase> cases = {
      {UnitType::MINION, 0, 0, 0, 35, 14, 1.3f, {C::LIGHT, C::ORDER}},
      {UnitType::MINER, 5, 150, 1, 100, 5, 1.0f, {C::LIGHT, C::ORDER}},
      {UnitType::ARCHER, 7, 300, 1, 70, 10, 2.0f, {C::LIGHT, C::LIGHT}},
      {UnitType::RARUZEZE, 12, 500, 2, 400, 15, 1.6f, {C::HEAVY, C::ORDER}},
      {UnitType::GIANT, 20, 1500, 4, 1000, 25, 3.5f, {C::HEAVY, C::CHAOS, C::GIANT}},
      {UnitType::SPEAROS, 45, 1100, 6, 600, 30, 1.6f, {C::HEAVY, C::ORDER, C::GENERAL}},
      {UnitType::KORUVES, 20, 1000, 6, 500, 25, 0.0f, {C::LIGHT, C::ORDER, C::GENERAL}},
      {UnitType::ZOMBIE_RISER, 5, 125, 1, 60, 8, 1.0f, {C::LIGHT, C::CHAOS, C::DEAD}},
      {UnitType::ZOMBIE_TANK_LEADER, 20, 2000, 4, 4000, 12, 1.0f, {C::HEAVY, C::GIANT, C::CHAOS, C::DEAD}},
      {UnitType::ARCHER_ELITE, 7, 450, 1, 70, 10, 2.0f, {C::LIGHT, C::ORDER}},
      {UnitType::STATUE, 1, 1, 1, 1100, 14, 0.0f, {C::BUILDING}},
      {UnitType::NONE, 1, 1, 1, 35, 14, 0.0f, {}},
  };
  FakeProgress progress;
  const auto t = Build(progress);
  // Changes whenever a unit is added to or removed from the table file;
  // StartUpFillFailsLoudlyOnABadDirectory expects the same number.
  EXPECT_EQ(t.records.size(), 48u);
  EXPECT_EQ(t.fillOrder.front(), UnitType::MINION);
  EXPECT_EQ(t.fillOrder.back(), UnitType::NONE);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(to_string(c.kind)));
    const auto& r = t.records.at(c.kind);
    EXPECT_EQ(r.unitype, c.kind);
    EXPECT_EQ(r.buildTime, c.buildTime);
    EXPECT_EQ(r.buildMinenum, c.gold);
    EXPECT_EQ(r.pupolationnum, c.population);
    EXPECT_EQ(r.maxHealth, c.health);
    EXPECT_EQ(r.attack, c.attack);
    EXPECT_EQ(r.attackspeed, c.attackInterval);  // bit-exact single precision
    EXPECT_EQ(r.categrays, c.categories);
    EXPECT_EQ(r.info.size(), 3u);
  }
}

TEST(UnitLockTable, TextsAndUnlockWays) {
  FakeProgress progress;
  const auto t = Build(progress);
  const auto& vesparo = t.records.at(UnitType::VESPARO);
  // An absent condition and an empty list are different things: MINION below has no value at all.
  // The check has to stop the test here, since the next lines dereference the optional.
  ASSERT_TRUE(vesparo.unlockCondition.has_value());
  ASSERT_EQ(vesparo.unlockCondition->size(), 1u);
  // The outer list holds alternative entries and each entry is a set of conditions, so LEVELS 6
  // and GEMS 600 sit together in one entry rather than in two.
  EXPECT_EQ(vesparo.unlockCondition->front(),
            (UnlockWay{{UnlockCondition::LEVELS, 6}, {UnlockCondition::GEMS, 600}}));
  EXPECT_EQ(t.records.at(UnitType::RIPPRIDER).unlockCondition->front(),
            (UnlockWay{{UnlockCondition::MATCH_SCORE, 750}}));
  EXPECT_FALSE(t.records.at(UnitType::MINION).unlockCondition.has_value());

  const auto& zombie = t.records.at(UnitType::ZOMBIE);
  EXPECT_EQ(zombie.info, (std::vector<std::string>{"Ghouls", "zombie_description", "zombie_points"}));
  EXPECT_EQ(t.records.at(UnitType::MINER).info[1], "秩序帝国的一个重型经济单位.每挥动它的镐都能从资源节点收集黄金.");
  EXPECT_EQ(t.records.at(UnitType::MINER).skills, (std::vector<std::string>{"可以挖矿获得资源"}));
  EXPECT_EQ(t.records.at(UnitType::ZAZEVOVARO).skills.front(), "跳斩:剑士跳跃战机,对对方造成30点伤害;手控↓→+攻击键触发");
  // Only kinds with skill texts are listed. The loop walks the whole table and expects 0 for the
  // rest, so a skill added to another kind in the file fails here until it is entered.
  const std::map<UnitType, std::size_t> skillCounts = {
      {UnitType::MINER, 1},    {UnitType::ZAZEVOVARO, 1}, {UnitType::RARUZEZE, 2},
      {UnitType::DORURURU, 2}, {UnitType::GIANT, 1},      {UnitType::VESPARO, 1},
      {UnitType::NOKTARIS, 1}, {UnitType::ZOMBIE_RISER, 1}};
  for (const auto& [kind, record] : t.records) {
    auto it = skillCounts.find(kind);
    EXPECT_EQ(record.skills.size(), it == skillCounts.end() ? 0u : it->second) << to_string(kind);
  }
}

TEST(UnitLockTable, KindsWithoutRecordYieldNone) {
  FakeProgress progress;
  UnitLockData::ClearForReload();
  UnitLockData::InitUnitUnlockData(LockFile(), progress.Services());
  // A kind without a record gives null, not a default record, and so does a number cast to the
  // enum such as 70. Callers have to test the pointer before using it.
  for (auto kind : {UnitType::THERA, UnitType::CASTLE_ARCHER, UnitType::SHIELD, UnitType::ELEMENT_SCORPION,
                    UnitType::VELSHARA, UnitType::OSSEN_TUL, static_cast<UnitType>(70)}) {
    EXPECT_EQ(UnitLockData::GetUnitConfData(kind), nullptr) << ToInt(kind);
  }
  ASSERT_NE(UnitLockData::GetUnitConfData(UnitType::ELEMENT_FIRE_STORM), nullptr);
  UnitLockData::ClearForReload();
}

TEST(UnitLockTable, DemoChannelMakesEveryUnitFreeAndInstantOnly) {
  FakeProgress release, demo;
  demo.channel = "demo";
  const auto a = Build(release);
  const auto b = Build(demo);
  ASSERT_EQ(a.records.size(), b.records.size());
  // Time and gold drop to 0 for every kind, while the other figures must equal those of the
  // release build. GIANT, for example, goes from 20 and 1500 to 0 and 0 but keeps its population
  // of 4.
  for (const auto& [kind, r] : b.records) {
    SCOPED_TRACE(std::string(to_string(kind)));
    EXPECT_EQ(r.buildTime, 0);
    EXPECT_EQ(r.buildMinenum, 0);
    const auto& base = a.records.at(kind);
    EXPECT_EQ(r.pupolationnum, base.pupolationnum);
    EXPECT_EQ(r.maxHealth, base.maxHealth);
    EXPECT_EQ(r.attack, base.attack);
    EXPECT_EQ(r.attackspeed, base.attackspeed);
    EXPECT_EQ(r.categrays, base.categrays);
    EXPECT_EQ(r.info, base.info);
  }
  // Another channel name is a release build.
  FakeProgress other;
  other.channel = "demo2";
  // The channel has to match as a whole: "demo2" merely begins with "demo", so GIANT still costs
  // 1500.
  EXPECT_EQ(Build(other).records.at(UnitType::GIANT).buildMinenum, 1500);
}

TEST(UnitLockTable, DeveloperBuildReplacesSixKindsWithTestRecords) {
  FakeProgress release, developer;
  developer.developer = true;
  const auto a = Build(release);
  const auto b = Build(developer);
  // SPEAROS shows which parts a test record replaces: gold 1100 becomes 0, time 45 becomes 5 and
  // health 600 becomes 35, with the kind name as its only text. The unlock conditions are the same
  // as in the release table, and the 9 comes from the fake's developer answer.
  const auto& spearos = b.records.at(UnitType::SPEAROS);
  EXPECT_EQ(spearos.buildMinenum, 0);
  EXPECT_EQ(spearos.buildTime, 5);
  EXPECT_EQ(spearos.pupolationnum, 6);
  EXPECT_EQ(spearos.maxHealth, 35);
  EXPECT_EQ(spearos.categrays, std::vector<UnitCategray>{UnitCategray::LIGHT});
  EXPECT_EQ(spearos.info, (std::vector<std::string>{"SPEAROS", "", ""}));
  EXPECT_EQ(spearos.unlockCondition, a.records.at(UnitType::SPEAROS).unlockCondition);
  EXPECT_EQ(spearos.isUnlock, 9);
  EXPECT_EQ(spearos.attackspeed, 0.0f);
  EXPECT_EQ(b.records.at(UnitType::BRAMMOKAN).attackspeed, 1.6f);
  EXPECT_EQ(b.records.at(UnitType::RIPPRIDER).skills.size(), 0u);

  const auto& real = a.records.at(UnitType::SPEAROS);
  EXPECT_EQ(real.buildMinenum, 1100);
  EXPECT_EQ(real.buildTime, 45);
  EXPECT_EQ(real.pupolationnum, 6);
  // Kinds outside the six keep their records.
  EXPECT_EQ(b.records.at(UnitType::GIANT).buildMinenum, 1500);

  // On the debug channel the free-and-instant rule still applies to the test records.
  FakeProgress both;
  both.developer = true;
  both.channel = "demo";
  // The channel rule has to run after the replacement; the other way round, the test record's
  // build time of 5 would be left standing.
  EXPECT_EQ(Build(both).records.at(UnitType::SPEAROS).buildTime, 0);
}

TEST(UnitLockTable, UnlockDigitsAndTheAlwaysUnlockedTower) {
  FakeProgress fresh;
  fresh.digits[UnitType::ARCHER] = 9;
  fresh.digits[UnitType::GIANT] = 3;
  // Digits are taken over as stored, 3 as well as 9, and a kind without an entry counts as 0. The
  // tower is the exception: building the table raises it to 9 and saves that, which is the single
  // save expected below.
  const auto t = Build(fresh);
  EXPECT_EQ(t.records.at(UnitType::ARCHER).isUnlock, 9);
  EXPECT_EQ(t.records.at(UnitType::GIANT).isUnlock, 3);
  EXPECT_EQ(t.records.at(UnitType::RARUZEZE).isUnlock, 0);
  EXPECT_EQ(t.records.at(UnitType::Tower).isUnlock, 9);
  ASSERT_EQ(fresh.saves.size(), 1u);
  EXPECT_EQ(fresh.saves[0], std::make_pair(UnitType::Tower, 9));

  // Already saved as unlocked: nothing is saved again.
  FakeProgress unlocked;
  unlocked.digits[UnitType::Tower] = 9;
  EXPECT_EQ(Build(unlocked).records.at(UnitType::Tower).isUnlock, 9);
  EXPECT_TRUE(unlocked.saves.empty());
}

TEST(UnitLockTable, ModeListsAreSixSeparateCopies) {
  const std::vector<UnitType> expected = {
      UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,   UnitType::RARUZEZE,
      UnitType::DORURURU, UnitType::GIANT,      UnitType::VESPARO,  UnitType::ZOMBIE_RISER,
      UnitType::NOKTARIS, UnitType::CRAWLER,    UnitType::KORUVES,  UnitType::ASHEN_GIANT,
      UnitType::DERAROV,  UnitType::BOMBER,     UnitType::ELEMENT_AIR, UnitType::ZOZODO};
  FakeProgress progress;
  UnitLockData::ClearForReload();
  UnitLockData::InitUnitUnlockData(LockFile(), progress.Services());
  // Pointers to the static lists themselves, so the edits below act on the shared state and not on
  // copies.
  std::vector<std::vector<UnitType>*> lists = {
      &UnitLockData::MatchLockUnit,  &UnitLockData::EndLessLockUnit,    &UnitLockData::TowerLockUnit,
      &UnitLockData::CampaginLockUnit, &UnitLockData::SagaLockUnit, &UnitLockData::TournamentLockUnit};
  for (auto* list : lists) EXPECT_EQ(*list, expected);
  // One list has an entry changed and another is shortened. The other modes must keep all 16
  // kinds, which would fail if the lists shared storage.
  UnitLockData::SagaLockUnit[0] = UnitType::GIANT_BOSS;
  UnitLockData::MatchLockUnit.pop_back();
  EXPECT_EQ(UnitLockData::CampaginLockUnit, expected);
  EXPECT_EQ(UnitLockData::TournamentLockUnit, expected);

  // The current mode's list follows the save slot; the tower list is never handed out.
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(11), &UnitLockData::EndLessLockUnit);
  // Addresses are compared, so the function has to return the mode's own list by reference; a
  // change made through the result reaches that mode. The edits above do not matter here, since
  // contents are not looked at.
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(14), &UnitLockData::MatchLockUnit);
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(12), &UnitLockData::SagaLockUnit);
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(10), &UnitLockData::TournamentLockUnit);
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(13), &UnitLockData::TournamentLockUnit);
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(0), &UnitLockData::CampaginLockUnit);
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(3), &UnitLockData::CampaginLockUnit);
  EXPECT_EQ(&UnitLockData::GetCurLockUnits(5), &UnitLockData::MatchLockUnit);
  // Two lists were edited above, so the tables are cleared to let the next test fill them again.
  UnitLockData::ClearForReload();
}

TEST(UnitLockTable, SecondFillDoesNothing) {
  FakeProgress first, second;
  second.channel = "demo";
  UnitLockData::ClearForReload();
  UnitLockData::InitUnitUnlockData(LockFile(), first.Services());
  UnitLockData::InitUnitUnlockData(LockFile(), second.Services());
  // The second fill would have set the price to 0 through its demo channel. 1500 shows that the
  // first fill was kept untouched.
  EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::GIANT)->buildMinenum, 1500);
  UnitLockData::ClearForReload();
}

TEST(UnitLockTable, GeneralsAreKnownBeforeTheFill) {
  UnitLockData::ClearForReload();
  // The list does not depend on the table file and can be read straight after a clear. It also
  // names THERA, VELSHARA and OSSEN_TUL, which have no record according to
  // KindsWithoutRecordYieldNone, so looking up a general's record can give null.
  EXPECT_EQ(UnitLockData::generals,
            (std::vector<UnitType>{UnitType::ARCHIS, UnitType::ZOZODO, UnitType::KORUVES, UnitType::DERAROV,
                                   UnitType::SPEAROS, UnitType::THERA, UnitType::VELSHARA, UnitType::MAGIS,
                                   UnitType::OSSEN_TUL, UnitType::TAVRINAR}));
}

TEST(UnitLockTable, UpgradeKeysPerKind) {
  FakeProgress progress;
  const auto t = Build(progress);
  EXPECT_EQ(t.upgradesByUnit.size(), 18u);
  // Keys are compared in order and letter by letter, "crawel_health" included. A kind without
  // upgrades, such as ZOMBIE_RISER, has no entry at all instead of an empty list, so at() throws
  // for it and callers should look it up first.
  EXPECT_EQ(t.upgradesByUnit.at(UnitType::RARUZEZE),
            (std::vector<std::string>{"raruzeze_helmet", "raruzeze_shield", "raruzeze_spear"}));
  EXPECT_EQ(t.upgradesByUnit.at(UnitType::Tower),
            (std::vector<std::string>{"tower_create", "tower_gold", "tower_init_pos", "tower_king"}));
  EXPECT_EQ(t.upgradesByUnit.at(UnitType::CRAWLER), (std::vector<std::string>{"crawel_health"}));
  EXPECT_EQ(t.upgradesByUnit.count(UnitType::ZOMBIE_RISER), 0u);
}

struct Row {
  std::string name;
  float baseNum, ratioNum;
  bool canUpgrade;
  std::string upgrade;
};

void ExpectRows(const std::vector<UnitLockData::ShowUnitUpgrade>& actual, const std::vector<Row>& expected) {
  // Stops on a size mismatch before the loop indexes actual. ASSERT macros return from the
  // function they stand in, so this helper must return void, and the calling test goes on after a
  // failure.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    // Compared with a small tolerance, since a figure such as 3.75 or 0.1 may be the result of a
    // multiplication, unlike the exact check of the record's attack interval.
    EXPECT_FLOAT_EQ(actual[i].baseNum, expected[i].baseNum);
    EXPECT_FLOAT_EQ(actual[i].ratioNum, expected[i].ratioNum);
    EXPECT_EQ(actual[i].canUpgrade, expected[i].canUpgrade);
    EXPECT_EQ(actual[i].upgrade, expected[i].upgrade);
  }
}

TEST(UnitLockTable, ArmoryUpgradeRows) {
  FakeProgress progress;
  const auto t = Build(progress);
  EXPECT_EQ(t.showUnitUpgrade.size(), 17u);  // the 16 mode kinds and the statue
  // Base figures repeat the unit's record: health 400, attack 15, and 1 / 1.6 = 0.625 shown as 0.6
  // for the attack speed. The step is a share of the base, here 80 of 400 and 3.75 of 15. A row
  // that cannot be upgraded has step 0 and an empty key.
  ExpectRows(t.showUnitUpgrade.at(UnitType::RARUZEZE), {{"格挡几率", 0.2f, 0.1f, true, "raruzeze_shield"},
                                                       {"生命值", 400, 80, true, "raruzeze_helmet"},
                                                       {"攻击力", 15, 3.75f, true, "raruzeze_spear"},
                                                       {"攻击速度", 0.6f, 0, false, ""}});
  ExpectRows(t.showUnitUpgrade.at(UnitType::MINER), {{"矿工包", 100, 20, true, "miner_bag"},
                                                    {"挖矿速度", 0.4f, 0.2f, true, "miner_pickaxe"},
                                                    {"生命值", 100, 0, false, ""},
                                                    {"攻击力", 5, 0, false, ""},
                                                    {"攻击速度", 1.0f, 0, false, ""}});
  ExpectRows(t.showUnitUpgrade.at(UnitType::ARCHER), {{"生命值", 70, 0, false, ""},
                                                     {"攻击力", 10, 2, true, "rodurivu_arrow"},
                                                     {"攻击速度", 0.5f, 0, false, ""}});
  ExpectRows(t.showUnitUpgrade.at(UnitType::STATUE), {{"每10秒获取金币", 20, 1, true, "statue_income"},
                                                     {"生命值", 1100, 1, true, "statue_health"}});
  EXPECT_EQ(t.showUnitUpgrade.at(UnitType::ZAZEVOVARO).back().baseNum, 0.8f);
  EXPECT_EQ(t.showUnitUpgrade.at(UnitType::KORUVES).back().baseNum, 0.0f);  // interval 0: no finite figure
  EXPECT_EQ(t.showUnitUpgrade.at(UnitType::GIANT)[0].ratioNum, 300.0f);
}

TEST(UnitLockTable, ArmoryAttackSpeedRoundsTiesToEven) {
  // The shown figure is 1 / interval, rounded to one decimal: 1 / 1.3 = 0.769 gives 0.8 and 1 /
  // 3.5 = 0.286 gives 0.3. Exact halves go to the even tenth, so rounding half up would show 0.3
  // for 4.0. Intervals of 0 or below give 0, which avoids a division by zero.
  const std::vector<std::pair<float, float>> cases = {
      {1.6f, 0.6f}, {1.3f, 0.8f}, {4.0f, 0.2f} /* 2.5 → 2 */, {0.8f, 1.2f} /* 12.5 → 12 */,
      {0.4f, 2.5f}, {3.5f, 0.3f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
  for (const auto& [interval, shown] : cases) {
    EXPECT_EQ(ArmoryAttackSpeed(interval), shown) << interval;
  }
}

TEST(UnitLockTable, RoleNamesByKind) {
  struct Case {
    UnitType kind;
    bool castle;
    std::string chinese, english;
  };
  // The castle flag changes only the Chinese name, seen here on ARCHER. Kinds without a Chinese
  // name of their own share the text of ZOMBIE, and CASTLE_ARCHER is one of them, so the castle
  // name is reached through ARCHER with the flag and not through that kind. The English name is
  // the enum name.
  const std::vector<Case> cases = {
      {UnitType::ARCHER, true, "城堡弓箭手", "ARCHER"},  {UnitType::ARCHER, false, "弓箭手", "ARCHER"},
      {UnitType::DORURURU, false, "法师", "DORURURU"},    {UnitType::RARUZEZE_DERAROV, false, "矛士德拉罗夫", "RARUZEZE_DERAROV"},
      {UnitType::Tower, false, "中心塔", "Tower"},        {UnitType::ELEMENT_FIRE_STORM, false, "火焰领主", "ELEMENT_FIRE_STORM"},
      {UnitType::ZOMBIE, false, "僵尸", "ZOMBIE"},        {UnitType::ELEMENT_CHROME, false, "僵尸", "ELEMENT_CHROME"},
      {UnitType::NONE, false, "僵尸", "NONE"},            {UnitType::CASTLE_ARCHER, false, "僵尸", "CASTLE_ARCHER"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitLockData::GetRoleName(c.kind, c.castle, true), c.chinese) << c.english;
    EXPECT_EQ(UnitLockData::GetRoleName(c.kind, c.castle, false), c.english);
  }
}

TEST(UnitLockTable, RoleNamesByEnglishNameAndCategories) {
  // The overload taking a text has its own wording: Dorururu is 巫师 here but 法师 by kind, and the
  // fallback is 缓行僵尸 instead of 僵尸. Matching is case-sensitive, so "archer" gets the fallback.
  // Outside Chinese the text comes back unchanged, even when empty.
  const std::vector<std::tuple<std::string, bool, std::string>> cases = {
      {"Archer", true, "城防弓箭手"},      {"Archer", false, "弓箭手"},  {"Dorururu", false, "巫师"},
      {"RARUZEZE_DERAROV", false, "德拉罗夫"}, {"Pouncer Ghouls", false, "快跳僵尸"},
      {"Unknown", false, "缓行僵尸"},       {"", false, "缓行僵尸"},    {"archer", false, "缓行僵尸"}};
  for (const auto& [name, castle, chinese] : cases) {
    EXPECT_EQ(UnitLockData::GetRoleName(name, castle, true), chinese) << name;
    EXPECT_EQ(UnitLockData::GetRoleName(name, castle, false), name);
  }
  EXPECT_EQ(UnitLockData::GetCategrayName(UnitCategray::LIGHT, true), "轻型单位");
  EXPECT_EQ(UnitLockData::GetCategrayName(UnitCategray::BUILDING, true), "建筑物");
  EXPECT_EQ(UnitLockData::GetCategrayName(UnitCategray::LIGHT, false), "LIGHT");
  // ELEMENT has no Chinese text, so both languages give the enum name.
  EXPECT_EQ(UnitLockData::GetCategrayName(UnitCategray::ELEMENT, true), "ELEMENT");
  EXPECT_EQ(UnitLockData::GetCategrayName(UnitCategray::ELEMENT, false), "ELEMENT");

  // Without an argument the installed language test decides.
  UnitTableServices chinese;
  chinese.isChinese = [] { return true; };
  UnitTableServices::Install(chinese);
  EXPECT_EQ(UnitLockData::GetRoleName(UnitType::MINER, false), "矿工");
  // Installed services are shared by the whole process. Putting the defaults back keeps later
  // tests from seeing Chinese names, and the next line shows that the default answer is English.
  UnitTableServices::Install({});
  EXPECT_EQ(UnitLockData::GetRoleName(UnitType::MINER, false), "MINER");
}

// --- table files ---

std::string LockFileText() {
  std::ifstream in(TablesDir() / kUnitLockFileName);
  // Reads the raw characters up to the end of the stream. A file that cannot be opened gives an
  // empty text, which then fails as JSON in the caller.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UnitTableFiles, BadFilesNameTheFileAndTheField) {
  const auto good = nlohmann::json::parse(LockFileText());
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    std::string message;
  };
  // Each case damages one field and expects its path with indexes counted from 0. A repeated kind
  // is reported at the second entry, units[1], because units[0] already holds MINION. 1e12 is
  // whole but does not fit a 32-bit figure and gets the same message as 1.5. A null factor counts
  // as a wrong type, while an erased field counts as missing.
  const std::vector<Case> cases = {
      {"text gold", [](auto& j) { j["units"][1]["gold"] = "150"; }, "units[1].gold: expected a whole number"},
      {"fractional gold", [](auto& j) { j["units"][1]["gold"] = 1.5; }, "units[1].gold: expected a whole number"},
      {"negative time", [](auto& j) { j["units"][2]["buildTime"] = -1; }, "units[2].buildTime: expected a number of at least 0"},
      {"huge health", [](auto& j) { j["units"][2]["health"] = 1e12; }, "units[2].health: expected a whole number"},
      {"missing attack", [](auto& j) { j["units"][3].erase("attack"); }, "units[3].attack: missing"},
      {"unknown kind", [](auto& j) { j["units"][0]["kind"] = "DRAGON"; }, "units[0].kind: unknown unit kind \"DRAGON\""},
      {"kind twice", [](auto& j) { j["units"][1]["kind"] = "MINION"; }, "units[1].kind: kind \"MINION\" listed twice"},
      {"bad category", [](auto& j) { j["units"][0]["categories"][0] = "SWIFT"; }, "units[0].categories[0]: unknown category"},
      {"short info", [](auto& j) { j["units"][0]["info"] = {"Minion"}; }, "units[0].info: expected exactly 3 texts"},
      {"bad unlock", [](auto& j) { j["units"][3]["unlockConditions"][0]["LEVEL"] = 2; }, "units[3].unlockConditions[0].LEVEL: unknown unlock condition"},
      {"mode unit", [](auto& j) { j["modeUnits"][4] = 4; }, "modeUnits[4]: expected a text"},
      {"armory", [](auto& j) { j["armory"]["factors"][0]["healthFactor"] = nullptr; }, "armory.factors[0].healthFactor: expected a number"},
      {"no units", [](auto& j) { j.erase("units"); }, "units: missing"},
      {"root array", [](auto& j) { j = nlohmann::json::array(); }, "top level: expected an object"},
  };
  for (const auto& c : cases) {
    // Every case starts from a new copy of the good file, so the damage of one cannot hide the
    // error of the next.
    auto spoiled = good;
    c.spoil(spoiled);
    const auto load = ParseUnitLockFile(spoiled.dump(), "unit_lock_data.json");
    ASSERT_FALSE(load.ok()) << c.what;
    // Searches for the message inside the error, so the parser may add text around it, but file
    // name, path and reason must follow each other exactly.
    EXPECT_NE(load.error().find("unit_lock_data.json: " + c.message), std::string::npos)
        << c.what << ": " << load.error();
  }
  const auto notJson = ParseUnitLockFile("{\"units\": [", "x.json");
  ASSERT_FALSE(notJson.ok());
  EXPECT_NE(notJson.error().find("x.json: not valid JSON"), std::string::npos);
  const auto missing = LoadUnitLockFile(TablesDir() / "no_such_table.json");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("no_such_table.json: cannot be read"), std::string::npos);
}

TEST(UnitTableFiles, StartUpFillFailsLoudlyOnABadDirectory) {
  UnitLockData::ClearForReload();
  UnitUnlockData::ClearForReload();
  SetUnitTablesDirectory(TablesDir() / "no_such_dir");
  // The start-up fill throws instead of leaving an empty table, while the parse and load functions
  // above return their error in the result.
  EXPECT_THROW(UnitLockData::InitUnitUnlockData(), std::runtime_error);
  EXPECT_THROW(UnitUnlockData::InitUnitUnlockData(), std::runtime_error);
  platform::Settings settings;
  settings.paths.assetsDir = (std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets").string();
  // The overload taking settings appends the tables folder to assetsDir, which is why the assets
  // folder alone leads to TablesDir().
  SetUnitTablesDirectory(settings);
  EXPECT_EQ(UnitTablesDirectory(), TablesDir());
  // With an empty path the fills below still find the table files. No clear is needed before them,
  // because a fill that threw does not count as done. Leaving the path empty also matters for the
  // unlock tests, which fill without naming a directory.
  SetUnitTablesDirectory(std::filesystem::path());
  UnitLockData::InitUnitUnlockData();
  UnitUnlockData::InitUnitUnlockData();
  EXPECT_EQ(UnitLockData::UnitConfdataDic.size(), 48u);
  EXPECT_EQ(UnitUnlockData::UnitConfdataDic.size(), 31u);
  UnitLockData::ClearForReload();
  UnitUnlockData::ClearForReload();
}

// --- the unlock table ---

TEST(UnitUnlockTable, FiguresDifferFromTheBuildCosts) {
  UnitUnlockData::ClearForReload();
  UnitUnlockData::InitUnitUnlockData();
  EXPECT_EQ(UnitUnlockData::UnitConfdataDic.size(), 31u);
  // The gold here is separate from the build cost in the lock table: ZOMBIE_RISER is 100 here and
  // 125 there, ARCHER_ELITE 325 and 450. An empty animation name is a valid entry.
  const std::vector<std::tuple<UnitType, std::string, int>> cases = {
      {UnitType::MINION, "Zazevovaro-Attack1", 0},   {UnitType::ZOMBIE_RISER, "Zombie-Rise-Up-Stand", 100},
      {UnitType::ARCHER_ELITE, "Rodurivu-Draw-For-Intro", 325}, {UnitType::ARCHER_GOLDEN, "CastleArcher - Sit", 600},
      {UnitType::KING, "", 1200},                    {UnitType::ZAZEVOVARO_GENERAL, "", 200},
      {UnitType::BARRICADE, "barricade", 0},         {UnitType::STATUE, "statue", 0}};
  for (const auto& [kind, animation, gold] : cases) {
    const auto* r = UnitUnlockData::GetUnitConfData(kind);
    ASSERT_NE(r, nullptr) << to_string(kind);
    EXPECT_EQ(r->unitype, kind);
    EXPECT_EQ(r->animationname, animation);
    EXPECT_EQ(r->buildMinenum, gold);
  }
  // The two tables cover different kinds: VESPARO, Tower and NONE have a record in the lock table
  // but give null here.
  for (auto kind : {UnitType::CRAWLER, UnitType::VESPARO, UnitType::NOKTARIS, UnitType::Tower, UnitType::NONE}) {
    EXPECT_EQ(UnitUnlockData::GetUnitConfData(kind), nullptr) << to_string(kind);
  }
  // A second fill leaves the table as it was.
  UnitUnlockFileData other;
  // Uses a kind that is already in the table, so an overwrite would show up as 999 in place of
  // 100.
  other.units.push_back({UnitType::ZOMBIE_RISER, "x", 999});
  UnitUnlockData::InitUnitUnlockData(other);
  EXPECT_EQ(UnitUnlockData::GetUnitConfData(UnitType::ZOMBIE_RISER)->buildMinenum, 100);
  UnitUnlockData::ClearForReload();
}

TEST(UnitUnlockTable, BadFileNamesTheField) {
  const auto load = ParseUnitUnlockFile(R"({"units":[{"kind":"MINER","animation":3,"gold":1}]})", "u.json");
  ASSERT_FALSE(load.ok());
  EXPECT_NE(load.error().find("u.json: units[0].animation: expected a text"), std::string::npos) << load.error();
  // An entry gives its animation either as a text or through animationFromKindName. With both
  // present it is refused, so neither silently wins over the other.
  const auto both = ParseUnitUnlockFile(
      R"({"units":[{"kind":"STATUE","animation":"s","animationFromKindName":true,"gold":0}]})", "u.json");
  ASSERT_FALSE(both.ok());
}

}  // namespace
}  // namespace ardenfall
