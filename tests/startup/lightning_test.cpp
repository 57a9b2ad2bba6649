// Lightning bolts: midpoint displacement, side branches, rebuilds, fading lines, and the
// bolt's end of life, built from the game's own bolt and line templates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/lightning.h"
#include "startup/effects/lightning_on_unit.h"
#include "battle/core/units/unit.h"

namespace ardenfall {
namespace {

// A file that cannot be opened gives an empty string here, not an error, so a wrong path shows up
// only later, when the text is used.
std::string readAsset(const std::string& relative) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LightningTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEffectComponents();
        world.makeCurrent();
        // Both texts are in the library before the bolt is fetched, because a bolt's builds also
        // need the line objects.
        library.addText("Assets/Resources_moved/lightning/LightningLine.template", readAsset("lightning/LightningLine.template"));
        library.addText("Assets/Resources_moved/lightning/Lightning.template", readAsset("lightning/Lightning.template"));
        auto bolt = library.get("Assets/Resources_moved/lightning/Lightning.template");
        ASSERT_TRUE(bolt) << bolt.error();
        boltTemplate = *bolt;
    }

    // Makes a fresh bolt from the template on each call; the reference stays valid only while its
    // object lives. Tests set the fields before Create, since Create builds the branches and their
    // lines at once.
    Lightning& makeBolt() {
        engine::Object& o = engine::Object::instantiate(*boltTemplate);
        return *o.getComponent<Lightning>();
    }
    // Collects the bolt's line objects in branch order, so index 0 is the bolt itself and index 1
    // its first side branch. Destroyed lines are left out, which makes the size a count of living
    // lines.
    std::vector<LineSubLightning*> lines(Lightning& bolt) {
        std::vector<LineSubLightning*> out;
        for (auto* l : bolt.gameObject().getComponentsInChildren<LineSubLightning>(true))
            if (!l->isDestroyed()) out.push_back(l);
        return out;
    }

    // Members are destroyed in reverse order, so the template reference and the library go before
    // the world does.
    engine::World world;
    engine::TemplateLibrary library;
    engine::TemplateRef boltTemplate;
};

TEST_F(LightningTest, WithoutSideBranchesABuildIsOneBranchOfTwoToThePassesSegmentsJoinedEndToEnd) {
    // Each pass halves every segment, so the counts here are 1, 2, 8 and 32. Zero passes is a
    // valid setting and leaves the straight segment from start to end.
    for (int passes : {0, 1, 3, 5}) {
        Lightning& bolt = makeBolt();
        bolt.ProbabilityAdditionalLightning = 0;
        bolt.QuantityIterations = passes;
        bolt.OffsetLine = 0.4f;
        bolt.Create({0, 0, 0}, {4, 1, 0});
        ASSERT_EQ(bolt.molniya2.size(), 1u);
        const auto& branch = bolt.molniya2[0];
        ASSERT_EQ(branch.size(), std::size_t(1) << passes) << passes;
        EXPECT_EQ(branch.front().startP, (engine::Vec3{0, 0, 0}));
        EXPECT_EQ(branch.back().endP, (engine::Vec3{4, 1, 0}));
        // Compared exactly, not within a tolerance: a displaced midpoint has to be the same value
        // in both halves, or the drawn line would show a gap.
        for (std::size_t i = 1; i < branch.size(); ++i) EXPECT_EQ(branch[i].startP, branch[i - 1].endP);
        // One line object per branch, its centre line through every segment end.
        auto subs = lines(bolt);
        ASSERT_EQ(subs.size(), 1u);
        // A chain of n segments has n + 1 points, so five passes give 32 segments and 33
        // positions.
        EXPECT_EQ(subs[0]->centerRend->positionCount(), int(branch.size()) + 1);
        engine::Object::destroyImmediate(&bolt.gameObject());
    }
}

