// Levels by name, and what loading one puts on the field: the shipped level templates load
// through the loader under their exact names, an unknown name leaves nothing to play, both
// statues and walls stand at fixed distances inside the screen edges, a missing wall
// stops the load, and the battle is ready only with the statues its level kind needs.
#include "battle/control/level.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level_loader.h"
#include "battle/ai/personality.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "tests/battle/control/level_fixture.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::LevelBattle;
using testing_support::UnitBattle;

// One row pairs a requested name with the template path it resolves to, and with the type and
// title that tell the loaded template apart from the others.
struct NamedLevel {
    const char* name;
    const char* path;
    Level::LEVEL_TYPE levelType;
    const char* title;
};

class LevelLoaderByName : public testing::TestWithParam<NamedLevel> {};

// The path is checked first as plain text, then the same name goes through the loader, so a wrong
// path and a wrong template show up as separate failures.
TEST_P(LevelLoaderByName, LoadsTheShippedTemplateOfTheExactName) {
    const NamedLevel& c = GetParam();
    LevelBattle battle;
    // The test swaps the empty name for kDefaultLevel before asking for a path, while
    // SetLevelToLoad below gets the raw name. The empty row therefore checks that the loader falls
    // back by itself.
    EXPECT_EQ(LevelLoader::LevelPath(*c.name ? c.name : LevelLoader::kDefaultLevel), c.path);
    ASSERT_TRUE(LevelLoader::SetLevelToLoad(c.name, nullptr)) << LevelLoader::lastError();
    Level* level = GameController::LevelPrefabToLoad();
    ASSERT_NE(level, nullptr);
    // LevelLoader::LoadLevel hands back the very object stored in GameController, not a second
    // copy. It differs from Level::LoadLevel, which puts statues and walls on the field.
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
                   "Sandbox"},
        NamedLevel{"OpenField", "levels/OpenField", Level::LEVEL_TYPE::STANDARD, "The Open Field"},
        NamedLevel{"Level2", "levels/Level2", Level::LEVEL_TYPE::STANDARD, "The River Ford"}));

// The swap of Level3 for its tutorial compares the whole name, case included. A longer name, a
// lower-case one and one with a folder in front each just get "levels/" prepended.
TEST(LevelLoaderNames, OnlyTheExactNameLevel3IsReplaced) {
    EXPECT_EQ(LevelLoader::LevelPath("Level31"), "levels/Level31");
    EXPECT_EQ(LevelLoader::LevelPath("level3"), "levels/level3");
    EXPECT_EQ(LevelLoader::LevelPath("saga/Level3"), "levels/saga/Level3");
}

TEST(LevelLoaderFailure, AnUnknownNameHandsOverNothingInsteadOfThePreviousLevel) {
    LevelBattle battle;
    Personality* opponent = reinterpret_cast<Personality*>(&battle);  // only passed through
    // A successful request comes first so that there is a level and an opponent to lose. Without
    // it the null checks after the failure could pass on values that were never set.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/DefenceLevel", opponent));
    EXPECT_EQ(GameController::PersonalityToLoad(), opponent);
    ASSERT_NE(GameController::LevelPrefabToLoad(), nullptr);

    // A failed request has to clear the level and the personality alike. If either stayed, a
    // battle could start with the previous level or face the previous opponent.
    EXPECT_FALSE(LevelLoader::SetLevelToLoad("NoSuchLevel", nullptr));
    EXPECT_EQ(GameController::LevelPrefabToLoad(), nullptr);
    EXPECT_EQ(LevelLoader::LoadLevel(), nullptr);
    EXPECT_EQ(LevelLoader::LevelTemplate(), nullptr);
    EXPECT_EQ(GameController::PersonalityToLoad(), nullptr);
    EXPECT_NE(LevelLoader::lastError().find("NoSuchLevel"), std::string::npos) << LevelLoader::lastError();

    // A later level asked for without a personality plays without one.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/DefenceLevel", opponent));
    // The opponent set one line earlier must be overwritten by this null, so passing nullptr means
    // "no personality" and not "keep the current one".
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("Level3", nullptr));
    EXPECT_EQ(GameController::PersonalityToLoad(), nullptr);
    EXPECT_EQ(GameController::LevelPrefabToLoad()->levelType, Level::LEVEL_TYPE::STANDARD);

    // The battle's own fall-back when it was handed nothing: the default, no personality.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/ArenaLevel", opponent));
    // The arena level and its opponent are set just before, so the title "Archers" and the null
    // personality can only come from the fall-back replacing both.
    ASSERT_TRUE(LevelLoader::LoadDefaultLevelPrefab());
    EXPECT_EQ(GameController::PersonalityToLoad(), nullptr);
    ASSERT_NE(GameController::LevelPrefabToLoad(), nullptr);
    EXPECT_EQ(GameController::LevelPrefabToLoad()->title, "Archers");
}

