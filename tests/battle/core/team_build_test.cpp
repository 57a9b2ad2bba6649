// Build queues and unit creation of a side: the gold and population tests of queueing,
// refunds, the countdown with its speed rules (skins, the developer channel, the level's
// instant builds, training haste), making and removing units, and refusing bad commands.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/hud/hud.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/ai.h"
#include "battle/kinds/element/element.h"
#include "progress/campaign_data.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::RecordingHooks;
using ardenfall::testing_support::UnitBattle;

namespace {

struct Figures {
    UnitType kind;
    int buildTime, gold, population;
};

// A small unit table with round figures; "demo" is the developer channel (free and instant).
class Table {
public:
    explicit Table(std::string channel = "", std::vector<Figures> figures = Defaults()) {
        UnitLockData::ClearForReload();
        UnitLockFileData data;
        for (const Figures& f : figures) {
            UnitRecordFigures r;
            r.kind = f.kind;
            r.buildTime = f.buildTime;
            r.gold = f.gold;
            r.population = f.population;
            r.info = {"", "", ""};
            data.units.push_back(r);
        }
        UnitTableServices s;
        s.channel = [channel] { return channel; };
        s.isDeveloperBuild = [] { return false; };
        s.getUnitUnlockedState = [](UnitType) { return 9; };
        s.updateUnitUnlockedState = [](UnitType, int) {};
        s.saveSlotIndex = [] { return 0; };
        s.isChinese = [] { return false; };
        UnitLockData::InitUnitUnlockData(data, s);
    }
    ~Table() { UnitLockData::ClearForReload(); }

    static std::vector<Figures> Defaults() {
        return {{UnitType::MINER, 5, 150, 1},       {UnitType::ZAZEVOVARO, 5, 100, 1}, {UnitType::ARCHER, 4, 300, 2},
                {UnitType::GIANT, 20, 1500, 3},     {UnitType::CRAWLER, 3, 100, 1},   {UnitType::DERAROV, 30, 900, 4},
                {UnitType::ZOMBIE_RISER, 2, 50, 1}};
    }
};

class BuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        hud = &battle.world.createObject("hud").addComponent<Hud>();
        hud->goldAnimator = &goldAnimator;
        hud->populationAnimator = &populationAnimator;
        CampaignData::Reset();
    }
    void TearDown() override { CampaignData::Reset(); }
    Team& side() { return *battle.friendly; }

    RecordingHooks hooks;
    Table table;
    UnitBattle battle;
    Hud* hud = nullptr;
    HudAnimator goldAnimator;
    HudAnimator populationAnimator;
};

// Queueing against gold and the population limit (50 here): exactly enough is enough.
struct QueueCase {
    const char* name;
    UnitType kind;
    int gold, population;
    bool taken;
    int goldAfter, populationAfter;
    int goldRefusals, populationRefusals;
};

class QueueLimitTest : public BuildTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueueLimitTest, GoldAndPopulationDecide) {
    const QueueCase& c = GetParam();
    side().gold = c.gold;
    side().population = c.population;
    int events = 0;
    side().GoldChanged.add([&](int) { ++events; });
    side().PopulationChanged.add([&](int) { ++events; });
    EXPECT_EQ(side().QueueUnit(c.kind, false, 1), c.taken);
    EXPECT_EQ(side().gold, c.goldAfter);
    EXPECT_EQ(side().population, c.populationAfter);
    EXPECT_EQ(side().buildQueue.size(), c.taken ? 1u : 0u);
    EXPECT_EQ(side().NumberOfUnitsInBuildQueue(c.kind, 1), c.taken ? 1 : 0);
    EXPECT_EQ(static_cast<int>(goldAnimator.triggers.size()), c.goldRefusals);
    EXPECT_EQ(static_cast<int>(populationAnimator.triggers.size()), c.populationRefusals);
    if (c.goldRefusals) {
        EXPECT_EQ(goldAnimator.triggers[0], "NotEnough");
    }
    EXPECT_EQ(events, 0);  // the queue writes gold and population directly
}

