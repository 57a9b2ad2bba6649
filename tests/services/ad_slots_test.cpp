// The ad controller's three slots against a recording host: when a request reaches the host,
// how a result, a refusal, a lost result or a host error comes back to the caller (once), how
// a banner is parked and closed, and how the channel rules change a request.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "services/ads/advertisement.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/share_manager.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

using namespace ardenfall;
using C = CombinQvManager;

namespace {

// One call as the host received it, kept with its arguments so that tests can check order and
// content after the fact.
struct HostCall {
    std::string method;
    HostArgs args;
};

// A request is parked in one of the controller's slots by a static call on C and goes to the host
// as ShowAdv in a later Frame. The test then plays the host's part by passing a text to
// DoQvCallBack, and the following Frame tells the caller, closes the ad and frees the slot. Most
// tests are this sequence with one step changed.
class AdSlots : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        QvCallback::Reset();
        UserData::Reset();
        // The world is made current before CreateQvAdvBg, which sets up the controller and the
        // canvas objects looked up just after.
        world.makeCurrent();
        QvCallback::platform = "Android";
        QvCallback::Channel = "vivo";
        Gtools::clock = [this] { return now; };
        QvCallback::hostCall = [this](const std::string& method, const HostArgs& args) -> nlohmann::json {
            // Recorded before the answer is chosen, so a call that is refused or throws still
            // counts.
            calls.push_back({method, args});
            if (method == "Jin_IsSuppotQv") return 1;
            if (method == "ShowAdv") {
                if (hostFails) throw HostError("the link dropped");
                // A refusal is -1 and uses up no id. Otherwise ids run upward from 7, so a test
                // with two ads can tell them apart as 7 and 8.
                return refuse ? -1 : nextId++;
            }
            return 0;
        };
        QvCallback::CreateQvAdvBg();
        ctrl = advertisement::instance;
        ASSERT_NE(ctrl, nullptr);
        ASSERT_NE(engine::Object::find("QvadvCanvasGo"), nullptr);
        // The WeChat side panel's canvas waits hidden for a battle's end.
        ASSERT_NE(ShareManager::Instance, nullptr);
        EXPECT_EQ(ShareManager::Instance->gameObject().name(), "QvJumpCanvasGo");
        Frame();
    }
    void TearDown() override {
        // The hooks capture this fixture and are cleared before anything is reset, so the clean-up
        // adds no calls to the record.
        QvCallback::hostCall = nullptr;
        Gtools::clock = nullptr;
        engine::ResetAll();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
    }
    void Frame(float dt = 1.0f / 60.0f) { world.step(dt); }
    // Empties the slots directly and not through C::ForceCloseHisQv, so that each row of a table
    // can start with nothing parked.
    void ForceCloseAll() {
        ctrl->InnerCombin.reset();
        ctrl->VideoCombin.reset();
        ctrl->BannerCombin.reset();
    }
    // Advances in small frames, as a game would, and not in one jump. The sum is a float and the
    // span can be off by about a step, so tests keep well clear of the limit they probe.
    void Seconds(float s) {
        for (float t = 0; t < s; t += 0.1f) Frame(0.1f);
    }
    // Keeps both values of each callback in order, so a test can tell no call, one call and a
    // repeated one apart.
    C::AdvCallback Record() {
        return [this](std::int32_t state, std::int32_t reward) { results.emplace_back(state, reward); };
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == method;
        return n;
    }
    std::vector<HostArgs> ArgsOf(const std::string& method) const {
        std::vector<HostArgs> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c.args);
        return out;
    }
    // Show type 1. The delay is in milliseconds, and the reward is 0, so a success is recorded as
    // {3, 0}.
    void Interstitial(int showid, int place = 5, int delay = 0) {
        C::CreateCombinQv(showid, 1, place, delay, 0, "", Record(), 0, 0, true, false);
    }
    // Show type 3. Without a callback of its own, a banner reports into the same list as the other
    // ads.
    void Banner(int showid, int place, C::AdvCallback cb = nullptr, bool onlyStyle = true) {
        C::CreateCombinQv(showid, 3, place, 0, 0, "", cb ? std::move(cb) : Record(), 0, 0, true, onlyStyle);
    }

    engine::World world;
    advertisement* ctrl = nullptr;
    std::vector<HostCall> calls;
    std::vector<std::pair<int, int>> results;
    int nextId = 7;
    bool refuse = false;
    bool hostFails = false;
    // This clock stands still while Frame runs. Ages of earlier ads are measured against it, but
    // waits and time-outs advance with the world's steps.
    LocalDateTime now{2025, 3, 4, 20, 0};
};

