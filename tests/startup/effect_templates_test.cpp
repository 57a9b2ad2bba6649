// The game's effect templates: each reads, comes out of a pool, plays and gives itself
// back; a reused lightning strike or particle burst starts clean.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape_renderer.h"
#include "startup/cache/object_pool.h"
#include "startup/effects/blood.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/lightning.h"

namespace ardenfall {
namespace {

std::string readTemplate(const std::string& relative) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EffectTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        registerEffectComponents();
        world.makeCurrent();
        library.addText("Assets/Resources_moved/lightning/LightningLine.template",
                        readTemplate("lightning/LightningLine.template"));
    }
    engine::TemplateRef effect(const std::string& name) {
        const std::string address = "Assets/Resources_moved/effects/" + name + ".template";
        library.addText(address, readTemplate("effects/" + name + ".template"));
        auto t = library.get(address);
        EXPECT_TRUE(t) << t.error();
        return t ? *t : nullptr;
    }
    void frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    engine::World world;
    engine::TemplateLibrary library;
};

struct TimedEffect {
    const char* name;
    float seconds;  // 0: stays until the battle ends
};

class TimedEffects : public EffectTemplates, public ::testing::WithParamInterface<TimedEffect> {};

TEST_P(TimedEffects, ComesOutOfItsPoolAndGivesItselfBack) {
    const TimedEffect e = GetParam();
    auto t = effect(e.name);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name(), e.name);
    ObjectPool pool(&t->root(), 0);
    engine::Object* first = pool.Get(e.name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    if (auto* crack = first->getComponent<EarthquakeEffect>()) crack->Setup({0, 0, 0}, {3, 0, 0}, 0.5f);
    if (auto* bolt = first->getComponentInChildren<Lightning>(true)) bolt->Create({0, 12, 0}, {0, 0, 0});
    if (e.seconds == 0) {
        frames(90);
        EXPECT_TRUE(first->activeSelf());
        return;
    }
    frames(int(e.seconds * 30) - 3);
    EXPECT_TRUE(first->activeSelf());
    frames(6);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.Get(e.name), first);  // the same instance again
}

INSTANTIATE_TEST_SUITE_P(
    Game, TimedEffects,
    ::testing::Values(TimedEffect{"LightningSpellStrike", 0.45f}, TimedEffect{"Heal", 1.2f},
                      TimedEffect{"SnowFlake", 1.0f}, TimedEffect{"DirtRise", 1.5f},
                      TimedEffect{"GlacialStatueSlow", 1.2f}, TimedEffect{"BarricadeDestroySmoke", 2.2f},
                      TimedEffect{"GroundCrack", 4.2f}, TimedEffect{"GroundSlam", 1.3f},
                      TimedEffect{"ExplosionGroundScorch", 6.5f}, TimedEffect{"StatueDeath", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectTemplates, AReusedStrikeShowsOnlyItsNewBolt) {
    auto t = effect("LightningSpellStrike");
    ASSERT_TRUE(t);
    ObjectPool pool(&t->root(), 0);
    engine::Object* strike = pool.Get("LightningSpellStrike");
    Lightning* bolt = strike->getComponentInChildren<Lightning>(true);
    ASSERT_NE(bolt, nullptr);
    bolt->Create({0, 12, 0}, {0, 0, 0});
    frames(2);
    EXPECT_FALSE(strike->getComponentsInChildren<LineSubLightning>().empty());
    frames(20);  // given back
    ASSERT_FALSE(strike->activeSelf());
    frames(1);
    EXPECT_TRUE(strike->getComponentsInChildren<LineSubLightning>(true).empty());
    ASSERT_EQ(pool.Get("LightningSpellStrike"), strike);
    ASSERT_EQ(strike->getComponentInChildren<Lightning>(true), bolt);  // the bolt outlived its first strike
    bolt->Create({5, 12, 0}, {5, 0, 0});
    auto lines = strike->getComponentsInChildren<LineSubLightning>();
    ASSERT_FALSE(lines.empty());
    for (auto* line : lines) EXPECT_NEAR(line->centerRend->position(0).x, 5.0f, 1.0f);
}

TEST_F(EffectTemplates, APooledBurstPlaysAgainEachTimeItIsShown) {
    auto t = effect("Heal");
    ASSERT_TRUE(t);
    ObjectPool pool(&t->root(), 0);
    engine::Object* heal = pool.Get("Heal");
    auto* particles = heal->getComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    frames(2);
    EXPECT_GT(particles->particleCount(), 0);
    frames(60);
    ASSERT_FALSE(heal->activeSelf());
    ASSERT_EQ(pool.Get("Heal"), heal);
    frames(2);
    EXPECT_GT(particles->particleCount(), 0);
    EXPECT_TRUE(particles->isPlaying());
}

TEST_F(EffectTemplates, SplashesPickFromTheirSmallAndBigShapes) {
    auto t = effect("DirectionalBlood");
    ASSERT_TRUE(t);
    ObjectPool pool(&t->root(), 0);
    auto* blood = pool.Get("DirectionalBlood")->getComponent<DirectionalBlood>();
    ASSERT_NE(blood, nullptr);
    ASSERT_EQ(blood->bloodSprites.size(), 3u);
    ASSERT_EQ(blood->bigBloodSprites.size(), 2u);
    blood->Setup(true, engine::Color{0.6f, 0, 0, 1}, 0.5f, 1);
    auto same = [](const BloodShape& a, const BloodShape& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].kind != b[i].kind || a[i].points != b[i].points || a[i].radius != b[i].radius) return false;
        return true;
    };
    EXPECT_TRUE(same(blood->blood->shapes(), blood->bigBloodSprites[0]) ||
                same(blood->blood->shapes(), blood->bigBloodSprites[1]));
    EXPECT_EQ(blood->blood->color, (engine::Color{0.6f, 0, 0, 1}));
}

}  // namespace
}  // namespace ardenfall
