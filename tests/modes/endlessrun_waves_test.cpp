// The night's wave: its rating, its kinds by night (the script of the first fourteen nights
// and the random mixes after), the rating's split over the wave table, the spread over the
// first half of the night and the undead's growth per night.
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modes/endless/endless_waves.h"

using namespace ardenfall;
using enum UnitType;
using Kinds = std::vector<UnitType>;

namespace {

// A seeded source: the same seed gives the same nights.
class SeededDraws final : public EndlessWaves::Draws {
public:
    explicit SeededDraws(unsigned seed) : rng_(seed) {}
    float Range(float min, float max) override {
        ++draws;
        return min + (max - min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
    }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        ++draws;
        // The upper end is left out, so Range(0, 3) gives 0, 1 or 2. An empty or reversed range
        // returns min before the distribution is made, because that requires its lower bound not
        // to exceed its upper one.
        return max <= min ? min : std::uniform_int_distribution<std::int32_t>(min, max - 1)(rng_);
    }
    int draws = 0;

private:
    std::mt19937 rng_;
};

// Always the same value: draws at the ends of their ranges.
class FixedDraws final : public EndlessWaves::Draws {
public:
    explicit FixedDraws(float at) : at_(at) {}
    float Range(float min, float max) override { return min + (max - min) * at_; }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        // For whole numbers the top is max - 1: Range(0, 10) gives 5 at a share of 0.5 and 9 at
        // 0.999. The clamp holds that even for a share of 1.
        return max <= min ? min : std::min(max - 1, min + static_cast<std::int32_t>((max - min) * at_));
    }

private:
    float at_;
};

// The template's table.
std::vector<EndlessWaves::WaveUnit> Table() {
    // The number after the kind is its value, the rating one of them costs: 60 spent on ZOMBIE at
    // 5 buys 12. ZOMBIE_TUL and ZOMBIE_LEADER have no row; BuildWave adds them apart from the
    // table.
    return {{ZOMBIE, 5, 0, 60},      {ZOMBIE_RISER, 8, 1, 30},  {ZOMBIE_THROWER, 10, 1, 25},
            {ZOMBIE_RISER_CRAWLER, 7, 2, 30}, {ZOMBIE_RUNNER, 6, 4, 40}, {ZOMBIE_TANK, 25, 6, 10}};
}

std::set<UnitType> Set(const Kinds& k) { return {k.begin(), k.end()}; }

std::string Names(const Kinds& wave) {
    std::map<UnitType, int> counts;
    for (UnitType k : wave) ++counts[k];
    std::string out;
    for (const auto& [k, n] : counts) out += std::string(to_string(k)) + "×" + std::to_string(n) + " ";
    return out;
}

// One run of nights 0..last with one source, as the level builds them night after night.
std::vector<Kinds> PlayNights(unsigned seed, int last, std::vector<int>* ratings = nullptr) {
    // One source and one EndlessWaves serve the whole run, so draws and kinds already seen carry
    // over from night to night. A draw added or removed in one night shifts the nights after it.
    SeededDraws draws(seed);
    EndlessWaves waves(draws);
    waves.waveUnits = Table();
    std::vector<Kinds> nights;
    for (int day = 0; day <= last; ++day) {
        const std::int32_t rating = waves.GetWaveRating(day);
        if (ratings) ratings->push_back(rating);
        nights.push_back(waves.StandardWave(rating, day));
    }
    return nights;
}