INSTANTIATE_TEST_SUITE_P(
    Queue, QueueLimitTest,
    ::testing::Values(QueueCase{"ExactGold", UnitType::ZAZEVOVARO, 100, 0, true, 0, 1, 0, 0},
                      QueueCase{"OneShort", UnitType::ZAZEVOVARO, 99, 0, false, 99, 0, 1, 0},
                      QueueCase{"UpToTheLimit", UnitType::GIANT, 2000, 47, true, 500, 50, 0, 0},
                      QueueCase{"OverTheLimit", UnitType::GIANT, 2000, 48, false, 2000, 48, 0, 1},
                      QueueCase{"GoldFirst", UnitType::GIANT, 10, 48, false, 10, 48, 1, 0},
                      QueueCase{"NoRecord", UnitType::BOMBER, 5000, 0, false, 5000, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildTest, RefusalFeedbackOnlyForTheOwnSideAndTheAskingPlayer) {
    battle.enemy->gold = 0;
    EXPECT_FALSE(battle.enemy->QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    side().gold = 0;
    MatchManager::instance().playerId = 2;
    EXPECT_FALSE(side().QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    EXPECT_TRUE(goldAnimator.triggers.empty());
    EXPECT_FALSE(side().QueueUnit(UnitType::ZAZEVOVARO, false, 2));
    EXPECT_EQ(goldAnimator.triggers.size(), 1u);
}

TEST_F(BuildTest, ControllerExtraPopulationRaisesTheLimit) {
    side().gold = 5000;
    side().population = 49;
    battle.controller->extraPopulation = 2;
    EXPECT_TRUE(side().QueueUnit(UnitType::GIANT, false, 1));
    EXPECT_EQ(side().population, 52);
}

TEST_F(BuildTest, ReachingTheLimitUnlocksTheAchievement) {
    side().gold = 5000;
    side().population = 46;
    side().QueueUnit(UnitType::GIANT, false, 1);
    EXPECT_TRUE(hooks.unlocked.empty());
    side().QueueUnit(UnitType::ZAZEVOVARO, false, 1);
    EXPECT_EQ(hooks.unlocked, (std::vector<BattleAchievement>{BattleAchievement::MAX_POPULATION}));
}

TEST_F(BuildTest, TeamPlayerTwoPaysFromItsOwnPurse) {
    side().gold = 0;
    side().gold2 = 100;
    EXPECT_TRUE(side().QueueUnit(UnitType::ZAZEVOVARO, false, 2));
    EXPECT_EQ(side().gold2, 0);
    EXPECT_EQ(side().population2, 1);
    EXPECT_EQ(side().buildQueue2.size(), 1u);
    EXPECT_TRUE(side().buildQueue.empty());
    EXPECT_EQ(side().NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 2), 1);
}

// Commands from other devices may carry any number: refused and the side unchanged.
struct BadCommandCase {
    int kind;
    int player;
};

class BadCommandTest : public BuildTest, public ::testing::WithParamInterface<BadCommandCase> {};

TEST_P(BadCommandTest, RefusedWithoutChange) {
    side().gold = 5000;
    const auto kind = static_cast<UnitType>(GetParam().kind);
    EXPECT_FALSE(side().QueueUnit(kind, false, GetParam().player));
    side().DeQueueUnit(kind, GetParam().player);
    EXPECT_EQ(side().gold, 5000);
    EXPECT_EQ(side().gold2, 0);
    EXPECT_TRUE(side().buildQueue.empty());
    EXPECT_TRUE(side().buildQueue2.empty());
    EXPECT_TRUE(side().numberOfUnitsInBuildQueues2.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, BadCommandTest,
                         ::testing::Values(BadCommandCase{1, 0}, BadCommandCase{1, 3}, BadCommandCase{1, -7},
                                           BadCommandCase{68, 1}, BadCommandCase{-1, 1}, BadCommandCase{1000, 2}));

TEST_F(BuildTest, CrawlerCostGrowsWithEveryCrawlerBuiltUpToHundredFifty) {
    side().gold = 1000;
    side().buildUnitNums[UnitType::CRAWLER] = 6;
    side().QueueUnit(UnitType::CRAWLER, false, 1);
    EXPECT_EQ(side().gold, 1000 - 130);
    side().buildUnitNums[UnitType::CRAWLER] = 40;
    side().QueueUnit(UnitType::CRAWLER, false, 1);
    EXPECT_EQ(side().gold, 1000 - 130 - 150);
}

TEST_F(BuildTest, OfflineEnemyPaysTheDifficultyFactorRoundedDown) {
    battle.level->difficultyModifiers.unitCost = 1.255f;
    battle.enemy->gold = 200;
    EXPECT_TRUE(battle.enemy->QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    EXPECT_EQ(battle.enemy->gold, 200 - 125);
    battle.enemy->gold = 125;
    EXPECT_FALSE(battle.enemy->QueueUnit(UnitType::ZAZEVOVARO, false, 1));  // 125.5 > 125
}

TEST_F(BuildTest, GeneralOncePerSide) {
    side().gold = 10000;
    EXPECT_TRUE(side().QueueUnit(UnitType::DERAROV, false, 1));
    // Queued by team player 1: refused for either player.
    side().gold2 = 10000;
    EXPECT_FALSE(side().QueueUnit(UnitType::DERAROV, false, 2));
    EXPECT_EQ(goldAnimator.triggers.size(), 0u);  // the local player is 1
    EXPECT_FALSE(side().QueueUnit(UnitType::DERAROV, false, 1));
    EXPECT_EQ(goldAnimator.triggers.size(), 1u);
    side().DeQueueUnit(UnitType::DERAROV, 1);
    // On the field: refused, and with the general rise free of charge.
    Unit* general = side().BuildUnit(UnitType::DERAROV, true, nullptr, nullptr, 1);
    ASSERT_NE(general, nullptr);
    const int gold = side().gold;
    EXPECT_FALSE(side().QueueUnit(UnitType::DERAROV, false, 1));
    EXPECT_TRUE(side().QueueUnit(UnitType::DERAROV, true, 1));
    EXPECT_EQ(side().gold, gold);
}

TEST_F(BuildTest, CancelTakesBackTheNewestEntryWithARefund) {
    side().gold = 1000;
    side().QueueUnit(UnitType::ZAZEVOVARO, false, 1);
    side().QueueUnit(UnitType::ARCHER, false, 1);
    side().QueueUnit(UnitType::ZAZEVOVARO, false, 1);
    side().buildQueue[0].timeRemaining = 1.0f;  // the first one has been counting down
    side().DeQueueUnit(UnitType::ZAZEVOVARO, 1);
    ASSERT_EQ(side().buildQueue.size(), 2u);
    EXPECT_EQ(side().buildQueue[0].timeRemaining, 1.0f);
    EXPECT_EQ(side().buildQueue[1].type, UnitType::ARCHER);
    EXPECT_EQ(side().gold, 1000 - 100 - 300);
    EXPECT_EQ(side().population, 3);
    EXPECT_EQ(side().NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1), 1);
    // Nothing of the kind queued: nothing happens.
    side().DeQueueUnit(UnitType::GIANT, 1);
    EXPECT_EQ(side().gold, 600);
    EXPECT_EQ(side().buildQueue.size(), 2u);
}

// Merged elements, with the shipped unit table (which has no records for most merged kinds):
// a request starts the merge of the first free element of each part, charges nothing and
// queues nothing, and is taken only when a merge started.
class MergeTest : public BuildTest, public ::testing::WithParamInterface<UnitType> {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        UnitLockData::ClearForReload();
        UnitLockData::InitUnitUnlockData();
        side().gold = 5000;
    }
    Element& Make(UnitType kind, int player = 1) {
        auto& e = battle.world.createObject("element").addComponent<Element>();
        e.type = kind;
        e.teamPlayerId = player;
        (player == 1 ? side().unitsTeam1 : side().unitsTeam2).push_back(&e);
        return e;
    }
    void ExpectNothingCharged() {
        EXPECT_EQ(side().gold, 5000);
        EXPECT_EQ(side().population, 0);
        EXPECT_TRUE(side().buildQueue.empty());
        EXPECT_EQ(side().NumberOfUnitsInBuildQueue(GetParam(), 1), 0);
    }
};

TEST_P(MergeTest, TakenOnlyWhenEveryPartIsFree) {
    const UnitType target = GetParam();
    const std::vector<UnitType>& parts = *Team::GetUnitFitTypes(target);
    EXPECT_FALSE(side().QueueUnit(target, false, 1));  // no parts at all
    ExpectNothingCharged();

    // Every part but the last, plus a last part that is already merging and one that
    // belongs to the other team player: still no merge.
    std::vector<Element*> free;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) free.push_back(&Make(parts[i]));
    Element& busy = Make(parts.back());
    busy.StartFitWith({&busy}, UnitType::ELEMENT_LAVA);
    Make(parts.back(), 2);
    EXPECT_FALSE(side().QueueUnit(target, false, 1));
    for (Element* e : free) EXPECT_TRUE(e->CanFit());
    ExpectNothingCharged();

    free.push_back(&Make(parts.back()));
    EXPECT_TRUE(side().QueueUnit(target, false, 1));
    ExpectNothingCharged();
    for (std::size_t i = 0; i < free.size(); ++i) {
        EXPECT_FALSE(free[i]->CanFit());
        EXPECT_EQ(free[i]->fitTargetType, i == 0 ? target : UnitType::NONE) << i;
        ASSERT_EQ(free[i]->fitUnits.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(free[i]->fitUnits[k], k < free.size() ? free[k] : nullptr) << i << " slot " << k;
        }
    }
    EXPECT_EQ(busy.fitTargetType, UnitType::ELEMENT_LAVA);
    // The parts are taken now: a second request finds none.
    EXPECT_FALSE(side().QueueUnit(target, false, 1));
}

// Only the element kinds merge: a unit of a part's kind that is no element is never taken.
TEST_P(MergeTest, UnitsThatAreNoElementsAreNeverTaken) {
    const std::vector<UnitType>& parts = *Team::GetUnitFitTypes(GetParam());
    for (UnitType part : parts) {
        auto& u = battle.world.createObject("unit").addComponent<Unit>();
        u.type = part;
        u.teamPlayerId = 1;
        side().unitsTeam1.push_back(&u);
    }
    EXPECT_FALSE(side().QueueUnit(GetParam(), false, 1));
    ExpectNothingCharged();
}

INSTANTIATE_TEST_SUITE_P(ShippedTable, MergeTest,
                         ::testing::Values(UnitType::ELEMENT_TREE, UnitType::ELEMENT_LAVA, UnitType::ELEMENT_FIRE_STORM,
                                           UnitType::ELEMENT_HURRICANE, UnitType::ELEMENT_CHROME),
                         [](const auto& info) { return std::string(to_string(info.param)); });

TEST_F(BuildTest, OnlyMergedKindsHaveAMergeList) {
    EXPECT_EQ(Team::GetUnitFitTypes(UnitType::ELEMENT_CHROME)->size(), 4u);
    EXPECT_EQ(Team::GetUnitFitTypes(UnitType::ELEMENT_TREE)->size(), 2u);
    EXPECT_EQ(Team::GetUnitFitTypes(UnitType::ZAZEVOVARO), nullptr);
    EXPECT_EQ(Team::GetUnitFitTypes(UnitType::ELEMENT_WATER), nullptr);
}

TEST_F(BuildTest, TournamentGiantAvatarMakesGiantsCheaperAndFaster) {
    CampaignData::SetSaveSlot(CampaignData::TOURNAMENT_SLOT);
    hooks.avatar = AvatarType::GIANT;
    side().gold = 2000;
    EXPECT_TRUE(side().QueueUnit(UnitType::GIANT, false, 1));
    EXPECT_EQ(side().gold, 2000 - 1125);
    EXPECT_FLOAT_EQ(side().buildQueue.back().buildTime, 10.0f);
    // The enemy side gets neither.
    battle.enemy->gold = 2000;
    battle.enemy->QueueUnit(UnitType::GIANT, false, 1);
    EXPECT_EQ(battle.enemy->gold, 500);
    EXPECT_FLOAT_EQ(battle.enemy->buildQueue.back().buildTime, 20.0f);
}

TEST_F(BuildTest, SkinOfTheKindMakesItCheaperAndFasterForTheFriendlySide) {
    auto& skin = battle.world.createObject("LeafArcher").addComponent<Skin>();
    skin.unitType = static_cast<int>(UnitType::ARCHER);
    skin.hasBuildCostDecrease = true;
    skin.hasIncreasedBuildSpeed = true;
    auto& shop = SkinShopController::Instance();
    shop.skinsByUnit[skin.unitType] = {&skin};
    shop.skinSaveData.currentSkinForEachUnit[skin.unitType] = skin.Name();
    side().gold = 300;
    EXPECT_TRUE(side().QueueUnit(UnitType::ARCHER, false, 1));
    EXPECT_EQ(side().gold, 300 - 270);
    EXPECT_FLOAT_EQ(side().buildQueue.back().buildTime, 3.0f);
    side().DeQueueUnit(UnitType::ARCHER, 1);
    EXPECT_EQ(side().gold, 300);  // the refund is the discounted price
}

// One countdown step of an entry with 5 s left, offline (fixed step 0.02 s): the rules of
// the level, the spell and the side's speed factors.
struct CountdownCase {
    const char* name;
    UnitType kind;
    float modifier;
    bool generalBonus, haste, instant, reallyImmediate;
    std::int64_t drop;  // in 1/4096 s
};

class CountdownTest : public BuildTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, FirstEntryCountsDown) {
    const CountdownCase& c = GetParam();
    side().buildTimeModifier = c.modifier;
    side().enableKoruvesTrainZazevovaro = c.generalBonus;
    side().enableZozodoTrainArcher = c.generalBonus;
    battle.level->hasInstantBuild = c.instant;
    battle.level->hasReallyImmediateNoWaitBuildTime = c.reallyImmediate;
    Spell* haste = nullptr;
    if (c.haste) {
        haste = &battle.world.createObject("haste").addComponent<Spell>();
        side().spells[Item::TRAINING_HASTE] = haste;
    }
    side().buildQueue = {{c.kind, 5.0f, 5.0f}, {c.kind, 5.0f, 5.0f}};
    const std::int64_t dt = static_cast<std::int64_t>(MatchHandle::fixedDeltaTime() * 4096.0f);
    ASSERT_GT(dt, 0);
    side().UpdateBuildQueues(1, nullptr);
    const std::int64_t drop = c.drop > 0 ? c.drop : dt * -c.drop / 4096;
    EXPECT_EQ(static_cast<std::int64_t>(side().buildQueue[0].timeRemaining * 4096.0f), 5 * 4096 - drop);
    EXPECT_EQ(side().buildQueue[1].timeRemaining, 5.0f);  // only the first entry moves
    side().spells.clear();
}

// drop > 0: exact; drop <= 0: -drop is the speed factor in 1/4096 applied to dt.
INSTANTIATE_TEST_SUITE_P(
    Speed, CountdownTest,
    ::testing::Values(CountdownCase{"Plain", UnitType::ZAZEVOVARO, 1.0f, false, false, false, false, -4096},
                      CountdownCase{"DoubleSpeed", UnitType::ZAZEVOVARO, 2.0f, false, false, false, false, -8192},
                      CountdownCase{"KoruvesTrainsSwords", UnitType::ZAZEVOVARO, 1.0f, true, false, false, false, -5120},
                      CountdownCase{"ZozodoTrainsArchers", UnitType::ARCHER, 1.0f, true, false, false, false, -5120},
                      CountdownCase{"NoBonusForGiants", UnitType::GIANT, 1.0f, true, false, false, false, -4096},
                      CountdownCase{"TrainingHaste", UnitType::GIANT, 1.0f, false, true, false, false, 765},
                      CountdownCase{"InstantBuild", UnitType::GIANT, 1.0f, false, false, true, false, -9 * 4096},
                      CountdownCase{"ReallyImmediate", UnitType::GIANT, 1.0f, false, true, true, true, 4096}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildMatchTest, EntryReachingZeroWaitsOneMoreStep) {
    Table table;
    UnitBattle battle(BattleMode::Match);
    Team& side = *battle.friendly;
    side.buildQueue = {{UnitType::ZAZEVOVARO, 204.0f / 4096.0f, 1.0f}};
    side.numberOfUnitsInBuildQueues[UnitType::ZAZEVOVARO] = 1;
    side.UpdateBuildQueues(1, nullptr);
    ASSERT_EQ(side.buildQueue.size(), 1u);
    EXPECT_EQ(side.buildQueue[0].timeRemaining, 0.0f);
    EXPECT_TRUE(side.unitsTeam1.empty());
    side.UpdateBuildQueues(1, nullptr);
    EXPECT_TRUE(side.buildQueue.empty());
    ASSERT_EQ(side.unitsTeam1.size(), 1u);
    EXPECT_EQ(side.unitsTeam1[0]->type, UnitType::ZAZEVOVARO);
    EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1), 0);
    // Training haste in a match: 3 x 765 per logic step.
    side.buildQueue = {{UnitType::ZAZEVOVARO, 1.0f, 1.0f}};
    auto& haste = battle.world.createObject("haste").addComponent<Spell>();
    side.spells[Item::TRAINING_HASTE] = &haste;
    side.UpdateBuildQueues(1, nullptr);
    EXPECT_EQ(static_cast<std::int64_t>(side.buildQueue[0].timeRemaining * 4096.0f), 4096 - 2295);
    side.spells.clear();
}

