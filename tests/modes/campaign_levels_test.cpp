// The campaign's scripted battles in the real game, headless: the sunset levels' win rules
// (the last ambush waits for sunset and counts only soldiers; the counter enemy turns at one
// hit and its level is not won while a group is due), the ambush's free gold rush given back
// only when no cast of the level used it, and the stand-alone archer lesson from its first step
// to the armory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/hud/archer_controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/item_type.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/toggle.h"
#include "modes/campaign/ambush_level.h"
#include "modes/campaign/rodurivu_tutorial_level.h"
#include "modes/campaign/sunset_levels.h"
#include "modes/campaign/sunset_sky.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/inventory_controller.h"
#include "startup/aa.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall {
namespace {

using enum UnitType;
using Stance = Team::Stance;

// One campaign battle started by its template's name, with a saved game of its own.
class LevelRun {
public:
    // The saved game lives in the fixture's own home folder, so runs do not share progress. The
    // seen mark has to be written before Start, since the level is loaded with these preferences.
    explicit LevelRun(bool seenAmbush = false)
        : database_(platform::PrefsDatabase::open(play.home.path() / "prefs.db")), prefs(database_) {
        if (seenAmbush) prefs.setInt(AmbushLevel::kSeenKey, 1);
        (void)prefs.save();
    }
    // Takes the store out of the global GamePrefs while prefs still exists; the members are
    // destroyed only after this body, with play the last of them.
    ~LevelRun() { GamePrefs::setStore(nullptr); }

    // Up to the scroll's Fight button pressed (when the level shows one).
    void Start(const std::string& level) {
        // The ASSERT macros return from this function alone, so callers wrap Start in
        // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
        play.Start(level, play.home.path().string(), &prefs);
        ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                        3000))
            << level << " did not load";
        Seconds(0.5f);
        Hud& h = *Hud::Instance;
        const auto* scroll = h.startOfGameScroll ? h.startOfGameScroll->getComponent<StartOfGameScroll>() : nullptr;
        // A level without a visible scroll is done here, and whether it has started is left for
        // the test to check.
        if (!scroll || !h.startOfGameScroll->activeInHierarchy() || !scroll->title || !scroll->title->parent()) return;
        // The button is looked up beside the title, under the same parent. If it is not found
        // nothing is pressed, and the check below fails unless the battle runs anyway.
        if (const engine::ui::Widget* fight = scroll->title->parent()->find("Fight")) play.Clicked(*fight);
        ASSERT_TRUE(gc().HasStarted());
    }

    // This and the accessors below dereference the running game, so they are valid only after
    // Start has succeeded.
    GameController& gc() const { return *GameController::Instance; }
    Team& friendly() const { return *gc().FriendlyTeam; }
    Team& enemy() const { return *gc().EnemyTeam; }
    float Now() const { return play.world.time().time(); }
    // Runs whole frames, rounded to the nearest count: with frames of 0.02 s, 0.5 s is 25 frames.
    // A negative time runs none, which matters to callers that pass "target minus elapsed".
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / play.frameSeconds + 0.5f); ++i) play.Frame();
    }
    // Calls each before every frame, not once. An enemy that appears during one frame is thus
    // dealt with before the next one runs.
    template <class Each>
    void SecondsDoing(float s, Each each) {
        for (int i = 0; i < static_cast<int>(s / play.frameSeconds + 0.5f); ++i) {
            each();
            play.Frame();
        }
    }
    // Every enemy soldier falls now; workers and the statue stay.
    void KillEnemySoldiers() {
        // The targets are collected first, so the loop over the team's list does not depend on
        // what Kill does to that list.
        std::vector<Unit*> soldiers;
        for (Unit* u : enemy().units)
            if (u && !u->IsDead() && u->type != MINER && u->type != STATUE) soldiers.push_back(u);
        for (Unit* u : soldiers) u->Kill(false, 1.0f, false, nullptr);
    }
    // Marks the groups as already come, so the level neither sends them nor waits for them. It
    // needs the loaded level, so call it after Start; without a level it does nothing.
    void NoMoreEnemyGroups() {
        if (TeamVariables* vars = Level::Instance ? Level::Instance->enemyTeam : nullptr)
            for (SpawnGroup& g : vars->spawnGroups) g.hasSpawned = true;
    }

    // Declared before the database because members are built in this order: the database file is
    // opened inside play.home.
    play_test::PlayedBattle play;

