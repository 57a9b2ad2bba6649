// Statue turret costs: three beams swept and drawn by the render system into the in-memory
// rasteriser at 1280x720, and the logic of a turret with three beams, a sword rage and a
// spear madness in one match logic frame of a 12-a-side battle.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/register_kinds.h"
#include "battle/kinds/spells/rage_madness.h"
#include "battle/kinds/spells/statue_turret.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "startup/cache/pools.h"

using namespace ardenfall;
using FixedPoint::VInt3;

namespace {

// Loads a template from the source tree's assets/templates folder. A file that cannot be opened
// leaves the text empty, and a failed parse comes back as a null ref, so callers test the result
// before using it.
engine::TemplateRef Shipped(const std::string& relative) {
    const std::filesystem::path file =
        std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates" / (relative + ".template");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto t = engine::Template::parse(text.str(), file.string());
    return t ? *t : nullptr;
}

// Three beams from a statue top at x -4 to targets 4 to 6 units away, sweeping.
void Aim(std::vector<LazerBeam*>& beams) {
    for (std::size_t i = 0; i < beams.size(); ++i) {
        LazerBeam* b = beams[i];
        b->gameObject().setActive(true);
        b->lazerOrigin = VInt3(-4.0f, 1.5f, 0.0f);
        // The second origin lies 0.14 to the right of the first.
        b->lazerOrigin2 = VInt3(-3.86f, 1.5f, 0.0f);
        // Beam 0 gets endpoints at x 1.5 and 0.5, beam 2 at x 3.5 and 2.5, so the three lie side
        // by side, one unit apart.
        const float x = static_cast<float>(i) + 1.0f;
        b->lazerEndpointA = VInt3(x + 0.5f, -1.0f, 0.0f);
        b->lazerEndpointB = VInt3(x - 0.5f, -1.6f, 0.0f);
        // Rewinding the time and the sound flag lets the same beam objects be fired again, with no
        // new instances during the run.
        b->t = 0.0f;
        b->endSoundPlayed = false;
        // Switched on whatever state the last sweep left them in; either renderer may be null.
        if (b->lazerRenderer) b->lazerRenderer->setEnabled(true);
        if (b->lazerRenderer2) b->lazerRenderer2->setEnabled(true);
    }
}

// range(0): 1 rasterises the frame, 0 only records the draws.
void BM_ThreeTurretBeamsDrawn(benchmark::State& state) {
    RegisterKindComponents();
    engine::registerRenderComponents();
    engine::TemplateRef beamTemplate = Shipped("effects/LazerBeam");
    if (!beamTemplate) {
        state.SkipWithError("no beam template");
        return;
    }
    // Locals go in reverse order, so the render system is destroyed before the font, device and
    // world it was given, and the physics scene before the world.
    engine::World world;
    world.makeCurrent();
    engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});
    engine::HeadlessRenderDevice device(1280, 720);
    device.setRasterize(state.range(0) != 0);
    engine::BoxFont font;
    engine::RenderSystem render(world, device, font);
    engine::Object& view = world.createObject("Camera");
    auto& lens = view.addComponent<engine::Camera>();
    lens.orthographicSize = 6;
    lens.setTargetSize({1280, 720});
    view.transform().setPosition({0.0f, 0.0f, -10.0f});
    std::vector<LazerBeam*> beams;
    // An instance without a LazerBeam is left out of the list, so fewer than three beams are
    // possible.
    for (int i = 0; i < 3; ++i)
        if (auto* b = world.instantiate(*beamTemplate).getComponent<LazerBeam>()) beams.push_back(b);
    Aim(beams);
    constexpr float kFrame = 1.0f / 60.0f;
    int frames = 0;
    for (auto _ : state) {
        // Re-fired before the lines go, so every measured frame draws all three.
        if (++frames % 80 == 0) {
            // Happens at frames 80, 160 and so on, about 1.33 s of world time apart, and is kept
            // out of the measured time.
            state.PauseTiming();
            Aim(beams);
            state.ResumeTiming();
        }
        world.step(kFrame);
        render.renderFrame();
    }
}
BENCHMARK(BM_ThreeTurretBeamsDrawn)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A running match with the three spells cast on the friendly side and one extra enemy for the
// beams. The raw pointers do not own what they point to, and stay null when a template or
// component is missing, so the benchmark checks all four before it starts.
struct SpellMatch {
    std::unique_ptr<BattleSimulation> battle;
    // Keeps the templates alive, since the effect pools are handed the bare address of a
    // template's root. Growth of the vector moves the refs, not the templates behind them.
    std::vector<engine::TemplateRef> templates;
    TurretPower* turret = nullptr;
    Spell* rage = nullptr;
    Spell* madness = nullptr;
    Unit* target = nullptr;

    SpellMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 11;
        options.unitsPerSide = 12;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        // Ends early if Step returns false; otherwise the spells join a match already 200 frames
        // old.
        for (int frame = 0; frame < 200 && battle->Step(out); ++frame) {
        }
        BattleSimulation::Scope running(*battle);
        // The effect pools are set up before any spell is cast. A missing template still leaves a
        // null entry in the list but gets no pool.
        for (const char* e : {"effects/LazerBeam", "effects/StatueTurretTower"}) {
            templates.push_back(Shipped(e));
            if (templates.back()) Pools::AddEffectPool(&templates.back()->root());
        }
        Team& side = *battle->friendly;
        const auto cast = [&](const char* name) -> Spell* {
            templates.push_back(Shipped(std::string("spells/") + name));
            if (!templates.back()) return nullptr;
            Spell* s = engine::Object::instantiate(*templates.back()).getComponent<Spell>();
            if (!s) return nullptr;
            s->cooldown = 1.0e5f;  // lasts the whole run
            s->Init(&side, 1, 0.0f);
            return s;
        };
        // The cast of a null pointer is null too, so a missing spell and one of another type both
        // leave the turret null.
        turret = dynamic_cast<TurretPower*>(cast("StatueTurret"));
        rage = cast("ZazevovaroRage");
        madness = cast("RaruzezeMadness");
        // A target at the statue for the beams.
        if (side.statue && battle->enemy) {
            engine::Object* object = Unit::CreateUnit(UnitType::ZAZEVOVARO);
            target = object ? object->getComponent<Unit>() : nullptr;
            if (target) {
                Team& enemy = *battle->enemy;
                // Team, id, position and both list entries are in place before Init runs, so Init
                // sees a unit that already belongs to the enemy.
                target->team = &enemy;
                target->id = Team::UnitId()++;
                target->transform().setPosition(side.statue->Position() + engine::Vec3{4.0f, 0.0f, 0.0f});
                enemy.units.push_back(target);
                enemy.unitsTeam1.push_back(target);
                target->Init(&enemy);
                // Dropped after Init, so the target is left without an AI to steer it.
                target->ai.reset();
            }
        }
        battle->Step(out);  // the spells start and cast
    }

    // Three live beams on the target, the target unhurt.
    void Refresh() {
        BattleSimulation::Scope running(*battle);
        if (!turret || !target) return;
        target->health = target->MaxHealth();
        // Set before the turret runs below, so that its shots go to this unit and not to whichever
        // enemy led the match.
        battle->enemy->mostForwardUnit = target;
        while (turret->lazerBeams.size() < 3) {
            const std::size_t before = turret->lazerBeams.size();
            // Putting the last shot 100 back in match time makes the next one due at once, so each
            // pass can add a beam: with one beam live, two passes bring the count to three. If a
            // pass adds none, the loop breaks instead of spinning for ever.
            turret->_lastShootTime = MatchHandle::time() - 100.0f;
            turret->UpdateLogic();
            if (turret->lazerBeams.size() == before) break;
        }
        // Older beams are rewound along with the new ones, so all of them start the next stretch
        // at the same age.
        for (LazerBeam* b : turret->lazerBeams) b->t = 0.0f;
        // Counts as a shot just fired, which undoes the shift above and holds back a further beam
        // until the turret's own interval has passed.
        turret->_lastShootTime = MatchHandle::time();
    }
};

// Google Benchmark may call the function several times while it settles the iteration count. The
// static builds the match once, on first use, and its state carries over from one call to the
// next.
SpellMatch& Match() {
    static SpellMatch match;
    return match;
}

// The three spells' passes of one logic frame (turret: render pass with three beams, physics
// pass with their ticks; rage and madness: their render pass).
void BM_TurretRageMadnessLogicPerFrame(benchmark::State& state) {
    SpellMatch& match = Match();
    if (!match.turret || !match.rage || !match.madness || !match.target) {
        state.SkipWithError("the spells or their target are missing");
        return;
    }
    BattleSimulation::Scope running(*match.battle);
    int frames = 0;
    for (auto _ : state) {
        // The count is tested before it is raised, so the first iteration refreshes before any
        // measured work, then every twentieth does.
        if (frames++ % 20 == 0) {
            state.PauseTiming();
            match.Refresh();
            state.ResumeTiming();
        }
        // Only the clock moves here. The battle itself is not stepped, so the cost of units and
        // other match logic stays out of the figure.
        MatchManager::instance().frameTime += 204;  // one logic frame on
        match.turret->UpdateLogic();
        match.rage->UpdateLogic();
        match.madness->UpdateLogic();
        match.turret->FxiedUpdateLogic();
    }
    // Counted after the last iteration, so it shows whether the beams lasted since the latest
    // refresh.
    state.counters["beams"] = static_cast<double>(match.turret->lazerBeams.size());
}
BENCHMARK(BM_TurretRageMadnessLogicPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
