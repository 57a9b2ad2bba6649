// Arrow costs. A match logic frame of a 2 x 50 battle with 300 arrows in flight past the enemy
// front (each runs the full box test every step) and 300 stuck in enemy units; the offline fixed
// step of 100 bodies with 300 arrow triggers flying through them; 600 shipped arrows with their
// trails flying and drawn by the render system into the in-memory rasteriser at 1280x720.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "battle/kinds/register_kinds.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ardenfall;

namespace {

// Each benchmark builds its scene first and then times repeated steps over it, bringing the arrows
// back whenever they have landed or flown off. The match benchmark keeps one static ArrowMatch,
// and calls Refill with the clock stopped before each frame so that the flying and stuck groups
// start it in their roles. The other two build a local world on each call and send their arrows
// off again at a fixed interval through a relaunch lambda. The drawing benchmark times itself by
// hand, so that flight and drawing are told apart.
constexpr int kFlying = 300;
constexpr int kStuck = 300;

// Owns the simulation; the three lists hold plain pointers to objects living in its world, so they
// are good only as long as battle is.
struct ArrowMatch {
    std::unique_ptr<BattleSimulation> battle;
    std::vector<ArrowProjectile*> flying;
    std::vector<ArrowProjectile*> stuck;
    std::vector<Unit*> targets;

    ArrowMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 5;
        options.unitsPerSide = 50;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        // The battle set up, then 50 foot units a side fielded at once, facing each other.
        BattleOutcome out;
        // The work is in the condition: up to 20 frames are stepped, fewer if Step returns false.
        // The sides are touched only afterwards.
        for (int frame = 0; frame < 20 && battle->Step(out); ++frame) {
        }
        // Held to the end of the constructor, since everything below creates or changes objects of
        // this battle. The stepping above runs without it, as does the timed Step in the
        // benchmark.
        BattleSimulation::Scope running(*battle);
        // Dealt out by i % 3, so 50 units make 17, 17 and 16 of the three kinds.
        const UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::ARCHER};
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            for (int i = 0; i < 50; ++i) {
                engine::Object* object = Unit::CreateUnit(kinds[i % 3]);
                Unit* unit = object ? object->getComponent<Unit>() : nullptr;
                // A unit that could not be created is left out, so a side can end up short; the
                // unit counters of the benchmark show the real numbers.
                if (!unit) continue;
                unit->team = side;
                unit->teamPlayerId = 1;
                // One counter serves both sides, so no two units fielded here share an id.
                unit->id = Team::UnitId()++;
                unit->stance = side->stance;
                // Ten columns by five rows. With a direction of 1, i = 0 stands at x = -4 and i =
                // 9 at -11.2; a direction of -1 mirrors this to 4 and 11.2. The integer division i
                // / 10 picks the row, from y = -3.5 up to -1.9.
                const float x = static_cast<float>(side->direction) * (-4.0f - static_cast<float>(i % 10) * 0.8f);
                unit->transform().setPosition({x, -3.5f + static_cast<float>(i / 10) * 0.4f, 0.0f});
                // The position goes from the transform to the physics, so this has to follow
                // setPosition.
                if (unit->analogPhysics) unit->analogPhysics->SyncPositionToPhysics();
                side->units.push_back(unit);
                side->unitsTeam1.push_back(unit);
                unit->FaceDirection(static_cast<float>(side->direction));
                // Comes last, when team, id, stance, place and facing are set and the unit is
                // already in its side's lists.
                unit->Init(side);
            }
        }
        // Taken once, after the fielding, from whatever the enemy list holds by then; empty slots
        // and dead units are passed over. The list is not renewed later.
        for (Unit* u : battle->enemy->units)
            if (u && !u->IsDead()) targets.push_back(u);
        // Both groups are made alike; only the list an arrow lands in, the first 300 in flying and
        // the rest in stuck, decides how Refill treats it.
        for (int i = 0; i < kFlying + kStuck; ++i) {
            engine::Object& o = battle->world().createObject("Arrow");
            o.addComponent<AnalogPhysics>();
            auto& a = o.addComponent<ArrowProjectile>();
            a.analogPhysics = o.getComponent<AnalogPhysics>();
            // Still and weightless: it stays in flight, past the front, above every box.
            a.gravityScale = 0.0f;
            (i < kFlying ? flying : stuck).push_back(&a);
        }
    }

    // Puts every flying arrow back in flight and every stuck one back in its unit.
    void Refill() {
        BattleSimulation::Scope running(*battle);
        // Without a front unit the arrows gather around x = 0 instead.
        const Unit* front = battle->enemy->mostForwardUnit;
        const float x = front ? front->Position().x : 0.0f;
        for (std::size_t i = 0; i < flying.size(); ++i) {
            ArrowProjectile* a = flying[i];
            // An arrow still active and unstopped keeps its flight; only those that were switched
            // off or came to rest are launched again.
            if (a->gameObject().activeSelf() && !a->hasStopped) continue;
            a->gameObject().setActive(true);
            a->team = battle->friendly.get();
            a->launchY = -10.0f;
            // Thirty places 0.1 apart, from x to x + 2.9, with ten arrows on each. At y = 40 they
            // are far above the units, which were fielded between -3.5 and -1.9, and 50 above
            // their launchY.
            a->transform().setPosition({x + static_cast<float>(i % 30) * 0.1f, 40.0f, 0.0f});
            a->Init({1.0f, 0.0f, 0.0f}, 0.0f, nullptr, ArrowType::NONE, false);
        }
        // The test for an empty target list also protects the modulo below from dividing by zero.
        for (std::size_t i = 0; i < stuck.size() && !targets.empty(); ++i) {
            ArrowProjectile* a = stuck[i];
            if (a->gameObject().activeSelf() && a->hasStopped) continue;
            // Spreads the arrows evenly: with 50 targets each unit carries six.
            Unit* u = targets[i % targets.size()];
            a->gameObject().setActive(true);
            a->team = battle->friendly.get();
            a->launchY = u->Position().y;
            a->transform().setPosition(u->Position());
            a->Init({1.0f, 0.0f, 0.0f}, 0.0f, nullptr, ArrowType::NONE, false);
            // Init has to come first: it starts a flight, and this call then ends it in the unit,
            // leaving the arrow in the stopped state that the check above looks for.
            a->StopProjectileBox2D(&u->gameObject(), u, true);
        }
    }
};

