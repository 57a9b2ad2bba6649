// The battle's teaching widgets on the game's HUD: the level's messages reach the panel and
// a message already set up does not come back after it was hidden; the "do not show again"
// choice keeps an offered message away for good; the arrow stands on the point, turned
// from its origin, and goes once its time to live has passed; the toast counts its showings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/level.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/battle/control/widgets_fixture.h"

namespace ardenfall {
namespace {

using testing_support::WidgetsBattle;

std::string PanelText(WidgetsBattle& b) {
    const TutorialMessage* panel = b.Panel();
    return panel && panel->text ? panel->text->text : std::string("<no panel>");
}

// --- the message panel, driven the way levels drive it

struct MessageCase {
    const char* name;
    // "hide" hides the level's message; anything else is shown as a message.
    std::vector<const char*> steps;
    bool shown;
    const char* text;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class TutorialMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(TutorialMessages, ReachThePanelUnlessAlreadySetUp) {
    const MessageCase& c = GetParam();
    WidgetsBattle b;
    ASSERT_NE(b.Panel(), nullptr);
    ASSERT_FALSE(b.PanelShown());
    for (const char* step : c.steps) {
        if (std::string(step) == "hide") b.level->HideTutorialMessage();
        else b.level->ShowTutorialMessage(step, false);
        b.Frame();
    }
    EXPECT_EQ(b.PanelShown(), c.shown);
    EXPECT_EQ(PanelText(b), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TutorialMessages,
    ::testing::Values(MessageCase{"ShownOnce", {"Train archers"}, true, "Train archers"},
                      MessageCase{"SameAgainWhileUpStaysUp", {"Train archers", "Train archers"}, true, "Train archers"},
                      MessageCase{"SameAgainAfterHideStaysHidden", {"Train archers", "hide", "Train archers"}, false,
                                  "Train archers"},
                      MessageCase{"AnotherFirstThenTheSameShows", {"Train archers", "hide", "Mine gold", "Train archers"},
                                  true, "Train archers"},
                      MessageCase{"NextMessageReplacesText", {"Train archers", "Mine gold"}, true, "Mine gold"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TutorialMessage, BlockImageFollowsTheMessageAndNothingHappensWithoutAHud) {
    {
        WidgetsBattle b;
        TutorialMessage* panel = b.Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->blockImage, nullptr);
        b.level->ShowTutorialMessage("Hold the line", true);
        EXPECT_TRUE(panel->blockImage->active);
        b.level->ShowTutorialMessage("Now attack", false);
        EXPECT_FALSE(panel->blockImage->active);
        // A plain message does not offer the button.
        ASSERT_NE(panel->doNotShowAgainButton, nullptr);
        EXPECT_FALSE(panel->doNotShowAgainButton->active);
    }
    // No HUD: the level keeps its message and nothing breaks.
    testing_support::LevelBattle bare;
    bare.level->ShowTutorialMessage("Hold the line", false);
    EXPECT_EQ(bare.level->tutorialMessage, "Hold the line");
}

TEST(TutorialMessage, DoNotShowAgainKeepsAnOfferedMessageAway) {
    WidgetsBattle b;
    TutorialMessage* panel = b.Panel();
    ASSERT_NE(panel, nullptr);
    b.level->ShowTutorialMessageThatUserCanElectToNotShowAgain("tip_spells", false);
    ASSERT_TRUE(b.PanelShown());
    ASSERT_NE(panel->doNotShowAgainButton, nullptr);
    ASSERT_TRUE(panel->doNotShowAgainButton->active);
    ASSERT_EQ(panel->doNotShowAgainButton->onClick.size(), 1u);
    panel->doNotShowAgainButton->onClick.front()();
    EXPECT_FALSE(b.PanelShown());
    EXPECT_EQ(b.store->getInt(TutorialMessage::UserRequestedToNotShowKey("tip_spells")), 1);
    EXPECT_FALSE(b.store->hasUnsavedChanges());

    // Another message in between would normally let it come back; the choice holds.
    b.level->ShowTutorialMessage("Mine gold", false);
    b.level->HideTutorialMessage();
    b.level->ShowTutorialMessageThatUserCanElectToNotShowAgain("tip_spells", false);
    EXPECT_FALSE(b.PanelShown());
    EXPECT_EQ(PanelText(b), "Mine gold");
    // Shown where the option was never offered, it is an ordinary message.
    b.level->ShowTutorialMessage("tip_spells", false);
    EXPECT_TRUE(b.PanelShown());
    EXPECT_FALSE(panel->doNotShowAgainButton->active);
}

// --- the arrow

struct PointCase {
    const char* name;
    engine::Vec3 origin;
    engine::Vec3 point;
    float degrees;
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ArrowPointing : public ::testing::TestWithParam<PointCase> {};

TEST_P(ArrowPointing, StandsOnThePointTurnedFromTheOrigin) {
    const PointCase& c = GetParam();
    WidgetsBattle b;
    TutorialArrow* arrow = b.Arrow();
    ASSERT_NE(arrow, nullptr);
    ASSERT_FALSE(b.ArrowShown());
    arrow->originTransform = nullptr;
    arrow->originPosition = c.origin;
    arrow->PointAt(c.point, 1.5f, 1.0f);
    EXPECT_TRUE(b.ArrowShown());
    EXPECT_NEAR(arrow->RotationZ(), c.degrees, 1e-3f);
    ASSERT_NE(arrow->_rectTransform, nullptr);
    EXPECT_FLOAT_EQ(arrow->_rectTransform->rect.anchoredPosition.x, c.point.x);
    EXPECT_FLOAT_EQ(arrow->_rectTransform->rect.anchoredPosition.y, c.point.y);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ArrowPointing,
    ::testing::Values(PointCase{"UpAndRight", {0, 0, 0}, {3, 2, 0}, 33.690068f},
                      PointCase{"Left", {5, 1, 0}, {-4, 1, 0}, 180.0f},
                      PointCase{"Down", {2, 6, 0}, {2, -2, 0}, -90.0f},
                      PointCase{"OnTheOriginIsUnturned", {3, 2, 0}, {3, 2, 0}, 0.0f},
                      // The origin's depth counts in the length only: still no turn.
                      PointCase{"OnTheOriginAtDepth", {3, 2, 4}, {3, 2, 0}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TutorialArrow, GoesAtTheFirstFixedStepPastItsTimeToLiveAndARepointRestartsIt) {
    WidgetsBattle b;
    TutorialArrow* arrow = b.Arrow();
    ASSERT_NE(arrow, nullptr);
    arrow->PointAt({100, 100, 0}, 1.5f, 1.0f);
    b.Frames(45);  // 0.75 s
    EXPECT_TRUE(b.ArrowShown());
    arrow->PointAt({200, 100, 0}, 1.5f, 1.0f);
    b.Frames(45);  // 0.75 s since the new pointing, 1.5 s since the first
    EXPECT_TRUE(b.ArrowShown());
    b.Frames(12);  // 0.95 s
    EXPECT_TRUE(b.ArrowShown());
    b.Frames(6);   // past 1 s
    EXPECT_FALSE(b.ArrowShown());

    // The level's tips take it down with their message.
    arrow->PointAt({100, 100, 0}, 1.5f, 10.0f);
    b.level->HideTips();
    EXPECT_FALSE(b.ArrowShown());
}

TEST(TutorialArrow, PointsAtAHudElementThroughTheScreen) {
    WidgetsBattle b(1920, 1080);
    TutorialArrow* arrow = b.Arrow();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(b.hud, nullptr);
    ASSERT_NE(b.hud->attackButton.toggle, nullptr);
    b.Frame();  // a layout at this screen size
    TutorialArrow::PointInstanceAtWidget(b.hud->attackButton.toggle, 1.5f, 1.0f);
    EXPECT_TRUE(b.ArrowShown());
    // The toggle's centre in the arrow's canvas units (both canvases scale 1280 x 720 up 1.5x).
    const engine::Vec2 c = b.hud->attackButton.toggle->screenRect().center();
    EXPECT_NEAR(arrow->_rectTransform->rect.anchoredPosition.x, c.x / 1.5f, 0.01f);
    EXPECT_NEAR(arrow->_rectTransform->rect.anchoredPosition.y, c.y / 1.5f, 0.01f);
    // From the lower middle of the screen up to the right-hand stance buttons.
    EXPECT_GT(arrow->RotationZ(), 0.0f);
    EXPECT_LT(arrow->RotationZ(), 90.0f);
}

// --- the toast

TEST(Tip, ShowsTheNoticeCountsItAndHides) {
    WidgetsBattle b;
    Tip* tip = Tip::Instance;
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->tip, nullptr);
    ASSERT_NE(tip->text, nullptr);
    EXPECT_FALSE(tip->tip->active);
    const std::int32_t before = Tip::playTimes;
    tip->PlayAnimayion("Connection lost");
    EXPECT_TRUE(tip->tip->active);
    EXPECT_EQ(tip->text->text, "Connection lost");
    EXPECT_EQ(Tip::playTimes, before + 1);
    tip->HideCanvas();
    EXPECT_FALSE(tip->tip->active);
    EXPECT_EQ(Tip::playTimes, before + 1);
}

// --- the archer tutorial, played

TEST(TutorialPrompt, TheArcherLevelPointsAtTheArcherButtonUntilItIsPressed) {
    play_test::PlayedBattle play;
    play.Start("ArcherField");
    ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); }, 3000));
    for (int i = 0; i < 60; ++i) play.Frame();
    Hud& hud = *Hud::Instance;
    const auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
    play.Clicked(*scroll->title->parent()->find("Fight"));
    ASSERT_TRUE(GameController::Instance->HasStarted());
    EXPECT_FALSE(hud.tutorialMessage->activeInHierarchy()) << "the step waits a second";
    for (int i = 0; i < 90; ++i) play.Frame();

    ASSERT_NE(hud.tutorialMessage, nullptr);
    EXPECT_TRUE(hud.tutorialMessage->activeInHierarchy());
    ASSERT_NE(TutorialMessage::OfHud(), nullptr);
    EXPECT_EQ(TutorialMessage::OfHud()->_currentMessage,
              "Archers shoot from behind your lines. Tap the archer button to train one.");
    ASSERT_NE(TutorialArrow::Instance, nullptr);
    EXPECT_TRUE(TutorialArrow::Instance->gameObject().activeInHierarchy());
    HudUnitButton* archer = hud.unitBuildButtons[2];
    ASSERT_TRUE(archer && archer->button && archer->button->activeInHierarchy());
    // The arrow's tip stands on the edge of the archer button that faces the middle of the
    // screen (the lower one: the build buttons sit at the top), pointing up at it.
    const engine::Rect button = archer->button->screenRect();
    const engine::Vec2 tip = TutorialArrow::Instance->_rectTransform->rect.anchoredPosition;
    EXPECT_NEAR(tip.x, button.center().x, 0.5f);
    EXPECT_NEAR(tip.y, button.y, 0.5f);
    EXPECT_GT(TutorialArrow::Instance->RotationZ(), 0.0f);

    GameController::Instance->FriendlyTeam->Gold(5000);
    play.Clicked(*archer->button);
    EXPECT_FALSE(hud.tutorialMessage->activeInHierarchy());
    EXPECT_FALSE(TutorialArrow::Instance->gameObject().activeInHierarchy());
    EXPECT_EQ(GameController::Instance->FriendlyTeam->NumberOfUnitsInBuildQueue(UnitType::ARCHER, 1), 1);
}

// --- a canvas held back for its first frame

TEST(CanvasStartDisabled, TheCanvasComesOnAFrameAfterItsStart) {
    WidgetsBattle b;
    engine::Object& o = b.world.createObject("Popup");
    auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
    o.addComponent<CanvasStartDisabled>();
    EXPECT_FALSE(canvas.enabled());
    b.Frame();  // its start
    EXPECT_FALSE(canvas.enabled());
    b.Frame();
    EXPECT_TRUE(canvas.enabled());
}

}  // namespace
}  // namespace ardenfall
