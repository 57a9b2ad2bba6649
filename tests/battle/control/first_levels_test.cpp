// The campaign's first levels as a new player meets them, headless and played only through
// the interface (the start scroll's button, the build buttons, the stance toggles): the open
// field won by doing what its scroll says; the archer lesson, whose enemy stays home until
// the player's archer is out of the castle; each level's last reserves for both sides, with
// the line and the statue's shield; and the banner that says the player's statue is hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/game_camera.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/statue_alert.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_shield_view.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall {
namespace {

using play_test::PlayedBattle;

constexpr int kSecond = 60;  // frames

std::int32_t Alive(const Team& side, UnitType kind) {
    return static_cast<std::int32_t>(std::count_if(side.units.begin(), side.units.end(), [kind](const Unit* u) {
        return u && !u->IsDead() && u->type == kind;
    }));
}

// The game started on the level with the world's generator on `seed`, up to the scroll's
// button, which the player presses.
void StartAndFight(PlayedBattle& play, const std::string& level, std::uint32_t seed, std::string* scrollText = nullptr) {
    play.world.random().setSeed(seed);
    play.Start(level);
    ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); }, 3000));
    for (int i = 0; i < kSecond; ++i) play.Frame();  // the loading overlay goes
    Hud& hud = *Hud::Instance;
    ASSERT_TRUE(hud.startOfGameScroll && hud.startOfGameScroll->activeInHierarchy());
    const auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
    if (scrollText && scroll->description) *scrollText = scroll->description->text;
    const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
    ASSERT_NE(fight, nullptr);
    // The loading takes more frames on a busy machine, and its frames draw from the generator
    // too: the battle starts from the seed whatever the loading took.
    play.world.random().setSeed(seed);
    play.Clicked(*fight);
    ASSERT_TRUE(GameController::Instance->HasStarted());
}

// --- the open field

// A new player on the open field, who does through the HUD what its scroll says: two more
// miners, then a swordsman whenever the purse covers one (a tap a glance, a couple waiting at
// most), and Attack once five stand ready. Nothing else: no direct control, no retreat.
struct Novice {
    const char* name;
    int glanceSeconds;  // how often the player looks at the purse and the army
};

constexpr std::int32_t kMoreMiners = 2;
constexpr std::int32_t kAttackWith = 5;
constexpr std::int32_t kMinerCost = 150, kSwordCost = 125;
constexpr std::int32_t kQueued = 2;

void Glance(PlayedBattle& play, std::int32_t& minersOrdered) {
    Hud& hud = *Hud::Instance;
    Team& side = *GameController::Instance->FriendlyTeam;
    if (minersOrdered < kMoreMiners) {
        if (side.buildQueue.empty() && side.Gold() >= kMinerCost) {
            play.Clicked(*hud.unitBuildButtons[0]->button);
            ++minersOrdered;
        }
        return;
    }
    if (side.Gold() >= kSwordCost && side.NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1) < kQueued)
        play.Clicked(*hud.unitBuildButtons[1]->button);
    if (side.stance != Team::Stance::ATTACK && Alive(side, UnitType::ZAZEVOVARO) >= kAttackWith)
        play.Clicked(*hud.attackButton.toggle);
}

struct OpenFieldCase {
    Novice novice;
    std::uint32_t seed;
};

class OpenField : public ::testing::TestWithParam<OpenFieldCase> {};

TEST_P(OpenField, ANewPlayerDoingWhatTheScrollSaysWins) {
    const Novice& novice = GetParam().novice;
    PlayedBattle play;
    std::string scroll;
    StartAndFight(play, "OpenField", GetParam().seed, &scroll);
    // The scroll says what the player below does.
    for (const char* word : {"two more miners", "swordsmen", "five", "Attack"})
        EXPECT_NE(scroll.find(word), std::string::npos) << "the scroll does not say \"" << word << "\": " << scroll;

    GameController& game = *GameController::Instance;
    Team& side = *game.FriendlyTeam;
    std::int32_t minersOrdered = 0;
    int seconds = 0;
    for (; seconds < 8 * 60 && !game.HasEnded(); ++seconds) {
        if (seconds % novice.glanceSeconds == 0) Glance(play, minersOrdered);
        play.RunUntil([&] { return game.HasEnded(); }, kSecond);
    }
    ASSERT_TRUE(game.HasEnded()) << "undecided after 8 minutes; enemy statue " << game.EnemyTeam->statue->health;
    EXPECT_EQ(game.WinningTeam, game.FriendlyTeam)
        << novice.name << " lost after " << seconds << " s with " << Alive(side, UnitType::ZAZEVOVARO) << " swordsmen";
}

