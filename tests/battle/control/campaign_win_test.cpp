// The first campaign level won by the computer playing the player's side, in save slot 0 on a
// preferences file of the test's own: the win moves the slot on to level 2 with its two
// upgrade points and pays the gems of the finish grade, and the game started again in another
// process on the same file reads the slot, the global record and the gem record back.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/ai/team_ai.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/control/win_menu.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/shop_data.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/battle/core/second_process.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;
using play_test::PlayedBattle;

constexpr const char* kReadBack = "CampaignWinReadBack";
// Where the second process finds the saved game, and what it must read there.
constexpr const char* kDirEnv = "ARDENFALL_CAMPAIGN_WIN_DIR";
constexpr const char* kExpectEnv = "ARDENFALL_CAMPAIGN_WIN_EXPECT";
// Twenty minutes of battle at the fixed step.
constexpr int kMaxBattleFrames = 50 * 60 * 20;
constexpr int kMaxStartFrames = 3000;

// The game's two stores on one file in `dir`, the sealed one's key kept beside it, as the
// game's settings open them; they are the game's stores while this lives.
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

    bool available() const { return database_->available() && sealed; }

private:
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    platform::PreferencesStore plain;
    std::unique_ptr<platform::EncryptedStore> sealed;
};

// The computer takes the player's side for as long as this lives.
class ComputerOnBothSides {
public:
    ComputerOnBothSides() { Level::computerPlaysBothSides = true; }
    ~ComputerOnBothSides() { Level::computerPlaysBothSides = false; }
};

std::string TextOf(const engine::ui::Widget* w) {
    const auto* text = dynamic_cast<const engine::ui::Text*>(w);
    return text ? text->text : std::string();
}

// The second process: the game started again on the saved file, as the player's next start.
[[maybe_unused]] const bool kReadBackRegistered = testing_support::RegisterSecondProcess(kReadBack, [] {
    const char* dir = std::getenv(kDirEnv);
    const char* expectText = std::getenv(kExpectEnv);
    ASSERT_TRUE(dir && expectText);
    const Json expect = Json::parse(expectText, nullptr, false);
    ASSERT_TRUE(expect.is_object()) << expectText;

    PlayedBattle play;
    SavedGame saved(dir);
    ASSERT_TRUE(saved.available());
    // The three records are on the file, the global one as the first process committed it.
    EXPECT_TRUE(saved.plain.hasKey(CampaignData::GetSaveChoicedSlotName(0)));
    EXPECT_EQ(saved.plain.getString(GlobalData::kKey), expect["gdata"].get<std::string>());
    EXPECT_TRUE(saved.sealed->hasKey(ShopSaveData::kKey));
    EXPECT_TRUE(saved.plain.hasKey(ShopSaveData::kKey));

    play.Start("", dir, &saved.plain);
    ASSERT_TRUE(play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, kMaxStartFrames));

    // The slot as the win left it.
    ASSERT_EQ(CampaignData::saveSlotIndex, 0);
    EXPECT_EQ(CampaignData::level(), expect["level"].get<std::int32_t>());
    EXPECT_EQ(CampaignData::upgradePoints(), expect["points"].get<std::int32_t>());
    EXPECT_FLOAT_EQ(CampaignData::time(), expect["time"].get<float>());
    EXPECT_TRUE(CampaignData::HasUnitUnlocksToShow()) << "level 2 brings the castle archers";

    // The ownership digits (a read record holds room for more kinds: absent digits are 0), and
    // the gems paid.
    std::string units = expect["units"].get<std::string>();
    const std::string& read = GlobalData::GD().UnitUnlockedState;
    if (units.size() < read.size()) units.resize(read.size(), '0');
    EXPECT_EQ(read, units);
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), expect["gems"].get<std::int32_t>());
    const Json items = Json::parse(saved.sealed->getString(ShopSaveData::kKey), nullptr, false);
    ASSERT_TRUE(items.is_object());
    EXPECT_EQ(items.value("gems", -1), expect["gems"].get<std::int32_t>());
});

