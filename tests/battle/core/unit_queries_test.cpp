// A unit's queries: the area search (and its sorted index), recent damage, attack
// progress, running, cheering and the setters of level overrides.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/campaign_data.h"

using namespace ardenfall;

namespace {

// A figure whose animations last one second each (the leader call two).
constexpr const char* kFigure = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "root", "bone": "root"}],
  "animations": {
    "Attack": {"duration": 1}, "Attack2": {"duration": 1}, "Block-Attack": {"duration": 1},
    "Run": {"duration": 1}, "Zazevovaro-Leader": {"duration": 2}
  }
})";

// Puts the process-wide MatchManager on a match for the length of a scope. The end of the scope
// sets off-match and time 0 rather than the earlier values, so a scope nested in another would
// switch the outer one off too.
class MatchScope {
public:
    // frameTime counts in 1/4096 s, so 4096 puts the match clock at 1.0 s. The default leaves it
    // at 0, which suits tests that look only at the state and not at the age of something.
    explicit MatchScope(bool onMatch, std::int32_t frameTime = 0) {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = onMatch;
        mm.frameTime = frameTime;
    }
    ~MatchScope() {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = false;
        mm.frameTime = 0;
    }
};

// Each test gets its own world, two sides and a barricade holder, while MatchManager, CampaignData
// and the current Battle are shared by the whole process and are put back by hand in TearDown.
class UnitQueriesTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The holder goes with the fixture; the process's battle must not keep pointing at it.
        if (Battle::Current().barricades == &holder) Battle::Current().barricades = nullptr;
        // Match state and campaign difficulty outlive the fixture. Without these resets a test
        // that picks INSANE, for example, would change the multipliers and upgrade levels seen by
        // whichever test runs next.
        MatchManager::instance().isOnMatch = false;
        MatchManager::instance().frameTime = 0;
        CampaignData::Reset();
    }

    // Goes straight into the side's list, so the order of the calls is the list order, which is
    // what the area search answers in. With no side the unit stands in the world but in no list,
    // so a search of a side cannot find it.
    Unit& Make(const std::string& name, float x, float y, Team* side = nullptr) {
        auto& u = world.createObject(name).addComponent<Unit>();
        u.transform().setPosition({x, y, 0});
        u.team = side;
        if (side) side->units.push_back(&u);
        return u;
    }

    // The barricade is entered in the holder only. Searches see it once WithController has linked
    // that holder to a GameController, before or after this call, because the controller keeps a
    // pointer to the holder and not a copy.
    Barricade& MakeBarricade(const std::string& name, float x, float y) {
        auto& b = world.createObject(name).addComponent<Barricade>();
        b.transform().setPosition({x, y, 0});
        holder.barricades.push_back(&b);
        return b;
    }

    void WithController() {
        auto& gc = world.createObject("GameController").addComponent<GameController>();
        gc.barricades = &holder;
    }

    // The unit plays `animation` on track 0, `time` seconds in.
    void Playing(Unit& u, const std::string& animation, float time) {
        // The figure is made on the first call for a unit and reused afterwards, so a test can
        // call this again on the same unit to move to another animation or time.
        if (!u.skeletonAnimation) {
            auto data = platform::parseSkeletonJson(kFigure, "figure");
            // A failed ASSERT returns from this helper only, not from the test that called it. It
            // still has to stand before the dereference of data below.
            ASSERT_TRUE(data) << data.error();
            auto& figure = world.createObject("figure").addComponent<platform::SkeletonRenderer>();
            figure.gameObject().transform().setParent(&u.transform(), false);
            figure.setSkeletonData(*data);
            u.skeletonAnimation = &figure;
        }
        platform::TrackEntry* entry = u.skeletonAnimation->state().setAnimation(0, animation, false);
        ASSERT_NE(entry, nullptr);
        // The time is set directly and no update runs, so the queries see exactly this moment.
        // With one-second animations the time is also the fraction played; for the two-second
        // leader call 1.8 means 0.9.
        entry->setTrackTime(time);
    }

    // Names keep the order of the result and make a failed comparison readable. Every entry is
    // dereferenced, so a null in the list is not allowed here.
    static std::vector<std::string> Names(const std::vector<Unit*>& units) {
        std::vector<std::string> names;
        for (const Unit* u : units) names.push_back(u->name());
        return names;
    }

    // Members are destroyed in reverse order, so the world and its units outlast the holder and
    // the teams, which keep raw pointers to them. vars stands ahead of both teams because they are
    // given its address.
    engine::World world;
    Level::TeamVariables vars;
    Team friendly{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, nullptr, -1, nullptr, &vars, nullptr};
    Barricades holder;
};

// ---------------------------------------------------------------- area search

struct SearchCase {
    const char* label;
    // The sign picks the side that counts as front: 1 looks towards larger x, -1 towards smaller
    // x. It matters only when isOnlyInFront is set.
    float facing;
    // The limit is strict for units: at range 2 the unit c at exactly 2 is left out, and 2.01
    // takes it in. Barricades are reached from farther off, also strictly: at range 2, B1 at 3.9
    // is hit and B3 at 4.0 is not.
    float range;
    // The cap on units and barricades together. Zero and negative values give an empty answer.
    std::int32_t numCanHit;
    bool isOnlyInFront;
    bool hitBarricade;
    std::vector<std::string> expected;
};

