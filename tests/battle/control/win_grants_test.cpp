// What a won battle pays, through the game's own progress answers on a preferences file of
// the test's own: the level's first reward on the first win of campaign level 3 and of a
// bonus level; the level, the reward, the gems and the stars of a campaign win in one commit
// (a kill at that commit leaves all of it or none); the end-of-campaign gems once per
// difficulty, with their paid mark in the same commit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/control/end_of_game_gems_reward.h"
#include "battle/control/level.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/shop_data.h"
#include "tests/battle/control/level_fixture.h"
#include "tests/battle/control/results_fixture.h"
#include "tests/platform/temp_dir.h"
#include "tests/platform/write_lock.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;
using testing_support::ResultBattle;
using testing_support::ResultPorts;

const LevelReward kArcherSpell{LevelReward::LootType::ITEM, 1, 1, Item::RODURIVU_RAIN, UnitType::NONE, ""};

// The game's two stores on one file, as its settings open them, with a small shop; each
// Restart (the first one too) reads everything afresh as the next start would. Nothing is
// open before the first Restart, so a forked child opens its own.
class GameFile {
public:
    GameFile() {
        for (Item item : {Item::RODURIVU_RAIN, Item::HEAL, Item::BASIC_LOOT_BOX}) {
            shop.items.emplace_back();
            shop.items.back().item = item;
        }
    }
    ~GameFile() {
        platform::PrefsDatabase::afterCommit = nullptr;
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        ShopData::Adopt(nullptr);
    }
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    static void Forget() {
        CampaignData::Reset();
        ShopSaveData::Reset();
        LootBoxData::Reset();
    }
    void Restart() {
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        plain.reset();
        auto database = platform::PrefsDatabase::open(file());
        plain = std::make_unique<platform::PreferencesStore>(database);
        sealed = std::make_unique<platform::EncryptedStore>(database, key);
        GamePrefs::setStore(plain.get());
        GamePrefs::setSealedStore(sealed.get());
        ShopData::Adopt(&shop);
        // Records read for the first time save themselves: read them before counting commits.
        ShopSaveData::Load();
        LootBoxData::Load();
    }
    std::filesystem::path file() const { return dir / "prefs.db"; }

    // The campaign slot 0 standing at `level` with `mapLevel` chosen, saved.
    void Campaign(std::int32_t level, std::int32_t mapLevel, bool finished = false, std::int32_t bonusDone = 0) {
        CampaignData::level(level);
        CampaignData::isCampaignFinished(finished);
        if (bonusDone > 0) CampaignData::SetBonusLevelComplete(bonusDone, true);
        ASSERT_TRUE(CampaignData::SetCampaignMapLevelSelected(mapLevel));
        CampaignData::Save();
        ASSERT_FALSE(plain->hasUnsavedChanges());
    }

    // What the file holds, read as the next start would.
    struct OnDisk {
        std::int32_t level = 0;
        std::int32_t gems = -1;
        std::int32_t archerSpells = 0;
        std::int32_t stars = 0;
    };
    OnDisk Read() const {
        auto database = platform::PrefsDatabase::open(file());
        platform::PreferencesStore p(database);
        platform::EncryptedStore s(database, key);
        OnDisk seen;
        seen.level = Json::parse(p.getString("campaign0", "{}"), nullptr, false).value("level", 0);
        const Json items = Json::parse(s.getString(ShopSaveData::kKey, "{}"), nullptr, false);
        seen.gems = items.value("gems", -1);
        if (items.contains("inventory")) seen.archerSpells = items["inventory"].value("RODURIVU_RAIN", 0);
        const Json stars = Json::parse(p.getString(LootBoxData::kKey, "{}"), nullptr, false);
        seen.stars = stars.value("lootBoxUnlockWithStars", 0) + 100 * stars.value("lootBoxesToCollect", 0);
        return seen;
    }

    platform_test::TempDir dir;
    platform::SecretKey key = platform::SecretKey::generate();
    std::unique_ptr<platform::PreferencesStore> plain;
    std::unique_ptr<platform::EncryptedStore> sealed;
    ShopData shop;
};

// The game's progress answers; the other subsystems record.
struct GameProgressPorts {
    GameProgressPorts() {
        InstallGameWiring();
        InstallGamePorts();
    }
    ~GameProgressPorts() { InstallGamePorts(); }
    ResultPorts others;
};

TEST(WinGrants, TheGameWiresTheFirstRewardAndTheShippedArcherLessonCarriesOne) {
    InstallGameWiring();
    EXPECT_TRUE(CampaignData::battleRunning);
    EXPECT_TRUE(CampaignData::giveFirstLevelReward);
    testing_support::LevelBattle battle;
    Level* level = battle.Play("Level3");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->rewards.size(), 1u);
    EXPECT_EQ(level->rewards[0].lootType, LevelReward::LootType::ITEM);
    EXPECT_EQ(level->rewards[0].itemType, Item::RODURIVU_RAIN);
    EXPECT_EQ(level->rewards[0].amount, 1);
}

