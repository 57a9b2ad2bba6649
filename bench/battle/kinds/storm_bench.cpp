// Costs of the spells that act on many units: a lightning storm's cast on 50 enemies and one
// of its strikes (bolt, scorch, spark and damage), a heal's cast on 60 units with all its
// single heals, all in a match's logic; and 20 live storm bolts (with the turret's three
// beams where its template exists) drawn in one frame by a headless renderer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/heal_spell.h"
#include "battle/kinds/spells/lightning_storm.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/lightning.h"

using namespace ardenfall;

namespace {

std::string ReadTemplate(const std::string& relative) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/" + relative + ".template");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A match with 60 foot units a side.
struct SpellMatch {
    std::unique_ptr<BattleSimulation> battle;
    engine::TemplateLibrary library;
    engine::TemplateRef bolt;

    SpellMatch() {
        BattleSimulation::Options options;
        options.match = true;
        options.physicsScene = true;
        options.seed = 11;
        options.unitsPerSide = 60;
        options.hashFrames = false;
        battle = std::make_unique<BattleSimulation>(options);
        BattleOutcome out;
        for (int frame = 0; frame < 20 && battle->Step(out); ++frame) {
        }
        BattleSimulation::Scope running(*battle);
        registerEffectComponents();
        for (const char* name : {"lightning/LightningLine", "lightning/StormBolt"})
            library.addText(std::string("Assets/Resources_moved/") + name + ".template", ReadTemplate(name));
        if (auto t = library.get("Assets/Resources_moved/lightning/StormBolt.template")) bolt = *t;
        for (Team* side : {battle->friendly.get(), battle->enemy.get()}) {
            for (int i = 0; i < 60; ++i) {
                engine::Object* object = Unit::CreateUnit(UnitType::ZAZEVOVARO);
                Unit* unit = object ? object->getComponent<Unit>() : nullptr;
                if (!unit) continue;
                unit->team = side;
                unit->teamPlayerId = 1;
                unit->id = Team::UnitId()++;
                unit->stance = side->stance;
                side->units.push_back(unit);
                side->unitsTeam1.push_back(unit);
                const float x = static_cast<float>(side->direction) * (-2.0f - static_cast<float>(i % 10) * 0.8f);
                unit->transform().setPosition({x, -3.5f + static_cast<float>(i / 10) * 0.2f, 0.0f});
                if (unit->analogPhysics) unit->analogPhysics->SyncPositionToPhysics();
                unit->Init(side);
            }
        }
    }

