// The tower levels' lessons under a scripted player, and the computer side's extras: the extra
// units of its attack waves, its spells from a stock, the risers it sends at a king holding the
// tower, and the boss's rains and desperate reinforcements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/control/game_camera.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "tests/modes/tower_fixture.h"

namespace ardenfall::tower_test {
namespace {

using enum UnitType;

int Count(const Team& side, UnitType kind) {
    return static_cast<int>(std::count_if(side.units.begin(), side.units.end(),
                                          [kind](const Unit* u) { return u && !u->IsDead() && u->type == kind; }));
}

// --- the lessons

struct Lesson {
    int mapLevel;
    std::vector<std::string> steps;  // the states met, in order
};

class TowerLesson : public testing::TestWithParam<Lesson> {};

// The player does what each step asks: trains a swordsman with the button the arrow points at,
// presses attack, looks at the tower; a king that has come is killed off, risers are called in.
// The enemy's AI is held so that the steps do not depend on its luck.
TEST_P(TowerLesson, ReachesFinishThroughItsSteps) {
    const Lesson& lesson = GetParam();
    TowerRun run;
    ASSERT_TRUE(run.Start(lesson.mapLevel)) << run.error;
    CenterTowerLevel& level = *run.level();
    run.enemy().isAiDisabled = true;
    Hud& hud = *Hud::Instance;
    if (lesson.mapLevel == 5) {
        // Enough of an army to take the tower and keep it until the king comes.
        run.friendly().Gold(2000);
        for (int i = 0; i < 5; ++i) run.friendly().BuildUnit(ZAZEVOVARO, true, nullptr, nullptr, 1);
        run.friendly().Attack(1, {}, true);
    }
    std::vector<std::string> met{level.StateName()};
    bool attacked = false;
    for (int second = 0; second < 400 && level.StateName() != "Finish"; ++second) {
        const std::string step = level.StateName();
        if (step == "TowerTip") {
            // The lesson shows the swordsman's button alone.
            HudUnitButton* shown = nullptr;
            for (HudUnitButton* b : hud.unitBuildButtons)
                if (b && b->button && b->button->active) shown = b;
            if (shown) run.play.Clicked(*shown->button);
        } else if (step == "SeizeTip" && !attacked && hud.attackButton.IsShown() && hud.attackButton.toggle) {
            run.play.Clicked(*hud.attackButton.toggle);
            attacked = true;
        } else if (step == "SwipeToMoveScreenAndLookAtTower") {
            run.game().gameCamera->SetCameraPosition(level.towers->Position().x, 1.0f);
        } else if (step == "KingDie" && run.friendly().king && !run.friendly().king->IsDead()) {
            // The king falls while he holds the tower, as the tower records it.
            level.towers->captrue = run.friendly().king;
            run.friendly().king->Kill(false, 1.0f, false, nullptr);
        } else if (step == "AssassinTip") {
            level.RiserSpawn(&run.enemy(), true, nullptr, true, 1);
        }
        run.Seconds(1.0f);
        if (level.StateName() != met.back()) met.push_back(level.StateName());
    }
    EXPECT_EQ(met, lesson.steps);
    EXPECT_EQ(level.tutorialMessage, "") << "the lesson leaves no message up";
    if (lesson.mapLevel == 1) {
        // The build bar and the stance buttons are back for the rest of the battle.
        EXPECT_TRUE(hud.attackButton.IsShown() && hud.defendButton.IsShown() && hud.garrisonButton.IsShown());
        EXPECT_TRUE(hud.unitBuildButtons[0]->button->active && hud.unitBuildButtons[1]->button->active);
        EXPECT_EQ(level.waitTime, 0.0f) << "the enemy may go for the tower at once";
    }
}

INSTANTIATE_TEST_SUITE_P(
    MapLevels, TowerLesson,
    testing::Values(Lesson{1, {"TowerTip", "SeizeTip", "SwipeToMoveScreenAndLookAtTower", "AttackTip", "Finish"}},
                    Lesson{2, {"FogTip", "Finish"}}, Lesson{3, {"Finish"}},
                    Lesson{4, {"ShortMap", "ArcherAttack", "Finish"}},
                    Lesson{5, {"KingTip", "KingBirth", "KingSkill", "KingDie", "Finish"}},
                    Lesson{6, {"AssassinTip", "CareKing", "Finish"}}),
    [](const testing::TestParamInfo<Lesson>& info) { return "Map" + std::to_string(info.param.mapLevel); });

// --- the computer side's extras, on a started level with its own AI held

class TowerExtras : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.Start(6)) << run.error;
        run.enemy().isAiDisabled = true;
        level = run.level();
    }
    float Now() const { return run.play.world.time().time(); }
    TowerRun run;
    CenterTowerLevel* level = nullptr;
};

