// Rewards named by number: what each id gives, that bad amounts give and save nothing, and
// that the daily lists give their pairs (with the video gems) in one save.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/inventory_controller.h"
#include "progress/reward_ids.h"
#include "tests/progress/shop_fixture.h"

using namespace ardenfall;
using shop_test::ShopStores;

namespace {

// What the rewards can change, as the next start reads it.
struct Holdings {
    std::int32_t gems = 0, star = 0, gold = 0;
    std::vector<std::int32_t> tries = std::vector<std::int32_t>(6, 0);
    std::int32_t rage = 0, rain = 0, boxes = 0, golden = 0;
    bool operator==(const Holdings&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    out << "gems " << h.gems << " star " << h.star << " gold " << h.gold << " tries";
    for (auto t : h.tries) out << ' ' << t;
    return out << " rage " << h.rage << " rain " << h.rain << " boxes " << h.boxes << " golden " << h.golden;
}

class Rewards : public ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        saved = RewardIds::DailyNum;
    }
    void TearDown() override {
        RewardIds::DailyNum = saved;
        ShopStores::TearDown();
    }
    Holdings Now() {
        Holdings h;
        ShopSaveData::Load();
        GlobalData& gd = GlobalData::GD();
        h.gems = GemController::Gems();
        h.star = gd.Star;
        h.gold = gd.Gold;
        h.tries = gd.MemberTryNum;
        h.rage = InventoryController::GetNumberOfItemInInventory(Item::ZAZEVOVARO_RAGE);
        h.rain = InventoryController::GetNumberOfItemInInventory(Item::RODURIVU_RAIN);
        h.boxes = InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX);
        h.golden = InventoryController::GetNumberOfItemInInventory(Item::GOLDEN_RARUZEZE);
        return h;
    }
    Holdings AfterRestart() {
        Restart();
        return Now();
    }
    std::vector<std::string> saved;
};

struct RewardCase {
    const char* name;
    std::int32_t payid, amount;
    Holdings expected;
};

Holdings With(std::function<void(Holdings&)> change) {
    Holdings h;
    change(h);
    return h;
}

TEST_F(Rewards, EachIdGivesItsRewardAndIsSaved) {
    const std::vector<RewardCase> cases = {
        {"gems", 0, 5, With([](Holdings& h) { h.gems = 5; })},
        {"channelGems", 705, 3, With([](Holdings& h) { h.gems = 3; })},
        {"belowChannelGems", 700, 3, {}},
        {"aboveChannelGems", 710, 3, {}},
        {"stars", 1, 2, With([](Holdings& h) { h.star = 2; })},
        {"gold", 6, 7, With([](Holdings& h) { h.gold = 7; })},
        {"noReward2", 2, 4, {}},
        {"trial0", 30, 1, With([](Holdings& h) { h.tries[0] = 1; })},
        {"trial3", 33, 2, With([](Holdings& h) { h.tries[3] = 2; })},
        {"trial5", 35, 4, With([](Holdings& h) { h.tries[5] = 4; })},
        {"trials2to5", 36, 1, With([](Holdings& h) { h.tries = {0, 0, 1, 1, 1, 1}; })},
        {"noReward37", 37, 1, {}},
        {"itemBySkillId", 41, 2, With([](Holdings& h) { h.rage = 2; })},
        {"lootBox", 49, 1, With([](Holdings& h) { h.boxes = 1; })},
        {"unknownSkillIdFallsBack", 59, 1, With([](Holdings& h) { h.golden = 1; })},
        {"noReward60", 60, 1, {}},
        {"dailyWithVideo", 802, 2, With([](Holdings& h) { h.rage = 1, h.rain = 1, h.gems = 120; })},
        {"dailyWithoutVideo", 802, 1, With([](Holdings& h) { h.rage = 1, h.rain = 1, h.gems = 20; })},
        {"dailyOutOfRange", 807, 2, {}},
        {"negativeId", -1, 3, {}},
        {"largeId", 900, 3, {}},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        RewardIds::GivePayidOfNoEffect(c.payid, c.amount);
        EXPECT_EQ(Now(), c.expected);
        EXPECT_EQ(AfterRestart(), c.expected) << "as saved";
    }
}

// An amount of 0 or less gives nothing, takes nothing and saves nothing.
TEST_F(Rewards, AmountsOfZeroOrLessAreRefused) {
    const std::array<std::pair<std::int32_t, std::int32_t>, 6> calls = {
        {{0, -5}, {0, 0}, {1, -2}, {33, -1}, {41, -3}, {802, -2}}};
    Stored(R"({"gems":10,"inventory":{"ZAZEVOVARO_RAGE":3}})");
    Holdings before = Now();
    ASSERT_EQ(before.gems, 10);
    for (const auto& [payid, amount] : calls) {
        RewardIds::GivePayidOfNoEffect(payid, amount);
        RewardIds::GivePayid(payid, amount);
        EXPECT_EQ(Now(), before) << payid << " " << amount;
        EXPECT_FALSE(plain->hasUnsavedChanges()) << payid << " " << amount;
        EXPECT_FALSE(sealed->hasUnsavedChanges()) << payid << " " << amount;
    }
    EXPECT_EQ(AfterRestart(), before);
}

TEST_F(Rewards, DailyListsGiveTheirPairsAndTheVideoGems) {
    struct Case {
        const char* name;
        std::int32_t day;
        bool video;
        Holdings expected;
    };
    const std::vector<Case> cases = {
        {"day0Video", 0, true, With([](Holdings& h) { h.gems = 150; })},
        {"day1", 1, false, With([](Holdings& h) { h.boxes = 1; })},
        {"day2", 2, false, With([](Holdings& h) { h.rage = 1, h.rain = 1, h.gems = 20; })},
        {"day6Video", 6, true, With([](Holdings& h) { h.gems = 200; })},
        {"day7NothingNotEvenVideo", 7, true, {}},
        {"negativeDay", -1, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        RewardIds::ClaimDaily(c.day, c.video);
        EXPECT_EQ(AfterRestart(), c.expected);
    }
}

// A configured list with broken pairs: those are skipped, the rest given; a list naming a
// daily list is not followed (it could name itself).
TEST_F(Rewards, BrokenPairsAreSkippedAndListsDoNotNest) {
    RewardIds::DailyNum = {"0#5,abc,0#x,#3,0#7#9,49#2,,41#-4,800#2,1#1"};
    RewardIds::ClaimDaily(0, false);
    const Holdings expected = With([](Holdings& h) { h.gems = 12, h.boxes = 2, h.star = 1; });
    EXPECT_EQ(AfterRestart(), expected);
}

}  // namespace
