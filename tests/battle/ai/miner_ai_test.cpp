// The miner AI on a headless battle: which mine it picks and reserves, when it is close enough
// to dig, the trip home with a full bag and back, and that a match step draws only from the
// match's own random source.
#include "battle/kinds/miner/miner_ai.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_handle.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

// Records the runs the AI orders, so the direction of a step can be read without physics.
class RecordingMiner : public Miner {
public:
    void Run(float x, float y, bool shouldFaceDirection) override {
        ++runs;
        lastRunX = x;
        lastRunY = y;
        Miner::Run(x, y, shouldFaceDirection);
    }
    int runs = 0;
    float lastRunX = 0.0f;
    float lastRunY = 0.0f;
};

class MinerAiTest : public ::testing::Test {
protected:
    explicit MinerAiTest(BattleMode mode = BattleMode::Offline) : battle(mode) { InstallBattleMines(&mines); }
    ~MinerAiTest() override { InstallBattleMines(nullptr); }

    Mine& MakeMine(float x, std::int32_t gold = 2500) {
        engine::Object& o = battle.world.createObject("mine");
        o.transform().setPosition({x, kGround, 0.0f});
        Mine& m = o.addComponent<Mine>();
        m.gold = gold;
        m.awake();
        m.start();
        mines.push_back(&m);
        return m;
    }
    // A friendly miner driven by the miner AI.
    std::pair<RecordingMiner*, MinerAi*> MakeMiner(float x) {
        auto& u = battle.world.createObject("miner").addComponent<RecordingMiner>();
        Team& side = *battle.friendly;
        u.team = &side;
        u.teamPlayerId = 1;
        u.id = Team::UnitId()++;
        u.stance = side.stance;
        u.Position({x, kGround, 0.0f});
        side.units.push_back(&u);
        side.unitsTeam1.push_back(&u);
        auto* ai = new MinerAi(&u);
        u.ai = std::unique_ptr<Ai>(ai);
        return {&u, ai};
    }

    UnitBattle battle;
    std::vector<Mine*> mines;
};

// --- the mine choice: nearest with gold and a free spot; a later one wins unless 1.2 times as far ---