TEST_F(TowerExtras, AnAttackWaveBringsTheUnitsOfTheFirstEntryListingIt) {
    using List = CenterTowerLevel::ChargedExtraUnitList;
    struct Case {
        const char* name;
        std::vector<List> lists;
        int wave;
        std::vector<std::pair<UnitType, int>> added;
    };
    const Case cases[] = {
        {"the wave's kinds", {{{ZAZEVOVARO, ARCHER}, 1}}, 1, {{ZAZEVOVARO, 1}, {ARCHER, 1}}},
        {"another wave", {{{ZAZEVOVARO, ARCHER}, 1}}, 2, {{ZAZEVOVARO, 0}, {ARCHER, 0}}},
        {"only the first entry", {{{ZAZEVOVARO}, 3}, {{ARCHER, ARCHER}, 3}}, 3, {{ZAZEVOVARO, 1}, {ARCHER, 0}}},
        {"castle archers skipped", {{{CASTLE_ARCHER, ZAZEVOVARO}, 1}}, 1, {{ZAZEVOVARO, 1}}},
        {"a riser rises", {{{ZOMBIE_RISER}, 2}}, 2, {{ZOMBIE_RISER, 1}}},
        {"no list", {}, 1, {{ZAZEVOVARO, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->chargedExtraUnitList = c.lists;
        std::vector<int> before;
        for (const auto& [kind, n] : c.added) before.push_back(Count(run.enemy(), kind));
        level->ChargedExtra(c.wave);
        for (std::size_t i = 0; i < c.added.size(); ++i)
            EXPECT_EQ(Count(run.enemy(), c.added[i].first) - before[i], c.added[i].second)
                << "kind " << static_cast<int>(c.added[i].first);
    }
}

TEST_F(TowerExtras, AnExtraUndeadIsSteeredByItsWaypoint) {
    level->chargedExtraUnitList = {{{ZOMBIE}, 1}};
    level->ChargedExtra(1);
    Zombie* made = nullptr;
    for (Unit* u : run.enemy().units)
        if (u && u->type == ZOMBIE) made = dynamic_cast<Zombie*>(u);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isController);
}

TEST_F(TowerExtras, EnemySpellsComeFromTheStockWhenTheirMomentComes) {
    Team& f = run.friendly();
    Team& e = run.enemy();
    // The gold rush: the enemy's military population x 1.5 below the player's, the player at 7 or more.
    level->spellList = {{Item::MINER_GOLD_RUSH, 1}};
    struct Rush {
        int enemy, player;
        bool due;
    };
    for (const Rush& r : {Rush{4, 7, true}, Rush{5, 7, false}, Rush{2, 6, false}, Rush{0, 9, true}}) {
        e.militaryPopulation = r.enemy;
        f.militaryPopulation = r.player;
        EXPECT_EQ(level->EnemySpellDue(Item::MINER_GOLD_RUSH), r.due) << r.enemy << " vs " << r.player;
    }
    level->spellList = {};
    EXPECT_FALSE(level->EnemySpellDue(Item::MINER_GOLD_RUSH)) << "nothing left in the stock";

    // The rain: the player's front past the tower while the enemy garrisons; cast at the
    // next frame once 10 s have passed since the last spell.
    level->spellList = {{Item::RODURIVU_RAIN, 1}};
    e.stance = Team::Stance::GARRISON;
    f.lastPosition = level->towers->Position().x + 3.0f * static_cast<float>(f.direction);
    ASSERT_TRUE(level->EnemySpellDue(Item::RODURIVU_RAIN));
    level->lastUseSpellTime = Now() - 5.0f;
    run.play.Frame();
    EXPECT_EQ(level->SpellsLeft(Item::RODURIVU_RAIN), 1) << "within 10 s of the last spell";
    level->lastUseSpellTime = Now() - 11.0f;
    run.play.Frame();
    EXPECT_EQ(level->SpellsLeft(Item::RODURIVU_RAIN), 0);
    EXPECT_NEAR(level->lastUseSpellTime, Now(), 0.1f);

    // A spell whose template the game does not have is not cast and stays in the stock.
    level->spellList = {{Item::BASIC_LOOT_BOX, 1}};
    EXPECT_FALSE(level->CastEnemySpell(Item::BASIC_LOOT_BOX));
    EXPECT_EQ(level->SpellsLeft(Item::BASIC_LOOT_BOX), 1);
}

TEST_F(TowerExtras, ARiserIsSentAtAKingHoldingTheTowerWhenTheGoldAllows) {
    Team& f = run.friendly();
    Team& e = run.enemy();
    Unit* king = f.BuildUnit(KING, false, nullptr, nullptr, 1);
    ASSERT_NE(king, nullptr);
    f.king = king;
    level->towers->captrue = king;
    const UnitLockData* conf = UnitLockData::GetUnitConfData(ZOMBIE_RISER);
    ASSERT_NE(conf, nullptr);
    const int cost = conf->buildMinenum;
    ASSERT_GT(cost, 0);
    level->assassinationTime = Now() - 26.0f;

    e.Gold(cost - 1);
    run.play.Frame();
    EXPECT_EQ(Count(e, ZOMBIE_RISER), 0) << "not enough gold";
    EXPECT_EQ(e.Gold(), cost - 1);

    e.Gold(cost + 10);
    level->towers->captrue = king;
    run.play.Frame();
    ASSERT_EQ(Count(e, ZOMBIE_RISER), 1);
    EXPECT_EQ(e.Gold(), 10);
    for (Unit* u : e.units) {
        if (u && u->type == ZOMBIE_RISER) {
            EXPECT_LT(std::abs(u->Position().x - king->Position().x), 4.5f) << "it rises next to the king";
        }
    }

    e.Gold(cost * 3);
    level->towers->captrue = king;
    run.Seconds(5.0f);
    EXPECT_EQ(Count(e, ZOMBIE_RISER), 1) << "the next one waits 25 s";
}

// --- the boss

TEST(TowerBoss, TheRainsWaitForTheBossToBeHurtAndTheLastOneForItToFallBelowSixtyPercent) {
    TowerRun run;
    ASSERT_TRUE(run.Start(9)) << run.error;
    run.enemy().isAiDisabled = true;
    auto* level = dynamic_cast<CenterTowerBossLevel*>(run.level());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(run.RunFor(2.0f, [&] { return level->zombieTulGiant != nullptr; }));
    Unit& boss = *level->zombieTulGiant;
    EXPECT_EQ(boss.health, CenterTowerBossLevel::kBossHealth);
    EXPECT_FALSE(run.enemy().statue->gameObject().activeSelf());
    auto now = [&] { return run.play.world.time().time(); };
    level->spellList = {{Item::RODURIVU_RAIN, 2}};

    level->lastUseSpellTime = now() - 11.0f;
    run.Seconds(0.1f);
    EXPECT_EQ(level->SpellsLeft(Item::RODURIVU_RAIN), 2) << "unhurt";

    boss.health = boss.maxHealth * 0.9f;
    run.Seconds(0.1f);
    EXPECT_EQ(level->SpellsLeft(Item::RODURIVU_RAIN), 1) << "hurt, with two left";

    level->lastUseSpellTime = now() - 11.0f;
    boss.health = boss.maxHealth * 0.7f;
    run.Seconds(0.1f);
    EXPECT_EQ(level->SpellsLeft(Item::RODURIVU_RAIN), 1) << "the last rain waits";

    const int before = run.enemy().militaryPopulation;
    boss.health = boss.maxHealth * 0.55f;
    run.Seconds(0.1f);
    EXPECT_EQ(level->SpellsLeft(Item::RODURIVU_RAIN), 0) << "below 60 %";
    EXPECT_FALSE(level->desperationSpawnGroup.hasSpawned);

    boss.health = boss.maxHealth * 0.45f;
    run.Seconds(0.1f);
    EXPECT_TRUE(level->desperationSpawnGroup.hasSpawned) << "below half";
    EXPECT_GT(run.enemy().militaryPopulation, before);
    EXPECT_FALSE(run.game().HasEnded());

    boss.RemoveHealth(boss.health + 1.0f);
    ASSERT_TRUE(run.RunFor(2.0f, [&] { return run.game().HasEnded(); }));
    EXPECT_EQ(run.game().WinningTeam, &run.friendly());
}

}  // namespace
}  // namespace ardenfall::tower_test
