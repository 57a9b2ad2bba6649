#pragma once
// A whole battle of the core alone, for tests and benchmarks: two sides with statues,
// walls and gold, base units queued through frame commands and the build queues, stance
// orders by frame commands, run until a statue falls. The side AI and the unit kinds
// belong to other parts of the game, so the units here fight with HarnessAi, a plain
// stand-in: walk to the side's goal, strike what is in reach.
//
// Offline the engine clock, Box2D bodies and the skeleton runtime drive it; as a match the
// match loop, the integer bodies and relay frames from the relay-frame cache do.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/core/units/ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/structure_components.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/physics/physics_scene.h"
#include "second_process.h"
#include "unit_fixture.h"

namespace ardenfall::testing_support {

// Walks to where the side's stance puts it and strikes the nearest enemy in reach. Every
// test is made in fixed point so a match decides the same on every device.
class HarnessAi : public Ai {
public:
    using Ai::Ai;

    void Update() override {
        Unit& u = *unit;
        if (u.IsDead() || !u.team || !u.team->enemyTeam || u.type == UnitType::STATUE) return;
        const std::int64_t x = FixedPoint::FloatToQ12(u.Position().x);
        Unit* nearest = nullptr;
        std::int64_t best = 0;
        for (Unit* e : u.team->enemyTeam->units) {
            if (!e || e->IsDead()) continue;
            const std::int64_t d = std::llabs(FixedPoint::FloatToQ12(e->Position().x) - x);
            if (!nearest || d < best) {
                nearest = e;
                best = d;
            }
        }
        target = nearest;
        // A statue is as wide as a castle gate: strike it from its edge.
        const std::int64_t reach =
            FixedPoint::FloatToQ12(u.attackRange) + (nearest && nearest->type == UnitType::STATUE ? 4096 : 0);
        if (nearest && best <= reach) {
            if (!u.IsAttacking(false) && u.CanAttack()) u.Attack();
            return;
        }
        std::int64_t goal = FixedPoint::FloatToQ12(waypointX);
        if (u.stance == Team::Stance::ATTACK && nearest) goal = FixedPoint::FloatToQ12(nearest->Position().x);
        const std::int64_t gap = goal - x;
        if (std::llabs(gap) > 2048) u.Run(gap > 0 ? u.runPower : -u.runPower, 0.0f, true);
    }
};

// What the two sides do, and when: (logic frame → command texts), made from a seed.
struct BattleScript {
    std::map<int, std::vector<std::string>> commands;
    int lastCommandFrame = 0;
};

inline std::string Command(int handType, int team, std::initializer_list<std::pair<const char*, int>> keys) {
    nlohmann::json c = {{"HandType", handType}, {"Team", team}, {"teamPlayerId", 1}};
    for (const auto& [k, v] : keys) c[k] = v;
    return c.dump();
}

// Each side queues `unitsPerSide` base units over the first minute (kinds and gaps from
// the seed), garrisons at once, defends a while later and attacks later still.
inline BattleScript MakeScript(std::uint32_t seed, int unitsPerSide) {
    std::uint64_t s = seed * 2654435761ull + 1;
    const auto next = [&s](int n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((s >> 33) % static_cast<std::uint64_t>(n));
    };
    static constexpr UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO, UnitType::RARUZEZE,
                                         UnitType::ARCHER};
    BattleScript script;
    for (int team : {1, -1}) {
        script.commands[2].push_back(Command(3, team, {{"State", 0}}));
        int frame = 3;
        for (int i = 0; i < unitsPerSide; ++i) {
            frame += 1 + next(12);
            script.commands[frame].push_back(Command(0, team, {{"UnitType", static_cast<int>(kinds[next(4)])}}));
        }
        const int defend = 120 + next(80);
        const int attack = std::max(frame, defend) + 60 + next(200);
        script.commands[defend].push_back(Command(3, team, {{"State", 1}}));
        script.commands[attack].push_back(Command(3, team, {{"State", 2}}));
        script.lastCommandFrame = std::max(script.lastCommandFrame, attack);
    }
    return script;
}

struct BattleOutcome {
    std::vector<std::uint64_t> hashes;  // per logic frame (a match only)
    Team* loser = nullptr;  // valid while the battle lives
    int loserDirection = 0;  // +1 or -1 once a statue fell
    int frames = 0;
    float seconds = 0.0f;
};

// Per-frame hashes as lines "H <hex>", for comparing with a second process's output.
inline std::string HashLines(const std::vector<std::uint64_t>& hashes) {
    std::string out;
    char line[32];
    for (std::uint64_t h : hashes) {
        std::snprintf(line, sizeof line, "H %016llx\n", static_cast<unsigned long long>(h));
        out += line;
    }
    return out;
}

// The "H " lines of a process's output (gtest's own lines dropped).
inline std::string HashLinesIn(const std::string& output) {
    std::string only;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (output.compare(start, 2, "H ") == 0) only.append(output, start, end - start).push_back('\n');
        start = end + 1;
    }
    return only;
}

class HeadlessBattle {
public:
    static constexpr float kStatueHealth = 1500.0f;

