// The unit control panel over the healer and the fire-storm dragon: the dragon's two skill
// fills and buttons (breath, storm), and the healer's defence fill that never fills and its
// secondary button that does nothing.
#include <gtest/gtest.h>

#include "battle/control/hud/controls.h"
#include "battle/core/match/match_handle.h"
#include "battle/kinds/element_fire_storm/element_fire_storm.h"
#include "battle/kinds/lusemi/lusemi.h"
#include "engine/ui/image.h"
#include "tests/battle/control/panel_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::PanelBattle;

namespace {

TEST(DragonPanel, SkillFillsShowWhatIsLeftOfEachCooldownAndTheButtonsCastOffline) {
    PanelBattle b;
    auto& dragon = dynamic_cast<ElementFireStorm&>(b.Steer(UnitType::ELEMENT_FIRE_STORM));
    Controls& p = *b.panel;
    ASSERT_TRUE(p.skillCoolDown && p.skillCoolDown2);
    dragon.lastFireBreathTime = MatchHandle::time() - 2.5f;
    b.Frame();
    EXPECT_NEAR(p.skillCoolDown->fillAmount, 1.0f - dragon.FireBreathCooldown(), 1e-3);
    EXPECT_NEAR(p.skillCoolDown->fillAmount, 0.75f, 0.01f);
    EXPECT_NEAR(p.skillCoolDown2->fillAmount, 0.0f, 1e-3);

    // The first button's breath is still cooling down; the second storms.
    PanelBattle::Hold(p.skillButton, true);
    b.Frame();
    PanelBattle::Hold(p.skillButton, false);
    EXPECT_FALSE(dragon.IsFireBreathing());
    PanelBattle::Hold(p.skillButton2, true);
    b.Frame();
    PanelBattle::Hold(p.skillButton2, false);
    EXPECT_TRUE(dragon.IsFireStorming());
    b.Frame();
    EXPECT_GT(p.skillCoolDown2->fillAmount, 0.99f);
}

TEST(HealerPanel, TheDefenceFillStaysEmptyAndTheSecondaryButtonDoesNothing) {
    PanelBattle b;
    auto& healer = dynamic_cast<Lusemi&>(b.Steer(UnitType::LUSEMI));
    Controls& p = *b.panel;
    ASSERT_TRUE(p.secondaryCooldown);
    p.secondaryCooldown->fillAmount = 0.5f;
    PanelBattle::Hold(p.blockButton, true);
    b.Frames(3);
    PanelBattle::Hold(p.blockButton, false);
    EXPECT_FLOAT_EQ(p.secondaryCooldown->fillAmount, 0.0f);
    EXPECT_FALSE(healer.IsBlocking());
}

}  // namespace
