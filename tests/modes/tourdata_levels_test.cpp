// The tournament's levels played headless in the real game, opened by their level names as
// `--level tournament/NAME` opens them, on a saved game of the test's own: the round takes the
// ladder's opponent from the loader and clears the hand-over, the super death match pays a
// gift once when its time has passed, the sandbox holds back for 20 s, then attacks and never
// ends, and a whole tournament of four rounds is played by the computer on both sides.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai/personality.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/world.h"
#include "frontend/main_menu.h"
#include "modes/tournament/tournament_data.h"
#include "modes/tournament/tournament_levels.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/modes/tourdata_fixture.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using namespace tour_test;
using play_test::PlayedBattle;
using State = TournamentData::STATE;

constexpr int kMaxStartFrames = 3000;

class ComputerOnBothSides {
public:
    ComputerOnBothSides() { Level::computerPlaysBothSides = true; }
    ~ComputerOnBothSides() { Level::computerPlaysBothSides = false; }
};

// One tournament battle of the real game on the saved game in `home`: the data asset is the
// game's own, the personas the test's (the ladder is drawn from them).
class Round {
public:
    // An empty `level`: the level of the round the saved ladder is at.
    // With `startIfIdle` a tournament is started first on NORMAL, as the menu's start control does.
    // With `gamePersonas` the game's own persona templates come through the catalog.
    Round(const std::filesystem::path& home, const std::string& level, bool startIfIdle = false,
          bool gamePersonas = false)
        : saved(home) {
        play.frameSeconds = play.world.time().fixedDeltaTime();
        if (!gamePersonas) TournamentData::personalitySource = [this](const std::string&) { return personas_; };
        if (level.empty()) {
            play.Start("", home.string(), &saved.plain);
            if (!play.RunUntilLoaded([] { return MainMenu::instance && MainMenu::startInitDone; }, kMaxStartFrames)) return;
            if (!TournamentData::LoadNow()) return;
            if (startIfIdle && !TournamentData::hasStarted && !TournamentData::StartTournament(Difficulty::NORMAL)) return;
            const auto* round = TournamentData::GetLevelOfRound();
            if (!round) return;
            MainMenu::levelOnStart = "tournament/" + round->levelName;
        } else {
            play.Start("tournament/" + level, home.string(), &saved.plain);
        }
        loaded = play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                     kMaxStartFrames);
    }
    ~Round() { TournamentData::personalitySource = nullptr; }
    Level* level() const { return Level::Instance; }
    GameController& game() const { return *GameController::Instance; }
    int Frames(float seconds) const { return static_cast<int>(seconds / play.frameSeconds + 0.5f); }
    void Quiet() {
        game().EnemyTeam->isAiDisabled = true;
        game().FriendlyTeam->isAiDisabled = true;
        level()->enemyTeam->spawnGroups.clear();
        level()->friendlyTeam->spawnGroups.clear();
    }

private:
    std::vector<engine::TemplateRef> personas_ = PersonaTemplates(DefaultPersonas());

public:
    ComputerOnBothSides computer;
    PlayedBattle play;
    class Saved {
    public:
        explicit Saved(const std::filesystem::path& dir)
            : database_(platform::PrefsDatabase::open(dir / "prefs.db")), plain(database_) {
            GamePrefs::setStore(&plain);
        }
        ~Saved() { GamePrefs::setStore(nullptr); }

    private:
        std::shared_ptr<platform::PrefsDatabase> database_;

    public:
        platform::PreferencesStore plain;
    } saved;
    bool loaded = false;
};

TEST(TournamentLevelPlay, ARoundTakesTheLaddersOpponentAndClearsTheHandOver) {
    platform_test::TempDir home;
    Round r(home.path(), "Meadow", false, true);
    ASSERT_TRUE(r.loaded);
    auto* level = dynamic_cast<TournamentLevel*>(r.level());
    ASSERT_NE(level, nullptr) << "tournament/Meadow is a tournament level";
    EXPECT_EQ(level->GetGameType(), GameType::TOURNAMENT);
    // The first start drew a ladder; the round's opponent is its first-round one.
    ASSERT_TRUE(TournamentData::isLoaded);
    Personality* opponent = TournamentData::GetOpponent(0);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->tier, Tier::BOTTOM);
    ASSERT_NE(level->personality, nullptr);
    EXPECT_NE(level->personality, opponent) << "the battle plays a copy, the table keeps its own";
    EXPECT_EQ(level->personality->type, opponent->type);
    EXPECT_EQ(GameController::PersonalityToLoad(), nullptr) << "used once";
    EXPECT_EQ(LevelLoader::LastPersonality(), nullptr);
    EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::TOURNAMENT_SLOT);
    EXPECT_EQ(TournamentData::data->personalities.size(), 42u) << "the game's personas, through the catalog";
}