private:
    // Must stay above prefs, which is constructed from it.
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    platform::PreferencesStore prefs;
};

// --- the sun

struct SunCase {
    // Seconds since the start, length of the day in seconds, and the height expected for a sun
    // that goes from 2.4 to -1.65.
    float elapsed, day, expected;
};

class SunHeight : public ::testing::TestWithParam<SunCase> {};

TEST_P(SunHeight, SinksInAStraightLineAndStaysDownAfterTheDay) {
    const SunCase c = GetParam();
    EXPECT_NEAR(SunsetSky::HeightAt(2.4f, -1.65f, c.elapsed, c.day), c.expected, 1e-4f);
}

// Half of the day gives half of the way: 2.4 - 4.05 * 0.5 = 0.375. Times before the start and
// after the end are held at the two ends, and a day of length zero counts as already over, with no
// division by zero showing in the result.
INSTANTIATE_TEST_SUITE_P(Days, SunHeight,
                         ::testing::Values(SunCase{0.0f, 145.0f, 2.4f}, SunCase{72.5f, 145.0f, 0.375f},
                                           SunCase{145.0f, 145.0f, -1.65f}, SunCase{400.0f, 145.0f, -1.65f},
                                           SunCase{-3.0f, 145.0f, 2.4f}, SunCase{10.0f, 0.0f, -1.65f}));

TEST(SunsetLevelTemplates, NoEnemyGroupIsLimitedToOneDifficulty) {
    // A group limited to one difficulty never comes on the others, so a counter level that
    // waits for every group could never be won there.
    for (const char* name : {"Level5", "Level7", "Level10"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/levels" /
                         (std::string(name) + ".template"));
        const auto doc = nlohmann::json::parse(in);
        const auto& groups = doc["components"][0]["fields"]["enemyTeam"]["spawnGroups"];
        // With an empty list the loop below would check nothing and the test would still pass.
        ASSERT_FALSE(groups.empty());
        for (const auto& g : groups) {
            // A flag that the template leaves out counts as false, that is, as not limited.
            EXPECT_FALSE(g.value("onlyOnHard", false));
            EXPECT_FALSE(g.value("onlyOnInsane", false));
        }
    }
}

// --- the bonus levels

class BonusLevel : public ::testing::TestWithParam<int> {};

TEST_P(BonusLevel, LoadsAsAPlainBattleAndTheMapFindsItsReward) {
    const std::string name = "Level" + std::to_string(GetParam());
    LevelRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(name));
    ASSERT_NE(Level::Instance, nullptr);
    // typeid compares the exact class. A dynamic_cast would also accept a level derived from
    // Level, with rules of its own.
    EXPECT_EQ(typeid(*Level::Instance), typeid(Level));
    EXPECT_TRUE(run.gc().HasStarted());
    // The map's reward panel reads the template at this address.
    const auto found = AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath("levels/" + name));
    ASSERT_NE(found, nullptr);
    // This is the Level inside the loaded template, not the one being played, so it shows the
    // rewards as they are stored.
    const Level* level = found->root().getComponent<Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->rewards.size(), 1u);
    EXPECT_GT(level->rewards.front().amount, 0);
}

// Range leaves out its end: the levels are 13 to 18.
INSTANTIATE_TEST_SUITE_P(Numbers, BonusLevel, ::testing::Range(13, 19));

// --- the last ambush

