// The comic cut scene in the real game: its animation's events show the skip button only in
// the stretches where skipping is offered, and the skip leaves for the next scene.
#include <gtest/gtest.h>

#include "battle/ports/frontend_port.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "modes/comic_book_cut_scene_events.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall {
namespace {

// Steps a bare world and then a started game frame by frame, reading whether the skip button is
// active while the comic's animation plays. The second test passes through the main menu into the
// comic scene, samples the button at set moments and ends by clicking it. Sixty frames are counted
// as one second of the cut scene.
constexpr int kSecond = 60;

// With no scene to bind a button the pointer stays null, so each event has to return without using
// it.
TEST(ComicCutScene, WithoutASkipButtonTheEventsDoNothing) {
    engine::World world;
    world.makeCurrent();
    engine::Object& holder = world.createObject("Comic");
    auto& events = holder.addComponent<ComicBookCutSceneEvents>();
    events.TurnOnSkipButton();
    events.TurnOffSkipButton();
    events.Leave();  // no next scene: stays
    EXPECT_EQ(events.skipButton, nullptr);
}

TEST(ComicCutScene, TheSkipButtonFollowsTheAnimationsEventsAndLeaves) {
    play_test::PlayedBattle play;
    play.Start("");
    ASSERT_TRUE(play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, 3000));
    Frontend().LoadScene("Comic");
    ASSERT_TRUE(play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "Comic"; }, 3000));
    engine::Object* comic = nullptr;
    for (engine::Object* o : play.world.scenes().activeScene().rootObjects())
        if (o->name() == "Comic") comic = o;
    ASSERT_NE(comic, nullptr);
    auto* events = comic->getComponent<ComicBookCutSceneEvents>();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->skipButton, nullptr) << "the scene names its skip button";

    // (seconds into the cut scene, skip button shown)
    struct Moment {
        float at;
        bool shown;
    };
    int frame = 0;
    for (const Moment m : {Moment{0.5f, false}, Moment{2.0f, true}, Moment{5.5f, true}, Moment{6.5f, false},
                           Moment{7.0f, false}, Moment{8.0f, true}}) {
        // The frame counter lives outside the loop over the moments, so each moment goes on from
        // the last: 0.5 s runs frames 0 to 29, 2.0 s runs 30 to 119. The moments must stay in
        // ascending order.
        for (; frame < static_cast<int>(m.at * kSecond); ++frame) play.Frame();
        EXPECT_EQ(events->skipButton->activeSelf(), m.shown) << "at " << m.at << " s";
    }

    auto* canvas = events->skipButton->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(canvas, nullptr);
    auto* skip = dynamic_cast<engine::ui::Button*>(canvas->canvas().find("Skip"));
    ASSERT_NE(skip, nullptr);
    // Earlier requests may already be in the list, so growth past this count is what ties the last
    // entry to the click.
    const std::size_t asked = play.scenes.asked.size();
    play.Clicked(*skip);
    ASSERT_GT(play.scenes.asked.size(), asked);
    EXPECT_EQ(play.scenes.asked.back(), "MainMenu");
}

}  // namespace
}  // namespace ardenfall
