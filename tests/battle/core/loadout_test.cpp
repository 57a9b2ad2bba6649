/*
 * Checks how a player's loadout is written as JSON text, read back from text it cannot rely on,
 * and then used for upgrade levels and skins in a match. Writing is driven by an in-memory source,
 * so expected texts and strengths can be worked out by hand; reading fills a PlayerData and
 * reports what was dropped. The later tests go through MatchManager, whose hooks, save slots and
 * replay record are process-wide state. For that reason fixtures and tests set this state up and
 * put it back around each use. Log lines are compared as before and after counts, never as
 * absolute numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <spdlog/spdlog.h>

#include "app/root/game_loadout_source.h"
#include "app/root/game_wiring.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/loadout_io.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/reset_registry.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "tests/support/log_capture.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"
#include "social/user_info_box.h"

namespace ardenfall {
namespace {

using nlohmann::json;

// Every loadout problem must leave exactly one log line: capture what the battle logger writes.
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> CaptureSink() { return test::LogCapture(); }
// The comma expression runs CaptureSink during static initialisation, so the sink is in place
// before the first test takes a line count. The bool only exists to hold that side effect.
const bool kCaptureInstalled = (CaptureSink(), true);

// Lines at info level and above: the capture also keeps debug lines.
std::size_t LogLines() { return test::LogCounts().InfoAndAbove(); }

// Loadout source backed by plain public fields that a test fills in directly. The three map
// lookups return nullopt for an absent key, so the writer can tell "no entry" from a stored 0 or
// an empty name.
class FakeSource : public LoadoutSource {
 public:
  std::vector<UnitType> units;
  std::int32_t statue = 0;
  std::map<UnitType, std::string> skins;
  // The transparent comparator std::less<> lets find take the string_view argument directly. With
  // the default comparator the lookups below would not compile without building a std::string
  // first.
  std::map<std::string, std::int32_t, std::less<>> levels;
  std::map<std::string, std::int32_t, std::less<>> maxLevels;
  std::string name = "Tarn", head = "head3", frame = "frame1";
  std::int32_t score = 1000;

  std::vector<UnitType> UnitTeamTypes() const override { return units; }
  std::int32_t UnitTeamStatueType() const override { return statue; }
  std::optional<std::string> CurrentSkinName(UnitType kind) const override {
    auto it = skins.find(kind);
    return it == skins.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::int32_t> UpgradeLevel(std::string_view key) const override {
    auto it = levels.find(key);
    return it == levels.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<std::int32_t> UpgradeMaxLevel(std::string_view key) const override {
    auto it = maxLevels.find(key);
    return it == maxLevels.end() ? std::nullopt : std::optional(it->second);
  }
  std::string ProfileName() const override { return name; }
  std::int32_t ProfileScore() const override { return score; }
  std::string HeadImage() const override { return head; }
  std::string HeadFrameImage() const override { return frame; }
};

class LoadoutWriteTest : public ::testing::Test {
 protected:
  // The unlock table is static and one test edits an entry in place, so it is rebuilt before each
  // test and cleared after it. Otherwise an unlocked unit would change the unit list and strength
  // of later tests.
  void SetUp() override {
    UnitLockData::ClearForReload();
    UnitLockData::InitUnitUnlockData();
  }
  void TearDown() override { UnitLockData::ClearForReload(); }
};

TEST_F(LoadoutWriteTest, NothingUnlockedScoresZero) {
  FakeSource source;
  // NONE stands for an empty place in the team: it is passed in but must not appear in the written
  // unitTypes.
  source.units = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::NONE};
  const auto out = WriteLoadout(source);
  EXPECT_EQ(out.pointLevel, 0);
  const auto j = json::parse(out.text);
  // statue_health is written as 0 even when the source has no level for it, while other upgrades
  // without a level are left out.
  EXPECT_EQ(j["upgrades"], json({{"statue_health", 0}}));
  EXPECT_EQ(j["skins"], json::object());
  EXPECT_EQ(j["unitTypes"], json({"MINER", "ZAZEVOVARO"}));
}

TEST_F(LoadoutWriteTest, KeysSkinsUpgradesAndStrength) {
  FakeSource source;
  source.units = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER};
  source.skins = {{UnitType::ZAZEVOVARO, "Leaf Zazevovaro"}, {UnitType::MINER, "Default Miner"}};
  // "unrelated" has a level but belongs to no statue or team unit, so it must be missing from the
  // output. statue_health is left out on purpose, to show that the writer adds it as 0.
  source.levels = {{"statue_income", 2}, {"miner_bag", 3}, {"zazevovaro_sword", 1}, {"unrelated", 3}};
  // A maximum is given for miner_bag alone. The other upgrades have none, and the total worked out
  // at the end of this test counts 3 for each of those.
  source.maxLevels = {{"miner_bag", 4}};
  source.statue = 9;
  const auto out = WriteLoadout(source);

  // Keys in the order peers and replays read them.
  EXPECT_EQ(out.text.rfind("{\"upgrades\":{\"statue_income\":2,\"statue_health\":0,\"miner_bag\":3,", 0), 0u)
      << out.text;
  const auto j = json::parse(out.text);
  std::vector<std::string> keys;
  // Plain json sorts object keys by name, which would hide a wrong order. ordered_json keeps them
  // as they stand in the text, so the key sequence itself can be compared.
  const auto ordered = nlohmann::ordered_json::parse(out.text);
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"upgrades", "skins", "unitTypes", "username", "score", "statueType",
                                            "headImg", "headFrameImg"}));
  EXPECT_EQ(j["skins"], json({{"MINER", "Default Miner"}, {"ZAZEVOVARO", "Leaf Zazevovaro"}}));
  EXPECT_EQ(j["upgrades"], json({{"statue_income", 2}, {"statue_health", 0}, {"miner_bag", 3}, {"zazevovaro_sword", 1}}));
  EXPECT_EQ(j["username"], "Tarn");
  EXPECT_EQ(j["score"], 1000);
  EXPECT_EQ(j["statueType"], 9);
  EXPECT_EQ(j["headImg"], "head3");
  EXPECT_EQ(j["headFrameImg"], "frame1");
  // points: Leaf skin 2 + statue income 2 + miner bag 3 + sword 1 = 8; the default skin counts
  // only toward the maximum. max: skins 4 + 9 + miner bag 4 + pickaxe 3 + speed 3 + sword 3 +
  // arrow 3 = 29. 8 × 5 / 29 = 1.
  EXPECT_EQ(out.pointLevel, 1);
}

TEST_F(LoadoutWriteTest, UnlockedNoktarisJoinsTheList) {
  // The pointer leads into the shared table, so this edit unlocks the unit for everyone until
  // TearDown clears the table. The team lists only MINER, yet the unlocked unit is appended after
  // it and its upgrade is written too.
  UnitLockData::GetUnitConfData(UnitType::NOKTARIS)->isUnlock = 9;
  FakeSource source;
  source.units = {UnitType::MINER};
  source.levels = {{"noktaris_arrow", 3}};
  const auto j = json::parse(WriteLoadout(source).text);
  EXPECT_EQ(j["unitTypes"], json({"MINER", "NOKTARIS"}));
  EXPECT_EQ(j["upgrades"]["noktaris_arrow"], 3);
}

// Ties the writer to the reader: what one produces, the other must accept with no problems at all.
// The source's default score of 1000 also has to leave skins switched on.
TEST_F(LoadoutWriteTest, WrittenLoadoutReadsBackToTheSameRecord) {
  FakeSource source;
  source.units = {UnitType::GIANT, UnitType::RARUZEZE};
  source.skins = {{UnitType::GIANT, "Savage Giant"}};
  source.levels = {{"giant_health", 2}, {"raruzeze_spear", 1}};
  source.statue = 3;
  PlayerData p;
  const auto read = ReadLoadoutText(WriteLoadout(source).text, p);
  EXPECT_FALSE(read.rejected);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_FALSE(read.switchesSkinsOff);
  EXPECT_EQ(p.skins, (std::map<UnitType, std::string>{{UnitType::GIANT, "Savage Giant"}}));
  EXPECT_EQ(p.upgrades.at("giant_health"), 2);
  // The source never set this level. It comes from the 0 that the writer adds, so the record read
  // back holds one upgrade more than the source.
  EXPECT_EQ(p.upgrades.at("statue_health"), 0);
  EXPECT_EQ(p.types, (std::vector<UnitType>{UnitType::GIANT, UnitType::RARUZEZE}));
  EXPECT_EQ(p.name, "Tarn");
  EXPECT_EQ(p.statueType, StatueType::DORURURU);
}

// --- reading untrusted loadouts ---

PlayerData Earlier() {
  // Each value set below differs from the one a rejected loadout leaves, for example score 1200
  // against 0 and KING against MAIN. That lets a test tell a field that was kept from one that was
  // reset.
  PlayerData p;
  p.name = "earlier";
  p.score = 1200;
  p.types = {UnitType::MINER};
  p.statueType = StatueType::KING;
  p.upgrades = {{"giant_health", 1}};
  p.skins = {{UnitType::GIANT, "Ice Giant"}};
  return p;
}

TEST(LoadoutRead, WholeLoadoutRejectedGivesTheDefaultRecord) {
  // Several of these are well-formed JSON and are still refused whole: a root that is no object, a
  // key given twice at any level, nesting beyond the two levels a loadout needs, and too much
  // text. A repeated key is refused rather than letting one of its values win.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "{\"score\": 900"},
      {"not json at all", "hello"},
      {"empty", ""},
      {"array", "[1, 2]"},
      {"number", "900"},
      {"key twice", R"({"score": 100, "score": 900})"},
      {"nested key twice", R"({"upgrades": {"giant_health": 1, "giant_health": 3}})"},
      {"too deep", R"({"skins": {"GIANT": {"name": ["x"]}}})"},
      {"bad utf-8", "{\"username\": \"\xff\xfe\"}"},
      {"too long", "{\"username\": \"" + std::string(9000, 'a') + "\"}"},
  };
  for (const auto& [what, text] : cases) {
    // A fresh filled record for each case, so that the checks below prove the old values were
    // wiped and not merely absent from the start.
    PlayerData p = Earlier();
    const auto before = LogLines();
    const auto read = ReadLoadoutText(text, p);
    EXPECT_TRUE(read.rejected) << what;
    // A rejected loadout leaves score 0, which is under the limit for using skins.
    EXPECT_TRUE(read.switchesSkinsOff) << what;
    EXPECT_EQ(read.object, json::object()) << what;
    EXPECT_FALSE(p.name.has_value()) << what;
    EXPECT_EQ(p.score, 0) << what;
    EXPECT_TRUE(p.types.empty() && p.skins.empty() && p.upgrades.empty()) << what;
    EXPECT_EQ(p.statueType, StatueType::MAIN) << what;
    EXPECT_EQ(LogLines(), before + 1) << what;
  }
}

TEST(LoadoutRead, MissingKeysLeaveFieldsAsTheyWere) {
  PlayerData p = Earlier();
  const auto before = LogLines();
  const auto read = ReadLoadoutText("{}", p);
  EXPECT_FALSE(read.rejected);
  // A missing score does not count as 0: the earlier 1200 stays and skins remain on. Only a low
  // score, or a loadout rejected as a whole, switches them off.
  EXPECT_FALSE(read.switchesSkinsOff);
  EXPECT_TRUE(p.skins.empty());  // the service form always starts the skins afresh
  EXPECT_EQ(p.upgrades.at("giant_health"), 1);
  EXPECT_EQ(p.name, "earlier");
  EXPECT_EQ(p.score, 1200);
  EXPECT_EQ(p.types, std::vector<UnitType>{UnitType::MINER});
  EXPECT_EQ(p.statueType, StatueType::KING);
  EXPECT_EQ(LogLines(), before);  // nothing dropped, nothing logged
}

TEST(LoadoutRead, UnusableKeysCountAsMissing) {
  PlayerData p = Earlier();
  const auto before = LogLines();
  // All eight keys are present but unusable: wrong JSON type, a statue number with no matching
  // type, null, or a string that is too long. The 200-character frame name costs only its own
  // field, whereas the 9000-character name in the rejection test costs the whole loadout.
  const auto read = ReadLoadoutText(R"({
      "upgrades": "all", "skins": ["GIANT"], "unitTypes": {"a": 1},
      "username": 7, "score": "900", "statueType": 55, "headImg": null,
      "headFrameImg": ")" + std::string(200, 'f') + R"("})",
                                    p);
  EXPECT_FALSE(read.rejected);
  EXPECT_EQ(read.problems.size(), 8u);
  EXPECT_EQ(p.upgrades.at("giant_health"), 1);
  EXPECT_EQ(p.name, "earlier");
  EXPECT_EQ(p.score, 1200);
  EXPECT_EQ(p.types, std::vector<UnitType>{UnitType::MINER});
  EXPECT_EQ(p.statueType, StatueType::KING);
  EXPECT_FALSE(p.headImg.has_value());
  EXPECT_FALSE(p.headFrameImg.has_value());
  EXPECT_FALSE(read.switchesSkinsOff);
  // Eight problems still make one log line, so a bad loadout cannot flood the log with a line for
  // each key.
  EXPECT_EQ(LogLines(), before + 1);
  EXPECT_NE(CaptureSink()->last_formatted(1).front().find("loadout of player read in part"), std::string::npos);
}

TEST(LoadoutRead, BadEntriesAreDroppedOneByOne) {
  PlayerData p;
  // A bad entry inside a usable key is dropped alone and its neighbours survive. Fractions are cut
  // toward zero, not rounded: 2.9 becomes level 2 and 800.9 becomes score 800.
  const auto read = ReadLoadoutText(R"({
      "skins": {"GIANT": "Lava Giant", "DRAGON": "x", "ARCHER": 5, "Tower": "Gold"},
      "upgrades": {"giant_health": 2.9, "miner_bag": 11, "raruzeze_spear": -1, "a": 1e30,
                   "b": "3", "c": true, "statue_health": 4, "": 1},
      "unitTypes": ["GIANT", "giant", 5, "ELEMENT_SCORPION", "CASTLE_ARCHER"],
      "score": 800.9, "statueType": 9})",
                                    p);
  EXPECT_FALSE(read.rejected);
  EXPECT_EQ(p.skins, (std::map<UnitType, std::string>{{UnitType::GIANT, "Lava Giant"}, {UnitType::Tower, "Gold"}}));
  EXPECT_EQ(p.upgrades, (std::map<std::string, std::int32_t, std::less<>>{{"giant_health", 2}, {"statue_health", 4}}));
  EXPECT_EQ(p.types, (std::vector<UnitType>{UnitType::GIANT, UnitType::ELEMENT_SCORPION, UnitType::CASTLE_ARCHER}));
  EXPECT_EQ(p.score, 800);
  // 800 is enough to keep skins on; the match tests below show that 799 is not.
  EXPECT_FALSE(read.switchesSkinsOff);
  EXPECT_EQ(p.statueType, StatueType::LUSEMI);
  // Two skins (unknown unit DRAGON, number 5), six upgrades (11, -1, 1e30, the string "3", true,
  // the empty key) and two units ("giant", 5) make 10. Cutting off a fraction is not counted as a
  // problem.
  EXPECT_EQ(read.problems.size(), 10u);
}

TEST(LoadoutRead, NumbersReadAsThirtyTwoBitFloats) {
  // Numbers pass through a 32-bit float before they become an integer. 16777217 is 2^24 + 1, which
  // a float cannot hold, so it reads as 16777216. 2147483647 rounds up to 2^31, which no longer
  // fits and is dropped, while 2147483520 is the largest float below that and -2^31 fits exactly.
  // An empty expectation means the field is left alone.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
      {"799", 799},       {"-5", -5},          {"16777217", 16777216}, {"2147483520", 2147483520},
      {"2147483647", {}}, {"-2147483648", -2147483647 - 1}, {"1e40", {}},  {"799.99", 799}, {"-0.5", 0}};
  for (const auto& [number, expected] : cases) {
    PlayerData p;
    // A starting value that no case expects, so a dropped number shows up as 42 and not as a
    // parsed 0.
    p.score = 42;
    ReadLoadoutText("{\"score\": " + number + "}", p);
    EXPECT_EQ(p.score, expected.value_or(42)) << number;
  }
}

TEST(LoadoutRead, SameTextSameRecordAndSortingHook) {
  const std::string text =
      R"({"unitTypes": ["GIANT", "MINER", "NONE", "ARCHER"], "skins": {"ARCHER": "Ice"}, "upgrades": {"x": 2}})";
  LoadoutReadOptions options;
  // The hook gets its own copy of the units and returns the list to store. It starts with MINER
  // and skips MINER and NONE in the input, so GIANT, MINER, NONE, ARCHER becomes MINER, GIANT,
  // ARCHER with no second miner.
  options.sortUnits = [](std::vector<UnitType> kinds) {
    std::vector<UnitType> out = {UnitType::MINER};
    for (auto k : kinds) {
      if (k != UnitType::MINER && k != UnitType::NONE) out.push_back(k);
    }
    return out;
  };
  PlayerData a, b;
  const auto ra = ReadLoadoutText(text, a, options);
  ReadLoadoutText(text, b, options);
  EXPECT_EQ(a.types, (std::vector<UnitType>{UnitType::MINER, UnitType::GIANT, UnitType::ARCHER}));
  EXPECT_EQ(a.types, b.types);
  EXPECT_EQ(a.skins, b.skins);
  EXPECT_EQ(a.upgrades, b.upgrades);
  // The object keeps the units as they were sent, with NONE and in the sent order; the hook
  // affects only the player record.
  EXPECT_EQ(ra.object, json::parse(text));  // kept for the replay record
}

TEST(LoadoutRead, ObjectFormFromAReplay) {
  PlayerData p = Earlier();
  // Earlier() already has "Ice Giant" for GIANT, so the new entry replaces the value under the
  // same key. The score of 500 switches skins off just as it would in the text form.
  const auto read = ReadLoadoutObject(json({{"score", 500}, {"skins", {{"GIANT", "Vamp"}}}}), p);
  EXPECT_TRUE(read.switchesSkinsOff);
  EXPECT_EQ(p.score, 500);
  // The object form adds to the skins it finds.
  EXPECT_EQ(p.skins, (std::map<UnitType, std::string>{{UnitType::GIANT, "Vamp"}}));
  EXPECT_EQ(p.name, "earlier");
  PlayerData q = Earlier();
  EXPECT_TRUE(ReadLoadoutObject(json::array(), q).rejected);
}

// --- the match's player records and lookups ---

TEST(MatchPlayersTest, SlotsBySideAndPlayer) {
  MatchPlayers m;
  // Addresses are compared because the lookups must reach the very records, not copies. Side 1
  // selects p1 or p3 and any other side p2 or p4; player 1 selects the first of the pair and any
  // other number the second, so side 5 lands on p2 and player 7 on p3.
  EXPECT_EQ(&m.Slot(1, 1), &m.p1);
  EXPECT_EQ(&m.Slot(1, 2), &m.p3);
  EXPECT_EQ(&m.Slot(-1, 1), &m.p2);
  EXPECT_EQ(&m.Slot(-1, 2), &m.p4);
  EXPECT_EQ(&m.Slot(1, 7), &m.p3);
  EXPECT_EQ(&m.Slot(5, 1), &m.p2);
}

TEST(MatchPlayersTest, UpgradeLevelsPerSideOnlineCampaignOffline) {
  MatchPlayers m;
  m.ReadPlayer(R"({"upgrades": {"giant_health": 3}, "score": 900})", m.p1);
  m.ReadPlayer(R"({"upgrades": {"giant_health": 1}, "score": 900})", m.p2);
  // Returns 2, a level that neither loadout has, so each result below shows which source answered:
  // 3 or 1 from a loadout, 2 from the campaign.
  const auto campaign = [](std::string_view key) { return key == "giant_health" ? 2 : 0; };
  LoadoutMatchView online{.isOnMatch = true, .isDebug = false, .teamId = -1, .inFriendsRoom = false};
  EXPECT_EQ(m.GetUpgradeLevel("giant_health", 1, 1, online, campaign), 3);
  EXPECT_EQ(m.GetUpgradeLevel("giant_health", -1, 1, online, campaign), 1);
  // No loadout was read for this player. In a match that gives 0 and does not fall back to the
  // campaign's 2.
  EXPECT_EQ(m.GetUpgradeLevel("giant_health", -1, 2, online, campaign), 0);
  EXPECT_EQ(m.GetUpgradeLevel("miner_bag", 1, 1, online, campaign), 0);
  // Side 0 in a match reads the campaign path, which gives nothing to a local side of -1.
  EXPECT_EQ(m.GetUpgradeLevel("giant_health", 0, 1, online, campaign), 0);
  // The default view is outside a match: every side then gets the campaign level and the loadouts
  // already read are ignored.
  LoadoutMatchView offline;
  for (int team : {1, -1, 0}) EXPECT_EQ(m.GetUpgradeLevel("giant_health", team, 1, offline, campaign), 2) << team;
  m.Reply();
  EXPECT_EQ(m.GetUpgradeLevel("giant_health", 1, 1, online, campaign), 0);
}

TEST(MatchPlayersTest, CurrentSkinBySideAndMatchKind) {
  MatchPlayers m;
  m.ReadPlayer(R"({"skins": {"GIANT": "Lava Giant"}, "score": 900})", m.p1);
  using S = SkinChoice::Source;
  LoadoutMatchView online{.isOnMatch = true, .isDebug = false, .teamId = 1, .inFriendsRoom = false};
  EXPECT_EQ(m.GetCurrentSkin(UnitType::GIANT, 1, 1, online), (SkinChoice{S::Named, "Lava Giant"}));
  // A default SkinChoice means no skin. It is the answer when the player's loadout names none for
  // the unit, when no loadout was read for that side, and for side 0.
  EXPECT_EQ(m.GetCurrentSkin(UnitType::ARCHER, 1, 1, online), SkinChoice{});
  EXPECT_EQ(m.GetCurrentSkin(UnitType::GIANT, -1, 1, online), SkinChoice{});
  EXPECT_EQ(m.GetCurrentSkin(UnitType::GIANT, 0, 1, online), SkinChoice{});
  // Loop-back uses the local shop for side 1 even though loadouts were read.
  LoadoutMatchView loopBack = online;
  loopBack.isDebug = true;
  EXPECT_EQ(m.GetCurrentSkin(UnitType::GIANT, 1, 1, loopBack), (SkinChoice{S::LocalShop, ""}));
  EXPECT_EQ(m.GetCurrentSkin(UnitType::GIANT, -1, 1, loopBack), SkinChoice{});
  LoadoutMatchView offline;
  // Outside a match the local shop serves side 1 whatever the player number; the other sides get
  // no skin.
  EXPECT_EQ(m.GetCurrentSkin(UnitType::ARCHER, 1, 2, offline), (SkinChoice{S::LocalShop, ""}));
  EXPECT_EQ(m.GetCurrentSkin(UnitType::ARCHER, -1, 1, offline), SkinChoice{});
  EXPECT_EQ(m.GetCurrentSkin(UnitType::ARCHER, 0, 1, offline), SkinChoice{});
}

TEST(MatchPlayersTest, LowScoreSwitchesSkinsOffForTheMatchButNotInFriendsRooms) {
  MatchPlayers m;
  m.ReadPlayer(R"({"score": 1500})", m.p1);
  LoadoutMatchView online{.isOnMatch = true, .isDebug = false, .teamId = 1, .inFriendsRoom = false};
  EXPECT_TRUE(m.CanUseSkin(online));
  // One low score switches skins off for every player in the match, not just for the one who sent
  // it.
  m.ReadPlayer(R"({"score": 799})", m.p2);
  EXPECT_FALSE(m.CanUseSkin(online));
  m.ReadPlayer(R"({"score": 2000})", m.p3);  // a later high score does not switch them back on
  EXPECT_FALSE(m.CanUseSkin(online));
  // A friends room ignores the switch without clearing it: the same records still answer false for
  // the ordinary view.
  LoadoutMatchView friends = online;
  friends.inFriendsRoom = true;
  EXPECT_TRUE(m.CanUseSkin(friends));
  EXPECT_TRUE(m.CanUseSkin(LoadoutMatchView{}));
  m.Reply();
  EXPECT_TRUE(m.CanUseSkin(online));
  // A loadout that cannot be read counts as scoring 0.
  m.ReadPlayer("garbage", m.p2);
  EXPECT_FALSE(m.CanUseSkin(online));
  // Reply keeps the names and units until the next loadout.
  m.Reply();
  m.ReadPlayer(R"({"username": "Ivo", "unitTypes": ["MINER"], "skins": {"MINER": "Leaf"}, "score": 900})", m.p4);
  m.Reply();
  EXPECT_EQ(m.p4.name, "Ivo");
  EXPECT_EQ(m.p4.types, std::vector<UnitType>{UnitType::MINER});
  EXPECT_TRUE(m.p4.skins.empty());
}

TEST(MatchManagerLoadouts, LookupsFollowTheMatchState) {
  auto& mm = MatchManager::instance();
  // MatchManager is a singleton, so the fields are copied here and written back through std::tie
  // on the last line. The EXPECT_ checks do not leave the test when they fail, so the restore is
  // still reached.
  const auto saved = std::make_tuple(mm.isOnMatch, mm.isDebug, mm.teamId);
  mm.players.Reply();
  mm.campaignUpgradeLevel = [](std::string_view key) { return key == "giant_health" ? 2 : 0; };
  mm.inFriendsRoom = [] { return false; };
  mm.players.ReadPlayer(R"({"upgrades": {"giant_health": 3}, "skins": {"GIANT": "Ice"}, "score": 700})", mm.p2);

  // Leaving a match changes where the answers come from but not what was read: the loadout's level
  // 3 is ignored now and used again once isOnMatch is set below.
  mm.isOnMatch = false;
  EXPECT_EQ(mm.GetUpgradeLevel("giant_health", -1, 1), 2);
  EXPECT_TRUE(mm.CanUseSkin(1, 1));
  EXPECT_EQ(mm.GetCurrentSkin(UnitType::GIANT, 1, 1).source, SkinChoice::Source::LocalShop);

  mm.isOnMatch = true;
  mm.isDebug = false;
  EXPECT_EQ(mm.GetUpgradeLevel("giant_health", -1, 1), 3);
  EXPECT_EQ(mm.GetCurrentSkin(UnitType::GIANT, -1, 1), (SkinChoice{SkinChoice::Source::Named, "Ice"}));
  EXPECT_FALSE(mm.CanUseSkin(1, 1));  // the guest's score of 700 is below the threshold
  // Only the hook changes, and the answer changes with it: the room kind is asked for at each call
  // and not stored when the loadout is read.
  mm.inFriendsRoom = [] { return true; };
  EXPECT_TRUE(mm.CanUseSkin(-1, 2));

  mm.players.Reply();
  mm.campaignUpgradeLevel = nullptr;
  mm.inFriendsRoom = nullptr;
  std::tie(mm.isOnMatch, mm.isDebug, mm.teamId) = saved;
}

// Publishing and reading through the match state: the online save slot, the replay record
// and the matchmaking strength.
class MatchPlayerInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UnitLockData::ClearForReload();
    UnitLockData::InitUnitUnlockData();
    engine::ResetAll();
    MatchManager::instance().Reply(true);
    // A strength is never negative in these tests, so -1 shows whether GetPlayerInfo wrote the
    // value, even when the result is 0.
    MatchConfig::instance().pointLevel = -1;
    InstallGameWiring();  // the local loadout and the online slot are the game transport's
  }
  // The skin hook and the chosen image names are static and would outlive the test. A leftover
  // hook would keep the skin shop test below from reaching the shop.
  void TearDown() override {
    UnitLockData::ClearForReload();
    engine::ResetAll();
    GameLoadoutSource::currentSkinName = nullptr;
    UserInfoBox::choseHeadName.clear();
    UserInfoBox::choseFrameName.clear();
    MatchManager::instance().Reply(true);
  }
};

TEST_F(MatchPlayerInfoTest, LoadoutComesFromTheOnlineSlotAndTheCampaignSlotReturns) {
  // SetUpgradeLevel writes to whichever slot is selected, so each SetSaveSlot must come before its
  // levels. The income level is 3 online and 1 in slot 2, which shows which slot was read.
  CampaignData::SetSaveSlot(CampaignData::MATCH_SLOT);
  CampaignData::SetUpgradeLevel("statue_income", 3);
  CampaignData::SetUpgradeLevel("miner_bag", 2);
  CampaignData::SetSaveSlot(2);
  CampaignData::SetUpgradeLevel("statue_income", 1);
  CampaignData::upgradeMaxLevels = {{"miner_bag", 4}};
  auto& profile = MatchData::Instance();
  profile.name = "Tarn";
  profile.score = 1234;
  // "team6" is the team that GetPlayerInfo publishes; the other tests of this fixture fill the
  // same entry.
  profile.unitTeams["team6"] = {.types = {UnitType::MINER, UnitType::ZAZEVOVARO}, .statueType = 3};
  GameLoadoutSource::currentSkinName = [](UnitType kind) -> std::optional<std::string> {
    if (kind == UnitType::ZAZEVOVARO) return "Lava Zazevovaro";
    return std::nullopt;
  };
  UserInfoBox::choseHeadName = "head7";
  UserInfoBox::choseFrameName = "frame2";

  auto& mm = MatchManager::instance();
  mm.fightBack->AddData(3, {"old"});
  // Kept only to compare addresses. GetPlayerInfo replaces the replay record, so this pointer must
  // not be followed afterwards.
  const FightBack* before = mm.fightBack.get();
  const auto j = json::parse(mm.GetPlayerInfo());

  EXPECT_EQ(j["upgrades"], json({{"statue_income", 3}, {"statue_health", 0}, {"miner_bag", 2}}));
  EXPECT_EQ(j["skins"], json({{"ZAZEVOVARO", "Lava Zazevovaro"}}));
  EXPECT_EQ(j["unitTypes"], json({"MINER", "ZAZEVOVARO"}));
  EXPECT_EQ(j["username"], "Tarn");
  EXPECT_EQ(j["score"], 1234);
  EXPECT_EQ(j["statueType"], 3);
  EXPECT_EQ(j["headImg"], "head7");
  EXPECT_EQ(j["headFrameImg"], "frame2");
  // points: skin 2 + income 3 + bag 2 = 7; max: skin 2 + 9 + bag 4 + pickaxe 3 + speed 3 +
  // sword 3 = 24; 7 × 5 / 24 = 1.
  EXPECT_EQ(MatchConfig::instance().pointLevel, 1);
  EXPECT_NE(mm.fightBack.get(), before);
  EXPECT_TRUE(mm.fightBack->fightData.empty());

  EXPECT_EQ(CampaignData::saveSlotIndex, 2);
  EXPECT_EQ(CampaignData::GetUpgradeLevel("statue_income"), 1);
  // This level was set only in the online slot. Finding it here would mean that online progress
  // had leaked into the campaign.
  EXPECT_EQ(CampaignData::FindUpgradeLevel("miner_bag"), std::nullopt);
}

// Without a hook the skins come from the skin shop: its current unit skins only.
TEST_F(MatchPlayerInfoTest, SkinsComeFromTheSkinShopByDefault) {
  SkinShopController::Reset();
  auto& shop = SkinShopController::Instance();
  // The shop is given the addresses of these local skins, so they must stay alive while it is in
  // use. The Reset at the end of the test runs while they still exist.
  Skin lava;
  lava.unitType = static_cast<std::int32_t>(UnitType::ZAZEVOVARO);
  lava.name_ = "Lava Zazevovaro";
  Skin leaf;
  leaf.unitType = static_cast<std::int32_t>(UnitType::ARCHER);
  leaf.name_ = "Leaf Archer";
  shop.skinsByUnit[lava.unitType] = {&lava};
  shop.skinsByUnit[leaf.unitType] = {&leaf};
  // The archer's current skin names no skin the shop holds, so it is left out of the loadout and
  // not sent as an unknown name.
  shop.skinSaveData.currentSkinForEachUnit = {{lava.unitType, "Lava Zazevovaro"}, {leaf.unitType, "Missing Archer"}};
  MatchData::Instance().unitTeams["team6"] = {.types = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER}};
  const auto j = json::parse(MatchManager::instance().GetPlayerInfo());
  EXPECT_EQ(j["skins"], json({{"ZAZEVOVARO", "Lava Zazevovaro"}}));
  SkinShopController::Reset();
}

TEST_F(MatchPlayerInfoTest, NothingUnlockedIsPointLevelZero) {
  MatchData::Instance().unitTeams["team6"] = {.types = {UnitType::MINER}};
  const auto j = json::parse(MatchManager::instance().GetPlayerInfo());
  EXPECT_EQ(j["upgrades"], json({{"statue_health", 0}}));
  EXPECT_EQ(MatchConfig::instance().pointLevel, 0);
}

TEST_F(MatchPlayerInfoTest, CampaignSlotReturnsWhenBuildingTheLoadoutFails) {
  // Fails in the middle of building the loadout, after checking that the online slot is selected
  // at that moment. The slot must then be put back on the exception path as well, or later
  // campaign saves would go to the online slot.
  struct Failing : FakeSource {
    std::optional<std::int32_t> UpgradeLevel(std::string_view) const override {
      EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::MATCH_SLOT);
      throw std::runtime_error("progress not readable");
    }
  } source;
  CampaignData::SetSaveSlot(1);
  EXPECT_THROW(MatchManager::instance().GetPlayerInfo(source), std::runtime_error);
  EXPECT_EQ(CampaignData::saveSlotIndex, 1);
}

TEST_F(MatchPlayerInfoTest, ServiceLoadoutsGoToTheReplayRecordInProfileOrder) {
  auto& mm = MatchManager::instance();
  mm.GetPlayerInfo();  // a fresh replay record
  const std::string host =
      R"({"unitTypes": ["GIANT", "ZAZEVOVARO", "MINER", "ARCHER"], "skins": {"GIANT": "Ice"}, "score": 1500})";
  const std::string guest = R"({"unitTypes": ["MINER"], "score": 799, "username": "Ivo"})";
  mm.GetExtraInfo(host, mm.p1);
  EXPECT_TRUE(mm.canUseSkin);
  mm.GetExtraInfo(guest, mm.p2);
  EXPECT_FALSE(mm.canUseSkin);

  // Miner first, then by rising gold cost.
  EXPECT_EQ(mm.p1.types, (std::vector<UnitType>{UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::GIANT}));
  EXPECT_EQ(mm.p1.skins.at(UnitType::GIANT), "Ice");
  // The record keeps the text as received, with GIANT first, although p1.types was sorted. Playing
  // it back therefore starts from the same input.
  EXPECT_EQ(mm.fightBack->p1, json::parse(host));
  EXPECT_EQ(mm.fightBack->p2, json::parse(guest));

  // A replay reads the stored object back without touching the record being played.
  mm.Reply(false);
  // A copy, not a reference, so the comparison below would notice a change to the stored object.
  const json storedP2 = mm.fightBack->p2;
  mm.GetExtraInfo(json::parse(host), mm.p4);
  EXPECT_EQ(mm.p4.skins.at(UnitType::GIANT), "Ice");
  EXPECT_EQ(mm.fightBack->p2, storedP2);
  // Reply(false) cleared the switch set by the guest's 799, and the host's 1500 does not set it
  // again.
  EXPECT_TRUE(mm.canUseSkin);

  // A loadout that is no JSON leaves an empty object in the record and counts as score 0.
  mm.GetExtraInfo("{not json", mm.p3);
  EXPECT_EQ(mm.fightBack->p2, json::object());
  EXPECT_FALSE(mm.canUseSkin);
}

}  // namespace
}  // namespace ardenfall
