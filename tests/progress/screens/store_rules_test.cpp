// The store screens' arithmetic: where back leads, when the banner shows, the deal's
// countdown and discount, the ad windows' clocks, the odds and the Chinese skin names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progress/screens/shop_rules.h"

using namespace ardenfall::store;

namespace {

// Plain functions are called with literal values and their results compared: no world, no saved
// data and no frames. Most checks are tables whose row name or input is printed on failure. The
// tests share nothing, so they can run in any order; the one value carried from call to call is
// the speed that SmoothDamp updates through its reference argument.
TEST(StoreRules, BackLeadsWhereTheShopWasEnteredFrom) {
    struct Case {
        const char* name;
        // Filled in order: won endless night, the campaign's map flag, the current scene, the
        // scene before it.
        BackRoute route;
        const char* expected;
    };
    // The sixth row sets both flags and expects "Armory", so the endless night outranks the map
    // flag. With neither set, an empty or identical previous scene falls back to the main menu.
    // Outside the shop the result is empty: there is nowhere to lead back to.
    const Case cases[] = {
        {"from the main menu", {false, false, "Shop", "MainMenu"}, "MainMenu"},
        {"from the map", {false, false, "Shop", "Map"}, "Map"},
        {"the shop reloaded itself", {false, false, "Shop", "Shop"}, "MainMenu"},
        {"first scene of the run", {false, false, "Shop", ""}, "MainMenu"},
        {"the campaign's way through the shop", {false, true, "Shop", "Armory"}, "Map"},
        {"after a won endless night, before the map flag", {true, true, "Shop", "Game"}, "Armory"},
        {"over a battle", {false, false, "Game", "Armory"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BackDestination(c.route), c.expected) << c.name;
}

TEST(StoreRules, TheWayInIsKeptAcrossTheStoresSideScreens) {
    struct Case {
        const char* previous;
        const char* remembered;
        const char* expected;
    };
    // The shop opened from the map, the player looks at the skins and comes back: back
    // still leads to the map, not round the skins and the shop for ever.
    const Case cases[] = {
        {"Map", "", "Map"},
        {"SkinShop", "Map", "Map"},
        {"ChestMenu", "Map", "Map"},
        {"DealPanels", "Armory", "Armory"},
        {"SkinSelect", "MainMenu", "MainMenu"},
        {"Shop", "Map", "Map"},
        {"", "Map", "Map"},
        {"MainMenu", "Map", "MainMenu"},
    };
    // A side screen, the shop itself or an empty name keeps the remembered way in; a real entrance
    // such as "MainMenu" replaces it, even when "Map" was remembered.
    for (const Case& c : cases) EXPECT_EQ(OpenedFrom(c.previous, "Shop", c.remembered), c.expected) << c.previous;
    for (const char* side : {"SkinShop", "ChestMenu", "DealPanels", "SkinSelect"}) EXPECT_TRUE(IsStoreSideScreen(side));
    // "Shop" and the empty name are no side screens although they also keep the way in, so
    // OpenedFrom has to treat them separately.
    for (const char* other : {"Shop", "Map", "Armory", "MainMenu", "Game", ""}) EXPECT_FALSE(IsStoreSideScreen(other));
}

TEST(StoreRules, TheBannerShowsOnTheFirstFourthAndThenEveryThirdStep) {
    std::vector<int> shown;
    // The rule counts from zero, the list from one: n = 0, 3, 5, 8 and 11 pass. After step 4 come
    // the multiples of three, so the gap from 4 to 6 is only two.
    for (int n = 0; n < 12; ++n)
        if (BannerOnStep(n)) shown.push_back(n + 1);
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 6, 9, 12}));
}

