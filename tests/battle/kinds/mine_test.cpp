// A gold mine: what a take leaves, how the pile follows the gold, and who gets a digging spot.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

// The miner AI as a mine sees it: the mine it works at.
class WorkingAi : public Ai, public MineWorker {
public:
    WorkingAi(Unit* u, Mine* m) : Ai(u), mine(m) {}
    Mine* CurrentMine() const override { return mine; }
    Mine* mine;
};

class MineTest : public ::testing::Test {
protected:
    // A started mine at x with the given gold and a pile of starting width 2.
    Mine& MakeMine(std::int32_t gold, float x = 0.0f) {
        engine::Object& o = world.createObject("mine");
        o.transform().setPosition({x, 0.0f, 0.0f});
        pile = &world.createObject("pile");
        pile->transform().setLocalScale({2.0f, 2.0f, 1.0f});
        Mine& m = o.addComponent<Mine>();
        m.goldToScale = pile;
        m.gold = gold;
        m.awake();
        m.start();
        return m;
    }
    Miner& MakeMiner(Mine* works, Team* side = nullptr) {
        Miner& u = world.createObject("miner").addComponent<Miner>();
        u.id = nextId++;
        u.team = side;
        u.ai = std::unique_ptr<Ai>(std::make_unique<WorkingAi>(&u, works));
        return u;
    }
    engine::World world;
    TeamVariables vars;
    engine::Object* pile = nullptr;
    std::int32_t nextId = 1;
};

struct ExtractCase {
    std::string name;
    std::int32_t left;        // gold in the mine before the take (of 100 at the start)
    bool active;              // whether the mine is still switched on
    std::int32_t asked;
    std::int32_t taken;
    std::int32_t leftAfter;
    bool activeAfter;
};

void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

class MineExtractTest : public MineTest, public ::testing::WithParamInterface<ExtractCase> {};