// As the scroll says, at a glance a second and at one every three seconds.
constexpr Novice kAsTheScrollSays{"AsTheScrollSays", 1};
constexpr Novice kAtLeisure{"AtLeisure", 3};

INSTANTIATE_TEST_SUITE_P(Players, OpenField,
                         ::testing::Values(OpenFieldCase{kAsTheScrollSays, 1u}, OpenFieldCase{kAtLeisure, 2u}),
                         [](const auto& info) {
                             return std::string(info.param.novice.name) + "Seed" + std::to_string(info.param.seed);
                         });

// --- the archer lesson

// The lesson's player takes its time: the prompt to train an archer shows, the player reads
// it for a good while, then trains one. Until that archer walks out of the castle no enemy
// comes near any of the player's units; afterwards the enemy plays as usual and attacks.
TEST(ArcherLesson, TheEnemyWaitsUntilTheArcherIsTrained) {
    PlayedBattle play;
    StartAndFight(play, "ArcherField", 1u);
    GameController& game = *GameController::Instance;
    Team& side = *game.FriendlyTeam;
    Team& enemy = *game.EnemyTeam;
    Hud& hud = *Hud::Instance;

    // The closest any enemy unit has come to any friendly one (statues included).
    float closest = std::numeric_limits<float>::max();
    const auto look = [&] {
        for (const Unit* e : enemy.units) {
            if (!e || e->IsDead() || e == enemy.statue) continue;
            const float ex = e->transform().position().x;
            for (const Unit* f : side.units)
                if (f && !f->IsDead()) closest = std::min(closest, std::fabs(f->transform().position().x - ex));
        }
    };
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames && !game.HasEnded(); ++i) {
            play.Frame();
            if (i % 10 == 0) look();
        }
    };
    watch(25 * kSecond);  // reading the prompt
    HudUnitButton* archer = hud.unitBuildButtons[2];
    ASSERT_TRUE(archer && archer->button);
    play.Clicked(*archer->button);
    ASSERT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ARCHER, 1), 1) << "gold " << side.Gold();
    int waited = 0;
    for (; Alive(side, UnitType::ARCHER) == 0 && waited < 30 * kSecond && !game.HasEnded(); waited += 10) watch(10);
    ASSERT_EQ(Alive(side, UnitType::ARCHER), 1) << "no archer came out";
    ASSERT_FALSE(game.HasEnded());
    EXPECT_GT(closest, 6.0f) << "an enemy came within " << closest << " of the player's units before the archer";
    EXPECT_GT(side.statue->health, 0.99f * side.statue->MaxHealth());

    // The lesson over, the enemy is released: within a few minutes it is sent out.
    bool attacked = false;
    for (int s = 0; s < 4 * 60 && !attacked && !game.HasEnded(); ++s) {
        watch(kSecond);
        attacked = enemy.stance == Team::Stance::ATTACK;
    }
    EXPECT_TRUE(attacked || game.HasEnded()) << "the enemy never attacked after the lesson";
}

// --- the last reserves of the campaign's first levels

std::string Shown() {
    const TutorialMessage* panel = TutorialMessage::OfHud();
    return panel && panel->text && panel->gameObject().activeInHierarchy() ? panel->text->text : "";
}

class CampaignDesperation : public ::testing::TestWithParam<const char*> {};

