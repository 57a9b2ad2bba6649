/*
 * Builds a complete two-sided battle in a world of its own and steps it, either as a match through
 * the match manager's logic frames or offline through the engine world. Commands come from a
 * script derived from a seed, or from a record in Replay, and each run gathers frame count, hashes
 * and loser in a BattleOutcome. Game code finds its world, pools, controller, level and templates
 * through globals, so the constructor, Step and Replay open a Scope that points these at this
 * battle. Construction order matters, since later parts register with or point to earlier ones,
 * and the destructor takes them down under the same battle.
 */
#include "battle/control/battle_simulation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "battle/ai/unit_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/mines.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle_setup.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/control/fight_back_match_level.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/structure_components.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/register_kinds.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics_scene.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace {

// A file that cannot be opened yields an empty text, so callers notice it as a parse failure.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Skeletons by catalog address ("Assets/Skeletons/<file>"), read from the assets folder
// once per file.
std::shared_ptr<const platform::SkeletonData> LoadSkeleton(const std::filesystem::path& assetsDir,
                                                           std::string_view address) {
    // The cache lives as long as the process and is shared by all battles. Its key is the full
    // path, so battles with different assets folders do not mix; failed loads are not stored and
    // are tried again.
    static std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>> cache;
    const std::string_view prefix = "Assets/Skeletons/";
    if (address.substr(0, prefix.size()) != prefix) return nullptr;
    const std::filesystem::path file = assetsDir / "skeletons" / std::string(address.substr(prefix.size()));
    if (auto it = cache.find(file.string()); it != cache.end()) return it->second;
    // Opened first to tell a missing file from a malformed one: ReadFile would hand the parser an
    // empty text for both.
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto parsed = platform::parseSkeletonJson(ReadFile(file), file.string());
    if (!parsed) return nullptr;
    cache.emplace(file.string(), *parsed);
    return *parsed;
}

// A failure is logged and returned as null, which the constructor treats as a missing template and
// carries on.
engine::TemplateRef LoadTemplateFile(const std::filesystem::path& file) {
    auto tmpl = engine::Template::parse(ReadFile(file), file.string());
    if (!tmpl) {
        engine::logger("battle")->error("battle simulation: {}", tmpl.error());
        return nullptr;
    }
    return *tmpl;
}

}  // namespace

// ---------------------------------------------------------------- the script

std::string ScriptCommand(int handType, int team, std::initializer_list<std::pair<const char*, int>> keys) {
    nlohmann::json c = {{"HandType", handType}, {"Team", team}, {"teamPlayerId", 1}};
    // The extra keys are written last, so a key that repeats one of the three base names replaces
    // its value.
    for (const auto& [k, v] : keys) c[k] = v;
    return c.dump();
}

BattleScript MakeBattleScript(std::uint32_t seed, int unitsPerSide) {
    // Unsigned 64-bit arithmetic wraps by definition, so a seed gives the same script on every
    // platform.
    std::uint64_t s = seed * 2654435761ull + 1;
    const auto next = [&s](int n) {
        // A linear congruential step. The draw uses the high bits because the low bits of such a
        // generator repeat after short periods.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((s >> 33) % static_cast<std::uint64_t>(n));
    };
    static constexpr UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO, UnitType::RARUZEZE,
                                         UnitType::ARCHER};
    BattleScript script;
    // Both sides draw from the same sequence, one after the other: an extra draw for side 1
    // changes the whole script of side -1 too.
    for (int team : {1, -1}) {
        const auto build = [&](int frame, UnitType kind) {
            // Commands that fall on the same frame are appended, so side 1's come before side -1's
            // there.
            script.commands[frame].push_back(ScriptCommand(0, team, {{"UnitType", static_cast<int>(kind)}}));
        };
        script.commands[2].push_back(ScriptCommand(3, team, {{"State", 0}}));
        int frame = 3;
        for (int i = 0; i < unitsPerSide; ++i) {
            // Each step is 1 to 12 frames, so a side never queues two of its first units on one
            // frame.
            frame += 1 + next(12);
            // A side starts its economy first: its first units are miners.
            build(frame, i < kScriptMiners ? UnitType::MINER : kinds[next(4)]);
        }
        const int defend = 120 + next(80);
        // The attack waits for both the last of the first units and the defend order, then 60 to
        // 259 frames more: with those at 90 and 150 it falls between 210 and 409.
        const int attack = std::max(frame, defend) + 60 + next(200);
        script.commands[defend].push_back(ScriptCommand(3, team, {{"State", 1}}));
        script.commands[attack].push_back(ScriptCommand(3, team, {{"State", 2}}));
        // While the armies fight, sword fighters keep coming into the places of the fallen.
        for (frame = attack + 100 + next(150); frame < kReinforcementsUntil; frame += 100 + next(150))
            build(frame, UnitType::ZAZEVOVARO);
        script.lastCommandFrame = std::max(script.lastCommandFrame, std::max(attack, frame));
    }
    return script;
}

