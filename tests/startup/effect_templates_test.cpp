// The game's effect templates: each reads, comes out of a pool, plays and gives itself
// back; a reused lightning strike or particle burst starts clean. The battle's structure
// and pop-up templates load through the game's own loader with the parts its code reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <sstream>

#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_sash_view.h"
#include "battle/core/structures/tower.h"
#include "battle/kinds/charge_indicator.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape_renderer.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/object_pool.h"
#include "startup/effects/blood.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/lightning.h"
#include "startup/effects/set_inactive_after_time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/text_renderer.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

// A file that cannot be opened gives an empty string and no error here, so a wrong path shows up
// only when the text is used.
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
        // Put in under its full address before any effect is read, so that a template referring to
        // the line can find it.
        library.addText("Assets/Resources_moved/lightning/LightningLine.template",
                        readTemplate("lightning/LightningLine.template"));
    }
    // Adds the text under the address the game uses and reads it back through the library. A
    // failure is recorded without stopping the test and null is returned, so callers assert the
    // result before using it.
    engine::TemplateRef effect(const std::string& name) {
        const std::string address = "Assets/Resources_moved/effects/" + name + ".template";
        library.addText(address, readTemplate("effects/" + name + ".template"));
        auto t = library.get(address);
        EXPECT_TRUE(t) << t.error();
        return t ? *t : nullptr;
    }
    // Steps at 30 frames a second here, and the timed test turns seconds into frames with the same
    // 30; the two must change together.
    void frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    engine::World world;
    engine::TemplateLibrary library;
};

struct TimedEffect {
    const char* name;
    float seconds;              // 0: stays until the battle ends
    const char* file = nullptr;  // when the file is not named like the effect
};

class TimedEffects : public EffectTemplates, public ::testing::WithParamInterface<TimedEffect> {};

// One run per listed effect: take it from the pool, let it play, see that it stays until just
// before its time and is gone just after, then take it again.
TEST_P(TimedEffects, ComesOutOfItsPoolAndGivesItselfBack) {
    const TimedEffect e = GetParam();
    auto t = effect(e.file ? e.file : e.name);
    ASSERT_TRUE(t);
    // The name inside the template is what the pool is asked for, and it may differ from the file
    // name, as with "Mine Spark" in MineSpark.
    EXPECT_EQ(t->name(), e.name);
    // The pool is given a pointer to the template's root, so t is declared first and outlives it.
    ObjectPool pool(&t->root(), 0);
    engine::Object* first = pool.Get(e.name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    // Cracks and bolts get their end points from the code that shows them, so the test has to
    // supply these; the other effects play just from being shown.
    if (auto* crack = first->getComponent<EarthquakeEffect>()) crack->Setup({0, 0, 0}, {3, 0, 0}, 0.5f);
    if (auto* bolt = first->getComponentInChildren<Lightning>(true)) bolt->Create({0, 12, 0}, {0, 0, 0});
    // Effects without a time of their own must still be there after 3 s, and the give-back checks
    // do not apply to them.
    if (e.seconds == 0) {
        frames(90);
        EXPECT_TRUE(first->activeSelf());
        return;
    }
    // Stops three frames short of the stated time, then goes three beyond it. For 0.45 s that is
    // int(13.5) - 3 = 10 frames, still active, and 16 frames, given back.
    frames(int(e.seconds * 30) - 3);
    EXPECT_TRUE(first->activeSelf());
    frames(6);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.Get(e.name), first);  // the same instance again
}

// Test names are built from the file name where there is one, because gtest accepts no spaces in
// them: "Mine Spark" runs as MineSpark.
INSTANTIATE_TEST_SUITE_P(
    Game, TimedEffects,
    ::testing::Values(TimedEffect{"LightningSpellStrike", 0.45f}, TimedEffect{"Lightning", 0.6f}, TimedEffect{"Heal", 1.2f},
                      TimedEffect{"SnowFlake", 1.0f}, TimedEffect{"DirtRise", 1.5f},
                      TimedEffect{"GlacialStatueSlow", 1.2f}, TimedEffect{"BarricadeDestroySmoke", 2.2f},
                      TimedEffect{"GroundCrack", 4.2f}, TimedEffect{"GroundSlam", 1.3f},
                      TimedEffect{"ExplosionGroundScorch", 6.5f}, TimedEffect{"StatueDeath", 0},
                      TimedEffect{"GoldIncome", 1.3f}, TimedEffect{"GoldIncomeSash", 1.3f},
                      TimedEffect{"VFX_Spirit_Spawn", 2.0f}, TimedEffect{"Mine Spark", 0.5f, "MineSpark"},
                      TimedEffect{"Gold Drop Off", 1.2f, "GoldDropOff"}),
    [](const auto& info) { return std::string(info.param.file ? info.param.file : info.param.name); });

