// Dates written in data: the three accepted forms, real calendar days only, nothing else,
// and the ordering that decides whether a day has come.
#include "engine/core/date_time.h"

#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds parseDateTime tables of strings it must accept or refuse, then compares parsed dates as
// moments in time. An accepted string yields six fields that are checked one against one, while a
// refused string yields an empty result. A date without a time part means midnight, and the
// ordering test builds on that. Day counts come from daysFromCivil, second counts from
// secondsSinceEpoch.
struct Good {
    const char* text;
    DateTime expected;
};

TEST(DateTimeParse, ReadsEachAcceptedForm) {
    const Good cases[] = {
        {"2020-12-24", {2020, 12, 24, 0, 0, 0}},     {"2020-12-24T18:30:05", {2020, 12, 24, 18, 30, 5}},
        {"12/24/2020", {2020, 12, 24, 0, 0, 0}},     {"1/5/2021", {2021, 1, 5, 0, 0, 0}},
        {"2024-02-29", {2024, 2, 29, 0, 0, 0}},  // a leap day
        {"2000-02-29", {2000, 2, 29, 0, 0, 0}},  // divisible by 400: leap
        {"0001-01-01T00:00:00", {1, 1, 1, 0, 0, 0}}, {"9999-12-31T23:59:59", {9999, 12, 31, 23, 59, 59}},
    };
    for (const Good& c : cases) {
        auto d = parseDateTime(c.text);
        // ASSERT, not EXPECT, because the next statement dereferences d. One failed parse ends the
        // test and leaves the later rows unchecked.
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(std::tuple(d->year, d->month, d->day, d->hour, d->minute, d->second),
                  std::tuple(c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                             c.expected.second))
            << c.text;
    }
}

TEST(DateTimeParse, RejectsAnythingElse) {
    // Near misses of the accepted forms. 1900 is divisible by 100 but not by 400, so it has no 29
    // February, and 13/01/2020 fails because the slash form puts the month first.
    for (const char* bad : {
             "",
             "2020",
             "2020-12",
             "2020-1-24",
             "20-12-24",
             "2020-12-24 ",
             " 2020-12-24",
             "2020-12-24T",
             "2020-12-24T18:30",
             "2020-12-24 18:30:00",
             "2020-12-24T18:30:00Z",
             "2020-12-24T18:30:00.5",
             "2020/12/24",
             "24.12.2020",
             "12/24/20",
             "12/24/2020 18:30",
             "123/4/2020",
             "12-24-2020",
             "2020-13-01",
             "2020-00-10",
             "2020-12-00",
             "2020-04-31",
             "2021-02-29",
             "1900-02-29",
             "0000-01-01",
             "2020-12-24T24:00:00",
             "2020-12-24T12:60:00",
             "2020-12-24T12:00:60",
             "13/01/2020",
             "2/30/2020",
             "+2020-12-24",
             "2020-12-24x",
             "christmas",
         })
        EXPECT_FALSE(parseDateTime(bad)) << '"' << bad << '"';
}

TEST(DateTimeParse, OrdersByTheMomentAndCountsDaysFromTheEpoch) {
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
    // 30 years of 365 days give 10950, the leap days of 1972 to 1996 add 7, and January and
    // February 2000 add 31 + 29, which makes 11017.
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(daysFromCivil(2021, 1, 1) - daysFromCivil(2020, 1, 1), 366);
    DateTime eve = *parseDateTime("2020-12-24");
    EXPECT_LT(eve, *parseDateTime("2020-12-24T00:00:01"));
    EXPECT_EQ(eve, *parseDateTime("12/24/2020"));
    EXPECT_GT(*parseDateTime("2021-01-01"), *parseDateTime("2020-12-31T23:59:59"));
    // eve was parsed without a time and so is midnight, exactly one day of 86400 seconds earlier.
    EXPECT_EQ(parseDateTime("2020-12-25T00:00:00")->secondsSinceEpoch() - eve.secondsSinceEpoch(), 86400);
    DateTime now = localNow();
    EXPECT_TRUE(parseDateTime(std::to_string(now.year) + "-01-01")) << "the clock gives a real date";
    EXPECT_GE(now, *parseDateTime("2020-01-01"));
}

}  // namespace
}  // namespace engine
