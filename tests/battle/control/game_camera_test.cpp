// The battle camera keeps inside the battlefield, follows the player's drag only when the
// player is not steering a unit, and holds still on a battlefield no wider than the
// screen; the middleground's parallax and the depth helpers it draws by.
#include "battle/control/game_camera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/sorting_order.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/shape_renderer.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitBattle;

// 1280 x 720 target, orthographic size 3: a visible width of 10.667.
constexpr float kScreenWidth = 2.0f * 3.0f * 1280.0f / 720.0f;

// A battle whose screen edges' colliders end at L (left edge's right side) and start at R.
class CameraBattle {
public:
    // An edge's centre stands half a unit outside the field, so a collider one unit wide ends on L
    // or starts on R. The edges and the lens have to be in place before start() runs, because it
    // places the view from them.
    CameraBattle(float L, float R) {
        engine::Object& left = battle.world.createObject("screenEdgeLeft");
        left.addComponent<engine::BoxCollider2D>();
        left.transform().setPosition({L - 0.5f, 0.0f, 0.0f});
        engine::Object& right = battle.world.createObject("screenEdgeRight");
        right.addComponent<engine::BoxCollider2D>();
        right.transform().setPosition({R + 0.5f, 0.0f, 0.0f});
        battle.controller->screenEdgeLeft = &left;
        battle.controller->screenEdgeRight = &right;
        // MoveCamera does nothing while this is false, so the drag tests need it set here.
        battle.controller->hasSetup = true;
        battle.level->levelType = Level::LEVEL_TYPE::SANDBOX;

        engine::Object& view = battle.world.createObject("Main Camera");
        view.transform().setPosition({0.0f, 0.0f, -10.0f});
        lens = &view.addComponent<engine::Camera>();
        lens->orthographicSize = 3.0f;
        lens->setTargetSize({1280.0f, 720.0f});
        camera = &view.addComponent<GameCamera>();
        camera->camera = lens;
        camera->start();
    }

    float x() const { return camera->x(); }

    // The battle's world owns the lens and the camera; the two pointers below just refer to them
    // and are valid as long as this member lives.
    UnitBattle battle;
    engine::Camera* lens = nullptr;
    GameCamera* camera = nullptr;
};

// The range is for the centre of the view, so half a screen (5.333) is kept off each end: on a
// field from 0 to 60 the centre may go from 5.333 to 54.667.
TEST(GameCameraBounds, StartsAtTheLeftEndAndClampsToTheBattlefield) {
    CameraBattle b(0.0f, 60.0f);
    EXPECT_NEAR(b.camera->ScreenWidth(), kScreenWidth, 1e-4f);
    EXPECT_NEAR(b.camera->cameraBounds().min(), kScreenWidth / 2.0f, 1e-4f);
    EXPECT_NEAR(b.camera->cameraBounds().max(), 60.0f - kScreenWidth / 2.0f, 1e-4f);
    // Started towards the left edge object (x = -0.5), stopped at the range's start.
    EXPECT_NEAR(b.x(), kScreenWidth / 2.0f, 1e-4f);

    b.camera->SetCameraPosition(500.0f, 1.0f);
    EXPECT_NEAR(b.x(), 60.0f - kScreenWidth / 2.0f, 1e-4f);
    b.camera->SetCameraPosition(-500.0f, 1.0f);
    EXPECT_NEAR(b.x(), kScreenWidth / 2.0f, 1e-4f);

    // The second argument is the share of the way from the present x to the target. A share of 1
    // first puts the view on 30 whatever came before; then towards 40 a share of 0 leaves 30 and
    // 0.5 gives 35.
    b.camera->SetCameraPosition(30.0f, 1.0f);
    b.camera->SetCameraPosition(40.0f, 0.0f);
    EXPECT_NEAR(b.x(), 30.0f, 1e-4f);
    b.camera->SetCameraPosition(40.0f, 0.5f);
    EXPECT_NEAR(b.x(), 35.0f, 1e-4f);
    b.camera->SetCameraPosition(30.0f, 7.0f);  // lerp clamped to 1
    EXPECT_NEAR(b.x(), 30.0f, 1e-4f);
}

