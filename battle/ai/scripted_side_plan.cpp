/*
 * Plays a timed list of orders for one side. The constructor sorts the steps by time, and Update
 * walks those already due, marking each one that took effect in ran_. firstDue_ skips the finished
 * front of the list, so a refused step holds it back while later steps still run.
 */
#include "battle/ai/scripted_side_plan.h"

#include <algorithm>

#include "battle/core/match/match_handle.h"

namespace ardenfall {

// ran_ takes its size from steps_, not from the moved-from argument, which relies on steps_ being
// declared first.
ScriptedSidePlan::ScriptedSidePlan(Team* team_, std::vector<SidePlanStep> steps)
    : TeamAi(team_), steps_(std::move(steps)), ran_(steps_.size(), false), start_(MatchHandle::time()) {
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const SidePlanStep& a, const SidePlanStep& b) { return a.at < b.at; });
}

std::vector<SidePlanStep> ScriptedSidePlan::StandardPlan(float until) {
    using enum UnitType;
    std::vector<SidePlanStep> plan = {
        SidePlanStep::Order(0.0f, Team::Stance::GARRISON),
        SidePlanStep::Queue(0.5f, MINER),
        SidePlanStep::Queue(1.0f, MINER),
        SidePlanStep::Queue(4.0f, ZAZEVOVARO),
        SidePlanStep::Queue(6.0f, RARUZEZE),
        SidePlanStep::Queue(8.0f, ARCHER),
        SidePlanStep::Queue(10.0f, ZAZEVOVARO),
        SidePlanStep::Queue(12.0f, ARCHER),
        SidePlanStep::Queue(14.0f, MINER),
        SidePlanStep::Order(25.0f, Team::Stance::DEFEND),
        SidePlanStep::Order(60.0f, Team::Stance::ATTACK),
    };
    static constexpr UnitType kFighters[] = {ZAZEVOVARO, RARUZEZE, ARCHER};
    int i = 0;
    // Fighters come at 16, 24, 32 s and on, the last at 352 s for an end of 360. They land behind
    // the 60 s order, which the constructor's sort puts right.
    for (float t = 16.0f; t < until; t += 8.0f, ++i) plan.push_back(SidePlanStep::Queue(t, kFighters[i % 3]));
    return plan;
}

void ScriptedSidePlan::Update() {
    if (!team) return;
    const float since = MatchHandle::time() - start_;
    for (std::size_t i = firstDue_; i < steps_.size() && steps_[i].at <= since; ++i) {
        // If the step at 4 s is refused and the one at 6 s taken, the next walk starts at 4 s
        // again and must not repeat the other.
        if (ran_[i]) continue;
        const SidePlanStep& step = steps_[i];
        bool took = true;
        if (step.what == SidePlanStep::What::QUEUE) {
            took = team->QueueUnit(step.unit, false, 1);
        } else if (step.stance == Team::Stance::GARRISON) {
            team->Garrison(1, {}, true);
        } else if (step.stance == Team::Stance::DEFEND) {
            team->Defend(1, {}, true);
        } else {
            team->Attack(1, {}, true);
        }
        // Only a queue step can be refused; a stance order counts as done at once.
        if (!took) continue;
        ran_[i] = true;
        ++done_;
    }
    while (firstDue_ < steps_.size() && ran_[firstDue_]) ++firstDue_;
}

}  // namespace ardenfall
