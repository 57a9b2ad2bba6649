#pragma once
// A side that follows a fixed plan instead of thinking: at set seconds after the plan
// starts it queues a unit or changes the army's stance. Plans are data, so a test or a
// benchmark can pit one against the team AI or against itself and get the same battle
// every time. Times are match time in a match, so every device runs it alike.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct SidePlanStep {
    enum class What { QUEUE, STANCE };
    float at = 0.0f;  // seconds after the plan started
    What what = What::QUEUE;
    UnitType unit = UnitType::NONE;
    Team::Stance stance = Team::Stance::DEFEND;

    static SidePlanStep Queue(float at, UnitType unit) { return {at, What::QUEUE, unit, Team::Stance::DEFEND}; }
    static SidePlanStep Order(float at, Team::Stance stance) { return {at, What::STANCE, UnitType::NONE, stance}; }
};

class ScriptedSidePlan : public TeamAi {
public:
    // Steps in any order; steps of one time run in the order given.
    ScriptedSidePlan(Team* team, std::vector<SidePlanStep> steps);

    // Garrisons at once and builds two miners, then sword, spear and archer fighters; defends
    // at 25 s, attacks at 60 s, and keeps sending a fighter of each kind in turn every 8 s
    // until `until` seconds.
    static std::vector<SidePlanStep> StandardPlan(float until = 360.0f);

    // Runs every step that is due. A queued unit the side cannot pay for yet stays due and
    // is tried again at the next update, the steps behind it go ahead.
    void Update() override;

    std::size_t StepsDone() const { return done_; }
    std::size_t StepsLeft() const { return steps_.size() - done_; }
    const std::vector<SidePlanStep>& Steps() const { return steps_; }

private:
    std::vector<SidePlanStep> steps_;
    std::vector<bool> ran_;
    std::size_t done_ = 0;
    std::size_t firstDue_ = 0;
    float start_ = 0.0f;
};

}  // namespace ardenfall