TEST_P(MineExtractTest, TakesAtMostWhatIsLeftAndSwitchesOffWhenEmpty) {
    const ExtractCase& c = GetParam();
    Mine& m = MakeMine(100);
    m.SetGold(c.left);
    m.ScaleGold();  // SetGold leaves the pile as it was
    m.gameObject().setActive(c.active);
    EXPECT_EQ(m.ExtractGold(c.asked), c.taken);
    EXPECT_EQ(m.gold, c.leftAfter);
    EXPECT_EQ(m.HasGold(), c.leftAfter > 0);
    EXPECT_EQ(m.gameObject().activeSelf(), c.activeAfter);
    // The pile shrinks in steps of 1/4096 of its starting width.
    EXPECT_NEAR(pile->transform().localScale().x, 2.0f * static_cast<float>(c.leftAfter) / 100.0f, 2.0f / 4096.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Takes, MineExtractTest,
    ::testing::Values(ExtractCase{"Full", 100, true, 25, 25, 75, true},
                      ExtractCase{"LessLeftThanAsked", 10, true, 25, 10, 0, false},
                      ExtractCase{"ExactlyTheRest", 25, true, 25, 25, 0, false},
                      ExtractCase{"SurplusGoesBack", 50, true, -20, -20, 70, true},
                      // An emptied mine takes no surplus: it would come back invisible with gold.
                      ExtractCase{"NoSurplusIntoAnEmptiedMine", 0, false, -20, 0, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(MineTest, PileAndGoalScaleFollowTheGoldOnTheGrid) {
    struct Case {
        std::int32_t start, left;
        float goal;
    };
    const Case cases[] = {{4000, 1000, 0.25f}, {2500, 2500, 1.0f}, {3, 1, 1365.0f / 4096.0f}, {0, 0, 0.0f}};
    for (const Case& c : cases) {
        Mine& m = MakeMine(c.start);
        if (c.left != c.start) m.ExtractGold(c.start - c.left);
        EXPECT_FLOAT_EQ(m.GoalScale(), c.goal) << c.start << " " << c.left;
        EXPECT_FLOAT_EQ(pile->transform().localScale().x, 2.0f * c.goal) << c.start << " " << c.left;
        EXPECT_FLOAT_EQ(pile->transform().localScale().z, 1.0f);
    }
}

TEST_F(MineTest, NoMinerIsAdmittedBeforeTheMineStarts) {
    Mine& m = world.createObject("mine").addComponent<Mine>();
    Miner& a = MakeMiner(&m);
    EXPECT_FALSE(m.HasSpaceForMiner(&a));
    EXPECT_FALSE(m.ReserveSpotForMiner(&a));
    m.start();
    EXPECT_TRUE(m.ReserveSpotForMiner(&a));
    EXPECT_FALSE(m.ReserveSpotForMiner(&a));  // already listed
    EXPECT_TRUE(m.HasSpaceForMiner(&a));
}

// Two miners fill the mine; the third gets a spot as soon as the first stops counting.
TEST_F(MineTest, ASpotFreesWhenItsMinerStopsWorkingTheMine) {
    struct Case {
        const char* how;
        void (*leave)(Miner& first, Mine& other);
    };
    const Case cases[] = {
        {"dies", [](Miner& u, Mine&) { u.health = 0.0f; }},
        {"switches mine", [](Miner& u, Mine& other) { static_cast<WorkingAi*>(u.ai.get())->mine = &other; }},
        {"loses its AI", [](Miner& u, Mine&) { u.ai.reset(); }},
        {"has a plain AI", [](Miner& u, Mine&) { u.ai = std::make_unique<Ai>(&u); }},
    };
    for (const Case& c : cases) {
        Mine& m = MakeMine(100);
        Mine& other = MakeMine(100, 10.0f);
        Miner& first = MakeMiner(&m);
        Miner& second = MakeMiner(&m);
        Miner& third = MakeMiner(&m);
        ASSERT_TRUE(m.ReserveSpotForMiner(&first));
        ASSERT_TRUE(m.ReserveSpotForMiner(&second));
        EXPECT_FALSE(m.HasSpaceForMiner(&third)) << c.how;
        EXPECT_FALSE(m.ReserveSpotForMiner(&third)) << c.how;
        c.leave(first, other);
        EXPECT_TRUE(m.ReserveSpotForMiner(&third)) << c.how;
        EXPECT_EQ(m.Miners(), (std::vector<Miner*>{&second, &third})) << c.how;
    }
}

TEST_F(MineTest, RelinquishingKeepsTheOthersInOrder) {
    Mine& m = MakeMine(100);
    Miner& a = MakeMiner(&m);
    Miner& b = MakeMiner(&m);
    m.ReserveSpotForMiner(&a);
    m.ReserveSpotForMiner(&b);
    m.RelinquishSpotForMiner(&a);
    EXPECT_EQ(m.Miners(), std::vector<Miner*>{&b});
    EXPECT_TRUE(m.ReserveSpotForMiner(&a));
    EXPECT_EQ(m.Miners(), (std::vector<Miner*>{&b, &a}));
}

// The first admitted miner digs on its own castle's side, any other (listed or not) on the far side.
TEST_F(MineTest, SpotsLieOneUnitBesideTheMineMirroredBySide) {
    struct Case {
        std::int32_t direction;
        float first, second, unlisted;
    };
    const Case cases[] = {{1, 4.0f, 6.0f, 6.0f}, {-1, 6.0f, 4.0f, 4.0f}};
    for (const Case& c : cases) {
        Team side(nullptr, nullptr, c.direction, nullptr, &vars, nullptr);
        Mine& m = MakeMine(100, 5.0f);
        Miner& a = MakeMiner(&m, &side);
        Miner& b = MakeMiner(&m, &side);
        Miner& outside = MakeMiner(&m, &side);
        m.ReserveSpotForMiner(&a);
        m.ReserveSpotForMiner(&b);
        EXPECT_FLOAT_EQ(m.GetMiningSpotForMiner(&a).x, c.first) << c.direction;
        EXPECT_FLOAT_EQ(m.GetMiningSpotForMiner(&b).x, c.second) << c.direction;
        EXPECT_FLOAT_EQ(m.GetMiningSpotForMiner(&outside).x, c.unlisted) << c.direction;
    }
}

}  // namespace