TEST(EndlessWaveRules, NightsFromAFixedSeedFollowTheScriptAndRepeat) {
    std::vector<int> ratings;
    const std::vector<Kinds> nights = PlayNights(20261231, 20, &ratings);
    EXPECT_EQ(nights, PlayNights(20261231, 20)) << "the same seed builds the same nights";

    const std::set<UnitType> eight(EndlessWaves::EightKindPool().begin(), EndlessWaves::EightKindPool().end());
    // The kinds each night may bring (besides thrown-in zombies).
    struct Night {
        int day;
        std::set<UnitType> allowed;
    };
    const std::set<UnitType> six(EndlessWaves::SixKindPool().begin(), EndlessWaves::SixKindPool().end());
    // Each set is an upper bound: a kind outside it fails, but a night need not bring all of its
    // kinds. Days count from 0.
    std::vector<Night> script = {
        {0, {ZOMBIE}},
        {1, {ZOMBIE, ZOMBIE_RISER, ZOMBIE_THROWER}},
        {2, {ZOMBIE, ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER}},
        {3, {ZOMBIE, ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER}},
        {4, {ZOMBIE, ZOMBIE_RUNNER, ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER}},
        {5, {ZOMBIE, ZOMBIE_RUNNER, ZOMBIE_RISER, ZOMBIE_RISER_CRAWLER, ZOMBIE_THROWER}},
    };
    for (int d = 6; d <= 8; ++d) script.push_back({d, six});
    for (int d = 9; d <= 10; ++d) {
        auto s = six;
        s.insert(ZOMBIE_TUL);
        script.push_back({d, s});
    }
    for (int d = 11; d <= 19; ++d) {
        auto s = eight;
        s.insert(ZOMBIE_TUL);
        script.push_back({d, s});
    }
    {
        auto s = eight;
        s.insert({ZOMBIE_TUL, ZOMBIE_TUL_GIANT});
        script.push_back({20, s});
    }
    std::printf("night | rating | wave\n");
    for (const Night& n : script) {
        const Kinds& wave = nights[static_cast<std::size_t>(n.day)];
        std::printf("%5d | %6d | %s\n", n.day, ratings[static_cast<std::size_t>(n.day)], Names(wave).c_str());
        // An empty wave would pass the loop below without testing anything.
        EXPECT_FALSE(wave.empty()) << "night " << n.day;
        for (UnitType k : wave) EXPECT_TRUE(n.allowed.count(k)) << "night " << n.day << " brought " << to_string(k);
    }
    // Index 9 is the tenth night. Being allowed is not enough here: at least one must come.
    EXPECT_TRUE(std::count(nights[9].begin(), nights[9].end(), ZOMBIE_TUL) >= 1) << "night 10 always has a Tul";
}

TEST(EndlessWaveRules, RatingsStayInTheirBandsAndReach250FromNight15) {
    struct Case {
        int day, min, max;
    };
    // Low end, middle and almost the top of the draws, to reach towards the edges of the bands
    // without a random search. From day 15 the two limits are equal, so the rating must be 250
    // whatever is drawn.
    for (float at : {0.0f, 0.5f, 0.999f}) {
        FixedDraws draws(at);
        EndlessWaves waves(draws);
        for (const Case& c : {Case{0, 50, 80}, Case{1, 65, 95}, Case{2, 103, 126}, Case{15, 250, 250},
                              Case{40, 250, 250}}) {
            const int r = waves.GetWaveRating(c.day);
            EXPECT_GE(r, c.min) << c.day << " at " << at;
            EXPECT_LE(r, c.max) << c.day << " at " << at;
        }
    }
}

TEST(EndlessWaveRules, NightOneBringsAnUnseenKindUnlessAllWereSeen) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SeededDraws draws(seed);
        EndlessWaves waves(draws);
        // One of the three kinds is seen, so the pick must come from the other two. Forty seeds
        // make it very unlikely that a pick ignoring the seen list would pass by luck.
        waves.seen = {ZOMBIE};
        const Kinds k = waves.PickUnseen(EndlessWaves::ThreeKindPool());
        ASSERT_EQ(k.size(), 1u);
        EXPECT_NE(k[0], ZOMBIE) << seed;
        // With nothing unseen left it still returns one kind, so the night is not left without
        // one.
        waves.seen = EndlessWaves::ThreeKindPool();
        EXPECT_EQ(waves.PickUnseen(EndlessWaves::ThreeKindPool()).size(), 1u);
    }
}