// On a field narrower than the screen the two half-screen margins cross: from 0 to 10 the centre
// would have to be at least 5.333 and at most 4.667. The middle, 5, is expected instead, for any
// target or drag.
struct NarrowCase {
    float L, R;
    float expectedX;  // NAN: normal clamping
};

class GameCameraNarrowField : public testing::TestWithParam<NarrowCase> {};

TEST_P(GameCameraNarrowField, HoldsTheMiddleWithoutNaN) {
    const NarrowCase& c = GetParam();
    CameraBattle b(c.L, c.R);
    for (float target : {-100.0f, 3.0f, 100.0f}) {
        b.camera->SetCameraPosition(target, 1.0f);
        ASSERT_FALSE(std::isnan(b.x()));
        // std::clamp is undefined when its low bound is above its high one, so it is evaluated for
        // the wide field alone. The low bound leaves out c.L because that case starts at 0.
        // Targets -100 and 3 both give 5.333, and 100 gives 54.667.
        const float expected =
            std::isnan(c.expectedX) ? std::clamp(target, kScreenWidth / 2.0f, c.R - kScreenWidth / 2.0f) : c.expectedX;
        EXPECT_NEAR(b.x(), expected, 1e-4f);
    }
    for (float drag : {0.0f, 0.5f, 1.0f}) {
        b.camera->MoveCamera({drag, 0.0f});
        ASSERT_FALSE(std::isnan(b.x()));
        // For the wide field a drag is checked here just for NaN; where it lands is checked in
        // MapsTheScrollPositionOntoTheRange.
        if (!std::isnan(c.expectedX)) {
            EXPECT_NEAR(b.x(), c.expectedX, 1e-4f);
        }
    }
    // The arguments after the camera's x are the field's left end and width, the screen's width,
    // then the middleground's left end and its travel. A result exists only where the camera has
    // room to move, so both narrow cases must give none.
    const std::optional<float> mid = GameCamera::ParallaxX(b.x(), c.L, c.R - c.L, kScreenWidth, -2.0f, 8.0f);
    EXPECT_EQ(mid.has_value(), std::isnan(c.expectedX));
    if (mid) {
        EXPECT_FALSE(std::isnan(*mid));
    }
}

// The second field is exactly as wide as the screen: the margins meet in one point and the range
// has no width, the case where a division by it would give NaN.
INSTANTIATE_TEST_SUITE_P(Widths, GameCameraNarrowField,
                         testing::Values(NarrowCase{0.0f, 10.0f, 5.0f},
                                         NarrowCase{0.0f, kScreenWidth, kScreenWidth / 2.0f},
                                         NarrowCase{0.0f, 60.0f, NAN}));

// The scroll position is a fraction of the camera's range, not of the field: the range is 60 -
// 10.667 = 49.333 wide, so 0.25 gives 5.333 + 12.333 = 17.667.
TEST(GameCameraDrag, MapsTheScrollPositionOntoTheRange) {
    CameraBattle b(0.0f, 60.0f);
    int parallaxRuns = 0;
    b.camera->onScrolled = [&] { ++parallaxRuns; };
    const float min = b.camera->cameraBounds().min(), width = b.camera->cameraBounds().width;
    for (float p : {0.0f, 0.25f, 1.0f}) {
        b.camera->ScrollRectMove({p, 0.0f});
        EXPECT_NEAR(b.x(), min + p * width, 1e-4f);
    }
    // The callback runs for each scroll, even the first one, which leaves the camera at the start
    // where it already stood.
    EXPECT_EQ(parallaxRuns, 3);
}

