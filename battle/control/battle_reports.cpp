// Battle reports to the publisher layer, the banner cycle of offline battles, the
// end-of-battle ad offer and the in-battle challenge.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "battle/control/game_battle_reward.h"
#include "battle/control/game_controller.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_manager.h"
#include "battle/ports/modes_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

// The banner cycle's own show id, and the end-of-battle offer's.
constexpr std::int32_t kBattleEndShowId = 181;

// A draw that succeeds `percent` times in a hundred (the engine's generator).
bool IsInRandom(std::int32_t percent) { return engine::currentRandom().range(0, 100) < percent; }

// Negative when the second time is the earlier one, so such a pair does not pass the "longer than"
// tests of the banner cycle.
double SecondsBetween(GameController::WallTime from, GameController::WallTime to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

// ---------------------------------------------------------------- reports

void GameController::ReportBattleState(std::int32_t state) {
    PublisherPort& publisher = Publisher();
    BattleLevel* level = battle_->level;
    // Without a level the campaign rules stand in, but the reports below that depend on the mode
    // still require a level.
    const GameRules& rules = Modes().Rules(level ? level->GetGameType() : GameType::CAMPAIGN);
    const std::int32_t day = Modes().EndlessCurrentDay();
    // Odd nights up to the seventh are the run's own checkpoints and are not counted again.
    const bool needadded = !(state == 1 && level && rules.checkpointNights && day % 2 == 1 && day <= 7);
    // For a mode with checkpoint nights, state 1 on day 5 passes false, while day 6 or day 9
    // passes true.
    publisher.SaveBattleState(state, needadded);

    MatchManager& match = MatchManager::instance();
    // State 2 has no report of this kind; it still reaches the two calls that take every state.
    if (level && rules.reportsMatchStates) {
        if (state == 0) publisher.ReportData(60000, true, 0, true, std::to_string(publisher.GetRetainDayNum()));
        else if (state == 1) publisher.ReportData(60001, true, 0, true, FormatTime(match.frameTime / 4096));
        else if (state == 3) publisher.ReportData(60003, true, 0, true, "");
    }
    publisher.ReportBattleState(1, 1, state, static_cast<std::int32_t>(SceneTime()));

    // Early funnel of players who came from an advertisement.
    const std::int32_t logins = publisher.LoginNums();
    const std::int32_t retain = publisher.GetRetainDayNum();
    // The funnel takes first-login players up to retain day 2 only, and never state 0. Everything
    // above has already been reported when this returns.
    if (!level || logins > 1 || !publisher.IsUserOfCanReport() || !publisher.IsAdvUser() || retain > 2 || state == 0)
        return;
    const std::int32_t mapLevel = Progress().CampaignMapLevelSelected();
    const GameRules::Funnel& funnel = rules.funnel;
    // An empty tag means the mode has no funnel. State 1 counts for the others, state 2 only where
    // the mode asks for losses too.
    if (!*funnel.tag || !(state == 1 || (funnel.onLoss && state == 2))) return;
    std::int32_t value = state;
    switch (funnel.value) {
        case GameRules::FunnelValue::MAP_LEVEL: value = mapLevel; break;
        case GameRules::FunnelValue::DAY: value = day; break;
        case GameRules::FunnelValue::STATE: break;
    }
    std::int32_t bounded = 0;
    switch (funnel.bound) {
        case GameRules::FunnelBound::MAP_LEVEL: bounded = mapLevel; break;
        case GameRules::FunnelBound::DAY: bounded = day; break;
        case GameRules::FunnelBound::LOGINS: bounded = logins; break;
        case GameRules::FunnelBound::NONE: break;
    }
    // The limit is inclusive: with a DAY bound of 3, day 3 is still reported and day 4 is not.
    if (funnel.bound != GameRules::FunnelBound::NONE && bounded > funnel.atMost) return;
    // On retain day 1 with value 4 the text is "d1", the mode's tag, then "4".
    publisher.ReportData(10200, true, 0, true, "d" + std::to_string(retain) + funnel.tag + std::to_string(value));
}

// ---------------------------------------------------------------- banner cycle

void GameController::InitQvdata() {
    showrewardadv = false;
    // A begin time with no close time is the running state. If the cycle's banner is not showing
    // at the first check, BannerCycleUpdate starts the wait from there.
    bannerBegintime = BattleChallenge::Now();
    bannerClosetime = MaxWallTime();
    CycleShownum = 0;
    rewardgems() = 0;
    tulprocess() = 0.0f;
    Progress().UpdateBattleFailState(-1);
    InitBattleReward();
    Publisher().SetCanShowNoadv(false);
}

void GameController::ForceCancleCycle() {
    Publisher().ForceCloseHisQv(true);
    // Both times at the maximum mean the cycle is off: BannerCycleUpdate returns early until
    // InitQvdata or InitQv sets a time again.
    bannerBegintime = MaxWallTime();
    bannerClosetime = MaxWallTime();
}

void GameController::BannerCycleUpdate() {
    if (MatchManager::instance().isOnMatch) return;
    if (bannerBegintime == MaxWallTime() && bannerClosetime == MaxWallTime()) return;
    // After a pass the counter is 60, so the work below runs on every 60th call that gets this
    // far. Calls during a match or with the cycle off do not count.
    if (--advJudgenum > 0) return;
    advJudgenum = 60;
    PublisherPort& publisher = Publisher();
    const WallTime now = BattleChallenge::Now();
    const bool ours = publisher.BannerShowId() == CycleShowid;
    // The cycle's banner is gone (or never came): the wait counts from now. An unset close
    // time lies in the future too.
    if (!ours && bannerClosetime > now) bannerClosetime = now;
    // Closing also restarts the wait at now, so the test below measures zero seconds and a new
    // banner has to wait its turn.
    if (bannerBegintime != MaxWallTime() && SecondsBetween(bannerBegintime, now) > ForceShowSeconds && ours) {
        publisher.ForceCloseHisQv(true);
        bannerBegintime = MaxWallTime();
        bannerClosetime = now;
    }
    if (bannerClosetime != MaxWallTime() && SecondsBetween(bannerClosetime, now) > ForceWaitSeconds) InitQv();
}

void GameController::InitQv() {
    PublisherPort& publisher = Publisher();
    // Returning here leaves both times untouched, so a cycle whose wait is over tries again at its
    // next check.
    if (!publisher.IsSupportOnlyAfterCheckOfNoRewardAdv() || Progress().BestCampaignProgressOverSaveFiles() <= 1)
        return;
    publisher.ForceCloseHisQv(true);
    std::int32_t place = 219;
    const std::int32_t tier = publisher.GetAdvCtrlType();
    // The chance grows with logins and stops at 30 percent: 2 logins give 21, 5 or more give 30.
    if (tier == 3 && IsInRandom(std::min(3 * publisher.LoginNums() + 15, 30))) place = 2;
    else if (tier == 2 && IsInRandom(12)) place = 2;
    // Place 2, once drawn, wins over this replacement.
    if (publisher.NoNeedAdvBg() && place != 2) place = 209;
    PublisherPort::CombinQv qv;
    qv.showId = CycleShowid;
    qv.showType = 3;
    qv.place = place;
    qv.delayMs = 100;
    qv.bannerMode = 0;
    qv.bannerStyleOnly = true;
    publisher.CreateCombinQv(qv);
    bannerBegintime = BattleChallenge::Now();
    bannerClosetime = MaxWallTime();
    ++CycleShownum;
    // The count was just raised, so the first banner after a reset gets 25 s shown and 30 s wait,
    // the second 20 and 15, the third 30 and 40, and the fourth starts over.
    switch (CycleShownum % 3) {
        case 1: ForceShowSeconds = 25, ForceWaitSeconds = 30; break;
        case 2: ForceShowSeconds = 20, ForceWaitSeconds = 15; break;
        default: ForceShowSeconds = 30, ForceWaitSeconds = 40; break;
    }
}

// ---------------------------------------------------------------- end-of-battle offer

void GameController::ShowBattleEndQvBeforHit(std::int32_t wintype, std::int32_t) {
    PublisherPort& publisher = Publisher();
    if (wintype == 1 || wintype == -1) publisher.ShowShareBanner();
    // Kind 0 shows nothing, kind 1 a video, and any other kind the combined banner built below.
    const std::int32_t kind = publisher.AdvTypeForQvVideoInner();
    if (!publisher.IsSupportNoRewardAdv() || kind == 0) return;
    if (kind == 1) {
        publisher.CreateVideo(kBattleEndShowId, 0, 10);
        return;
    }
    PublisherPort::CombinQv qv;
    qv.showId = kBattleEndShowId;
    qv.bannerMode = 10;
    qv.delayMs = 1000 + static_cast<std::int32_t>(engine::currentRandom().value() * 500.0f);
    // In this state the offer is a plain banner without tip, reward or callback, and on Weixin
    // there is none at all.
    if (publisher.IsInReCheckState()) {
        if (QvCallback::IsWeixin()) return;
        qv.showType = 1;
        qv.place = 5;
        qv.forceBanner = true;
        publisher.CreateCombinQv(qv);
        return;
    }
    // A single draw picks between the two variants of whichever result branch applies; the reward
    // stays 0 in the variants that only show a hint.
    const bool draw = IsInRandom(20);
    std::int32_t reward = 0;
    if (wintype == 1) {
        if (draw) qv.tip = "恭喜你,另免费获得钻石 5,请领取", qv.place = 245, reward = 5;
        else reward = 10 + engine::currentRandom().range(0, 10), qv.place = 235;
    } else if (wintype == -1) {
        if (draw) qv.tip = "变强之路:升级,魔法,,召唤,新的兵种", qv.place = 125;
        else reward = 8 + engine::currentRandom().range(0, 10), qv.place = 235;
    } else {
        if (draw) qv.tip = "恭喜你,免费获得钻石 3,领取吧", qv.place = 145, reward = 3;
        else qv.tip = "好的兵种策略是上策,魔法会让你强大", qv.place = 125;
    }
    // The text is built after the branches because it names the amount drawn there; place 235 is
    // the one they use for such a drawn amount.
    if (qv.place == 235) qv.tip = "看视频,免费获得钻石 " + std::to_string(reward);
    qv.showType = 3;
    if (reward > 0) {
        // The callback captures nothing and receives the amount as an argument, so it does not
        // depend on this controller still existing when the result arrives.
        qv.callback = [](std::int32_t result, std::int32_t gems) { GetRewardOfBattleend(result, gems); };
        qv.reward = reward;
        qv.forceBanner = true;
    }
    publisher.CreateCombinQv(qv);
}

void GameController::GetRewardOfBattleend(std::int32_t resint, std::int32_t rewardgemsnum) {
    // Zero or a negative result gives no gems.
    if (resint > 0) Progress().GiveGems(rewardgemsnum, true, "Purchase Gems");
}

// ---------------------------------------------------------------- the in-battle challenge

void GameController::InitBattleReward() {
    // BattleReward is a plain pointer into challenge_, which owns the object, so both are cleared
    // together and set together.
    BattleReward = nullptr;
    challenge_.reset();
    if (!Progress().IsInCampaignMode() || Progress().CampaignLevel() > 4) return;
    auto challenge = std::make_unique<BattleChallenge>();
    // A map level without a challenge returns here, and the object just made is freed with its
    // local owner.
    if (!BattleChallenge::ForMapLevel(Progress().CampaignMapLevelSelected(), *challenge)) return;
    challenge_ = std::move(challenge);
    BattleReward = challenge_.get();
}

void GameController::ShowBattleReward() {
    if (!Instance || !Instance->challenge_) return;
    BattleChallenge& c = *Instance->challenge_;
    // Only the first showing starts the clock; showing the challenge again keeps its begin time.
    if (c.BeginDate == BattleChallenge::Unset()) c.BeginDate = BattleChallenge::Now();
}

}  // namespace ardenfall
