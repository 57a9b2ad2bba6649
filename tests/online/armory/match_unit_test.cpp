// The unit card as the game's template makes it: the preview family of each kind, its lock
// mark, the giant's size by its upgrade, the upgrade buttons a kind gets and their gauges.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/units/unit_skeleton.h"
#include "engine/core/transform.h"
#include "online/armory/match_unit.h"
#include "tests/online/armory/armory_fixture.h"

namespace armory_test {
namespace {

using K = UnitType;
using F = MatchUnit::Family;

// Each case starts on the base fixture's fresh database, so upgrade levels and unlock states set
// in one case do not reach another, though they do carry over between the rows of a loop.
class MatchUnitTest : public ArmoryStores {
protected:
    // Every call makes another card in the test's world, so a case calls it once and keeps the
    // reference. The template must carry a MatchUnit, as the pointer is dereferenced unchecked.
    MatchUnit& Card() { return *Make("armory/UnitPreviewCard.template").getComponent<MatchUnit>(); }
};

TEST_F(MatchUnitTest, EachKindShowsThePreviewOfItsFamily) {
    const struct {
        K kind;
        F family;
    } cases[] = {
        {K::GIANT, F::Giant},        {K::GIANT_LEADER, F::Giant},   {K::ZOMBIE, F::Zombie},
        {K::ZOMBIE_TUL, F::Zombie},  {K::OSSEN_TUL, F::Zombie},     {K::FESTER_DEAD, F::Zombie},
        {K::THERA, F::Lusemi},       {K::Tower, F::Tower},          {K::BOMBER, F::Bomber},
        {K::BRAMMOKAN, F::Brammokan}, {K::RIPPRIDER, F::Ripprider}, {K::CRAWLER, F::Crawler},
        {K::ASHEN_GIANT, F::Ashen},  {K::ELEMENT_AIR, F::ElementAir}, {K::ELEMENT_FIRE, F::ElementFire},
        {K::ELEMENT_FIRE_STORM, F::ElementFireStorm}, {K::NONE, F::None}, {K::MINER, F::Unit},
        {K::VESPARO, F::Unit},       {K::ZOMBIE_RISER, F::Zombie},
    };
    // One card serves every row, so each Init must also put away what the row before it showed.
    MatchUnit& card = Card();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.kind)));
        EXPECT_EQ(MatchUnit::FamilyOf(c.kind), c.family);
        // A card of no kind has no preview to look at, so this row checks the family alone; the
        // card itself is checked after the loop.
        if (c.kind == K::NONE) continue;
        card.Init(c.kind, true, false, false);
        ASSERT_NE(card.CurrentPreview(), nullptr);
        EXPECT_TRUE(card.CurrentPreview()->gameObject().activeSelf());
        // The BOMBER row right after the Tower row proves that this part goes off again.
        EXPECT_EQ(card.towerDown->activeSelf(), c.family == F::Tower);
        int shown = 0;
        for (SkeletonGraphic* p : card.gameObject().getComponentsInChildren<SkeletonGraphic>(true))
            shown += p->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "one preview at a time";
    }
    // The card is still showing the last row's ZOMBIE_RISER here, so this checks a visible card
    // being hidden.
    card.Init(K::NONE, true, false, false);
    EXPECT_FALSE(card.gameObject().activeSelf()) << "a card of no kind is hidden";
}

TEST_F(MatchUnitTest, TheCardTakesItsKindsClipAndLockState) {
    MatchUnit& card = Card();
    card.Init(K::VESPARO, true, false, false);
    EXPECT_EQ(card.animationName, MatchUnit::AnimationName::VESPARO_PARRY);
    EXPECT_EQ(card.isUnlock, 0);
    EXPECT_FALSE(card.lockImage->activeSelf()) << "a locked kind keeps the mark as it was without showUnlock";
    // Same kind and same saved state as before: just the last argument, showUnlock, differs, and
    // it brings the mark up.
    card.Init(K::VESPARO, true, false, true);
    EXPECT_TRUE(card.lockImage->activeSelf());
    // The state is saved first and the card reads it in UpdateState; isUnlock then holds the saved
    // 9 itself, not a plain yes or no.
    CampaignData::UpdateUnitUnlockedState(K::VESPARO, 9);
    card.UpdateState(false);
    EXPECT_EQ(card.isUnlock, 9);
    EXPECT_FALSE(card.lockImage->activeSelf());
    // A kind without a clip must clear the name VESPARO left behind.
    card.Init(K::MINER, true, false, false);
    EXPECT_EQ(card.animationName, MatchUnit::AnimationName::NONE);
    card.Init(K::BOMBER, true, false, false);
    EXPECT_EQ(card.animationName, MatchUnit::AnimationName::BOOMER_BOOM);
}