TEST(LastAmbush, IsNotWonBeforeSunsetEvenWithTheEnemyGone) {
    LevelRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start("Level10"));
    auto* level = dynamic_cast<LastAmbushLevel*>(Level::Instance);
    ASSERT_NE(level, nullptr);
    // With the groups out of the way, sunset is the one thing left that can hold back the win.
    run.NoMoreEnemyGroups();
    run.SecondsDoing(5.0f, [&] { run.KillEnemySoldiers(); });
    EXPECT_EQ(run.enemy().militaryPopulation, 0);
    // Runs up to second 144, one short of sunset, with the enemy kept empty all the way. The check
    // that follows makes sure the run has not gone past 145 already, which would make the missing
    // winner meaningless.
    run.SecondsDoing(144.0f - level->timeElapsed, [&] { run.KillEnemySoldiers(); });
    EXPECT_LT(level->timeElapsed, 145.0f);
    EXPECT_EQ(run.gc().WinningTeam, nullptr) << "won at " << level->timeElapsed << " s";
    run.Seconds(2.0f);
    EXPECT_EQ(run.gc().WinningTeam, run.gc().FriendlyTeam);
    // Two seconds were run from about 144, yet the level's clock must read about 145: it is
    // expected to stand still once the battle is won.
    EXPECT_NEAR(level->timeElapsed, 145.0f, 0.2f);
}

TEST(LastAmbush, CountsTheEnemySoldiersAloneWhenTheBattleHasNoEnemyStatue) {
    // The statue a defence battle takes away was never counted: its leaving changes no count.
    LevelRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start("Level10"));
    run.NoMoreEnemyGroups();
    run.Seconds(1.0f);
    EXPECT_EQ(run.enemy().statue, nullptr);
    // Adds up each unit's population rather than counting heads, since that is what
    // militaryPopulation is compared with. Statues are not filtered out here; the check above has
    // shown there is none.
    std::int32_t soldiers = 0;
    for (const Unit* u : run.enemy().units)
        if (u && !u->IsDead() && u->type != MINER) soldiers += u->population();
    // Without soldiers the comparison below could hold as 0 == 0 and prove nothing.
    EXPECT_GT(soldiers, 0);
    EXPECT_EQ(run.enemy().militaryPopulation, soldiers);
    // The removed statue must not be booked as a lost unit either.
    EXPECT_EQ(run.enemy().unitsLost, 0);
    run.SecondsDoing(1.0f, [&] { run.KillEnemySoldiers(); });
    EXPECT_EQ(run.enemy().militaryPopulation, 0);
}

// One battle at sunset: what the enemy still has on the field, and whether that lets the player
// win.
struct StandingCase {
    const char* name;
    std::vector<UnitType> left;  // enemy units left on the field at sunset
    bool won;
};

class LastAmbushAtSunset : public ::testing::TestWithParam<StandingCase> {};

TEST_P(LastAmbushAtSunset, CountsOnlyTheEnemySoldiers) {
    LevelRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start("Level10"));
    run.NoMoreEnemyGroups();
    // The field is cleared before the kept units are built, because KillEnemySoldiers would strike
    // them down too.
    run.SecondsDoing(2.0f, [&] { run.KillEnemySoldiers(); });
    std::vector<Unit*> kept;
    for (UnitType kind : GetParam().left) {
        Unit* u = run.enemy().BuildUnit(kind, true, nullptr, nullptr, 1);
        ASSERT_NE(u, nullptr);
        // Without its AI the unit neither fights nor walks into a fight, so it should still be
        // standing at sunset.
        u->IsAiDisabled(true);
        kept.push_back(u);
    }
    // Nothing else of the enemy stands; what was kept stays out of the fight.
    run.SecondsDoing(150.0f, [&] {
        // Walks a copy of the list, as Kill is called inside the loop. Unlike KillEnemySoldiers
        // this also removes miners that were not kept, so the units left are exactly those of the
        // case. The 150 s, on top of those already run, reach past sunset at 145 s.
        for (Unit* u : std::vector<Unit*>(run.enemy().units))
            if (u && !u->IsDead() && u->type != STATUE && std::find(kept.begin(), kept.end(), u) == kept.end())
                u->Kill(false, 1.0f, false, nullptr);
    });
    // Compares two truths: a battle with no winner yet counts as not won, the same as one the
    // enemy has won.
    EXPECT_EQ(run.gc().WinningTeam == run.gc().FriendlyTeam, GetParam().won);
}

