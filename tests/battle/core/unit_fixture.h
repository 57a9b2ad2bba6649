#pragma once
// A headless battle for unit tests: a battle of its own (running while the fixture lives),
// a world with the battle controller, its pools filled
// from the game's unit templates (assets/templates/units; a kind without a template of
// its own gets the sword figure under its own kind), the health-bar template, a level and
// the two sides (+1 at the left, -1 at the right). Spawn() makes a unit the way the side's
// build does: from the pool, with side, player, id and position, then Init.
//
// Offline the engine clock drives time (Frame / Frames). In Match mode the match is on
// (MatchManager::isOnMatch) in loop-back, so LogicFrames() runs whole logic frames of
// exactly 204/4096 s without a relay service; units spawned in a match are in the pass
// lists of the match loop like any built unit.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/battle_simulation.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle.h"
#include "battle/core/battle_setup.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_components.h"
#include "battle/core/units/unit_type.h"
#include "battle/kinds/register_kinds.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/skin_shop_controller.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"

namespace ardenfall::testing_support {

// The game's template assets/templates/<relative>.template.
inline engine::TemplateRef ShippedTemplate(const std::string& relative) {
    const std::filesystem::path file =
        std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates" / (relative + ".template");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto tmpl = engine::Template::parse(text.str(), file.string());
    EXPECT_TRUE(tmpl) << (tmpl ? "" : tmpl.error());
    return tmpl ? *tmpl : nullptr;
}

// Loads a unit table of these records, every kind unlocked, outside any channel.
inline void LoadUnitTable(const UnitLockFileData& data) {
    UnitLockData::ClearForReload();
    UnitTableServices services;
    services.channel = [] { return std::string(); };
    services.isDeveloperBuild = [] { return false; };
    services.getUnitUnlockedState = [](UnitType) { return 9; };
    services.updateUnitUnlockedState = [](UnitType, int) {};
    services.saveSlotIndex = [] { return 0; };
    services.isChinese = [] { return false; };
    UnitLockData::InitUnitUnlockData(data, services);
}

// A unit table of one unlocked sword fighter: 100 gold unless told, 5 s, one place of population.
inline void LoadSwordOnlyTable(std::int32_t gold = 100) {
    UnitLockFileData data;
    UnitRecordFigures sword;
    sword.kind = UnitType::ZAZEVOVARO;
    sword.buildTime = 5;
    sword.gold = gold;
    sword.population = 1;
    sword.info = {"", "", ""};
    data.units.push_back(sword);
    LoadUnitTable(data);
}

// The unit as its kind's class. Thrown when it is of another kind, so the test stops there
// (gtest reports it as a failure) instead of going on with a null unit.
template <class Kind>
Kind& As(Unit& u) {
    auto* kind = dynamic_cast<Kind*>(&u);
    if (!kind)
        throw std::runtime_error("unit kind " + std::to_string(static_cast<int>(u.type)) + " (" + std::string(to_string(u.type)) +
                                 ") is not of the class asked for");
    return *kind;
}

enum class BattleMode { Offline, Match };

// Rules that must hold offline and in a match run over both, named "Offline" and "Match".
inline const std::vector<BattleMode> kBothModes{BattleMode::Offline, BattleMode::Match};
inline const char* ModeName(BattleMode mode) { return mode == BattleMode::Match ? "Match" : "Offline"; }
inline std::string BothModesName(const ::testing::TestParamInfo<BattleMode>& info) { return ModeName(info.param); }

// Skeletons by catalog address ("Assets/Skeletons/<file>"), read from assets/skeletons.
inline std::shared_ptr<const platform::SkeletonData> LoadTestSkeleton(std::string_view address) {
    static std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>> cache;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    const std::string prefix = "Assets/Skeletons/";
    if (address.substr(0, prefix.size()) != prefix) return nullptr;
    const std::filesystem::path file =
        std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/skeletons" / std::string(address.substr(prefix.size()));
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = platform::parseSkeletonJson(text.str(), file.string());
    if (!parsed) return nullptr;
    cache.emplace(std::string(address), *parsed);
    return *parsed;
}

// The set-up of a test battle: a match in loop-back, logic frames without a relay service.
inline BattleSetup TestBattleSetup(BattleMode mode) {
    BattleSetup setup;
    setup.match = mode == BattleMode::Match;
    setup.loopBack = true;
    return setup;
}

// A new battle and the scope that runs it, made before everything of the fixture and gone
// after it.
class OwnBattle {
public:
    explicit OwnBattle(const BattleSetup& setup) : battle_(setup.Build()), scope_(*battle_) {}
    Battle& battle() const { return *battle_; }

private:
    std::unique_ptr<Battle> battle_;
    BattleScope scope_;
};

class UnitBattle : private OwnBattle {
public:
    explicit UnitBattle(BattleMode mode = BattleMode::Offline) : OwnBattle(TestBattleSetup(mode)), mode_(mode) {
        RegisterKindUnitComponents();
        platform::SkeletonRenderer::setDataSource(LoadTestSkeleton);
        world.makeCurrent();
        // The battle is new; what the process keeps between battles starts empty.
        MatchManager::instance().Reply(true);
        FromServer::instance().destroy();
        engine::ResetAll();
        AA::SyncLoadType = 0;

        healthBarTemplate = MakeHealthBarTemplate();
        AssetCache::HealthBarCanvas = healthBarTemplate ? &const_cast<engine::Object&>(healthBarTemplate->root()) : nullptr;
        Pools::templateSource = [this] { return Templates(); };

        engine::Object& root = world.createObject("GameController");
        controller = &root.addComponent<GameController>();
        level = &root.addComponent<Level>();
        ui = &root.addComponent<UserInterface>();
        pools = &root.addComponent<Pools>();
        engine::Object& leftCastle = world.createObject("leftCastle");
        leftCastle.transform().setPosition({-38.0f, -3.5f, 0.0f});
        engine::Object& rightCastle = world.createObject("rightCastle");
        rightCastle.transform().setPosition({38.0f, -3.5f, 0.0f});
        engine::Object& leftWall = world.createObject("leftWall");
        leftWall.transform().setPosition({-34.0f, -3.5f, 0.0f});
        engine::Object& rightWall = world.createObject("rightWall");
        rightWall.transform().setPosition({34.0f, -3.5f, 0.0f});
        level->friendlyTeam = &friendlyVars;
        level->enemyTeam = &enemyVars;
        friendly = std::make_unique<Team>(&leftCastle, &leftWall, 1, nullptr, &friendlyVars, nullptr);
        enemy = std::make_unique<Team>(&rightCastle, &rightWall, -1, nullptr, &enemyVars, nullptr);
        friendly->enemyTeam = enemy.get();
        enemy->enemyTeam = friendly.get();
        controller->FriendlyTeam = friendly.get();
        controller->EnemyTeam = enemy.get();

        TestBattleSetup(mode_).Begin(battle());
    }