// Every row is put to both the linear search and the sorted index over one fixed layout, so a new
// row needs one expected list that holds for both.
class FindTargetsTable : public UnitQueriesTest, public ::testing::WithParamInterface<SearchCase> {
protected:
    // The asker stands at (0, -3). The enemy side's list order is a, b, c, d, e, f; the
    // barricades B1 3.9 ahead, B2 3.5 behind, B3 exactly 4.0 ahead.
    void SetUp() override {
        WithController();
        asker = &Make("asker", 0, -3, &friendly);
        Make("a", 1, -3, &enemy);           // 1 ahead
        Make("b", -1.5f, -3, &enemy);       // 1.5 behind
        Make("c", 2, -3, &enemy);           // exactly 2 ahead: never below a range of 2
        Make("d", 0, -3, &enemy);           // same x: counts as ahead
        Unit& e = Make("e", 0.5f, -2.5f, &enemy);
        e.isFlyer = true;                   // the area search does not sort out flyers
        Make("f", 1.9f, -3.5f, &enemy);     // 1.96 away diagonally
        MakeBarricade("B1", 3.9f, -3);
        MakeBarricade("B2", -3.5f, -3);
        MakeBarricade("B3", 4.0f, -3);
        Make("mine", 0.2f, -3, &friendly);  // the asker's own side is not searched
    }
    Unit* asker = nullptr;
};

// The cap cuts by list order and not by distance. With three allowed at range 2 the answer is a,
// b, d, although e at about 0.71 is nearer than a at 1 and b at 1.5.
TEST_P(FindTargetsTable, CollectsInListOrderUnitsBeforeBarricades) {
    const SearchCase& c = GetParam();
    asker->directionFacing = c.facing;
    const auto found = asker->FindTargets({0, -3, 0}, c.range, c.numCanHit, &enemy, c.isOnlyInFront, c.hitBarricade);
    EXPECT_EQ(Names(found), c.expected) << c.label;

    // The sorted index answers the same for the same layout.
    Unit::TargetIndex index;
    // Find is given no side; it answers for the side of the last Build. Build therefore has to
    // come after the layout is complete and before the query.
    index.Build(&enemy);
    const auto indexed = index.Find(*asker, {0, -3, 0}, c.range, c.numCanHit, c.isOnlyInFront, c.hitBarricade);
    EXPECT_EQ(Names(indexed), c.expected) << c.label;
}