    // Everyone back to the same health, so each iteration does the same work.
    void Wound(Team& side, float share) {
        for (Unit* u : side.units)
            if (u) u->health = u->MaxHealth() * share;
    }
};

SpellMatch& Match() {
    static SpellMatch match;
    return match;
}

// A spell bound to the side without a template, its cast run at once as the next logic
// frame would.
template <class T>
T& MakeSpell(Team& side, std::vector<MatchManager::InvokMatch>& timed) {
    T& spell = engine::World::current().createObject("spell").addComponent<T>();
    spell.cooldown = 8.0f;
    spell.Init(&side, 1, 0.0f);
    for (std::size_t i = 0; i < timed.size(); ++i) timed[i].action();
    return spell;
}

// The cast on 50 enemies: the targets taken and their 50 strikes scheduled.
void BM_StormCastOn50Targets(benchmark::State& state) {
    SpellMatch& m = Match();
    BattleSimulation::Scope running(*m.battle);
    auto& timed = MatchManager::instance().invokMatches;
    Team& enemy = *m.battle->enemy;
    std::vector<Unit*> all = enemy.units;
    enemy.units.resize(std::min<std::size_t>(enemy.units.size(), 50));
    std::int64_t scheduled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        timed.clear();
        state.ResumeTiming();
        LightningStorm& storm = MakeSpell<LightningStorm>(*m.battle->friendly, timed);
        state.PauseTiming();
        scheduled += static_cast<std::int64_t>(timed.size());
        engine::Object::destroyImmediate(&storm.gameObject());
        state.ResumeTiming();
    }
    enemy.units = all;
    timed.clear();
    state.counters["strikes"] = benchmark::Counter(static_cast<double>(scheduled), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StormCastOn50Targets)->Unit(benchmark::kMicrosecond);

// One strike as its logic frame runs it: thunder, bolt, scorch and spark, damage and burn.
void BM_StormOneStrike(benchmark::State& state) {
    SpellMatch& m = Match();
    BattleSimulation::Scope running(*m.battle);
    auto& timed = MatchManager::instance().invokMatches;
    timed.clear();
    Team& enemy = *m.battle->enemy;
    LightningStorm& storm = MakeSpell<LightningStorm>(*m.battle->friendly, timed);
    storm.lightningPrefab = m.bolt;
    timed.clear();
    for (auto _ : state) {
        state.PauseTiming();
        m.Wound(enemy, 1.0f);
        timed.clear();
        state.ResumeTiming();
        storm.StrikeNow(*enemy.units.front());
    }
    timed.clear();
    engine::Object::destroyImmediate(&storm.gameObject());
}
BENCHMARK(BM_StormOneStrike)->Unit(benchmark::kMicrosecond);

// The heal of 60 units in a match: the cast and all 60 single heals (each one in its own
// logic frame in the game).
void BM_HealCastAndHealsOn60(benchmark::State& state) {
    SpellMatch& m = Match();
    BattleSimulation::Scope running(*m.battle);
    auto& timed = MatchManager::instance().invokMatches;
    Team& side = *m.battle->friendly;
    for (auto _ : state) {
        state.PauseTiming();
        m.Wound(side, 0.2f);
        timed.clear();
        state.ResumeTiming();
        HealSpell& heal = MakeSpell<HealSpell>(side, timed);
        for (auto& entry : timed) entry.action();
        state.PauseTiming();
        engine::Object::destroyImmediate(&heal.gameObject());
        state.ResumeTiming();
    }
    timed.clear();
}
BENCHMARK(BM_HealCastAndHealsOn60)->Unit(benchmark::kMicrosecond);

// 20 storm bolts alive together (kept alive, rebuilding as the game's do in their half
// second), drawn at 1280 x 720; one
// iteration is one rendered frame: the bolts' rebuilds and the render system's draw lists
// (arg 0), or that and the headless device filling every pixel in software (arg 1, the
// picture path of the tests, far slower than a real renderer).
void BM_Render20LiveBolts(benchmark::State& state) {
    engine::World world;
    world.makeCurrent();
    registerEffectComponents();
    engine::HeadlessRenderDevice device{1280, 720};
    device.setRasterize(state.range(0) != 0);
    engine::BoxFont font;
    engine::RenderSystem render(world, device, font);
    world.createObject("Camera").addComponent<engine::Camera>();
    engine::TemplateLibrary library;
    for (const char* name : {"lightning/LightningLine", "lightning/StormBolt"})
        library.addText(std::string("Assets/Resources_moved/") + name + ".template", ReadTemplate(name));
    auto bolt = library.get("Assets/Resources_moved/lightning/StormBolt.template");
    if (!bolt) {
        state.SkipWithError("no bolt template");
        return;
    }
    std::vector<std::shared_ptr<bool>> alive;
    auto spawn = [&](int i) {
        Lightning& l = *engine::Object::instantiate(**bolt).getComponent<Lightning>();
        l.ProbabilityAdditionalLightning = 0.5f;
        l.MaxTimeLifeSubLightning = 0.5f;
        l.HasLoop = true;
        const float x = -9.0f + static_cast<float>(i) * 0.9f;
        l.Create({x + 1.5f, 12.0f, -3.45f}, {x, -3.5f, -3.45f});
        alive.push_back(l.lifeToken());
    };
    for (int i = 0; i < 20; ++i) spawn(i);
    // The turret's three beams, as lines from the statue to the front.
    std::filesystem::path beamFile = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/effects/LazerBeam.template";
    int beams = 0;
    std::vector<engine::TemplateRef> beamTemplates;
    if (std::filesystem::exists(beamFile)) {
        if (auto t = engine::Template::parse(ReadTemplate("effects/LazerBeam"), "LazerBeam", library.resolver())) {
            beamTemplates.push_back(*t);
            for (int i = 0; i < 3; ++i) {
                engine::Object& o = engine::Object::instantiate(**t);
                o.setActive(true);
                for (auto* line : o.getComponentsInChildren<engine::LineRenderer>(true)) {
                    line->setPositions({{-12.0f, -1.0f + static_cast<float>(i)}, {6.0f, -3.5f}});
                    ++beams;
                }
            }
        }
    }
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60.0f);
    for (auto _ : state) world.step(1.0f / 60.0f);
    int live = 0;
    std::size_t lines = 0;
    for (const auto& a : alive) live += *a ? 1 : 0;
    for (Lightning* l : world.findObjectsOfType<Lightning>())
        lines += l->gameObject().getComponentsInChildren<LineSubLightning>().size();
    state.counters["bolts"] = live;
    state.counters["branch_lines"] = static_cast<double>(lines);
    state.counters["beam_lines"] = beams;
}
BENCHMARK(BM_Render20LiveBolts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
