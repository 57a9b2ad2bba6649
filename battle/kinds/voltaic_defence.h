#pragma once
// A statue's lightning defence: sits on an object under a statue and, for the whole battle,
// strikes the first enemy that comes within its reach with chained voltaic lightning, then
// rests before it looks again (longer after a strike than after an empty look).
//
// Offline it is a routine on engine seconds; in a match its statue steps it in the match's
// logic pass and it looks on the match clock, so every device strikes in the same logic frame,
// whether it draws frames (and how many) or runs without a window.
#include <cstdint>
#include <optional>

#include "battle/core/fwd.h"
#include "battle/core/match/logic_frame_listener.h"
#include "engine/core/routine.h"

namespace ardenfall {

class VoltaicDefence : public LogicFrameListener {
public:
    float range = 8.0f;                     // horizontal reach, world units
    float timeBetweenShots = 3.0f;          // rest after a strike, seconds
    float timeBetweenCheckForTarget = 0.5f;  // rest after a look without a target
    float damage = 20.0f;
    Team* _team = nullptr;
    static constexpr std::int32_t JUMPS = 3;

    static void registerComponents();

    void start() override;
    // A match's logic step (its statue calls it): the look when one is due.
    void UpdateLogic(bool isInsertFrameAnimation) override;
    // The offline routine: look, strike or not, rest, again, until the sides are gone.
    engine::Routine RepeatFindTargetAndShoot();
    // One look: strikes the first enemy in reach. True when it struck, false when nothing
    // was in reach, none when there is no side or enemy side to look at (the defence stops).
    std::optional<bool> FindTargetAndShoot();
    // The rest after a look's result, in 1/4096 s.
    std::int32_t RestAfter(bool struck) const;
    Statue* GetStatue() const { return statue_; }

private:
    Statue* statue_ = nullptr;
    bool stopped_ = false;
    bool matchArmed_ = false;
    std::int32_t nextLook_ = 0;  // match time of the next look, 1/4096 s
};

}  // namespace ardenfall
