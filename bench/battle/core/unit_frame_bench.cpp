// Frame logic of built units in a match: 200 sword fighters (100 a side, from the game's
// unit template, too sturdy to fall) marching at each other and fighting, through the
// match loop's logic, late and physics passes, without rendering or the animation pass.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_components.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/skin_shop_controller.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"

using namespace ardenfall;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const platform::SkeletonData> LoadSkeleton(std::string_view address) {
    static std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>> cache;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    const std::string prefix = "Assets/Skeletons/";
    if (address.substr(0, prefix.size()) != prefix) return nullptr;
    const auto file = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/skeletons" /
                      std::string(address.substr(prefix.size()));
    auto parsed = platform::parseSkeletonJson(ReadFile(file), file.string());
    if (!parsed) return nullptr;
    cache.emplace(std::string(address), *parsed);
    return *parsed;
}

// Marches toward the enemy's front and strikes once it is in reach (the side's own
// front-most unit search stands in for a target search).
class MarchAi : public Ai {
public:
    using Ai::Ai;
    void Update() override {
        Team* side = unit->team;
        if (!side || !side->enemyTeam) return;
        const Unit* front = side->enemyTeam->mostForwardUnit;
        if (front && !front->IsDead() && std::abs(front->Position().x - unit->Position().x) < unit->attackRange + 1.0f) {
            unit->Attack();
        } else {
            unit->Run(static_cast<float>(side->direction) * 1000.0f, 0.0f, true);
        }
    }
};

// A loop-back match with the battle controller, level, interface, pools and both sides.
struct BenchBattle {
    BenchBattle() {
        registerUnitComponents();
        platform::SkeletonRenderer::setDataSource(LoadSkeleton);
        auto& mm = MatchManager::instance();
        mm.Reply(true);
        Team::UnitId() = 0;
        MatchHandle::analogPhysics().clear();
        FromServer::instance().destroy();
        engine::ResetAll();
        AA::SyncLoadType = 0;

        const auto dir = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates";
        auto bar = engine::Template::parse(ReadFile(dir / "HealthBarCanvas.template"), "HealthBarCanvas");
        if (bar) healthBar = *bar;
        AssetCache::HealthBarCanvas = healthBar ? &const_cast<engine::Object&>(healthBar->root()) : nullptr;
        auto sword = engine::Template::fromJson(nlohmann::json::parse(ReadFile(dir / "units/Zazevovaro.template")),
                                                "Zazevovaro");
        if (sword) swordTemplate = *sword;
        Pools::templateSource = [this] {
            Pools::Templates t;
            if (swordTemplate) t.units.emplace_back(UnitType::ZAZEVOVARO, &swordTemplate->root());
            return t;
        };

        engine::Object& root = world.createObject("GameController");
        controller = &root.addComponent<GameController>();
        level = &root.addComponent<Level>();
        root.addComponent<UserInterface>();
        root.addComponent<Pools>();
        level->levelType = Level::LEVEL_TYPE::SANDBOX;
        engine::Object& leftWall = world.createObject("leftWall");
        leftWall.transform().setPosition({-34.0f, -3.5f, 0.0f});
        engine::Object& rightWall = world.createObject("rightWall");
        rightWall.transform().setPosition({34.0f, -3.5f, 0.0f});
        level->friendlyTeam = &vars;
        level->enemyTeam = &vars;
        friendly = std::make_unique<Team>(nullptr, &leftWall, 1, nullptr, &vars, nullptr);
        enemy = std::make_unique<Team>(nullptr, &rightWall, -1, nullptr, &vars, nullptr);
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        controller->FriendlyTeam = friendly.get();
        controller->EnemyTeam = enemy.get();
        controller->hasSetup = true;
        friendly->stance = enemy->stance = Team::Stance::ATTACK;

        mm.isOnMatch = true;
        mm.isDebug = true;
        mm.StartGame();
    }

    ~BenchBattle() {
        auto& mm = MatchManager::instance();
        mm.Reply(true);
        mm.isDebug = false;
        MatchHandle::analogPhysics().clear();
        FromServer::instance().destroy();
        controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        Pools::templateSource = nullptr;
        engine::ResetAll();
        platform::SkeletonRenderer::setDataSource(nullptr);
    }

    // 100 a side, in ranks of four rows, the fronts 4 units apart.
    bool Populate(int perSide) {
        for (int i = 0; i < perSide; ++i) {
            for (Team* side : {friendly.get(), enemy.get()}) {
                engine::Object* o = Unit::CreateUnit(UnitType::ZAZEVOVARO);
                Unit* u = o ? o->getComponent<Unit>() : nullptr;
                if (!u) return false;
                u->team = side;
                u->teamPlayerId = 1;
                u->id = Team::UnitId()++;
                u->stance = side->stance;
                const float x = -side->direction * (2.0f + 0.5f * static_cast<float>(i / 4));
                u->transform().setPosition({x, -3.0f - 0.4f * static_cast<float>(i % 4), 0.0f});
                side->units.push_back(u);
                side->unitsTeam1.push_back(u);
                u->FaceDirection(static_cast<float>(side->direction));
                u->Init(side);
                u->ai = std::unique_ptr<Ai>(std::make_unique<MarchAi>(u));
                // Sturdy enough that all 200 keep fighting through the measured frames.
                u->maxHealth = 1.0e6f;
                u->health = u->MaxHealth();
            }
        }
        world.step(0.0f);  // start steps of the fresh objects
        return true;
    }

    // One logic frame as the match loop runs it (due timed actions, per-mode events, the
    // logic, late and physics passes and the counters), without the animation pass; the
    // objects are put at their interpolation targets first, as the loop does when a logic
    // frame is due.
    static void LogicFrame() {
        auto& mm = MatchManager::instance();
        MatchHandle::AnimationRenderFrameMove(0.0f);
        mm.RunDueActions();
        mm.RenderEvent();
        MatchHandle::RenderFrame();
        mm.RenderFrame();
    }

    engine::World world;
    Level::TeamVariables vars;
    engine::TemplateRef healthBar;
    engine::TemplateRef swordTemplate;
    GameController* controller = nullptr;
    Level* level = nullptr;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;
};

std::int64_t Alive(const Team& t) {
    std::int64_t n = 0;
    for (const Unit* u : t.units) n += u && !u->IsDead();
    return n;
}

void BM_UnitFrameLogic200(benchmark::State& state) {
    BenchBattle battle;
    if (!battle.Populate(100)) {
        state.SkipWithError("no unit template");
        return;
    }
    for (auto _ : state) BenchBattle::LogicFrame();
    state.counters["alive"] = static_cast<double>(Alive(*battle.friendly) + Alive(*battle.enemy));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitFrameLogic200)->Unit(benchmark::kMicrosecond);

// Baseline of the same run: the whole rendered-frame loop with the animation pass.
void BM_UnitMatchUpdate200(benchmark::State& state) {
    BenchBattle battle;
    if (!battle.Populate(100)) {
        state.SkipWithError("no unit template");
        return;
    }
    for (auto _ : state) MatchManager::instance().Update(0.05f);
    state.counters["alive"] = static_cast<double>(Alive(*battle.friendly) + Alive(*battle.enemy));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitMatchUpdate200)->Unit(benchmark::kMicrosecond);

}  // namespace
