#pragma once
// A spell whose start does work on the battle (units, mines, match draws).
//
// Offline that work runs in the engine's start step. In a match the engine starts the object
// between engine frames, which a device catching up reaches logic frames late, so the work
// runs instead as a timed match action due at the next logic frame: the same frame on every
// device, right where a device that keeps pace starts the object.
#include <cstdint>

#include "battle/core/spells/spell.h"

namespace ardenfall {

class CastStep : public Spell {
public:
    void Init(Team* side, std::int32_t player, float positionx) override;
    void start() override;

    // Whether the cast's work has run.
    bool HasCast() const { return cast_; }

protected:
    // The cast's work; runs once.
    virtual void Cast() = 0;

private:
    void RunCast();

    bool cast_ = false;
    bool queued_ = false;
};

}  // namespace ardenfall