TEST(LevelLoading, StatuesAndWallsStandAtFixedDistancesInsideTheScreenEdges) {
    LevelBattle battle;
    // Play yields a level whose statues and walls are not up yet. They appear when LoadLevel runs,
    // which is why the positions are read after that call.
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    int calls = 0;
    Level::TeamBuildings got;
    // The callback hands over the finished buildings once, before LoadLevel returns, so the locals
    // it captures by reference are still alive and can be read right afterwards.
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
    // Statues stand 7 units inside their edge: -40 + 7 = -33 for the friendly side and 40 - 7 = 33
    // for the enemy.
    EXPECT_FLOAT_EQ(fs.x, -40.0f + 7.0f);
    EXPECT_FLOAT_EQ(es.x, 40.0f - 7.0f);
    // The wall distance is a Q12 number, where 4096 is one unit: -40 * 4096 + 6963 = -156877, and
    // divided by 4096 that is about -38.30005.
    EXPECT_FLOAT_EQ(fw.x, FixedPoint::Q12ToFloat(-40 * 4096 + 6963));
    EXPECT_FLOAT_EQ(ew.x, FixedPoint::Q12ToFloat(40 * 4096 - 6963));
    // 1.7 has no exact Q12 value, since 1.7 * 4096 = 6963.2 and the fraction is dropped. The
    // result is off by about 0.00005, hence EXPECT_NEAR with a tolerance here and the exact Q12
    // sum above.
    EXPECT_NEAR(fw.x, -40.0f + 1.7f, 1e-3f);
    EXPECT_NEAR(ew.x, 40.0f - 1.7f, 1e-3f);
    for (const engine::Vec3& p : {fs, es, fw, ew}) EXPECT_FLOAT_EQ(p.y, mid);
    EXPECT_FLOAT_EQ(fs.z, 0.0f);
    EXPECT_FLOAT_EQ(fw.z, -1.0f);
    EXPECT_FLOAT_EQ(ew.z, -1.0f);
    // The enemy wall is mirrored, the enemy statue not.
    EXPECT_FLOAT_EQ(got.FriendlyWall->transform().localScale().x, 1.0f);
    // Mirroring is done with a negative x scale, so code that reads the enemy wall's local scale
    // must expect -1 there.
    EXPECT_FLOAT_EQ(got.EnemyWall->transform().localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(got.EnemyStatue->transform().localScale().x, 1.0f);
}

TEST(LevelLoading, AMissingWallFailsTheLoadAndTheBattleNeverGetsReady) {
    LevelBattle battle;
    // The wall template comes through this static function. Returning an empty pointer stands for
    // a wall that can't be found, and it has to be in place before LoadLevel asks for one.
    Level::wallSource = [](const std::string&) { return std::shared_ptr<const engine::Template>(); };
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    bool called = false;
    EXPECT_FALSE(level->LoadLevel([&](const Level::TeamBuildings&) { called = true; }));
    // On failure the callback is not run, so a caller must look at the return value and can't rely
    // on the callback to learn that the load is over.
    EXPECT_FALSE(called);
    EXPECT_NE(level->loadError.find("Wall"), std::string::npos) << level->loadError;
    // Nothing was put up: no statue for the sides to take.
    EXPECT_EQ(battle.world.findObjectOfType<Statue>(), nullptr);
    // Setting hasSetup by hand rules out the flag as the cause, so inited stays false because of
    // the failed load.
    battle.controller->hasSetup = true;
    EXPECT_FALSE(battle.controller->inited());
}

// The two flags say which side's statue must exist for this level kind. Both tests of
// LevelReadiness use them, one for readiness and one for what LoadAi leaves behind.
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
    // The battle has to point at this level before the loop, otherwise the readiness results could
    // belong to another level's kind.
    ASSERT_EQ(battle.battle().level, level);
    battle.controller->hasSetup = true;
    // The two bits of mask run through the four combinations of statues present. For DEFENCE,
    // which needs only the friendly one, mask 1 gives (true) && (true), so ready, while mask 2
    // gives (false || false) && true, so not ready.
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
    // For the sandbox kind no statue is needed, so with both statues gone the false below can only
    // come from hasSetup. That row proves the flag is required in its own right.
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
    // The two sides get different amounts, so gold handed to the wrong team would show up in the
    // checks below.
    battle.friendlyVars.startingGold = 321;
    battle.enemyVars.startingGold = 654;
    battle.friendly->statue = b.FriendlyStatue;
    battle.enemy->statue = b.EnemyStatue;
    // The statues are entered by hand in the team lists as well as in the statue field, so that
    // the test can see LoadAi take an unneeded one out of units and not merely clear the pointer.
    battle.friendly->units.push_back(b.FriendlyStatue);
    battle.enemy->units.push_back(b.EnemyStatue);
    battle.friendly->unitsTeam1.push_back(b.FriendlyStatue);
    battle.enemy->unitsTeam1.push_back(b.EnemyStatue);

    level->LoadAi();
    EXPECT_EQ(battle.friendly->statue != nullptr, c.friendlyNeeded);
    EXPECT_EQ(battle.enemy->statue != nullptr, c.enemyNeeded);
    EXPECT_EQ(battle.friendly->units.size(), c.friendlyNeeded ? 1u : 0u);
    EXPECT_EQ(battle.enemy->units.size(), c.enemyNeeded ? 1u : 0u);
    // An unneeded statue must leave the world too, not just its team. The flags add up as numbers:
    // DEFENCE expects 1 + 0 = 1 statue, STANDARD 2 and SANDBOX 0.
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

// Each row runs through both LevelReadiness tests. The sandbox row needs neither statue, so it is
// ready for all four masks, and an empty objective is the expected text for three of the kinds.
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

TEST(ShippedLevels, ThePlainFirstLevelIsPlayableAsItStands) {
    LevelBattle battle;
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("OpenField", nullptr)) << LevelLoader::lastError();
    // This reads the template's level directly and puts nothing on the field, so the checks cover
    // the shipped data alone.
    const Level* level = LevelLoader::LoadLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->goldDistrubtionType, Level::GOLD_DISTRIBUTION_TYPE::STANDARD);
    EXPECT_EQ(level->Objective(), "Destroy The Enemy Statue");
    for (const std::string* text : {&level->description, &level->toWin, &level->tip, &level->winMessage})
        EXPECT_FALSE(text->empty());
    EXPECT_NE(level->backgroundPrefab, nullptr);
    EXPECT_NE(level->middlegroundPrefab, nullptr);
    EXPECT_NE(level->foregroundPrefab, nullptr);
    for (const Level::TeamVariables* side : {level->friendlyTeam, level->enemyTeam}) {
        ASSERT_NE(side, nullptr);
        EXPECT_NE(side->statue, nullptr);
        EXPECT_GT(side->statueHealth, 0.0f);
        // The extra parentheses are needed because the macro would otherwise split its arguments
        // at the comma inside the braces.
        EXPECT_EQ(side->startingUnits, (std::vector<UnitType>{UnitType::MINER, UnitType::MINER}));
        EXPECT_EQ(side->unitTypes, (std::vector<UnitType>{UnitType::MINER, UnitType::ZAZEVOVARO}));
    }
}