// Lockstep: the same orders in the same logic frames give the same state, frame by frame.
std::vector<std::uint64_t> PlayScriptedMatch() {
    Table table;
    UnitBattle battle(BattleMode::Match);
    Team& f = *battle.friendly;
    Team& e = *battle.enemy;
    f.gold = e.gold = 2000;
    std::vector<std::uint64_t> hashes;
    for (int frame = 0; frame < 140; ++frame) {
        switch (frame) {
            case 1: f.QueueUnit(UnitType::ZAZEVOVARO, false, 1); e.QueueUnit(UnitType::ARCHER, false, 1); break;
            case 2: f.QueueUnit(UnitType::MINER, false, 1); e.QueueUnit(UnitType::ZAZEVOVARO, false, 1); break;
            case 3: f.QueueUnit(UnitType::ZAZEVOVARO, false, 1); f.DeQueueUnit(UnitType::ZAZEVOVARO, 1); break;
            case 30: f.Attack(1, {}, true); break;
            case 60: e.Garrison(1, {UnitType::ARCHER}, false); break;
            case 90: e.BuildUnit(UnitType::GIANT, true, nullptr, nullptr, 1); break;
            case 120: f.Defend(1, {}, true); e.Attack(1, {}, true); break;
            default: break;
        }
        // The controller's order for an even frame: friendly side first.
        (frame % 2 ? e : f).Update();
        (frame % 2 ? f : e).Update();
        battle.LogicFrames(1);
        hashes.push_back(MatchStateHash());
    }
    // Only the first entry of a queue counts down: the sword (5 s) is out, the miner not yet;
    // the archer (4 s) is out and the giant was built at once. Each side also got the
    // match's two starting miners (logic frames 10 and 20).
    EXPECT_EQ(f.units.size(), 3u);
    EXPECT_EQ(e.units.size(), 4u);
    EXPECT_EQ(f.NumberOfUnitsOfType(UnitType::MINER, 1), 2);
    return hashes;
}