TEST_F(AdSlots, ARewardedVideoPaysOnceAndADuplicateResultIsIgnored) {
    C::CreateVideo(12, 30, 10, Record(), 0, "", 0);
    ASSERT_TRUE(ctrl->VideoCombin);
    EXPECT_EQ(Count("ShowAdv"), 0) << "a request is sent in the next step, not at once";
    Frame();
    ASSERT_EQ(Count("ShowAdv"), 1);
    const HostArgs expected = {12, 2, 0, 5, std::string(), -1, -1, -1, 10, std::string("0#0#0#0")};
    EXPECT_EQ(ArgsOf("ShowAdv")[0], expected);
    // State 2 means the host has accepted the ad and its result is awaited.
    EXPECT_EQ(ctrl->VideoCombin->QvState, 2);
    EXPECT_EQ(ctrl->VideoCombin->Groupserialid, 7);
    // The second field is the ad's id and the fourth the result. The third is not read as a
    // number, or the x would raise an error. The call returns the flag, and 2 counts as a success
    // just like 1.
    EXPECT_EQ(QvCallback::DoQvCallBack("0#7#x#2"), 2);
    EXPECT_TRUE(results.empty()) << "the result takes effect at the next step";
    Frame();
    ASSERT_EQ(results, (std::vector<std::pair<int, int>>{{3, 30}}));
    EXPECT_FALSE(ctrl->VideoCombin);
    // The host is told to close by the ad's id. The second value is 3 here, and the same when the
    // ad ends by time-out or by force, so it does not carry the outcome.
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<HostArgs>{{7, 3}}));
    // The slot is empty by now, so id 7 matches nothing.
    QvCallback::DoQvCallBack("0#7#x#1");
    Frame();
    EXPECT_EQ(results.size(), 1u) << "a second result for the same id pays nothing";
}

// A success followed at once by a failure report for the same ad keeps the success.
TEST_F(AdSlots, TheFirstResultOfAnAdSettlesIt) {
    C::CreateVideo(12, 5, 10, Record(), 0, "", 0);
    Frame();
    // Both messages arrive before the next step. The first takes the ad out of state 2, and the
    // second then finds nothing waiting, so the caller hears success once, with reward 5.
    QvCallback::DoQvCallBack("0#7#0#1");
    QvCallback::DoQvCallBack("0#7#0#-1");
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 5}}));
}

TEST_F(AdSlots, ResultMessages) {
    struct Case {
        const char* what;
        std::string text;
        bool raises;
        int returned;
        bool settles;
        bool canShowNoadvAfter;  // starting from true
    };
    // The returned value is only the flag of the message and does not say that an ad was matched:
    // another ad's id returns 1 and settles nothing. Three fields return -1 like a failure, yet
    // leave both the ad and the no-ad offer alone.
    const std::vector<Case> cases = {
        {"success", "0#7#0#1", false, 1, true, true},
        {"failure clears the no-ad offer", "0#7#0#-1", false, -1, true, false},
        {"flag 0 is no result and leaves the offer", "0#7#0#0", false, 0, false, true},
        {"three fields", "0#7#0", false, -1, false, true},
        {"another ad's id", "0#8#0#1", false, 1, false, true},
        {"a negative id", "0#-1#0#1", false, 1, false, true},
        {"a field that is no integer", "0#seven#0#1", true, 0, false, true},
        {"a flag that is no integer", "0#7#0#1.5", true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows that settle nothing leave their ad waiting, and a taken slot would drop the next
        // request. The id also goes back to 7, the one written in the messages.
        ctrl->VideoCombin.reset();
        nextId = 7;
        C::CreateVideo(12, 5, 10, Record(), 0, "", 0);
        Frame();
        ASSERT_EQ(ctrl->VideoCombin->QvState, 2);
        QvCallback::CanShowNoadv = true;
        if (c.raises) {
            EXPECT_THROW(QvCallback::DoQvCallBack(c.text), HostError);
        } else {
            EXPECT_EQ(QvCallback::DoQvCallBack(c.text), c.returned);
        }
        // Read before another Frame, which would report a settled ad and empty the slot.
        EXPECT_EQ(ctrl->VideoCombin->QvState != 2, c.settles);
        EXPECT_EQ(QvCallback::CanShowNoadv, c.canShowNoadvAfter);
    }
}

TEST_F(AdSlots, ARefusedRequestFailsInTheNextStep) {
    refuse = true;
    C::CreateVideo(12, 30, 10, Record(), 0, "", 0);
    Frame();
    // The first step sends the request and notes the refusal, and the second reports it. The
    // caller is therefore not called from within the step that sends.
    EXPECT_EQ(ctrl->VideoCombin->QvState, -1);
    EXPECT_TRUE(results.empty());
    Frame();
    // The reward is passed along on failure too, so a caller must go by the state -1 and not by
    // the amount.
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 30}}));
    EXPECT_EQ(Count("CloseAdv"), 0) << "nothing to close without an id";
    EXPECT_FALSE(ctrl->VideoCombin);
}