// A row names an online mode's template and the settings by which the modes can differ: level
// kind, gold distribution and barricades.
struct MatchTemplate {
    const char* name;
    Level::LEVEL_TYPE levelType;
    Level::GOLD_DISTRIBUTION_TYPE gold;
    bool hasBarricades;
};

class MatchTemplates : public testing::TestWithParam<MatchTemplate> {};

TEST_P(MatchTemplates, EachOnlineModeHasItsOwnLevel) {
    const MatchTemplate& c = GetParam();
    LevelBattle battle;
    ASSERT_TRUE(LevelLoader::SetLevelToLoad(c.name, nullptr)) << LevelLoader::lastError();
    const Level* level = LevelLoader::LoadLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelType, c.levelType);
    EXPECT_EQ(level->goldDistrubtionType, c.gold);
    EXPECT_EQ(level->hasBarricades, c.hasBarricades);
    EXPECT_NE(level->foregroundPrefab, nullptr);
    // Online the match builds the starting miners itself.
    for (const Level::TeamVariables* side : {level->friendlyTeam, level->enemyTeam}) {
        EXPECT_NE(side->statue, nullptr);
        // A starting unit listed in one of these templates would come on top of the miners the
        // match builds, so the list has to stay empty while the buildable kinds must not.
        EXPECT_TRUE(side->startingUnits.empty());
        EXPECT_FALSE(side->unitTypes.empty());
    }
}