TEST(BuildMatchTest, SameOrdersGiveTheSameStateEveryFrame) {
    const std::vector<std::uint64_t> first = PlayScriptedMatch();
    const std::vector<std::uint64_t> second = PlayScriptedMatch();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
    EXPECT_NE(first.front(), first.back());
}

TEST(BuildDemoChannelTest, EveryUnitIsFreeAndReadyAtTheFirstStep) {
    Table table("demo");
    UnitBattle battle;
    Team& side = *battle.friendly;
    side.gold = 0;
    EXPECT_TRUE(side.QueueUnit(UnitType::GIANT, false, 1));
    EXPECT_EQ(side.gold, 0);
    EXPECT_EQ(side.population, 3);  // population still counts
    EXPECT_EQ(side.buildQueue[0].buildTime, 0.0f);
    side.UpdateBuildQueues(1, nullptr);
    EXPECT_TRUE(side.buildQueue.empty());
    EXPECT_EQ(side.NumberOfUnitsOfType(UnitType::GIANT, 1), 1);
}

TEST_F(BuildTest, DebugLevelBuildsAtOnce) {
    battle.level->isDebugLevel = true;
    side().buildQueue = {{UnitType::MINER, 100.0f, 100.0f}};
    side().UpdateBuildQueues(1, nullptr);
    EXPECT_TRUE(side().buildQueue.empty());
    EXPECT_EQ(side().NumberOfUnitsOfType(UnitType::MINER, 1), 1);
}