std::string UnitTemplateName(UnitType kind) { return Kinds::Of(kind).templateName; }

// ---------------------------------------------------------------- the battle

BattleSimulation::Scope::Scope(BattleSimulation& battle)
    : battle_(*battle.battle_),
      world_(engine::World::currentOrNull()),
      healthBar_(AssetCache::HealthBarCanvas),
      mine_(AssetCache::mine),
      mines_(&BattleMines()),
      syncLoadType_(AA::SyncLoadType) {
    // The initializers above have already saved the previous world, templates, mines and load
    // type, which the destructor puts back; replacing anything earlier would lose them.
    battle.world_->makeCurrent();
    // The asset cache takes a mutable pointer while a template's root is const, hence the cast.
    AssetCache::HealthBarCanvas =
        battle.healthBarTemplate_ ? &const_cast<engine::Object&>(battle.healthBarTemplate_->root()) : nullptr;
    AssetCache::mine = battle.mineTemplate_ ? &const_cast<engine::Object&>(battle.mineTemplate_->root()) : nullptr;
    AA::SyncLoadType = 0;
    // The scene's singletons are this battle's while it runs.
    if (battle.pools) Pools::_instance = battle.pools;
    // The null tests matter because the constructor opens its Scope before these components exist.
    // These singletons are not put back when the Scope ends; the battle's destructor clears them.
    if (battle.controller) GameController::Instance = battle.controller;
    if (battle.level) Level::Instance = battle.level;
    if (battle.ui) UserInterface::instance = battle.ui;
    if (battle.controller && battle.controller->mines) InstallBattleMines(&battle.controller->mines->mines);
}

BattleSimulation::Scope::~Scope() {
    AssetCache::HealthBarCanvas = healthBar_;
    AssetCache::mine = mine_;
    InstallBattleMines(mines_);
    AA::SyncLoadType = syncLoadType_;
    // If no world was current before, this battle's world stays current.
    if (world_) world_->makeCurrent();
}