// Several modes expect the same three values, so these rows prove that each template loads with
// the right settings, not that the templates differ from one another.
INSTANTIATE_TEST_SUITE_P(
    OnlineModes, MatchTemplates,
    testing::Values(MatchTemplate{"match/MatchLevel", Level::LEVEL_TYPE::STANDARD,
                                  Level::GOLD_DISTRIBUTION_TYPE::STANDARD, false},
                    MatchTemplate{"match/MatchNormalLevel", Level::LEVEL_TYPE::STANDARD,
                                  Level::GOLD_DISTRIBUTION_TYPE::STANDARD, false},
                    MatchTemplate{"match/MatchGoldRushLevel", Level::LEVEL_TYPE::STANDARD,
                                  Level::GOLD_DISTRIBUTION_TYPE::GOLD_RUSH, false},
                    MatchTemplate{"match/MatchBarricadeLevel", Level::LEVEL_TYPE::STANDARD,
                                  Level::GOLD_DISTRIBUTION_TYPE::STANDARD, true},
                    MatchTemplate{"match/MatchSuperDeathMatchLevel", Level::LEVEL_TYPE::STANDARD,
                                  Level::GOLD_DISTRIBUTION_TYPE::STANDARD_PLUS, false},
                    MatchTemplate{"match/MatchDeadLessLevel", Level::LEVEL_TYPE::DEFENCE,
                                  Level::GOLD_DISTRIBUTION_TYPE::STANDARD, false},
                    MatchTemplate{"match/MatchCorpsLevel", Level::LEVEL_TYPE::STANDARD,
                                  Level::GOLD_DISTRIBUTION_TYPE::STANDARD, false}));

// The campaign's answers a loading level asks for, installed while it lives.
class CampaignProgress : public ProgressPort {
public:
    // The port is installed as a bare pointer and the destructor puts back nullptr, not whatever
    // was there before. Keep one instance alive at a time, and keep it alive across the LoadLevel
    // call that asks it.
    CampaignProgress() { InstallProgressPort(this); }
    ~CampaignProgress() override { InstallProgressPort(nullptr); }
    bool IsCampaignFinished() const override { return finished; }
    DifficultyModifiers GetDifficultyModifier() const override { return modifiers; }
    // Both fields are public and are read when the level asks, so a test may change them after
    // construction as long as it does so before LoadLevel.
    bool finished = false;
    DifficultyModifiers modifiers;
};

struct FinishedCase {
    const char* levelName;  // the level object's name (as copied from its template)
    bool finished;
    std::vector<UnitType> friendlyUnits;
};

// The unit list a finished campaign gives the friendly side depends on the level object's name, so
// the rows vary the name and the finished flag.
class FinishedCampaignUnits : public testing::TestWithParam<FinishedCase> {};