TEST_F(EffectTemplates, AReusedStrikeShowsOnlyItsNewBolt) {
    auto t = effect("LightningSpellStrike");
    ASSERT_TRUE(t);
    ObjectPool pool(&t->root(), 0);
    engine::Object* strike = pool.Get("LightningSpellStrike");
    // The true widens the search to inactive objects, so the bolt is found whether or not it is
    // shown yet.
    Lightning* bolt = strike->getComponentInChildren<Lightning>(true);
    ASSERT_NE(bolt, nullptr);
    bolt->Create({0, 12, 0}, {0, 0, 0});
    frames(2);
    EXPECT_FALSE(strike->getComponentsInChildren<LineSubLightning>().empty());
    // 22 frames are 0.73 s, beyond the strike's 0.45 s.
    frames(20);  // given back
    ASSERT_FALSE(strike->activeSelf());
    // One more frame gives the old lines time to be removed. The count below includes inactive
    // ones, so lines that were merely hidden would be caught.
    frames(1);
    EXPECT_TRUE(strike->getComponentsInChildren<LineSubLightning>(true).empty());
    ASSERT_EQ(pool.Get("LightningSpellStrike"), strike);
    ASSERT_EQ(strike->getComponentInChildren<Lightning>(true), bolt);  // the bolt outlived its first strike
    // The first bolt stood at x = 0 and this one stands at x = 5. Each line must start within 1 of
    // x = 5, which a leftover from the first strike would not.
    bolt->Create({5, 12, 0}, {5, 0, 0});
    auto lines = strike->getComponentsInChildren<LineSubLightning>();
    ASSERT_FALSE(lines.empty());
    for (auto* line : lines) EXPECT_NEAR(line->centerRend->position(0).x, 5.0f, 1.0f);
}