BattleSimulation::BattleSimulation(const Options& options) : options_(options) {
    BattleSetup setup;
    setup.match = options.match;
    setup.ownRelayCache = options.ownRelayCache;
    // The setup is used in two halves: Build makes the battle here, and Begin runs further down,
    // once controller, level, interface and pools exist.
    battle_ = setup.Build();
    world_ = std::make_unique<engine::World>();
    script = MakeBattleScript(options.seed, options.unitsPerSide);

    RegisterKindComponents();
    const std::filesystem::path assetsDir = options_.assetsDir;
    // The source is a static hook that can outlast this battle, so it captures a copy of the
    // folder and not `this`.
    platform::SkeletonRenderer::setDataSource(
        [assetsDir](std::string_view address) { return LoadSkeleton(assetsDir, address); });
    healthBarTemplate_ = LoadTemplateFile(options_.assetsDir / "templates/HealthBarCanvas.template");
    mineTemplate_ = LoadTemplateFile(options_.assetsDir / "templates/Mine.template");
    for (const char* effect : {"Arrow", "Spear", "Stone", "Guts", "FireAttack"}) {
        // An effect that fails to load is logged and left out; the others are still offered to the
        // pools.
        if (engine::TemplateRef t = LoadTemplateFile(options_.assetsDir / "templates/projectiles" / (std::string(effect) + ".template")))
            effectTemplates_.push_back(std::move(t));
    }

    Scope running(*this);
    // Offline bodies are Box2D's, flat (no gravity: the field is seen from the side). The
    // scene comes before the pools, whose first instances register their colliders with it.
    if (!options_.match || options_.physicsScene) {
        physics_ = std::make_unique<engine::PhysicsScene>(*world_, engine::Vec2{0.0f, 0.0f});
        // In a match the scene is there for colliders and queries but does not advance on its own
        // when the world steps.
        if (options_.match) physics_->setAutoSimulation(false);
    }
    // The pools take every kind of the unit table, so they can hand out any of them.
    auto previousSource = std::move(Pools::templateSource);
    auto previousSetup = std::move(Pools::assetCacheSetup);
    Pools::assetCacheSetup = nullptr;
    // This captures `this`, so it is installed only while the Pools component is added, and the
    // previous hooks go back right after.
    Pools::templateSource = [this] {
        Pools::Templates t;
        for (int k = 0; k <= 67; ++k) {
            const auto kind = static_cast<UnitType>(k);
            // A kind whose template does not load is skipped, so the pools simply have no entry
            // for it.
            if (const engine::Object* p = Prototype(kind)) t.units.emplace_back(kind, p);
        }
        for (const engine::TemplateRef& e : effectTemplates_) t.effects.push_back(&e->root());
        return t;
    };
    engine::Object& root = world_->createObject("GameController");
    controller = &root.addComponent<GameController>();
    level = &root.addComponent<Level>();
    ui = &root.addComponent<UserInterface>();
    pools = &root.addComponent<Pools>();
    Pools::templateSource = std::move(previousSource);
    Pools::assetCacheSetup = std::move(previousSetup);
    // The running Scope was opened while pools was still null, so the instance has to be set by
    // hand here.
    Pools::_instance = pools;
    level->friendlyTeam = &friendlyVars;
    level->enemyTeam = &enemyVars;
    setup.Begin(*battle_);

    registerStructureComponents();
    if (!options_.statueTemplate.empty())
        statueTemplate_ = LoadTemplateFile(options_.assetsDir / "templates" / (options_.statueTemplate + ".template"));
    UnitLockData::InitUnitUnlockData();
    // Room for both sides' scripted first units: 10 per side give 20.
    controller->extraPopulation = 2 * options_.unitsPerSide;
    friendlyVars.hasCastleArchers = enemyVars.hasCastleArchers = options_.castleArchers;
    friendly = MakeSide(1, -34.0f, friendlyVars);
    enemy = MakeSide(-1, 34.0f, enemyVars);
    // The two teams can be linked only after both are made.
    friendly->enemyTeam = enemy.get();
    enemy->enemyTeam = friendly.get();
    controller->FriendlyTeam = friendly.get();
    controller->EnemyTeam = enemy.get();
    controller->hasSetup = true;
    controller->canStart = true;
    for (Team* side : {friendly.get(), enemy.get()}) {
        side->statue->SetHealth(kStatueHealth);
        side->Gold(100000);
    }
    // The level's gold distribution lays out both sides' mines for the miners.
    controller->mines = std::make_unique<Mines>(controller);
    controller->mines->InitMines();
    // A match steps no engine frame before its first logic frame, which would start them.
    if (options_.match) {
        for (Mine* m : controller->mines->mines) {
            // The guard keeps a mine that has started already from running its start step twice.
            if (!m->HasStarted()) m->start();
        }
        // The engine's clock stands still in a match, as in the game: the match loop moves it.
        world_->time().setTimeScale(0.0f);
    }
}

BattleSimulation::~BattleSimulation() {
    {
        // The world goes under its own battle; destroying it makes the world current again
        // that was current before it.
        BattleScope running(*battle_);
        world_->makeCurrent();
        // Mines, teams and physics refer to objects of the world, so they go before it. The inner
        // block ends first so that the BattleScope is gone before the battle it refers to.
        if (controller) controller->mines.reset();
        friendly.reset();
        enemy.reset();
        if (controller) controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        physics_.reset();
        world_.reset();
        // Another battle may have installed its own singletons since, so each is cleared only if
        // it still points here. The objects are gone with the world; only addresses are compared.
        if (GameController::Instance == controller) GameController::Instance = nullptr;
        if (Level::Instance == level) Level::Instance = nullptr;
        if (UserInterface::instance == ui) UserInterface::instance = nullptr;
        if (Pools::_instance == pools) Pools::_instance = nullptr;
        if (healthBarTemplate_ && AssetCache::HealthBarCanvas == &healthBarTemplate_->root())
            AssetCache::HealthBarCanvas = nullptr;
        if (mineTemplate_ && AssetCache::mine == &mineTemplate_->root()) AssetCache::mine = nullptr;
    }
    battle_.reset();
}