TEST_P(FinishedCampaignUnits, TheLevelsNameDecidesWhatAFinishedCampaignBuilds) {
    using enum UnitType;
    const FinishedCase& c = GetParam();
    LevelBattle battle;
    CampaignProgress progress;
    progress.finished = c.finished;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    // ARCHER and GIANT act as markers. An unfinished campaign must leave ARCHER in place, and the
    // enemy's GIANT has to survive whether the campaign is finished or not.
    level->friendlyTeam->unitTypes = {ARCHER};  // what the template says
    level->enemyTeam->unitTypes = {GIANT};
    // The rename has to come before LoadLevel, because the load reads the object's name to choose
    // the list.
    level->gameObject().setName(c.levelName);
    // A null callback is accepted: the load still does its work on the level and reports success.
    ASSERT_TRUE(level->LoadLevel(nullptr)) << level->loadError;
    EXPECT_EQ(level->friendlyTeam->unitTypes, c.friendlyUnits);
    EXPECT_EQ(level->enemyTeam->unitTypes, std::vector<UnitType>{GIANT});
    // The level's own copy changed, never the template it came from.
    EXPECT_TRUE(LevelLoader::LoadLevel()->friendlyTeam->unitTypes.empty());
}

// "Level1" and "Level1(Clone)" expect the same two kinds, so the suffix makes no difference.
// "Level13(Clone)" expects five kinds, so it must not be taken for Level1 because of its first
// letters. Level12 differs from Level13 by having ARCHER as well.
INSTANTIATE_TEST_SUITE_P(
    Names, FinishedCampaignUnits,
    testing::Values(
        FinishedCase{"Level1(Clone)", true, {UnitType::MINER, UnitType::ZAZEVOVARO}},
        FinishedCase{"Level1", true, {UnitType::MINER, UnitType::ZAZEVOVARO}},
        FinishedCase{"Level13(Clone)", true,
                     {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::RARUZEZE, UnitType::DORURURU, UnitType::GIANT}},
        FinishedCase{"Level12(Clone)", true,
                     {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::RARUZEZE, UnitType::DORURURU,
                      UnitType::GIANT}},
        FinishedCase{"Level1(Clone)", false, {UnitType::ARCHER}}));

TEST(LevelLoading, LoopBackOpponentsBuildMinersAndArchersOnly) {
    using enum UnitType;
    // Both passes are on a match, so isDebug alone decides whether the enemy's list is replaced.
    for (const bool loopBack : {false, true}) {
        LevelBattle battle;
        Level* level = battle.Play("fixtures/StandardLevel");
        ASSERT_NE(level, nullptr);
        level->enemyTeam->unitTypes = {GIANT};
        MatchManager::instance().isOnMatch = true;
        MatchManager::instance().isDebug = loopBack;
        ASSERT_TRUE(level->LoadLevel(nullptr)) << level->loadError;
        // The match manager is one shared instance, so flags left set would carry over into the
        // next pass and into later tests.
        MatchManager::instance().isOnMatch = false;
        MatchManager::instance().isDebug = false;
        // In the plain pass GIANT must survive. In the loop-back pass the list is replaced as a
        // whole, not extended, so GIANT is gone.
        EXPECT_EQ(level->enemyTeam->unitTypes, loopBack ? (std::vector<UnitType>{MINER, ARCHER}) : std::vector{GIANT});
        EXPECT_TRUE(level->friendlyTeam->unitTypes.empty());
    }
}

TEST(LevelLoading, TakesThePopulationBonusAndTheCampaignsDifficulty) {
    LevelBattle battle;
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    level->additionalMaxPopulation = 7;
    CampaignProgress progress;
    // Just two modifiers are changed here. The others keep their defaults, which the unitCost
    // check at the end relies on.
    progress.modifiers.health = 1.5f;
    progress.modifiers.extraMiners = 2;
    level->difficultyModifiers.unitCost = 3.0f;  // left from before: replaced
    ASSERT_TRUE(level->LoadLevel(nullptr)) << level->loadError;
    EXPECT_EQ(battle.battle().extraPopulation, 7);
    EXPECT_FLOAT_EQ(level->difficultyModifiers.health, 1.5f);
    EXPECT_EQ(level->difficultyModifiers.extraMiners, 2);
    // The 1.0 is the port's untouched default. Copying only the changed modifiers would have left
    // 3.0, so this shows that the load replaces the whole set.
    EXPECT_FLOAT_EQ(level->difficultyModifiers.unitCost, 1.0f);
}

