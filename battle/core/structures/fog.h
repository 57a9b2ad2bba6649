#pragma once
// The fog line of tower levels and some online maps: the local player's view ends at it.
// It changes no simulation state; units ask it whether a point lies beyond it.
#include <cstdint>

#include "battle/core/fwd.h"
#include "engine/core/component.h"

namespace ardenfall {

class Fog : public engine::Component {
public:
    Team* team = nullptr;       // the local player's side
    Team* enemyTeam = nullptr;  // the other side
    bool isDensing = false;     // held where DenseFog put it
    float denseTime = 0.0f;
    float denseDurationTime = 0.0f;
    std::int32_t direction = 1;  // the local side

    // Detaches the fog from its parent, keeping its local placement.
    void Init();
    // The point lies beyond the line (y is not used).
    bool CanHide(float x, float y) const;
    // Moves the line out to x and holds it there; nothing when the line already lies beyond x.
    void DenseFog(float x, float durationTime);

    void start() override;
    // Follows the local side's front and hides what lies beyond the line.
    void update() override;

private:
    // Enemy bodies and arrows are drawn only on the near side of the line.
    void ApplyToRenderers();
};

}  // namespace ardenfall