// Guards against a burst that plays once and is then spent: particles must come out on the second
// showing as well as on the first.
TEST_F(EffectTemplates, APooledBurstPlaysAgainEachTimeItIsShown) {
    auto t = effect("Heal");
    ASSERT_TRUE(t);
    ObjectPool pool(&t->root(), 0);
    engine::Object* heal = pool.Get("Heal");
    auto* particles = heal->getComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    frames(2);
    EXPECT_GT(particles->particleCount(), 0);
    // 2 s more, past the 1.2 s after which Heal gives itself back.
    frames(60);
    ASSERT_FALSE(heal->activeSelf());
    // Being handed the same instance also means that the particles pointer taken earlier still
    // belongs to the object under test.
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
    // The counts are asserted because both big shapes are indexed below.
    ASSERT_EQ(blood->bloodSprites.size(), 3u);
    ASSERT_EQ(blood->bigBloodSprites.size(), 2u);
    // The first argument asks for a big splash. Which of the two big shapes it gets is left to
    // chance, so either is accepted.
    blood->Setup(true, engine::Color{0.6f, 0, 0, 1}, 0.5f, 1);
    // Compares the number of parts and, for each part, its kind, points and radius; other fields
    // are not looked at.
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

// --- templates through the game's loader -------------------------------------------------

// A game started over the build's staged content, loading by resource path as the battle does.
class GameTemplates : public ::testing::Test {
protected:
    // gtest runs this once per suite, so the tests of a suite share one started game and whatever
    // it has loaded. ShippedTemplates inherits it and gets a start of its own.
    static void SetUpTestSuite() {
        content = new testing_support::StartupContent();
        game = new testing_support::StartupWorld(*content);
        // Set before start, so that the game comes up on the staged content.
        game->options.contentDir = ARDENFALL_CONTENT_DIR;
        game->start();
    }
    static void TearDownTestSuite() {
        // The game was built on the content, so it goes first.
        delete game;
        delete content;
    }
    // Loads a template by resource path and steps the game until the handle is done. The callback
    // writes to a local variable, which is why the wait happens in here. A load that delivers
    // nothing returns null, and callers assert on that.
    static const engine::Object* Load(const std::string& path) {
        engine::Object* got = nullptr;
        auto handle = AA::LoadAssetAsync<engine::Object>(AA::ConvertAssetPath(path), [&](engine::Object* t) { got = t; });
        EXPECT_TRUE(game->runUntil([&] { return handle->isDone(); }, 600)) << path;
        EXPECT_TRUE(handle->succeeded()) << path << ": " << handle->error();
        return got;
    }
    // The skeleton a template's figure draws, from the same catalog.
    static std::shared_ptr<const platform::SkeletonData> Skeleton(const engine::Object& t) {
        // Templates without a figure give null, which the checks of such templates ignore.
        // Inactive children are searched too.
        const auto* figure = t.getComponentInChildren<platform::SkeletonRenderer>(true);
        if (!figure) return nullptr;
        auto asset = game->session->catalog().loadAssetNow(figure->skeletonAddress());
        return asset ? asset->get<platform::SkeletonData>() : nullptr;
    }
    static inline testing_support::StartupContent* content = nullptr;
    static inline testing_support::StartupWorld* game = nullptr;
};

// Like the other checks it looks at the template itself, not at an instance, so it sees the state
// in which a new copy begins.
void CheckStatue(const engine::Object& t) {
    const auto* statue = t.getComponent<Statue>();
    ASSERT_NE(statue, nullptr);
    // The search by base class also accepts other kinds of statue; the cast makes sure that it is
    // the main one.
    EXPECT_NE(dynamic_cast<const MainStatue*>(statue), nullptr);
    EXPECT_EQ(statue->type, UnitType::STATUE);
    EXPECT_EQ(statue->prefabType, UnitType::STATUE);
    ASSERT_NE(statue->renderer, nullptr);  // the health bar stands on its bounds
    EXPECT_FALSE(statue->renderer->worldBounds().empty());
    EXPECT_NE(t.getComponentInChildren<engine::BoxCollider2D>(true), nullptr);  // offline income pop-ups centre on it
    EXPECT_NE(t.getComponent<StatueSashView>(), nullptr);
    const auto* crowns = t.getComponentInChildren<CrownView>(true);
    // Asserted before the children are counted. The crowns have to exist in the template and begin
    // hidden.
    ASSERT_NE(crowns, nullptr);
    ASSERT_EQ(crowns->transform().childCount(), 3u);  // one per "statue_income" level
    for (const engine::Transform* crown : crowns->transform().children()) EXPECT_FALSE(crown->gameObject().activeSelf());
}

// Besides the components, it checks the names by which the tower's code finds bones, animations
// and flags in the skeleton. Renaming one in the asset would break that link without a build
// error.
void CheckTower(const engine::Object& t, const platform::SkeletonData* skeleton) {
    const auto* tower = t.getComponent<Tower>();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->type, UnitType::Tower);
    EXPECT_NE(tower->renderer, nullptr);
    EXPECT_NE(tower->skeletonAnimation, nullptr);
    ASSERT_NE(tower->crack, nullptr);
    ASSERT_NE(tower->dust, nullptr);
    EXPECT_FALSE(tower->dust->activeSelf());  // shown only while it moves
    EXPECT_GT(tower->range, 0);
    EXPECT_NE(t.getComponentInChildren<engine::BoxCollider2D>(true), nullptr);  // gold pop-ups centre on it
    ASSERT_NE(skeleton, nullptr);
    // The lookup returns an index, and a negative one means there is no such bone; index 0 is a
    // valid bone.
    for (const std::string& name : Tower::level1name) EXPECT_GE(skeleton->findBone(name), 0) << name;
    for (const char* name : {"Down", "Up", "Rise", "Spawn-Activate-1", "Spawn-1-Up"})
        EXPECT_NE(skeleton->findAnimation(name), nullptr) << name;
    const int top = skeleton->findSlot("Top");
    ASSERT_GE(top, 0);
    // Flags are attachments of the "Top" slot in the first skin, so the slot index found above is
    // part of the lookup.
    for (const char* flag : {"Top-Red", "Top-Blue"}) EXPECT_NE(skeleton->skins[0].find(top, flag), nullptr) << flag;
}

void CheckBarricade(const engine::Object& t) {
    const auto* barricade = t.getComponent<Barricade>();
    ASSERT_NE(barricade, nullptr);
    EXPECT_EQ(barricade->prefabType, UnitType::BARRICADE);
    EXPECT_GT(barricade->maxHealth, 0.0f);
    EXPECT_NE(barricade->renderer, nullptr);
    EXPECT_NE(t.getComponentInChildren<engine::Collider2D>(true), nullptr);  // its bar centres on it
}

void CheckKing(const engine::Object& t, const platform::SkeletonData* skeleton) {
    const auto* king = t.getComponent<Unit>();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->type, UnitType::KING);
    EXPECT_EQ(king->prefabType, UnitType::KING);  // the pools file it under its kind
    ASSERT_NE(king->skeletonAnimation, nullptr);
    ASSERT_NE(skeleton, nullptr);
    // The crown must be an attachment of the helm slot in the first skin; one under another slot
    // would not be found.
    EXPECT_NE(skeleton->skins[0].find(skeleton->findSlot("helm"), "crown"), nullptr);
    // Starts as a copy of the attack list and takes in the stand, run and death lists, so that one
    // loop can check each name against the skeleton.
    std::vector<std::string> named = king->attackAnimations;
    for (const auto* list : {&king->standAnimations, &king->runAnimations, &king->deathAnimations})
        named.insert(named.end(), list->begin(), list->end());
    for (const std::string& name : named) EXPECT_NE(skeleton->findAnimation(name), nullptr) << name;
}

