#pragma once
// A statue's lightning defence: sits on an object under a statue and, for the whole battle,
// strikes the first enemy that comes within its reach with chained voltaic lightning, then
// rests before it looks again (longer after a strike than after an empty look).
//
// Offline it is a routine on engine seconds; in a match the looks are timed match actions on
// the match clock, so every device strikes in the same logic frame.
#include <cstdint>
#include <memory>
#include <optional>

#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace ardenfall {

class VoltaicDefence : public engine::Component {
public:
    float range = 8.0f;                     // horizontal reach, world units
    float timeBetweenShots = 3.0f;          // rest after a strike, seconds
    float timeBetweenCheckForTarget = 0.5f;  // rest after a look without a target
    float damage = 20.0f;
    Team* _team = nullptr;
    static constexpr std::int32_t JUMPS = 3;

    static void registerComponents();

    void start() override;
    void update() override;
    // The offline routine: look, strike or not, rest, again, until the sides are gone.
    engine::Routine RepeatFindTargetAndShoot();
    // One look: strikes the first enemy in reach. True when it struck, false when nothing
    // was in reach, none when there is no side or enemy side to look at (the defence stops).
    std::optional<bool> FindTargetAndShoot();
    // The rest after a look's result, in 1/4096 s.
    std::int32_t RestAfter(bool struck) const;
    Statue* GetStatue() const { return statue_; }

private:
    // Queues the match look due at match time nextLook_.
    void ArmMatchLook();
    Statue* statue_ = nullptr;
    bool stopped_ = false;
    std::int32_t nextLook_ = 0;       // match time of the next look, 1/4096 s
    std::shared_ptr<int> matchLook_;  // held by the queued look; alone here once the match let go of it
};

}  // namespace ardenfall
