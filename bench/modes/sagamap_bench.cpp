// The saga map's scroll. Targets: one scroll frame's logic (the camera moved, 400 card
// canvases culled, 100 pop-ins stepped) at most 0.4 ms; the same frame drawn by the game
// (the preview map, software-rasterised 1280 x 720, at most 16 cards on) at most 8 ms; the
// path line of 1,000 points through 400 guides made at the start in at most 2 ms. The drawn
// frame is measured in the game's window too; the software rasteriser of the headless
// device (the tests' reference pictures) is far slower than either and is shown apart.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/ports/frontend_port.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_component.h"
#include "modes/screens/saga/missions_line.h"
#include "modes/screens/saga/missions_popins.h"
#include "modes/screens/saga/missions_scroll.h"
#include "modes/screens/saga/saga_menu.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/platform/temp_dir.h"
#ifdef ARDENFALL_SAGAMAP_BENCH_SDL
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"
#endif

namespace {

using namespace ardenfall;

struct Map {
    engine::World world;
    MissionsScroll* scroll = nullptr;
    std::vector<MissionCard*> cards;
    std::vector<PopinOnMissionsMap*> popins;
    Map() {
        world.makeCurrent();
        engine::Object& cam = world.createObject("MapCamera");
        cam.transform().setLocalPosition({0, 7.5f, -6});
        cam.transform().setLocalEulerAngles({42, 0, 0});
        auto& camera = cam.addComponent<TiltedCamera>();
        camera.fieldOfView = 46;
        engine::Object& g = world.createObject("Ground");
        auto& ground = g.addComponent<SagaMapGround>();
        ground.minZ = -4.6f;
        ground.maxZ = SagaMapCardPosition(399).z - 4;
        engine::Object& s = world.createObject("MapScroll");
        scroll = &s.addComponent<MissionsScroll>();
        scroll->camera = &camera;
        scroll->background = &ground;
        for (int i = 0; i < 400; ++i) {
            engine::Object& o = world.createObject("Card");
            o.transform().setLocalPosition(SagaMapCardPosition(i));
            o.addComponent<engine::ui::CanvasComponent>();
            auto& card = o.addComponent<MissionCard>();
            card.lvl = i;
            cards.push_back(&card);
        }
        for (int i = 0; i < 100; ++i) {
            engine::Object& o = world.createObject("Tree");
            o.transform().setLocalPosition({5, 0, 3.0f + 10.4f * static_cast<float>(i)});
            o.addComponent<engine::ShapeRenderer>();
            popins.push_back(&o.addComponent<PopinOnMissionsMap>());
        }
        world.step(1.0f / 60);
    }
    ~Map() { MissionCard::All().clear(); }
};

void BM_SagaMapScrollFrameLogic(benchmark::State& state) {
    Map map;
    float p = 0;
    for (auto _ : state) {
        p = std::fmod(p + 0.003f, 1.0f);
        map.scroll->SetNormalizedPosition(p);
        for (MissionCard* c : map.cards) c->fixedUpdate();
        for (PopinOnMissionsMap* pop : map.popins) pop->update();
        benchmark::ClobberMemory();
    }
    int on = 0;
    for (MissionCard* c : map.cards) on += c->canvas->enabled() ? 1 : 0;
    state.counters["cards_on_last_frame"] = on;
    state.counters["cards"] = 400;
    state.counters["popins"] = 100;
}
BENCHMARK(BM_SagaMapScrollFrameLogic)->Unit(benchmark::kMicrosecond);

// The game's own frame (every component, the layout and the software renderer) on the
// preview map while it scrolls.
void BM_SagaMapScrollFrameRendered(benchmark::State& state) {
    play_test::PlayedBattle play;
    play.Start("");
    if (!play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, 3000)) {
        state.SkipWithError("no main menu");
        return;
    }
    Frontend().LoadScene("SagaMapPreview");
    if (!play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "SagaMapPreview"; }, 3000) ||
        !MissionsScroll::instance) {
        state.SkipWithError("no saga map");
        return;
    }
    // Argument 1: the pictures drawn too; 0: everything up to the drawing (what the frame
    // costs besides the software rasteriser).
    play.device.setRasterize(state.range(0) != 0);
    MissionsScroll* scroll = MissionsScroll::instance;
    float p = 0;
    int mostOn = 0;
    for (auto _ : state) {
        p = std::fmod(p + 0.002f, 1.0f);
        scroll->SetNormalizedPosition(p);
        play.Frame();
        state.PauseTiming();
        int on = 0;
        for (MissionCard* c : MissionCard::All()) on += c->canvas && c->canvas->enabled() ? 1 : 0;
        mostOn = std::max(mostOn, on);
        state.ResumeTiming();
    }
    state.counters["most_cards_on"] = mostOn;
}
BENCHMARK(BM_SagaMapScrollFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(1)->Arg(0);

#ifdef ARDENFALL_SAGAMAP_BENCH_SDL
// The same in the game's window (SDL; needs a display, scripts/bench starts Xvfb), with the
// software renderer of the screenshot tests and with the accelerated one.
void BM_SagaMapScrollFrameInWindow(benchmark::State& state, bool software) {
    engine::WindowSettings settings;
    settings.softwareRenderer = software;
    settings.vsync = false;
    settings.hidden = true;
    auto window = engine::SdlWindow::open(settings);
    auto font = engine::openDefaultFont();
    if (!window || !font) {
        state.SkipWithError("no window");
        return;
    }
    platform_test::TempDir home;
    {
        engine::ResetAll();
        engine::World world;
        world.makeCurrent();
        engine::Input input;
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});
        engine::RenderSystem render(world, (*window)->device(), *font);
        GameStartOptions options;
        options.dataDir = home.path().string();
        auto session = startGame(world, options);
        auto active = [&] { return world.scenes().activeScene().name(); };
        for (int i = 0; i < 1200 && active() != "MainMenu"; ++i) world.step(1.0f / 60);
        Frontend().LoadScene("SagaMapPreview");
        for (int i = 0; i < 1200 && active() != "SagaMapPreview"; ++i) world.step(1.0f / 60);
        MissionsScroll* scroll = MissionsScroll::instance;
        if (!scroll) {
            state.SkipWithError("no saga map");
        } else {
            float p = 0;
            for (auto _ : state) {
                p = std::fmod(p + 0.002f, 1.0f);
                scroll->SetNormalizedPosition(p);
                world.step(1.0f / 60);
            }
        }
        session.reset();
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }
    engine::ResetAll();
}
BENCHMARK_CAPTURE(BM_SagaMapScrollFrameInWindow, software, true)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_CAPTURE(BM_SagaMapScrollFrameInWindow, accelerated, false)->Unit(benchmark::kMillisecond)->Iterations(200);
#endif

void BM_SagaMapPathLineAtStart(benchmark::State& state) {
    Map map;
    engine::Object& root = map.world.createObject("Guides");
    for (int i = 0; i < 400; ++i) {
        engine::Object& g = map.world.createObject("Guide");
        g.transform().setParent(&root.transform());
        g.transform().setLocalPosition(SagaMapCardPosition(i));
        g.addComponent<MissionsLineGuide>();
    }
    engine::Object& o = map.world.createObject("Line");
    auto& line = o.addComponent<engine::LineRenderer>();
    auto& creator = o.addComponent<MissionsLineCreater>();
    creator.line = &line;
    creator.missionCardsRoot = &root;
    creator.numPointsOnCurve = 1000;
    for (auto _ : state) {
        creator.Build();
        benchmark::DoNotOptimize(creator.curve.data());
    }
    state.counters["points"] = static_cast<double>(creator.curve.size());
    state.counters["guides"] = 400;
}
BENCHMARK(BM_SagaMapPathLineAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace
