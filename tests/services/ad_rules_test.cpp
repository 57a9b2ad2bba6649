// The ad rules as tables: the control word's digits, the rate test, the kind of ad each place
// gets, the ad-intensity tier, the review and re-check states, the WeChat banner form and the
// battle-end pattern.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/ads/combin_qv_manager.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

using namespace ardenfall;
using C = CombinQvManager;

namespace {

// The rules are static functions over static settings, so one test's values would leak into the
// next. The fixture resets them on both sides and replaces chance and time with two members that a
// test sets before it calls a rule.
class AdRules : public testing::Test {
protected:
    void SetUp() override {
        QvCallback::Reset();
        UserData::Reset();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        // The bound asked for is ignored: the rule receives exactly the draw the test has set,
        // even one outside the range.
        Gtools::randomBelow = [this](std::uint32_t) { return draw; };
        Gtools::clock = [this] { return now; };
    }
    void TearDown() override {
        // Both hooks capture the fixture, which is destroyed after each test, so they are cleared
        // before it goes.
        Gtools::randomBelow = nullptr;
        Gtools::clock = nullptr;
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
    }
    // Failed battles are set to 0 so that n is the whole count, whichever way a rule combines the
    // two.
    void Battles(int n) {
        UserData::FinishBattleNum = n;
        UserData::FailedBattleNum = 0;
    }
    std::uint32_t draw = 0;
    LocalDateTime now{2025, 1, 7, 10, 30};  // a Tuesday
};

TEST_F(AdRules, DigitsOfTheControlWord) {
    struct Case {
        std::int64_t word;
        std::vector<int> digits;  // units digit first
    };
    // Index t selects the digit at 10 to the power t: 90156532 gives 2, 3, 5 and so on, then zeros
    // past its eighth digit. 9876543210 needs more than 32 bits. A negative word gives the digits
    // of its magnitude, and INT64_MIN has no positive counterpart in 64 bits, so simply negating
    // the word would overflow there.
    const std::vector<Case> cases = {
        {90156532, {2, 3, 5, 6, 5, 1, 0, 9, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {9876543210, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {-4321, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0}},
        {INT64_MIN, {8, 0, 8, 5, 7, 7, 4, 5, 8, 6}},  // 9223372036854775808
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        QvCallback::QvControlPara = c.word;
        for (int t = 0; t < 10; ++t) EXPECT_EQ(C::GetQvControlParaIdx(static_cast<C::QVTYPE>(t)), c.digits[t]) << t;
        // Only the four place digits can say "no ad".
        EXPECT_EQ(C::CanShowQvtype(C::QVVIDEOINNER), c.digits[2] != 0);
        EXPECT_EQ(C::CanShowQvtype(C::QVBANNERHIT), c.digits[3] != 0);
        EXPECT_EQ(C::CanShowQvtype(C::QVINNERBANNER), c.digits[5] != 0);
        // This holds for word 0 too, where each digit is zero: a rewarded video is not switched
        // off by its digit.
        EXPECT_TRUE(C::CanShowQvtype(C::QVVIDEOREWARD));
    }
}

// The rate test of a digit d is 10 d percent: below 20 never, above 89 always, else a draw.
TEST_F(AdRules, RateTestBounds) {
    struct Case {
        int rate;
        std::uint32_t draw;
        bool in;
    };
    // The draw passes when it is not above the rate: at 20, a draw of 20 is in and 21 is out. Rate
    // 10 fails even with draw 0, because the lower bound is tested before the draw, and rate 90
    // passes with 99 for the same reason at the upper end.
    const std::vector<Case> cases = {
        {0, 0, false}, {10, 0, false}, {19, 0, false}, {20, 20, true},  {20, 21, false},
        {50, 50, true}, {50, 51, false}, {89, 89, true}, {90, 99, true}, {100, 99, true},
    };
    for (const Case& c : cases) {
        draw = c.draw;
        EXPECT_EQ(C::IsInRate(c.rate, C::QVVIDEOINNER), c.in) << c.rate << " drawing " << c.draw;
    }
}

// The tier comes from the battles and the word's two lowest digits, and the kind of ad from a
// higher digit, which stands for a rate. A digit of 0 gives no ad at the three places that are not
// rewarded. Otherwise the draw picks between the place's two kinds.
TEST_F(AdRules, KindOfAdPerPlaceAndTier) {
    struct Case {
        const char* what;
        std::int64_t word;
        int battles;
        std::uint32_t draw;
        int tier;
        C::SHOWADVTYPE reward, videoInner, innerBanner, bannerHit;
    };
    // In the default word the hundreds digit is 5, a rate of 50, so draw 50 gives an interstitial
    // and 51 a video. Its digit 1 at 100000 means rate 10, which fails, so the inner banner
    // becomes an interstitial; digit 9 there turns it into a banner. For the tier, a is the units
    // digit and b the tens: with a = 2 and b = 3, one battle gives tier 0, two give 1 and five
    // give 3. Word 52 has b = 5, which leaves room for tier 2 at three battles.
    const std::vector<Case> cases = {
        {"default word, 5 battles", 90156532, 5, 50, 3, C::ADVVIDEO, C::ADVINNER, C::ADVINNER, C::ADVBANNER},
        {"default word, a draw above the rate", 90156532, 5, 51, 3, C::ADVVIDEO, C::ADVVIDEO, C::ADVINNER,
         C::ADVBANNER},
        {"default word, new player", 90156532, 1, 0, 0, C::ADVVIDEO, C::ADVINNER, C::ADVINNER, C::ADVBANNER},
        {"default word, 2 battles", 90156532, 2, 0, 1, C::ADVVIDEO, C::ADVINNER, C::ADVINNER, C::ADVBANNER},
        {"word 0 before the first battle", 0, 0, 0, 1, C::ADVVIDEO, C::ADVNONE, C::ADVNONE, C::ADVNONE},
        {"word 0 after it", 0, 1, 0, 3, C::ADVVIDEO, C::ADVNONE, C::ADVNONE, C::ADVNONE},
        {"interstitial digit 9 always", 900, 0, 99, 1, C::ADVVIDEO, C::ADVINNER, C::ADVNONE, C::ADVNONE},
        {"interstitial digit 1 never", 100, 0, 0, 1, C::ADVVIDEO, C::ADVVIDEO, C::ADVNONE, C::ADVNONE},
        {"rewarded places at rate 90", 9000000, 0, 99, 1, C::ADVINNER, C::ADVNONE, C::ADVNONE, C::ADVNONE},
        {"banner digit 9", 900000, 0, 99, 1, C::ADVVIDEO, C::ADVNONE, C::ADVBANNER, C::ADVNONE},
        {"tier 2 needs b above a + 1", 52, 3, 0, 2, C::ADVVIDEO, C::ADVNONE, C::ADVNONE, C::ADVNONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvCallback::QvControlPara = c.word;
        Battles(c.battles);
        draw = c.draw;
        EXPECT_EQ(C::GetHighAdvType(), c.tier);
        // Both functions must give the same tier for each row.
        EXPECT_EQ(C::GetAdvCtrlType(), c.tier);
        EXPECT_EQ(C::GetShowAdvtypeForQvVideoReward(), c.reward);
        EXPECT_EQ(C::GetShowAdvtypeForQvVideoInner(), c.videoInner);
        EXPECT_EQ(C::GetShowAdvtypeForQvInnerBanner(), c.innerBanner);
        EXPECT_EQ(C::GetShowAdvtypeForQvBannerHit(), c.bannerHit);
        // The native place answers banner whatever the word, even for word 0, which silences the
        // other places that are not rewarded.
        EXPECT_EQ(C::GetShowAdvtypeForBannerNative(), C::ADVBANNER);
    }
}

// The review state is the channel's or the server's word only: no built-in date puts a build
// in review, and a desktop without a host never is.
TEST_F(AdRules, ReviewAndReCheckStates) {
    // One row holds every input the two states are read from. A server version of 99999 stands for
    // none heard. In each row where review is true recheck is true as well, but not the reverse:
    // server version 100 against 0 gives recheck alone.
    struct Case {
        const char* what;
        const char* platform;
        const char* channel;
        int servVersion, checkVersion;
        bool checkDate;
        const char* advScene;
        LocalDateTime when;
        int battles;
        bool review, recheck;
    };
    const LocalDateTime tuesday{2025, 1, 7, 10, 30};
    // The vivo rows turn on tier, hour and weekday together. Two battles mean tier 1 under the
    // default control word and five mean tier 3, which is not in recheck even at 10:30 on a
    // Tuesday. For tier 1 the state holds at 10:30 and 17:59, but not at 12:30, at 18:00 or on the
    // Saturday. The row for scene 1095 has the same settings as the first vivo row that is in
    // review, apart from the battles, and comes out false.
    const std::vector<Case> cases = {
        {"desktop, no version heard, days before the built-in date", "Linux", "", 99999, 0, false, "",
         {2024, 4, 14, 12}, 5, false, false},
        {"desktop, no version heard, long after it", "Linux", "", 99999, 0, false, "", {2025, 1, 1}, 5, false,
         false},
        {"Android, the channel says review", "Android", "vivo", 0, 0, true, "", tuesday, 5, true, true},
        {"Android, no version heard, review flag off", "Android", "oppo", 99999, 0, false, "", {2024, 4, 14}, 5,
         false, false},
        {"Android, an ad user is never in review", "Android", "vivo", 0, 0, true, "1095", tuesday, 0, false, false},
        {"the editor", "WindowsEditor", "", 0, 0, true, "", tuesday, 0, false, false},
        {"developer channel", "Android", "demo", 0, 0, true, "", tuesday, 0, false, false},
        {"WeChat, server version is the checked one", "WebGL", "wx", 7, 7, false, "", tuesday, 5, true, true},
        {"WeChat, server version 100 above it", "WebGL", "wx", 100, 0, false, "", tuesday, 5, false, true},
        {"WeChat, no version heard", "WebGL", "wx", 99999, 0, false, "", {2024, 4, 14}, 5, false, false},
        {"tt, checked version", "Android", "tt", 3, 3, false, "", tuesday, 5, true, true},
        {"vivo tier 1 on a Tuesday at 10:30", "Android", "vivo", 0, 0, false, "", tuesday, 2, false, true},
        {"vivo tier 1 at 12:30", "Android", "vivo", 0, 0, false, "", {2025, 1, 7, 12, 30}, 2, false, false},
        {"vivo tier 1 at 17:59", "Android", "vivo", 0, 0, false, "", {2025, 1, 7, 17, 59}, 2, false, true},
        {"vivo tier 1 at 18:00", "Android", "vivo", 0, 0, false, "", {2025, 1, 7, 18, 0}, 2, false, false},
        {"vivo tier 1 on a Saturday", "Android", "vivo", 0, 0, false, "", {2025, 1, 11, 10, 30}, 2, false, false},
        {"vivo tier 3", "Android", "vivo", 0, 0, false, "", tuesday, 5, false, false},
        {"huawei tier 0", "Android", "huawei", 0, 0, false, "", tuesday, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every setting is written for each row, since the values are static and would otherwise
        // carry over from the row before.
        QvCallback::platform = c.platform;
        QvCallback::Channel = c.channel;
        QvCallback::ServVersionid = c.servVersion;
        QvCallback::CheckVersionid = c.checkVersion;
        QvCallback::IsInCheckDate = c.checkDate;
        UserData::AdvSceneid = c.advScene;
        now = c.when;
        Battles(c.battles);
        EXPECT_EQ(C::IsInCheckState(), c.review);
        EXPECT_EQ(C::IsInReCheckState(), c.recheck);
        // Free video is exactly the opposite of the re-check state.
        EXPECT_EQ(C::CanUseFreeVideo(), !c.recheck);
    }
}

// The rules a host answers: with ads off, or the channel hiding non-rewarded ads in review,
// requests are refused; a purchase ends non-rewarded ads.
TEST_F(AdRules, NonRewardedAdsFollowPurchasesAndReview) {
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    QvCallback::_isSupportAdv = true;
    // Equal versions put the WeChat host in review, as in the table above; the value 4 itself does
    // not matter.
    QvCallback::ServVersionid = QvCallback::CheckVersionid = 4;
    bool bought = false;
    // The hook holds a reference to the local variable, so changing it later changes the answer
    // without installing the hook again. It is cleared at the end of the test, before the variable
    // goes out of scope.
    C::boughtAnything = [&] { return bought; };
    EXPECT_TRUE(C::IsSupportNoRewardAdv());
    EXPECT_TRUE(C::IsNoSupportQvAdvSpecial(false)) << "wx hides non-rewarded ads in review";
    // The argument tells whether the ad is a rewarded one, and those stay available in review.
    EXPECT_FALSE(C::IsNoSupportQvAdvSpecial(true));
    EXPECT_TRUE(C::IsNeedReCheckUI());
    EXPECT_FALSE(C::IsSupportOnlyAfterCheckOfNoRewardAdv()) << "re-check state";
    bought = true;
    EXPECT_FALSE(C::IsSupportNoRewardAdv());
    // The purchase still counts at this point; switching payments off outweighs it.
    QvCallback::_isSupportPay = false;
    EXPECT_TRUE(C::IsSupportNoRewardAdv()) << "no purchases offered: ads are the only income";
    // With ads off altogether, the exception for a host without purchases no longer helps.
    QvCallback::_isSupportAdv = false;
    EXPECT_FALSE(C::IsSupportQvAdv());
    EXPECT_FALSE(C::IsSupportNoRewardAdv());
    C::boughtAnything = nullptr;
}

// The WeChat banner form at native rates 10, 50 and 100, by the times since the last banner
// and the last native ad.
TEST_F(AdRules, CheckBannerModeAtRates) {
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    // Taken from the frozen fixture clock, so the ages set below are exact and do not depend on
    // how long the test runs.
    const C::Millis t0 = now.localMilliseconds();
    const C::Millis never = C::kMinTime;
    struct Case {
        const char* what;
        int rate;
        int mode;
        double bannerAgo, nativeAgo;  // seconds; < 0 never
        std::uint32_t draw;
        bool force;
        int expected;
    };
    // Mode 10 is the banner form and 11 the native one. In the first four rows at rate 50 the draw
    // points the other way, so the times must decide: a banner 5 s ago gives native despite draw
    // 99, and a native ad 5 s ago gives a banner despite draw 0. With ages of 25 s and 20 s
    // neither time decides and the draw does, 50 going native and 51 not. The last two rows have
    // rate 100, which would turn a banner native, and check what is exempt.
    const std::vector<Case> cases = {
        {"rate 100 turns a banner native", 100, 10, -1, -1, 99, false, 11},
        {"rate 10 turns a native request into a banner", 10, 11, -1, -1, 0, false, 10},
        {"rate 10: the native ad the more recent, a banner", 10, 20, 100, 30, 0, false, 20},
        {"rate 50: a banner 5 s ago, native next", 50, 10, 5, -1, 99, false, 11},
        {"rate 50: a native ad 5 s ago, a banner next", 50, 11, -1, 5, 0, false, 10},
        {"rate 50: native 40 s ago, banner 20 s ago", 50, 10, 20, 40, 99, false, 11},
        {"rate 50: banner 35 s ago, native 20 s ago", 50, 11, 35, 20, 0, false, 10},
        {"rate 50: a draw at the rate goes native", 50, 10, 25, 20, 50, false, 11},
        {"rate 50: a draw above it stays banner", 50, 11, 25, 20, 51, false, 10},
        {"a forced form is left", 100, 10, -1, -1, 0, true, 10},
        {"a mode that is no WeChat form is left", 100, 12, -1, -1, 0, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvCallback::WxUseNativeRate = c.rate;
        // An age becomes a moment in milliseconds, 35 s ago being t0 - 35000; a negative age
        // becomes the "never" value.
        C::PreForceBannerTime = c.bannerAgo < 0 ? never : t0 - static_cast<C::Millis>(c.bannerAgo * 1000);
        C::PreForceNativeTime = c.nativeAgo < 0 ? never : t0 - static_cast<C::Millis>(c.nativeAgo * 1000);
        draw = c.draw;
        C combin;
        // Show type 3 is a banner request, the kind whose form is to be chosen.
        combin.QvShowtype = 3;
        combin.Bannermode = c.mode;
        combin.ForceBannerMode = c.force;
        C::CheckBannerMode(&combin);
        EXPECT_EQ(combin.Bannermode, c.expected);
    }
    // Off the WeChat host nothing changes.
    QvCallback::platform = "Android";
    // Same rate and mode as the first row, which came out as 11. Only the platform differs, and
    // the mode stays 10.
    C combin;
    combin.QvShowtype = 3;
    combin.Bannermode = 10;
    combin.ForceBannerMode = false;
    QvCallback::WxUseNativeRate = 100;
    C::CheckBannerMode(&combin);
    EXPECT_EQ(combin.Bannermode, 10);
    // The 20 s for kind 4 is no leftover of the table: its last row set both the banner and the
    // native time to "never".
    EXPECT_EQ(C::GetDifftimeOfAdv(4, 0), 20.0f);
    EXPECT_GT(C::GetDifftimeOfAdv(2, 0), 1e9f) << "a kind never shown is long ago";
}

TEST_F(AdRules, BattleEndPatterns) {
    struct Case {
        int digit;
        std::set<int> shows;  // of games 1 to 15
    };
    // The game number is matched against a repeating cycle. Digits 0 and 3 share every third game;
    // digit 4 skips the first of each three and digit 5 the first of each four. Digits 6, 7 and 8
    // repeat after five games: digit 7 shows at 2, 4 and 5, then at 7, 9 and 10. Digit 9 repeats
    // after seven, so 15 games cover two full rounds of the longest cycle.
    const std::vector<Case> cases = {
        {0, {3, 6, 9, 12, 15}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {2, {2, 4, 6, 8, 10, 12, 14}},
        {3, {3, 6, 9, 12, 15}},
        {4, {2, 3, 5, 6, 8, 9, 11, 12, 14, 15}},
        {5, {2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15}},
        {6, {3, 5, 8, 10, 13, 15}},
        {7, {2, 4, 5, 7, 9, 10, 12, 14, 15}},
        {8, {1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15}},
        {9, {2, 4, 6, 7, 9, 11, 13, 14}},
    };
    for (const Case& c : cases) {
        // The pattern digit is the tenth, at 1000000000. The cast comes before the product because
        // 3 times that already exceeds a 32-bit int. The remainder fills the lower digits, which
        // must not affect the pattern.
        QvCallback::QvControlPara = static_cast<std::int64_t>(c.digit) * 1000000000 + 156532;
        std::set<int> shown;
        for (int g = 1; g <= 15; ++g)
            if (QvCallback::QvGameEndShow(g)) shown.insert(g);
        // Comparing whole sets catches a game shown by mistake as well as one left out.
        EXPECT_EQ(shown, c.shows) << "digit " << c.digit;
    }
}

TEST_F(AdRules, BridgeTests) {
    // The numbers are floats, yet whole ones are written without a decimal point and 100000
    // without an exponent, while fractions such as 12.5 keep their digits.
    EXPECT_EQ(QvCallback::PlaceRectText(0, 1530, 1080, 150), "0#1530#1080#150");
    EXPECT_EQ(QvCallback::PlaceRectText(12.5f, -3, 0.25f, 100000), "12.5#-3#0.25#100000");
    struct Case {
        const char* channel;
        bool hides;
    };
    // The channel name is compared as a whole: meta233 hides the ads and meta233adv does not, so a
    // prefix test would break the last row.
    for (const Case& c : std::vector<Case>{{"uc", true}, {"qqgame", true}, {"baidu", true}, {"tt", true},
                                           {"wx", true}, {"mi", true}, {"meta233", true}, {"vivo", false},
                                           {"", false}, {"meta233adv", false}}) {
        QvCallback::Channel = c.channel;
        EXPECT_EQ(QvCallback::IsChannelOfNeedHideAdvOfCheckState(), c.hides) << c.channel;
    }
    QvCallback::Channel = "vivo";
    // On vivo the limit lies between one and two finished battles.
    UserData::FinishBattleNum = 1;
    EXPECT_TRUE(QvCallback::NosupportMaskAdv());
    UserData::FinishBattleNum = 2;
    EXPECT_FALSE(QvCallback::NosupportMaskAdv());
    QvCallback::Channel = "";
    UserData::AdvSceneid = "1095";
    EXPECT_TRUE(QvCallback::IsAdvUser());
    UserData::AdvSceneid = "1089";
    EXPECT_FALSE(QvCallback::IsAdvUser());
    // The two values sit on either side of the limit: 9 still rules native ads out and 10 does
    // not.
    QvCallback::AndroidNativeCtrltype = 9;
    EXPECT_TRUE(QvCallback::UneableUseNative());
    QvCallback::AndroidNativeCtrltype = 10;
    EXPECT_FALSE(QvCallback::UneableUseNative());
}

}  // namespace