void CheckPopUp(const engine::Object& t) {
    // The battle writes "+" and the gold into the first text it finds.
    EXPECT_NE(t.getComponentInChildren<engine::TextRenderer>(true), nullptr);
    EXPECT_NE(t.getComponent<SetInActiveAfterTime>(), nullptr);
}

// Needs something that draws, particles, and a timer on the root to give the object back.
void CheckSpiritSpawn(const engine::Object& t) {
    EXPECT_FALSE(t.getComponentsInChildren<engine::Renderer>(true).empty());  // put on the "Stage" layer by the tower
    EXPECT_NE(t.getComponentInChildren<engine::ParticleSystem>(true), nullptr);
    EXPECT_NE(t.getComponent<SetInActiveAfterTime>(), nullptr);
}

void CheckStones(const engine::Object& t) {
    EXPECT_NE(t.getComponent<StoneParticleSystem>(), nullptr);
    const auto* particles = t.getComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->settings.playOnAwake);  // emits only what the hits ask for
    // Both settings matter: without automatic play nothing starts by itself, and with a rate of 0
    // nothing streams out once it does play.
    EXPECT_EQ(particles->settings.rateOverTime, 0.0f);
}

void CheckChargeGauge(const engine::Object& t) {
    const auto* gauge = t.getComponent<ChargeIndicator>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_NE(gauge->bar, nullptr);
    EXPECT_NE(gauge->animator, nullptr);
    ASSERT_NE(gauge->panel, nullptr);
    EXPECT_FALSE(gauge->panel->activeSelf());  // hidden until a charge is held
}

struct TemplateCase {
    const char* path;  // as the game asks for it
    // Receives the template and its skeleton; the skeleton is null when the template has no
    // figure.
    std::function<void(const engine::Object&, const platform::SkeletonData*)> check;
};

class ShippedTemplates : public GameTemplates, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(ShippedTemplates, LoadWithThePartsTheirCodeReads) {
    const engine::Object* t = Load(GetParam().path);
    ASSERT_NE(t, nullptr);
    // The temporary shared pointer lives until this whole statement ends, so the raw skeleton
    // pointer is good during the check but must not be kept.
    GetParam().check(*t, Skeleton(*t).get());
}

// Each row pairs a path with its check. A check that needs the skeleton names the second argument,
// the others leave it unnamed.
INSTANTIATE_TEST_SUITE_P(
    Battle, ShippedTemplates,
    ::testing::Values(
        TemplateCase{"structures/FriendlyStatue", [](auto& t, auto*) { CheckStatue(t); }},
        TemplateCase{"structures/EnemyStatue", [](auto& t, auto*) { CheckStatue(t); }},
        TemplateCase{"structures/Tower", [](auto& t, auto* s) { CheckTower(t, s); }},
        TemplateCase{"units/Barricade", [](auto& t, auto*) { CheckBarricade(t); }},
        TemplateCase{"units/King", [](auto& t, auto* s) { CheckKing(t, s); }},
        TemplateCase{"effects/GoldIncome", [](auto& t, auto*) { CheckPopUp(t); }},
        TemplateCase{"effects/GoldIncomeSash", [](auto& t, auto*) { CheckPopUp(t); }},
        TemplateCase{"effects/VFX_Spirit_Spawn", [](auto& t, auto*) { CheckSpiritSpawn(t); }},
        TemplateCase{"StoneParticleSystem", [](auto& t, auto*) { CheckStones(t); }},
        TemplateCase{"ChargeGauge", [](auto& t, auto*) { CheckChargeGauge(t); }}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in a test name, so structures/Tower
        // becomes structures_Tower.
        std::string name = info.param.path;
        for (char& c : name) if (c == '/') c = '_';
        return name;
    });

TEST_F(GameTemplates, TheBattlePoolsHandOutTheKingTheBarricadeAndThePopUps) {
    // Unit templates come by label into the asset cache, whose lists the battle pools are made from.
    ASSERT_TRUE(game->runUntil([] { return AssetCache::inited; }, 3000));
    EXPECT_NE(AssetCache::GetUnitPrefab(UnitType::KING), nullptr);
    EXPECT_NE(AssetCache::GetUnitPrefab(UnitType::BARRICADE), nullptr);
    // Asserted below, since the list comes as a pointer and is walked next.
    const auto* effects = AssetCache::EffectsPrefabsList();
    ASSERT_NE(effects, nullptr);
    for (const char* name : {"GoldIncome", "GoldIncomeSash", "VFX_Spirit_Spawn"}) {
        // The list holds templates, so they are compared by name; their order in it does not
        // matter.
        EXPECT_TRUE(std::any_of(effects->begin(), effects->end(), [&](const engine::Object* e) { return e->name() == name; }))
            << name;
    }
}

}  // namespace
}  // namespace ardenfall
