// The discount deal: its 12 to 42 minutes, its end, what a restart keeps, and stored dates
// that do not read.
#include <gtest/gtest.h>

#include "progress/deal_data.h"
#include "tests/progress/shop_fixture.h"
#include "tests/support/log_capture.h"

namespace shop_test {
namespace {

engine::DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return {year, month, day, hour, minute, second};
}

// The clock and draw hooks capture this and read the members when they are called, so a test can
// assign clock or draw at any time and the next DealData call sees the new value.
class DealTest : public ShopStores {
protected:
    void SetUp() override {
        test::LogCapture();
        ShopStores::SetUp();
        DealData::Reset();
        DealData::now = [this] { return clock; };
        DealData::draw = [this] { return draw; };
    }
    void TearDown() override {
        DealData::Reset();
        ShopStores::TearDown();
    }
    // The next start of the game.
    void NextRun() {
        // The hooks are assigned after Reset, in the same order as in SetUp, so the Load that
        // follows works with the test's time and draw.
        Restart();
        DealData::Reset();
        DealData::now = [this] { return clock; };
        DealData::draw = [this] { return draw; };
    }
    // Puts a deal on disk under its three keys and restarts, so the next Load meets it as left by
    // an earlier run. A failed save returns from this helper only: NextRun is skipped, but the
    // calling test goes on.
    void StoreDeal(const std::string& created, const std::string& expires) {
        plain->setString(DealData::kDealKey, "{}");
        plain->setString(DealData::kCreatedKey, created);
        plain->setString(DealData::kExpiresKey, expires);
        ASSERT_TRUE(GamePrefs::saveAll().ok());
        NextRun();
    }
    // Needs a current deal, since the pointer is not checked. The division drops spare seconds: a
    // deal of 27 minutes 59 seconds would count as 27.
    std::int64_t MinutesLong() const {
        const auto& deal = *DealData::GetCurrentDeal();
        return (deal.dateExpires.secondsSinceEpoch() - deal.dateCreated.secondsSinceEpoch()) / 60;
    }