void MakeStandInTemplate(nlohmann::json& doc, UnitType kind) {
    // Access by key throws on JSON that is not an object, so such a document is left as it is. An
    // object without components just gets an empty pass through the loop.
    if (!doc.is_object()) return;
    doc["name"] = "Kind" + std::to_string(static_cast<int>(kind));
    for (auto& c : doc["components"]) {
        const std::string component = c.value("type", "");
        if (component == "Unit" || component == "Archer" || component == "Zazevovaro") {
            c["type"] = "Unit";
            // The sword fighter's own fields mean nothing to a plain unit.
            if (component == "Zazevovaro") {
                for (const char* own : {"jumpAttackDamage", "jumpAttackAnimations", "zazevovaroDamagePercentagePerLevel",
                                        "zazevovaroSpeedPercentagePerLevel", "zazevovaroHealthPercentagePerLevel",
                                        "rageParticleEffect", "rageRunningDragDecrease", "commanSelectParticleEffect"})
                    c["fields"].erase(own);
            }
            c["fields"]["type"] = static_cast<int>(kind);
            c["fields"]["prefabType"] = static_cast<int>(kind);
        }
    }
}

const engine::Object* BattleSimulation::Prototype(UnitType kind) {
    // Castle archers share the archer's prototype and its cache entry, and so carry the archer's
    // kind in the template.
    if (kind == UnitType::CASTLE_ARCHER) kind = UnitType::ARCHER;
    if (auto it = prototypes_.find(kind); it != prototypes_.end()) return &it->second->root();
    std::string name = UnitTemplateName(kind);
    const bool own = !name.empty();
    if (!own) name = "Zazevovaro";
    // A kind without a template of its own gets the sword figure under its own kind.
    const std::filesystem::path file = options_.assetsDir / "templates/units" / (name + ".template");
    // Parsing without exceptions: a missing or malformed file comes back as a discarded value.
    // Nothing is cached then, so the next request tries the file again.
    nlohmann::json doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
    if (doc.is_discarded()) {
        engine::logger("battle")->error("battle simulation: {} does not read", file.string());
        return nullptr;
    }
    if (!own) MakeStandInTemplate(doc, kind);
    auto tmpl = engine::Template::fromJson(doc, file.string());
    if (!tmpl) {
        engine::logger("battle")->error("battle simulation: {}", tmpl.error());
        return nullptr;
    }
    // The pointer stays valid after this call because the cache entry below shares ownership of
    // the template.
    const engine::Object* root = &(*tmpl)->root();
    prototypes_.emplace(kind, *tmpl);
    return root;
}

std::unique_ptr<Team> BattleSimulation::MakeSide(int direction, float statueX, TeamVariables& vars) {
    // The castle at the end, its wall in front of it, the statue in front of the wall:
    // attackers stop at the enemy wall, so the statue stands where they can reach it.
    const float dir = static_cast<float>(direction);
    // The direction mirrors the layout: the left side with its statue at -34 has the castle at -39
    // and the wall at -37, the right side has them at 39 and 37.
    const float castleX = statueX - 5.0f * dir;
    engine::Object& castle = world_->createObject(direction == 1 ? "HarnessLeftCastle" : "HarnessRightCastle");
    castle.transform().setPosition({castleX, -3.5f, 0.0f});
    engine::Object& wall = world_->createObject(direction == 1 ? "HarnessLeftWall" : "HarnessRightWall");
    wall.transform().setPosition({statueX - 3.0f * dir, -3.5f, 0.0f});
    Statue* fromTemplate = nullptr;
    // With no statue template, or one without a Statue component, the code below builds a bare
    // object and adds the component itself.
    if (statueTemplate_) fromTemplate = engine::Object::instantiate(*statueTemplate_).getComponent<Statue>();
    engine::Object& statueObject =
        fromTemplate ? fromTemplate->gameObject() : world_->createObject(direction == 1 ? "FriendlyStatue" : "EnemyStatue");
    statueObject.transform().setPosition({statueX, -3.5f, 0.0f});
    Statue& statue = fromTemplate ? *fromTemplate : statueObject.addComponent<Statue>();
    statue.maxHealth = kStatueHealth;
    vars.statueHealth = kStatueHealth;
    return std::make_unique<Team>(&castle, &wall, direction, &statue, &vars, nullptr);
}

