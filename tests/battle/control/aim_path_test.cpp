// The aim path: its dots lie on the arc of the arrow the aiming archer would shoot now,
// fade toward the far end, and hide below the archer's own height; with nobody aiming
// they all hide. A volley general commanding its led archers gets one more path per led
// archer, made once.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/archer_predicted_arrow_path.h"
#include "battle/control/user_interface.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/shape_renderer.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::UnitBattle;

namespace {

// Puts one path component into an offline battle. Its component type is registered before
// addComponent, and one frame runs so the ten dots exist before a test looks at them. The world
// owns the path's object, so the raw pointer is good only while battle lives.
class AimPath {
public:
    AimPath() {
        ArcherPredictedArrowPath::registerComponents();
        path = &battle.world.createObject("ArcherPredictedArrowPath").addComponent<ArcherPredictedArrowPath>();
        battle.Frame();  // the path starts
    }
    // Spawns a unit, takes it from its AI and selects it, which makes it the archer the path
    // follows. The kind must be one that spawns an Archer, because the cast result is dereferenced
    // straight away.
    Archer& Steer(UnitType kind) {
        auto* a = dynamic_cast<Archer*>(&battle.SpawnFriendly(kind));
        EXPECT_NE(a, nullptr);
        a->shouldTeamController(false);
        battle.ui->UnitSelected(a);
        return *a;
    }
    // Counts by each dot's own active flag, the one the path switches to show or hide it.
    std::size_t Shown() const {
        return static_cast<std::size_t>(std::count_if(path->dots.begin(), path->dots.end(), [](auto* d) {
            return d->gameObject().activeSelf();
        }));
    }
    UnitBattle battle{BattleMode::Offline};
    ArcherPredictedArrowPath* path = nullptr;
};

TEST(AimPath, MakesItsDotsOnceAsChildrenOnTheStageLayer) {
    AimPath p;
    ASSERT_EQ(p.path->dots.size(), 10u);
    for (engine::ShapeRenderer* d : p.path->dots) {
        EXPECT_EQ(d->gameObject().name(), "Dot");
        EXPECT_EQ(d->gameObject().parent(), &p.path->gameObject());
        EXPECT_FLOAT_EQ(d->transform().localScale().x, 0.05f);
        EXPECT_EQ(d->sortingLayerName(), "Stage");
        EXPECT_FALSE(d->gameObject().activeSelf());
    }
    // The first frame has already made the dots, so this second call must leave the count at ten.
    p.path->MakeDots();
    EXPECT_EQ(p.path->dots.size(), 10u);
}

struct ArcCase {
    const char* name;
    float aim;    // degrees
    float power;  // draw
    // True when at least one of the ten dots falls below the archer's height.
    bool someHidden;
};
// googletest finds this overload by argument type and prints the case name instead of raw bytes.
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class AimPathArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(AimPathArc, DotsFollowTheArcFadeAndHideBelowTheArchersHeight) {
    const ArcCase& c = GetParam();
    AimPath p;
    Archer& a = p.Steer(UnitType::ARCHER);
    a.userControllerAim = true;  // the player aims by hand
    a.currentAim = c.aim;
    a.drawPower = c.power;
    ASSERT_TRUE(a.IsAiming());
    // Called directly, with no battle frame after the aim and draw are set, so the unit's own step
    // cannot change them before the arc is compared.
    p.path->update();

    const engine::Vec3 s = a.ArrowSpawnPosition(false);
    const engine::Vec3 u = a.ArrowLaunchVector();
    const float y0 = a.Position().y;
    // A fraction of a dot step added to every dot's index. It has to match what update used, so no
    // frame may run in between.
    const float creep = p.path->TimeModifier();
    std::size_t shown = 0;
    for (std::size_t k = 0; k < p.path->dots.size(); ++k) {
        const engine::ShapeRenderer* d = p.path->dots[k];
        // Dots are 0.025 s of flight apart. With creep 0, dot 4 sits at t = 0.1: gravity has taken
        // 5 × 0.01 = 0.05 off its height, r is 0.4 and its alpha is 1 − 0.16 = 0.84.
        const float t = 0.025f * (creep + static_cast<float>(k));
        const float x = s.x + u.x * t;
        const float y = s.y + u.y * t - 5.0f * t * t;
        const bool above = y >= y0;
        EXPECT_EQ(d->gameObject().activeSelf(), above) << "dot " << k;
        // A hidden dot's position and colour are left unchecked.
        if (!above) continue;
        ++shown;
        EXPECT_NEAR(d->transform().position().x, x, 1e-4f) << "dot " << k;
        EXPECT_NEAR(d->transform().position().y, y, 1e-4f) << "dot " << k;
        // Depth comes from the archer's height, not its z, and is the same for every dot.
        EXPECT_NEAR(d->transform().position().z, y0 + 0.1f, 1e-4f);
        const float r = t / 0.25f;
        EXPECT_NEAR(d->color.a, 1.0f - std::min(1.0f, r * r), 1e-5f) << "dot " << k;
    }
    // Guards against a case where every dot is skipped and no position gets compared.
    EXPECT_GT(shown, 0u);
    EXPECT_EQ(shown < p.path->dots.size(), c.someHidden);

    // Nobody aiming: every dot hides.
    a.userControllerAim = false;
    // The archer stays selected; clearing the hand-aim flag alone has to hide the dots.
    p.path->update();
    EXPECT_EQ(p.Shown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Aims, AimPathArc,
                         ::testing::Values(ArcCase{"UpAtFullDraw", 45.0f, 1.0f, false},
                                           ArcCase{"LevelAtHalfDraw", 0.0f, 0.5f, false},
                                           ArcCase{"SteeplyDownAtFullDraw", -80.0f, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AimPath, TheFadeIsTheSquareOfTheShareOfThePath) {
    // This is the part taken off the alpha: halfway along, 0.5 gives 0.25, leaving the dot at
    // 0.75.
    for (float r : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(ArcherPredictedArrowPath::AlphaRatio(r), r * r);
}

// A general commanding three led archers: three more paths, made once, each on its archer.
TEST(AimPath, AGeneralsLedArchersGetOnePathEachOnce) {
    AimPath p;
    Archer& general = p.Steer(UnitType::ZOZODO);
    std::vector<Archer*> led;
    for (float x : {-11.0f, -12.0f, -13.0f}) {
        auto* a = dynamic_cast<Archer*>(&p.battle.SpawnFriendly(UnitType::ARCHER, {x, -3.5f, 0.0f}));
        ASSERT_NE(a, nullptr);
        led.push_back(a);
        // The order of this list matters: a led archer's index becomes its path's controledId.
        general.generalLeadList.push_back(a);
    }
    general.userControllerAim = true;
    general.currentAim = 30.0f;
    general.drawPower = 1.0f;
    p.path->update();
    EXPECT_TRUE(p.path->archerPredictedArrowPaths.empty()) << "no volley commanded yet";

    general.ZozodoTarget();  // the volley: shots for the general and its led archers
    ASSERT_GT(general.commandShot, 0);
    for (Archer* a : led) {
        // Attack starts the draw; power and aim are then set by hand so no frames are needed for
        // them to build up.
        a->Attack();  // drawing: aiming
        a->drawPower = 1.0f;
        a->currentAim = 20.0f;
    }
    p.path->update();
    ASSERT_EQ(p.path->archerPredictedArrowPaths.size(), 3u);
    p.path->update();
    p.battle.Frame();
    EXPECT_EQ(p.path->archerPredictedArrowPaths.size(), 3u) << "made once";
    for (std::size_t i = 0; i < 3; ++i) {
        ArcherPredictedArrowPath* copy = p.path->archerPredictedArrowPaths[i];
        EXPECT_TRUE(copy->isGeneraled);
        EXPECT_EQ(copy->controledId, static_cast<std::int32_t>(i));
        // Each copy finds its archer through its index in the general's list.
        EXPECT_EQ(copy->GetAimingRodurivu(), led[i]);
        EXPECT_EQ(copy->dots.size(), 10u);
        EXPECT_TRUE(copy->archerPredictedArrowPaths.empty()) << "copies make no copies";
    }
    // Once the volley is over, the led archers' paths follow nobody.
    general.commandShot = 0;
    // Only commandShot has changed. The led archers were not told to release, so the copies must
    // let go because the volley ended.
    p.path->update();
    for (ArcherPredictedArrowPath* copy : p.path->archerPredictedArrowPaths) EXPECT_EQ(copy->GetAimingRodurivu(), nullptr);
}

}  // namespace
