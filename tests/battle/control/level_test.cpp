// Levels by name, and what loading one puts on the field: the shipped level templates load
// through the loader under their exact names, an unknown name leaves nothing to play, both
// statues and walls stand at fixed distances inside the screen edges, a missing wall
// stops the load, and the battle is ready only with the statues its level kind needs.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitBattle;

// The game's templates by catalog address ("levels/x", "structures/x" or their full
// "Assets/Resources_moved/....template" form), read from assets/templates; null when
// there is no such file.
std::shared_ptr<const engine::Template> ShippedAt(std::string_view address) {
    static std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> cache;
    std::string key(address);
    const std::string prefix = "Assets/Resources_moved/";
    if (key.rfind(prefix, 0) == 0) key = key.substr(prefix.size());
    const std::string ext = ".template";
    if (key.size() > ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0)
        key.resize(key.size() - ext.size());
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::filesystem::path file = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates" / (key + ext);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    const engine::TemplateResolver resolver = [](std::string_view a) -> engine::Result<engine::TemplateRef> {
        if (auto t = ShippedAt(a)) return t;
        return engine::fail(std::string(a) + ": no such template");
    };
    auto parsed = engine::Template::parse(text.str(), file.string(), resolver);
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    if (!parsed) return nullptr;
    cache.emplace(key, *parsed);
    return *parsed;
}

// A test battle whose levels and wall come from the shipped templates, with screen edges
// whose inner collider edges are at x = -40 and x = 40.
class LevelBattle : public UnitBattle {
public:
    LevelBattle() {
        Level::registerComponents();
        LevelLoader::source = [](const std::string& address) { return ShippedAt(address); };
        Level::wallSource = [](const std::string& address) { return ShippedAt(address); };
        left = &Edge("screenEdgeLeft", -41.0f);
        right = &Edge("screenEdgeRight", 41.5f);
        controller->screenEdgeLeft = left;
        controller->screenEdgeRight = right;
    }
    ~LevelBattle() {
        LevelLoader::source = nullptr;
        Level::wallSource = nullptr;
        LevelLoader::Reset();
    }

    // The named level loaded and put in the scene (null when it did not load).
    Level* Play(const std::string& name) {
        if (!LevelLoader::SetLevelToLoad(name, nullptr)) return nullptr;
        const auto& tmpl = LevelLoader::LevelTemplate();
        return tmpl ? engine::Object::instantiate(*tmpl).getComponent<Level>() : nullptr;
    }

    engine::Object* left = nullptr;
    engine::Object* right = nullptr;

private:
    engine::Object& Edge(const char* name, float x) {
        engine::Object& edge = world.createObject(name);
        edge.transform().setPosition({x, 0.0f, 0.0f});
        edge.addComponent<engine::BoxCollider2D>().setSize({x < 0 ? 2.0f : 3.0f, 20.0f});
        return edge;
    }
};

struct NamedLevel {
    const char* name;
    const char* path;
    Level::LEVEL_TYPE levelType;
    const char* title;
};

class LevelLoaderByName : public testing::TestWithParam<NamedLevel> {};

