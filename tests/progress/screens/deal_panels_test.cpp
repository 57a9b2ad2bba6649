// The deal and offer panels: the countdown's text, the discount, the full-screen deal leaving
// with the deal's end, the pro pack's one-in-three showing, and the offer panel's random
// choice among the products that may be offered.
#include "progress/screens/deal_panels.h"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progress/deal_data.h"
#include "tests/progress/flight_fixture.h"

namespace ardenfall {
namespace {

// Checks the deal panels from their text helpers up to live components. The countdown, the
// discount and the pro pack's showing are static calls compared with tables. The offer panel runs
// in a world with a scripted draw and a single usable product, and makes its choice when its
// object is activated. The last test moves a fake clock past the deal's end and watches the
// full-screen panel go.
TEST(DealCountdown, MinutesRoundAndSecondsShowTheirPart) {
    struct Row {
        std::int64_t left;
        const char* english;
        const char* chinese;
    };
    // Minutes are rounded to the nearest while seconds are the plain remainder, so the two do not
    // add up to the time left: 90 s is 1.5 minutes and shows as 02 min 30 sec, 89 s as 01 min 29
    // sec. A negative time shows as zero.
    const Row rows[] = {
        {0, "00 min 00 sec remain", "限时优惠还剩: 00分 00秒"},
        {29, "00 min 29 sec remain", "限时优惠还剩: 00分 29秒"},
        {30, "01 min 30 sec remain", "限时优惠还剩: 01分 30秒"},
        {89, "01 min 29 sec remain", "限时优惠还剩: 01分 29秒"},
        {90, "02 min 30 sec remain", "限时优惠还剩: 02分 30秒"},
        {42 * 60, "42 min 00 sec remain", "限时优惠还剩: 42分 00秒"},
        {-5, "00 min 00 sec remain", "限时优惠还剩: 00分 00秒"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DealPanel::FormatTimeLeft(r.left, false), r.english) << r.left;
        EXPECT_EQ(DealPanel::FormatTimeLeft(r.left, true), r.chinese) << r.left;
    }
}

TEST(DealCountdown, TheDiscountShowsOnlyForALowerPrice) {
    EXPECT_EQ(DealPanel::DiscountText(10.0f, 7.5f), "-25%");
    // 2.50 off 4.99 is 50.1 percent, shown as whole percent. Equal, higher or zero prices give an
    // empty text, so an old price of 0 is not divided by.
    EXPECT_EQ(DealPanel::DiscountText(4.99f, 2.49f), "-50%");
    EXPECT_EQ(DealPanel::DiscountText(5.0f, 5.0f), "");
    EXPECT_EQ(DealPanel::DiscountText(0.0f, 0.0f), "");
    EXPECT_EQ(DealPanel::DiscountText(5.0f, 6.0f), "");
}

TEST(ProPack, ShowsOnTheFirstOfEveryThreeAsks) {
    // The counter is static and shared by the whole process, so it is reset here and again at the
    // end to keep the tests independent.
    FullScreenProPackDealPanel::showAttemptCount = 0;
    std::vector<bool> shown;
    for (int i = 0; i < 7; ++i)
        shown.push_back(FullScreenProPackDealPanel::ShouldWeShowDealPackGivenThatItShouldBeNotAlwaysShown());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, false, true}));
    FullScreenProPackDealPanel::showAttemptCount = 0;
}

class OfferPanel : public flight_test::FlightWorld {
protected:
    void SetUp() override {
        FlightWorld::SetUp();
        RegisterDealComponents();
        // Hands out the scripted numbers in order, then 0 once they run out. The remainder keeps
        // the index inside the n cards, and drawn counts every request.
        Offers::draw = [this](std::int32_t n) {
            const std::int32_t d = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) draws.pop_front();
            ++drawn;
            return d % n;
        };
        Offers::canUseSku = [this](const std::string& sku) { return sku == usable; };
    }
    void TearDown() override {
        Offers::draw = nullptr;
        Offers::canUseSku = nullptr;
        DealData::Reset();
        FlightWorld::TearDown();
    }
    Offers& Panel() {
        engine::Object& o = world.createObject("Offers");
        // The object is switched off before the component is added, so the choice waits until skus
        // is filled and the test activates it.
        o.setActive(false);
        Offers& offers = o.addComponent<Offers>();
        offers.skus = {"sku_gems_330", "sku_starter_pack", "sku_three_giant", "sku_no_ads"};
        return offers;
    }
    std::deque<std::int32_t> draws;
    std::int32_t drawn = 0;
    std::string usable = "sku_three_giant";
};

// At most one draw per card; the first usable one drawn is shown; draws may repeat and miss.
TEST_F(OfferPanel, ShowsTheFirstUsableProductDrawnWithinOneDrawPerCard) {
    struct Row {
        std::deque<std::int32_t> draws;
        std::int32_t shown;
        std::int32_t drawn;
    };
    // The usable product has index 2. {0, 1, 2} misses twice and hits on the third draw, while
    // four zeros use up the four draws allowed for four cards and leave -1. In the last row the 2
    // stands fifth and is never drawn.
    const Row rows[] = {{{2}, 2, 1}, {{0, 1, 2}, 2, 3}, {{0, 0, 0, 0}, -1, 4}, {{1, 3, 1, 3, 2}, -1, 4}};
    for (const Row& r : rows) {
        draws = r.draws;
        drawn = 0;
        Offers& offers = Panel();
        offers.gameObject().setActive(true);
        EXPECT_EQ(offers.showidx, r.shown);
        EXPECT_EQ(drawn, r.drawn);
        engine::Object::destroyImmediate(&offers.gameObject());
    }
}

TEST_F(OfferPanel, WithNothingShownTheBuyButtonOnlyRefuses) {
    usable = "";
    Offers& offers = Panel();
    offers.gameObject().setActive(true);
    ASSERT_EQ(offers.showidx, -1);
    // An index of -1 must be caught before it is used to look up a product; the refusal also
    // leaves isplaying unset.
    EXPECT_FALSE(offers.Purchase());
    EXPECT_FALSE(offers.isplaying);
}

TEST_F(OfferPanel, TheFullScreenDealLeavesWithTheDealsEnd) {
    engine::DateTime clock{2026, 12, 30, 15, 0, 0};
    // Old deal data is dropped and the clock replaced before Load, so the deal being tested starts
    // at this clock's time.
    DealData::Reset();
    DealData::now = [&clock] { return clock; };
    DealData::draw = [] { return 0.0f; };
    DealData::Load();
    ASSERT_FALSE(DealData::IsExpired());
    engine::Object& o = world.createObject("FullScreenDealPanel");
    o.addComponent<FullScreenDealPanel>();
    // The reference o must not be used once the panel has destroyed its object; the token can
    // still be read afterwards.
    auto alive = o.lifeToken();
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(*alive);
    // Two hours on, 15:00 becomes 17:00, past the end of the deal drawn above.
    clock.hour += 2;
    world.step(1.0f / 60.0f);
    // A second step leaves room for a removal asked for in the first to take effect.
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(*alive) << "the panel removed itself once the deal ended";
}

}  // namespace
}  // namespace ardenfall
