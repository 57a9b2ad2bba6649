// The unlock panel of a locked kind: the texts of its ways, the rows the panel shows, the gem
// purchase (refused until its conditions hold, then paid and owned in one commit that a
// restart reads back) and the one-battle trial.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "online/armory/unlock_panel.h"
#include "tests/online/armory/armory_fixture.h"

namespace armory_test {
namespace {

using C = UnlockCondition;
using K = UnitType;

// The helpers read the panel through its canvas by widget path, so the tests check what is
// displayed and not only the panel's fields.
class UnlockPanelTest : public ArmoryStores {
protected:
    UnlockPanel& Panel() {
        engine::Object& o = Make("armory/UnitUnlockPanel.template");
        return *o.getComponent<UnlockPanel>();
    }
    static const engine::ui::Widget* Widget(const UnlockPanel& p, const std::string& path) {
        return p.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
    }
    // Gives the widget's own text or, for a widget of another type such as a button, that of its
    // first child. A missing or childless widget gives an empty string; a first child that is not
    // a Text makes the reference cast throw std::bad_cast.
    static std::string Text(const UnlockPanel& p, const std::string& path) {
        const auto* w = Widget(p, path);
        if (const auto* t = dynamic_cast<const engine::ui::Text*>(w)) return t->text;
        return w && !w->children().empty() ? dynamic_cast<const engine::ui::Text&>(*w->children()[0]).text : "";
    }
    // Reads the widget's own flag, not its parents'. A path that finds nothing counts as hidden.
    static bool Shown(const UnlockPanel& p, const std::string& path) {
        const auto* w = Widget(p, path);
        return w && w->active;
    }
    // Spends the whole balance before giving n, so the balance ends at exactly n whatever an
    // earlier case left. Zero skips the grant. A failed ASSERT_TRUE leaves only this helper, not
    // the calling test.
    void Gems(std::int32_t n) {
        GemController::SpendGems(GemController::Gems());
        if (n > 0) {
            ASSERT_TRUE(GemController::GiveGems(n));
        }
    }
};

TEST_F(UnlockPanelTest, EachWayReadsAsOneSentence) {
    const std::string archer = UnitLockData::GetRoleName(K::ARCHER, false);
    // A way is a list of condition and number pairs. The joining word depends on the pair: levels
    // and fights are alternatives, joined by "或", while an owned kind and a score are both
    // required, joined by "且". The closing "解锁" appears once per sentence.
    const struct {
        UnlockWay way;
        std::string text;
    } cases[] = {
        {{{C::LEVELS, 4}}, "通过关卡4解锁"},
        {{{C::MATCH_SCORE, 750}}, "天梯积分达750分解锁"},
        {{{C::LEVELS, 2}, {C::FIGHTS, 5}}, "通过关卡2或完成战斗5场解锁"},
        {{{C::FIGHTS, 5}}, "完成战斗5场解锁"},
        {{{C::UNIT_UNLOCK, static_cast<std::int32_t>(K::ARCHER)}, {C::MATCH_SCORE, 100}},
         "已解锁" + archer + "且天梯积分达100分解锁"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnlockPanel::ConditionText(c.way), c.text);
}

TEST_F(UnlockPanelTest, TheRowsShowTheKindsWaysAndHideTheRest) {
    UnlockPanel& p = Panel();
    // An empty string means the widget must be hidden. With a gem price the other condition moves
    // to GemsCondition, whichever of the two comes first in the way; without one it goes to
    // Condition.
    const struct {
        K kind;
        bool gemButton;
        std::string price, gemCondition, condition;
    } cases[] = {
        {K::VESPARO, true, "600", "完成第6关可购买", ""},  // {LEVELS 6, GEMS 600}
        {K::BOMBER, true, "600", "完成第8关可购买", ""},   // {GEMS 600, LEVELS 8}
        {K::SPEAROS, true, "100", "", ""},                 // {GEMS 100}
        {K::RIPPRIDER, false, "", "", "天梯积分达750分解锁"},
        {K::RARUZEZE, false, "", "", "通过关卡4解锁"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.kind)));
        // One panel takes the kinds in turn, so SetType must also hide what the previous kind
        // showed: RIPPRIDER follows SPEAROS and has to lose its gem button.
        p.SetType(c.kind, nullptr);
        EXPECT_FALSE(Shown(p, "Frame/Tip"));
        EXPECT_EQ(Shown(p, "Frame/Row0/GemsButton"), c.gemButton);
        if (c.gemButton) {
            EXPECT_EQ(Text(p, "Frame/Row0/GemsButton/Price"), c.price);
        }
        EXPECT_EQ(Shown(p, "Frame/Row0/GemsCondition"), !c.gemCondition.empty());
        if (!c.gemCondition.empty()) {
            EXPECT_EQ(Text(p, "Frame/Row0/GemsCondition"), c.gemCondition);
        }
        EXPECT_EQ(Shown(p, "Frame/Row0/Condition"), !c.condition.empty());
        if (!c.condition.empty()) {
            EXPECT_EQ(Text(p, "Frame/Row0/Condition"), c.condition);
        }
        // Each kind above has a single way, so the other two rows stay empty.
        for (const char* row : {"Frame/Row1", "Frame/Row2"}) {
            EXPECT_FALSE(Shown(p, std::string(row) + "/Condition")) << row;
            EXPECT_FALSE(Shown(p, std::string(row) + "/GemsButton")) << row;
        }
    }
    // A kind without unlock ways is still in the making.
    p.SetType(K::MINION, nullptr);
    EXPECT_TRUE(Shown(p, "Frame/Tip"));
    EXPECT_EQ(Text(p, "Frame/Tip"), UnlockPanel::kInDevelopment);
    EXPECT_FALSE(Shown(p, "Frame/Row0/GemsButton"));
    // RARUZEZE, the last kind of the loop, had this line showing, so it has to be cleared here.
    EXPECT_FALSE(Shown(p, "Frame/Row0/Condition"));
}

TEST_F(UnlockPanelTest, APurchaseWaitsForTheLevelThenPaysAndOwnsInOneCommit) {
    Gems(1000);
    MatchData::Instance().maxLevel = 5;
    UnlockPanel& p = Panel();
    p.SetType(K::VESPARO, nullptr);
    // Watching starts after the gems are set, so their commits are not counted. The list is empty
    // after the refused attempt, which ties the single commit below to the purchase.
    std::vector<std::string>& made = WatchCommits();
    EXPECT_FALSE(p.GemsUnlock(0)) << "level 6 is not reached";
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(GemController::Gems(), 1000);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::VESPARO), 0);

    MatchData::Instance().maxLevel = 6;
    // Made active first, so that finding it inactive afterwards shows that the purchase closed it.
    p.gameObject().setActive(true);
    EXPECT_TRUE(p.GemsUnlock(0));
    EXPECT_EQ(made.size(), 1u) << "the gems and the kind land together: " << testing::PrintToString(made);
    EXPECT_EQ(GemController::Gems(), 400);
    // The state is 0 while locked, 1 during a trial and 9 once owned. The unit table holds it too,
    // in isUnlock, and both must agree.
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::VESPARO), 9);
    EXPECT_EQ(UnitLockData::GetUnitConfData(K::VESPARO)->isUnlock, 9);
    EXPECT_FALSE(p.gameObject().activeSelf()) << "the panel closes after the purchase";

    Restart();
    EXPECT_EQ(GemController::Gems(), 400);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::VESPARO), 9);
}

