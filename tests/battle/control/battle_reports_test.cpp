// Around every battle: the state reports with their fixed codes, the early-funnel report,
// the banner cycle's timings, the end-of-battle ad offer, the timed challenge of the first
// campaign levels and the one-off end-of-campaign gem reward.
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/end_of_game_gems_reward.h"
#include "battle/control/game_battle_reward.h"
#include "battle/control/game_controller.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "tests/battle/control/results_fixture.h"

namespace ardenfall {
namespace {

using testing_support::ResultBattle;
using testing_support::ResultPorts;
using namespace std::chrono_literals;

// A wall clock the test moves by hand.
class ManualClock {
public:
    // Puts a lambda holding this object's address into the static BattleChallenge::Now hook, so a
    // ManualClock must outlive the code that asks for the time. A copy would not be read, because
    // the hook keeps pointing at the object that was constructed here.
    ManualClock() {
        BattleChallenge::Now = [this] { return now; };
    }
    // Puts the real clock back. Without this, the hook would keep a pointer to a destroyed object,
    // and later tests in the same process would read through it.
    ~ManualClock() {
        BattleChallenge::Now = [] { return BattleChallenge::Clock::now(); };
    }
    void Advance(std::chrono::milliseconds d) { now += d; }
    // The starting value is arbitrary. The tests depend only on the differences made with Advance,
    // never on the absolute time.
    BattleChallenge::TimePoint now = BattleChallenge::Clock::now();
};

// ---------------------------------------------------------------- state reports

struct MatchReportCase {
    // The codes expected for one state, in order. The remark belongs to the first of them and is
    // not compared when codes is empty, as for state 2.
    std::int32_t state;
    std::vector<std::int32_t> codes;
    const char* remark;
};

class BattleReportsInAMatch : public testing::TestWithParam<MatchReportCase> {};

TEST_P(BattleReportsInAMatch, UseTheFixedCodes) {
    const MatchReportCase& c = GetParam();
    ResultPorts ports;
    ports.publisher.retain = 4;  // outside the early funnel
    ResultBattle b(GameType::MATCH);
    // The frame time is fixed point with 4096 units to the second: 125 * 4096 is 125 s, which
    // gives the remark "02:05" of state 1. The extra 900 units are about 0.22 s and show that the
    // fraction is dropped, not rounded into the text.
    MatchManager::instance().frameTime = 125 * 4096 + 900;
    b.gc().ReportBattleState(c.state);
    EXPECT_EQ(ports.publisher.Codes(), c.codes);
    if (!c.codes.empty()) {
        EXPECT_EQ(ports.publisher.reports[0].remark, c.remark);
    }
    // The battle state is passed on exactly once for every state in the table, even for state 2,
    // which sends no coded report at all.
    ASSERT_EQ(ports.publisher.battleStates.size(), 1u);
    EXPECT_EQ(ports.publisher.battleStates[0], std::make_pair(c.state, true));
}

INSTANTIATE_TEST_SUITE_P(States, BattleReportsInAMatch,
                         testing::Values(MatchReportCase{0, {60000}, "4"}, MatchReportCase{1, {60001}, "02:05"},
                                         MatchReportCase{2, {}, ""}, MatchReportCase{3, {60003}, ""}));

// One call of ReportBattleState with the player data it depends on. The remark is built from
// retain and a step number: campaign level 7 with retain 2 gives "d2vm07", and endless day 14 with
// retain 1 gives "d1vm214", that is 200 + 14.
struct FunnelCase {
    const char* name;
    GameType type;
    std::int32_t state, mapLevel, day, logins, retain;
    const char* remark;  // "" for no funnel report
};

class BattleReportsFunnel : public testing::TestWithParam<FunnelCase> {};

TEST_P(BattleReportsFunnel, ReportsTheEarlyStepsOfPlayersFromAnAdvert) {
    const FunnelCase& c = GetParam();
    ResultPorts ports;
    ports.progress.mapLevel = c.mapLevel;
    ports.modes.day = c.day;
    ports.publisher.logins = c.logins;
    ports.publisher.retain = c.retain;
    ResultBattle b(c.type);
    b.gc().ReportBattleState(c.state);
    std::vector<std::string> funnel;
    // Other codes can be sent by the same call, so only code 10200 is collected here. Comparing
    // whole vectors afterwards also catches a step that is reported twice.
    for (const auto& r : ports.publisher.reports)
        if (r.code == 10200) funnel.push_back(r.remark);
    if (std::string(c.remark).empty()) EXPECT_TRUE(funnel.empty());
    else EXPECT_EQ(funnel, std::vector<std::string>{c.remark});
}

// The rows come in pairs around the limits: campaign level 7 reports and 8 does not, endless day
// 14 reports and 15 does not, retain 2 reports and 3 does not. A tournament loss counts as a step
// while a campaign loss does not, and a start or a match gives none.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, BattleReportsFunnel,
    testing::Values(FunnelCase{"CampaignWin", GameType::CAMPAIGN, 1, 7, 0, 1, 2, "d2vm07"},
                    FunnelCase{"CampaignLateLevel", GameType::CAMPAIGN, 1, 8, 0, 1, 2, ""},
                    FunnelCase{"CampaignLoss", GameType::CAMPAIGN, 2, 3, 0, 1, 2, ""},
                    FunnelCase{"TournamentLoss", GameType::TOURNAMENT, 2, 0, 0, 1, 0, "d0vm12"},
                    FunnelCase{"EndlessWin", GameType::ENDLESS_GHOULS, 1, 0, 14, 1, 1, "d1vm214"},
                    FunnelCase{"EndlessLateDay", GameType::ENDLESS_GHOULS, 1, 0, 15, 1, 1, ""},
                    FunnelCase{"SagaWin", GameType::SAGA, 1, 0, 0, 0, 1, "d1vm31"},
                    FunnelCase{"TowerSecondLoginDoesNotCount", GameType::TOWER, 1, 4, 0, 2, 1, ""},
                    FunnelCase{"Start", GameType::CAMPAIGN, 0, 1, 0, 1, 1, ""},
                    FunnelCase{"ThirdDay", GameType::CAMPAIGN, 1, 1, 0, 1, 3, ""},
                    FunnelCase{"Match", GameType::MATCH, 1, 1, 0, 1, 1, ""}),
    [](const testing::TestParamInfo<FunnelCase>& i) { return std::string(i.param.name); });

// The second value of each recorded pair is the flag under test. It is false only for a win on
// days 1, 5 and 7; day 8 is even and day 9 is past the limit, so both keep true. A loss keeps true
// on all the days tried.
TEST(BattleReportsCounting, OddEndlessNightsUpToTheSeventhAreNotCountedAgain) {
    for (std::int32_t day : {1, 5, 7, 8, 9}) {
        ResultPorts ports;
        ports.modes.day = day;
        ResultBattle b(GameType::ENDLESS_GHOULS);
        b.gc().ReportBattleState(1);
        b.gc().ReportBattleState(2);
        const bool checkpoint = day % 2 == 1 && day <= 7;
        EXPECT_EQ(ports.publisher.battleStates,
                  (std::vector<std::pair<std::int32_t, bool>>{{1, !checkpoint}, {2, true}}))
            << day;
    }
}

// ---------------------------------------------------------------- banner cycle

TEST(BattleBannerCycle, AlternatesShowingAndWaitingWithTheTimingsOfEachShow) {
    ResultPorts ports;
    ManualClock clock;
    ResultBattle b(GameType::CAMPAIGN);
    GameController& gc = b.gc();
    gc.InitQvdata();
    const std::vector<std::pair<std::int32_t, std::int32_t>> timings = {{25, 30}, {20, 15}, {30, 40}, {25, 30}};
    for (std::size_t i = 0; i < timings.size(); ++i) {
        gc.InitQv();
        EXPECT_EQ(gc.CycleShownum, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(gc.ForceShowSeconds, timings[i].first) << i;
        EXPECT_EQ(gc.ForceWaitSeconds, timings[i].second) << i;
    }
    ASSERT_EQ(ports.publisher.combins.size(), 4u);
    EXPECT_EQ(ports.publisher.combins[0].showId, 143);
    EXPECT_EQ(ports.publisher.combins[0].showType, 3);
    EXPECT_EQ(ports.publisher.combins[0].place, 219);
    EXPECT_TRUE(ports.publisher.combins[0].bannerStyleOnly);
}

TEST(BattleBannerCycle, TheFirstBannerComesAfterTheWaitAndGoesAfterItsShowTime) {
    ResultPorts ports;
    ManualClock clock;
    ResultBattle b(GameType::CAMPAIGN);
    GameController& gc = b.gc();
    gc.InitQvdata();
    // One check is taken as 60 calls of BannerCycleUpdate, so the helper makes enough calls for
    // the cycle to look at the clock at least once. No time passes inside it, as the clock moves
    // only by Advance.
    auto checks = [&](int n) {
        for (int i = 0; i < 60 * n; ++i) gc.BannerCycleUpdate();
    };
    // The first check finds no banner: the wait starts now.
    checks(1);
    // MaxWallTime stands for a time that is not set. Once bannerClosetime differs from it, the
    // cycle has noted the moment from which the wait is measured.
    ASSERT_NE(gc.bannerClosetime, GameController::MaxWallTime());
    // The first wait is 40 s, not the 30 s that the first InitQv sets: after 39 s there must be no
    // banner, and after 39 + 2 = 41 s there must be one.
    clock.Advance(39s);
    checks(1);
    EXPECT_TRUE(ports.publisher.combins.empty());
    clock.Advance(2s);
    checks(1);
    ASSERT_EQ(ports.publisher.combins.size(), 1u);
    // Shown (25 s this time): closed once that has passed.
    ports.publisher.bannerShowId = 143;
    // 24 s is still inside the 25 s show time, and the next 2 s bring it to 26 s. The count of
    // closes is taken between the two, so only a close made by the later check satisfies the
    // expectation.
    clock.Advance(24s);
    checks(1);
    const int closesBefore = ports.publisher.closes;
    clock.Advance(2s);
    checks(1);
    EXPECT_GT(ports.publisher.closes, closesBefore);
    EXPECT_EQ(gc.bannerBegintime, GameController::MaxWallTime());
    // The end of the battle stops it for good.
    gc.ForceCancleCycle();
    ports.publisher.bannerShowId = -1;
    // Ten minutes is far longer than any wait in the timings, so a cycle that was still running
    // would have requested a second banner.
    clock.Advance(600s);
    checks(3);
    EXPECT_EQ(ports.publisher.combins.size(), 1u);
}

TEST(BattleBannerCycle, NeedsNonRewardedAdsAndSomeCampaignProgress) {
    // Each pair breaks just one of the two conditions: ads not allowed with enough progress, then
    // ads allowed with progress 1. CycleShownum stays at 0, so a refused call does not use up a
    // round of the timings.
    for (auto [allowed, progress] : {std::pair{false, 5}, std::pair{true, 1}}) {
        ResultPorts ports;
        ports.publisher.onlyAfterCheck = allowed;
        ports.progress.bestProgress = progress;
        ResultBattle b(GameType::CAMPAIGN);
        b.gc().InitQv();
        EXPECT_TRUE(ports.publisher.combins.empty());
        EXPECT_EQ(b.gc().CycleShownum, 0);
    }
}

// ---------------------------------------------------------------- end-of-battle offer

struct OfferCase {
    // wintype is 1 for a win, -1 for a loss and 0 for a pause. A reward of 0 means a plain banner
    // with no gems on offer, as in the lucky outcome of a loss and the usual outcome of a pause.
    const char* name;
    std::int32_t wintype;
    // The two outcomes of the 20 % draw: place, reward range and whether the tip names it.
    std::int32_t luckyPlace, luckyReward, usualPlace, usualMin, usualMax;
};

class BattleEndOffer : public testing::TestWithParam<OfferCase> {};

TEST_P(BattleEndOffer, OffersGemsForAVideoOrAGift) {
    const OfferCase& c = GetParam();
    ResultPorts ports;
    ports.publisher.noRewardAdv = true;
    ports.publisher.advKind = 2;
    ResultBattle b(GameType::CAMPAIGN);
    std::set<std::int32_t> places;
    // Seeding the world's generator anew makes every draw repeatable. 120 seeds are enough for
    // both outcomes of the 20 % draw to turn up, which the set of places checks after the loop.
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        b.battle.world.random().setSeed(seed);
        ports.publisher.combins.clear();
        b.gc().ShowBattleEndQvBeforHit(c.wintype);
        ASSERT_EQ(ports.publisher.combins.size(), 1u);
        const auto& qv = ports.publisher.combins[0];
        EXPECT_EQ(qv.showId, 181);
        EXPECT_EQ(qv.bannerMode, 10);
        EXPECT_GE(qv.delayMs, 1000);
        EXPECT_LT(qv.delayMs, 1500);
        places.insert(qv.place);
        // The place tells which outcome was drawn, which works because the two places differ
        // within each case. Across cases they may coincide: 125 is the lucky place of a loss and
        // the usual place of a pause.
        if (qv.place == c.luckyPlace) {
            EXPECT_EQ(qv.reward, c.luckyReward);
        } else {
            ASSERT_EQ(qv.place, c.usualPlace);
            EXPECT_GE(qv.reward, c.usualMin);
            EXPECT_LE(qv.reward, c.usualMax);
            if (qv.reward > 0) {
            EXPECT_EQ(qv.tip, "看视频,免费获得钻石 " + std::to_string(qv.reward));
        }
        }
        // The callback and the forced banner go together with a reward above 0. An offer without
        // gems must carry neither.
        EXPECT_EQ(static_cast<bool>(qv.callback), qv.reward > 0);
        EXPECT_EQ(qv.forceBanner, qv.reward > 0);
    }
    EXPECT_EQ(places, (std::set<std::int32_t>{c.luckyPlace, c.usualPlace}));
    // The share banner is requested on every call for a win or a loss, hence 120 for 120 seeds,
    // and never for a pause.
    EXPECT_EQ(ports.publisher.shareBanners, c.wintype != 0 ? 120 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, BattleEndOffer,
                         testing::Values(OfferCase{"Win", 1, 245, 5, 235, 10, 19},
                                         OfferCase{"Loss", -1, 125, 0, 235, 8, 17},
                                         OfferCase{"Pause", 0, 145, 3, 125, 0, 0}),
                         [](const testing::TestParamInfo<OfferCase>& i) { return std::string(i.param.name); });

// The calls build on each other through the same ports: the first lacks non-rewarded ads, the
// second lacks an ad kind, and neither may leave a request behind. Kind 1 then plays a video under
// id 181, whereas kind 2 in the test above leads to a combined request.
TEST(BattleEndOfferKinds, AVideoOrNothingOutsideTheCombination) {
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    b.gc().ShowBattleEndQvBeforHit(1);  // no non-rewarded ads
    ports.publisher.noRewardAdv = true;
    b.gc().ShowBattleEndQvBeforHit(1);  // no ad kind for the place
    EXPECT_TRUE(ports.publisher.combins.empty());
    EXPECT_TRUE(ports.publisher.videos.empty());
    ports.publisher.advKind = 1;
    b.gc().ShowBattleEndQvBeforHit(-1);
    EXPECT_EQ(ports.publisher.videos, std::vector<std::int32_t>{181});
    EXPECT_TRUE(ports.publisher.combins.empty());
}

// The first argument is the result of the ad: 0 pays nothing and 1 pays the 12 gems. The list
// holds a single 12, so the unplayed ad does not even add a zero entry.
TEST(BattleEndOfferReward, PaysTheGemsOnlyForAPlayedAd) {
    ResultPorts ports;
    GameController::GetRewardOfBattleend(0, 12);
    GameController::GetRewardOfBattleend(1, 12);
    EXPECT_EQ(ports.progress.gemsGiven, std::vector<std::int32_t>{12});
}

// ---------------------------------------------------------------- the in-battle challenge

struct ChallengeCase {
    // Both levels matter. mapLevel picks the target, time and gems, and is limited to 3, while
    // campaignLevel 5 prevents the challenge even where mapLevel is 1.
    std::int32_t mapLevel, campaignLevel;
    bool created;
    float target, seconds;
    std::int32_t gems;
};

class BattleChallengeCreation : public testing::TestWithParam<ChallengeCase> {};

TEST_P(BattleChallengeCreation, ComesWithTheFirstCampaignLevels) {
    const ChallengeCase& c = GetParam();
    ResultPorts ports;
    ports.progress.mapLevel = c.mapLevel;
    ports.progress.campaignLevel = c.campaignLevel;
    ResultBattle b(GameType::CAMPAIGN);
    b.gc().InitBattleReward();
    BattleChallenge* challenge = b.gc().Challenge();
    // Compares presence first and stops the test on a mismatch. BattleReward must be the same
    // pointer as Challenge(), so both are null when no challenge is created, and the early return
    // keeps the field checks from dereferencing it.
    ASSERT_EQ(challenge != nullptr, c.created);
    EXPECT_EQ(b.gc().BattleReward, challenge);
    if (!challenge) return;
    EXPECT_EQ(challenge->TargetNum, c.target);
    EXPECT_EQ(challenge->TargetSeconds, c.seconds);
    EXPECT_EQ(challenge->Targetgems, c.gems);
    EXPECT_FALSE(challenge->TargetText.empty());
    EXPECT_EQ(challenge->UpdateShowtype(), -1) << "hidden until the tutorial starts the clock";
}

INSTANTIATE_TEST_SUITE_P(MapLevels, BattleChallengeCreation,
                         testing::Values(ChallengeCase{1, 1, true, 5, 65, 20}, ChallengeCase{2, 2, true, 4, 125, 25},
                                         ChallengeCase{3, 4, true, 6, 165, 30}, ChallengeCase{4, 4, false, 0, 0, 0},
                                         ChallengeCase{1, 5, false, 0, 0, 0}));

struct ShowTypeCase {
    const char* name;
    std::chrono::milliseconds reachedAt;  // when the 5th sword fighter is queued
    std::int32_t result;
};

class BattleChallengeShowType : public testing::TestWithParam<ShowTypeCase> {};

// ShowBattleReward starts the clock of the challenge made by InitBattleReward, which moves the
// show type from -1 to 0. From there it becomes 1 for success or 2 for failure and keeps that
// value until Rewarded turns it into 3.
TEST_P(BattleChallengeShowType, SucceedsInTimeOrFailsAfterIt) {
    const ShowTypeCase& c = GetParam();
    ResultPorts ports;
    ManualClock clock;
    ports.progress.mapLevel = 1;
    ports.progress.campaignLevel = 1;
    ResultBattle b(GameType::CAMPAIGN);
    b.gc().InitBattleReward();
    BattleChallenge& ch = *b.gc().Challenge();
    EXPECT_EQ(ch.RemainTime(), 65);
    GameController::ShowBattleReward();
    EXPECT_EQ(ch.UpdateShowtype(), 0);
    // One short of the target of 5, so the polling below can end in a failure but not in a
    // success.
    ch.CurNum = 4;
    // The HUD asks every frame; the clock runs on in 0.5 s steps.
    for (auto t = 0ms; t < c.reachedAt; t += 500ms) {
        clock.Advance(500ms);
        ch.UpdateShowtype();
    }
    // In the 66.5 s case the poll at 66 s has already failed the challenge with 4 fighters, so
    // reaching 5 now must not turn the result into a success.
    ch.CurNum = 5;
    EXPECT_EQ(ch.UpdateShowtype(), c.result);
    EXPECT_EQ(ch.UpdateShowtype(), c.result) << "the outcome is kept";
    EXPECT_FALSE(ch.HideAfterFail());
    clock.Advance(2100ms);
    EXPECT_TRUE(ch.HideAfterFail());
    // Rewarded overrides the kept outcome, whether that was 1 or 2.
    ch.Rewarded = true;
    EXPECT_EQ(ch.UpdateShowtype(), 3);
}

INSTANTIATE_TEST_SUITE_P(Times, BattleChallengeShowType,
                         testing::Values(ShowTypeCase{"InTime", 64000ms, 1},
                                         // Whole seconds are truncated: 65.5 s still counts.
                                         ShowTypeCase{"InTheLastSecond", 65500ms, 1},
                                         ShowTypeCase{"TooLate", 66500ms, 2}),
                         [](const testing::TestParamInfo<ShowTypeCase>& i) { return std::string(i.param.name); });

// Process returns -1 while no target is set, which callers must tell apart from a share of 0. With
// a target of 4 and 3 reached it gives 3 / 4 = 0.75.
TEST(BattleChallengeProgress, IsTheShareOfTheTarget) {
    BattleChallenge ch;
    EXPECT_EQ(ch.Process(), -1.0f);
    ch.SetTarget(4, 10, "t", 1);
    ch.CurNum = 3;
    EXPECT_FLOAT_EQ(ch.Process(), 0.75f);
}

// ---------------------------------------------------------------- end-of-campaign reward

TEST(EndOfCampaignReward, PaysOncePerDifficulty) {
    ResultPorts ports;
    ports.progress.difficulty = Difficulty::HARD;
    ports.progress.gems = 40;
    testing_support::UnitBattle battle;
    EndOfGameGemsReward::registerComponents();
    engine::Object& first = battle.world.createObject("EndOfGame");
    first.addComponent<EndOfGameGemsReward>();
    // 20 frames of 0.1 s give the component 2 s of game time in which to pay. The first object
    // stays active during the later loops as well, so the totals there also show that it does not
    // pay again.
    for (int i = 0; i < 20; ++i) battle.Frame(0.1f);
    EXPECT_EQ(ports.progress.gems, 540);
    EXPECT_EQ(ports.progress.prefs["FinishedCampaignGemReward1"], 1);
    EXPECT_TRUE(first.activeSelf());

    // A second visit at the same difficulty hides the component and pays nothing.
    engine::Object& second = battle.world.createObject("EndOfGame");
    second.addComponent<EndOfGameGemsReward>();
    for (int i = 0; i < 20; ++i) battle.Frame(0.1f);
    EXPECT_EQ(ports.progress.gems, 540);
    EXPECT_FALSE(second.activeSelf());

    // Another difficulty has its own reward.
    ports.progress.difficulty = Difficulty::INSANE;
    engine::Object& third = battle.world.createObject("EndOfGame");
    third.addComponent<EndOfGameGemsReward>();
    for (int i = 0; i < 20; ++i) battle.Frame(0.1f);
    EXPECT_EQ(ports.progress.gems, 1340);
}

}  // namespace
}  // namespace ardenfall
