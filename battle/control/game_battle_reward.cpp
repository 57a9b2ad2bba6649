/*
 * Measures a timed challenge against the wall clock. SetTarget gives the goal, BeginDate starts
 * the clock, and UpdateShowtype writes EndDate once the count is reached or the time is up. From
 * then on the times are worked out from EndDate, so the outcome stays fixed however long it is
 * shown.
 */
#include "battle/control/game_battle_reward.h"

#include <chrono>

namespace ardenfall {

namespace {

double Seconds(BattleChallenge::TimePoint from, BattleChallenge::TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

// Sets only the goal; the count, the two dates and Rewarded stay as they were.
void BattleChallenge::SetTarget(float targetNum, float targetSeconds, std::string targetText, std::int32_t targetGems) {
    TargetNum = targetNum;
    TargetSeconds = targetSeconds;
    TargetText = std::move(targetText);
    Targetgems = targetGems;
}

float BattleChallenge::Process() const { return TargetNum <= 0.0f ? -1.0f : CurNum / TargetNum; }

// Counts down to now while the challenge runs and stands still at EndDate afterwards. With 65 s
// and 10.4 s gone, 54.6 is cut to 54.
std::int32_t BattleChallenge::RemainTime() const {
    if (BeginDate == Unset()) return static_cast<std::int32_t>(TargetSeconds);
    return SecondsLeft(BeginDate, EndDate == Unset() ? Now() : EndDate);
}

std::int32_t BattleChallenge::SecondsLeft(TimePoint from, TimePoint to) const {
    return static_cast<std::int32_t>(TargetSeconds - Seconds(from, to));
}

// The end is settled before the show type is chosen, so the call that ends the challenge already
// returns its result.
std::int32_t BattleChallenge::UpdateShowtype() {
    const bool started = BeginDate != Unset();
    if (EndDate == Unset()) {
        const TimePoint now = Now();
        const bool succeeded = TargetNum > 0.0f && CurNum / TargetNum >= 1.0f;
        // Remaining seconds truncate toward zero, so the limit is effectively one second longer.
        const bool timedOut = started && SecondsLeft(BeginDate, now) < 0;
        // With a limit of 65 s, 65.9 s gone gives -0.9, cut to 0, and the challenge still runs; at
        // 66 s it gives -1 and ends.
        if (succeeded || timedOut) EndDate = now;
    }
    if (!started) return -1;
    if (Rewarded) return 3;
    if (EndDate == Unset()) return 0;
    // Judged by time alone: a count reached in the same call as the time out still gives 2.
    return SecondsLeft(BeginDate, EndDate) >= 0 ? 1 : 2;
}

bool BattleChallenge::HideAfterFail() const {
    return EndDate != Unset() && Seconds(EndDate, Now()) > 2.0;
}

bool BattleChallenge::ForMapLevel(std::int32_t mapLevel, BattleChallenge& out) {
    switch (mapLevel) {
        case 1: out.SetTarget(5, 65, "65秒内再训练5个剑士并攻击对方", 20); return true;
        case 2: out.SetTarget(4, 125, "125秒内同时召唤出4个城防弓箭手", 25); return true;
        case 3: out.SetTarget(6, 165, "165秒内控制弓箭手杀死敌人6个", 30); return true;
        default: return false;
    }
}

}  // namespace ardenfall
