// Saga missions played headless in the real game, on a saved game of the test's own: a plain
// mission won by the computer and settled through the game's own modes answer, an attack lost
// the moment the sun sets, a defence won 1.5 s of unscaled time after its condition held, a
// gold gift due at 0 s, and the first-play spell gift given once per mission and difficulty
// in the same commit that records it.
#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/ports/modes_port.h"
#include "engine/core/world.h"
#include "modes/saga/missions_controller.h"
#include "modes/saga/saga_level.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;
using play_test::PlayedBattle;

constexpr int kMaxStartFrames = 3000;
constexpr int kMaxBattleFrames = 50 * 60 * 20;

// The game's two stores on one file in `dir`, as the game opens them.
class SavedGame {
public:
    explicit SavedGame(const std::filesystem::path& dir)
        : database_(platform::PrefsDatabase::open(dir / "prefs.db")), plain(database_) {
        auto key = platform::loadOrCreateKeyFile(dir / "prefs.key");
        if (key.ok()) sealed = std::make_unique<platform::EncryptedStore>(database_, key.value());
        GamePrefs::setStore(&plain);
        GamePrefs::setSealedStore(sealed.get());
    }
    ~SavedGame() {
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
    }
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

private:
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    platform::PreferencesStore plain;
    std::unique_ptr<platform::EncryptedStore> sealed;
};

class ComputerOnBothSides {
public:
    ComputerOnBothSides() { Level::computerPlaysBothSides = true; }
    ~ComputerOnBothSides() { Level::computerPlaysBothSides = false; }
};

// One mission of the saga opened by its level name, as `--level saga/N` opens it.
class Mission {
public:
    // `fromCard` false: opened by its name alone, as `--level saga/N` does.
    Mission(const std::filesystem::path& home, std::int32_t number, Difficulty difficulty = Difficulty::NORMAL,
            bool fromCard = true)
        : saved(home) {
        play.frameSeconds = play.world.time().fixedDeltaTime();
        MissionsController::clock = [] { return engine::DateTime{2021, 8, 9, 12, 0, 0}; };
        // The mission card's start: the session's level and difficulty, then the battle.
        if (fromCard) MissionsController::Instance().StartLevel(number, difficulty);
        play.Start("saga/" + std::to_string(number), home.string(), &saved.plain);
        loaded = play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                     kMaxStartFrames);
    }
    ~Mission() {
        MissionsController::clock = nullptr;
        SagaLevel::unscaledNow = nullptr;
    }
    SagaLevel* level() const { return dynamic_cast<SagaLevel*>(Level::Instance); }
    GameController& game() const { return *GameController::Instance; }
    int Frames(float seconds) const { return static_cast<int>(seconds / play.frameSeconds + 0.5f); }
    // Both sides hold still: their computers build nothing and no group comes.
    void Quiet() {
        game().EnemyTeam->isAiDisabled = true;
        game().FriendlyTeam->isAiDisabled = true;
        level()->enemyTeam->spawnGroups.clear();
        level()->friendlyTeam->spawnGroups.clear();
    }

    ComputerOnBothSides computer;
    PlayedBattle play;
    SavedGame saved;
    bool loaded = false;
};

TEST(SagaMissionPlay, ThePlainMissionIsWonByTheComputerAndTheGameRecordsIt) {
    platform_test::TempDir home;
    Mission m(home.path(), 6);
    ASSERT_TRUE(m.loaded);
    ASSERT_NE(m.level(), nullptr) << "saga/6 is a saga level";
    // The game's own answer is installed: it has the saga.
    ASSERT_TRUE(Modes().HasMissionsController());
    GameController& game = m.game();
    // The enemy is held weak so the computer on our side wins by its own building alone.
    game.EnemyTeam->isAiDisabled = true;
    m.level()->enemyTeam->spawnGroups.clear();
    ASSERT_TRUE(m.play.RunUntil([&] { return game.HasEnded(); }, kMaxBattleFrames));
    ASSERT_EQ(game.WinningTeam, game.FriendlyTeam);
    ASSERT_TRUE(m.play.RunUntil([] { return MissionsController::Instance().GetFinishedLevelnum() == 1; }, 50 * 6));

    MissionsController& missions = MissionsController::Instance();
    EXPECT_TRUE(missions.GetMissionCompletion(6).HasBeenCompleted);
    EXPECT_EQ(missions.LevelLastCompletedWithAnUnlockedCrown(), 6);
    const Json stored = Json::parse(m.saved.plain.getString(SagaSaveData::kKey), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["sagaLevelsCompleted"], Json::parse(R"([{"levelNumber":6,"highestDifficulty":0}])"));
}

