#pragma once
// The dotted flight path of the arrow the aiming archer would shoot now: a row of small dots
// along the arrow's arc that creep forward once a second and fade toward the far end. Dots
// below the archer's own height are hidden (the arrow would be in the ground by then).
//
// A path on the battlefield follows the local player's selected archer. While a volley
// general commands its led archers, the path makes one copy of itself per led archer (once
// per place in the general's list; copies stay for the battle), each following its archer.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/color.h"

namespace engine {
class ShapeRenderer;
}

namespace ardenfall {

class Archer;

class ArcherPredictedArrowPath : public engine::Component {
public:
    // --- fields (declaration order) ---
    std::int32_t numberOfPredictionsIntoFuture = 10;
    float timeBetweenPredictions = 0.025f;
    float dotScale = 0.05f;
    // The dot's look: a filled circle of this radius (before dotScale) in this colour; each
    // frame sets its alpha.
    float dotRadius = 1.6f;
    engine::Color dotColor = engine::Color::white();
    std::vector<engine::ShapeRenderer*> dots;
    // This path follows the led archer at `controledId` of the selected general's list.
    bool isGeneraled = false;
    std::int32_t controledId = 0;
    std::vector<ArcherPredictedArrowPath*> archerPredictedArrowPaths;
    // The pull on an arrow in flight (units/s², downward negative). Arrows fall by their
    // own gravity, not the physics scene's, so the path uses theirs.
    float gravity = -10.0f;

    // The "ArcherPredictedArrowPath" scene component; idempotent.
    static void registerComponents();

    void start() override;
    void update() override;

    // The archer whose path this is now; null when none is aiming.
    Archer* GetAimingRodurivu() const;
    void UpdateAimPoints(Archer& archer);
    engine::Vec3 ProjectilePositionOverTime(engine::Vec3 start, engine::Vec3 velocity, float t) const;
    // Engine time mod 1: how far the dots have crept this second.
    float TimeModifier() const;
    static float AlphaRatio(float r) { return r * r; }

    // Makes the dots (the start step does it once).
    void MakeDots();

private:
    void HideDots();
    bool dotsMade_ = false;
};

}  // namespace ardenfall