TEST(GameCameraDrag, IgnoredBeforeTheBattleIsSetUpAndAfterItIsWon) {
    CameraBattle b(0.0f, 60.0f);
    const float start = b.x();
    b.battle.controller->hasSetup = false;
    b.camera->MoveCamera({1.0f, 0.0f});
    EXPECT_NEAR(b.x(), start, 1e-4f);
    // Set back before a winner is named, so that the second drag can be held by the winner alone.
    b.battle.controller->hasSetup = true;
    b.battle.controller->WinningTeam = b.battle.friendly.get();
    b.camera->MoveCamera({1.0f, 0.0f});
    EXPECT_NEAR(b.x(), start, 1e-4f);
    b.battle.controller->WinningTeam = nullptr;
}

// Each drag aims at an end of the range where the view does not stand, so a drag that is let
// through shows as a jump across the whole range.
TEST(GameCameraDrag, ASteeredUnitHoldsTheViewExceptInAReplay) {
    CameraBattle b(0.0f, 60.0f);
    const float start = b.x();
    const float end = b.camera->cameraBounds().max();
    Unit& unit = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    b.battle.ui->UnitSelected(&unit);
    ASSERT_EQ(b.battle.ui->UnitSelected(), &unit);

    unit.shouldTeamController(false);  // steered directly
    b.camera->MoveCamera({1.0f, 0.0f});
    EXPECT_NEAR(b.x(), start, 1e-4f);

    // The side leads the unit again, which leaves the target choice as the one reason to hold the
    // view.
    unit.shouldTeamController(true);
    unit.isInCommandSelectTarget = true;  // choosing a target
    b.camera->MoveCamera({1.0f, 0.0f});
    EXPECT_NEAR(b.x(), start, 1e-4f);

    // The target choice is still on, so the replay flag has to override it. The match manager is
    // shared by the whole process, so the flag is cleared right after the drag, before a check can
    // fail.
    MatchManager::instance().isFightBack = true;
    b.camera->MoveCamera({1.0f, 0.0f});
    MatchManager::instance().isFightBack = false;
    EXPECT_NEAR(b.x(), end, 1e-4f);

    unit.isInCommandSelectTarget = false;  // the side leads it: dragging allowed
    b.camera->MoveCamera({0.0f, 0.0f});
    EXPECT_NEAR(b.x(), start, 1e-4f);
    b.battle.ui->UnitSelected(nullptr);
}

// However fast the steered unit runs, the easing camera keeps it in the clear middle of the
// screen: never further right than 62 % of the width (the buttons on the right begin at
// about 70 %) nor further left than 25 % (the stick), either way it runs, until the camera
// stands at the battlefield's end.
TEST(GameCameraFollow, TheSteeredUnitStaysClearOfTheButtons) {
    struct Case {
        float step;  // world units the unit runs per frame
    };
    for (const Case c : {Case{0.02f}, Case{0.3f}, Case{-0.3f}, Case{1.5f}}) {
        SCOPED_TRACE(c.step);
        // The field is long enough that its ends don't hold the camera: the fastest run goes 200 x
        // 1.5 = 300 units, from 20 to 320, and the leftward one from 380 to 320, both inside 5.333
        // to 394.667.
        CameraBattle b(0.0f, 400.0f);
        const float start = c.step > 0.0f ? 20.0f : 380.0f;
        b.camera->SetCameraPosition(start, 1.0f);
        Unit& unit = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {start, -3.5f, 0.0f});
        unit.setEnabled(false);
        b.battle.ui->UnitSelected(&unit);
        // The limits apply to a unit the player steers; if the side led it, the loop below would
        // test something else.
        ASSERT_FALSE(unit.shouldTeamController());
        // Both start at the opposite extreme, so the first frame's share replaces them.
        float lowest = 1.0f, highest = 0.0f;
        for (int frame = 0; frame < 200; ++frame) {
            engine::Vec3 p = unit.transform().position();
            p.x += c.step;
            unit.transform().setPosition(p);
            b.battle.ui->UpdateCamera(false);
            // Taken after the camera's update, so it is what the player would see in that frame: 0
            // is the left edge, 0.5 the centre, 1 the right edge. With a width of 10.667, the 62 %
            // limit is a unit 1.28 right of the centre and the 25 % limit one 2.667 left of it.
            const float share = (p.x - b.x()) / b.camera->ScreenWidth() + 0.5f;
            lowest = std::min(lowest, share);
            highest = std::max(highest, share);
        }
        EXPECT_LE(highest, 0.62f + 1e-3f);
        EXPECT_GE(lowest, 0.25f - 1e-3f);
        // A slow walk is eased, not pinned: the view ends on the unit.
        if (c.step == 0.02f) {
            // The walk covers 200 x 0.02 = 4 units, from 20 to 24, so a camera that stayed put
            // would fail this.
            EXPECT_NEAR(b.x(), unit.transform().position().x, 0.5f);
        }
        b.battle.ui->UnitSelected(nullptr);
    }
}

