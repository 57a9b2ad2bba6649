// The saga map in the window, opened by the game after its start-up as the app starts it, at
// the near end, the middle and the far end of its scroll. A picture of each is written to the
// temporary folder ("ardenfall_sagamap_*.png"). At each stop: the ground fills the lower
// screen, the cards whose canvases are on lie within the culling band and are few, and the
// decorations shown are the ones inside the pop-in bands.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/ports/frontend_port.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/sdl/sdl_png.h"
#include "engine/ui/canvas_component.h"
#include "modes/screens/saga/missions_popins.h"
#include "modes/screens/saga/missions_scroll.h"
#include "modes/screens/saga/saga_menu.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

bool Grassy(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return p[1] > p[0] + 20 && p[1] > p[2] + 20;
}

TEST(SagaMapOnScreen, TheMapScrollsFromItsNearEndToItsFarEndShowingOnlyWhatIsNear) {
    auto screen = std::make_unique<testing_support::BattleOnScreen>();
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer()) << screen->error;
    auto active = [&] { return screen->world->scenes().activeScene().name(); };
    for (int i = 0; i < 1200 && active() != "MainMenu"; ++i) screen->Frames(1);
    ASSERT_EQ(active(), "MainMenu");
    Frontend().LoadScene("SagaMapPreview");
    for (int i = 0; i < 1200 && active() != "SagaMapPreview"; ++i) screen->Frames(1);
    ASSERT_EQ(active(), "SagaMapPreview");
    screen->Frames(30);
    MissionsScroll* scroll = MissionsScroll::instance;
    ASSERT_NE(scroll, nullptr);

    struct Stop {
        const char* name;
        float position;
    };
    for (const Stop stop : {Stop{"near_end", 0.0f}, Stop{"middle", 0.5f}, Stop{"far_end", 1.0f}}) {
        scroll->SetNormalizedPosition(stop.position);
        screen->Frames(20);
        const engine::Image picture = screen->device().readPixels({0, 0, 1280, 720});
        const auto path =
            std::filesystem::temp_directory_path() / (std::string("ardenfall_sagamap_") + stop.name + ".png");
        EXPECT_TRUE(engine::savePng(picture, path.string()));
        // Pixel rows from the top: the ground near the bottom, left of the road and clear of
        // the last week's sign, is grass.
        EXPECT_TRUE(Grassy(picture, 300, 712)) << stop.name;

        int cardsOn = 0;
        for (MissionCard* card : MissionCard::All()) {
            const float r = scroll->GetRatioOfWorldZUpScreen(card->transform().position().z);
            EXPECT_EQ(card->canvas->enabled(), WithinCullingBand(r)) << stop.name << " card " << card->lvl;
            cardsOn += card->canvas->enabled() ? 1 : 0;
        }
        EXPECT_GT(cardsOn, 0) << stop.name;
        EXPECT_LE(cardsOn, 16) << stop.name;

        int shown = 0;
        for (engine::Object* root : screen->world->scenes().activeScene().rootObjects()) {
            for (PopinOnMissionsMap* popin : root->getComponentsInChildren<PopinOnMissionsMap>()) {
                const float r = scroll->GetRatioOfWorldZUpScreen(popin->transform().position().z);
                if (r > 0.1f && r < 0.9f && popin->isUnlocked) {
                    EXPECT_TRUE(popin->isPoppedUp) << stop.name;
                }
                if (r <= -0.5f || r >= 1.5f) {
                    EXPECT_FALSE(popin->isPoppedUp) << stop.name;
                }
                shown += popin->isPoppedUp ? 1 : 0;
            }
        }
        EXPECT_GT(shown, 0) << stop.name;
    }

    // A player's drag up the screen (screen pixels, origin bottom left) pushes the ground
    // away, as a hand on it would: the camera moves back from the far end.
    scroll->SetNormalizedPosition(1.0f);
    screen->Frames(2);
    const float cameraBefore = scroll->camera->Position().z;
    screen->input.mouseMoved({640, 200});
    screen->Frames(1);
    screen->input.mouseButton(engine::MouseButton::Left, true);
    screen->Frames(1);
    for (int i = 1; i <= 20; ++i) {
        screen->input.mouseMoved({640, 200.0f + 8.0f * static_cast<float>(i)});
        screen->Frames(1);
    }
    screen->input.mouseButton(engine::MouseButton::Left, false);
    screen->Frames(10);
    EXPECT_LT(scroll->NormalizedPosition(), 1.0f);
    EXPECT_LT(scroll->camera->Position().z, cameraBefore);
}

}  // namespace
}  // namespace ardenfall