struct ChoiceCase {
    std::string name;
    std::vector<float> distances;  // mines ahead of the miner, in list order
    int emptyMine;                 // index of a mine without gold, or -1
    int fullMine;                  // index of a mine whose spots are taken, or -1
    int chosen;                    // the mine picked and reserved, or -1 for none
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class MineChoice : public MinerAiTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MineChoice, PicksAndReserves) {
    const ChoiceCase& c = GetParam();
    for (std::size_t i = 0; i < c.distances.size(); ++i)
        MakeMine(c.distances[i], static_cast<int>(i) == c.emptyMine ? 0 : 2500);
    if (c.fullMine >= 0) {
        // Two other miners working it take both spots.
        for (int k = 0; k < Mine::MAX_MINERS_PER_MINE; ++k) {
            auto [other, otherAi] = MakeMiner(-20.0f - static_cast<float>(k));
            otherAi->currentMine = mines[static_cast<std::size_t>(c.fullMine)];
            ASSERT_TRUE(otherAi->currentMine->ReserveSpotForMiner(other));
        }
    }
    auto [miner, ai] = MakeMiner(0.0f);
    ai->UpdateMineTarget();
    Mine* expected = c.chosen >= 0 ? mines[static_cast<std::size_t>(c.chosen)] : nullptr;
    EXPECT_EQ(ai->currentMine, expected);
    for (std::size_t i = 0; i < mines.size(); ++i)
        EXPECT_EQ(mines[i]->MinerAlreadyHasSpot(miner), mines[i] == expected) << "mine " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Factor, MineChoice,
    ::testing::Values(ChoiceCase{"LaterMineLessThanFactorFartherWins", {10.0f, 11.5f}, -1, -1, 1},
                      ChoiceCase{"LaterMineAtFactorLoses", {10.0f, 12.0f}, -1, -1, 0},
                      ChoiceCase{"LaterMineBeyondFactorLoses", {10.0f, 12.5f}, -1, -1, 0},
                      ChoiceCase{"NearerLaterMineWins", {10.0f, 4.0f}, -1, -1, 1},
                      ChoiceCase{"MineWithoutGoldSkipped", {4.0f, 10.0f}, 0, -1, 1},
                      ChoiceCase{"MineWithoutFreeSpotSkipped", {4.0f, 10.0f}, -1, 0, 1},
                      ChoiceCase{"NoMineWithGold", {4.0f}, 0, -1, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(MinerAiTest, EmptiedMineIsDroppedAndNextReservedInTheSameStep) {
    Mine& first = MakeMine(4.0f);
    Mine& second = MakeMine(10.0f);
    auto [miner, ai] = MakeMiner(0.0f);
    ai->UpdateMineTarget();
    ASSERT_EQ(ai->currentMine, &first);
    first.SetGold(0);
    ai->UpdateMineTarget();
    EXPECT_EQ(ai->currentMine, &second);
    EXPECT_TRUE(second.MinerAlreadyHasSpot(miner));
}

// Empties its mine when first asked whether it is being reaped (inside the step's first look).
class DrainingMiner : public RecordingMiner {
public:
    bool GetIsBeingReaped() const override {
        if (drain) std::exchange(drain, nullptr)->SetGold(0);
        return false;
    }
    void Attack() override { ++attacks; }
    mutable ardenfall::Mine* drain = nullptr;
    int attacks = 0;
};

// The mine runs out between the step's two looks: the second look drops it and the step
// ends there, with no turn to fighting the enemy beside it (that waits for the next step).
TEST_F(MinerAiTest, AMineDroppedByTheSecondLookEndsTheStep) {
    Mine& mine = MakeMine(5.0f);
    auto& miner = battle.world.createObject("miner").addComponent<DrainingMiner>();
    miner.team = battle.friendly.get();
    miner.teamPlayerId = 1;
    miner.id = Team::UnitId()++;
    miner.Position({1.0f, kGround, 0.0f});
    battle.friendly->units.push_back(&miner);
    battle.friendly->unitsTeam1.push_back(&miner);
    auto* ai = new MinerAi(&miner);
    miner.ai = std::unique_ptr<Ai>(ai);
    Unit& foe = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.3f, kGround, 0.0f});
    foe.IsAiDisabled(true);
    ai->UpdateMineTarget();
    ASSERT_EQ(ai->currentMine, &mine);

    miner.drain = &mine;
    ai->Update();
    EXPECT_EQ(miner.drain, nullptr) << "the mine ran out within the step";
    EXPECT_EQ(ai->currentMine, nullptr);
    EXPECT_EQ(miner.runs, 0);
    EXPECT_EQ(miner.attacks, 0);
    EXPECT_EQ(ai->target, nullptr) << "no target was even looked for";

    // The next step, without a mine, turns to the enemy.
    ai->Update();
    EXPECT_EQ(ai->target, &foe);
}

// An enemy barricade standing between the miner and a mine takes that mine out of the choice.
TEST_F(MinerAiTest, BarricadeInTheWaySkipsTheMine) {
    Mine& ahead = MakeMine(4.0f);
    Mine& behind = MakeMine(-6.0f);
    struct Case {
        const char* name;
        std::vector<float> barricadeXs;
        bool crossing;
        Mine* chosen;
    };
    const std::vector<Case> cases = {{"NoBarricade", {}, false, &ahead},
                                     {"BetweenMinerAndMine", {2.0f}, false, &behind},
                                     {"BeyondTheMine", {5.0f}, false, &ahead},
                                     {"SideMayCross", {2.0f}, true, &ahead}};
    for (const Case& c : cases) {
        Barricades holder;
        for (float x : c.barricadeXs) {
            Barricade& b = battle.world.createObject("barricade").addComponent<Barricade>();
            b.transform().setPosition({x, kGround, 0.0f});
            holder.barricades.push_back(&b);
        }
        Barricades* saved = battle.battle().barricades;
        battle.battle().barricades = &holder;
        battle.friendly->LastCrossBarricadesTime = c.crossing ? 0 : -(1 << 20);
        battle.friendly->CrossBarricadesTime = c.crossing ? (1 << 20) : 0;
        auto [miner, ai] = MakeMiner(0.0f);
        ai->UpdateMineTarget();
        EXPECT_EQ(ai->currentMine, c.chosen) << c.name;
        // Free the spot for the next case's miner.
        if (ai->currentMine) ai->currentMine->RelinquishSpotForMiner(miner);
        battle.battle().barricades = saved;
    }
}

// --- the spot: within 408/4096 of it the miner digs, farther it walks ---

struct ReachCase {
    std::string name;
    int offset;  // 1/4096 units short of the spot
    bool digs;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class SpotReach : public MinerAiTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(SpotReach, DigsOnlyCloseEnough) {
    const ReachCase& c = GetParam();
    Mine& mine = MakeMine(5.0f);
    auto [miner, ai] = MakeMiner(0.0f);
    ai->UpdateMineTarget();
    ASSERT_EQ(ai->currentMine, &mine);
    const engine::Vec3 spot = mine.GetMiningSpotForMiner(miner);
    miner->Position({spot.x - static_cast<float>(c.offset) / 4096.0f, spot.y, 0.0f});
    ai->Update();
    EXPECT_EQ(miner->targetMine, c.digs ? &mine : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Edge, SpotReach,
                         ::testing::Values(ReachCase{"AtReach", 408, true}, ReachCase{"JustBeyond", 409, false},
                                           ReachCase{"OnTheSpot", 0, true}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

// --- the cycle: full bag home, keeps going until empty, then back to the mine ---

TEST_F(MinerAiTest, FullBagGoesHomeUntilEmptyThenMinesAgain) {
    Mine& mine = MakeMine(5.0f);
    auto [miner, ai] = MakeMiner(0.0f);
    ai->UpdateMineTarget();
    const engine::Vec3 spot = mine.GetMiningSpotForMiner(miner);
    miner->Position({spot.x, spot.y, 0.0f});

    miner->goldInBag = miner->BagSizeIncludingMinerHustle();
    ai->Update();
    EXPECT_TRUE(ai->_isReturningToBaseWithGold);
    EXPECT_EQ(miner->targetMine, nullptr) << "a full miner must not dig";
    EXPECT_FLOAT_EQ(miner->lastRunX, -static_cast<float>(miner->RunPower()) / 4096.0f)
        << "full speed home, behind a left-side miner";
    EXPECT_EQ(miner->lastRunY, 0.0f);

    // No longer full but still carrying: keeps running home, even standing on its spot.
    miner->goldInBag = 10;
    ai->Update();
    EXPECT_TRUE(ai->_isReturningToBaseWithGold);
    EXPECT_EQ(miner->targetMine, nullptr);

    // The kind dropped the gold off at the wall: the last run home clears the trip ...
    miner->goldInBag = 0;
    ai->Update();
    EXPECT_FALSE(ai->_isReturningToBaseWithGold);
    EXPECT_EQ(miner->targetMine, nullptr);
    // ... and the next step digs at the mine again.
    miner->Position({spot.x, spot.y, 0.0f});
    ai->Update();
    EXPECT_EQ(miner->targetMine, &mine);
}

TEST_F(MinerAiTest, GarrisonedSideStopsMining) {
    Mine& mine = MakeMine(5.0f);
    auto [miner, ai] = MakeMiner(0.0f);
    ai->UpdateMineTarget();
    const engine::Vec3 spot = mine.GetMiningSpotForMiner(miner);
    miner->Position({spot.x, spot.y, 0.0f});
    battle.friendly->stance = Team::Stance::GARRISON;
    ai->Update();
    EXPECT_EQ(miner->targetMine, nullptr);
}

// --- falling back: a garrisoned miner retreats unless an enemy miner just hit it ---

TEST_F(MinerAiTest, GarrisonedMinerFightsBackOnlyAgainstAMiner) {
    auto [miner, ai] = MakeMiner(0.0f);
    miner->stance = Team::Stance::GARRISON;
    Miner& enemyMiner = battle.world.createObject("enemyMiner").addComponent<Miner>();
    enemyMiner.team = battle.enemy.get();
    Unit& swordsman = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
    struct Case {
        const char* name;
        Unit* attacker;
        bool runsAway;
    };
    for (const Case& c : {Case{"NotHit", nullptr, true}, Case{"HitByMiner", &enemyMiner, false},
                          Case{"HitBySwordsman", &swordsman, true}}) {
        miner->lastInflictor = c.attacker;
        miner->lastDamagedTime = MatchHandle::time();
        EXPECT_EQ(ai->NeedsToRunAway(), c.runsAway) << c.name;
    }
}

// --- in a match the step draws only from the match random source ---

class MinerAiMatch : public MinerAiTest {
protected:
    MinerAiMatch() : MinerAiTest(BattleMode::Match) {}
};

TEST_F(MinerAiMatch, DrawsOnlyFromTheMatchSource) {
    MakeMine(4.0f);
    MakeMine(9.0f);
    battle.SpawnEnemy(UnitType::ZAZEVOVARO, {3.0f, kGround, 0.0f});
    const engine::Random::State engineState = battle.world.random().state();
    int matchDraws = MatchHandle::RandomTimes();
    auto [miner, ai] = MakeMiner(0.0f);
    // The base's construction offsets come from the match source.
    EXPECT_EQ(MatchHandle::RandomTimes(), matchDraws + 3);
    matchDraws = MatchHandle::RandomTimes();
    for (int f = 0; f < 6; ++f) {
        battle.battle().frameid = f;
        if (f == 2) miner->goldInBag = miner->BagSizeIncludingMinerHustle();
        if (f == 4) {
            miner->goldInBag = 0;
            battle.friendly->stance = Team::Stance::GARRISON;
        }
        ai->Update();
    }
    EXPECT_EQ(MatchHandle::RandomTimes(), matchDraws);
    EXPECT_EQ(battle.world.random().state(), engineState) << "a match step drew from the engine";
    EXPECT_NE(ai->currentMine, nullptr);
}

// --- the whole cycle of the game's miner, offline and in a match ---

class TemplateMinerCycle : public ::testing::TestWithParam<BattleMode> {};

// The miner made from its template works under the miner AI at its spot: each swing's hit puts
// 25 in the bag (in a match the recorded swing's event, offline the figure's), the first 1.22 s
// into the swing, four fill it, and the full bag comes home into the purse.
TEST_P(TemplateMinerCycle, DigsFourSwingsAndDropsTheBagAtTheWall) {
    UnitBattle battle(GetParam());
    std::vector<Mine*> mines;
    InstallBattleMines(&mines);
    battle.friendly->stance = Team::Stance::DEFEND;
    engine::Object& o = battle.world.createObject("mine");
    o.transform().setPosition({-27.0f, kGround, 0.0f});
    Mine& mine = o.addComponent<Mine>();
    mine.awake();
    mine.start();
    mines.push_back(&mine);

    auto* miner = dynamic_cast<Miner*>(&battle.SpawnFriendly(UnitType::MINER, {-28.0f, kGround, 0.0f}));
    ASSERT_NE(miner, nullptr) << "the template makes a Miner";
    auto* ai = dynamic_cast<MinerAi*>(miner->ai.get());
    ASSERT_NE(ai, nullptr) << "a miner initialises with the miner AI";
    ASSERT_FALSE(miner->mineAnimations.empty());
    EXPECT_GT(miner->userControlledMiningMultiplier, 0.0f) << "a steered miner must still swing";
    battle.friendly->gold = 0;

    const bool match = GetParam() == BattleMode::Match;
    std::vector<std::int32_t> bagSeen{0};
    float start = -1.0f, firstGoldAt = -1.0f;
    for (int t = 0; t < 200 && !ai->_isReturningToBaseWithGold; ++t) {
        ai->Update();
        if (start < 0.0f && miner->IsMining()) {
            start = MatchHandle::time();
            // A swing holds the miner at the mine, unless its side garrisons.
            EXPECT_FALSE(miner->CanRun());
            battle.friendly->stance = Team::Stance::GARRISON;
            EXPECT_TRUE(miner->CanRun());
            battle.friendly->stance = Team::Stance::DEFEND;
        }
        // A twentieth of a second of battle.
        if (match) battle.LogicFrames(1);
        else battle.Frames(3);
        if (bagSeen.back() != miner->goldInBag) bagSeen.push_back(miner->goldInBag);
        if (firstGoldAt < 0.0f && miner->goldInBag > 0) firstGoldAt = MatchHandle::time();
    }
    EXPECT_EQ(bagSeen, (std::vector<std::int32_t>{0, 25, 50, 75, 100}));
    EXPECT_EQ(mine.gold, 2500 - 100);
    ASSERT_GE(start, 0.0f) << "the miner never swung";
    EXPECT_NEAR(firstGoldAt - start, 1.22f, 0.11f);

    // Home at its wall, the bag goes into the purse.
    ai->Update();
    EXPECT_TRUE(ai->_isReturningToBaseWithGold);
    miner->Position({battle.friendly->wall->transform().position().x + 0.5f, kGround, 0.0f});
    ASSERT_TRUE(miner->CanDropOffGold());
    miner->DropOffGold();
    EXPECT_EQ(battle.friendly->gold, 100);
    EXPECT_EQ(miner->goldInBag, 0);
    InstallBattleMines(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, TemplateMinerCycle, ::testing::ValuesIn(kBothModes),
                         BothModesName);

}  // namespace