// The fraction is the camera's place within its own range, held to 0..1: at 30 it is (30 - 5.333)
// / 49.333 = 0.5, which puts the middleground at -2 + 0.5 x 8 = 2. Cameras at -10 and 100 lie
// outside the range and give its ends.
TEST(GameCameraParallax, FollowsTheCameraAcrossTheForeground) {
    // Foreground 0..60 and the middleground's moving area -2..6.
    struct Case {
        float cameraX, t;
    };
    for (Case c : {Case{kScreenWidth / 2.0f, 0.0f}, Case{30.0f, 0.5f}, Case{60.0f - kScreenWidth / 2.0f, 1.0f},
                   Case{-10.0f, 0.0f}, Case{100.0f, 1.0f}}) {
        const std::optional<float> t = GameCamera::ParallaxFraction(c.cameraX, 0.0f, 60.0f, kScreenWidth);
        ASSERT_TRUE(t.has_value());
        EXPECT_NEAR(*t, c.t, 1e-5f) << c.cameraX;
        EXPECT_NEAR(*GameCamera::ParallaxX(c.cameraX, 0.0f, 60.0f, kScreenWidth, -2.0f, 8.0f), -2.0f + c.t * 8.0f,
                    1e-4f);
    }
    // With a field as wide as the screen or narrower there is no range to take a fraction of, so
    // the result is empty and callers must check it before use.
    EXPECT_FALSE(GameCamera::ParallaxFraction(5.0f, 0.0f, kScreenWidth, kScreenWidth).has_value());
    EXPECT_FALSE(GameCamera::ParallaxFraction(5.0f, 0.0f, 10.0f, kScreenWidth).has_value());
}

TEST(GameCameraWidth, HalfAndFullVisibleWidthOnASixteenByNineScreen) {
    CameraBattle b(0.0f, 60.0f);
    // Compared by whole-number products to avoid rounding a ratio; the widths expected below hold
    // for this screen shape only.
    ASSERT_EQ(engine::Screen::width() * 9, engine::Screen::height() * 16);
    // int(3 x 4096) x 16 / 9 = 21845 in Q12.
    EXPECT_FLOAT_EQ(BattlefieldPresenter::GetWidthOfGameScreenInGameUnits(*b.lens), 21845.0f / 4096.0f);
    EXPECT_NEAR(b.camera->ScreenWidth(), 10.667f, 1e-3f);
    EXPECT_EQ(b.battle.controller->gameCamera, b.camera);
    EXPECT_EQ(GameCamera::Instance, b.camera);
    // The view reaches 5.333 to each side: 5.3 is inside, while a point right on the edge already
    // counts as off screen.
    EXPECT_TRUE(b.camera->IsOnScreen(b.x() + 5.3f, 0.0f, 0.0f));
    EXPECT_FALSE(b.camera->IsOnScreen(b.x() + kScreenWidth / 2.0f, 0.0f, 0.0f));
}