void BM_MatchFrameWithArrows(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count. The armies are built once, before any timing, and the battle carries on
    // from one call to the next.
    static ArrowMatch match;
    BattleOutcome out;
    for (auto _ : state) {
        state.PauseTiming();
        match.Refill();
        state.ResumeTiming();
        benchmark::DoNotOptimize(match.battle->Step(out));
    }
    // Read after the last step with no refill in between, so the counts show how many arrows kept
    // their role through a frame. Totals below 300 mean that some left it.
    std::int64_t inFlight = 0, inUnits = 0;
    for (const ArrowProjectile* a : match.flying) inFlight += a->gameObject().activeSelf() && !a->hasStopped;
    for (const ArrowProjectile* a : match.stuck) inUnits += a->gameObject().activeSelf() && a->hasStopped;
    state.counters["flying_after"] = static_cast<double>(inFlight);
    state.counters["stuck_after"] = static_cast<double>(inUnits);
    // The targets gathered at construction, not the enemies alive now.
    state.counters["enemy_units"] = static_cast<double>(match.targets.size());
    state.counters["friendly_units"] = static_cast<double>(match.battle->friendly->units.size());
}
BENCHMARK(BM_MatchFrameWithArrows)->Unit(benchmark::kMillisecond);

// 100 bodies in a row and 300 arrow triggers flying through them, on the engine's physics.
void BM_OfflineStepWithArrowTriggers(benchmark::State& state) {
    RegisterKindComponents();
    engine::World world;
    world.makeCurrent();
    engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});
    for (int i = 0; i < 100; ++i) {
        engine::Object& body = world.createObject("Body");
        body.setTag("BodyCollider");
        // The row runs from x = -25 to 24.5 in steps of 0.5, its heights cycling through 0 to 1.2.
        body.transform().setPosition({static_cast<float>(i) * 0.5f - 25.0f, static_cast<float>(i % 5) * 0.3f, 0.0f});
        auto& rb = body.addComponent<engine::Rigidbody2D>();
        rb.setIsKinematic(true);
        body.addComponent<engine::BoxCollider2D>().setSize({0.4f, 1.1f});
    }
    std::vector<ArrowProjectile*> arrows;
    for (int i = 0; i < 300; ++i) {
        engine::Object& o = world.createObject("Arrow");
        auto& rb = o.addComponent<engine::Rigidbody2D>();
        rb.setGravityScale(0.0f);
        auto& c = o.addComponent<engine::BoxCollider2D>();
        // A trigger reports overlaps without pushing, so the arrows pass through the bodies.
        c.setIsTrigger(true);
        c.setSize({0.12f, 0.08f});
        arrows.push_back(&o.addComponent<ArrowProjectile>());
    }
    const auto relaunch = [&] {
        // The arrow is detached before it is placed, so a parent it may have picked up in flight
        // no longer carries it, and Init comes after the launch values are set.
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            ArrowProjectile* a = arrows[i];
            a->gameObject().setActive(true);
            a->transform().setParent(nullptr, true);
            // Starts at the left end of the row, x from -26 to -24.2, and flies towards positive x
            // along it.
            a->transform().setPosition({-26.0f + static_cast<float>(i % 10) * 0.2f, static_cast<float>(i % 7) * 0.2f, 0.0f});
            a->launchY = -5.0f;
            a->gravityScale = 0.0f;
            a->Init({1.0f, 0.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
        }
    };
    relaunch();
    int steps = 0;
    for (auto _ : state) {
        // Counted before the test, so the first relaunch falls on step 150; the launch ahead of
        // the loop covers the steps before that. The clock is stopped, so relaunching adds nothing
        // to the step's cost.
        if (++steps % 150 == 0) {
            state.PauseTiming();
            relaunch();
            state.ResumeTiming();
        }
        world.step(world.time().fixedDeltaTime());
    }
}
BENCHMARK(BM_OfflineStepWithArrowTriggers)->Unit(benchmark::kMicrosecond);