TEST(CampaignWin, TheComputerWinsLevelOneAndTheNextStartReadsTheProgressBack) {
    platform_test::TempDir home;
    Json expect;
    {
        ComputerOnBothSides computer;
        PlayedBattle play;
        play.frameSeconds = play.world.time().fixedDeltaTime();
        SavedGame saved(home.path());
        ASSERT_TRUE(saved.available());
        play.Start("OpenField", home.path().string(), &saved.plain);
        ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                  kMaxStartFrames));
        GameController& game = *GameController::Instance;
        ASSERT_TRUE(CampaignData::IsInCampaignMode());
        ASSERT_EQ(CampaignData::saveSlotIndex, 0);
        const std::int32_t levelBefore = CampaignData::level();
        const std::int32_t pointsBefore = CampaignData::upgradePoints();
        ASSERT_EQ(levelBefore, 1) << "a fresh file starts on level 1";
        ASSERT_EQ(CampaignData::campaignMapLevelSelected, 1);

        // Both sides are the computer's: a team AI on each side, the battle under way without
        // the scroll.
        ASSERT_NE(Level::Instance, nullptr);
        EXPECT_NE(dynamic_cast<ComputerTeamAi*>(Level::Instance->friendlyAi), nullptr);
        EXPECT_NE(dynamic_cast<ComputerTeamAi*>(Level::Instance->enemyAi), nullptr);
        // The enemy is held weak: its computer builds nothing and its reinforcements stay
        // away. The level's enemy outbuilds an equal computer, so the player's side would
        // not win reliably; here it has to win by its own building and stance alone.
        game.EnemyTeam->isAiDisabled = true;
        Level::Instance->enemyTeam->spawnGroups.clear();
        ASSERT_TRUE(play.RunUntil([&] { return game.HasStarted(); }, 600));
        ShopSaveData::Load();
        const std::int32_t gemsBefore = GemController::Gems();

        Statue* enemyStatue = game.EnemyTeam->statue;
        Statue* friendlyStatue = game.FriendlyTeam->statue;
        ASSERT_TRUE(enemyStatue && friendlyStatue);
        const bool ended = play.RunUntil([&] { return game.HasEnded(); }, kMaxBattleFrames);
        ASSERT_TRUE(ended) << "no end after " << kMaxBattleFrames << " frames: statues " << friendlyStatue->health
                           << " / " << enemyStatue->health << ", populations " << game.FriendlyTeam->population << " / "
                           << game.EnemyTeam->population;
        ASSERT_EQ(game.WinningTeam, game.FriendlyTeam)
            << "the computer lost the player's side, populations " << game.FriendlyTeam->population << " / "
            << game.EnemyTeam->population;

        // The result step comes 3 s after the fall and freezes the battle clock on the finish time.
        Hud& hud = *Hud::Instance;
        ASSERT_TRUE(play.RunUntil([&] { return hud.winScreen && hud.winScreen->activeInHierarchy(); }, 50 * 4));
        const float finish = game.SceneTime();
        const auto seconds = static_cast<std::int32_t>(std::floor(finish));
        auto* panel = hud.winScreen->getComponent<WinMenu>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(TextOf(panel->timeText), GameController::FormatTime(seconds));

        // Level 1 -> 2 with two points, the play time kept.
        EXPECT_EQ(CampaignData::level(), levelBefore + 1);
        EXPECT_EQ(CampaignData::upgradePoints(), pointsBefore + 2);
        EXPECT_FLOAT_EQ(CampaignData::time(), finish);

        // The gems of the grade the finish time earns on a first win, paid to the gem record.
        EXPECT_TRUE(GameController::_isfirst());
        const std::int32_t grade = CampaignData::GetFinishedGrade(seconds, true);
        const std::int32_t least = ShopData::LevelRewardGemsForGrade(grade, 0.0f);
        const std::int32_t rewarded = GameController::rewardgems();
        EXPECT_GE(rewarded, least) << "grade " << grade << " after " << seconds << " s";
        EXPECT_LT(rewarded, least + 10) << "grade " << grade << " after " << seconds << " s";
        EXPECT_EQ(GemController::Gems(), gemsBefore + rewarded);

        expect = Json{{"level", CampaignData::level()},
                      {"points", CampaignData::upgradePoints()},
                      {"time", CampaignData::time()},
                      {"gems", GemController::Gems()},
                      {"gdata", saved.plain.getString(GlobalData::kKey)},
                      {"units", GlobalData::GD().UnitUnlockedState}};
    }
    // This process's game is gone; the next start is another process on the same file.
    ASSERT_EQ(setenv(kDirEnv, home.path().c_str(), 1), 0);
    ASSERT_EQ(setenv(kExpectEnv, expect.dump().c_str(), 1), 0);
    int status = 0;
    const std::string out = testing_support::RunSecondProcess(kReadBack, &status);
    unsetenv(kDirEnv);
    unsetenv(kExpectEnv);
    EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace ardenfall
