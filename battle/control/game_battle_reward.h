#pragma once
// The timed in-battle challenge of the first campaign levels: reach a count within a time
// and earn gems. The battle raises its count (GameBattleReward::CurNum); the HUD reads its
// show type each frame, pays it and hides it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "battle/core/battle.h"

namespace ardenfall {

class BattleChallenge : public GameBattleReward {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    // Unset date-times are the clock's epoch (the default date).
    static TimePoint Unset() { return TimePoint{}; }

    float TargetNum = 0.0f;
    float TargetSeconds = 0.0f;
    std::string TargetText;
    std::int32_t Targetgems = 0;
    TimePoint BeginDate = Unset();
    TimePoint EndDate = Unset();
    bool Rewarded = false;

    // The wall clock the challenge reads; tests replace it.
    static inline std::function<TimePoint()> Now = [] { return Clock::now(); };

    void SetTarget(float targetNum, float targetSeconds, std::string targetText, std::int32_t targetGems);
    // CurNum / TargetNum, or -1 without a target.
    float Process() const;
    // Seconds left (TargetSeconds before the clock runs); negative after a time out.
    std::int32_t RemainTime() const;
    // -1 clock not started, 0 running, 1 succeeded, 2 failed, 3 paid. Ends the challenge on
    // success or time out.
    std::int32_t UpdateShowtype();
    // The failed challenge has been on screen for 2 s.
    bool HideAfterFail() const;

    // Sets the challenge of a campaign map level (1 to 3); false for other levels.
    static bool ForMapLevel(std::int32_t mapLevel, BattleChallenge& out);

private:
    // TargetSeconds minus the seconds between the two, truncated toward zero.
    std::int32_t SecondsLeft(TimePoint from, TimePoint to) const;
};

}  // namespace ardenfall