TEST(SagaMissionPlay, AMissionOpenedByItsNameAloneIsTheMissionOfItsNumber) {
    platform_test::TempDir home;
    Mission m(home.path(), 11, Difficulty::NORMAL, false);
    ASSERT_TRUE(m.loaded);
    ASSERT_NE(m.level(), nullptr);
    ASSERT_TRUE(m.play.RunUntil([&] { return m.level()->started; }, 200));
    EXPECT_EQ(MissionsController::Instance().GetCurrentLevel(), 11) << m.level()->gameObject().name();
}

TEST(SagaMissionPlay, AnAttackIsLostTheMomentTheSunSets) {
    platform_test::TempDir home;
    Mission m(home.path(), 2);
    ASSERT_TRUE(m.loaded);
    SagaLevel* level = m.level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->levelType, Level::LEVEL_TYPE::ATTACK);
    m.Quiet();
    // A short day, the player's side sent to attack all along.
    level->timeForSunToSet = level->timeElapsed + 3.0f;
    m.game().FriendlyTeam->Attack(1, {}, true);
    ASSERT_TRUE(m.play.RunUntil([&] { return m.game().HasEnded(); }, m.Frames(10.0f)));
    EXPECT_EQ(m.game().WinningTeam, m.game().EnemyTeam);
    EXPECT_GT(level->timeElapsed, level->timeForSunToSet);
    EXPECT_LE(level->timeElapsed, level->timeForSunToSet + 2.0f * m.play.frameSeconds) << "at once, not later";
    EXPECT_FALSE(MissionsController::Instance().GetMissionCompletion(2).HasBeenCompleted);
}

TEST(SagaMissionPlay, ADefenceIsWonOneAndAHalfUnscaledSecondsAfterItsConditionHeldEvenSlowedDown) {
    platform_test::TempDir home;
    Mission m(home.path(), 5);
    ASSERT_TRUE(m.loaded);
    SagaLevel* level = m.level();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->levelType, Level::LEVEL_TYPE::DEFENCE);
    ASSERT_FALSE(level->attackAtSunset);
    m.Quiet();
    float unscaled = 100.0f;
    static float* clock = nullptr;
    clock = &unscaled;
    SagaLevel::unscaledNow = [] { return *clock; };
    m.play.world.time().setTimeScale(0.25f);
    ASSERT_TRUE(m.play.RunUntil([&] { return m.game().HasStarted(); }, 600));
    // The last wave has come and gone: no groups left, no enemy soldier standing.
    level->hasMoreSpawnGroupsToSpawn = false;
    for (Unit* u : std::vector<Unit*>(m.game().EnemyTeam->units))
        if (u && !u->IsDead() && u->type != UnitType::MINER) u->Kill(false, 1.0f, false, nullptr);
    ASSERT_TRUE(m.play.RunUntil([&] { return level->hasTriggeredEndCondition; }, m.Frames(5.0f)))
        << "enemy soldiers " << m.game().EnemyTeam->militaryPopulation << ", groups left "
        << level->hasMoreSpawnGroupsToSpawn << ", friendly lost " << m.game().FriendlyTeam->HasLost();
    EXPECT_FLOAT_EQ(level->timeFirstTriggeredEndCondition, 100.0f);
    struct Step {
        float at;
        bool won;
    };
    for (const Step& s : std::vector<Step>{{101.0f, false}, {101.5f, false}, {101.6f, true}}) {
        unscaled = s.at;
        for (int i = 0; i < 3; ++i) m.play.Frame();
        EXPECT_EQ(m.game().WinningTeam == m.game().FriendlyTeam, s.won) << "unscaled " << s.at;
    }
    clock = nullptr;
}

TEST(SagaMissionPlay, TheEnemyOfADefenceAtSunsetWaitsWithTheCountdownUntilItIsHit) {
    platform_test::TempDir home;
    Mission m(home.path(), 3);
    ASSERT_TRUE(m.loaded);
    SagaLevel* level = m.level();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->attackAtSunset);
    m.Quiet();
    Team& enemy = *m.game().EnemyTeam;
    enemy.lastTeamAgroedTime = 0.0f;
    // The countdown's words show while the enemy army is in view.
    for (int i = 0; i < m.Frames(1.0f); ++i) {
        m.game().gameCamera->SetCameraPosition(enemy.AverageMilitaryPositionX(), 1.0f);
        m.play.Frame();
    }
    EXPECT_EQ(enemy.stance, Team::Stance::DEFEND);
    EXPECT_TRUE(level->countdownShown);
    EXPECT_NE(level->countdownText.find("until sunset"), std::string::npos) << level->countdownText;
    EXPECT_FALSE(level->hasBeenAgroed);
    // Hit before sunset: the attack comes at once and the countdown goes.
    enemy.lastTeamAgroedTime = m.play.world.time().time();
    for (int i = 0; i < 3; ++i) m.play.Frame();
    EXPECT_TRUE(level->hasBeenAgroed);
    EXPECT_EQ(enemy.stance, Team::Stance::ATTACK);
    EXPECT_FALSE(level->countdownShown);
    EXPECT_LT(level->timeElapsed, level->timeForSunToSet);
}