TEST(StoreRules, DealTextsRoundTheMinutesAndKeepTheSeconds) {
    // 280 seconds are 4.67 minutes, shown as 05, while the seconds stay the plain remainder 40.
    // The next case, 4.33 minutes, rounds to 04.
    EXPECT_EQ(DealCountdownText(4 * 60 + 40, false), "05 min 40 sec remain");
    EXPECT_EQ(DealCountdownText(4 * 60 + 20, false), "04 min 20 sec remain");
    // Minutes run past 59 with no hour field.
    EXPECT_EQ(DealCountdownText(125 * 60, false), "125 min 00 sec remain");
    EXPECT_EQ(DealCountdownText(-30, false), "00 min 00 sec remain") << "an expired deal counts no further down";
    EXPECT_EQ(DealCountdownText(61, true), "限时打折还剩: 01分 01秒");
    // The price now comes first, the full price second: 6 of 12 leaves 50 per cent off, 18 of 30
    // leaves 40.
    EXPECT_EQ(DiscountText(6, 12), "50%OFF");
    EXPECT_EQ(DiscountText(18, 30), "40%OFF");
    EXPECT_EQ(DiscountText(6, 0), "") << "a product without a price shows no discount";
}

TEST(StoreRules, TheAdWindowsClocksFormatHoursAndMinutes) {
    struct Case {
        int seconds;
        const char* hours;
        const char* minutes;
    };
    // 14399 seconds are 3:59:59 in one format and 239:59 in the other, since FormatMinutes has no
    // hours to carry into. Negative input is held at zero.
    const Case cases[] = {
        {60, "00:01:00", "01:00"},     {3 * 3600 + 59 * 60 + 59, "03:59:59", "239:59"},
        {36000, "10:00:00", "600:00"}, {299, "00:04:59", "04:59"},
        {-5, "00:00:00", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHours(c.seconds, true), c.hours) << c.seconds;
        EXPECT_EQ(FormatMinutes(c.seconds), c.minutes) << c.seconds;
    }
    // 3725 seconds are 1 h 2 min 5 s; without seconds the trailing colon stays, and callers get it
    // as part of the text.
    EXPECT_EQ(FormatHours(3725, false), "01:02:");
}

TEST(StoreRules, OddsAreRoundedUpPerCent) {
    EXPECT_EQ(OddsPercents({10, 20, 70}), (std::vector<std::int32_t>{10, 20, 70}));
    // Each share is rounded up by itself: 33.3 becomes 34 and 66.7 becomes 67, so the total may
    // pass 100.
    EXPECT_EQ(OddsPercents({1, 2}), (std::vector<std::int32_t>{34, 67}));
    EXPECT_EQ(OddsPercents({0, 0}), (std::vector<std::int32_t>{0, 0})) << "an empty table divides by nothing";
}

TEST(StoreRules, SkinNamesInChineseNeedAUnitAndASkinWord) {
    EXPECT_EQ(SkinNameChinese("Giant Vamp"), "巨人嗜血皮肤");
    EXPECT_EQ(SkinNameChinese("archer undead"), "弓箭手不死皮肤");
    // The unit is known but "Golden" is no skin word, so the whole name comes back in capitals;
    // "leaf" lacks a unit and ends the same way.
    EXPECT_EQ(SkinNameChinese("Giant Golden"), "GIANT GOLDEN");
    EXPECT_EQ(SkinNameChinese("leaf"), "LEAF");
}

TEST(StoreRules, CountersScaleWithTheScreensShape) {
    EXPECT_NEAR(CounterScale(1.3333f, 0.2f), 1.0f, 1e-5f);
    // The scale grows from 1 by the excess over 4:3 times the second argument: 1.7778 - 1.3333 =
    // 0.4444. At 4:3 the excess is zero, so the 0.2 above has no effect.
    EXPECT_NEAR(CounterScale(16.0f / 9.0f, 1.0f), 1.4444f, 1e-3f);
    EXPECT_NEAR(CounterShiftX(1.3333f, 5.0f), -1.0f, 1e-5f) << "x moves left by 1 at 4:3 too";
    // A tie goes to the even neighbour; rounding halves up would give 3 here.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    float v = 0.0f, x = 0.0f;
    // Ten seconds of frames at 60 a second. The speed in v must be carried from call to call, or
    // each step would start from rest.
    for (int i = 0; i < 600; ++i) x = SmoothDamp(x, 450.0f, v, 0.5f, 400.0f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 450.0f, 0.5f);
    // Cleared so that the next run starts from rest and not with the speed left by the loop.
    v = 0.0f;
    const float first = SmoothDamp(0.0f, 10000.0f, v, 0.5f, 400.0f, 1.0f / 60.0f);
    EXPECT_LE(first, 400.0f / 60.0f + 0.01f) << "the counter never runs faster than 400 gems a second";
}

}  // namespace