TEST(TournamentLevelPlay, TheMenusLoadReadsTheRecordOnTheFirstFrameAfterTheAssetsArrive) {
    platform_test::TempDir home;
    ComputerOnBothSides computer;
    PlayedBattle play;
    Round::Saved saved(home.path());
    play.Start("", home.path().string(), &saved.plain);
    ASSERT_TRUE(play.RunUntilLoaded([] { return MainMenu::instance && MainMenu::startInitDone; }, kMaxStartFrames));
    TournamentData::Load();
    ASSERT_TRUE(play.RunUntilLoaded([] { return TournamentData::isLoaded; }, 600));
    EXPECT_TRUE(TournamentData::dataLoaded);
    EXPECT_TRUE(TournamentData::personalitiesLoaded);
    EXPECT_EQ(TournamentData::data->avatars.size(), 6u);
    EXPECT_EQ(TournamentData::tier, 4);
    EXPECT_TRUE(saved.plain.hasKey(TournamentData::kKey)) << "the first ladder is stored at once";
    EXPECT_NE(TournamentData::GetOpponent(0), nullptr);
}

TEST(TournamentLevelPlay, TheSuperDeathMatchPaysAGiftOnceInTheFirstFrameAfterItsTime) {
    platform_test::TempDir home;
    Round r(home.path(), "SuperDeathMatch", false, true);
    ASSERT_TRUE(r.loaded);
    auto* level = dynamic_cast<SuperDeathMatchLevel*>(r.level());
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->goldGifts.empty()) << "the template brings its gifts";
    EXPECT_EQ(level->GetGameType(), GameType::TOURNAMENT);
    r.Quiet();
    level->goldGifts = {{700, 300, 30, "Gold for both sides!", false}, {5000, 5000, 3600, "", false}};
    Team& friendly = *r.game().FriendlyTeam;
    Team& enemy = *r.game().EnemyTeam;
    level->spawnGroupTimer = 29.9f;
    const std::int32_t f0 = friendly.Gold(), e0 = enemy.Gold();
    ASSERT_TRUE(r.play.RunUntil([&] { return level->spawnGroupTimer > 30.0f || level->goldGifts[0].hasGifted; }, 200));
    EXPECT_GT(level->spawnGroupTimer, 30.0f) << "not before its time";
    EXPECT_TRUE(level->goldGifts[0].hasGifted);
    EXPECT_EQ(friendly.Gold(), f0 + 700);
    EXPECT_EQ(enemy.Gold(), e0 + 300);
    for (int i = 0; i < r.Frames(2.0f); ++i) r.play.Frame();
    EXPECT_EQ(friendly.Gold(), f0 + 700) << "once";
    EXPECT_EQ(enemy.Gold(), e0 + 300);
    EXPECT_FALSE(level->goldGifts[1].hasGifted);
}

TEST(TournamentLevelPlay, TheSandboxHoldsBackForTwentySecondsThenAttacksAndNeverEnds) {
    platform_test::TempDir home;
    Round r(home.path(), "Sandbox", false, true);
    ASSERT_TRUE(r.loaded);
    auto* level = dynamic_cast<SandboxLevel*>(r.level());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameType(), GameType::SAGA);
    Team& enemy = *r.game().EnemyTeam;
    ASSERT_TRUE(r.play.RunUntil([&] { return level->SecondsSinceLoad() > 1.0f && level->frame > 0; }, r.Frames(5.0f)));
    ASSERT_LT(level->SecondsSinceLoad(), SandboxLevel::kHoldBackSeconds - 1.0f);
    EXPECT_EQ(enemy.stance, Team::Stance::DEFEND);
    ASSERT_TRUE(r.play.RunUntil([&] { return level->SecondsSinceLoad() >= SandboxLevel::kHoldBackSeconds + 0.1f; },
                                r.Frames(25.0f)));
    EXPECT_EQ(enemy.stance, Team::Stance::ATTACK);
    // Its statue and army gone, the sandbox still goes on.
    for (Unit* u : std::vector<Unit*>(enemy.units))
        if (u && !u->IsDead()) u->Kill(false, 1.0f, false, nullptr);
    if (Statue* statue = r.game().teamBuildings.EnemyStatue) statue->SetHealth(0);
    for (int i = 0; i < r.Frames(3.0f); ++i) r.play.Frame();
    EXPECT_FALSE(r.game().HasEnded());
    EXPECT_EQ(r.game().WinningTeam, nullptr);
    EXPECT_EQ(enemy.stance, Team::Stance::ATTACK) << "and stays attacking";
}