TEST_F(AdSlots, AHostErrorFailsTheRequestAndFreesTheSlot) {
    hostFails = true;
    C::CreateVideo(12, 30, 10, Record(), 0, "", 0);
    // The host's exception must not come out of the step; it ends as the same -1 that a refusal
    // gives.
    Frame();
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 30}}));
    EXPECT_FALSE(ctrl->VideoCombin);
}

// A result the host never sends ends the video after its time-out: the caller hears -1, the
// host is told to close it, the slot takes the next request and a late result pays nothing.
TEST_F(AdSlots, ALostResultEndsAfterTheSlotTimeOut) {
    // Set here so that the waits below fall on either side of it: 119 s is too short, and 1.5 s
    // more makes about 120.5.
    advertisement::VideoResultTimeoutSeconds = 120;
    C::CreateVideo(12, 1, 10, Record(), 0, "", 0);
    Frame();
    world.time().setTimeScale(0);  // the wait is unscaled, like the delay
    Seconds(119);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ctrl->VideoCombin);
    C::CreateVideo(13, 1, 10, Record(), 0, "", 0);
    // The second request was dropped and not queued. It has to be made again once the slot is
    // free, as happens below.
    EXPECT_EQ(ctrl->VideoCombin->Showid, 12) << "the slot is still taken";
    Seconds(1.5f);
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 1}}));
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<HostArgs>{{7, 3}}));
    C::CreateVideo(13, 1, 10, Record(), 0, "", 0);
    ASSERT_TRUE(ctrl->VideoCombin);
    EXPECT_EQ(ctrl->VideoCombin->Showid, 13);
    // The late text arrives while video 13 is parked but not yet sent, so there is no ad with id 7
    // to pay.
    QvCallback::DoQvCallBack("0#7#0#1");
    Frame();
    Frame();
    EXPECT_EQ(results.size(), 1u);
    // Video 13 was sent in the ordinary way and has its own id, so the late result neither paid
    // nor ended it.
    EXPECT_EQ(ctrl->VideoCombin->Groupserialid, 8);
}

TEST_F(AdSlots, TwoInterstitialsInOneFrameKeepTheFirst) {
    Interstitial(1);
    Interstitial(2);
    // The slot is taken from the moment of the request and not from its sending, so a second call
    // in the same frame is already too late.
    EXPECT_EQ(ctrl->InnerCombin->Showid, 1);
    EXPECT_TRUE(ctrl->InnerCombin->ForceMask);
    Frame();
    QvCallback::DoQvCallBack("0#7#0#1");
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 0}})) << "the dropped one is never called back";
    EXPECT_EQ(Count("ShowAdv"), 1);
}

TEST_F(AdSlots, ADelayRunsOnUnscaledTime) {
    world.time().setTimeScale(0);
    Interstitial(1, 5, 500);
    // The delay is 500 ms, so nothing may be sent after 0.4 s and the request must be out after
    // 0.6 s. With the time scale at 0, a delay on game time would not end.
    Seconds(0.4f);
    EXPECT_EQ(Count("ShowAdv"), 0);
    Seconds(0.2f);
    EXPECT_EQ(Count("ShowAdv"), 1);
}

TEST_F(AdSlots, BannerPlaces) {
    struct Case {
        int place;
        int parkedAt;
        int style;
    };
    for (const Case& c : std::vector<Case>{{99, 8, 0}, {15, 115, 1}, {219, 219, 1}, {325, 325, 2}, {2, 2, 0}}) {
        ctrl->BannerCombin.reset();
        // Place 15 is asked for as an interstitial and must still land in the banner slot, as
        // place 115. Place 99 moves to 8, and the other places stay as they are.
        C::CreateCombinQv(3, c.place == 15 ? 1 : 3, c.place, 0, 0, "", nullptr, 0, 0, true, true);
        ASSERT_TRUE(ctrl->BannerCombin) << c.place;
        EXPECT_EQ(ctrl->BannerCombin->Placeid, c.parkedAt) << c.place;
        EXPECT_EQ(ctrl->BannerCombin->BannerTypeIdx, c.style) << c.place;
        EXPECT_FALSE(ctrl->bannerCanvasShown) << "hidden until it shows";
    }
    Frame();
    // The canvas appears only with the step that sends the banner. The one shown is the last
    // row's, since each row emptied the slot before it.
    EXPECT_TRUE(ctrl->bannerCanvasShown);
    EXPECT_EQ(ctrl->BannerCombin->QvState, 2);
    // A banner waits for its end, whatever the time-outs of the other kinds.
    Seconds(200);
    EXPECT_TRUE(ctrl->BannerCombin);
}

TEST_F(AdSlots, AnInterstitialEndingClosesTheBannerWithoutItsCallback) {
    // The banner reports into its own list, so that its silence can be told from the
    // interstitial's result.
    std::vector<std::pair<int, int>> bannerResults;
    Banner(143, 219, [&](std::int32_t s, std::int32_t r) { bannerResults.emplace_back(s, r); });
    Frame();
    ASSERT_EQ(ctrl->BannerCombin->Groupserialid, 7);
    Interstitial(5);
    Frame();
    ASSERT_EQ(ctrl->InnerCombin->Groupserialid, 8);
    QvCallback::DoQvCallBack("0#8#0#1");
    Frame();
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_TRUE(bannerResults.empty());
    EXPECT_FALSE(ctrl->BannerCombin);
    EXPECT_FALSE(ctrl->bannerCanvasShown);
    // The interstitial that ended is closed first and the banner it takes down second. The host
    // hears about both, although the banner's caller does not.
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<HostArgs>{{8, 3}, {7, 3}}));
}

TEST_F(AdSlots, AForcedCloseCallsNobodyBack) {
    C::CreateVideo(12, 30, 10, Record(), 0, "", 0);
    Banner(143, 219);
    Frame();
    C::ForceCloseHisQv(true);
    EXPECT_FALSE(ctrl->VideoCombin);
    EXPECT_FALSE(ctrl->BannerCombin);
    // A further second of steps, to show that no callback was merely postponed.
    Seconds(1);
    EXPECT_TRUE(results.empty());
    // The video got id 7 and the banner 8 in the same step, and both are closed at the host in
    // that order.
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<HostArgs>{{7, 3}, {8, 3}}));
}

TEST_F(AdSlots, TheBannerButton) {
    std::vector<std::pair<int, int>> got;
    auto cb = [&](std::int32_t s, std::int32_t r) { got.emplace_back(s, r); };
    // Style 4 ends the banner with its current state.
    C::CreateCombinQv(143, 3, 245, 0, 0, "", cb, 2, 0, true, true);
    Frame();
    ctrl->ClickBannerSubBtn();
    // The first 2 is the state, still waiting for a result, and the second is the reward given
    // with the request. The callback comes within the click itself; no step runs in between.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_FALSE(ctrl->BannerCombin);
    // Style 3 plays a video for the banner's caller; the video's end closes the banner.
    got.clear();
    C::CreateCombinQv(144, 3, 135, 0, 0, "", cb, 4, 0, true, true);
    Frame();
    ctrl->ClickBannerSubBtn();
    ASSERT_TRUE(ctrl->VideoCombin);
    EXPECT_EQ(ctrl->VideoCombin->Showid, 999);
    // The video has no id until it is sent, and the message below needs that id. It is read from
    // the slot because the two banners have used up 7 and 8.
    Frame();
    QvCallback::DoQvCallBack("0#" + std::to_string(ctrl->VideoCombin->Groupserialid) + "#0#1");
    Frame();
    // One entry only: the state 3 comes from the video and the reward 4 from the banner's request.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_FALSE(ctrl->BannerCombin);
}