// Returns null if the text does not parse. A file that cannot be opened is not caught here: it
// yields an empty text, which goes to the parser like any other.
engine::TemplateRef ShippedArrowTemplate() {
    const std::filesystem::path file =
        std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/projectiles/Arrow.template";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto t = engine::Template::parse(text.str(), file.string());
    return t ? *t : nullptr;
}

// range(0): 1 rasterises the frame, 0 only records the draws (the cost of the render system).
// Budget: 3 ms a frame for the drawing.
void BM_SixHundredArrowsWithTrailsDrawn(benchmark::State& state) {
    // Both registrations come before the template is parsed and instantiated.
    RegisterKindComponents();
    engine::registerRenderComponents();
    engine::TemplateRef arrowTemplate = ShippedArrowTemplate();
    if (!arrowTemplate) {
        state.SkipWithError("no arrow template");
        return;
    }
    engine::World world;
    world.makeCurrent();
    engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});
    engine::HeadlessRenderDevice device(1280, 720);
    device.setRasterize(state.range(0) != 0);
    engine::BoxFont font;
    // Declared after the world, device and font it is given, so it is destroyed before them.
    engine::RenderSystem render(world, device, font);
    engine::Object& view = world.createObject("Camera");
    auto& lens = view.addComponent<engine::Camera>();
    lens.orthographicSize = 6;
    lens.setTargetSize({1280, 720});
    view.transform().setPosition({0.0f, 0.0f, -10.0f});
    std::vector<ArrowProjectile*> arrows;
    for (int i = 0; i < 600; ++i) {
        engine::Object& o = world.instantiate(*arrowTemplate);
        // An instance without the arrow component is not collected; the arrows counter shows how
        // many were.
        if (auto* a = o.getComponent<ArrowProjectile>()) arrows.push_back(a);
    }
    const auto relaunch = [&] {
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            ArrowProjectile* a = arrows[i];
            a->gameObject().setActive(true);
            a->transform().setParent(nullptr, true);
            // The column repeats every 20 arrows and the row every 30, which makes 60 different
            // places with ten arrows on each, x from -10 to -6.2 and y from -5 to 3.7.
            a->transform().setPosition({-10.0f + static_cast<float>(i % 20) * 0.2f, -5.0f + static_cast<float>(i % 30) * 0.3f, 0.0f});
            a->launchY = -20.0f;
            a->Init({1.0f, 0.6f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
        }
    };
    relaunch();
    constexpr float kFrame = 1.0f / 60.0f;
    int frames = 0;
    // The figure is the drawing alone; the arrows' flight (physics and logic) is beside it.
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{};
    double trailPoints = 0.0, triangles = 0.0;
    for (auto _ : state) {
        // Every 60 frames of 1/60 s, once per simulated second. It runs before t0 is taken, so it
        // counts neither as stepping nor as drawing.
        if (++frames % 60 == 0) relaunch();
        const auto t0 = Clock::now();
        world.step(kFrame);
        const auto t1 = Clock::now();
        render.renderFrame();
        // Only the span from t1, the drawing, is reported as the iteration's time; t0 to t1 is
        // summed up separately for step_ms. The trail and triangle sums below fall outside both.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t1).count());
        stepping += t1 - t0;
        for (const ArrowProjectile* a : arrows)
            for (const engine::Object* t : {a->trail, a->trail2})
                if (const auto* r = t ? t->getComponent<engine::TrailRenderer>() : nullptr) trailPoints += r->pointCount();
        triangles += render.lastStats().triangles;
    }
    // At least 1, so the averages never divide by zero.
    const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["arrows"] = static_cast<double>(arrows.size());
    state.counters["trail_points_avg"] = trailPoints / n;
    state.counters["triangles_avg"] = triangles / n;
    state.counters["step_ms"] = std::chrono::duration<double, std::milli>(stepping).count() / n;
}
// UseManualTime makes the library report what SetIterationTime was given; without it the physics
// step would be in the figure too.
BENCHMARK(BM_SixHundredArrowsWithTrailsDrawn)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
