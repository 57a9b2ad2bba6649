// The best moment of a battle: how units count by their distance from the camera, the
// capture rectangle, the rating's factors (nothing on screen rates 0, an open spell bar
// divides by 10), that only a better rating captures and what is captured, and the win
// screen's card: hidden without a capture, shown and animated in with one.
#include "battle/control/hud/best_moment.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/hud/hud_inventory.h"
#include "battle/control/user_interface.h"
#include "battle/control/win_menu.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/render/texture2d.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "platform/loc/localizer.h"
#include "tests/battle/control/widgets_fixture.h"

namespace ardenfall {
namespace {

using testing_support::ShippedAt;
using testing_support::WidgetsBattle;
using Scorer = ScreenshotAtBestMomentOfGame;

// --- pure rules

TEST(BestMomentFocus, FullAtTheCameraNothingAQuarterScreenAway) {
    struct Case {
        float unitX, expected;
    } cases[] = {
        {0.0f, 1.0f},     // r 1
        {-1.0f, 1.0f},    // r 0.75: sqrt + 0.4 is above 1
        {2.0f, 1.0f},     // r 0.5: sqrt + 0.4 is above 1 too
        {3.0f, 0.9f},     // r 0.25: 0.5 + 0.4
        {3.7f, 0.0f},     // r 0.075, just above the cut: sqrt(0.075) + 0.4
        {3.85f, 0.0f},    // r below 0.05
        {4.0f, 0.0f},     // the edge of the capture
        {-30.0f, 0.0f}};  // far off screen
    cases[4].expected = std::sqrt(0.075f) + 0.4f;
    for (const Case& c : cases)
        EXPECT_NEAR(Scorer::Focus(c.unitX, 0.0f, 16.0f), c.expected, 1e-4f) << c.unitX;
    EXPECT_EQ(Scorer::Focus(0.0f, 0.0f, 0.0f), 0.0f);  // no screen, nothing counts
}

TEST(BestMomentRect, MiddleOfTheLowerHalf) {
    struct Case {
        int w, h;
        engine::RectI expected;
    } cases[] = {{1920, 1080, {480, 0, 960, 540}}, {1280, 720, {320, 0, 640, 360}}, {1281, 721, {320, 0, 640, 360}}};
    for (const Case& c : cases) EXPECT_EQ(Scorer::GetScreenShotRect(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(BestMomentCard, RotationBlendsTowardUpright) {
    EXPECT_NEAR(HighlightAnimator::RotationAt(-6.0f, 0.0f), -6.0f, 1e-4f);
    EXPECT_NEAR(HighlightAnimator::RotationAt(-6.0f, 1.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(HighlightAnimator::RotationAt(-6.0f, 0.5f), -3.0f, 0.01f);
}

// --- the rating in a battle

class BestMoment : public ::testing::Test {
protected:
    BestMoment() : b(1280, 720) {
        // The shipped table gives the units their populations; it goes again afterwards, as
        // loading it also marks records in the process's saved unlock states.
        tableWasLoaded_ = UnitLockData::UnitConfdataDic.size() > 1;
        UnitLockData::InitUnitUnlockData();
        scorer = Scorer::Instance;
        if (scorer) scorer->_camera = b.camera;
        engine::Object& bar = b.world.createObject("SpellBar");
        inventory = &bar.addComponent<HudInventory>();
        if (scorer) scorer->hudInventory = inventory;
    }
    Unit& Friendly(float x) { return b.SpawnFriendly(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f}); }
    Unit& Enemy(float x) { return b.SpawnEnemy(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f}); }

    ~BestMoment() override {
        if (!tableWasLoaded_) UnitLockData::ClearForReload();
    }

    WidgetsBattle b;
    Scorer* scorer = nullptr;
    HudInventory* inventory = nullptr;

private:
    bool tableWasLoaded_ = false;
};

TEST_F(BestMoment, NothingOnScreenRatesZeroAndCapturesNothing) {
    ASSERT_NE(scorer, nullptr);
    EXPECT_EQ(scorer->CurrentMomentScore(), 0.0f);
    Friendly(-25.0f);
    Enemy(25.0f);
    EXPECT_EQ(scorer->CurrentMomentScore(), 0.0f);
    scorer->TakeScreenShotWhenAtHighestScore();
    b.Frame();
    EXPECT_FALSE(scorer->HasABestMomentScreenshot());
    EXPECT_EQ(scorer->_bestScoreSoFar, 0.0f);
}

TEST_F(BestMoment, FactorsOfTheRating) {
    ASSERT_NE(scorer, nullptr);
    Unit& ours = Friendly(0.0f);
    const float population = static_cast<float>(ours.population());
    ASSERT_GT(population, 0.0f);
    // One side alone counts without the both-armies factor.
    EXPECT_NEAR(scorer->CurrentMomentScore(), population, 1e-4f);

    Unit& theirs = Enemy(0.5f);
    const float both = (population + static_cast<float>(theirs.population())) * 1.6f;
    // The armies' average positions are set by the battle's step; keep them apart here.
    b.friendly->averageMilitaryPositionX = -20.0f;
    b.enemy->averageMilitaryPositionX = 20.0f;
    scorer->armiesAreCloseMultiplier = 1.5f;
    EXPECT_NEAR(scorer->CurrentMomentScore(), both, 1e-3f);

    b.friendly->stance = Team::Stance::ATTACK;
    EXPECT_NEAR(scorer->CurrentMomentScore(), both * 1.2f, 1e-3f);
    b.friendly->stance = Team::Stance::DEFEND;

    b.enemy->averageMilitaryPositionX = -14.0f;
    EXPECT_NEAR(scorer->CurrentMomentScore(), both * 1.5f, 1e-3f);
    b.enemy->averageMilitaryPositionX = 20.0f;

    inventory->SetToggle(true);
    EXPECT_NEAR(scorer->CurrentMomentScore(), both * 0.1f, 1e-3f);
    inventory->SetToggle(false);
    EXPECT_NEAR(scorer->CurrentMomentScore(), both, 1e-3f);
}

TEST_F(BestMoment, OnlyABetterRatingCapturesTheLowerMiddleOfTheScreen) {
    ASSERT_NE(scorer, nullptr);
    Friendly(0.0f);
    Enemy(0.5f);
    b.friendly->averageMilitaryPositionX = -20.0f;
    b.enemy->averageMilitaryPositionX = 20.0f;

    // An open pause menu holds the rating back.
    ASSERT_NE(b.hud->pauseMenu, nullptr);
    b.hud->pauseMenu->setActive(true);
    scorer->TakeScreenShotWhenAtHighestScore();
    b.Frame();
    EXPECT_FALSE(scorer->HasABestMomentScreenshot());
    b.hud->pauseMenu->setActive(false);

    scorer->TakeScreenShotWhenAtHighestScore();
    EXPECT_FALSE(scorer->HasABestMomentScreenshot());  // only once the frame is drawn
    b.Frame();
    ASSERT_TRUE(scorer->HasABestMomentScreenshot());
    const float best = scorer->_bestScoreSoFar;
    EXPECT_GT(best, 0.0f);
    ASSERT_NE(scorer->BestMomentOfGameTexture(), nullptr);
    EXPECT_EQ(scorer->BestMomentOfGameTexture()->width(), 640);
    EXPECT_EQ(scorer->BestMomentOfGameTexture()->height(), 360);
    // The capture holds the frame's pixels: the sky's colour, not the texture's empty start.
    const engine::Image& pixels = scorer->BestMomentOfGameTexture()->pixels();
    const std::uint8_t* top = pixels.pixel(0, 0);
    EXPECT_EQ(top[3], 255);

    // A worse moment (the spell bar open) keeps the capture and the best score.
    inventory->SetToggle(true);
    scorer->TakeScreenShotWhenAtHighestScore();
    b.Frame();
    EXPECT_EQ(scorer->_bestScoreSoFar, best);
}

// The caption is in the interface language, from the term tables: an English game writes an
// English caption.
TEST_F(BestMoment, TheCaptionOfACampaignWinNamesTheLevelInTheInterfaceLanguage) {
    ASSERT_EQ(b.level->GetGameType(), GameType::CAMPAIGN);
    const std::string level = std::to_string(Progress().CampaignMapLevelSelected());
    auto& loc = platform::Localizer::global();
    loc.clear();
    EXPECT_EQ(ScreenShotOverlayVictoryText(), "I won level " + level + " of the campaign!") << "without the tables";
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts/terms_best_moment.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(loc.loadTable(text.str(), "terms_best_moment.json"));
    struct Case {
        const char* language;
        std::string caption;
    };
    for (const Case& c : {Case{"English", "I won level " + level + " of the campaign!"},
                          Case{"Chinese (Simplified)", "我已完成经典模式第" + level + "关!!"}}) {
        ASSERT_TRUE(loc.setCurrentLanguage(c.language));
        EXPECT_EQ(ScreenShotOverlayVictoryText(), c.caption) << c.language;
    }
    loc.clear();
}

TEST_F(BestMoment, TheWinScreenCardShowsOnlyWithACapture) {
    ASSERT_NE(scorer, nullptr);
    WinMenu::registerComponents();
    auto tmpl = ShippedAt("hud/BestMomentCard");
    ASSERT_TRUE(tmpl);
    engine::Object& card = engine::Object::instantiate(*tmpl);
    auto* show = card.getComponent<ShowBestMoment>();
    auto* animator = card.getComponent<HighlightAnimator>();
    ASSERT_NE(show, nullptr);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(show->panel, nullptr);
    EXPECT_FALSE(show->panel->active);
    EXPECT_FALSE(show->SetTexture());
    EXPECT_FALSE(show->panel->active);

    Friendly(0.0f);
    scorer->TakeScreenShotWhenAtHighestScore();
    b.Frame();
    ASSERT_TRUE(scorer->HasABestMomentScreenshot());
    card.setActive(false);
    card.setActive(true);
    EXPECT_TRUE(show->panel->active);
    ASSERT_NE(show->image, nullptr);
    EXPECT_EQ(show->image->texture, scorer->BestMomentOfGameTexture()->id());
    ASSERT_NE(show->_aspectRatioFitter, nullptr);
    EXPECT_NEAR(show->_aspectRatioFitter->aspectRatio, 1280.0f / 720.0f, 1e-3f);

    // Animated in: from the centre at twice its size, upright, back to its tilted resting place.
    ASSERT_NE(animator->_rectTransform, nullptr);
    engine::ui::RectTransform& rect = animator->_rectTransform->rect;
    EXPECT_FLOAT_EQ(animator->r, 1.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.localScale.x, 2.0f);
    ASSERT_NE(animator->viewButton, nullptr);
    EXPECT_TRUE(animator->viewButton->active);
    b.world.time().setTimeScale(0.0f);  // the result screen stands over a frozen battle
    b.Frame(animator->animateInLength / 12.0f);
    // A twelfth of the time in, the t^0.4 easing has come over a third of the way (linear: 8 %).
    EXPECT_NEAR(1.0f - animator->r, std::pow(1.0f / 12.0f, 0.4f), 0.02f);
    b.Frame(animator->animateInLength);
    EXPECT_FLOAT_EQ(animator->r, 0.0f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, animator->_originalPosition.x);
    EXPECT_FLOAT_EQ(rect.localScale.x, 1.0f);
    auto* tilted = dynamic_cast<TiltedRawImage*>(animator->_rectTransform);
    ASSERT_NE(tilted, nullptr);
    EXPECT_NEAR(tilted->angle, animator->_originalRotation, 1e-4f);
    EXPECT_NEAR(show->image->angle, animator->_originalRotation, 1e-4f);

    animator->ViewHighlight();
    EXPECT_FALSE(animator->viewButton->active);
    ASSERT_NE(animator->closeButton, nullptr);
    EXPECT_TRUE(animator->closeButton->active);
    b.world.time().setTimeScale(1.0f);
    engine::Object::destroyImmediate(&card);
}

}  // namespace
}  // namespace ardenfall