TEST_P(LevelLoaderByName, LoadsTheShippedTemplateOfTheExactName) {
    const NamedLevel& c = GetParam();
    LevelBattle battle;
    EXPECT_EQ(LevelLoader::LevelPath(*c.name ? c.name : LevelLoader::kDefaultLevel), c.path);
    ASSERT_TRUE(LevelLoader::SetLevelToLoad(c.name, nullptr)) << LevelLoader::lastError();
    Level* level = GameController::LevelPrefabToLoad;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, LevelLoader::LoadLevel());
    EXPECT_EQ(level->levelType, c.levelType);
    EXPECT_EQ(level->title, c.title);
    ASSERT_NE(level->friendlyTeam, nullptr);
    EXPECT_NE(level->GetStatue(1), nullptr);
    EXPECT_NE(level->GetStatue(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, LevelLoaderByName,
    testing::Values(
        // Campaign level 3 is played as its archer tutorial; no name asks for the default.
        NamedLevel{"Level3", "levels/Level3RodurivuTutorial", Level::LEVEL_TYPE::STANDARD, "Archers"},
        NamedLevel{"", "levels/Level3RodurivuTutorial", Level::LEVEL_TYPE::STANDARD, "Archers"},
        NamedLevel{"Level3RodurivuTutorial", "levels/Level3RodurivuTutorial", Level::LEVEL_TYPE::STANDARD,
                   "Archers"},
        NamedLevel{"fixtures/StandardLevel", "levels/fixtures/StandardLevel", Level::LEVEL_TYPE::STANDARD,
                   "Standard"},
        NamedLevel{"fixtures/DefenceLevel", "levels/fixtures/DefenceLevel", Level::LEVEL_TYPE::DEFENCE, "Defence"},
        NamedLevel{"fixtures/AttackLevel", "levels/fixtures/AttackLevel", Level::LEVEL_TYPE::ATTACK, "Attack"},
        NamedLevel{"fixtures/ArenaLevel", "levels/fixtures/ArenaLevel", Level::LEVEL_TYPE::ARENA, "Arena"},
        NamedLevel{"fixtures/LastManStandingLevel", "levels/fixtures/LastManStandingLevel",
                   Level::LEVEL_TYPE::LAST_MAN_STANDING, "LastManStanding"},
        NamedLevel{"fixtures/SandboxLevel", "levels/fixtures/SandboxLevel", Level::LEVEL_TYPE::SANDBOX,
                   "Sandbox"}));

TEST(LevelLoaderNames, OnlyTheExactNameLevel3IsReplaced) {
    EXPECT_EQ(LevelLoader::LevelPath("Level31"), "levels/Level31");
    EXPECT_EQ(LevelLoader::LevelPath("level3"), "levels/level3");
    EXPECT_EQ(LevelLoader::LevelPath("saga/Level3"), "levels/saga/Level3");
}

TEST(LevelLoaderFailure, AnUnknownNameHandsOverNothingInsteadOfThePreviousLevel) {
    LevelBattle battle;
    Personality* opponent = reinterpret_cast<Personality*>(&battle);  // only passed through
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/DefenceLevel", opponent));
    EXPECT_EQ(GameController::PersonalityToLoad, opponent);
    ASSERT_NE(GameController::LevelPrefabToLoad, nullptr);

    EXPECT_FALSE(LevelLoader::SetLevelToLoad("NoSuchLevel", nullptr));
    EXPECT_EQ(GameController::LevelPrefabToLoad, nullptr);
    EXPECT_EQ(LevelLoader::LoadLevel(), nullptr);
    EXPECT_EQ(LevelLoader::LevelTemplate(), nullptr);
    EXPECT_EQ(GameController::PersonalityToLoad, nullptr);
    EXPECT_NE(LevelLoader::lastError().find("NoSuchLevel"), std::string::npos) << LevelLoader::lastError();

    // A later level asked for without a personality plays without one.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/DefenceLevel", opponent));
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("Level3", nullptr));
    EXPECT_EQ(GameController::PersonalityToLoad, nullptr);
    EXPECT_EQ(GameController::LevelPrefabToLoad->levelType, Level::LEVEL_TYPE::STANDARD);

    // The battle's own fall-back when it was handed nothing: the default, no personality.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/ArenaLevel", opponent));
    ASSERT_TRUE(LevelLoader::LoadDefaultLevelPrefab());
    EXPECT_EQ(GameController::PersonalityToLoad, nullptr);
    ASSERT_NE(GameController::LevelPrefabToLoad, nullptr);
    EXPECT_EQ(GameController::LevelPrefabToLoad->title, "Archers");
}

