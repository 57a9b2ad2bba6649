// Renderers and cameras as engine components: they follow their objects, join the
// world's render system while enabled, and take their fields from template data.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"

using namespace engine;
using nlohmann::json;

namespace {

class RenderComponents : public ::testing::Test {
protected:
    World world;
    HeadlessRenderDevice device{200, 100};
    BoxFont font;
    std::unique_ptr<RenderSystem> system;
    Camera* camera = nullptr;

    void SetUp() override {
        registerRenderComponents();
        world.makeCurrent();
        system = std::make_unique<RenderSystem>(world, device, font);
        Object& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        camera->orthographicSize = 5;  // 10 px per unit on a 100 px tall target
        camera->backgroundColor = Color::black();
    }
    Color at(float wx, float wy) {
        Vec2 s = camera->worldToScreen({wx, wy});
        return device.windowPixels().colorAt(int(s.x), int(s.y));
    }
    Status set(Component& c, const char* field, const json& value) {
        FieldContext ctx;
        ctx.source = "test";
        ctx.objectPath = c.gameObject().path();
        return ComponentRegistry::setField(c, field, value, ctx);
    }
};

TEST_F(RenderComponents, ShapeFollowsItsObjectAndLeavesWhenDisabled) {
    Object& obj = world.createObject("Bush");
    auto& shape = obj.addComponent<ShapeRenderer>();
    ASSERT_TRUE(set(shape, "shapes", json::parse(R"([{"kind": "rect", "points": [[-1, -1], [2, 2]], "color": "#ff0000"}])")));
    ASSERT_TRUE(set(shape, "sortingLayerName", "Foreground"));
    EXPECT_EQ(shape.sortingLayerName(), "Foreground");
    world.step(1.0f / 60);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(at(0, 0), (Color{1, 0, 0, 1}));

    obj.transform().setPosition({6, 2, 0});
    world.step(1.0f / 60);
    EXPECT_EQ(at(0, 0), Color::black());
    EXPECT_EQ(at(6, 2), (Color{1, 0, 0, 1}));
    Bounds b = shape.worldBounds();
    EXPECT_NEAR(b.min.x, 5, 1e-4f);
    EXPECT_NEAR(b.max.y, 3, 1e-4f);

    obj.setActive(false);
    world.step(1.0f / 60);
    EXPECT_EQ(at(6, 2), Color::black());
    EXPECT_EQ(system->renderWorld().size(), 0u);
    obj.setActive(true);
    shape.setEnabled(false);
    world.step(1.0f / 60);
    EXPECT_EQ(at(6, 2), Color::black());
}

TEST_F(RenderComponents, CameraFollowsItsObject) {
    Object& obj = world.createObject("Dot");
    auto& shape = obj.addComponent<ShapeRenderer>();
    shape.setMesh(tessellateRect({-0.5f, -0.5f}, {1, 1}, {0, 1, 0, 1}));
    obj.transform().setPosition({20, 0, 0});
    world.step(1.0f / 60);
    EXPECT_EQ(system->lastStats().renderers, 0) << "outside the view";
    camera->gameObject().transform().setPosition({20, 0, -10});
    world.step(1.0f / 60);
    EXPECT_EQ(system->lastStats().renderers, 1);
    EXPECT_EQ(device.windowPixels().colorAt(100, 50), (Color{0, 1, 0, 1}));
}

TEST_F(RenderComponents, ParticlesPlayOnStartAndFollowTheTimeScale) {
    Object& obj = world.createObject("Chips");
    auto& ps = obj.addComponent<ParticleSystem>();
    ASSERT_TRUE(set(ps, "settings", json::parse(R"({"bursts": [[0, 12]], "startLifetime": 5, "startSpeed": [1, 2],
                                                     "seed": 9, "gravity": 1})")));
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(ps.particleCount(), 12);
    Vec2 before = ps.particles()[0].position;
    world.time().setTimeScale(0);
    world.step(1.0f / 60);
    EXPECT_EQ(ps.particles()[0].position, before) << "scaled particles freeze at time scale 0";
    ps.settings.useUnscaledTime = true;
    world.step(1.0f / 60);
    EXPECT_NE(ps.particles()[0].position, before);
}

TEST_F(RenderComponents, BadFieldDataNamesTheFieldAndKeepsTheOldValue) {
    Object& obj = world.createObject("Line");
    auto& line = obj.addComponent<LineRenderer>();
    line.startWidth = 0.3f;
    Status bad = set(line, "startColor", json::parse(R"([1, "x", 0])"));
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("LineRenderer.startColor"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("Line"), std::string::npos);
    EXPECT_EQ(line.startColor, Color::white());
    auto& shape = obj.addComponent<ShapeRenderer>();
    Status unknownKind = set(shape, "shapes", json::parse(R"([{"kind": "star", "points": [[0, 0]]}])"));
    ASSERT_FALSE(unknownKind);
    EXPECT_NE(unknownKind.error().find("star"), std::string::npos);
    Status tooFew = set(shape, "shapes", json::parse(R"([{"kind": "polygon", "points": [[0, 0], [1, 1]]}])"));
    EXPECT_FALSE(tooFew);
    Status burst = set(obj.addComponent<ParticleSystem>(), "settings", json::parse(R"({"bursts": [[0, -5]]})"));
    EXPECT_FALSE(burst);
    ASSERT_TRUE(set(line, "positions", json::parse("[[0, 0], [1, 0], [1, 1]]")));
    EXPECT_EQ(line.positionCount(), 3);
    // Values written back read the same.
    json snap = ComponentRegistry::snapshot(line);
    EXPECT_EQ(snap.dump().find("positions") != std::string::npos, true);
}

}  // namespace