TEST_F(BuildTest, QueuedUnitThatCannotBeMadeGivesItsPriceAndPopulationBack) {
    side().gold = 1000;
    ASSERT_TRUE(side().QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    ASSERT_TRUE(side().QueueUnit(UnitType::ZOMBIE_RISER, false, 1));
    EXPECT_EQ(side().population, 2);
    // No pools (nothing to make units from) and no level (nothing to raise a riser).
    engine::Object::destroyImmediate(battle.pools);
    engine::Object::destroyImmediate(battle.level);
    side().buildQueue[0].timeRemaining = 0.0f;
    side().UpdateBuildQueues(1, nullptr);
    side().buildQueue[0].timeRemaining = 0.0f;
    side().UpdateBuildQueues(1, nullptr);
    EXPECT_TRUE(side().buildQueue.empty());
    EXPECT_TRUE(side().units.empty());
    EXPECT_EQ(side().gold, 1000);
    EXPECT_EQ(side().population, 0);
    EXPECT_EQ(side().NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1), 0);
}

TEST_F(BuildTest, BuiltUnitJoinsTheSideWithTheNextId) {
    Team::UnitId() = 41;
    side().stance = Team::Stance::ATTACK;
    side().lastPosition = 12.0f;
    Unit* u = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->id, 41);
    EXPECT_EQ(Team::UnitId(), 42);
    EXPECT_EQ(u->team, &side());
    EXPECT_EQ(u->teamPlayerId, 1);
    EXPECT_EQ(u->stance, Team::Stance::ATTACK);
    EXPECT_FLOAT_EQ(u->lastPosition(), 12.0f);
    EXPECT_EQ(side().buildUnitNums[UnitType::ZAZEVOVARO], 1);
    EXPECT_EQ(side().population, 1);
    EXPECT_EQ(side().militaryPopulation, 1);
    EXPECT_EQ(u->gameObject().name().find("Clone"), std::string::npos);
    EXPECT_NE(u->gameObject().name().find("41"), std::string::npos);
    // Spawn point: up to 2 units ahead of the castle's spawn line (castle x -38, half a unit
    // back) and up to 2 units above the middle of the field.
    const float x = u->Position().x;
    const float y = u->Position().y;
    EXPECT_GE(x, -38.5f);
    EXPECT_LT(x, -36.5f);
    const float mid = static_cast<float>((BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2) / 4096.0f;
    EXPECT_GT(y, mid);
    EXPECT_LE(y, mid + 2.0f);
    ASSERT_NE(u->ai, nullptr);
    const auto& meelee = side().formations1[u->formationGroup]->units;
    EXPECT_NE(std::find(meelee.begin(), meelee.end(), u), meelee.end());

    // A miner counts for population but not as military; units stay sorted by kind.
    Unit* miner = side().BuildUnit(UnitType::MINER, true, nullptr, nullptr, 1);
    ASSERT_NE(miner, nullptr);
    EXPECT_EQ(side().population, 2);
    EXPECT_EQ(side().militaryPopulation, 1);
    ASSERT_EQ(side().units.size(), 2u);
    EXPECT_EQ(side().units[0], u);  // ZAZEVOVARO (1) before MINER (6)
    // Queued units have paid their population already.
    side().BuildUnit(UnitType::ARCHER, false, nullptr, nullptr, 2);
    EXPECT_EQ(side().population2, 0);
    EXPECT_EQ(side().unitsTeam2.size(), 1u);
}

