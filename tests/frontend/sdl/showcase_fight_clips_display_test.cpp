// The showcase's charge, close-combat, commander and elemental clips in the window: the game
// started as the app starts it, the unlock panel opened as `--scene` opens it, each clip played
// by its showcase in REPEAT and pictured (1280 x 720) at a moment of its action.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the pictures after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/scene_change.h"
#include "frontend/showcase/demo_animation.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

using Name = BaseAnimation::AnimationName;

// Folder of the reference pictures, built on the source directory so that the test finds them
// whatever directory it is run from.
const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";

// One clip and the instant it is pictured. The picture name serves twice: clip_crawler is compared
// with clip_crawler.png in the data folder and passes ardenfall_showcase_clip_crawler.png as the
// second name.
struct Moment {
    Name clip;
    const char* picture;
    // Measured on the world's clock, not in frames: the wait ends on the first frame at or past
    // this time, so a changed value needs a new reference picture.
    float seconds;  // after the clip's start
};

// A moment of each clip where its action shows.
const Moment kMoments[] = {
    {Name::RARUZEZE_SPEAR, "clip_raruzeze_spear", 3.2f},
    {Name::BRAMM_CHARGE, "clip_bramm_charge", 2.2f},
    {Name::CRAWLER, "clip_crawler", 2.6f},
    {Name::BOOMER_BOOM, "clip_boomer_boom", 2.9f},
    {Name::RIPPRIDER_ATTACK, "clip_ripprider_attack", 2.0f},
    {Name::KORUVES_COMMAND, "clip_koruves_command", 2.6f},
    {Name::VELSHARA, "clip_velshara", 0.5f},
    {Name::DERAROV_COMMAND, "clip_derarov_command", 4.6f},
    {Name::ELEMENT_AIR_ATTACK, "clip_element_air_attack", 1.9f},
    {Name::ELEMENT_FIRE_ATTACK, "clip_element_fire_attack", 1.6f},
    {Name::ELEMENT_FIRE_STORM, "clip_element_fire_storm", 4.0f},
};

TEST(ShowcaseFightClipsOnScreen, EachClipPlaysInTheUnlockPanelsShowcase) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    // Set once the game has started; the loop below then runs frames until the scene change has
    // happened.
    sceneOnStart = "UnitUnlockPanel";
    const auto active = [&] { return screen.world->scenes().activeScene().name(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The wait gives up only when both limits are spent. A fast machine may run far more than 900
    // frames within the 30 seconds, and a slow one still gets its 900 frames after the deadline.
    for (int i = 0; active() != "UnitUnlockPanel" && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
        screen.Frames(1);
    screen.Frames(30);
    ASSERT_EQ(active(), "UnitUnlockPanel");
    BaseAnimation* showcase = BaseAnimation::ins;
    ASSERT_NE(showcase, nullptr);
    // All clips share one window and one showcase, so each SetAnimation takes over from the clip
    // before it, and a failed ASSERT in one row also ends the rows after it.
    for (const Moment& m : kMoments) {
        showcase->playMode = BaseAnimation::AnimationPlayMode::REPEAT;
        showcase->SetAnimation(m.clip);
        ASSERT_NE(showcase->ShownClip(), nullptr) << m.picture;
        // The clock is read after SetAnimation, so time spent on earlier clips does not count. For
        // the 0.5 s row the loop runs about 30 frames at 60 a second.
        const float start = screen.world->time().time();
        while (screen.world->time().time() - start < m.seconds) screen.Frames(1);
        // REPEAT should keep the clip on show even if its script ends before the pictured moment.
        EXPECT_NE(showcase->ShownClip(), nullptr) << m.picture;
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + m.picture + ".png",
                                         std::string("ardenfall_showcase_") + m.picture + ".png", 5);
    }
}

// A new player's main menu: its hero preview plays the bomber's clip, then the fire elementals'
// ones, naming each clip's hero as it starts.
TEST(ShowcaseFightClipsOnScreen, TheHeroPreviewNamesEachHeroOfItsPlayList) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // No scene is requested here: the game must reach the main menu by its own start.
    for (int i = 0; screen.world->scenes().activeScene().name() != "MainMenu" &&
                    (i < 900 || std::chrono::steady_clock::now() < deadline);
         ++i)
        screen.Frames(1);
    screen.Frames(30);
    engine::Object* preview = engine::Object::find("RolePreview");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->activeSelf()) << "a new player sees the preview";
    auto* showcase = preview->findChild("Showcase")->getComponent<BaseAnimation>();
    ASSERT_NE(showcase, nullptr);
    // The widget is looked up once and its text read again for each row, so every check sees the
    // caption of that moment.
    const auto* label = preview->getComponent<engine::ui::CanvasComponent>()->canvas().findAs<engine::ui::Text>("Panel/RoleName");
    ASSERT_NE(label, nullptr);
    // The order in which clips must appear. The bomber's clip stands at both ends, so the test
    // also covers the return to it after the fire elementals.
    const struct {
        Name clip;
        UnitType hero;
    } list[] = {{Name::BOOMER_BOOM, UnitType::BOMBER},
                {Name::ELEMENT_FIRE_ATTACK, UnitType::ELEMENT_FIRE},
                {Name::ELEMENT_FIRE_STORM, UnitType::ELEMENT_FIRE_STORM},
                {Name::BOOMER_BOOM, UnitType::BOMBER}};
    for (const auto& entry : list) {
        DemoAnimation* shown = nullptr;
        // At most 1200 frames a row, 20 seconds at 60 a second. The state is checked before a
        // frame is run, so a clip already playing matches at once.
        for (int i = 0; i < 60 * 20; ++i) {
            shown = showcase->ShownClip();
            if (shown &&
                showcase->PlayAnimationList[static_cast<std::size_t>(showcase->listid)].name == entry.clip)
                break;
            screen.Frames(1);
        }
        // After a timeout some other clip may still be shown, so a non-null pointer is not enough
        // and the entry's name is checked as well.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(showcase->PlayAnimationList[static_cast<std::size_t>(showcase->listid)].name, entry.clip);
        const std::string name = UnitLockData::GetRoleName(entry.hero, false);
        // Must come before the substr below: the sizes are unsigned, so a 5-byte caption less an
        // 8-byte name would wrap to a huge position and substr would throw.
        ASSERT_GE(label->text.size(), name.size());
        EXPECT_EQ(label->text.substr(label->text.size() - name.size()), name);
        EXPECT_NE(label->text, name) << "the hero's name follows the new-hero caption";
        // Moves on from the matched frame. Neighbouring rows name different clips, so the next
        // wait cannot be met by the entry just checked.
        screen.Frames(60);
    }
}

}  // namespace
}  // namespace ardenfall
