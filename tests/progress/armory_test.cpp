// The armory's team record: the default record follows the best campaign progress of the
// save slots, is stored on a first start, and a stored record is read as it is.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "progress/armory_team_record.h"
#include "progress/campaign_data.h"
#include "tests/progress/shop_fixture.h"

using namespace ardenfall;
using shop_test::ShopStores;

namespace {

// Adds the team record to the shop stores fixture. The record is a static instance, so it is reset
// after each test, before the base class takes down the stores.
class Armory : public ShopStores {
protected:
    void TearDown() override {
        TeamSaveData::Reset();
        ShopStores::TearDown();
    }
    // A campaign slot stored at `level`, as an earlier run left it.
    void StoreCampaignSlot(std::int32_t slot, std::int32_t level) {
        // The slot holds nothing but its level, for example {"level":3}, which is all the default
        // record needs from it.
        plain->setString(CampaignData::GetSaveChoicedSlotName(slot), nlohmann::json{{"level", level}}.dump());
        // A failed ASSERT leaves only this helper, so the calling test would carry on without the
        // restart.
        ASSERT_TRUE(plain->save().ok());
        Restart();
    }
    nlohmann::json SavedRecord() { return nlohmann::json::parse(plain->getString(TeamSaveData::kKey), nullptr, false); }
};

TEST_F(Armory, TheDefaultKindsFollowTheBestProgress) {
    struct Case {
        std::int32_t best;
        std::vector<std::int32_t> kinds;
    };
    // Kind 2 joins at 3 and kind 5 at 10, each with a case just below the step (2 and 9). Kind 3
    // is in by 5 and kind 4 by 7, and 40 shows that nothing more follows.
    const Case cases[] = {
        {-1, {6, 1}},          {2, {6, 1}},          {3, {6, 1, 2}},          {5, {6, 1, 2, 3}},
        {7, {6, 1, 2, 3, 4}}, {9, {6, 1, 2, 3, 4}}, {10, {6, 1, 2, 3, 4, 5}}, {40, {6, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.best);
        const TeamSaveData record = TeamSaveData::Default(c.best);
        EXPECT_EQ(record._canUseUnit, c.kinds);
        // The team size limit equals the number of usable kinds: best 5 gives four kinds and a
        // limit of 4.
        EXPECT_EQ(record._maxTeamUnitNum, static_cast<std::int32_t>(c.kinds.size()));
        ASSERT_EQ(record.unitTeam.size(), 1u);
        EXPECT_EQ(record.unitTeam[0].unitlist, c.kinds);
        EXPECT_EQ(record.unitTeam[0].name, "\xE9\xA6\x96\xE4\xB8\xAA\xE5\x86\x9B\xE5\x9B\xA2");
        EXPECT_EQ(record._choicedTeamIdx, 0);
    }
}

TEST_F(Armory, AFirstStartStoresTheDefaultOfTheBestSlot) {
    TeamSaveData& first = TeamSaveData::Instance();
    EXPECT_EQ(first._canUseUnit, (std::vector<std::int32_t>{6, 1}));
    // Both sides are parsed, so spacing and member order don't matter.
    EXPECT_EQ(SavedRecord(), nlohmann::json::parse(first.ToJson()));
    Restart();
    EXPECT_EQ(SavedRecord()["_maxTeamUnitNum"], 2) << "committed";

    TeamSaveData::Reset();
    // With the key gone and the instance reset, the next Instance() call has to build a default
    // again.
    plain->deleteKey(TeamSaveData::kKey);
    ASSERT_TRUE(plain->save().ok());
    StoreCampaignSlot(0, 3);
    StoreCampaignSlot(2, 5);
    // Slot 2 at level 5 wins over slot 0 at level 3, which alone would give only 6, 1 and 2.
    EXPECT_EQ(TeamSaveData::Instance()._canUseUnit, (std::vector<std::int32_t>{6, 1, 2, 3}));
    EXPECT_EQ(SavedRecord()["_maxTeamUnitNum"], 4);
}

// A stored record is read as it is, even when the campaign has grown since; members that
// are absent or of the wrong type keep what the record had.
TEST_F(Armory, AStoredRecordIsReadAsItIs) {
    const std::string stored =
        R"({"_canUseUnit":[6,1,2],"unitTeam":[{"unitlist":[2,6],"name":"Bows"},{"unitlist":[],"name":"Empty"}],)"
        R"("_choicedTeamIdx":1,"_maxTeamUnitNum":3})";
    plain->setString(TeamSaveData::kKey, stored);
    ASSERT_TRUE(plain->save().ok());
    // Level 11 would give six kinds by default, so the three read below can only come from the
    // stored record.
    StoreCampaignSlot(0, 11);
    const TeamSaveData& record = TeamSaveData::Instance();
    EXPECT_EQ(record._canUseUnit, (std::vector<std::int32_t>{6, 1, 2}));
    ASSERT_EQ(record.unitTeam.size(), 2u);
    EXPECT_EQ(record.unitTeam[0], (TeamSaveData::ArmoryTeam{{2, 6}, "Bows"}));
    EXPECT_EQ(record.unitTeam[1], TeamSaveData::CreateArmoryTeam("Empty"));
    EXPECT_EQ(record._choicedTeamIdx, 1);
    EXPECT_EQ(record._maxTeamUnitNum, 3);
    // The raw text is compared here, so even a rewrite with the same content but other formatting
    // would show.
    EXPECT_EQ(plain->getString(TeamSaveData::kKey), stored) << "not written again";
    EXPECT_EQ(nlohmann::json::parse(record.ToJson()), nlohmann::json::parse(stored));

    TeamSaveData::Reset();
    // One member has the wrong type and two are absent. They stay empty instead of taking the
    // default's kinds and team, while the valid limit of 4 is still read.
    plain->setString(TeamSaveData::kKey, R"({"_canUseUnit":"all","_maxTeamUnitNum":4})");
    const TeamSaveData& partial = TeamSaveData::Instance();
    EXPECT_TRUE(partial._canUseUnit.empty());
    EXPECT_TRUE(partial.unitTeam.empty());
    EXPECT_EQ(partial._maxTeamUnitNum, 4);
}

TEST_F(Armory, AnUnreadableRecordIsKeptAsideAndTheDefaultUsed) {
    plain->setString(TeamSaveData::kKey, "{\"_canUseUnit\":[6,");
    ASSERT_TRUE(plain->save().ok());
    Restart();
    EXPECT_EQ(TeamSaveData::Instance()._canUseUnit, (std::vector<std::int32_t>{6, 1}));
    // The second restart shows that both the kept copy and the new default reached the store.
    Restart();
    EXPECT_EQ(plain->getString(std::string(TeamSaveData::kKey) + "_broken"), "{\"_canUseUnit\":[6,");
    EXPECT_EQ(SavedRecord()["_maxTeamUnitNum"], 2);
}

}  // namespace