// The side's list is ordered by kind, and units of one kind keep the order they had, even
// when the list was left out of order by a caller that pushed units in itself.
TEST_F(BuildTest, UnitsStayOrderedByKindAndKeepTheirOrderWithinAKind) {
    std::vector<Unit*> built;
    for (UnitType kind : {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::MINER,
                          UnitType::ZAZEVOVARO, UnitType::ARCHER}) {
        Unit* u = side().BuildUnit(kind, true, nullptr, nullptr, 1);
        ASSERT_NE(u, nullptr);
        built.push_back(u);
    }
    std::vector<Unit*>& units = side().units;
    const auto byKind = [](const Unit* a, const Unit* b) { return a->type < b->type; };
    ASSERT_TRUE(std::is_sorted(units.begin(), units.end(), byKind));
    for (std::size_t i = 1; i < units.size(); ++i) {
        if (units[i - 1]->type == units[i]->type) {
            EXPECT_LT(units[i - 1]->id, units[i]->id) << "place " << i;
        }
    }

    // Reversed by hand: the next unit sorts the list again, equal kinds in their reversed order.
    std::reverse(units.begin(), units.end());
    std::vector<Unit*> expected = units;
    Unit* last = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(last, nullptr);
    expected.push_back(last);
    std::stable_sort(expected.begin(), expected.end(), byKind);
    EXPECT_EQ(units, expected);
}

TEST_F(BuildTest, NewUnitFollowsTheOwnStanceOfItsKind) {
    Unit* first = side().BuildUnit(UnitType::ARCHER, false, nullptr, nullptr, 1);
    Unit* alone = side().BuildUnit(UnitType::ARCHER, false, nullptr, nullptr, 1);
    ASSERT_TRUE(first && alone);
    side().Garrison(1, {UnitType::ARCHER}, false);
    alone->isAlone = true;
    alone->stance = Team::Stance::ATTACK;
    Unit* next = side().BuildUnit(UnitType::ARCHER, false, nullptr, nullptr, 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->stance, Team::Stance::GARRISON);  // the alone one does not count
    EXPECT_FLOAT_EQ(next->lastPosition(), -38.0f);
    Unit* sword = side().BuildUnit(UnitType::ZAZEVOVARO, false, nullptr, nullptr, 1);
    EXPECT_EQ(sword->stance, Team::Stance::DEFEND);
}

TEST_F(BuildTest, GeneralComesBackWholeInsteadOfASecond) {
    Unit* general = side().BuildUnit(UnitType::DERAROV, true, nullptr, nullptr, 1);
    ASSERT_NE(general, nullptr);
    general->health = 1.0f;
    const int ids = Team::UnitId();
    EXPECT_EQ(side().BuildUnit(UnitType::DERAROV, true, nullptr, nullptr, 1), general);
    EXPECT_EQ(Team::UnitId(), ids);
    EXPECT_FLOAT_EQ(general->health, general->MaxHealth());
    EXPECT_EQ(side().units.size(), 1u);
    EXPECT_EQ(side().buildUnitNums.count(UnitType::DERAROV), 0u);  // generals are not counted
}