// The band runs from y = -2.281 at the top to -4.773 at the bottom, and the scale grows from about
// 0.76 to 1.14 on the way down.
TEST(BattlefieldDepth, ScaleAndPlacementAtTheBandsEdges) {
    EXPECT_FLOAT_EQ(BattlefieldPresenter::PercentDownBattleField(0.0f), -9341.0f / 4096.0f);
    EXPECT_NEAR(BattlefieldPresenter::PercentDownBattleField(1.0f), -4.7729f, 1e-4f);
    EXPECT_FLOAT_EQ(BattlefieldPresenter::BattlefieldScale(-9341.0f / 4096.0f), 3112.0f / 4096.0f);
    EXPECT_FLOAT_EQ(BattlefieldPresenter::BattlefieldScale(-19550.0f / 4096.0f), 4669.0f / 4096.0f);
    // Not clamped: above the top line the scale keeps shrinking.
    EXPECT_LT(BattlefieldPresenter::BattlefieldScale(-1.0f), 3112.0f / 4096.0f);
    EXPECT_GT(BattlefieldPresenter::BattlefieldScale(-6.0f), 4669.0f / 4096.0f);
}

TEST(DepthSorting, LowerObjectsDrawInFront) {
    struct Case {
        float y;
        int order;
    };
    // The order is y times -100, rounded to a whole number with halves going to the even one: 12.5
    // becomes 12 and 37.5 becomes 38. A y above zero gives a negative order.
    for (Case c : {Case{-0.125f, 12}, Case{-0.375f, 38}, Case{-3.5f, 350}, Case{-2.281f, 228}, Case{1.0f, -100}})
        EXPECT_EQ(RenderLayer::LayerOrder(c.y), c.order) << c.y;
    EXPECT_GT(RenderLayer::LayerOrder(-4.7f), RenderLayer::LayerOrder(-2.3f));

    UnitBattle battle;
    engine::Object& low = battle.world.createObject("low");
    low.transform().setPosition({0.0f, -4.5f, 7.0f});
    engine::Object& high = battle.world.createObject("high");
    high.transform().setPosition({0.0f, -2.5f, 7.0f});
    // Both objects start at z = 7, so any difference in depth comes from this call, which replaces
    // z with the object's y plus the offset.
    RenderLayer::SetRenderLayer(&low, nullptr, 0.0f);
    RenderLayer::SetRenderLayer(&high, nullptr, 0.0f);
    // Nearer the camera (smaller z) is drawn in front.
    EXPECT_FLOAT_EQ(low.transform().position().z, -4.5f);
    EXPECT_FLOAT_EQ(high.transform().position().z, -2.5f);
    EXPECT_LT(low.transform().position().z, high.transform().position().z);
    engine::Object& bar = battle.world.createObject("bar");
    // The second object gives the depth in place of the first one's own height: -4.5 from low plus
    // -0.01 is -4.51, just in front of low.
    RenderLayer::SetRenderLayer(&bar, &low, -0.01f);
    EXPECT_FLOAT_EQ(bar.transform().position().z, -4.51f);
    EXPECT_FLOAT_EQ(bar.transform().position().x, 0.0f);
    RenderLayer::SetRenderLayer(nullptr, -1.0f);  // no object: nothing happens

    // Scenery sorts on the stage by its own height.
    engine::Object& tree = battle.world.createObject("tree");
    tree.transform().setPosition({3.0f, -3.0f, 5.0f});
    engine::Object& leaves = battle.world.createObject("leaves");
    leaves.transform().setParent(&tree.transform());
    auto& shape = leaves.addComponent<engine::ShapeRenderer>();
    // Called once the child and its renderer are attached, because the layer is given to renderers
    // below the tree: the shape sits on leaves, while the new depth goes to the tree itself.
    tree.addComponent<SortingOrder>().start();
    EXPECT_EQ(shape.sortingLayerName(), "Stage");
    EXPECT_FLOAT_EQ(tree.transform().position().z, -3.0f);
}

}  // namespace
}  // namespace ardenfall
