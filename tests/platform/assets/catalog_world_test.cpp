// The catalog and the figures inside a running engine world: scenes loaded through the
// engine's scenes, tasks awaiting loads, and figures drawn by the render world.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/platform/assets/catalog_fixture.h"

namespace platform {
namespace {

using namespace testing_support;

// Runs the asset catalog and the skeleton figures inside a live engine world. The fixture stages a
// small content folder, opens a catalog on it, and steps the world until a load finishes, which is
// how scene loads and waiting coroutines move forward. The drawing test instead poses a figure by
// hand and reads single pixels from a headless device. The last test opens the game's own staged
// content and lets the world's steps drive the figures.
class CatalogWorld : public testing::Test {
protected:
    // The scene file must be written before stage(), which builds the folder that settings()
    // points the catalog at. Its two objects are the root objects the scene test counts.
    void SetUp() override {
        world.makeCurrent();
        content.writeAssets();
        writeFile(content.root() / "assets/scenes/Battle.scene", R"({"name": "Battle", "objects": [{"name": "Statue"}, {"name": "Wall"}]})");
        content.stage();
        catalog = std::make_unique<AssetCatalog>(content.settings());
    }
    // Gives up after 2000 steps, which is at least two seconds of real time and about 33 seconds
    // of game time. The short sleep gives work off the main thread time to finish. The condition
    // is asked once more at the end, so a load completed by the last step still counts.
    template <class Pred>
    bool stepUntil(Pred done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            world.step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Destroyed last, after the catalog and the content, because members go in reverse order.
    engine::World world;
    TempContent content;
    std::unique_ptr<AssetCatalog> catalog;
};

TEST_F(CatalogWorld, SceneLoadsThroughTheEngineScenesWithModeAndActivation) {
    auto load = catalog->loadScene(world.scenes(), "Assets/_Scenes/Battle.scene", engine::LoadSceneMode::Additive, true);
    ASSERT_TRUE(stepUntil([&] { return load->isDone(); }));
    ASSERT_TRUE(load->succeeded()) << load->error();
    ASSERT_NE(load->result(), nullptr);
    EXPECT_EQ(load->result()->name(), "Battle");
    EXPECT_EQ(load->result()->rootObjects().size(), 2u);
    EXPECT_NE(world.scenes().getSceneByAddress("Assets/_Scenes/Battle.scene"), nullptr);

    // A scene that is not in the catalog must still finish, with a failure and a null result, or
    // code waiting for it would hang.
    auto missing = catalog->loadScene(world.scenes(), "Assets/_Scenes/Nowhere.scene", engine::LoadSceneMode::Single, true);
    ASSERT_TRUE(stepUntil([&] { return missing->isDone(); }));
    EXPECT_FALSE(missing->succeeded());
    EXPECT_EQ(missing->result(), nullptr);
}

// Both parameters are references kept in the coroutine's frame, so the catalog and the log must
// outlive the task. Each await is followed by one log entry, which lets the test see how far the
// coroutine got.
engine::Task<> awaitLoads(AssetCatalog& catalog, std::vector<std::string>& log) {
    auto good = catalog.loadAsset("Assets/Resources_moved/units/Archer.template");
    co_await good;
    log.push_back(good->succeeded() ? "archer" : "archer failed");
    auto bad = catalog.loadAsset("Assets/Resources_moved/units/Ghost.template");
    co_await bad;  // completes on failure too
    log.push_back(bad->succeeded() ? "ghost" : "ghost failed");
    auto group = catalog.loadAssets({"units1", "effects"}, MergeMode::Union);
    co_await group;
    log.push_back(std::to_string(group->result().size()));
}

TEST_F(CatalogWorld, TasksAwaitLoadsThatSucceedOrFail) {
    std::vector<std::string> log;
    // The log is declared before the task, so the task is destroyed first and never holds a
    // dangling reference.
    auto task = awaitLoads(*catalog, log);
    ASSERT_TRUE(stepUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"archer", "ghost failed", "5"}));
}

// The body bone starts at (0, 0.5) and points up, so its capsule covers y 0.5 to 1.5. The head
// sits at its end, and the ball's centre, 0.3 further along, lands at (0, 1.8). Bow turns the body
// by -90 degrees over one second, which lays it flat and moves the ball to (1.3, 0.5).
constexpr const char* kFigure = R"({
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.5, "rotation": 90, "length": 1},
            {"name": "head", "parent": "body", "x": 1}],
  "slots": [{"name": "body", "bone": "body", "attachment": "stick"}, {"name": "head", "bone": "head", "attachment": "ball"}],
  "skins": {"default": {"body": {"stick": {"parts": [{"kind": "capsule", "from": [0, 0], "to": [1, 0], "radius": 0.1, "color": "000000ff"}]}},
                        "head": {"ball": {"parts": [{"kind": "circle", "center": [0.3, 0], "radius": 0.3, "color": "ff0000ff"}]}}}},
  "animations": {"Bow": {"bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": -90}]}}}}
})";