    // With these defaults a new deal runs from 15:00 to 15:27.
    engine::DateTime clock = At(2026, 12, 30, 15, 0);
    float draw = 0.5f;
};

TEST_F(DealTest, ANewDealRunsTwelveToFortyTwoMinutesAndIsSaved) {
    // The length is 12 minutes plus the draw's share of 30: a draw of 0.5 gives 12 + 15 = 27.
    for (auto [r, minutes] : {std::pair{0.0f, 12}, std::pair{0.5f, 27}, std::pair{1.0f, 42}}) {
        draw = r;
        Fresh();
        NextRun();
        DealData::Load();
        ASSERT_TRUE(DealData::GetCurrentDeal());
        EXPECT_EQ(DealData::GetCurrentDeal()->dateCreated, clock);
        EXPECT_EQ(MinutesLong(), minutes) << "draw " << r;
    }
    // Reads the file through a second connection, so only what Load itself committed is seen. It
    // holds the last round, draw 1.0, hence the end at 15:42.
    auto db = platform::PrefsDatabase::open(file);
    platform::PreferencesStore stored(db);
    EXPECT_EQ(stored.getString(DealData::kCreatedKey), "12/30/2026 15:00:00");
    EXPECT_EQ(stored.getString(DealData::kExpiresKey), "12/30/2026 15:42:00");
    EXPECT_TRUE(stored.hasKey(DealData::kDealKey));
}

TEST_F(DealTest, RunsUntilItsEndAndNotBeforeItsStart) {
    DealData::Load();
    EXPECT_FALSE(DealData::IsExpired());
    // The end is 15:27:00, so these two times sit one second either side of it.
    clock = At(2026, 12, 30, 15, 26, 59);
    EXPECT_FALSE(DealData::IsExpired());
    clock = At(2026, 12, 30, 15, 27, 1);
    EXPECT_TRUE(DealData::IsExpired());
    clock = At(2026, 12, 30, 14, 59, 59);
    EXPECT_TRUE(DealData::IsExpired()) << "a clock set back before the start ends the deal";
}

// Only the day of the month is compared, so a deal ending on December 30 is still kept, though
// expired, on January 30.
TEST_F(DealTest, ARestartKeepsTheDealEndingOnTodaysDayOfTheMonthElseStartsANewOne) {
    struct Case {
        const char* what;
        engine::DateTime now;
        bool kept;
        bool expired;
    };
    const Case cases[] = {
        {"the same day, still running", At(2026, 12, 30, 15, 10), true, false},
        {"the same day, long over", At(2026, 12, 30, 23, 0), true, true},
        {"the next day", At(2026, 12, 31, 9, 0), false, false},
        {"the same day of a later month", At(2027, 1, 30, 9, 0), true, true},
    };
    for (const Case& c : cases) {
        clock = At(2026, 12, 30, 15, 0);
        StoreDeal("12/30/2026 15:00:00", "12/30/2026 15:27:00");
        clock = c.now;
        DealData::Load();
        ASSERT_TRUE(DealData::GetCurrentDeal()) << c.what;
        // No case loads at 15:00 on the 30th, so that creation time can only come from the stored
        // deal.
        EXPECT_EQ(DealData::GetCurrentDeal()->dateCreated == At(2026, 12, 30, 15, 0), c.kept) << c.what;
        EXPECT_EQ(DealData::IsExpired(), c.expired) << c.what;
    }
}

TEST_F(DealTest, AStoredDateThatDoesNotReadStartsANewDealAndIsLogged) {
    struct Case {
        const char* created;
        const char* expires;
        bool readable;
    };
    // Leading zeros may be missing, as in 1/5/2026, but a trailing space, hour 24, February 30 or
    // a five-digit year makes the date unreadable. The readable ends fall on the 30th, the clock's
    // day, so a readable pair is kept.
    const Case cases[] = {
        {"13/45/2024 99:99:99", "12/30/2026 15:27:00", false}, {"12/30/2026 15:00:00", "abc", false},
        {"02/30/2026 10:00:00", "12/30/2026 15:27:00", false}, {"12/30/10000 10:00:00", "12/30/2026 15:27:00", false},
        {"12/30/2026 24:00:00", "12/30/2026 15:27:00", false}, {"12/30/2026 15:00:00 ", "12/30/2026 15:27:00", false},
        {"12/30/2026 15:00:00", "9223372036854775807", false}, {"12/30/2026 15:00:00", "12/30/2026 15:27:00", true},
        {"1/5/2026 3:04:05", "12/30/2026 15:27:00", true},
    };
    for (const Case& c : cases) {
        clock = At(2026, 12, 30, 15, 10);
        StoreDeal(c.created, c.expires);
        // Counted afresh for each case, so lines logged by earlier cases do not pass for this
        // one's.
        const std::size_t logged = test::LogCounts().OfLogger("deal");
        EXPECT_NO_THROW(DealData::Load()) << c.created << " / " << c.expires;
        ASSERT_TRUE(DealData::GetCurrentDeal());
        // A new deal is created at the clock's 15:10, which no stored date uses, so any other
        // creation time means the stored deal was kept.
        const bool keptStored = DealData::GetCurrentDeal()->dateCreated != clock;
        EXPECT_EQ(keptStored, c.readable) << c.created << " / " << c.expires;
        EXPECT_EQ(test::LogCounts().OfLogger("deal") > logged, !c.readable) << c.created << " / " << c.expires;
    }
}

TEST_F(DealTest, AnEmptyDateCountsAsTheEarliestAndEndsTheDeal) {
    // The day has to be the 1st: on another day the stored deal would be replaced and its dates
    // could not be seen.
    clock = At(2027, 1, 1, 8, 0);
    StoreDeal("", "");
    DealData::Load();
    EXPECT_EQ(DealData::GetCurrentDeal()->dateCreated, DealData::kEarliest)
        << "kept: its end (the earliest date) falls on the 1st, today's day";
    EXPECT_TRUE(DealData::IsExpired());
}

}  // namespace
}  // namespace shop_test