TEST(LevelLoading, ALevelStillStandingFromAnEarlierLoadIsReplaced) {
    LevelBattle battle;
    Level* first = battle.Play("OpenField");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->LoadLevel(nullptr)) << first->loadError;
    // The Ref turns false once its object is destroyed, whereas a raw pointer would stay non-null.
    // That makes it possible to check below when the first level goes away.
    const engine::Ref<Level> old(first);
    Level* second = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(old);  // only a load replaces it
    ASSERT_TRUE(second->LoadLevel(nullptr)) << second->loadError;
    EXPECT_FALSE(old);
    EXPECT_EQ(Level::Instance, second);
    EXPECT_EQ(battle.world.findObjectsOfType<Level>().size(), 2u);  // the battle's own and the new one
}

// A level kind that moves the friendly statue further in, as the saga's levels do.
class OffsetLevel : public Level {
public:
    float FriendlyStatueOffset() const override { return 2.0f; }
};

TEST(LevelLoading, AStatueOffsetMovesOnlyTheFriendlyStatue) {
    LevelBattle battle;
    engine::Object& object = battle.world.createObject("Saga");
    // This level is built by hand and not from a template, so both sides must be given a statue
    // template before LoadLevel can put any up.
    auto& level = object.addComponent<OffsetLevel>();
    level.friendlyTeamVariables.statue = testing_support::ShippedAt("structures/FriendlyStatue");
    level.enemyTeamVariables.statue = testing_support::ShippedAt("structures/EnemyStatue");
    Level::TeamBuildings b;
    ASSERT_TRUE(level.LoadLevel([&](const Level::TeamBuildings& got) { b = got; })) << level.loadError;
    ASSERT_NE(b.FriendlyStatue, nullptr);
    // L = -40: 7 units plus the offset of 2.
    EXPECT_FLOAT_EQ(b.FriendlyStatue->transform().position().x, -31.0f);
    // The enemy statue keeps 40 - 7 = 33 and the friendly wall its usual distance, so the offset
    // is neither mirrored to the other side nor applied to the wall.
    EXPECT_FLOAT_EQ(b.EnemyStatue->transform().position().x, 33.0f);
    EXPECT_FLOAT_EQ(b.FriendlyWall->transform().position().x, FixedPoint::Q12ToFloat(-40 * 4096 + 6963));
}

// Campaign upgrade levels by key; every other key reads 0.
class UpgradeHooks : public BattleHooks {
public:
    // The transparent comparator std::less<> lets find take the string_view key as it is, without
    // building a std::string for each lookup.
    std::map<std::string, std::int32_t, std::less<>> levels;
    std::int32_t UpgradeLevel(std::string_view key) const override {
        const auto it = levels.find(key);
        return it == levels.end() ? 0 : it->second;
    }
};

// The three numbers are upgrade levels, group is what the level starts with, and expected is the
// group after loading.
struct UpgradeCase {
    std::int32_t income, health, castleArchers;
    std::vector<UnitType> group, expected;
};

class DesperationUpgrades : public testing::TestWithParam<UpgradeCase> {};

// Each upgrade level appends one unit behind those already in the group: statue_income adds
// RARUZEZE, statue_health ZAZEVOVARO and castle_archer MINER, in that order. With 2, 1, 0 and a
// GIANT present the result is GIANT, RARUZEZE, RARUZEZE, ZAZEVOVARO.
TEST_P(DesperationUpgrades, ThePlayersOwnDesperationGroupGrowsWithTheStatueUpgrades) {
    const UpgradeCase& c = GetParam();
    LevelBattle battle;
    UpgradeHooks hooks;
    hooks.levels = {{"statue_income", c.income}, {"statue_health", c.health}, {"castle_archer", c.castleArchers}};
    InstallBattleHooks(&hooks);
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    level->userDesperationSpawnGroup.units = c.group;
    // The other group gets a marker unit, because the upgrades must reach
    // userDesperationSpawnGroup and leave this one as it was.
    level->desperationSpawnGroup.units = {UnitType::GIANT};
    // The result is kept so that the hooks can be taken out before it is asserted. A failing
    // ASSERT leaves the function at once, and the installed pointer would then outlive the local
    // hooks object.
    const bool loaded = level->LoadLevel(nullptr);
    InstallBattleHooks(nullptr);
    ASSERT_TRUE(loaded) << level->loadError;
    EXPECT_EQ(level->userDesperationSpawnGroup.units, c.expected);
    EXPECT_EQ(level->desperationSpawnGroup.units, std::vector<UnitType>{UnitType::GIANT});
}