    HeadlessBattle(BattleMode mode, std::uint32_t seed, int unitsPerSide = 12)
        : battle(mode), script(MakeScript(seed, unitsPerSide)) {
        // Offline bodies are Box2D's, flat (no gravity: the field is seen from the side).
        if (mode == BattleMode::Offline) physics = std::make_unique<engine::PhysicsScene>(battle.world, engine::Vec2{0.0f, 0.0f});
        registerStructureComponents();
        UnitLockData::InitUnitUnlockData();
        auto& mm = MatchManager::instance();
        battle.controller->extraPopulation = 2 * unitsPerSide;
        // Both sides rebuilt with their statues; the fixture's own sides go.
        battle.controller->FriendlyTeam = battle.controller->EnemyTeam = nullptr;
        battle.friendly.reset();
        battle.enemy.reset();
        friendly = MakeSide(1, -34.0f, battle.friendlyVars);
        enemy = MakeSide(-1, 34.0f, battle.enemyVars);
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        battle.controller->FriendlyTeam = friendly.get();
        battle.controller->EnemyTeam = enemy.get();
        battle.controller->hasSetup = true;
        battle.controller->canStart = true;
        for (Team* side : {friendly.get(), enemy.get()}) {
            side->statue->SetHealth(kStatueHealth);
            side->Gold(100000);
        }
        if (mode == BattleMode::Match) {
            // Relay frames come from the cache, as the service would deliver them.
            mm.isDebug = false;
        }
    }

    ~HeadlessBattle() {
        friendly.reset();
        enemy.reset();
        if (battle.controller) battle.controller->FriendlyTeam = battle.controller->EnemyTeam = nullptr;
    }

    // Runs until a statue falls or maxLogicFrames pass (20 logic frames a second; offline
    // three engine frames of 1/60 s stand for one).
    BattleOutcome Run(int maxLogicFrames) {
        BattleOutcome out;
        auto& mm = MatchManager::instance();
        for (int frame = 0; frame < maxLogicFrames; ++frame) {
            InstallAis();
            if (onFrame) onFrame(frame);
            if (battle.onMatch()) {
                std::vector<std::string> texts;
                if (auto it = script.commands.find(mm.useFrame); it != script.commands.end()) texts = it->second;
                FromServer::instance().CacheOperFromServer(mm.useFrame, texts);
                const int before = mm.frameid;
                for (int guard = 0; mm.frameid == before && guard < 8; ++guard) mm.Update(0.05f);
                out.hashes.push_back(MatchStateHash());
            } else {
                if (auto it = script.commands.find(frame); it != script.commands.end()) {
                    for (const std::string& text : it->second) MatchHandle::GameHandle(text);
                }
                battle.Frames(3);
            }
            ++out.frames;
            if (friendly->HasLost() || enemy->HasLost()) {
                out.loser = friendly->HasLost() ? friendly.get() : enemy.get();
                out.loserDirection = out.loser->direction;
                break;
            }
        }
        out.seconds = MatchHandle::time();
        return out;
    }

    UnitBattle battle;
    std::unique_ptr<engine::PhysicsScene> physics;
    BattleScript script;
    // Called at the start of every logic frame with its number (test scripting).
    std::function<void(int frame)> onFrame;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;

private:
    std::unique_ptr<Team> MakeSide(int direction, float statueX, Level::TeamVariables& vars) {
        // The castle at the end, its wall in front of it, the statue in front of the wall:
        // attackers stop at the enemy wall, so the statue stands where they can reach it.
        const float dir = static_cast<float>(direction);
        const float castleX = statueX - 5.0f * dir;
        engine::Object& castle = battle.world.createObject(direction == 1 ? "HarnessLeftCastle" : "HarnessRightCastle");
        castle.transform().setPosition({castleX, -3.5f, 0.0f});
        engine::Object& wall = battle.world.createObject(direction == 1 ? "HarnessLeftWall" : "HarnessRightWall");
        wall.transform().setPosition({statueX - 3.0f * dir, -3.5f, 0.0f});
        engine::Object& statueObject = battle.world.createObject(direction == 1 ? "FriendlyStatue" : "EnemyStatue");
        statueObject.transform().setPosition({statueX, -3.5f, 0.0f});
        Statue& statue = statueObject.addComponent<Statue>();
        statue.maxHealth = kStatueHealth;
        vars.statueHealth = kStatueHealth;
        return std::make_unique<Team>(&castle, &wall, direction, &statue, &vars, nullptr);
    }

    // Units the side has just built get the stand-in AI (its three draws, like any AI's).
    void InstallAis() {
        for (Team* side : {friendly.get(), enemy.get()}) {
            for (Unit* u : side->units) {
                if (!u || !u->ai || typeid(*u->ai) != typeid(Ai)) continue;
                auto fresh = std::make_unique<HarnessAi>(u);
                static_cast<Ai&>(*fresh) = *u->ai;  // keeps the formation's place and goal
                u->ai = std::unique_ptr<Ai>(std::move(fresh));
            }
        }
    }
};

}  // namespace ardenfall::testing_support