TEST_F(BuildTest, CastleArcherIsNotBuiltBySides) {
    const int ids = Team::UnitId();
    EXPECT_EQ(side().BuildUnit(UnitType::CASTLE_ARCHER, true, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(Team::UnitId(), ids);
    EXPECT_TRUE(side().units.empty());
    EXPECT_EQ(side().population, 0);
}

TEST_F(BuildTest, SpawnGroupAndOverrides) {
    Level::SpawnGroup group;
    group.doesAlwaysAttack = true;
    Level::UnitOverrides overrides;
    overrides.unit = UnitType::ZAZEVOVARO;
    overrides.isBoss = true;
    overrides.teamLosesIfThisOverrideTypeDies = true;
    overrides.attackSpeedModifier = 1.5f;
    overrides.scaleModifier = 1.25f;
    overrides.runOverrideModifier = 0.5f;
    Unit* u = side().BuildUnit(UnitType::ZAZEVOVARO, true, &group, &overrides, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->doesAlwaysAttack());
    EXPECT_TRUE(u->_isBoss);
    EXPECT_TRUE(u->shouldTeamLoseIfThisUnitDies);
    EXPECT_FLOAT_EQ(u->customAttackSpeedModifier, 1.5f);
    EXPECT_FLOAT_EQ(u->runOverrideModifier, 0.5f);
    // Always-attacking units keep out of the formation.
    for (const auto& [g, f] : side().formations1) EXPECT_TRUE(f->units.empty());
    // The next plain unit starts from the reset values.
    Unit* plain = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    EXPECT_FALSE(plain->_isBoss);
    EXPECT_FALSE(plain->doesAlwaysAttack());
    EXPECT_FLOAT_EQ(plain->customAttackSpeedModifier, 1.0f);
}

TEST_F(BuildTest, OfflineLevelOverridesOfTheKindApplyToEachNewUnit) {
    Level::UnitOverrides boss;
    boss.unit = UnitType::ZAZEVOVARO;
    boss.isBoss = true;
    boss.scaleModifier = 1.0f;
    boss.attackSpeedModifier = 0.0f;  // 0: keep the unit's own
    boss.runOverrideModifier = 0.0f;
    battle.friendlyVars.customUnits = {boss};
    Unit* u = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->_isBoss);
    EXPECT_FLOAT_EQ(u->customAttackSpeedModifier, 1.0f);
    EXPECT_FLOAT_EQ(u->runOverrideModifier, 1.0f);
    Unit* archer = side().BuildUnit(UnitType::ARCHER, true, nullptr, nullptr, 1);
    EXPECT_FALSE(archer->_isBoss);
    // The enemy side reads the level's enemy settings.
    Unit* enemyUnit = battle.enemy->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    EXPECT_FALSE(enemyUnit->_isBoss);
}

TEST_F(BuildTest, HeldCentreTowerSpawnsItsSidesUnitsAndKing) {
    auto& tower = battle.world.createObject("tower").addComponent<Tower>();
    tower.transform().setPosition({2.0f, -3.0f, 0.0f});
    side().tower = &tower;
    battle.enemy->tower = &tower;
    tower.captrueTeam = &side();
    tower.bar = 0;
    tower.useCreateUnitByTower = 100;  // every draw of 0..99 wins
    Unit* u = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(u, nullptr);
    EXPECT_FLOAT_EQ(u->Position().x, 2.0f);
    // Miners always come from the castle; so does everything while the tower is contested.
    Unit* miner = side().BuildUnit(UnitType::MINER, true, nullptr, nullptr, 1);
    EXPECT_LT(miner->Position().x, -36.0f);
    tower.bar = 600;
    Unit* later = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    EXPECT_LT(later->Position().x, -36.0f);
    // The other side never spawns at a tower it does not hold.
    tower.bar = 0;
    Unit* enemyUnit = battle.enemy->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    EXPECT_GT(enemyUnit->Position().x, 36.0f);

    // A king (the tower raises it without population) stands just below the tower and
    // outside the formation; taking it away leaves the population counts alone.
    const int military = side().militaryPopulation;
    Unit* king = side().BuildUnit(UnitType::KING, false, nullptr, nullptr, 1);
    ASSERT_NE(king, nullptr);
    EXPECT_FLOAT_EQ(king->Position().x, 2.0f);
    EXPECT_FLOAT_EQ(king->Position().y, -3.25f);
    EXPECT_EQ(side().militaryPopulation, military);
    for (const auto& [g, f] : side().formations) {
        EXPECT_EQ(std::find(f->units.begin(), f->units.end(), king), f->units.end());
    }
    const int population = side().population;
    side().RemoveUnit(king);
    EXPECT_EQ(side().population, population);
}

TEST_F(BuildTest, SkinLevelByDifficulty) {
    Level::UnitOverrides o;
    o.skinUpgradeLevel = 3;
    o.skinUpgradeLevelHard = -1;
    o.skinUpgradeLevelInsane = 5;
    EXPECT_EQ(Team::DetermineSkinLevel(nullptr), 1);
    EXPECT_EQ(Team::DetermineSkinLevel(&o), 3);
    CampaignData::difficulty(CampaignData::DIFFICULTY::HARD);
    EXPECT_EQ(Team::DetermineSkinLevel(&o), 1);
    CampaignData::difficulty(CampaignData::DIFFICULTY::INSANE);
    EXPECT_EQ(Team::DetermineSkinLevel(&o), 5);
}

TEST_F(BuildTest, RemovingAUnitGivesBackItsPopulationOnce) {
    Unit* a = side().BuildUnit(UnitType::ARCHER, true, nullptr, nullptr, 1);
    Unit* m = side().BuildUnit(UnitType::MINER, true, nullptr, nullptr, 1);
    ASSERT_TRUE(a && m);
    EXPECT_EQ(side().population, 3);
    EXPECT_EQ(side().militaryPopulation, 2);
    side().RemoveUnit(a);
    EXPECT_EQ(side().population, 1);
    EXPECT_EQ(side().militaryPopulation, 0);
    EXPECT_EQ(side().unitsLost, 1);
    EXPECT_EQ(side().units.size(), 1u);
    for (const auto& [g, f] : side().formations) {
        EXPECT_EQ(std::find(f->units.begin(), f->units.end(), a), f->units.end());
    }
    // A unit removed twice (a second death report) must not take its population again.
    side().RemoveUnit(a);
    EXPECT_EQ(side().population, 1);
    EXPECT_EQ(side().unitsLost, 1);
    side().RemoveUnit(m);
    EXPECT_EQ(side().population, 0);
    EXPECT_EQ(side().militaryPopulation, 0);
}

// The side's military count is of the units on the field, whichever way they came: queued
// (their team player paid the population when queueing), raised by a level or spell without
// population, or made with it. Taking each away brings the count back to 0, never below.
TEST_F(BuildTest, MilitaryPopulationFollowsTheUnitsOnTheFieldWhicheverWayTheyCame) {
    enum class Way { QUEUED, WITHOUT_POPULATION, WITH_POPULATION };
    struct Case {
        const char* name;
        UnitType kind;
        Way way;
        int military;
    };
    const Case cases[] = {
        {"queued sword", UnitType::ZAZEVOVARO, Way::QUEUED, 1},
        {"queued archer", UnitType::ARCHER, Way::QUEUED, 2},
        {"queued miner", UnitType::MINER, Way::QUEUED, 0},
        {"raised sword", UnitType::ZAZEVOVARO, Way::WITHOUT_POPULATION, 1},
        {"made giant", UnitType::GIANT, Way::WITH_POPULATION, 3},
    };
    side().gold = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* unit = nullptr;
        if (c.way == Way::QUEUED) {
            ASSERT_TRUE(side().QueueUnit(c.kind, false, 1));
            EXPECT_EQ(side().militaryPopulation, 0) << "not on the field while queued";
            side().buildQueue[0].timeRemaining = 0.0f;
            side().UpdateBuildQueues(1, nullptr);
            ASSERT_EQ(side().units.size(), 1u);
            unit = side().units[0];
        } else {
            unit = side().BuildUnit(c.kind, c.way == Way::WITH_POPULATION, nullptr, nullptr, 1);
            ASSERT_NE(unit, nullptr);
        }
        EXPECT_EQ(side().militaryPopulation, c.military);
        side().RemoveUnit(unit);
        EXPECT_EQ(side().militaryPopulation, 0);
        side().RemoveUnit(unit);  // a second report of the same death
        EXPECT_EQ(side().militaryPopulation, 0);
        ASSERT_TRUE(side().units.empty());
    }
}

