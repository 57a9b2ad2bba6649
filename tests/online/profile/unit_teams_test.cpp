// The profile's unit teams: defaults by campaign progress, stored teams read back, damaged ones
// rebuilt with the old text kept, the team of each mode, and the line-up order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "online/profile/match_data.h"
#include "tests/online/profile/profile_fixture.h"

namespace profile_test {
namespace {

using UnitTeamsTest = ProfileStores;
using K = UnitType;

// The unreadable text goes under the record's own key with this suffix, as with the rank record.
const std::string kBrokenTeams = std::string(MatchData::kUnitTeamsKey) + "_broken";

// A well-formed stored team. Six units are in use, so a shorter list of kinds is filled up with
// NONE to six slots when it is read. Kinds are stored by name, not by number.
OJson StoredTeam(const std::string& key, OJson kinds) {
    return {{"maxUnits", 7}, {"nowUnits", 6}, {"team", key}, {"statueType", 2}, {"name", "Mine"},
            {"type", std::move(kinds)}};
}

TEST_F(UnitTeamsTest, DefaultTeamsFollowTheCampaignProgress) {
    struct Case {
        std::int32_t maxLevel;
        std::vector<UnitType> slots;
    };
    // Progress adds kinds and takes none away: ARCHER is in by 2, RARUZEZE and DORURURU by 6,
    // GIANT by 9. The list keeps six slots, with NONE in those not yet earned.
    const Case cases[] = {
        {0, {K::MINER, K::ZAZEVOVARO, K::NONE, K::NONE, K::NONE, K::NONE}},
        {2, {K::MINER, K::ZAZEVOVARO, K::ARCHER, K::NONE, K::NONE, K::NONE}},
        {6, {K::MINER, K::ZAZEVOVARO, K::ARCHER, K::RARUZEZE, K::DORURURU, K::NONE}},
        {9, {K::MINER, K::ZAZEVOVARO, K::ARCHER, K::RARUZEZE, K::DORURURU, K::GIANT}},
    };
    for (const Case& c : cases) {
        Restart();
        // Emptied for each row, so that the record stored next, with this row's maxLevel, is what
        // the new profile is built from.
        plain->deleteAll();
        Stored(MatchData::kKey, OJson({{"userId", "Tarn7"}, {"maxLevel", c.maxLevel}}).dump());
        MatchData& p = MatchData::Instance();
        ASSERT_EQ(p.unitTeams.size(), 10u);
        for (const auto& [key, team] : p.unitTeams) EXPECT_EQ(team.types, c.slots) << key << " at " << c.maxLevel;
        // NONE is no unit, and MINER and ZAZEVOVARO are in the team even at progress 0, so the
        // unlock state is checked for the others.
        for (UnitType kind : c.slots) {
            if (kind != K::NONE && kind != K::MINER && kind != K::ZAZEVOVARO) {
                EXPECT_EQ(CampaignData::GetUnitUnlockedState(kind), 9) << to_string(kind) << " is unlocked with it";
            }
        }
    }
}

TEST_F(UnitTeamsTest, StoredTeamsReadBackAndTheMissingOnesAreMade) {
    MatchData::Instance();  // the profile's flag that the teams exist
    OJson teams = OJson::object();
    // Half of the ten teams are stored; team6 to team10 have to be made while loading.
    for (int i = 1; i <= 5; ++i) teams["team" + std::to_string(i)] = StoredTeam("team" + std::to_string(i), {"MINER", "GIANT"});
    Stored(MatchData::kUnitTeamsKey, teams.dump());
    Restart();
    MatchData& p = MatchData::Instance();
    ASSERT_EQ(p.unitTeams.size(), 10u);
    const UnitTeam& first = p.unitTeams.at("team1");
    EXPECT_EQ(first.types, (std::vector<UnitType>{K::MINER, K::GIANT, K::NONE, K::NONE, K::NONE, K::NONE}))
        << "padded to the slots in use";
    EXPECT_EQ(first.statueType, 2);
    EXPECT_EQ(first.name, "Mine");
    EXPECT_FALSE(first.useClassic);
    // The escapes spell the Chinese word for team. The seventh team is called number 2, so the
    // numbering starts again after team5.
    EXPECT_EQ(p.unitTeams.at("team7").name, "\u961f\u4f0d2");
    EXPECT_EQ(Record(MatchData::kUnitTeamsKey).size(), 10u) << "all ten are saved";
    // A missing team does not count as damage, so no copy of the old text is put aside.
    EXPECT_FALSE(plain->hasKey(kBrokenTeams));
}

TEST_F(UnitTeamsTest, AnUnknownKindReadsAsNoneAndADamagedTeamIsRebuiltWithTheOldTextKept) {
    MatchData::Instance();
    OJson teams = OJson::object();
    // The unknown name in the middle becomes NONE in its own slot, so ARCHER stays in the third
    // slot instead of moving up.
    teams["team1"] = StoredTeam("team1", {"MINER", "FLYING_PIG", "ARCHER"});
    OJson lacking = StoredTeam("team2", {"MINER", "GIANT"});
    // One missing field condemns the whole team: its kinds are readable, yet GIANT is gone from
    // the rebuilt one.
    lacking.erase("nowUnits");
    teams["team2"] = lacking;
    OJson huge = StoredTeam("team3", {"MINER"});
    // This count sets how many slots a list is filled up to, so a billion must be turned down
    // before the list grows to that length.
    huge["nowUnits"] = 1000000000;
    teams["team3"] = huge;
    const std::string text = teams.dump();
    Stored(MatchData::kUnitTeamsKey, text);
    Restart();
    MatchData& p = MatchData::Instance();
    EXPECT_EQ(p.unitTeams.at("team1").types,
              (std::vector<UnitType>{K::MINER, K::NONE, K::ARCHER, K::NONE, K::NONE, K::NONE}));
    // The default team at campaign progress 0.
    const std::vector<UnitType> fresh = {K::MINER, K::ZAZEVOVARO, K::NONE, K::NONE, K::NONE, K::NONE};
    EXPECT_EQ(p.unitTeams.at("team2").types, fresh);
    EXPECT_EQ(p.unitTeams.at("team2").nowUnits, 6);
    EXPECT_EQ(p.unitTeams.at("team3").types, fresh);
    // The copy is the complete old text, with the readable team1 in it, not just the damaged
    // teams.
    EXPECT_EQ(plain->getString(kBrokenTeams), text);
    EXPECT_EQ(Record(MatchData::kUnitTeamsKey).size(), 10u);
}

TEST_F(UnitTeamsTest, EachModeHasItsTeamBySaveSlot) {
    MatchData& p = MatchData::Instance();
    // Match teams begin at team6 and are picked by this index: 2 gives team8, and 4 gives team10
    // below.
    p.nowMatchTeamIndex = 2;
    struct Case {
        std::int32_t slot;
        const char* team;  // "" for a fresh team not stored
    };
    for (const Case& c : {Case{0, "team1"}, Case{3, "team1"}, Case{CampaignData::ENDLESS_GHOULS_SLOT, "team2"},
                          Case{CampaignData::SAGA_SLOT, "team3"}, Case{CampaignData::TOURNAMENT_SLOT, "team4"},
                          Case{CampaignData::TOWER_SLOT, "team5"}, Case{CampaignData::MATCH_SLOT, "team8"},
                          Case{7, ""}}) {
        CampaignData::SetSaveSlot(c.slot);
        EXPECT_EQ(p.GetCurUnitTeam().team, c.team) << "slot " << c.slot;
    }
    // The save slot is still 7 from the loop, which alone would give a fresh team; a given index
    // goes before the slot.
    EXPECT_EQ(p.GetCurUnitTeam(4).team, "team10");

    CampaignData::SetSaveSlot(CampaignData::TOWER_SLOT);
    // SetUnits writes into the team of the current slot, at index 5, and stores it without a call
    // to Save.
    p.SetUnits(K::GIANT, 5);
    Restart();
    CampaignData::SetSaveSlot(CampaignData::TOWER_SLOT);
    EXPECT_EQ(MatchData::Instance().GetCurUnitTeam().types[5], K::GIANT) << "saved";
    EXPECT_EQ(MatchData::Instance().unitTeams.at("team4").types[5], K::NONE);
}

TEST_F(UnitTeamsTest, AddUnitIntoTeamAtLastFillsTheFirstEmptySlotOfTeamsWithoutIt) {
    MatchData& p = MatchData::Instance();
    // The first call adds ARCHER to neither team1 nor team2, which hold it already. The second
    // puts DORURURU into the first NONE of both, in team2 ahead of ARCHER. Team3 has no NONE, so
    // it takes neither and does not grow.
    p.unitTeams["team1"].types = {K::MINER, K::ARCHER, K::NONE, K::NONE};
    p.unitTeams["team2"].types = {K::MINER, K::GIANT, K::NONE, K::ARCHER};
    p.unitTeams["team3"].types = {K::MINER, K::GIANT, K::ZAZEVOVARO};
    p.AddUnitIntoTeamAtLast(K::ARCHER);
    p.AddUnitIntoTeamAtLast(K::DORURURU);
    EXPECT_EQ(p.unitTeams["team1"].types, (std::vector<UnitType>{K::MINER, K::ARCHER, K::DORURURU, K::NONE}));
    EXPECT_EQ(p.unitTeams["team2"].types, (std::vector<UnitType>{K::MINER, K::GIANT, K::DORURURU, K::ARCHER}));
    EXPECT_EQ(p.unitTeams["team3"].types, (std::vector<UnitType>{K::MINER, K::GIANT, K::ZAZEVOVARO}));
}

TEST_F(UnitTeamsTest, SortFightUnitsPutsTheMinerFirstAndTheRestByGoldCost) {
    struct Case {
        std::vector<UnitType> listed;
        bool addNone;
        std::vector<UnitType> expected;
    };
    // MINER is put in front even if it was not listed, and is not doubled if it was. NONE is
    // dropped from the input, and addNone then fills up to six slots. The last row has six other
    // kinds, which with MINER make seven: nothing is cut and nothing is filled up.
    const Case cases[] = {
        {{K::GIANT, K::ZAZEVOVARO, K::NONE}, true, {K::MINER, K::ZAZEVOVARO, K::GIANT, K::NONE, K::NONE, K::NONE}},
        {{K::GIANT, K::ZAZEVOVARO, K::NONE}, false, {K::MINER, K::ZAZEVOVARO, K::GIANT}},
        {{K::GIANT, K::MINER, K::ARCHER}, false, {K::MINER, K::ARCHER, K::GIANT}},
        {{}, true, {K::MINER, K::NONE, K::NONE, K::NONE, K::NONE, K::NONE}},
        {{K::GIANT, K::DORURURU, K::RARUZEZE, K::ARCHER, K::ZAZEVOVARO, K::VESPARO},
         true,
         {K::MINER, K::ZAZEVOVARO, K::ARCHER, K::RARUZEZE, K::VESPARO, K::DORURURU, K::GIANT}},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchData::SortFightUnits(c.listed, c.addNone), c.expected);
}

TEST_F(UnitTeamsTest, UnlocksByProgressAreCumulative) {
    struct Case {
        std::int32_t maxLevel;
        std::vector<UnitType> unlocked, locked;
    };
    // Each row lists kinds that must be open and kinds that must still be closed. DORURURU, closed
    // at 4, is open at 8, while GIANT and VESPARO wait for a later level.
    const Case cases[] = {
        {1, {}, {K::ARCHER}},
        {4, {K::ARCHER, K::RARUZEZE}, {K::DORURURU}},
        {8, {K::DORURURU, K::NOKTARIS}, {K::GIANT, K::VESPARO}},
        {11, {K::GIANT, K::VESPARO, K::ZOMBIE_RISER}, {}},
    };
    for (const Case& c : cases) {
        Restart();
        plain->deleteAll();
        MatchData& p = MatchData::Instance();
        // Clearing the states first means that a 9 below can come only from LoadRoleUnlockByLevel.
        for (UnitType kind : {K::ARCHER, K::RARUZEZE, K::DORURURU, K::GIANT, K::NOKTARIS, K::VESPARO, K::ZOMBIE_RISER})
            CampaignData::UpdateUnitUnlockedState(kind, 0);
        p.maxLevel = c.maxLevel;
        // The profile was built before maxLevel changed in memory, so the unlocks have to be
        // worked out again by hand.
        p.LoadRoleUnlockByLevel();
        for (UnitType kind : c.unlocked) EXPECT_EQ(CampaignData::GetUnitUnlockedState(kind), 9) << c.maxLevel;
        for (UnitType kind : c.locked) EXPECT_EQ(CampaignData::GetUnitUnlockedState(kind), 0) << c.maxLevel;
    }
}

}  // namespace
}  // namespace profile_test