void BattleSimulation::InstallAis() {
    // The kinds without an AI of their own fight under the base AI, which takes over the
    // plain AI's draws, place and goal. Where the unit kinds are registered, a unit gets it
    // at its Init already; this covers a battle run without them. Miners, statues and kings
    // come with theirs.
    for (Team* side : {friendly.get(), enemy.get()}) {
        for (Unit* u : side->units) {
            // The exact type is compared, so any derived AI is left alone. That includes a UnitAi
            // installed earlier, which makes calling this before every frame harmless and lets it
            // catch units built since.
            if (!u || !u->ai || typeid(*u->ai) != typeid(Ai)) continue;
            // The new AI is constructed from the old one in full before the assignment destroys
            // the old one.
            u->ai = std::unique_ptr<Ai>(std::make_unique<UnitAi>(*u->ai));
        }
    }
}

bool BattleSimulation::Step(BattleOutcome& out) {
    Scope running(*this);
    MatchManager& mm = battle_->match();
    InstallAis();
    // The hook runs inside the Scope and before this frame's commands, so it sees the battle as
    // the previous frame left it.
    if (onFrame) onFrame(frameInRun_);
    if (options_.match) {
        std::vector<std::string> texts;
        // A match looks its commands up by the match's own frame number, an offline battle by the
        // frames stepped since Run began.
        if (auto it = script.commands.find(mm.useFrame); it != script.commands.end()) texts = it->second;
        mm.CacheRelayFrame(mm.useFrame, texts);
        const int before = mm.frameid;
        // Updates until one logic frame has passed, with a limit of 8 calls, or 0.4 s of fed time,
        // so a match that does not advance cannot hang the run.
        for (int guard = 0; mm.frameid == before && guard < 8; ++guard) mm.Update(0.05f);
        // Counted from one: with renderEvery at 3 the world steps after the third, sixth and ninth
        // frame.
        if (options_.renderEvery > 0 && (frameInRun_ + 1) % options_.renderEvery == 0) world_->step(1.0f / 60.0f);
        if (options_.hashFrames) out.hashes.push_back(MatchStateHash());
    } else {
        if (auto it = script.commands.find(frameInRun_); it != script.commands.end()) {
            for (const std::string& text : it->second) MatchHandle::GameHandle(text);
        }
        // Three engine steps of 1/60 s make 0.05 s, the same amount a match update is fed above.
        for (int i = 0; i < 3; ++i) world_->step(1.0f / 60.0f);
    }
    ++frameInRun_;
    ++framesRun_;
    ++out.frames;
    out.seconds = MatchHandle::time();
    // If both statues fall in the same frame, the friendly side is reported as the loser.
    if (friendly->HasLost() || enemy->HasLost()) {
        out.loser = friendly->HasLost() ? friendly.get() : enemy.get();
        out.loserDirection = out.loser->direction;
        return false;
    }
    return true;
}

BattleOutcome BattleSimulation::Replay(const FightBack& record, float speed, int maxLogicFrames) {
    BattleOutcome out;
    // Only a match can replay a record. Written as a negated comparison so that a speed of NaN is
    // refused along with zero and negative ones.
    if (!options_.match || !(speed > 0.0f)) return out;
    Scope running(*this);
    MatchManager& mm = battle_->match();
    mm.isDebug = true;  // every frame's commands are at hand
    bool fallen = false;
    // Runs after each logic frame, of which one engine step may hold several at high speed. It
    // returns false once a side has lost or the limit is reached, so the counts and hashes end on
    // that frame.
    const auto afterLogicFrame = [&] {
        if (options_.hashFrames) out.hashes.push_back(MatchStateHash());
        ++framesRun_;
        ++out.frames;
        out.seconds = MatchHandle::time();
        if (friendly->HasLost() || enemy->HasLost()) {
            out.loser = friendly->HasLost() ? friendly.get() : enemy.get();
            out.loserDirection = out.loser->direction;
            fallen = true;
        }
        return !fallen && out.frames < maxLogicFrames;
    };
    while (!fallen && out.frames < maxLogicFrames) {
        // Done once per engine step and not per logic frame, since the loop below runs the logic
        // frames itself.
        InstallAis();
        StepMatchLoop(mm, 1.0f / 60.0f, speed, &record, afterLogicFrame);
    }
    return out;
}

BattleOutcome BattleSimulation::Run(int maxLogicFrames) {
    BattleOutcome out;
    // Restarts only the count that offline commands are looked up by; the battle keeps its state
    // from earlier runs, and framesRun_ keeps the total.
    frameInRun_ = 0;
    for (int frame = 0; frame < maxLogicFrames; ++frame) {
        // The deciding frame is already counted and hashed when Step returns false, so the outcome
        // includes it.
        if (!Step(out)) break;
    }
    return out;
}

}  // namespace ardenfall
