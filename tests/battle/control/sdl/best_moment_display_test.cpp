// The teaching widgets and the best-moment card through the SDL software renderer in a
// 1920 x 1080 window, played the way a player plays: the start scroll closed with its
// button. Pictures: the archer tutorial's message with its arrow on the archer button; the
// best moment captured 20 s into a normal battle (960 x 540 from x 480, y 0 of the screen,
// with the level's caption written on it) and the win screen showing it on its card.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/best_moment.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/texture2d.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const std::string& kData = testing_support::kScreenData;

// The game in a hidden full-HD window.
class FullHdBattle : public testing_support::BattleOnScreen {
public:
    FullHdBattle() : BattleOnScreen(kWidth, kHeight) {}

    // The game started on `level` and its start scroll closed with "Fight!"; true once the
    // battle runs.
    bool Fight(const std::string& level) {
        if (!StartBattle(level) || !Hud::Instance || !Hud::Instance->startOfGameScroll) return false;
        Frames(60);  // the loading overlay goes
        auto* scroll = Hud::Instance->startOfGameScroll->getComponent<StartOfGameScroll>();
        const engine::ui::Widget* fight =
            scroll && scroll->title && scroll->title->parent() ? scroll->title->parent()->find("Fight") : nullptr;
        if (!fight) return false;
        Click(*fight);
        // The miners' choices draw from the world's random: the same draws on every run,
        // whatever the loading took.
        world->random().setSeed(21);
        Frames(2);
        return GameController::Instance->HasStarted();
    }
    engine::Image Screen() { return device().readPixels({0, 0, kWidth, kHeight}); }
};

engine::Image Crop(const engine::Image& from, int x, int y, int w, int h) {
    engine::Image out(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const std::uint8_t* p = from.pixel(x + col, y + row);
            std::copy(p, p + 4, out.pixel(col, row));
        }
    return out;
}

TEST(WidgetsOnScreen, TheArcherTutorialPointsAtTheArcherButton) {
    FullHdBattle screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.Fight("ArcherField")) << "the tutorial battle did not start";
    Hud& hud = *Hud::Instance;
    screen.Unseen(89);  // the step comes a second into the battle
    screen.Frames(1);

    ASSERT_NE(hud.tutorialMessage, nullptr);
    EXPECT_TRUE(hud.tutorialMessage->activeInHierarchy());
    TutorialMessage* panel = TutorialMessage::OfHud();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->text, nullptr);
    EXPECT_EQ(panel->text->text, "Archers shoot from behind your lines. Tap the archer button to train one.");
    ASSERT_NE(TutorialArrow::Instance, nullptr);
    EXPECT_TRUE(TutorialArrow::Instance->gameObject().activeInHierarchy());
    HudUnitButton* archer = hud.unitBuildButtons[2];
    ASSERT_NE(archer, nullptr);
    ASSERT_NE(archer->button, nullptr);
    ASSERT_TRUE(archer->button->activeInHierarchy());
    testing_support::ExpectLooksLike(screen.Screen(), kData + "tutorial_message.png", "ardenfall_tutorial_message.png",
                                     5);

    // Training the archer ends the step: the message and the arrow go.
    GameController::Instance->FriendlyTeam->Gold(5000);
    screen.Click(*archer->button);
    screen.Frames(10);
    EXPECT_FALSE(hud.tutorialMessage->activeInHierarchy());
    EXPECT_FALSE(TutorialArrow::Instance->gameObject().activeInHierarchy());
}

TEST(WidgetsOnScreen, TheWinScreenShowsTheBestMomentWithItsCaption) {
    FullHdBattle screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.Fight("OpenField")) << "the battle did not start";
    GameController& game = *GameController::Instance;
    ScreenshotAtBestMomentOfGame* scorer = ScreenshotAtBestMomentOfGame::Instance;
    ASSERT_NE(scorer, nullptr);

    // Nothing is rated in the first 20 s (nor drawn, but for the last frames before it).
    screen.Unseen(185, 0.1f);
    screen.Frames(5, 0.1f);
    EXPECT_FALSE(scorer->HasABestMomentScreenshot());
    screen.Frames(20, 0.1f);
    ASSERT_TRUE(scorer->HasABestMomentScreenshot()) << "no rating above 0 after 20 s";
    const auto& texture = scorer->BestMomentOfGameTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 960);
    EXPECT_EQ(texture->height(), 540);

    // The enemy statue falls; the win screen follows and its card comes in.
    ASSERT_NE(game.EnemyTeam, nullptr);
    ASSERT_NE(game.EnemyTeam->statue, nullptr);
    game.EnemyTeam->statue->SetHealth(0.0f);
    screen.Frames(2);
    ASSERT_TRUE(game.HasEnded());
    Hud& hud = *Hud::Instance;
    for (int i = 0; i < 400 && !(hud.winScreen && hud.winScreen->activeInHierarchy()); ++i) screen.Unseen(1);
    ASSERT_TRUE(hud.winScreen && hud.winScreen->activeInHierarchy());
    // Frames stepped without drawing, however long, leave the capture as it was: the caption
    // goes on with the first drawn frame.
    screen.Unseen(200);
    screen.Frames(60);  // the caption is written and the card settles
    auto* card = hud.winScreen->getComponentInChildren<ShowBestMoment>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->panel, nullptr);
    EXPECT_TRUE(card->panel->activeInHierarchy());

    // The miners at work on the right of the capture stand where the loading left them, which
    // differs from run to run: the statue, the build buttons and the caption are compared.
    testing_support::ExpectLooksLike(Crop(texture->pixels(), 0, 0, 640, 540), kData + "best_moment_capture.png",
                                     "ardenfall_best_moment_capture.png", 5);
    // The same goes for the miners behind the win screen and the gems flying into it.
    testing_support::ExpectLooksLike(screen.Screen(), kData + "best_moment_win_screen.png",
                                     "ardenfall_best_moment_win_screen.png", 25);
}

}  // namespace
}  // namespace ardenfall