TEST_F(LightningTest, DisplacementStaysWithinTheHalvingAmplitudeAcrossTheSegment) {
    Lightning& bolt = makeBolt();
    bolt.ProbabilityAdditionalLightning = 0;
    bolt.QuantityIterations = 1;
    bolt.OffsetLine = 0.5f;
    bolt.Create({0, 0, 0}, {4, 0, 0});
    // A = 0.5 x (4 x 0.5) = 1, perpendicular to the bolt in 2D.
    const engine::Vec3 mid = bolt.molniya2[0][0].endP;
    // The bolt lies along x, so a perpendicular offset leaves x at exactly 2 and moves only y. The
    // size of the offset is not fixed, so y is checked against the amplitude alone.
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    EXPECT_LE(std::abs(mid.y), 1.0f);
    EXPECT_EQ(mid.z, 0.0f);
}

TEST_F(LightningTest, ANewComponentIsStraightUntilItsFactorIsSet) {
    engine::Object& o = world.createObject("Bolt");
    // Added by code instead of from the template, so OffsetLine keeps the component's own default.
    // The tolerance of 1e-30 lets through a vanishingly small offset but no visible one.
    Lightning& bolt = o.addComponent<Lightning>();
    bolt.ProbabilityAdditionalLightning = 0;
    bolt.Create({0, 0, 0}, {10, 0, 0});
    for (const auto& s : bolt.molniya2[0]) EXPECT_NEAR(s.endP.y, 0.0f, 1e-30f);
}

TEST_F(LightningTest, CoincidentEndsBuildWithoutDisplacementAndStillDraw) {
    Lightning& bolt = makeBolt();
    bolt.ProbabilityAdditionalLightning = 0;
    // Equal ends give a bolt with no length and no direction to be perpendicular to. The exact
    // comparisons below would also catch a NaN from normalising that direction, since NaN equals
    // nothing.
    bolt.Create({1, 2, 0}, {1, 2, 0});
    for (const auto& s : bolt.molniya2[0]) {
        EXPECT_EQ(s.startP, (engine::Vec3{1, 2, 0}));
        EXPECT_EQ(s.endP, (engine::Vec3{1, 2, 0}));
    }
    auto subs = lines(bolt);
    ASSERT_EQ(subs.size(), 1u);
    // The number of passes is left at the template's value, and 33 points mean 32 segments, which
    // is five passes. Zero length does not cut the splitting short.
    EXPECT_EQ(subs[0]->centerRend->positionCount(), 33);
}

TEST_F(LightningTest, SideBranchesAreDimmerShorterLivedAndThinner) {
    Lightning& bolt = makeBolt();
    // With a probability of 1 each split grows a branch, so the count is certain; the zero offset
    // keeps the midpoint at exactly (1, 0, 0).
    bolt.ProbabilityAdditionalLightning = 1;
    bolt.QuantityIterations = 1;
    bolt.OffsetLine = 0;
    bolt.Create({0, 0, 0}, {2, 0, 0});
    // One displaced segment: one side branch, from the midpoint.
    ASSERT_EQ(bolt.molniya2.size(), 2u);
    const auto& side = bolt.molniya2[1].front();
    EXPECT_EQ(side.startP, (engine::Vec3{1, 0, 0}));
    EXPECT_FLOAT_EQ(side.a, 1.0f / 1.5f);
    EXPECT_FLOAT_EQ(side.widthLightning, bolt.WidthLightning / 2.5f);
    EXPECT_FLOAT_EQ(side.widthLightning_glow, bolt.WidthLightningGlow / 1.5f);
    // The split halves are 1 long each, and the side branch measures 0.7. Its direction is not
    // fixed, so only the length is checked.
    EXPECT_NEAR((side.endP - side.startP).length(), 0.7f, 1e-5f);
    auto subs = lines(bolt);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_FLOAT_EQ(subs[1]->MaxTimeLife, subs[0]->MaxTimeLife / 1.5f);
    EXPECT_FLOAT_EQ(subs[1]->centerRend->startWidth, bolt.WidthLightning / 2.5f);
    // The side branch's glow is sorted one step below the bolt's own order, which puts it behind
    // the main line.
    EXPECT_EQ(subs[1]->centerRend_glow->sortingOrder, bolt.OrderLayer - 1);
}