    ~UnitBattle() {
        auto& mm = MatchManager::instance();
        MatchHandle::commandReader = nullptr;
        mm.Reply(true);
        mm.isOnMatch = false;
        mm.isDebug = false;
        MatchHandle::analogPhysics().clear();
        FromServer::instance().destroy();
        if (controller) controller->FriendlyTeam = controller->EnemyTeam = nullptr;
        Pools::templateSource = nullptr;
        engine::ResetAll();
        AA::SyncLoadType = 1;
        platform::SkeletonRenderer::setDataSource(nullptr);
    }

    UnitBattle(const UnitBattle&) = delete;
    UnitBattle& operator=(const UnitBattle&) = delete;

    BattleMode mode() const { return mode_; }
    // The battle this fixture runs.
    using OwnBattle::battle;
    bool onMatch() const { return mode_ == BattleMode::Match; }

    // A unit of `kind` on `side` at `position`, built the way the side builds one: taken
    // from the pool, given side, player, id, the side's stance and position, listed on the
    // side, then set up (Init). Fails the test (and returns a throwaway unit) when the pool
    // has no object for the kind.
    Unit& Spawn(UnitType kind, Team& side, engine::Vec3 position = {0.0f, -3.5f, 0.0f}, int player = 1) {
        engine::Object* object = Unit::CreateUnit(kind);
        EXPECT_NE(object, nullptr) << "no pooled object for kind " << static_cast<int>(kind);
        if (!object) object = &world.createObject("missing");
        Unit* unit = object->getComponent<Unit>();
        if (!unit) unit = &object->addComponent<Unit>();
        unit->team = &side;
        unit->teamPlayerId = player;
        unit->id = Team::UnitId()++;
        unit->stance = side.stance;
        if (kind == UnitType::CASTLE_ARCHER) unit->type = UnitType::CASTLE_ARCHER;
        unit->transform().setPosition(position);
        if (unit->analogPhysics) unit->analogPhysics->SyncPositionToPhysics();
        side.units.push_back(unit);
        (player == 1 ? side.unitsTeam1 : side.unitsTeam2).push_back(unit);
        unit->FaceDirection(static_cast<float>(side.direction));
        unit->Init(&side);
        return *unit;
    }
    Unit& SpawnFriendly(UnitType kind, engine::Vec3 position = {-10.0f, -3.5f, 0.0f}, int player = 1) {
        return Spawn(kind, *friendly, position, player);
    }
    Unit& SpawnEnemy(UnitType kind, engine::Vec3 position = {10.0f, -3.5f, 0.0f}, int player = 1) {
        return Spawn(kind, *enemy, position, player);
    }