TEST(SagaMissionPlay, AGoldGiftDueAtZeroIsGivenInTheFirstFrameTheSpawnClockRuns) {
    platform_test::TempDir home;
    Mission m(home.path(), 7);
    ASSERT_TRUE(m.loaded);
    SagaLevel* level = m.level();
    ASSERT_NE(level, nullptr);
    m.Quiet();
    level->goldGifts = {{100, 40, 0, "", false}, {500, 0, 3600, "", false}};
    const std::int32_t friendly = m.game().FriendlyTeam->Gold();
    const std::int32_t enemy = m.game().EnemyTeam->Gold();
    level->spawnGroupTimer = 0.0f;
    ASSERT_TRUE(m.play.RunUntil([&] { return level->spawnGroupTimer > 0.0f; }, 200));
    EXPECT_TRUE(level->goldGifts[0].hasGifted);
    EXPECT_FALSE(level->goldGifts[1].hasGifted);
    EXPECT_EQ(m.game().FriendlyTeam->Gold(), friendly + 100);
    EXPECT_EQ(m.game().EnemyTeam->Gold(), enemy + 40);
    for (int i = 0; i < 20; ++i) m.play.Frame();
    EXPECT_EQ(m.game().FriendlyTeam->Gold(), friendly + 100) << "once per battle";
}

// The spells of saga/1 (given at the first play) as the inventory holds them.
std::int32_t Spells(const std::vector<Item>& items) {
    std::int32_t n = 0;
    for (Item i : items) n += InventoryController::GetNumberOfItemInInventory(i);
    return n;
}

TEST(SagaMissionPlay, TheSpellGiftComesOncePerMissionAndDifficultyInTheCommitThatRecordsIt) {
    platform_test::TempDir home;
    struct Play {
        Difficulty d;
        bool given;
    };
    std::int32_t expected = 0;
    for (const Play& p : std::vector<Play>{{Difficulty::NORMAL, true}, {Difficulty::NORMAL, false}, {Difficulty::HARD, true}}) {
        Mission m(home.path(), 1, p.d);
        ASSERT_TRUE(m.loaded);
        SagaLevel* level = m.level();
        ASSERT_NE(level, nullptr);
        ASSERT_FALSE(level->itemsToGiftOnFirstPlay.empty()) << "saga/1 gifts spells";
        m.Quiet();
        ShopSaveData::Load();
        const std::vector<Item> items = level->itemsToGiftOnFirstPlay;
        ASSERT_EQ(Spells(items), expected);
        // What each commit puts on the file while the gift runs.
        struct Landed {
            bool recorded;
            std::string items;
        };
        std::vector<Landed> landed;
        const auto db = m.saved.plain.sharedDatabase();
        platform::PrefsDatabase::afterCommit = [&](const std::string&) {
            platform::PreferencesStore file(db);
            const Json saga = Json::parse(file.getString(SagaSaveData::kKey), nullptr, false);
            landed.push_back({saga.is_object() && !saga["sagaLevelsGiftsGiven"].empty(),
                              m.saved.sealed ? m.saved.sealed->getString(ShopSaveData::kKey) : ""});
        };
        const bool ran = m.play.RunUntil([&] { return level->timeElapsed > level->delayBeforeGifting + 1.0f; },
                                         m.Frames(level->delayBeforeGifting + 30.0f));
        platform::PrefsDatabase::afterCommit = nullptr;
        ASSERT_TRUE(ran);
        if (p.given) expected += static_cast<std::int32_t>(items.size());
        EXPECT_EQ(Spells(items), expected) << static_cast<int>(p.d);
        EXPECT_TRUE(level->hasGiftedItemsOnFirstPlay);
        MissionsController::Instance().StartLevel(1, p.d);
        EXPECT_TRUE(MissionsController::Instance().GetMissionGiftGiven());
        if (p.given) {
            // The first commit that records the gift already holds the spells.
            const auto first = std::find_if(landed.begin(), landed.end(), [](const Landed& l) { return l.recorded; });
            ASSERT_NE(first, landed.end());
            const Json inventory = Json::parse(first->items, nullptr, false);
            ASSERT_TRUE(inventory.is_object()) << first->items;
            EXPECT_FALSE(inventory["inventory"].empty()) << first->items;
            EXPECT_EQ(level->tutorialMessage, SagaLevel::kGiftMessage);
        }
    }
}

}  // namespace
}  // namespace ardenfall