TEST_F(LightningTest, BranchesAddedInAPassAreSplitFromTheNextPassOn) {
    Lightning& bolt = makeBolt();
    // A branch added during a pass must wait for the next one. If it were split at once, branch 1
    // would end with 4 segments instead of 2, and its own new branches would raise the total above
    // 5.
    bolt.ProbabilityAdditionalLightning = 1;
    bolt.QuantityIterations = 2;
    bolt.Create({0, 0, 0}, {2, 0, 0});
    // Pass 1: the bolt splits in 2 and grows one branch. Pass 2: the bolt's 2 segments
    // split (2 more branches), the first branch splits in 2 (1 more).
    ASSERT_EQ(bolt.molniya2.size(), 5u);
    EXPECT_EQ(bolt.molniya2[0].size(), 4u);
    EXPECT_EQ(bolt.molniya2[1].size(), 2u);
    for (std::size_t b = 2; b < 5; ++b) EXPECT_EQ(bolt.molniya2[b].size(), 1u);
}

TEST_F(LightningTest, LinesFadeLinearlyOnUnscaledTimeAndThenRemoveThemselves) {
    Lightning& bolt = makeBolt();
    bolt.ProbabilityAdditionalLightning = 0;
    // Looping keeps the bolt itself alive, so that only the line's own life of 0.5 s can remove
    // it.
    bolt.HasLoop = true;
    bolt.DeltaTimeNextSubLightning = 100;  // one build only
    bolt.MaxTimeLifeSubLightning = 0.5f;
    bolt.Create({0, 0, 0}, {2, 0, 0});
    // Scaled time now stands still, so any fading seen below can come only from unscaled time.
    world.time().setTimeScale(0);
    auto subs = lines(bolt);
    ASSERT_EQ(subs.size(), 1u);
    LineSubLightning* sub = subs[0];
    auto centreAlpha = [&] { return sub->centerRend->properties.getColor(engine::material_property::kColor)->a; };
    auto glowAlpha = [&] { return sub->centerRend_glow->properties.getColor(engine::material_property::kColor)->a; };
    EXPECT_FLOAT_EQ(glowAlpha(), 1.0f);
    world.step(0.25f);
    // Half of the 0.5 s life has passed, so the glow is at 0.5 while the centre line still has its
    // full alpha. The two do not share one fading curve.
    EXPECT_NEAR(glowAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(centreAlpha(), 1.0f, 1e-4f);
    world.step(0.25f);  // life reached: gone on the next frame
    EXPECT_FALSE(sub->isDestroyed());
    world.step(0.01f);
    EXPECT_TRUE(lines(bolt).empty());
}

TEST_F(LightningTest, RebuildsEveryIntervalUntilItsLifeEndsUnlessItLoops) {
    Lightning& bolt = makeBolt();
    bolt.ProbabilityAdditionalLightning = 0;
    bolt.MaxTimeLifeLightning = 1.0f;
    // The interval is slightly longer than a 0.1 s step, so a build falls due on every second
    // step. The four builds and the one made by Create give the 5 lines expected; the line life of
    // 10 s keeps them all in place for the count.
    bolt.DeltaTimeNextSubLightning = 0.11f;
    bolt.MaxTimeLifeSubLightning = 10;
    bolt.Create({0, 0, 0}, {2, 0, 0});
    // Taken while the object exists, because the bolt reference must not be used once the object
    // is gone; the token can still be read then.
    auto life = bolt.gameObject().lifeToken();
    for (int i = 0; i < 9; ++i) world.step(0.1f);  // 0.9 s: builds at 0.2, 0.4, 0.6, 0.8
    EXPECT_EQ(lines(bolt).size(), 5u);
    // Moving the end point late in the life does not prolong it: the next step still ends the
    // bolt.
    bolt.SetEndPos({0, 3, 0});
    world.step(0.1f);  // 1.0 s: the life is over
    EXPECT_FALSE(*life);

    Lightning& looping = makeBolt();
    looping.HasLoop = true;
    looping.MaxTimeLifeLightning = 0.3f;
    looping.Create({0, 0, 0}, {1, 0, 0});
    auto loopLife = looping.gameObject().lifeToken();
    // Runs for 3 s, ten times the life of 0.3 s. A looping bolt survives this, and its clock
    // starts over instead of growing past the limit.
    for (int i = 0; i < 30; ++i) world.step(0.1f);
    EXPECT_TRUE(*loopLife);
    EXPECT_LT(looping.time, 0.3f);
}

TEST_F(LightningTest, CapsSitAtTheEndsTurnedAlongTheBolt) {
    Lightning& bolt = makeBolt();
    bolt.ProbabilityAdditionalLightning = 0;
    // Zero passes keep the bolt as one straight segment, so the angle of the caps is exactly that
    // of the line between the ends.
    bolt.QuantityIterations = 0;
    bolt.Create({1, 1, 0}, {1, -2, 0});
    LineSubLightning* sub = lines(bolt).at(0);
    EXPECT_EQ(sub->StartPointSp->transform().position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(sub->EndPointSp_glow->transform().position(), (engine::Vec3{1, -2, 0}));
    // Straight down: -90 degrees from the right axis.
    EXPECT_NEAR(sub->StartPointSp->transform().angleZ(), 270.0f, 1e-3f);
    // Each cap is a short line centred on its end point, from minus half the width to plus half;
    // the glow caps use the glow width in the same way.
    EXPECT_FLOAT_EQ(sub->startRend->position(0).x, -bolt.WidthLightning / 2);
    EXPECT_FLOAT_EQ(sub->endRend_glow->position(1).x, bolt.WidthLightningGlow / 2);
}

TEST_F(LightningTest, InSpaceModeTheDisplacementStaysWithinTheAmplitude) {
    Lightning& bolt = makeBolt();
    bolt.TypeModeLightning = TypeMode::_3D;
    bolt.ProbabilityAdditionalLightning = 0;
    bolt.QuantityIterations = 1;
    bolt.OffsetLine = 0.5f;
    // The offset differs from build to build, so the bound is tried 20 times. The amplitude is
    // again 0.5 x (4 x 0.5) = 1, but in space the offset may point off the plane, so its whole
    // length is measured.
    for (int i = 0; i < 20; ++i) {
        bolt.Create({0, 0, 0}, {4, 0, 0});
        const engine::Vec3 mid = bolt.molniya2[0][0].endP;
        EXPECT_LE((mid - engine::Vec3{2, 0, 0}).length(), 1.0f + 1e-5f);
    }
}

TEST_F(LightningTest, AStrikeOnAUnitRisesFromItsObjectByTheUnitsHeight) {
    engine::Object& u = world.createObject("Unit");
    Unit& unit = u.addComponent<Unit>();
    unit.height = 1.5f;
    engine::Object& o = world.createObject("LightningOnUnit");
    // Kept inactive while the position, template and unit are filled in, so that activation finds
    // all three set.
    o.setActive(false);
    o.transform().setPosition({2, -1, 0});
    auto& strike = o.addComponent<LightningOnUnit>();
    strike.lightningPrefab = boltTemplate;
    strike.unit = &unit;
    o.setActive(true);
    world.step(1.0f / 60);
    auto* bolt = o.getComponentInChildren<Lightning>();
    ASSERT_NE(bolt, nullptr);
    EXPECT_NE(&bolt->gameObject(), &o);
    // The bolt is a child at local zero, while StartPos and EndPos are world positions: the strike
    // runs from y = -1 up to -1 + 1.5 = 0.5.
    EXPECT_EQ(bolt->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(bolt->StartPos, (engine::Vec3{2, -1, 0}));
    EXPECT_EQ(bolt->EndPos, (engine::Vec3{2, 0.5f, 0}));

    // Without a unit nothing is made.
    engine::Object& idle = world.createObject("Idle");
    idle.addComponent<LightningOnUnit>().lightningPrefab = boltTemplate;
    world.step(1.0f / 60);
    EXPECT_EQ(idle.getComponentInChildren<Lightning>(), nullptr);
}

}  // namespace
}  // namespace ardenfall