TEST(LevelLoading, StatuesAndWallsStandAtFixedDistancesInsideTheScreenEdges) {
    LevelBattle battle;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    int calls = 0;
    Level::TeamBuildings got;
    ASSERT_TRUE(level->LoadLevel([&](const Level::TeamBuildings& b) {
        ++calls;
        got = b;
    })) << level->loadError;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Level::Instance, level);
    ASSERT_NE(got.FriendlyStatue, nullptr);
    ASSERT_NE(got.EnemyStatue, nullptr);
    ASSERT_NE(got.FriendlyWall, nullptr);
    ASSERT_NE(got.EnemyWall, nullptr);
    EXPECT_NE(got.FriendlyWall, got.EnemyWall);

    // L = -40 and R = 40 (the colliders' inner edges); the middle depth line is -14445/4096.
    const float mid = FixedPoint::Q12ToFloat(-14445);
    const engine::Vec3 fs = got.FriendlyStatue->transform().position();
    const engine::Vec3 es = got.EnemyStatue->transform().position();
    const engine::Vec3 fw = got.FriendlyWall->transform().position();
    const engine::Vec3 ew = got.EnemyWall->transform().position();
    EXPECT_FLOAT_EQ(fs.x, -40.0f + 7.0f);
    EXPECT_FLOAT_EQ(es.x, 40.0f - 7.0f);
    EXPECT_FLOAT_EQ(fw.x, FixedPoint::Q12ToFloat(-40 * 4096 + 6963));
    EXPECT_FLOAT_EQ(ew.x, FixedPoint::Q12ToFloat(40 * 4096 - 6963));
    EXPECT_NEAR(fw.x, -40.0f + 1.7f, 1e-3f);
    EXPECT_NEAR(ew.x, 40.0f - 1.7f, 1e-3f);
    for (const engine::Vec3& p : {fs, es, fw, ew}) EXPECT_FLOAT_EQ(p.y, mid);
    EXPECT_FLOAT_EQ(fs.z, 0.0f);
    EXPECT_FLOAT_EQ(fw.z, -1.0f);
    EXPECT_FLOAT_EQ(ew.z, -1.0f);
    // The enemy wall is mirrored, the enemy statue not.
    EXPECT_FLOAT_EQ(got.FriendlyWall->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(got.EnemyWall->transform().localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(got.EnemyStatue->transform().localScale().x, 1.0f);
}

TEST(LevelLoading, AMissingWallFailsTheLoadAndTheBattleNeverGetsReady) {
    LevelBattle battle;
    Level::wallSource = [](const std::string&) { return std::shared_ptr<const engine::Template>(); };
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    bool called = false;
    EXPECT_FALSE(level->LoadLevel([&](const Level::TeamBuildings&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_NE(level->loadError.find("Wall"), std::string::npos) << level->loadError;
    // Nothing was put up: no statue for the sides to take.
    EXPECT_EQ(battle.world.findObjectOfType<Statue>(), nullptr);
    battle.controller->hasSetup = true;
    EXPECT_FALSE(battle.controller->inited());
}

struct ReadyCase {
    const char* name;
    Level::LEVEL_TYPE levelType;
    bool friendlyNeeded;
    bool enemyNeeded;
    const char* objective;
};

class LevelReadiness : public testing::TestWithParam<ReadyCase> {};

TEST_P(LevelReadiness, ReadyExactlyWithTheStatuesTheLevelKindNeeds) {
    const ReadyCase& c = GetParam();
    LevelBattle battle;
    Level* level = battle.Play(c.name);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelType, c.levelType);
    EXPECT_EQ(level->Objective(), c.objective);
    Level::TeamBuildings b;
    ASSERT_TRUE(level->LoadLevel([&](const Level::TeamBuildings& got) { b = got; })) << level->loadError;
    ASSERT_EQ(battle.battle().level, level);
    battle.controller->hasSetup = true;
    for (int mask = 0; mask < 4; ++mask) {
        const bool friendly = (mask & 1) != 0;
        const bool enemy = (mask & 2) != 0;
        battle.friendly->statue = friendly ? b.FriendlyStatue : nullptr;
        battle.enemy->statue = enemy ? b.EnemyStatue : nullptr;
        const bool ready = (friendly || !c.friendlyNeeded) && (enemy || !c.enemyNeeded);
        EXPECT_EQ(battle.controller->inited(), ready) << "friendly statue " << friendly << ", enemy " << enemy;
    }
    battle.friendly->statue = nullptr;
    battle.enemy->statue = nullptr;
    battle.controller->hasSetup = false;
    EXPECT_FALSE(battle.controller->inited());
}

TEST_P(LevelReadiness, LoadAiKeepsOnlyTheStatuesTheLevelKindNeeds) {
    const ReadyCase& c = GetParam();
    LevelBattle battle;
    Level* level = battle.Play(c.name);
    ASSERT_NE(level, nullptr);
    Level::TeamBuildings b;
    ASSERT_TRUE(level->LoadLevel([&](const Level::TeamBuildings& got) { b = got; })) << level->loadError;
    battle.friendlyVars.startingGold = 321;
    battle.enemyVars.startingGold = 654;
    battle.friendly->statue = b.FriendlyStatue;
    battle.enemy->statue = b.EnemyStatue;
    battle.friendly->units.push_back(b.FriendlyStatue);
    battle.enemy->units.push_back(b.EnemyStatue);
    battle.friendly->unitsTeam1.push_back(b.FriendlyStatue);
    battle.enemy->unitsTeam1.push_back(b.EnemyStatue);

    level->LoadAi();
    EXPECT_EQ(battle.friendly->statue != nullptr, c.friendlyNeeded);
    EXPECT_EQ(battle.enemy->statue != nullptr, c.enemyNeeded);
    EXPECT_EQ(battle.friendly->units.size(), c.friendlyNeeded ? 1u : 0u);
    EXPECT_EQ(battle.enemy->units.size(), c.enemyNeeded ? 1u : 0u);
    EXPECT_EQ(battle.world.findObjectsOfType<Statue>().size(),
              static_cast<std::size_t>(c.friendlyNeeded) + static_cast<std::size_t>(c.enemyNeeded));
    EXPECT_EQ(battle.friendly->Gold(), 321);
    EXPECT_EQ(battle.friendly->Gold2(), 321);
    EXPECT_EQ(battle.enemy->Gold(), 654);
    EXPECT_EQ(battle.enemy->Gold2(), 654);
    EXPECT_EQ(battle.enemy->stance, Team::Stance::ATTACK);
    // What LoadAi leaves is what the battle's readiness asks for.
    battle.controller->hasSetup = true;
    EXPECT_TRUE(battle.controller->inited());
}

INSTANTIATE_TEST_SUITE_P(
    LevelKinds, LevelReadiness,
    testing::Values(
        ReadyCase{"fixtures/StandardLevel", Level::LEVEL_TYPE::STANDARD, true, true, "Destroy The Enemy Statue"},
        ReadyCase{"fixtures/DefenceLevel", Level::LEVEL_TYPE::DEFENCE, true, false, "Survive until Sunset"},
        ReadyCase{"fixtures/AttackLevel", Level::LEVEL_TYPE::ATTACK, false, true,
                  "Destroy The Enemy Statue Before Sunset"},
        ReadyCase{"fixtures/ArenaLevel", Level::LEVEL_TYPE::ARENA, true, true, ""},
        ReadyCase{"fixtures/LastManStandingLevel", Level::LEVEL_TYPE::LAST_MAN_STANDING, true, true, ""},
        ReadyCase{"fixtures/SandboxLevel", Level::LEVEL_TYPE::SANDBOX, false, false, ""}));

}  // namespace
}  // namespace ardenfall
