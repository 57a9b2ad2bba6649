// The co-operative night's integer rules: the wave budget by night, and the list of undead
// already met, which both devices must read alike.
#include "online/levels/match_deadless.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "online/match_config.h"
#include "online/profile/match_data.h"

using namespace ardenfall;

namespace {

TEST(MatchDeadlessTest, TheWaveRatingStaysInEachNightsBand) {
    struct Case {
        std::int32_t day, r, pick, rating;
    } cases[] = {
        {0, 0, 0, 50},       {0, 8191, 122879, 79},  // the first night: 50 to 79 whatever the first draw
        {1, 0, 0, 65},       {1, 4000, 122879, 94},  // the second: 65 to 94
        {2, 0, 0, 102},                              // (0 + 2 * 4096) / 15 = 546; 80 + 546 * 170 / 4096
        {2, 8191, 0, 125},                           // (8191 + 8192) / 15 = 1092; 80 + 45
        {15, 0, 0, 250},                             // the share reaches one: the top of the budget
        {400, 8191, 0, 250},                         // and stays there
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoopWaveRating(c.day, c.r, c.pick), c.rating)
            << "day " << c.day << " r " << c.r << " pick " << c.pick;
    for (std::int32_t pick = 0; pick < 122880; pick += 4095) {
        EXPECT_GE(CoopWaveRating(0, 0, pick), 50);
        EXPECT_LE(CoopWaveRating(0, 0, pick), 79);
        EXPECT_GE(CoopWaveRating(1, 0, pick), 65);
        EXPECT_LE(CoopWaveRating(1, 0, pick), 94);
    }
}

TEST(MatchDeadlessTest, TheUndeadMetComeFromTheOwnersPublishedRun) {
    MatchConfig& config = MatchConfig::instance();
    const auto kept = config.matchEndless;
    MatchData& profile = MatchData::Instance();
    const auto ownSeen = profile.matchDeadlessData.unitsSeen;
    profile.matchDeadlessData.unitsSeen.units = {UnitType::ZOMBIE_TUL};

    struct Case {
        const char* name;
        const char* published;  // nullptr: no published run
        std::vector<UnitType> seen;
    } cases[] = {
        {"no run published: this profile's", nullptr, {UnitType::ZOMBIE_TUL}},
        {"the owner's list, not this profile's",
         R"({"unitsSeen":[{"type":16},{"type":18}]})",
         {UnitType::ZOMBIE_RISER, UnitType::ZOMBIE_THROWER}},
        {"a run without a list has met none", R"({"CurrentDay":0})", {}},
        {"entries that name no kind are left out",
         R"({"unitsSeen":[{"type":"x"},{"type":99999},17,{"kind":3}]})",
         {UnitType::ZOMBIE_TANK}},
        {"a list of another shape is none", R"({"unitsSeen":{"type":16}})", {}},
    };
    for (const Case& c : cases) {
        if (c.published) config.matchEndless = nlohmann::json::parse(c.published);
        else config.matchEndless.reset();
        EXPECT_EQ(CoopUnitsSeen(), c.seen) << c.name;
    }
    config.matchEndless = kept;
    profile.matchDeadlessData.unitsSeen = ownSeen;
}

}  // namespace