// How the channel rules change a request: (type, place, delay) as parked, or dropped.
TEST_F(AdSlots, ChannelRulesOfARequest) {
    struct Case {
        const char* what;
        const char* platform;
        const char* channel;
        int type, place, delay, mode;
        bool onlyStyle;
        double innerAgo, videoAgo;  // seconds since the last accepted ad of the kind
        std::optional<std::tuple<int, int, int>> parked;  // type, place, delay
    };
    // On tt an interstitial needs more than 29 s since the last one, 31 being enough, and the
    // delay of 10 ms rises to 300. A banner there turns into an interstitial, or into a video when
    // the interstitial is too recent, provided the last video is old enough: 70 s passes and 50
    // does not. On uc only the style-only banner at 125 stays a banner, moved to place 2.
    const std::vector<Case> cases = {
        {"tt: an interstitial 29 s after the last", "Android", "tt", 1, 5, 10, 0, false, 29, 999, std::nullopt},
        {"tt: an interstitial 31 s after it", "Android", "tt", 1, 5, 10, 0, false, 31, 999, {{1, 5, 300}}},
        {"tt: a banner 40 s after it", "Android", "tt", 3, 219, 10, 0, false, 40, 999, {{1, 5, 300}}},
        {"tt: a banner 20 s and a video 70 s ago", "Android", "tt", 3, 219, 10, 0, false, 20, 70, {{2, 5, 300}}},
        {"tt: a banner 20 s and a video 50 s ago", "Android", "tt", 3, 219, 10, 0, false, 20, 50, std::nullopt},
        {"tt: a banner of style only", "Android", "tt", 3, 219, 10, 0, true, 99, 99, std::nullopt},
        {"uc: a style-only banner at 125", "Android", "uc", 3, 125, 10, 0, true, 99, 99, {{3, 2, 10}}},
        {"uc: a banner at 125", "Android", "uc", 3, 125, 10, 0, false, 99, 99, {{1, 5, 10}}},
        {"uc: a style-only banner at 9", "Android", "uc", 3, 9, 10, 0, true, 99, 99, {{1, 5, 10}}},
        {"place 15 is banner place 115", "Android", "vivo", 1, 15, 10, 0, false, 99, 99, {{3, 115, 10}}},
        {"WeChat: a native request waits 700 ms", "WebGL", "wx", 3, 2, 100, 11, true, 99, 99, {{3, 2, 700}}},
        {"WeChat: a banner request keeps its delay", "WebGL", "wx", 3, 2, 100, 10, true, 99, 99, {{3, 2, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForceCloseAll();
        QvCallback::platform = c.platform;
        QvCallback::Channel = c.channel;
        QvCallback::_isSupportAdv = true;
        const C::Millis t = now.localMilliseconds();
        // The ages are written back from the frozen clock, so 29 s ago is exactly t - 29000 when
        // the rule compares.
        C::PreForceQvInnerTime = t - static_cast<C::Millis>(c.innerAgo * 1000);
        C::PreForceQvVideoTime = t - static_cast<C::Millis>(c.videoAgo * 1000);
        // No Frame follows in this test. It looks at the request as parked, so nothing reaches the
        // host and no callback is needed.
        C::CreateCombinQv(4, c.type, c.place, c.delay, c.mode, "", nullptr, 0, 0, true, c.onlyStyle);
        // The slots were emptied at the top of the row, so at most one is filled now, whichever
        // kind the rule chose.
        const C* parked = ctrl->InnerCombin ? ctrl->InnerCombin.get()
                          : ctrl->VideoCombin ? ctrl->VideoCombin.get()
                                              : ctrl->BannerCombin.get();
        if (!c.parked) {
            EXPECT_EQ(parked, nullptr);
            continue;
        }
        ASSERT_NE(parked, nullptr);
        EXPECT_EQ(parked->QvShowtype, std::get<0>(*c.parked));
        EXPECT_EQ(parked->Placeid, std::get<1>(*c.parked));
        EXPECT_EQ(parked->BannerDelaytime, static_cast<float>(std::get<2>(*c.parked)));
    }
}

}  // namespace
