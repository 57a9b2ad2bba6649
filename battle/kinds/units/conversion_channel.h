#pragma once
// The reaping a converting undead puts on an enemy: a pooled effect ("ConversionChannel")
// that holds its victim as being reaped (it cannot run or block and is dragged toward the
// enemy side) until the victim dies, five seconds pass or the converter ends it.
//
// The reaping's start and end are battle state: in a match the channel steps in the match's
// logic frames (a timed match action each frame), never on rendered frames, so devices that
// render at different rates reap in the same logic frame. Offline it steps each engine frame.
// The channel does not travel to its victim: it sits on it from its first step.
#include <cstdint>
#include <limits>

#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class ConversionChannel : public engine::Component {
public:
    engine::Ref<Unit> caster;
    engine::Ref<Unit> target;
    bool hasStartedReaping = false;
    float repeatMoveRate = 1.0f;
    float convertTimeLimit = 5.0f;
    engine::Vec3 startChannelPosition;
    float timeConverted = 0.0f;
    float t = 0.0f;
    float lastDistanceToTarget = std::numeric_limits<float>::max();
    // The drawn part, mirrored to face the victim's way; the first child renderer when unset.
    engine::Object* sprite = nullptr;

    static void registerComponents();

    // Starts a reaping of target by caster; without a caster the channel just ends.
    void ChannelStart(Unit* caster, Unit* target);
    // Lets the victim go (when it still lives) and returns the channel to its pool.
    void ChannelFinish();
    // The channel's object is active.
    bool IsChanneling() const;
    // Where the channel sits on its victim: the top of its body while reaping, else the middle.
    engine::Vec3 TargetPosition() const;
    // One step of the reaping (the match's logic frame in a match, the engine frame offline).
    void UpdateLogic();

    void update() override;

private:
    // Queues the next match step; a later start or finish leaves it without effect.
    void ScheduleMatchStep();
    void Flip(bool left);
    // Counts starts and finishes, so a queued step knows whether it is still current.
    std::uint32_t run_ = 0;
};

}  // namespace ardenfall
