// The popup that presents the units a win unlocked, through the SDL software renderer at
// 1280 x 720 and 1920 x 1080: each unit stands there as its own figure (the skeleton the
// battle draws it with) above its name, one after another as the player presses Continue.
// Pictures of the archer and the giant at each size; ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites
// them after a deliberate change (look at them before committing).
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/unit_unlocked.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/skeleton/shape_icon.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

struct Size {
    int width;
    int height;
};

class UnitUnlockedOnScreen : public ::testing::TestWithParam<Size> {};

TEST_P(UnitUnlockedOnScreen, EachUnlockedUnitStandsAsItsFigureAboveItsName) {
    const Size size = GetParam();
    testing_support::BattleOnScreen screen(size.width, size.height);
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    screen.Frames(60);
    Hud& hud = *Hud::Instance;
    ASSERT_NE(hud.unitUnlockedMenu, nullptr);
    using U = UnitUnlocked::UnitType;
    struct Shown {
        U type;
        const char* panel;
        const char* name;
        const char* skeleton;
        const char* picture;  // null: none taken
    };
    const Shown order[] = {
        {U::ARCHER, "UnlockedArcher", "Archer", "archer", "unit_unlocked_archer"},
        {U::CASTLE_ARCHER, "UnlockedCastleArcher", "Castle Archers", "archer", nullptr},
        {U::ZAZEVOVARO, "UnlockedZazevovaro", "Swordsman", "zazevovaro", nullptr},
        {U::RARUZEZE, "UnlockedRaruzeze", "Spearman", "raruzeze", nullptr},
        {U::DORURURU, "UnlockedDorururu", "Mage", "dorururu", nullptr},
        {U::GIANT, "UnlockedGiant", "Giant", "giant", "unit_unlocked_giant"},
    };
    UnitUnlocked::ClearUnitsToUnlock();
    for (const Shown& s : order) UnitUnlocked::AddUnitToUnlock(s.type);
    hud.unitUnlockedMenu->setActive(true);
    auto* canvas = hud.unitUnlockedMenu->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(canvas, nullptr);
    auto* next = canvas->canvas().findAs<engine::ui::Button>("Frame/Parchment/Continue");
    ASSERT_NE(next, nullptr);
    for (const Shown& s : order) {
        SCOPED_TRACE(s.name);
        screen.Frames(2);
        engine::ui::Widget* panel = canvas->canvas().find(std::string("Frame/Parchment/") + s.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeInHierarchy());
        auto* figure = panel->findAs<platform::FigureImage>("Badge/Figure");
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->skeleton, std::string("Assets/Skeletons/") + s.skeleton + ".skeleton.json");
        ASSERT_TRUE(figure->resolve()) << "the skeleton reads";
        EXPECT_GT(figure->shape->mesh.triangleCount(), 100) << "a whole figure, not a square";
        auto* name = panel->findAs<engine::ui::Text>("Name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text, s.name);
        if (s.picture) {
            const std::string file = std::string(s.picture) + "_" + std::to_string(size.width) + ".png";
            testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, size.width, size.height}),
                                             testing_support::kScreenData + file, "ardenfall_" + file, 5);
        }
        if (s.type != U::GIANT) screen.Click(*next);
    }
    UnitUnlocked::ClearUnitsToUnlock();
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnitUnlockedOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