// The unit d at the asker's own x is in front only when facing 1: facing back yields b alone. In
// the row that allows five, the five units use up the cap, so B1 and B2 drop out although both are
// in reach.
INSTANTIATE_TEST_SUITE_P(
    Layout, FindTargetsTable,
    ::testing::Values(
        SearchCase{"all within 2", 1, 2, 10, false, false, {"a", "b", "d", "e", "f"}},
        SearchCase{"in front only", 1, 2, 10, true, false, {"a", "d", "e", "f"}},
        SearchCase{"facing back", -1, 2, 10, true, false, {"b"}},
        SearchCase{"first three", 1, 2, 3, false, false, {"a", "b", "d"}},
        SearchCase{"range 1 is below a", 1, 1, 10, false, false, {"d", "e"}},
        SearchCase{"range 2.01 reaches c", 1, 2.01f, 10, true, false, {"a", "c", "d", "e", "f"}},
        SearchCase{"barricades ahead", 1, 2, 10, true, true, {"a", "d", "e", "f", "B1"}},
        SearchCase{"barricades both sides", 1, 2, 10, false, true, {"a", "b", "d", "e", "f", "B1", "B2"}},
        SearchCase{"cut keeps units first", 1, 2, 5, false, true, {"a", "b", "d", "e", "f"}},
        SearchCase{"barricade behind only", -1, 2, 10, true, true, {"b", "B2"}},
        SearchCase{"none asked", 1, 2, 0, false, true, {}},
        SearchCase{"negative count", 1, 2, -1, false, false, {}},
        SearchCase{"zero range", 1, 0, 10, false, true, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique, so labels must still differ after the replacement: "range 2.01 reaches c"
        // becomes range_2_01_reaches_c.
        std::string n = info.param.label;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST_F(UnitQueriesTest, UnitListedTwiceIsCollectedOnceAndNoSideMeansBarricadesOnly) {
    WithController();
    Unit& asker = Make("asker", 0, 0);
    Unit& a = Make("a", 0.5f, 0, &enemy);
    // Makes the list a, a, b. The repeat must neither appear in the answer nor shift b, in the
    // linear search as well as in the index.
    enemy.units.push_back(&a);
    Make("b", -0.5f, 0, &enemy);
    MakeBarricade("B", 1, 0);
    EXPECT_EQ(Names(asker.FindTargets({0, 0, 0}, 1, 10, &enemy, false, false)), (std::vector<std::string>{"a", "b"}));
    Unit::TargetIndex index;
    index.Build(&enemy);
    EXPECT_EQ(Names(index.Find(asker, {0, 0, 0}, 1, 10, false, false)), (std::vector<std::string>{"a", "b"}));
    // A null side skips the units and still searches the barricades. B at distance 1 is found with
    // range 1, where a unit at that distance would be left out.
    EXPECT_EQ(Names(asker.FindTargets({0, 0, 0}, 1, 10, nullptr, false, true)), (std::vector<std::string>{"B"}));
}

// The barricade is in the holder and within reach, and hitBarricade is set, yet nothing is found
// because WithController was not called: the search gets to the holder through the controller.
TEST_F(UnitQueriesTest, BarricadesNeedABattleController) {
    Unit& asker = Make("asker", 0, 0);
    MakeBarricade("B", 1, 0);
    EXPECT_TRUE(asker.FindTargets({0, 0, 0}, 2, 10, &enemy, false, true).empty());
}

// Random searches (facing, place, range, count, front only, barricades) put to the sorted
// index and to the linear search, which must agree exactly: order and cut included.
struct RandomQueries {
    // The generator and distributions are references to the test's own, so layout and queries draw
    // from one sequence. The seed is fixed, which makes a failing query number reproducible with
    // the same standard library; adding or moving a draw changes everything after it.
    std::mt19937& rng;
    std::uniform_int_distribution<int>& xs;
    std::uniform_int_distribution<int>& ys;
    std::uniform_int_distribution<int>& counts;
    // ranges is read without a bounds check, so the largest value pick can give must be a valid
    // index of that array.
    std::uniform_int_distribution<int>& pick;  // also indexes the ranges
    const float* ranges;
    int asked = 0;
    int answered = 0;  // queries that found at least one target

    void ExpectIndexMatchesLinear(const Unit::TargetIndex& index, Unit& asker, Team& side, int count,
                                  const std::string& stage) {
        // One vector serves all queries, so the comparison also fails if Find leaves hits of an
        // earlier query in it.
        std::vector<Unit*> out;
        for (int q = 0; q < count; ++q) {
            asker.directionFacing = pick(rng) % 2 ? 1.0f : -1.0f;
            // Quarter units are exact in binary floating point, so the query point lies on the
            // same grid as the units first placed, and equal x and distances exactly on a range do
            // come up.
            const engine::Vec3 p{xs(rng) / 4.0f, ys(rng) / 4.0f, 0};
            const float range = ranges[pick(rng)];
            // The distributions start at -1, so caps of -1 and 0, which must give an empty answer,
            // are asked along with the ordinary ones.
            const std::int32_t n = counts(rng);
            const bool front = pick(rng) % 2;
            const bool barricades = pick(rng) == 0;
            index.Find(asker, p, range, n, front, barricades, out);
            // Compares pointers in order, so the same targets in another order fail too. The
            // ASSERT ends only this function; a caller that loops over rounds has to look for the
            // fatal failure itself.
            ASSERT_EQ(out, asker.FindTargets(p, range, n, &side, front, barricades)) << stage << ", query " << q;
            ++asked;
            answered += out.empty() ? 0 : 1;
        }
    }

    // Agreeing on empty answers proves little: a good share of the queries must find something.
    void ExpectManyAnswered(int percent) const {
        // Multiplying both sides keeps the check in whole numbers, with no rounding from a
        // division. For 3000 queries at 50 percent at least 1500 must have found a target.
        EXPECT_GE(answered * 100, asked * percent) << answered << " of " << asked << " queries found a target";
    }
};

// Random crowded layouts (many equal x, units at the edge of the range): the index gives
// exactly the linear search's answer, order and cut included.
TEST_F(UnitQueriesTest, SortedIndexMatchesTheLinearSearchOnRandomLayouts) {
    WithController();
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> xs(-40, 40), ys(-20, 0), counts(-1, 6), pick(0, 3);
    const float ranges[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.25f};
    for (int i = 0; i < 200; ++i) {
        // Quarter-unit grid so distances often land exactly on a range.
        Make("u" + std::to_string(i), xs(rng) / 4.0f, ys(rng) / 4.0f, &enemy);
    }
    for (int i = 0; i < 6; ++i) MakeBarricade("B" + std::to_string(i), xs(rng) / 4.0f, -2.5f);
    Unit& asker = Make("asker", 0, 0);
    Unit::TargetIndex index;
    RandomQueries queries{rng, xs, ys, counts, pick, ranges};
    // The same index object is built again at every stage, so later builds start from the order
    // left by the previous one. With a fresh index per stage the repair of an existing order would
    // go untested.
    auto compare = [&](const char* stage) {
        index.Build(&enemy);
        queries.ExpectIndexMatchesLinear(index, asker, enemy, 1000, stage);
    };
    compare("first build");
    // One step of movement: the same list, its order repaired in place.
    std::uniform_int_distribution<int> step(-2, 2);
    // Moves each unit by at most a quarter unit per axis, so the sorted order changes a little
    // while the list of units stays the same.
    for (Unit* u : enemy.units) {
        const engine::Vec3 p = u->Position();
        u->transform().setPosition({p.x + step(rng) / 8.0f, p.y + step(rng) / 8.0f, 0});
    }
    compare("after a step");
    // Units leave, one is listed twice: a full rebuild.
    enemy.units.erase(enemy.units.begin() + 10, enemy.units.begin() + 30);
    // The unit now stands at its old place and again at the end. Its first place decides where it
    // appears in the answer, and the second must not add it again or use up the cap.
    enemy.units.push_back(enemy.units[3]);
    // The null entry must be skipped by both searches. Placed at the front, it also shifts the
    // list position of every unit by one, so positions remembered from an earlier build no longer
    // fit.
    enemy.units.insert(enemy.units.begin(), nullptr);
    compare("after the list changed");
    queries.ExpectManyAnswered(50);
}

// Many steps in a row, the order repaired each time, with now and then a jump that
// reshuffles the side (mirrored, so repairing would cost too much); counts up to 20 and
// wide ranges so that long hit lists are cut too.
TEST_F(UnitQueriesTest, SortedIndexFollowsManyStepsAndJumps) {
    WithController();
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> xs(-60, 60), ys(-24, 0), counts(-1, 20), pick(0, 5), step(-3, 3);
    const float ranges[] = {0.25f, 1.0f, 1.5f, 2.0f, 4.0f, 9.0f};
    for (int i = 0; i < 150; ++i) Make("u" + std::to_string(i), xs(rng) / 4.0f, ys(rng) / 4.0f, &enemy);
    for (int i = 0; i < 4; ++i) MakeBarricade("B" + std::to_string(i), xs(rng) / 4.0f, -2.5f);
    Unit& asker = Make("asker", 0, 0);
    Unit::TargetIndex index;
    RandomQueries queries{rng, xs, ys, counts, pick, ranges};
    for (int round = 0; round < 30; ++round) {
        // Rounds 9, 19 and 29 mirror the side. Negating x turns the whole x order round, the
        // largest possible disorder for a list that was sorted.
        if (round % 10 == 9) {
            for (Unit* u : enemy.units) {
                const engine::Vec3 p = u->Position();
                u->transform().setPosition({-p.x, p.y, 0});
            }
        } else if (round > 0) {
            for (Unit* u : enemy.units) {
                const engine::Vec3 p = u->Position();
                // At most 3/16 of a unit per axis. Round 0 takes neither branch, so the first
                // build sees the layout as it was created.
                u->transform().setPosition({p.x + step(rng) / 16.0f, p.y + step(rng) / 16.0f, 0});
            }
        }
        index.Build(&enemy);
        queries.ExpectIndexMatchesLinear(index, asker, enemy, 300, "round " + std::to_string(round));
        // The ASSERT inside the helper returns only to this loop. Without this check the remaining
        // rounds would go on and bury the first mismatch under later ones.
        if (::testing::Test::HasFatalFailure()) return;
    }
    queries.ExpectManyAnswered(50);
}

// Positions and ranges at the ends of fixed point: saturated x, y far apart (beyond where
// squares stay small), ranges of thousands of units, NaN positions and a facing of
// neither sign.
TEST_F(UnitQueriesTest, SortedIndexMatchesAtTheEndsOfFixedPoint) {
    WithController();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fixed point has 4096 steps to the unit, and 524288 times 4096 is 2^31, one more than a
    // signed 32-bit number holds, while -524288 still fits. The values of ten million lie far
    // outside on both sides.
    const float coords[] = {0.0f, 0.5f, -0.5f, 3.0f, 262143.0f, 262144.5f, -262144.5f, 400000.0f, -400000.0f,
                            524287.0f, -524288.0f, 1e7f, -1e7f, nan};
    int i = 0;
    for (float x : coords) {
        // Every x is paired with every y, 14 by 14, giving 196 units. Many share an x, also after
        // saturation, so the answer's order has to come from the list and not from the
        // coordinates.
        for (float y : coords) Make("u" + std::to_string(i++), x, y, &enemy);
    }
    MakeBarricade("B", 262144.0f, 0.0f);
    Unit& asker = Make("asker", 0, 0);
    Unit::TargetIndex index;
    // One build is enough here because nothing moves afterwards; only the query point, range and
    // facing change.
    index.Build(&enemy);
    const float ranges[] = {0.0f, 1.0f, 3.5f, 262144.0f, 300000.0f, 524288.0f, 1e9f, -1.0f, nan};
    const float facings[] = {1.0f, -1.0f, 0.5f, nan};
    std::vector<Unit*> out;
    int asked = 0, answered = 0;
    for (float x : coords) {
        for (float y : coords) {
            for (float range : ranges) {
                for (float facing : facings) {
                    asker.directionFacing = facing;
                    for (bool front : {false, true}) {
                        const engine::Vec3 p{x, y, 0};
                        // A cap of 1000 is above the 197 possible targets, so it cuts nothing and
                        // any difference comes from the range, the front test or the order.
                        index.Find(asker, p, range, 1000, front, true, out);
                        ASSERT_EQ(out, asker.FindTargets(p, range, 1000, &enemy, front, true))
                            << "at " << x << ", " << y << " range " << range << " facing " << facing;
                        ++asked;
                        answered += out.empty() ? 0 : 1;
                    }
                }
            }
        }
    }
    // The loops ask 14112 queries, of which at least 5645 must find something. The share asked for
    // is lower than in the random tests because the ranges here include zero, a negative one and
    // NaN.
    EXPECT_GE(answered * 100, asked * 40) << answered << " of " << asked << " queries found a target";
}

// Barricades are looked up when Find is asked and not when the index is built, so even an index
// without a build behind it answers with them.
TEST_F(UnitQueriesTest, SortedIndexOfNoSideOrAnEmptySideFindsBarricadesOnly) {
    WithController();
    MakeBarricade("B", 1, 0);
    Unit& asker = Make("asker", 0, 0);
    Unit::TargetIndex index;
    const std::vector<std::string> onlyBarricade{"B"};
    EXPECT_EQ(Names(index.Find(asker, {0, 0, 0}, 1, 10, false, true)), onlyBarricade);  // never built
    index.Build(&enemy);
    EXPECT_EQ(Names(index.Find(asker, {0, 0, 0}, 1, 10, false, true)), onlyBarricade);
    Make("a", 0.5f, 0, &enemy);
    // The unit joined after the last build, so the index has to be built again before it can
    // report it.
    index.Build(&enemy);
    EXPECT_EQ(Names(index.Find(asker, {0, 0, 0}, 1, 10, false, true)), (std::vector<std::string>{"a", "B"}));
    // Building for no side has to drop the units of the former side: a is gone from the next
    // answer although it still stands in reach.
    index.Build(nullptr);
    EXPECT_EQ(Names(index.Find(asker, {0, 0, 0}, 1, 10, false, true)), onlyBarricade);
}

// ---------------------------------------------------------------- recent damage

struct DamageAgeCase {
    std::int32_t now;  // match time, 1/4096 s
    bool lastAttacker;
    bool beingDamaged;
};

// The two limits are checked from both sides, one step of 1/4096 s apart: 8191 against 8192 for
// two seconds, 20479 against 20480 for five.
class DamageAgeTable : public UnitQueriesTest, public ::testing::WithParamInterface<DamageAgeCase> {};

TEST_P(DamageAgeTable, LastAttackerUnderFiveSecondsBeingDamagedUnderTwo) {
    const DamageAgeCase& c = GetParam();
    Unit& u = Make("u", 0, 0);
    Unit& hitter = Make("hitter", 1, 0);
    u.lastInflictor = &hitter;
    u.lastDamagedTime = 1.0f;
    // The damage is dated 1.0 s, which is 4096 steps, so adding 4096 makes c.now the age of the
    // damage. An age of 8192 is exactly 2.0 s and no longer counts as being damaged.
    MatchScope match(true, 4096 + c.now);
    // lastInflictor stays set throughout; once the damage is five seconds old the query itself
    // answers null.
    EXPECT_EQ(u.LastAttacker(), c.lastAttacker ? &hitter : nullptr);
    EXPECT_EQ(u.IsBeingDamaged(), c.beingDamaged);
}

INSTANTIATE_TEST_SUITE_P(Ages, DamageAgeTable,
                         ::testing::Values(DamageAgeCase{0, true, true}, DamageAgeCase{8191, true, true},
                                           DamageAgeCase{8192, true, false},
                                           DamageAgeCase{20070, true, false},  // 4.9 s
                                           DamageAgeCase{20479, true, false},
                                           DamageAgeCase{20480, false, false}));  // 5.0 s

// ---------------------------------------------------------------- attack progress

struct AttackCase {
    const char* animation;
    float time;
    bool attacking;
    bool closeToFinishing;  // IsAttacking(true)
    bool cannotTurn;
    bool whileBlocking;
};

// No MatchScope here, so the queries read the figure's current animation and its time instead of
// the unit's timeline.
class OfflineAttackTable : public UnitQueriesTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(OfflineAttackTable, ReadsTheCurrentTrackZeroEntry) {
    const AttackCase& c = GetParam();
    Unit& u = Make("u", 0, 0);
    // Each list holds one name, so a row shows which list its animation was found in. "Run" is in
    // none of them and must not count as an attack at any of the queries.
    u.attackAnimations = {"Attack"};
    u.attackAnimationsSecondLine = {"Attack2"};
    u.attackWhileBlockingAnimations = {"Block-Attack"};
    Playing(u, c.animation, c.time);
    EXPECT_EQ(u.IsAttacking(false), c.attacking);
    EXPECT_EQ(u.IsAttacking(true), c.closeToFinishing);
    EXPECT_EQ(u.IsAtEndOfAttackAnimationAndSoCanNotChangeDirections(), c.cannotTurn);
    EXPECT_EQ(u.IsAttackingWhileBlocking(), c.whileBlocking);
    EXPECT_EQ(u.CanRun(), !c.attacking);
}

// 0.999 of 4096 is 4091.9, cut to 4091, where the attack is over; 0.9985 gives 4089 and still
// counts. The blocking query ignores the time: at 0.9995 it is still true although IsAttacking is
// already false.
INSTANTIATE_TEST_SUITE_P(
    Times, OfflineAttackTable,
    ::testing::Values(AttackCase{"Attack", 0.0f, true, true, false, false},
                      AttackCase{"Attack", 0.4f, true, true, false, false},     // the turn lock starts after 4/10
                      AttackCase{"Attack", 0.5f, true, true, true, false},
                      AttackCase{"Attack", 0.79f, true, true, true, false},
                      AttackCase{"Attack", 0.84f, true, true, false, false},
                      AttackCase{"Attack", 0.8f, true, true, false, false},     // and ends before 8/10
                      AttackCase{"Attack", 0.9f, true, false, false, false},    // past 85 %: close to finishing
                      AttackCase{"Attack", 0.9985f, true, false, false, false},
                      AttackCase{"Attack", 0.999f, false, false, false, false},  // 4091/4096 of the length
                      AttackCase{"Attack2", 0.5f, true, true, true, false},
                      AttackCase{"Block-Attack", 0.5f, true, true, true, true},
                      AttackCase{"Block-Attack", 0.9995f, false, false, false, true},
                      AttackCase{"Run", 0.5f, false, false, false, false}));

// In a match the state set on unitStatus decides. A unit without a status, or with one that has no
// state set yet, counts as not attacking and may run.
TEST_F(UnitQueriesTest, InAMatchTheTimelineDecidesAttacks) {
    MatchScope match(true);
    Unit& u = Make("u", 0, 0);
    EXPECT_FALSE(u.IsAttacking(false));  // no timeline
    EXPECT_TRUE(u.CanRun());
    u.unitStatus.reset(new UnitStatus(UnitType::ZAZEVOVARO, 1));
    EXPECT_TRUE(u.CanRun());  // no layer yet
    struct Row {
        UnitStatus::UnitState state;
        bool attacking, whileBlocking, canRun;
    };
    for (const Row& r : {Row{UnitStatus::ATTACK, true, false, false}, Row{UnitStatus::ATTACK_SECEND, true, false, false},
                         Row{UnitStatus::ATTACK_WHILEBLOCK, true, true, false}, Row{UnitStatus::RUN, false, false, true},
                         Row{UnitStatus::NONE, false, false, true}}) {
        // The name "x" is in no attack list, so the answers below can come only from the state.
        u.unitStatus->SetState(r.state, "x", 4096, 0);
        EXPECT_EQ(u.IsAttacking(true), r.attacking) << r.state;
        // With the match clock at 0 the turn lock already holds for every attack state, unlike the
        // offline query, which is still false at the start of the animation.
        EXPECT_EQ(u.IsAtEndOfAttackAnimationAndSoCanNotChangeDirections(), r.attacking) << r.state;
        EXPECT_EQ(u.IsAttackingWhileBlocking(), r.whileBlocking) << r.state;
        EXPECT_EQ(u.CanRun(), r.canRun) << r.state;
    }
}

// ---------------------------------------------------------------- running and the leader call

TEST_F(UnitQueriesTest, DeadGeneralMayRunUnlessCallingItsUnitsOthersMayNot) {
    // Health 0 alone stops an ordinary unit. The general below has the same health and may run, so
    // the exception hangs on isGeneral.
    Unit& soldier = Make("soldier", 0, 0);
    soldier.health = 0;
    EXPECT_FALSE(soldier.CanRun());

    Unit& general = Make("general", 0, 0);
    general.isGeneral = true;
    general.health = 0;
    EXPECT_TRUE(general.CanRun());
    Playing(general, "Zazevovaro-Leader", 1.8f);  // 0.9 of its length
    EXPECT_TRUE(general.IsInGeneralLeader());
    EXPECT_FALSE(general.CanRun());
    // 1.95 of 2 seconds is 0.975 of the length, which counts as finished, while 0.9 above did not.
    // The general may run again before the animation has fully ended.
    Playing(general, "Zazevovaro-Leader", 1.95f);
    EXPECT_FALSE(general.IsInGeneralLeader());
    EXPECT_TRUE(general.CanRun());

    general.isGeneral = false;  // only generals call
    Playing(general, "Zazevovaro-Leader", 0.5f);
    EXPECT_FALSE(general.IsInGeneralLeader());
}

TEST_F(UnitQueriesTest, InAMatchTheLeaderCallIsTheTimelinesLeaderState) {
    MatchScope match(true);
    Unit& general = Make("general", 0, 0);
    general.isGeneral = true;
    general.unitStatus.reset(new UnitStatus(UnitType::ZAZEVOVARO_GENERAL, 1));
    general.unitStatus->SetState(UnitStatus::LEADER, "Zazevovaro-Leader", 8192, 0);
    EXPECT_TRUE(general.IsInGeneralLeader());
    EXPECT_FALSE(general.CanRun());
    general.unitStatus->SetState(UnitStatus::STAND, "Stand", 4096, 0);
    EXPECT_FALSE(general.IsInGeneralLeader());
    general.health = 0;
    EXPECT_TRUE(general.CanRun());  // a dead general still walks off
    general.isGeneral = false;
    // The leader state no longer counts once isGeneral is off. Health is still 0 from above, and
    // without the general's exception the unit may not run either.
    general.unitStatus->SetState(UnitStatus::LEADER, "Zazevovaro-Leader", 8192, 0);
    EXPECT_FALSE(general.IsInGeneralLeader());
    EXPECT_FALSE(general.CanRun());
}

// The clock stands at 1.0 s, so a stun until 2.0 and stone until 3.0 both lie ahead. Each
// condition is cleared before the next is set, so each is shown to be enough by itself.
TEST_F(UnitQueriesTest, StunnedFrozenOrPetrifiedUnitsMayNotRun) {
    MatchScope match(true, 4096);
    Unit& u = Make("u", 0, 0);
    EXPECT_TRUE(u.CanRun());
    u.timeStunnedTill = 2.0f;
    EXPECT_FALSE(u.CanRun());
    u.timeStunnedTill = 0;
    u.hasBeenFrozen = true;
    EXPECT_FALSE(u.CanRun());
    u.hasBeenFrozen = false;
    u.isInStone = true;
    u.stoneEndTime = 3.0f;
    EXPECT_FALSE(u.CanRun());
}

TEST_F(UnitQueriesTest, CheeringByKind) {
    Unit& u = Make("u", 0, 0);
    for (UnitType t : {UnitType::GIANT, UnitType::GIANT_BOSS, UnitType::GIANT_LEADER, UnitType::ZOMBIE,
                       UnitType::ZOMBIE_RISER, UnitType::ZOMBIE_TANK, UnitType::ZOMBIE_THROWER, UnitType::ZOMBIE_TUL,
                       UnitType::LUSEMI, UnitType::ZOMBIE_LEADER, UnitType::ZOMBIE_TANK_LEADER,
                       UnitType::ZOMBIE_TUL_GIANT}) {
        u.type = t;
        EXPECT_FALSE(u.CanCheer()) << static_cast<int>(t);
    }
    // Being a zombie does not decide it: the runner and the crawler cheer, although ZOMBIE and
    // ZOMBIE_RISER do not.
    for (UnitType t : {UnitType::ZOMBIE_RUNNER, UnitType::ZOMBIE_RISER_CRAWLER, UnitType::ZAZEVOVARO}) {
        u.type = t;
        EXPECT_TRUE(u.CanCheer()) << static_cast<int>(t);
    }
    // The type is still ZAZEVOVARO, which could cheer a moment ago, so the empty list alone makes
    // the difference.
    u.cheeringAnimations.clear();
    EXPECT_FALSE(u.CanCheer());
}

// ---------------------------------------------------------------- size and override setters

TEST_F(UnitQueriesTest, ScaleChangesOnlyByMoreThanAWholeUnitAndKeepsTheFacing) {
    Unit& u = Make("u", 0, 0);
    // The negative x mirrors the figure. Setting a new size has to keep that sign, so 2.5 gives x
    // -2.5 and y 2.5.
    u.transform().setLocalScale({-1, 1, 1});
    u.SetScaleModifier(1.8f);  // within 1.0 of the current 1
    EXPECT_FLOAT_EQ(u.scaleModifier, 1.0f);
    EXPECT_FLOAT_EQ(u.transform().localScale().y, 1.0f);
    u.SetScaleModifier(2.5f);
    EXPECT_FLOAT_EQ(u.scaleModifier, 2.5f);
    EXPECT_FLOAT_EQ(u.transform().localScale().x, -2.5f);
    EXPECT_FLOAT_EQ(u.transform().localScale().y, 2.5f);
    u.SetScaleModifier(1.0f);
    EXPECT_FLOAT_EQ(u.transform().localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(u.transform().localScale().z, 1.0f);
    // The change from 1.0 to 0.0 is exactly one unit, not more, so the size stays as it was.
    u.SetScaleModifier(0.0f);
    EXPECT_FLOAT_EQ(u.scaleModifier, 1.0f);
    // Fixed-point sizes: 1/3 of a unit is cut to 1365/4096.
    u.SetScaleModifier(2.3333333f);
    // 2.3333333 times 4096 is 9557.33, cut to 9557, which is 2 * 4096 + 1365. The step from 1.0 is
    // above one unit, so the new size is taken.
    EXPECT_FLOAT_EQ(u.transform().localScale().y, 9557.0f / 4096.0f);
}

TEST_F(UnitQueriesTest, SpeedAndHealthSettersIgnoreZeroAndCutToFixedPoint) {
    Unit& u = Make("u", 0, 0);
    u.SetCustomAttackSpeedModifier(0);
    u.SethealthMutliplier(0);
    EXPECT_FLOAT_EQ(u.customAttackSpeedModifier, 1.0f);
    EXPECT_FLOAT_EQ(u.healthMutliplier, 1.0f);
    u.SetCustomAttackSpeedModifier(1.1f);
    u.SethealthMutliplier(-0.3f);
    // 1.1 times 4096 is 4505.6 and becomes 4505.
    EXPECT_FLOAT_EQ(u.customAttackSpeedModifier, 4505.0f / 4096.0f);
    // -0.3 times 4096 is -1228.8 and becomes -1228: the cut goes towards zero, where rounding down
    // would give -1229. Only zero is ignored, so a negative value is taken.
    EXPECT_FLOAT_EQ(u.healthMutliplier, -1228.0f / 4096.0f);
    u.SetIsBoss(true);
    EXPECT_TRUE(u._isBoss);
}

struct MultiplierCase {
    const char* label;
    CampaignData::DIFFICULTY difficulty;
    float baseDamage, baseHealth;
    bool withHard, withInsane;
    // Used for the hard and the insane record alike; withHard and withInsane say which of the two
    // the level carries.
    float hardDamage, hardHealth;
    float expectDamage, expectHealth;
};

// The fallback works for each value by itself: the difficulty's own record, then the base, then 1.
// On hard with damage 0 and health 6 over a base of 2 and 3, the result is 2 and 6.
class SetMultipliersTable : public UnitQueriesTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(SetMultipliersTable, ByDifficultyWithFallbacks) {
    const MultiplierCase& c = GetParam();
    CampaignData::difficulty(c.difficulty);
    // The overrides keep a pointer to this record, so it has to live until SetMultipliers has run.
    Level::MultiplierOverrides hard{c.hardDamage, c.hardHealth};
    Level::UnitOverrides o;
    o.damageMultiplier = c.baseDamage;
    o.healthMultiplier = c.baseHealth;
    if (c.withHard) o.hardOverrides = &hard;
    if (c.withInsane) o.insaneOverrides = &hard;
    Unit& u = Make("u", 0, 0);
    u.maxHealth = 100;
    // Starts far below the maximum, so the last check shows that SetMultipliers also refills
    // health to MaxHealth().
    u.health = 3;
    u.SetMultipliers(&o);
    EXPECT_FLOAT_EQ(u.damageMultiplier, c.expectDamage) << c.label;
    EXPECT_FLOAT_EQ(u.healthMutliplier, c.expectHealth) << c.label;
    EXPECT_FLOAT_EQ(u.health, u.MaxHealth()) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, SetMultipliersTable,
    ::testing::Values(
        MultiplierCase{"normal takes the base", CampaignData::DIFFICULTY::NORMAL, 2, 3, true, true, 5, 6, 2, 3},
        MultiplierCase{"hard takes its own", CampaignData::DIFFICULTY::HARD, 2, 3, true, false, 5, 6, 5, 6},
        MultiplierCase{"hard damage 0 falls back", CampaignData::DIFFICULTY::HARD, 2, 3, true, false, 0, 6, 2, 6},
        MultiplierCase{"hard without a record", CampaignData::DIFFICULTY::HARD, 2, 3, false, true, 5, 6, 2, 3},
        MultiplierCase{"insane takes its own", CampaignData::DIFFICULTY::INSANE, 2, 3, false, true, 5, 6, 5, 6},
        MultiplierCase{"all zero means 1", CampaignData::DIFFICULTY::HARD, 0, 0, true, false, 0, 0, 1, 1},
        MultiplierCase{"cut to 1/4096", CampaignData::DIFFICULTY::NORMAL, 1.1f, 0.5f, false, false, 0, 0,
                       4505.0f / 4096.0f, 0.5f}));

TEST_F(UnitQueriesTest, NoOverridesChangeNothing) {
    Unit& u = Make("u", 0, 0);
    u.damageMultiplier = 3;
    u.health = 7;
    // With no overrides even the refill is left out: health stays at 7.
    u.SetMultipliers(nullptr);
    EXPECT_FLOAT_EQ(u.damageMultiplier, 3);
    EXPECT_FLOAT_EQ(u.health, 7);
}

TEST_F(UnitQueriesTest, EnemyUpgradeLevelIsTheLevelsOrTheDifficultyPlusOne) {
    Unit& u = Make("u", 0, 0);
    // -1 stands for no level of its own, so the difficulty decides, and INSANE gives 3. Zero is a
    // real level and must not be taken for unset.
    u.skinLevelOverride = -1;
    CampaignData::difficulty(CampaignData::DIFFICULTY::INSANE);
    EXPECT_EQ(u.GetEnemyTeamUpgradeLevel(), 3);
    u.skinLevelOverride = 0;
    EXPECT_EQ(u.GetEnemyTeamUpgradeLevel(), 0);
}

TEST_F(UnitQueriesTest, CentreIsHalfTheHeightAboveTheFeet) {
    Unit& u = Make("u", 1.5f, -3.0f);
    u.height = 1.25f;
    const engine::Vec3 c = u.UnitCenter();
    EXPECT_FLOAT_EQ(c.x, 1.5f);
    EXPECT_FLOAT_EQ(c.y, -3.0f + 0.625f);
    // Half of one step is less than the smallest fixed-point value and becomes 0, so the centre
    // falls on the feet.
    u.height = 1.0f / 4096.0f;  // half a step is cut away
    EXPECT_FLOAT_EQ(u.UnitCenter().y, -3.0f);
}

}  // namespace