// The first win of level 3 (while no slot has passed level 4) and of each bonus level pays
// the level's first reward, in the one commit of the win; replays and other levels do not.
TEST(WinGrants, AFirstWinPaysTheLevelsFirstRewardInTheWinsOneCommit) {
    struct Case {
        const char* what;
        std::int32_t level, mapLevel;
        bool finished;
        std::int32_t bonusDone;
        std::vector<LevelReward> rewards;
        std::int32_t paid;
    };
    const Case cases[] = {
        {"level 3, first win", 3, 3, false, 0, {kArcherSpell}, 1},
        {"level 3 again from level 4", 4, 3, false, 0, {kArcherSpell}, 0},
        {"level 2", 2, 2, false, 0, {kArcherSpell}, 0},
        {"bonus level 13, first win", 12, 13, true, 0, {kArcherSpell}, 1},
        {"bonus level 13 again", 12, 13, true, 13, {kArcherSpell}, 0},
        {"level 3 without rewards", 3, 3, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameProgressPorts ports;
        ports.others.online.maxLevel = 99;
        ResultBattle b(GameType::CAMPAIGN);
        b.level->rewards = c.rewards;
        GameFile game;
        game.Restart();
        game.Campaign(c.level, c.mapLevel, c.finished, c.bonusDone);
        int commits = 0;
        platform::PrefsDatabase::afterCommit = [&](const std::string&) { ++commits; };
        b.gc().WinCampaign(b.gc().PrepareWinMenu());
        EXPECT_EQ(commits, 1) << "the win lands in one commit";
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::RODURIVU_RAIN), c.paid);
        const GameFile::OnDisk saved = game.Read();
        EXPECT_EQ(saved.archerSpells, c.paid);
        EXPECT_GT(saved.gems, 0);
        EXPECT_GT(saved.stars, 0);
    }
}

// A child wins level 3 and is killed at the first commit that holds the new level: the file
// must hold that win's reward, gems and stars with it.
TEST(WinGrants, AKillAtTheCommitOfTheNewLevelLeavesTheWinsGemsStarsAndRewardWithIt) {
    GameFile game;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        GameProgressPorts ports;
        ports.others.online.maxLevel = 99;
        ResultBattle b(GameType::CAMPAIGN);
        b.level->rewards = {kArcherSpell};
        game.Restart();
        game.Campaign(3, 3);
        platform::PrefsDatabase::afterCommit = [&](const std::string&) {
            if (game.Read().level != 4) return;
            const char landed = 'k';
            if (write(fds[1], &landed, 1) != 1) _exit(3);
            for (;;) pause();  // killed here
        };
        b.gc().WinCampaign(b.gc().PrepareWinMenu());
        _exit(4);  // the level was never committed
    }
    close(fds[1]);
    char landed = 0;
    ASSERT_EQ(read(fds[0], &landed, 1), 1) << "the child never committed the new level";
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const GameFile::OnDisk saved = game.Read();
    EXPECT_EQ(saved.level, 4);
    EXPECT_EQ(saved.archerSpells, 1) << "the level's first reward";
    EXPECT_GT(saved.gems, 0) << "the win's gems";
    EXPECT_GT(saved.stars, 0) << "the win's stars";
}

// The end-of-campaign screen pays its gems once per difficulty: the paid mark is saved with
// the gems in one commit, so a failed write pays neither (and the next visit pays once), and
// a visit after a restart pays nothing again.
TEST(WinGrants, TheEndOfCampaignGemsArePaidOnceWithTheirMarkInOneCommit) {
    GameProgressPorts ports;
    testing_support::UnitBattle battle;
    EndOfGameGemsReward::registerComponents();
    GameFile game;
    game.Restart();
    game.Campaign(12, 12, true);
    const std::int32_t before = game.Read().gems;
    auto visit = [&] {
        engine::Object& screen = battle.world.createObject("EndOfGame");
        screen.addComponent<EndOfGameGemsReward>();
        for (int i = 0; i < 20; ++i) battle.Frame(0.1f);
        return screen.activeSelf();
    };
    const std::string paidKey = EndOfGameGemsReward::PreferenceKey(Difficulty::NORMAL);
    {
        platform_test::WriteLock refused(game.file());
        EXPECT_TRUE(visit());
        EXPECT_EQ(GemController::Gems(), before + 300) << "paid in this run";
    }
    game.Restart();
    EXPECT_EQ(game.Read().gems, before) << "the failed write landed no gems";
    EXPECT_EQ(game.plain->getInt(paidKey), 0) << "... and no mark";

    int commits = 0;
    platform::PrefsDatabase::afterCommit = [&](const std::string&) { ++commits; };
    EXPECT_TRUE(visit());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(game.Read().gems, before + 300);
    game.Restart();
    EXPECT_EQ(game.plain->getInt(paidKey), 1);
    EXPECT_FALSE(visit()) << "paid before: the screen hides its reward";
    EXPECT_EQ(game.Read().gems, before + 300);
    EXPECT_EQ(Progress().GetPreferenceInt(paidKey), 1);
}

}  // namespace
}  // namespace ardenfall
