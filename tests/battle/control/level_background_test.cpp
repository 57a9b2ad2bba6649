// The three background layers a level puts up: the foreground's renderers (but decorations
// tagged "NotInBounds", animated parts and particles) set where the screen edges stand,
// the background rides on the camera, centred on its wide parts, and the middleground
// slides from the left end of its moving area to the right end as the camera crosses the
// battlefield. Reloading replaces layers; DestroyBackground removes them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/battle/control/level_fixture.h"

namespace ardenfall {
namespace {

using nlohmann::json;
using testing_support::LevelBattle;

// 1280 x 720 target, orthographic size 3.
constexpr float kScreenWidth = 2.0f * 3.0f * 1280.0f / 720.0f;

// A child object drawing one rectangle from (x, y) of size (w, h), with extra components
// and tag.
json Part(const std::string& name, float x, float y, float w, float h, const std::string& tag = "",
          std::vector<json> extra = {}) {
    json components = json::array();
    components.push_back(
        {{"type", "ShapeRenderer"},
         {"fields",
          {{"sortingLayerName", "Default"},
           {"shapes", json::array({{{"kind", "rect"}, {"points", {{x, y}, {w, h}}}, {"color", "#808080ff"}}})}}}});
    for (json& c : extra) components.push_back(std::move(c));
    json node = {{"name", name}, {"components", components}};
    if (!tag.empty()) node["tag"] = tag;
    return node;
}

engine::TemplateRef LayerTemplate(const std::string& name, std::vector<json> parts) {
    json doc = {{"name", name}, {"components", json::array()}, {"children", parts}};
    auto made = engine::Template::fromJson(doc, name);
    EXPECT_TRUE(made) << (made ? "" : made.error());
    return made ? *made : nullptr;
}

float EdgeInner(engine::Object* edge, bool left) {
    const engine::Bounds b = edge->getComponent<engine::Collider2D>()->bounds();
    return left ? b.max.x : b.min.x;
}

TEST(LevelBackground, TheShippedFieldSetsTheBattlefieldWithoutItsOverhangingTrees) {
    LevelBattle battle;
    Level* level = battle.PlayAndLoad("OpenField");
    ASSERT_NE(level, nullptr);
    // The ground spans -40..40; the trees at its ends (tagged "NotInBounds") reach past it.
    EXPECT_FLOAT_EQ(level->foregroundBounds.min.x, -40.0f);
    EXPECT_FLOAT_EQ(level->foregroundBounds.max.x, 40.0f);
    EXPECT_FLOAT_EQ(EdgeInner(battle.left, true), -40.0f);
    EXPECT_FLOAT_EQ(EdgeInner(battle.right, false), 40.0f);
    bool overhangs = false;
    for (engine::Object* o : engine::Object::findGameObjectsWithTag("NotInBounds"))
        for (engine::Renderer* r : o->getComponentsInChildren<engine::Renderer>())
            overhangs = overhangs || r->worldBounds().min.x < -40.0f || r->worldBounds().max.x > 40.0f;
    EXPECT_TRUE(overhangs) << "the field's edge trees are what this test is about";
    // Statues stand 7 units inside the fitted edges.
    ASSERT_NE(battle.buildings.FriendlyStatue, nullptr);
    EXPECT_FLOAT_EQ(battle.buildings.FriendlyStatue->transform().position().x, -33.0f);
    EXPECT_FLOAT_EQ(battle.buildings.EnemyStatue->transform().position().x, 33.0f);
    // Every layer's renderers draw on the stage.
    for (const char* tag : {"Background", "Middleground", "Foreground"}) {
        engine::Object* layer = engine::Object::findWithTag(tag);
        ASSERT_NE(layer, nullptr) << tag;
        EXPECT_EQ(layer->name(), tag);
        for (engine::Renderer* r : layer->getComponentsInChildren<engine::Renderer>(true))
            EXPECT_EQ(r->sortingLayerName(), "Stage") << r->gameObject().path();
    }
}

struct EdgeCase {
    const char* what;
    json decoration;  // a part beside the -10..10 ground
    float min, max;   // where the foreground's box ends
};

class ForegroundBounds : public testing::TestWithParam<EdgeCase> {};

TEST_P(ForegroundBounds, OnlyPlainRenderersPlaceTheScreenEdges) {
    const EdgeCase& c = GetParam();
    LevelBattle battle;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    level->backgroundPrefab = level->middlegroundPrefab = nullptr;
    level->foregroundPrefab = LayerTemplate("Ground", {Part("Band", -10.0f, -6.0f, 20.0f, 4.0f), c.decoration});
    level->LoadBackground();
    EXPECT_FLOAT_EQ(level->foregroundBounds.min.x, c.min) << c.what;
    EXPECT_FLOAT_EQ(level->foregroundBounds.max.x, c.max) << c.what;
    // The edges' colliders (2 and 3 wide) end exactly at the box, keeping their y.
    EXPECT_FLOAT_EQ(EdgeInner(battle.left, true), c.min) << c.what;
    EXPECT_FLOAT_EQ(EdgeInner(battle.right, false), c.max) << c.what;
    EXPECT_FLOAT_EQ(battle.left->transform().position().x, c.min - 1.0f);
    EXPECT_FLOAT_EQ(battle.right->transform().position().x, c.max + 1.5f);
    EXPECT_FLOAT_EQ(battle.left->transform().position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Decorations, ForegroundBounds,
    testing::Values(
        EdgeCase{"a plain part widens it", Part("Rock", 10.0f, -3.0f, 15.0f, 1.0f), -10.0f, 25.0f},
        EdgeCase{"tagged NotInBounds", Part("Tree", 10.0f, -3.0f, 15.0f, 1.0f, "NotInBounds"), -10.0f, 10.0f},
        EdgeCase{"animated", Part("Flag", -30.0f, -3.0f, 5.0f, 1.0f, "", {{{"type", "Animator"}}}), -10.0f, 10.0f},
        EdgeCase{"with particles", Part("Smoke", -30.0f, -3.0f, 5.0f, 1.0f, "", {{{"type", "ParticleSystem"}}}), -10.0f,
                 10.0f}));

// The box starts as the empty box at the origin, so it always holds the origin.
TEST(LevelBackground, GroundRightOfTheOriginStillReachesIt) {
    LevelBattle battle;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    level->backgroundPrefab = level->middlegroundPrefab = nullptr;
    level->foregroundPrefab = LayerTemplate("Ground", {Part("Band", 5.0f, -6.0f, 20.0f, 4.0f)});
    level->LoadBackground();
    EXPECT_FLOAT_EQ(level->foregroundBounds.min.x, 0.0f);
    EXPECT_FLOAT_EQ(level->foregroundBounds.max.x, 25.0f);
}

TEST(LevelBackground, TheSkyRidesOnTheCameraCentredOnItsWideParts) {
    LevelBattle battle;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    GameCamera& camera = battle.Camera();
    ASSERT_EQ(battle.controller->gameCamera, &camera);
    camera.camera->transform().setPosition({0.0f, -1.8f, -10.0f});  // where the scene has it before the battle
    level->middlegroundPrefab = level->foregroundPrefab = nullptr;
    // Wide parts 4..24 (with the origin: 0..24, centre 12); the narrow sun and the particle
    // part do not count.
    level->backgroundPrefab =
        LayerTemplate("Sky", {Part("Band", 4.0f, -5.0f, 20.0f, 10.0f), Part("Sun", 40.0f, 2.0f, 1.0f, 1.0f),
                              Part("Snow", -60.0f, 0.0f, 30.0f, 1.0f, "", {{{"type", "ParticleSystem"}}})});
    level->LoadBackground();
    engine::Object* sky = level->backgroundObject.get();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->transform().parent(), &camera.camera->transform());
    EXPECT_EQ(sky->name(), "Background");
    EXPECT_TRUE(sky->compareTag("Background"));
    EXPECT_FLOAT_EQ(sky->transform().localPosition().x, -6.0f);
    EXPECT_EQ(sky->findChild("Band")->getComponent<engine::Renderer>()->sortingLayerName(), "Stage");
    // Particles keep their own layer.
    EXPECT_EQ(sky->findChild("Snow")->getComponent<engine::Renderer>()->sortingLayerName(), "Default");
    // The camera carries it.
    const float before = sky->transform().position().x;
    camera.SetCameraPosition(camera.x() + 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(sky->transform().position().x, before + 10.0f);
}

TEST(LevelBackground, ReloadingReplacesEachLayerAndDestroyRemovesAllThree) {
    LevelBattle battle;
    Level* level = battle.PlayAndLoad("OpenField");
    ASSERT_NE(level, nullptr);
    const engine::Ref<engine::Object> first = level->foregroundObject;
    level->LoadBackground();
    for (const char* tag : {"Background", "Middleground", "Foreground"})
        EXPECT_EQ(engine::Object::findGameObjectsWithTag(tag).size(), 1u) << tag;
    EXPECT_FALSE(first);
    EXPECT_TRUE(level->foregroundObject);

    level->DestroyBackground();
    for (const char* tag : {"Background", "Middleground", "Foreground"})
        EXPECT_EQ(engine::Object::findWithTag(tag), nullptr) << tag;
    EXPECT_FALSE(level->backgroundObject);
    EXPECT_FALSE(level->middlegroundObject);
    EXPECT_FALSE(level->foregroundObject);
    // Without layers the parallax has nothing to move (and does not fail).
    battle.Camera();
    level->UpdateBackgroundParallax();
}

TEST(LevelParallax, TheMiddlegroundCrossesItsMovingAreaWithTheCamera) {
    LevelBattle battle;
    Level* level = battle.PlayAndLoad("OpenField");
    ASSERT_NE(level, nullptr);
    engine::Object* hills = level->middlegroundObject.get();
    ASSERT_NE(hills, nullptr);
    // Hills -25..25 on a field -40..40: left ends together, 30 units (+0.1) to slide.
    EXPECT_FLOAT_EQ(level->middlegroundBounds.min.x, -40.0f);
    EXPECT_FLOAT_EQ(level->middlegroundBounds.max.x, 10.0f);
    EXPECT_FLOAT_EQ(hills->transform().position().x, -15.0f);
    const engine::Rect area = level->middlegroundMovingArea;
    EXPECT_FLOAT_EQ(area.x, -15.05f);
    EXPECT_NEAR(area.w, 30.1f, 1e-5f);

    GameCamera& camera = battle.Camera();
    ASSERT_NEAR(camera.ScreenWidth(), kScreenWidth, 1e-4f);
    ASSERT_TRUE(battle.controller->inited());
    const float y = hills->transform().position().y, z = hills->transform().position().z;

    // Left end of the camera's range, through the level's own call.
    camera.SetCameraPosition(-1000.0f, 1.0f);
    ASSERT_NEAR(camera.x(), -40.0f + kScreenWidth / 2.0f, 1e-4f);
    level->UpdateBackgroundParallax();
    EXPECT_NEAR(hills->transform().position().x, area.x, 1e-4f);

    // Right end, through the player's drag: the camera runs the parallax itself.
    camera.MoveCamera({1.0f, 0.0f});
    ASSERT_NEAR(camera.x(), 40.0f - kScreenWidth / 2.0f, 1e-4f);
    EXPECT_NEAR(hills->transform().position().x, area.x + area.w, 1e-4f);

    // Half way, on the level's late step of a frame.
    camera.SetCameraPosition(0.0f, 1.0f);
    battle.Frame();
    EXPECT_NEAR(hills->transform().position().x, area.x + area.w / 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hills->transform().position().y, y);
    EXPECT_FLOAT_EQ(hills->transform().position().z, z);

    // Before the battle is set up the middleground stays where it is.
    battle.controller->hasSetup = false;
    camera.SetCameraPosition(-1000.0f, 1.0f);
    level->UpdateBackgroundParallax();
    EXPECT_NEAR(hills->transform().position().x, area.x + area.w / 2.0f, 1e-4f);
}

TEST(LevelParallax, AFieldNoWiderThanTheScreenLeavesTheMiddlegroundAlone) {
    LevelBattle battle;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    level->backgroundPrefab = nullptr;
    level->foregroundPrefab = LayerTemplate("Ground", {Part("Band", -5.0f, -6.0f, 10.0f, 4.0f)});
    level->middlegroundPrefab = LayerTemplate("Hills", {Part("Hill", -3.0f, -3.0f, 6.0f, 2.0f)});
    Level::TeamBuildings b;
    ASSERT_TRUE(level->LoadLevel([&](const Level::TeamBuildings& got) { b = got; })) << level->loadError;
    battle.friendly->statue = b.FriendlyStatue;
    battle.enemy->statue = b.EnemyStatue;
    battle.controller->hasSetup = true;
    GameCamera& camera = battle.Camera();
    const float x = level->middlegroundObject->transform().position().x;
    for (float target : {-100.0f, 100.0f}) {
        camera.SetCameraPosition(target, 1.0f);
        level->UpdateBackgroundParallax();
        const float now = level->middlegroundObject->transform().position().x;
        ASSERT_FALSE(std::isnan(now));
        EXPECT_FLOAT_EQ(now, x);
    }
}

}  // namespace
}  // namespace ardenfall