TEST(EndlessWaveRules, PickNNeverRepeatsAKindAndStopsWhenThePoolRunsOut) {
    struct Case {
        Kinds pool;
        int n;
        std::size_t size;
    };
    // Asking for 3 of a pair gives just 2, for 8 of eight the whole pool, and for 2 of an empty
    // pool an empty list.
    for (const Case& c : {Case{EndlessWaves::FiveKindPool(), 3, 3}, Case{EndlessWaves::LeaderPair(), 3, 2},
                          Case{EndlessWaves::EightKindPool(), 8, 8}, Case{{}, 2, 0}}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SeededDraws draws(seed);
            EndlessWaves waves(draws);
            const Kinds picked = waves.PickN(c.pool, c.n);
            EXPECT_EQ(picked.size(), c.size);
            EXPECT_EQ(Set(picked).size(), picked.size()) << "no kind twice";
        }
    }
}

TEST(EndlessWaveRules, TheRatingIsSpentOnTheTableAndThrownInZombiesFollow) {
    struct Case {
        const char* name;
        int rating;
        Kinds kinds;
        bool throwIn;
        std::vector<EndlessWaves::WaveUnit> table;
        std::map<UnitType, int> expected;  // with every weight drawn alike
    };
    // With equal weights, 100 over two rows is 50 each: 50 / 5 = 10 zombies and 50 / 25 = 2 tanks.
    // Thrown-in zombies are a tenth of the rating rounded down, so 95 gives 9 and 9 gives 0. A
    // kind without a row, or with a value of 0, buys nothing.
    const std::vector<Case> cases = {
        {"night 0: about rating / value zombies", 60, {ZOMBIE}, false, Table(), {{ZOMBIE, 12}}},
        {"two rows split evenly", 100, {ZOMBIE, ZOMBIE_TANK}, false, Table(), {{ZOMBIE, 10}, {ZOMBIE_TANK, 2}}},
        {"rating 9 throws in nothing", 9, {}, true, Table(), {}},
        {"rating 95 throws in 9", 95, {}, true, Table(), {{ZOMBIE, 9}}},
        {"no row for the kind", 100, {ZOMBIE_RUNNER}, false, {{ZOMBIE, 5, 0, 0}}, {}},
        {"a value of 0 adds nothing", 100, {ZOMBIE}, false, {{ZOMBIE, 0, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        FixedDraws draws(0.5f);
        EndlessWaves waves(draws);
        waves.waveUnits = c.table;
        const Kinds wave = waves.BuildWave(c.rating, c.kinds, c.throwIn);
        std::map<UnitType, int> counts;
        for (UnitType k : wave) ++counts[k];
        EXPECT_EQ(counts, c.expected) << c.name;
    }
}

TEST(EndlessWaveRules, SpecialKindsComeFirstAndEveryKindIsMarkedSeen) {
    FixedDraws draws(0.1f);  // every extra copy is drawn
    EndlessWaves waves(draws);
    waves.waveUnits = Table();
    Kinds told;
    waves.onSeen = [&told](UnitType k) { told.push_back(k); };
    const Kinds wave = waves.BuildWave(50, {ZOMBIE, ZOMBIE_TUL, ZOMBIE_LEADER}, false);
    // Guards the slice below, which would run past the end of a shorter wave.
    ASSERT_GE(wave.size(), 5u);
    // The low draws give two of ZOMBIE_TUL and three of ZOMBIE_LEADER, placed ahead of the table's
    // zombies although ZOMBIE is first in the list passed in.
    EXPECT_EQ(Kinds(wave.begin(), wave.begin() + 5), (Kinds{ZOMBIE_TUL, ZOMBIE_TUL, ZOMBIE_LEADER, ZOMBIE_LEADER, ZOMBIE_LEADER}));
    // The callback follows the order of the kinds passed in, not the wave's, and reports a kind
    // once however many copies there are.
    EXPECT_EQ(told, (Kinds{ZOMBIE, ZOMBIE_TUL, ZOMBIE_LEADER}));
    told.clear();
    (void)waves.BuildWave(50, {ZOMBIE}, false);
    EXPECT_TRUE(told.empty()) << "a kind is told once";
}

TEST(EndlessWaveRules, GroupsStartInTheirPartOfTheSpan) {
    const float span = 90.0f;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SeededDraws draws(seed);
        EndlessWaves waves(draws);
        const Kinds wave(40, ZOMBIE_RUNNER);
        // 22.5 is a quarter of the span of 90: runners start no earlier than that, leaders no
        // later than 2 past it.
        for (const auto& s : waves.SpreadWave(wave, span, 0.0f, false)) EXPECT_GE(s.delay, 22.5f) << seed;
        const Kinds leaders(40, ZOMBIE_LEADER);
        for (const auto& s : waves.SpreadWave(leaders, span, 0.0f, false)) EXPECT_LE(s.delay, 22.5f + 2.0f) << seed;
        for (const auto& s : waves.SpreadWave(Kinds(40, ZOMBIE), span, 0.0f, true)) {
            EXPECT_GE(s.matchDelay, 0);
            // Match delays are whole numbers at 4096 to one unit of span, so 90 becomes 368640 and
            // the margin of 8192 is again 2 units: the latest allowed start is 376832.
            EXPECT_LE(s.matchDelay, static_cast<std::int32_t>(span * 4096) + 8192);
        }
    }
}

TEST(EndlessWaveRules, InAMatchOddEntriesNoGroupCoversAreNotSpawned) {
    FixedDraws draws(0.1f);  // every group has one entry
    EndlessWaves waves(draws);
    Kinds wave;
    // Even places are zombies and odd ones throwers, 15 of each, so the kind of a spawned entry
    // tells which place it came from. With one-entry groups the odd places are left over in a
    // match.
    for (int i = 0; i < 30; ++i) wave.push_back(i % 2 ? ZOMBIE_THROWER : ZOMBIE);
    const auto spread = waves.SpreadWave(wave, 90.0f, 0.0f, true);
    ASSERT_EQ(spread.size(), 15u);
    for (const auto& s : spread) EXPECT_EQ(s.kind, ZOMBIE);
}

TEST(EndlessWaveRules, TheScalingTableGrowsAfterTheFreeNights) {
    struct Case {
        int freeNights;
        float factor;
        Difficulty difficulty;
        int day;
        float expected;
    };
    std::printf("free | factor | difficulty | night | scaling\n");
    // Growth is 1 + (day - free nights) * factor, then multiplied by the difficulty. Two free
    // nights and day 3 give 1 + 1.5 = 2.5; HARD on a first growing night gives 2.5 * 1.15 = 2.875.
    // The expected 1.7192, not 1.72, is what 6 steps give when 0.12 is cut down to 491/4096.
    for (const Case& c : {Case{0, 1.5f, Difficulty::NORMAL, 0, 1.0f}, Case{0, 1.5f, Difficulty::NORMAL, 1, 2.5f},
                          Case{0, 1.5f, Difficulty::NORMAL, 2, 4.0f}, Case{0, 1.5f, Difficulty::NORMAL, 3, 5.5f},
                          Case{2, 1.5f, Difficulty::NORMAL, 2, 1.0f}, Case{2, 1.5f, Difficulty::NORMAL, 3, 2.5f},
                          Case{0, 1.5f, Difficulty::HARD, 1, 2.875f}, Case{0, 1.5f, Difficulty::INSANE, 1, 3.25f},
                          Case{3, 0.12f, Difficulty::NORMAL, 3, 1.0f}, Case{3, 0.12f, Difficulty::NORMAL, 9, 1.7192f},
                          Case{3, 0.12f, Difficulty::INSANE, 20, 3.9486f}}) {
        FixedDraws draws(0.0f);
        EndlessWaves waves(draws);
        waves.numberOfNoScalingLevelsAtStart = c.freeNights;
        waves.scalingFactor = c.factor;
        const float f = waves.GetScalingFactor(c.day, c.difficulty);
        std::printf("%4d | %6.2f | %10d | %5d | %.4f\n", c.freeNights, c.factor, static_cast<int>(c.difficulty), c.day, f);
        EXPECT_NEAR(f, c.expected, 0.002f) << c.day;
    }
    // Called directly, it refuses an unknown difficulty by throwing, so a caller has to pass one
    // of the known values.
    EXPECT_THROW(EndlessWaves::DifficultyToModifier(static_cast<Difficulty>(7)), std::out_of_range);
}

}  // namespace