// The row with 1, 1, 1 fixes the order in which the kinds are appended. The last two rows show
// that without upgrades an empty group stays empty and a filled one is unchanged.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, DesperationUpgrades,
    testing::Values(
        UpgradeCase{2, 1, 0, {UnitType::GIANT}, {UnitType::GIANT, UnitType::RARUZEZE, UnitType::RARUZEZE,
                                                 UnitType::ZAZEVOVARO}},
        UpgradeCase{0, 0, 2, {}, {UnitType::MINER, UnitType::MINER}},
        UpgradeCase{1, 1, 1, {}, {UnitType::RARUZEZE, UnitType::ZAZEVOVARO, UnitType::MINER}},
        UpgradeCase{0, 0, 0, {}, {}},
        UpgradeCase{0, 0, 0, {UnitType::ARCHER}, {UnitType::ARCHER}}));

// The player's shop skin for the statue.
class StatueSkinHooks : public BattleHooks {
public:
    // While this is null, the statue kind gets the empty skin like any other unit kind, which is
    // how the rows without a player skin run.
    Skin* statue = nullptr;
    Skin* CurrentSkin(UnitType kind) override {
        return kind == UnitType::STATUE && statue ? statue : EmptySkin();
    }
};

// A shop skin object: a Skin, with a StatueSkin beside it when asked, whose statue is `prefab`.
Skin& MakeSkin(UnitBattle& battle, bool isStatueSkin, const std::string& prefab) {
    engine::Object& o = battle.world.createObject("skin");
    Skin& skin = o.addComponent<Skin>();
    // An empty prefab name gives a StatueSkin whose statue is null, which is a different case from
    // having no StatueSkin at all.
    if (isStatueSkin) o.addComponent<StatueSkin>().statuePrefab = prefab.empty() ? nullptr : testing_support::ShippedAt(prefab);
    return skin;
}

// The two numbers choose what the player and the opponent bring, and the remaining fields say
// which statue objects and which skins the load must report.
struct SkinCase {
    const char* what;
    int player;    // 0 none, 1 a plain skin, 2 a statue skin without statue, 3 a statue skin with one
    int opponent;  // 0 no opponent, 1 an opponent without statue, 2 its own statue, 3 a skin without statue,
                   // 4 a skin with one
    const char* friendlyStatue;  // name of the statue object put up
    const char* enemyStatue;
    bool friendlySkin, enemySkin;
};

class LevelStatueSkins : public testing::TestWithParam<SkinCase> {};