// A whole tournament: each round is the game started anew on the same saved game and opened on
// the ladder's level, the friendly side under the computer against the enemy's computer with
// the round's personality. The quarter-final is lost once (its statue falls) and bought back
// for 100 gems; the final's win gives the crown, its achievement and the first avatar.
TEST(TournamentPlay, FourRoundsArePlayedByTheComputerToACrownWithOneLossBoughtBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "four battles of minutes each; the optimised tree plays them";
#endif
    constexpr int kMaxBattleFrames = 50 * 60 * 15;
    platform_test::TempDir home;
    std::vector<std::int32_t> tiersPlayed;
    bool lostOnce = false;
    for (int battle = 0; battle < 6 && (tiersPlayed.empty() || TournamentData::tier > 0); ++battle) {
        Round r(home.path(), "", true, true);
        ASSERT_TRUE(r.loaded) << "battle " << battle;
        auto* level = dynamic_cast<TournamentLevel*>(r.level());
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(TournamentData::hasStarted);
        const std::int32_t tier = TournamentData::tier;
        tiersPlayed.push_back(tier);
        ASSERT_NE(level->personality, nullptr) << "tier " << tier;
        EXPECT_EQ(level->personality->type, TournamentData::GetOpponentType(0)) << "tier " << tier;
        GameController& game = r.game();
        if (tier == 3 && !lostOnce) {
            lostOnce = true;
            ASSERT_TRUE(r.play.RunUntil([&] { return game.HasStarted(); }, 600));
            r.game().teamBuildings.FriendlyStatue->SetHealth(0);
            ASSERT_TRUE(r.play.RunUntil([&] { return game.HasEnded(); }, r.Frames(10.0f)));
            ASSERT_EQ(game.WinningTeam, game.EnemyTeam);
            ASSERT_TRUE(r.play.RunUntil([] { return TournamentData::shouldShowWinLoss; }, r.Frames(10.0f)));
            EXPECT_EQ(TournamentData::GetTournamentState(), State::WIN_LOSS);
            EXPECT_EQ(TournamentData::TotalCrowns(), 0);
            ShopSaveData::Load();
            const std::int32_t gems = GemController::Gems();
            EXPECT_FALSE(TournamentData::ContinueTournamentForGems(gems + 100)) << "not without the gems";
            ASSERT_TRUE(GemController::GiveGems(100));
            ASSERT_TRUE(TournamentData::ContinueTournamentForGems(100));
            EXPECT_EQ(GemController::Gems(), gems);
            EXPECT_EQ(TournamentData::GetTournamentState(), State::IN_PROGRESS);
            EXPECT_EQ(TournamentData::tier, 3) << "the same round again";
            continue;
        }
        // A head start for the player's computer (gold, a stronger statue); the enemy's computer
        // and its personality build and fight as they will.
        game.FriendlyTeam->Gold(game.FriendlyTeam->Gold() + 8000);
        game.teamBuildings.FriendlyStatue->SetHealth(3.0f * level->friendlyTeam->statueHealth);
        ASSERT_TRUE(r.play.RunUntil([&] { return game.HasStarted(); }, 600));
        for (UnitType kind : {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO,
                              UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::ARCHER,
                              UnitType::ARCHER, UnitType::ARCHER})
            game.FriendlyTeam->BuildUnit(kind, false, nullptr, nullptr, 1);
        ASSERT_TRUE(r.play.RunUntil([&] { return game.HasEnded(); }, kMaxBattleFrames)) << "tier " << tier;
        ASSERT_EQ(game.WinningTeam, game.FriendlyTeam)
            << "tier " << tier << " on " << level->title << " after " << game.SceneTime() << " s";
        ASSERT_TRUE(r.play.RunUntil([&] { return TournamentData::tier == tier - 1; }, r.Frames(10.0f))) << "tier " << tier;
    }
    EXPECT_EQ(tiersPlayed, (std::vector<std::int32_t>{4, 3, 3, 2, 1}));
    ASSERT_TRUE(TournamentData::HasWonTournament());
    // What the ladder does once it is won.
    AchievementsData::Load();
    TournamentData::FinishTournament();
    EXPECT_EQ(TournamentData::crownsNormal, 1);
    EXPECT_GT(AchievementsData::GetStateType(AchievementsData::TypeName(AchievementsData::AchievementType::WIN_NORMAL_CROWN)), 0);
    EXPECT_TRUE(TournamentData::IsAvatarUnlocked("Zazevovaro"));
    EXPECT_FALSE(TournamentData::IsAvatarUnlocked("Giant"));
    EXPECT_EQ(TournamentData::GetTournamentState(), State::WIN_LOSS);
}

}  // namespace
}  // namespace ardenfall