TEST_F(CatalogWorld, FigureIsDrawnByTheRenderWorldAndFollowsItsAnimation) {
    auto data = parseSkeletonJson(kFigure, "figure");
    ASSERT_TRUE(data) << data.error();
    engine::HeadlessRenderDevice device{100, 100};
    engine::RenderWorld render;
    engine::Camera camera;
    camera.orthographicSize = 2.5f;  // 20 px per unit, centred on the origin
    camera.backgroundColor = engine::Color::white();
    SkeletonRenderer figure;
    figure.setSkeletonData(*data);
    // With the engine not driving it, the figure changes only through step() and refreshPose(), so
    // each picture shows an exact time.
    figure.drivenByEngine = false;
    render.add(figure);
    // Reads the pixel under a world position. At 20 px per unit, the head at y 1.8 is 36 px above
    // the centre of the 100 px window, well inside it.
    auto at = [&](float x, float y) {
        const engine::Vec2 s = camera.worldToScreen({x, y});
        return device.windowPixels().colorAt(int(s.x), int(s.y));
    };
    figure.refreshPose();
    render.render(camera, device);
    EXPECT_EQ(at(0, 1.0f), (engine::Color{0, 0, 0, 1})) << "body upright";
    EXPECT_EQ(at(0, 1.8f), (engine::Color{1, 0, 0, 1})) << "head on top";
    figure.state().setAnimation(0, "Bow", false);
    figure.step(1);  // bent forward 90 degrees: the head is now to the right
    render.render(camera, device);
    EXPECT_EQ(at(1.3f, 0.5f), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(at(0, 1.8f), engine::Color::white());
    // Mirrors the figure about its root, so the ball goes from x 1.3 to -1.3. The pose must be
    // refreshed before the next render shows it.
    figure.skeleton().scaleX = -1;  // facing the other way
    figure.refreshPose();
    render.render(camera, device);
    EXPECT_EQ(at(-1.3f, 0.5f), (engine::Color{1, 0, 0, 1}));
    // The figure is destroyed before the render world, being declared after it, so it has to be
    // taken out first.
    render.remove(figure);
}

TEST_F(CatalogWorld, ShowcaseSceneBuildsAnimatedFiguresFromTheGameContent) {
    CatalogSettings settings;
    settings.contentDir = ARDENFALL_CONTENT_DIR;
    AssetCatalog game(settings);
    ASSERT_EQ(game.openError(), "") << "build the `content` target first";
    // The components and the data source must be in place before the scene is loaded, since its
    // objects are built with skeleton renderers that look up their data by address.
    registerSkeletonComponents();
    SkeletonRenderer::setDataSource([&game](std::string_view address) -> std::shared_ptr<const SkeletonData> {
        auto asset = game.loadAssetNow(std::string(address));
        return asset ? asset->get<SkeletonData>() : nullptr;
    });
    auto load = game.loadScene(world.scenes(), "Assets/_Scenes/FigureShowcase.scene", engine::LoadSceneMode::Additive, true);
    ASSERT_TRUE(stepUntil([&] { return load->isDone(); }));
    ASSERT_TRUE(load->succeeded()) << load->error();
    std::vector<SkeletonRenderer*> figures;
    for (engine::Object* object : load->result()->rootObjects())
        if (auto* r = object->getComponent<SkeletonRenderer>()) figures.push_back(r);
    ASSERT_EQ(figures.size(), 5u);
    // Thirty steps of 1/30 s make one second, comfortably past the 0.5 s of track time asked for
    // below.
    for (int i = 0; i < 30; ++i) world.step(1.0f / 30);
    for (SkeletonRenderer* r : figures) {
        ASSERT_TRUE(r->hasSkeleton()) << r->skeletonAddress();
        ASSERT_NE(r->state().getCurrent(0), nullptr);
        EXPECT_GT(r->state().getCurrent(0)->trackTime(), 0.5f) << "the engine drives the figures";
        EXPECT_FALSE(r->mesh().vertices.empty());
    }
    // Relies on the order of the objects in the scene file: the figure playing Death must stay the
    // last one.
    EXPECT_EQ(figures.back()->state().getCurrent(0)->name(), "Death");
    // The source holds a reference to the local catalog, so it must be cleared before that catalog
    // is destroyed.
    SkeletonRenderer::setDataSource(nullptr);
}

}  // namespace
}  // namespace platform