TEST_P(LevelStatueSkins, SkinsAndTheOpponentChooseTheStatues) {
    const SkinCase& c = GetParam();
    LevelBattle battle;
    StatueSkinHooks hooks;
    // The player's skinned statue uses the enemy's template on purpose: the level's own friendly
    // statue has another name, so the object's name reveals which one was chosen. The opponent's
    // cases below use the friendly template for the same reason.
    if (c.player) hooks.statue = &MakeSkin(battle, c.player >= 2, c.player == 3 ? "structures/EnemyStatue" : "");
    Personality* opponent = nullptr;
    if (c.opponent) {
        opponent = &battle.world.createObject("opponent").addComponent<Personality>();
        if (c.opponent == 2) opponent->statue = testing_support::ShippedAt("structures/FriendlyStatue");
        if (c.opponent >= 3) {
            Skin& skin = MakeSkin(battle, true, c.opponent == 4 ? "structures/FriendlyStatue" : "");
            opponent->statueSkin = skin.getComponent<StatueSkin>();
        }
    }
    Level* level = battle.Play("fixtures/StandardLevel");
    ASSERT_NE(level, nullptr);
    // PersonalityToLoad returns a reference, so the opponent can be put in directly. It must be
    // there before level->LoadLevel, which picks the enemy statue from it.
    GameController::PersonalityToLoad() = opponent;
    InstallBattleHooks(&hooks);
    Level::TeamBuildings b;
    const bool loaded = level->LoadLevel([&](const Level::TeamBuildings& got) { b = got; });
    InstallBattleHooks(nullptr);
    // The opponent lives in this battle's world, so the shared pointer is cleared before the
    // battle ends and leaves nothing behind for a later test.
    GameController::PersonalityToLoad() = nullptr;
    ASSERT_TRUE(loaded) << level->loadError;
    ASSERT_NE(b.FriendlyStatue, nullptr) << c.what;
    ASSERT_NE(b.EnemyStatue, nullptr) << c.what;
    EXPECT_EQ(b.FriendlyStatue->gameObject().name(), c.friendlyStatue) << c.what;
    EXPECT_EQ(b.EnemyStatue->gameObject().name(), c.enemyStatue) << c.what;
    EXPECT_EQ(b.FriendlyStatueSkin != nullptr, c.friendlySkin) << c.what;
    EXPECT_EQ(b.EnemyStatueSkin != nullptr, c.enemySkin) << c.what;
    if (c.enemySkin) {
        // The load reports the opponent's own StatueSkin component, not a copy, so it is valid
        // only as long as that object exists.
        EXPECT_EQ(b.EnemyStatueSkin, opponent->statueSkin);
    }
    // Skinned or not, the statues stand where the level's would.
    EXPECT_FLOAT_EQ(b.FriendlyStatue->transform().position().x, -33.0f);
    EXPECT_FLOAT_EQ(b.EnemyStatue->transform().position().x, 33.0f);
    // Exactly two statues means that a skinned or personal statue replaces the level's own and is
    // not put up beside it.
    EXPECT_EQ(battle.world.findObjectsOfType<Statue>().size(), 2u);
}

// The sides differ when a statue skin has no statue: the player's skin is still reported (case 2,
// true), the opponent's is not (case 3, false). In both cases the level's own statue goes up.
INSTANTIATE_TEST_SUITE_P(
    Choices, LevelStatueSkins,
    testing::Values(
        SkinCase{"the level's statues", 0, 0, "FriendlyStatue(Clone)", "EnemyStatue(Clone)", false, false},
        SkinCase{"a skin that is no statue skin", 1, 0, "FriendlyStatue(Clone)", "EnemyStatue(Clone)", false, false},
        SkinCase{"a statue skin keeps its bonuses without a statue of its own", 2, 0, "FriendlyStatue(Clone)",
                 "EnemyStatue(Clone)", true, false},
        SkinCase{"the player's skinned statue", 3, 0, "EnemyStatue(Clone)", "EnemyStatue(Clone)", true, false},
        SkinCase{"an opponent without statue", 0, 1, "FriendlyStatue(Clone)", "EnemyStatue(Clone)", false, false},
        SkinCase{"the opponent's own statue", 0, 2, "FriendlyStatue(Clone)", "FriendlyStatue(Clone)", false, false},
        SkinCase{"the opponent's skin without statue", 0, 3, "FriendlyStatue(Clone)", "EnemyStatue(Clone)", false,
                 false},
        SkinCase{"the opponent's skinned statue", 0, 4, "FriendlyStatue(Clone)", "FriendlyStatue(Clone)", false,
                 true}));

// With two GIANT entries, the one at index 1 wins over index 2. An unlisted kind and a null group
// both give null, so callers must check the result. The pointer leads into the group's own vector
// and becomes invalid when that vector reallocates.
TEST(LevelOverrides, TheFirstOverrideOfTheKindInTheGroup) {
    Level::SpawnGroup group;
    group.spawnGroupOverrides.resize(3);
    group.spawnGroupOverrides[0].unit = UnitType::ARCHER;
    group.spawnGroupOverrides[1].unit = UnitType::GIANT;
    group.spawnGroupOverrides[2].unit = UnitType::GIANT;
    EXPECT_EQ(Level::GetOverridesFromSpawnGroup(&group, UnitType::GIANT), &group.spawnGroupOverrides[1]);
    EXPECT_EQ(Level::GetOverridesFromSpawnGroup(&group, UnitType::MINER), nullptr);
    EXPECT_EQ(Level::GetOverridesFromSpawnGroup(nullptr, UnitType::GIANT), nullptr);
}

}  // namespace
}  // namespace ardenfall
