// The channel rules, the holiday and weekend promotion, the mode unlock levels, the preload
// order and the small date and list tools, as tables.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/loc/localizer.h"
#include "services/gconfig_data.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "tests/services/languages_fixture.h"

using namespace ardenfall;

namespace {

// The preload's steps of the layers above, as no-ops (the holiday name is the preload's own).
struct QuietPreload {
    // The initializer list copies the steps into `saved` before the body overwrites the static, so
    // the destructor has the real ones to put back.
    QuietPreload() : saved(GConfigdata::preloadSteps) {
        auto none = [] {};
        // Ten entries, one for each step that the order test below names.
        GConfigdata::preloadSteps = {none, none, none, none, none, none, none, none, none, none};
    }
    ~QuietPreload() { GConfigdata::preloadSteps = saved; }
    GConfigdata::PreloadSteps saved;
};

// Brackets a test that touches the services' static state. Declare it first in the scope: locals
// are destroyed in reverse order, so its clean-up then runs last, after a QuietPreload has put its
// steps back.
struct ChannelGuard {
    ChannelGuard() {
        services_test::LoadLanguages();
        QvCallback::Reset();
    }
    // Runs on a failed ASSERT too, since that only returns from the test body. Channel, platform
    // and language go back to fixed values, not to what they were before.
    ~ChannelGuard() {
        QvCallback::Channel = "";
        QvCallback::platform = "Linux";
        QvCallback::Reset();
        GConfigdata::Reset();
        // Tests store lambdas here and in `havePayed` that capture their locals by reference, so
        // neither may outlive the test.
        Gtools::clock = nullptr;
        GConfigdata::havePayed = nullptr;
        ::platform::Localizer::global().setCurrentLanguage("English");
    }
};

// One guard serves all rows, because each row sets the only input that differs, the channel.
TEST(ChannelRules, CodesByChannel) {
    ChannelGuard guard;
    struct Case {
        const char* channel;
        int order;
        const char* code;
        bool canUseOff;
        bool noDouble;
    };
    // Order and code are separate answers: "wx" has order 1 yet shares code "z" with the empty
    // channel, whose order is 9. "meta233adv" must give "ma" although it begins with "meta233",
    // which gives "m", while "vivoplus" answers just as "vivo" does.
    const std::vector<Case> cases = {
        {"vivo", 4, "v", true, false},       {"vivoplus", 4, "v", true, false}, {"meta233adv", 9, "ma", true, false},
        {"meta233", 9, "m", true, false},    {"", 9, "z", false, true},         {"tt", 7, "t", true, false},
        {"wx", 1, "z", true, false},         {"open", 2, "z", true, false},     {"huawei", 3, "h", false, false},
        {"wei", 9, "z", false, false},       {"plam", 9, "p", false, false},    {"uc", 6, "u", true, false},
        {"oppo", 5, "o", true, false},       {"qqgame", 9, "q", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        QvCallback::Channel = c.channel;
        EXPECT_EQ(QvCallback::GetChannelOrderid(), c.order);
        EXPECT_EQ(QvCallback::GetChannelCode(), c.code);
        EXPECT_EQ(QvCallback::CanUseOff(), c.canUseOff);
        EXPECT_EQ(QvCallback::IsNoSupportDouble(), c.noDouble);
    }
    QvCallback::Channel = "huawei";
    // The table has just shown that "huawei" supports the double offer, so this flag alone turns
    // the answer round.
    QvCallback::IsInCheckDate = true;
    EXPECT_TRUE(QvCallback::IsNoSupportDouble());
}

// Mode unlock levels follow the channel; the developer channel opens every mode.
TEST(ChannelRules, ModeUnlockLevelsByChannel) {
    struct Case {
        const char* platform;
        const char* channel;
        std::array<std::int32_t, 6> levels;
    };
    // Six levels, one per mode, with -1 in all of them where every mode is open. That happens for
    // "demo" on Android and also for "WindowsEditor" with no channel. "uc" and "4399" differ from
    // "vivo" in the last three places only: 9, 11, 12 against 5, 6, 8.
    const std::vector<Case> cases = {
        {"Android", "vivo", {0, 9, 4, 5, 6, 8}},      {"Android", "uc", {0, 9, 4, 9, 11, 12}},
        {"Android", "4399", {0, 9, 4, 9, 11, 12}},    {"Android", "demo", {-1, -1, -1, -1, -1, -1}},
        {"WindowsEditor", "", {-1, -1, -1, -1, -1, -1}}, {"Linux", "", {0, 9, 4, 5, 6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + "/" + c.channel);
        ChannelGuard guard;
        // The guard resets GConfigdata only when it ends, so without this the first row would
        // start from whatever ran earlier.
        GConfigdata::Reset();
        QvCallback::platform = c.platform;
        QvCallback::Channel = c.channel;
        EXPECT_EQ(GConfigdata::ModeUnlockedLevelnum(), c.levels);
    }
    ChannelGuard guard;
    // The platform is "Linux" here, left so by the last row's guard. On this channel mode 6 can't
    // be unlocked with gems, while mode 5 can.
    QvCallback::Channel = "baidu";
    EXPECT_FALSE(QvCallback::IsGamemodeOfUnlockUseGems(6));
    EXPECT_TRUE(QvCallback::IsGamemodeOfUnlockUseGems(5));
    EXPECT_TRUE(QvCallback::IsChannelOfNeedUserMoneyLockLevelHigh());
}

TEST(ChannelRules, OnlineUpdateAndScreenShape) {
    ChannelGuard guard;
    // The first element names the pair type, which lets the others be bare braces. The update is
    // wanted from 32 on; -1 and 31 both answer no.
    for (auto [max, update] : {std::pair{-1, false}, {2, false}, {31, false}, {32, true}}) {
        QvCallback::MaxonlineVersion = max;
        EXPECT_EQ(QvCallback::NeedUpdateOnlineVersion(), update) << max;
    }
    QvCallback::platform = "Android";
    struct Shape {
        float w, h;
        int shapeClass;
    };
    // The width-to-height ratios are about 2.17, 1.28 and 0.56, giving classes 0, 1 and 2.
    for (const Shape s : {Shape{2340, 1080, 0}, {1280, 1000, 1}, {1080, 1920, 2}})
        EXPECT_EQ(QvCallback::ActivityNeedScale(s.w, s.h).shapeClass, s.shapeClass) << s.w << "x" << s.h;
    QvCallback::platform = "Linux";
    // The size is the one that gave class 2 on Android, with a ratio of about 0.56. Off Android
    // the aspect is 1.4 instead, so it doesn't come from these numbers.
    EXPECT_FLOAT_EQ(QvCallback::ActivityNeedScale(1080, 1920).aspect, 1.4f);
    EXPECT_EQ(QvCallback::GetVstr(""), "");
    // The break goes between characters, not bytes: the last one takes three bytes in UTF-8 and
    // must stay whole. No break follows it.
    EXPECT_EQ(QvCallback::GetVstr("ab\u5b57"), "a\nb\n\u5b57");
}

// Holidays are calendar spans, the spring festival two weeks of 2024.
TEST(Promotion, HolidaysByDate) {
    struct Case {
        LocalDateTime date;
        const char* name;
    };
    // Most rows sit at the edge of a span: 30 April and 3 May are in, 4 May is out; 8 and 21
    // February 2024 are in, 7 and 22 are out. New Year's Day holds in 2025 and 2031 alike, but 15
    // September and 10 June count in 2024 and not in 2025.
    const std::vector<Case> cases = {
        {{2025, 1, 1}, "\u5143\u65e6"},  {{2031, 1, 1}, "\u5143\u65e6"},  {{2024, 5, 3}, "\u4e94\u4e00"},
        {{2024, 5, 4}, ""},              {{2024, 4, 30}, "\u4e94\u4e00"}, {{2024, 10, 7}, "\u56fd\u5e86"},
        {{2024, 10, 8}, ""},             {{2024, 9, 15}, "\u4e2d\u79cb\u8282"}, {{2024, 9, 17}, "\u4e2d\u79cb\u8282"},
        {{2024, 9, 18}, ""},             {{2025, 9, 15}, ""},             {{2023, 8, 1}, ""},
        {{2024, 2, 7}, ""},              {{2024, 2, 8}, "\u6625\u8282"},  {{2024, 2, 10}, "\u6625\u8282"},
        {{2024, 2, 21}, "\u6625\u8282"}, {{2024, 2, 22}, ""},             {{2024, 2, 24}, "\u5143\u5bb5"},
        {{2024, 6, 10}, "\u7aef\u5348"}, {{2025, 6, 10}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GConfigdata::HolidayNameOn(c.date), c.name) << c.date.yyyymmdd();
}

// The weekend starts on Friday at 17:00 and lasts through Sunday 23:59. The 1969 row is a Saturday
// five days before 1 January 1970, where a day count from that date is negative and a plain C++
// remainder by seven would be too.
TEST(Promotion, WeekendsByTime) {
    struct Case {
        LocalDateTime time;
        bool weekend;
    };
    // 2026-03-13 is a Friday.
    const std::vector<Case> cases = {
        {{2026, 3, 13, 16, 59}, false}, {{2026, 3, 13, 17, 0}, true}, {{2026, 3, 14, 0, 0}, true},
        {{2026, 3, 15, 23, 59}, true},  {{2026, 3, 16, 0, 0}, false}, {{2026, 3, 11, 12, 0}, false},
        {{1969, 12, 27, 12, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GConfigdata::IsWeekendAt(c.time), c.weekend) << c.time.yyyymmdd() << " " << c.time.hour;
}

TEST(Promotion, TitleAndTip) {
    struct Case {
        const char* what;
        const char* channel;
        const char* language;
        LocalDateTime now;
        bool payed;
        const char* title;
        const char* tip;
    };
    // The holiday and the workday are both Wednesdays and the weekend is a Saturday outside the
    // holidays, so no row mixes two reasons. The holiday rows with `payed` false show that a
    // holiday goes before the first-purchase offer.
    const LocalDateTime holiday{2024, 10, 2, 12}, weekend{2026, 3, 14, 12}, workday{2026, 3, 11, 12};
    const std::vector<Case> cases = {
        {"no channel", "", "Chinese (Simplified)", holiday, false, "", "\u56fd\u5e86\u671f\u95f4,\u53cc\u500d\u7279\u60e0"},
        {"English", "vivo", "English", holiday, false, "GemsX2", "\u56fd\u5e86\u671f\u95f4,\u53cc\u500d\u7279\u60e0"},
        {"holiday", "vivo", "Chinese (Simplified)", holiday, true, "\u56fd\u5e86\u7279\u60e0",
         "\u56fd\u5e86\u671f\u95f4,\u53cc\u500d\u7279\u60e0"},
        {"weekend", "vivo", "Chinese (Simplified)", weekend, true, "\u5468\u672b\u7279\u60e0",
         "\u5468\u672b\u6765\u4e86,\u53cc\u500d\u7279\u60e0"},
        {"workday, bought before", "vivo", "Chinese (Simplified)", workday, true, "", ""},
        {"workday, first purchase", "vivo", "Chinese (Simplified)", workday, false, "\u9996\u5145\u53cc\u500d",
         "\u9996\u51b2\u53cc\u500d,\u4f18\u60e0\u591a\u591a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChannelGuard guard;
        QvCallback::Channel = c.channel;
        // Must follow the guard, whose constructor loads the languages.
        ASSERT_TRUE(::platform::Localizer::global().setCurrentLanguage(c.language));
        Gtools::clock = [&] { return c.now; };
        GConfigdata::havePayed = [&] { return c.payed; };
        QuietPreload quiet;
        // The clock has to be set by now, because this call takes the holiday name from it; the
        // weekend and first-purchase cases need no stored name.
        GConfigdata::preloadData();
        EXPECT_EQ(GConfigdata::GetPurchaseDoubleName(), c.title);
        EXPECT_EQ(GConfigdata::GetPurchaseDoubleTip(), c.tip);
    }
    ChannelGuard guard;
    QvCallback::CurVersionid = "2024.1.5";
    EXPECT_EQ(GConfigdata::GetVersionShow(), "V2024.1.5");
}

// The holiday name is taken by the preload and stays until it runs again.
TEST(Promotion, HolidayNameChangesOnlyWithThePreload) {
    ChannelGuard guard;
    LocalDateTime now{2025, 9, 30, 23, 59};
    // Captured by reference, so assigning to `now` moves the clock.
    Gtools::clock = [&] { return now; };
    QuietPreload quiet;
    GConfigdata::preloadData();
    EXPECT_EQ(GConfigdata::HolidayName, "");
    now = {2025, 10, 1, 0, 0};
    // The clock already reads 1 October, but IsHoliday goes by the stored name, which is still
    // empty.
    EXPECT_FALSE(GConfigdata::IsHoliday());
    GConfigdata::preloadData();
    EXPECT_EQ(GConfigdata::HolidayName, "\u56fd\u5e86");
}

// The preload runs its steps in their fixed order; a failing step ends it there.
TEST(Preload, StepsRunInOrderAndAFailureStopsTheRest) {
    ChannelGuard guard;
    std::vector<std::string> ran;
    std::string failAt;
    auto step = [&](std::string name) {
        // `name` is captured by value because the parameter is gone once `step` returns; `ran` and
        // `failAt` outlive the steps' use and are shared by reference.
        return [&, name] {
            // Recorded before the throw, so a failing step is itself in the list.
            ran.push_back(name);
            if (name == failAt) throw std::runtime_error(name + " failed");
        };
    };
    const auto saved = GConfigdata::preloadSteps;
    GConfigdata::preloadSteps = {step("unit unlocks"), step("unit table"),  step("set-up"),
                                 step("shop"),         step("tuning"),      step("billing"),
                                 step("deal"),         step("personas"),    step("team record"),
                                 step("text tables")};
    const std::vector<std::string> all = {"unit unlocks", "unit table", "set-up", "shop",        "tuning",
                                          "billing",      "deal",       "personas", "team record", "text tables"};
    // `failAt` is still empty and matches no step, so this run goes through to the end.
    GConfigdata::preloadData();
    EXPECT_EQ(ran, all);
    for (std::size_t at = 0; at < all.size(); ++at) {
        ran.clear();
        failAt = all[at];
        EXPECT_THROW(GConfigdata::preloadData(), std::runtime_error);
        // The `+ 1` takes in the failing step: with `at` 2, the list is "unit unlocks", "unit
        // table", "set-up".
        EXPECT_EQ(ran, std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(at) + 1));
    }
    GConfigdata::preloadSteps = saved;
}

TEST(Gtools, DaysDatesAndLists) {
    struct Diff {
        int from, to, days;
    };
    // A later day that is smaller means the year has turned, counted with 365 days: 360 to 5 is
    // 365 - 360 + 5 = 10. From 366 to 0 that sum would be -1, and the answer is 0.
    for (const Diff d : {Diff{360, 5, 10}, {5, 360, 355}, {366, 0, 0}, {365, 2, 2}, {366, 1, 0}, {7, 7, 0}})
        EXPECT_EQ(Gtools::GetDiffDays(d.from, d.to), d.days) << d.from << "->" << d.to;
    EXPECT_EQ(Gtools::GetDateFromYYYYMMDD(20240418), (LocalDateTime{2024, 4, 18, 0, 0, 0, 0}));
    const LocalDateTime now{2026, 1, 2, 3, 4, 5, 6};
    Gtools::clock = [&] { return now; };
    // Seven digits are no date, and the answer is the clock's time. Eight digits naming a day that
    // doesn't exist, as 30 February below, throw instead.
    EXPECT_EQ(Gtools::GetDateFromYYYYMMDD(2024041), now);
    EXPECT_THROW(Gtools::GetDateFromYYYYMMDD(20240230), std::invalid_argument);
    Gtools::clock = nullptr;
    struct Day {
        LocalDateTime date;
        int dayOfYear;
    };
    // Days count from 1; 1 March 2024 is 31 + 29 + 1 = 61.
    for (const Day d : {Day{{2024, 12, 31}, 366}, {{2025, 12, 31}, 365}, {{2024, 3, 1}, 61}, {{2025, 1, 1}, 1}})
        EXPECT_EQ(d.date.dayOfYear(), d.dayOfYear) << d.date.yyyymmdd();

    // An index outside the text, 5 or -1 here, leaves it unchanged. A valid one replaces a single
    // character, and the new text may be longer than that.
    EXPECT_EQ(Gtools::ReplaceStrOfIndex("abcde", 5, "x"), "abcde");
    EXPECT_EQ(Gtools::ReplaceStrOfIndex("abcde", 0, "xy"), "xybcde");
    EXPECT_EQ(Gtools::ReplaceStrOfIndex("abcde", -1, "x"), "abcde");
    EXPECT_EQ(Gtools::OIntArrayToStr({3, 0, 12}), "3|0|12");
    EXPECT_EQ(Gtools::OIntArrayToStr({}), "");
    EXPECT_EQ(Gtools::StringToOIntArray("3|0|12"), (std::vector<std::int32_t>{3, 0, 12}));
    // Empty text is an empty list, the reverse of the line for `{}` above, yet an empty field
    // inside a list, as in "3||4" or "1|", throws. 2147483648 is one more than an int32 holds.
    EXPECT_TRUE(Gtools::StringToOIntArray("").empty());
    for (const char* bad : {"3||4", "a", "2147483648", "1|", "1.5"})
        EXPECT_THROW(Gtools::StringToOIntArray(bad), std::invalid_argument) << bad;
}

TEST(Gtools, PercentChance) {
    int draw = 0;
    // Ignores the bound it is given and returns the row's draw, read by reference at each call.
    Gtools::randomBelow = [&](std::uint32_t) { return static_cast<std::uint32_t>(draw); };
    struct Case {
        int draw, percent;
        bool in;
    };
    // A draw equal to the percentage counts as in, so 0 percent still hits on a draw of 0, and
    // only a negative percentage misses there.
    for (const Case c : {Case{0, 0, true}, {1, 0, false}, {99, 99, true}, {0, -1, false}, {50, 50, true}}) {
        draw = c.draw;
        EXPECT_EQ(Gtools::IsInRandom(c.percent), c.in) << c.draw << " vs " << c.percent;
    }
    // The lambda refers to the local `draw`, and no guard clears it in this test.
    Gtools::randomBelow = nullptr;
}

}  // namespace