    // Offline: one engine frame of dt seconds (start, update and fixed steps as due).
    void Frame(float dt = 1.0f / 60.0f) { world.step(dt); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Match: runs n logic frames (each 204/4096 s of match time) and one engine frame
    // around them, so freshly made objects get their start step first.
    void LogicFrames(int n) {
        auto& mm = MatchManager::instance();
        world.step(0.0f);
        const int target = mm.frameid + n;
        for (int guard = 0; mm.frameid < target && guard < n * 4 + 8; ++guard) mm.Update(0.05f);
    }

    // The prototypes the pools are built from (the game's templates for the kinds that have
    // one; the sword figure under the asked kind for any other), loaded once per battle.
    const engine::Object* Prototype(UnitType kind) {
        if (kind == UnitType::CASTLE_ARCHER) kind = UnitType::ARCHER;
        if (auto it = prototypes_.find(kind); it != prototypes_.end()) return &it->second->root();
        std::string name = UnitTemplateName(kind);
        const bool own = !name.empty();
        if (!own) name = "Zazevovaro";
        const std::filesystem::path file =
            std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/units" / (name + ".template");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        EXPECT_FALSE(doc.is_discarded()) << file;
        if (!own) MakeStandInTemplate(doc, kind);
        auto tmpl = engine::Template::fromJson(doc, file.string());
        EXPECT_TRUE(tmpl) << (tmpl ? "" : tmpl.error());
        if (!tmpl) return nullptr;
        const engine::Object* root = &(*tmpl)->root();
        prototypes_.emplace(kind, *tmpl);
        return root;
    }

    // Opt-in: pools the game's effect template assets/templates/effects/<name>.template,
    // so Pools::GetEffect(name) hands out instances. Returns the template's root or null.
    const engine::Object* AddEffectTemplate(const std::string& name) {
        engine::TemplateRef tmpl = ShippedTemplate("effects/" + name);
        if (!tmpl) return nullptr;
        effects_.push_back(tmpl);
        Pools::AddEffectPool(&tmpl->root());
        return &tmpl->root();
    }

    engine::World world;
    GameController* controller = nullptr;
    Level* level = nullptr;
    UserInterface* ui = nullptr;
    Pools* pools = nullptr;
    Level::TeamVariables friendlyVars;
    Level::TeamVariables enemyVars;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;
    engine::TemplateRef healthBarTemplate;

private:
    // Every kind of the unit table, so the pools can hand out any of them.
    Pools::Templates Templates() {
        Pools::Templates t;
        for (int k = 0; k <= 67; ++k) {
            const auto kind = static_cast<UnitType>(k);
            if (const engine::Object* p = Prototype(kind)) t.units.emplace_back(kind, p);
        }
        return t;
    }

    static engine::TemplateRef MakeHealthBarTemplate() {
        const std::filesystem::path file = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/HealthBarCanvas.template";
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto tmpl = engine::Template::parse(text.str(), file.string());
        EXPECT_TRUE(tmpl) << (tmpl ? "" : tmpl.error());
        return tmpl ? *tmpl : nullptr;
    }

    BattleMode mode_;
    std::map<UnitType, engine::TemplateRef> prototypes_;
    std::vector<engine::TemplateRef> effects_;
};

// A gtest fixture holding one offline battle; Match-mode tests make their own UnitBattle.
class UnitFixture : public ::testing::Test {
protected:
    UnitBattle battle;
};

}  // namespace ardenfall::testing_support
