// The giant boss level through the SDL software renderer in a 1280 x 720 window: the statue
// breaking, the stone giants stepping out, the giant boss at the wall, then the closing scene
// (the spear fighter's run, the lift with the tap prompt, the zoom and the fade). The pictures
// are written to the temporary folder to be looked at; the checks are on what must show: the
// prompt while the scene waits for taps, and the fade darkening the screen before the victory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_png.h"
#include "modes/campaign/giant/giant_boss_level.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

constexpr int kSecond = 60;

class GiantOnScreen : public testing_support::BattleOnScreen {
public:
    GiantBossLevel* level() const { return dynamic_cast<GiantBossLevel*>(Level::Instance); }
    std::string step() const { return level() ? level()->StepName() : ""; }
    float elapsed() const { return world->time().time() - level()->timeOfStateChange; }
    template <class Done>
    bool Until(Done done, int seconds) {
        for (int i = 0; i < seconds * kSecond; ++i) {
            if (done()) return true;
            Unseen(1);
        }
        return done();
    }
    engine::Image Look(const std::string& name) {
        Frames(1);
        engine::Image shot = device().readPixels({0, 0, 1280, 720});
        const auto path = std::filesystem::temp_directory_path() / ("ardenfall_giant_" + name + ".png");
        EXPECT_TRUE(engine::savePng(shot, path.string())) << path;
        return shot;
    }
};

// Mean of the three channels over the picture.
double Brightness(const engine::Image& image) {
    double sum = 0;
    const std::size_t n = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) sum += image.rgba[i * 4 + static_cast<std::size_t>(c)];
    return sum / (3.0 * static_cast<double>(n));
}

TEST(GiantOnScreen, FromTheBrokenStatueThroughTheClosingSceneToTheFade) {
    GiantOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("Level12"));
    screen.Frames(60);
    ASSERT_TRUE(screen.PressFight());
    GiantBossLevel& l = *screen.level();
    Team& enemy = *GameController::Instance->EnemyTeam;
    screen.Unseen(3 * kSecond);
    screen.Look("battle");

    enemy.statue->health = 0.03f * enemy.statue->MaxHealth();
    screen.Frames(1);
    ASSERT_TRUE(l.hasSpawnedSuperGiant);
    screen.Frames(40);
    screen.Look("statue_breaks");
    screen.Unseen(6 * kSecond);
    screen.Look("stone_giants");
    ASSERT_TRUE(screen.Until([&] { return l.giant.get() != nullptr; }, 12));
    screen.Unseen(kSecond);
    screen.Look("giant_boss");

    // The giant falls where the fight took it, out on the field.
    screen.Unseen(8 * kSecond);
    const float statueX = enemy.statue->Position().x;
    l.giant->SetPosition({statueX - 12.0f, l.giant->Position().y, l.giant->Position().z});
    screen.Unseen(kSecond);
    l.giant->Kill(false, 1.0f, false, nullptr);
    ASSERT_TRUE(screen.Until([&] { return screen.step() == "RunRaruzezeTowardsGiant"; }, 5));
    screen.Unseen(2 * kSecond);
    screen.Look("spear_fighter_runs");
    ASSERT_TRUE(screen.Until([&] { return screen.step() == "WaitForAnimationToPlayOut"; }, 30));
    screen.Unseen(kSecond);
    screen.Look("grabbed");
    ASSERT_TRUE(screen.Until([&] { return screen.elapsed() > 2.5f; }, 4));
    screen.Unseen(kSecond);
    const engine::Image waiting = screen.Look("lifted_tap_prompt");
    EXPECT_TRUE(Hud::Instance->tapPrompt->activeInHierarchy());
    EXPECT_LT(screen.world->time().timeScale(), 0.05f) << "the scene waits for taps";

    // The player holds a finger down: full speed on through the lift.
    screen.input.touchDown(3, {640.0f, 360.0f});
    ASSERT_TRUE(screen.Until([&] { return screen.elapsed() > 8.5f; }, 10));
    screen.Unseen(kSecond);
    screen.Look("zoom_on_the_spear_fighter");
    ASSERT_TRUE(screen.Until([&] { return screen.step() == "FadeOut"; }, 10));
    EXPECT_FALSE(Hud::Instance->tapPrompt->activeInHierarchy());
    ASSERT_TRUE(screen.Until([&] { return screen.elapsed() > 4.8f; }, 10));
    const engine::Image fading = screen.Look("fade");
    EXPECT_LT(Brightness(fading), Brightness(waiting) * 0.9) << "the fade darkens the screen";
    screen.input.touchUp(3, {640.0f, 360.0f});
}

}  // namespace
}  // namespace ardenfall