TEST_F(MatchUnitTest, TheGiantGrowsWithItsHealthUpgrade) {
    MatchUnit& card = Card();
    // Read before the first Init, which rescales the graphic. Every row is measured against this
    // template scale; if sizes compounded, the second row would give 0.5 * 0.54 = 0.27 instead of
    // 0.54.
    const engine::Vec3 base = card.giantSkeletonGraphic->transform().localScale();
    const struct {
        bool isMax;
        std::int32_t level;
        // The factor is 0.5 plus 0.04 a level: level 3 gives 0.62. With isMax set, level 1 gives
        // 0.58, the size of level 2.
        float b;
    } cases[] = {{false, 0, 0.5f}, {false, 1, 0.54f}, {false, 3, 0.62f}, {true, 1, 0.58f}};
    for (const auto& c : cases) {
        card.isMax = c.isMax;
        CampaignData::SetUpgradeLevel("giant_health", c.level);
        card.Init(K::GIANT, true, false, false);
        const engine::Vec3 s = card.giantSkeletonGraphic->transform().localScale();
        EXPECT_NEAR(s.x, -c.b * base.x, 1e-5f) << "level " << c.level << ", mirrored";
        EXPECT_NEAR(s.y, c.b * base.y, 1e-5f);
    }
}

TEST_F(MatchUnitTest, GaugesFillByLevelAndTheSwordsFirstLevelDoesNotCount) {
    const struct {
        const char* upgrade;
        std::int32_t level;
        // The sword fills by (level - 1) / 3, held at 0 for level 0: level 2 gives 1/3 and level 4
        // a full gauge. giant_health fills by level / 3, and statue_income at 2 is half full.
        float fill;
    } cases[] = {
        {"zazevovaro_sword", 0, 0.0f},       {"zazevovaro_sword", 1, 0.0f}, {"zazevovaro_sword", 2, 1.0f / 3},
        {"zazevovaro_sword", 4, 1.0f},       {"giant_health", 0, 0.0f},     {"giant_health", 1, 1.0f / 3},
        {"giant_health", 3, 1.0f},           {"statue_income", 2, 0.5f},
    };
    for (const auto& c : cases) {
        CampaignData::SetUpgradeLevel(c.upgrade, c.level);
        EXPECT_NEAR(MatchUnit::UpgradeFill(c.upgrade), c.fill, 1e-6f) << c.upgrade << " at " << c.level;
    }
    // On a card: the gauge under each shown button.
    MatchUnit& card = Card();
    card.canUseUpgrade = true;
    card.Init(K::ZAZEVOVARO, true, false, false);
    ASSERT_TRUE(card.InitUpgradeButtons());
    // Raised after the buttons were set up, so the gauge is right only if UpdateUpgradeProgress
    // reads the level again.
    CampaignData::SetUpgradeLevel("zazevovaro_speed", 1);
    card.UpdateUpgradeProgress();
    EXPECT_NEAR(card.upgradeButtons[0].button->findChild("Fill")->transform().localScale().x, 1.0f / 3, 1e-6f);
    // Full because the loop above left zazevovaro_sword at level 4; changing the order of its rows
    // changes this figure.
    EXPECT_NEAR(card.upgradeButtons[1].button->findChild("Fill")->transform().localScale().x, 1.0f, 1e-6f);
}

TEST_F(MatchUnitTest, UpgradeButtonsFollowTheKindsUpgradeList) {
    MatchUnit& card = Card();
    auto shownButtons = [&] {
        std::vector<bool> shown;
        for (const ArmoryUpgradeButton& b : card.upgradeButtons) shown.push_back(b.button->activeSelf());
        return shown;
    };
    card.Init(K::RARUZEZE, true, false, false);
    card.canUseUpgrade = false;
    EXPECT_FALSE(card.InitUpgradeButtons()) << "a card without upgrades gives none";
    EXPECT_EQ(shownButtons(), (std::vector<bool>{false, false, false}));

    card.canUseUpgrade = true;
    const struct {
        K kind;
        // One entry per button slot on the card, while ids lists just the upgrades handed back, so
        // the two can differ in length.
        std::vector<bool> shown;
        std::vector<std::string> ids;
    } cases[] = {
        {K::RARUZEZE, {true, true, true}, {"raruzeze_helmet", "raruzeze_shield", "raruzeze_spear"}},
        {K::GIANT, {true, false, false}, {"giant_health"}},
        // The crawler's first button stands for nothing: its one upgrade is on the second.
        {K::CRAWLER, {false, true, false}, {"crawel_health"}},
        {K::VESPARO, {true, false, false}, {"vesparo_sword"}},
        {K::MINION, {false, false, false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.kind)));
        card.Init(c.kind, true, false, false);
        const auto given = card.InitUpgradeButtons();
        // Having a list is not the same as having upgrades: MINION passes here with an empty one,
        // whereas canUseUpgrade off gave no list at all.
        ASSERT_TRUE(given);
        EXPECT_EQ(shownButtons(), c.shown);
        std::vector<std::string> ids;
        for (const ArmoryUpgradeButton& b : *given) ids.push_back(b.upgrade);
        EXPECT_EQ(ids, c.ids);
    }
}

}  // namespace
}  // namespace armory_test