TEST_P(CampaignDesperation, BelowAThirdEachSideGetsItsReservesTheLineAndTheShield) {
    PlayedBattle play;
    StartAndFight(play, GetParam(), 1u);
    GameController& game = *GameController::Instance;
    const Level& level = *Level::Instance;
    const std::size_t enemyGroup = level.desperationSpawnGroup.units.size();
    const std::size_t ownGroup = level.userDesperationSpawnGroup.units.size();
    ASSERT_GT(enemyGroup, 0u) << "the level brings no reserves for the enemy";
    ASSERT_GT(ownGroup, 0u) << "the level brings no reserves for the player";
    for (int i = 0; i < 2 * kSecond; ++i) play.Frame();

    Statue& theirs = *game.EnemyTeam->statue;
    const auto* theirDome = theirs.getComponent<StatueShieldView>();
    ASSERT_NE(theirDome, nullptr);
    EXPECT_FALSE(theirDome->IsShown());
    const std::size_t enemiesBefore = game.EnemyTeam->units.size();
    theirs.health = 0.25f * theirs.MaxHealth();
    for (int i = 0; i < 3; ++i) play.Frame();
    EXPECT_TRUE(level.desperationSpawnGroup.hasSpawned);
    EXPECT_EQ(game.EnemyTeam->units.size(), enemiesBefore + enemyGroup);
    EXPECT_TRUE(theirs.IsShieldActivated());
    EXPECT_TRUE(theirDome->IsShown()) << "the shield is up but not seen";
    EXPECT_EQ(Shown(), "The enemy calls up its last reserves! Its statue is shielded for a few seconds.");
    // The shield goes after its eight seconds, and the dome with it.
    for (int i = 0; i < 9 * kSecond; ++i) play.Frame();
    EXPECT_FALSE(theirs.IsShieldActivated());
    EXPECT_FALSE(theirDome->IsShown());

    Statue& ours = *game.FriendlyTeam->statue;
    const std::size_t oursBefore = game.FriendlyTeam->units.size();
    ours.health = 0.25f * ours.MaxHealth();
    for (int i = 0; i < 3; ++i) play.Frame();
    EXPECT_TRUE(level.userDesperationSpawnGroup.hasSpawned);
    EXPECT_EQ(game.FriendlyTeam->units.size(), oursBefore + ownGroup);
    EXPECT_TRUE(ours.IsShieldActivated());
    EXPECT_TRUE(ours.getComponent<StatueShieldView>()->IsShown());
    EXPECT_EQ(Shown(), "We are here to help!");
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignDesperation, ::testing::Values("OpenField", "Level2", "ArcherField"));

// --- the statue under attack

TEST(StatueUnderAttack, TheBannerShowsWhileThePlayersStatueIsHitAndBringsTheCameraThere) {
    PlayedBattle play;
    StartAndFight(play, "OpenField", 1u);
    GameController& game = *GameController::Instance;
    const auto* alert = play.world.findObjectOfType<StatueAlert>();
    ASSERT_NE(alert, nullptr) << "the battle scene has no statue alert";
    ASSERT_TRUE(alert->banner && alert->label);
    for (int i = 0; i < kSecond; ++i) play.Frame();
    EXPECT_FALSE(alert->IsShowing());

    // A hit on the enemy's statue is no news for the player.
    Statue& theirs = *game.EnemyTeam->statue;
    theirs.health -= 60.0f;
    for (int i = 0; i < 10; ++i) play.Frame();
    EXPECT_FALSE(alert->IsShowing());

    // Hits on the player's own statue, far from where the camera looks.
    GameCamera& camera = *GameCamera::Instance;
    camera.SetCameraPosition(camera.cameraBounds().max(), 1.0f);
    Statue& ours = *game.FriendlyTeam->statue;
    for (int hit = 0; hit < 4; ++hit) {
        ours.health -= 0.05f * ours.MaxHealth();
        for (int i = 0; i < kSecond / 2; ++i) play.Frame();
        ASSERT_TRUE(alert->IsShowing()) << "hit " << hit;
    }
    EXPECT_EQ(alert->label->text, "Your statue is under attack!  80%");
    play.Clicked(*alert->banner);
    EXPECT_NEAR(camera.x(), std::max(ours.Position().x, camera.cameraBounds().min()), 0.5f);
    // Quiet for a while, the banner goes.
    for (int i = 0; i < static_cast<int>(StatueAlert::kHoldSeconds + 1.0f) * kSecond; ++i) play.Frame();
    EXPECT_FALSE(alert->IsShowing());
}

}  // namespace
}  // namespace ardenfall