INSTANTIATE_TEST_SUITE_P(Left, LastAmbushAtSunset,
                         ::testing::Values(StandingCase{"nothing", {}, true}, StandingCase{"a_miner", {MINER}, true},
                                           StandingCase{"two_miners", {MINER, MINER}, true},
                                           StandingCase{"a_swordsman", {ZAZEVOVARO}, false},
                                           StandingCase{"a_miner_and_an_archer", {MINER, ARCHER}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the counter

struct HitCase {
    const char* name;
    UnitType hit;  // NONE: no hit at all
};

class CounterEnemy : public ::testing::TestWithParam<HitCase> {};

// Both ways out of the holding stance are played. A hit must set hasBeenAgroed and turn the enemy
// at once; sunset must turn it without setting that flag.
TEST_P(CounterEnemy, HoldsUntilOneHitOrSunsetThenAttacksForGood) {
    LevelRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start("Level7"));
    auto* level = dynamic_cast<ZazevovaroCounterLevel*>(Level::Instance);
    ASSERT_NE(level, nullptr);
    run.Seconds(5.0f);
    EXPECT_EQ(run.enemy().stance, Stance::DEFEND);
    EXPECT_FALSE(level->hasBeenAgroed);
    if (GetParam().hit == NONE) {
        // Stops at 138 s, still before sunset, to see the enemy holding; the 9 s after it lead to
        // about 147 s, past the 145 s mark.
        run.Seconds(138.0f - level->timeElapsed);
        EXPECT_EQ(run.enemy().stance, Stance::DEFEND);
        run.Seconds(9.0f);
        EXPECT_GT(level->timeElapsed, 145.0f);
        EXPECT_EQ(run.enemy().stance, Stance::ATTACK);
        EXPECT_FALSE(level->hasBeenAgroed);
        return;
    }
    // Takes a living enemy of the wanted type, the last in the list if there are several. If the
    // level has none on the field yet, one is built for the hit.
    Unit* target = nullptr;
    for (Unit* u : run.enemy().units)
        if (u && !u->IsDead() && u->type == GetParam().hit) target = u;
    if (!target) target = run.enemy().BuildUnit(GetParam().hit, true, nullptr, nullptr, 1);
    ASSERT_NE(target, nullptr);
    Unit* striker = nullptr;
    for (Unit* u : run.friendly().units)
        if (u && !u->IsDead() && u->type != STATUE) striker = u;
    // The smallest of blows: one point of damage from a unit of the player's is meant to be
    // enough.
    target->Damage(1.0f, -1.0f, striker, false, false, DamageType::NORMAL, false, std::nullopt, false);
    // Gives the level a few frames to notice the hit.
    run.Seconds(0.1f);
    EXPECT_TRUE(level->hasBeenAgroed);
    EXPECT_EQ(run.enemy().stance, Stance::ATTACK);
    run.Seconds(10.0f);
    EXPECT_EQ(run.enemy().stance, Stance::ATTACK) << "the enemy went back to holding";
    // Sunset has not come yet, so the attack seen above can only be owed to the hit.
    EXPECT_LT(level->timeElapsed, 145.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, CounterEnemy,
                         ::testing::Values(HitCase{"no_hit", NONE}, HitCase{"a_swordsman", ZAZEVOVARO},
                                           HitCase{"an_archer", ARCHER}, HitCase{"a_spearman", RARUZEZE}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows the battle through three stretches: to about 40 s, before the first group; to about 70
// s, between the two; and to about 130 s, after both. The last one still ends before sunset at 145
// s. An empty enemy army is a win only in the third.
TEST(CounterLevel, IsNotWonWhileAnEnemyGroupIsDue) {
    LevelRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start("Level7"));
    auto* level = dynamic_cast<ZazevovaroCounterLevel*>(Level::Instance);
    ASSERT_NE(level, nullptr);
    // The enemy army falls over and over; its groups (at 60 s and 120 s) are still to come.
    run.SecondsDoing(40.0f, [&] { run.KillEnemySoldiers(); });
    // The army is empty here, so it is the group still due that keeps the winner away.
    EXPECT_EQ(run.enemy().militaryPopulation, 0);
    EXPECT_TRUE(level->EnemyGroupDue());
    EXPECT_EQ(run.gc().WinningTeam, nullptr);
    // The first group comes, and falls: the second is still due.
    run.SecondsDoing(30.0f, [&] { run.KillEnemySoldiers(); });
    EXPECT_TRUE(level->EnemyGroupDue());
    EXPECT_EQ(run.gc().WinningTeam, nullptr);
    // Once every group has come, an empty enemy army is the win.
    run.SecondsDoing(60.0f, [&] { run.KillEnemySoldiers(); });
    EXPECT_FALSE(level->EnemyGroupDue());
    EXPECT_EQ(run.gc().WinningTeam, run.gc().FriendlyTeam);
}

// --- the ambush's free gold rush

constexpr Item kGoldRush = Item::MINER_GOLD_RUSH;

// One way of playing the ambush level, with the number of gold rushes the player should be left
// with.
struct GoldRushCase {
    const char* name;
    bool skip;   // skip the lesson (a returning player) or cast in its cast step
    int casts;   // casts in the ambush proper after a skip
    int expected;  // gold rushes held once the level is gone, of 2 owned before
};

class AmbushGoldRush : public ::testing::TestWithParam<GoldRushCase> {};

// Brings the player to three gold rushes, two owned and one free, plays the case, then removes the
// level and counts what is left.
TEST_P(AmbushGoldRush, IsTakenBackOnlyWhenNoCastOfTheLevelUsedIt) {
    const GoldRushCase c = GetParam();
    // The skip is offered only to a player who has reached the ambush before, so the cases that
    // skip need the seen mark.
    LevelRun run(c.skip);
    ASSERT_NO_FATAL_FAILURE(run.Start("Level5"));
    auto* level = dynamic_cast<AmbushLevel*>(Level::Instance);
    ASSERT_NE(level, nullptr);
    // By this step the free gold rush is already in the inventory; the count below relies on it.
    ASSERT_TRUE(run.play.RunUntil([&] { return level->StepName() == "LetsGatherSomeResources"; }, 60));
    // Two of the player's own, beside the free one.
    const int before = InventoryController::GetNumberOfItemInInventory(kGoldRush) - 1;
    // Tops up to two whatever a new saved game starts with: owning none gives 2, owning one gives
    // 1.
    if (before < 2) {
        ASSERT_TRUE(InventoryController::GiveItem(kGoldRush, 2 - before));
    }
    ASSERT_EQ(InventoryController::GetNumberOfItemInInventory(kGoldRush), 3);
    Hud& hud = *Hud::Instance;
    HudInventory& bar = *hud.inventory;
    if (c.skip) {
        ASSERT_TRUE(hud.skipTutorialButton && hud.skipTutorialButton->activeInHierarchy());
        engine::ui::Widget* skip = hud.skipTutorialButton->find("Skip");
        // Presses the child named "Skip" if there is one, otherwise the button's own widget.
        run.play.Clicked(skip ? *skip : *hud.skipTutorialButton);
        ASSERT_EQ(level->StepName(), "Ambush");
        for (int i = 0; i < c.casts; ++i) {
            // Waits for the effect of the cast before to run out, so that every turn of the loop
            // is a cast of its own.
            ASSERT_TRUE(run.play.RunUntil([&] { return !run.friendly().IsSpellActive(kGoldRush); }, 60 * 120));
            bar.UseItem(kGoldRush);
            run.Seconds(0.5f);
            // Shows that the cast really took place; otherwise a wrong count at the end could not
            // be told from a cast that was refused.
            ASSERT_TRUE(run.friendly().IsSpellActive(kGoldRush)) << "cast " << i + 1;
        }
    } else {
        // The path of a first player: open the inventory when the lesson asks for it, then press
        // the card in the cast step. Each step name is waited for, as a click made too early would
        // not be the one the lesson expects.
        ASSERT_TRUE(run.play.RunUntil([&] { return level->StepName() == "WhatIsTheInventory"; }, 60 * 10));
        run.Seconds(0.5f);
        engine::ui::Widget* toggle = bar.Canvas()->canvas().find(bar.toggle);
        ASSERT_NE(toggle, nullptr);
        run.play.Clicked(*toggle);
        ASSERT_TRUE(run.play.RunUntil(
            [&] { return level->StepName() == "CastMinerHustleToGiveYourWorkersATemproraryBoost"; }, 60 * 5));
        // The card must be visible before it can be clicked, so the bar gets some time first.
        run.Seconds(2.5f);
        InventoryCard* card = bar.CardOf(kGoldRush);
        ASSERT_TRUE(card && card->button && card->button->activeInHierarchy());
        run.play.Clicked(*card->button);
        // The lesson moves on to this step after the cast, which confirms that the click was
        // taken.
        ASSERT_TRUE(run.play.RunUntil([&] { return level->StepName() == "OhNoTheAmbushIsStarting"; }, 60 * 5));
    }
    // The free item is settled when the level goes away. Destroying it at once, not at the end of
    // a frame, lets the next line read the final count. The level pointer must not be used after
    // this.
    engine::Object::destroyImmediate(&level->gameObject());
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(kGoldRush), c.expected);
}

// All cases start from 3. One cast leaves 2 and nothing more is taken; no cast leaves 3, and the
// free one is taken back, giving 2; two casts leave 1. The cast of the lesson counts like any
// other, so it also ends at 2.
INSTANTIATE_TEST_SUITE_P(Plays, AmbushGoldRush,
                         ::testing::Values(GoldRushCase{"skip_cast_one", true, 1, 2},
                                           GoldRushCase{"skip_no_cast", true, 0, 2},
                                           GoldRushCase{"skip_cast_two", true, 2, 1},
                                           GoldRushCase{"lesson_cast", false, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ambush, ShowsTheSkipOnlyToAPlayerWhoReachedTheAmbushBefore) {
    // Each turn builds a new LevelRun, so the mark of one play cannot reach the other.
    for (const bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "first play");
        LevelRun run(seen);
        ASSERT_NO_FATAL_FAILURE(run.Start("Level5"));
        run.Seconds(2.0f);
        const Hud& hud = *Hud::Instance;
        // A button that does not exist counts as not shown, so a first play passes either way.
        EXPECT_EQ(hud.skipTutorialButton && hud.skipTutorialButton->activeInHierarchy(), seen);
    }
}

// --- the stand-alone archer lesson

class StandAloneArcherLesson : public ::testing::Test {
protected:
    // Every test begins at the step that waits for the swordsman's death, so the seconds they run
    // are counted from there. A fatal failure here makes gtest skip the test body, which may
    // therefore use level without a check.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(run.Start("RodurivuTutorial"));
        level = dynamic_cast<RodurivuTutorial*>(Level::Instance);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(run.play.RunUntil([&] { return level->StepName() == "WaitUntilEnemyIsKilled"; }, 60 * 10));
    }
    bool SkipShown() const {
        const Hud& hud = *Hud::Instance;
        return hud.skipTutorialButton && hud.skipTutorialButton->activeInHierarchy();
    }
    LevelRun run;
    // A plain pointer into the scene, good only as long as the level lives.
    RodurivuTutorial* level = nullptr;
};

// The archer stands selected under the player's control and the swordsman is a still target.
TEST_F(StandAloneArcherLesson, SetsUpOneSteeredArcherAndOneStillSwordsman) {
    Unit* archer = level->_rodurivu.get();
    Unit* target = level->_enemy1.get();
    ASSERT_TRUE(archer && target);
    EXPECT_EQ(archer->type, ARCHER);
    EXPECT_EQ(target->type, ZAZEVOVARO);
    EXPECT_EQ(UserInterface::instance->UnitSelected(), archer);
    // Kept as the reference for the check 20 s later. That the swordsman is also alive then shows
    // the archer does not finish the lesson without the player.
    const float x = target->Position().x;
    EXPECT_NEAR(x - archer->Position().x, RodurivuTutorial::kEnemyDistance, 0.5f);
    run.Seconds(20.0f);
    EXPECT_NEAR(target->Position().x, x, 0.01f) << "the swordsman moved";
    EXPECT_FALSE(target->IsDead());
    EXPECT_EQ(run.gc().WinningTeam, nullptr);
    for (const HudUnitButton* b : Hud::Instance->unitBuildButtons)
        if (b && b->button) {
            // The lesson trains one archer, so no unit may be bought meanwhile.
            EXPECT_FALSE(b->button->activeInHierarchy());
        }
}

TEST_F(StandAloneArcherLesson, OffersTheSkipAfterTenSecondsAndLeavesForTheArmory) {
    // The two checks, at 9.5 s and 10.5 s, enclose the ten-second mark with half a second to spare
    // on each side.
    run.Seconds(9.5f);
    EXPECT_FALSE(SkipShown());
    run.Seconds(1.0f);
    ASSERT_TRUE(SkipShown());
    engine::ui::Widget* skip = Hud::Instance->skipTutorialButton->find("Skip");
    run.play.Clicked(skip ? *skip : *Hud::Instance->skipTutorialButton);
    EXPECT_TRUE(level->HasLeft());
    // The whole list is compared, so asking for the armory twice would fail as well.
    EXPECT_EQ(run.play.scenes.asked, std::vector<std::string>{"Armory"});
    for (const HudUnitButton* b : Hud::Instance->unitBuildButtons)
        if (b && b->button) {
            // Leaving must hand the build buttons back in working order; whether they are visible
            // is not asked here.
            EXPECT_TRUE(b->button->interactable);
        }
}

TEST_F(StandAloneArcherLesson, ASwipedBowBringsTheSwordsmanDownAndTheLessonEnds) {
    ASSERT_NE(ArcherControls::instance, nullptr);
    engine::ui::Widget* view = ArcherControls::instance->archerView;
    ASSERT_NE(view, nullptr);
    // Every drag starts from the middle of the archer's view, so the pull alone sets the aim.
    const engine::Vec2 from = view->screenRect().center();
    // Pulled back from the target, a little lower each try, until an arrow lands.
    const std::vector<engine::Vec2> pulls = {{-260, -30}, {-260, -60}, {-300, -90}, {-300, -20}, {-220, -120}};
    int shots = 0;
    // At most six rounds of five pulls, 30 shots or about 75 s, after which the test gives up.
    for (int round = 0; round < 6 && !level->_enemy1->IsDead(); ++round)
        for (const engine::Vec2& pull : pulls) {
            // The outer condition is looked at only between rounds; this one stops the shooting as
            // soon as the swordsman is down.
            if (level->_enemy1->IsDead()) break;
            // The drag is scripted from the next frame on, because the current one has already
            // been played.
            run.play.script.drag(run.play.frame + 1, from, {from.x + pull.x, from.y + pull.y}, 20);
            // Time for the drag to finish and the arrow to land before the next try.
            run.Seconds(2.5f);
            ++shots;
        }
    ASSERT_TRUE(level->_enemy1->IsDead()) << shots << " shots missed";
    run.Seconds(0.5f);
    EXPECT_EQ(level->StepName(), "Finish");
    // The swordsman's death ends the lesson but is not a victory of the battle.
    EXPECT_EQ(run.gc().WinningTeam, nullptr);
    // Leaving for the armory ends the battle scene, the level with it.
    const engine::Ref<RodurivuTutorial> alive(level);
    run.Seconds(3.0f);
    // The level may be gone by now, so it is asked through the reference and not through the plain
    // pointer. If it is gone, the scene request below is the proof that it left.
    if (alive) {
        EXPECT_TRUE(alive->HasLeft());
    }
    EXPECT_EQ(run.play.scenes.asked, std::vector<std::string>{"Armory"});
    std::printf("the swordsman fell after %d swiped shots\n", shots);
}

}  // namespace
}  // namespace ardenfall