TEST_F(BuildTest, FollowerLeavesItsGeneralsList) {
    Unit* general = side().BuildUnit(UnitType::DERAROV, true, nullptr, nullptr, 1);
    Unit* follower = side().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_TRUE(general && follower);
    general->generalLeadList = {follower};
    follower->leader = general;
    side().RemoveUnit(follower);
    EXPECT_TRUE(general->generalLeadList.empty());
    EXPECT_EQ(follower->leader, nullptr);
}

TEST_F(BuildTest, RiserRisesNextToTheForemostEnemyBehindItsDefendLine) {
    Team& enemy = *battle.enemy;
    // Enemy defend line: 38 - 16.5 = 21.5; seen from the friendly side "behind" is x < 21.5.
    Unit& near = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {15.0f, -3.5f, 0.0f});
    battle.SpawnEnemy(UnitType::ZAZEVOVARO, {5.0f, -3.5f, 0.0f});
    battle.SpawnEnemy(UnitType::ZAZEVOVARO, {25.0f, -3.5f, 0.0f});  // past the line
    battle.SpawnEnemy(UnitType::MINER, {20.0f, -3.5f, 0.0f});       // miners do not count
    (void)enemy;
    side().buildQueue = {{UnitType::ZOMBIE_RISER, 0.0f, 2.0f}};
    side().UpdateBuildQueues(1, nullptr);
    EXPECT_TRUE(side().buildQueue.empty());
    ASSERT_EQ(side().NumberOfUnitsOfType(UnitType::ZOMBIE_RISER, 1), 1);
    const float x = side().unitsTeam1.back()->Position().x;
    EXPECT_GE(x, near.Position().x - 4.0f);
    EXPECT_LE(x, near.Position().x + 3.0f);
}

}  // namespace