TEST_F(UnlockPanelTest, AWayThatCannotBeBoughtNowChangesNothing) {
    const std::int32_t archer = static_cast<std::int32_t>(K::ARCHER);
    // Each row isolates one reason to refuse. 599 is one gem short of 600. Zero fights would be
    // met by any count, yet a fights condition still blocks buying. A price of -10, if simply
    // subtracted, would add gems.
    const struct {
        const char* name;
        UnlockWay way;
        std::int32_t gems;
    } cases[] = {
        {"tooFewGems", {{C::GEMS, 600}}, 599},
        {"battles", {{C::FIGHTS, 0}, {C::GEMS, 10}}, 1000},
        {"needsAnUnownedKind", {{C::UNIT_UNLOCK, archer}, {C::GEMS, 10}}, 1000},
        {"noPrice", {{C::MATCH_SCORE, 10}}, 1000},
        {"negativePrice", {{C::GEMS, -10}}, 1000},
    };
    UnlockPanel& p = Panel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gems(c.gems);
        // The fields are set directly instead of through SetType, so ways that are not the kind's
        // own can be tried.
        p.type = K::SPEAROS;
        p.conditionList = {c.way};
        EXPECT_FALSE(p.GemsUnlock(0));
        EXPECT_FALSE(p.GemsUnlock(1)) << "no such row";
        EXPECT_FALSE(p.GemsUnlock(-1));
        EXPECT_EQ(GemController::Gems(), c.gems);
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::SPEAROS), 0);
    }
    // Once the named kind is owned, the same way is bought.
    CampaignData::UpdateUnitUnlockedState(K::ARCHER, 9);
    Gems(1000);
    p.conditionList = {{{C::UNIT_UNLOCK, archer}, {C::GEMS, 10}}};
    EXPECT_TRUE(p.GemsUnlock(0));
    // The owned kind is only a condition and costs nothing: 1000 - 10 = 990.
    EXPECT_EQ(GemController::Gems(), 990);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::SPEAROS), 9);
}

TEST_F(UnlockPanelTest, ATrialLendsTheKindForOneBattleAndIsKeptAcrossARestart) {
    UnlockPanel& p = Panel();
    p.SetType(K::VESPARO, nullptr);
    p.TryUse();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::VESPARO), 1);
    EXPECT_EQ(UnitLockData::GetUnitConfData(K::VESPARO)->isUnlock, 1);
    // A second trial must leave the state at 1, not count it up or reset it.
    p.TryUse();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::VESPARO), 1) << "one trial at a time";
    Restart();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(K::VESPARO), 1);
    EXPECT_EQ(UnitLockData::GetUnitConfData(K::VESPARO)->isUnlock, 1) << "still usable at the next armory";
}

}  // namespace
}  // namespace armory_test
