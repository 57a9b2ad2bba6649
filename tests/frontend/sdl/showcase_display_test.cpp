// The scripted showcase clips of giants, undead, casters and missiles as a player sees them in
// the window: the game started as the app starts it, the unlock panel's scene opened as
// `--scene` opens it, and its showcase playing one clip in REPEAT as the panel plays a card's
// clip, with a reference picture (1280 x 720) of each clip at a moment of its script.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the pictures after a deliberate change.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "frontend/scene_change.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";

struct Shot {
    BaseAnimation::AnimationName clip;
    const char* object;
    int frames;  // at 60 a second after the clip starts
};

void PrintTo(const Shot& s, std::ostream* out) { *out << s.object; }

const Shot kShots[] = {
    {BaseAnimation::AnimationName::GIANT_ATTACK, "GiantAttack", 110},      // the club lands, both knocked back
    {BaseAnimation::AnimationName::DEAD_TO_SPAWN, "DeadToSpawn", 190},     // the fallen zazevovaro rises
    {BaseAnimation::AnimationName::DORURURU_SPAWN, "DorururuSpawn", 220},  // the second minion steps out
    {BaseAnimation::AnimationName::VOLTAIC, "Voltaic", 150},               // struck, both thrown back
    {BaseAnimation::AnimationName::ARCHER_SHOT, "ArcherShot", 60},         // the first arrow in the back
    {BaseAnimation::AnimationName::VESPARO_PARRY, "VesparoParry", 60},     // the parried arrow flies back
    {BaseAnimation::AnimationName::NOKTARIS_SHOT, "NoktarisShot", 60},     // the arrow from above
    {BaseAnimation::AnimationName::ASHEN_GIANT_SHOT, "AshenGiantShot", 100},  // the rock in flight
    {BaseAnimation::AnimationName::ZOZODO_SHOT, "ZozodoShot", 40},         // the volley in the air
};

class ShowcaseOnScreen : public testing::TestWithParam<Shot> {
protected:
    std::string Active() const { return screen.world->scenes().activeScene().name(); }
    bool Open(const std::string& scene) {
        sceneOnStart = scene;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen.Frames(1);
        screen.Frames(60);
        return Active() == scene;
    }
    testing_support::BattleOnScreen screen;
};

TEST_P(ShowcaseOnScreen, TheClipPlaysInTheUnlockPanel) {
    const Shot& shot = GetParam();
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    ASSERT_TRUE(Open("UnitUnlockPanel"));
    BaseAnimation* showcase = BaseAnimation::ins;
    ASSERT_NE(showcase, nullptr);
    showcase->playMode = BaseAnimation::AnimationPlayMode::REPEAT;
    showcase->SetAnimation(shot.clip);
    screen.Frames(shot.frames);
    const DemoAnimation* shown = showcase->ShownClip();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->gameObject().name(), shot.object);
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "showcase_" + shot.object + ".png",
                                     std::string("ardenfall_showcase_") + shot.object + ".png", 5);
}

INSTANTIATE_TEST_SUITE_P(Clips, ShowcaseOnScreen, testing::ValuesIn(kShots),
                         [](const testing::TestParamInfo<Shot>& info) { return std::string(info.param.object); });

}  // namespace
}  // namespace ardenfall
