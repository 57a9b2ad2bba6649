#pragma once
// A ground crack drawn point by point from start to end over a given time, with small
// side cracks, fading out 2 to 4 s after it was made. In an online match the reveals are
// timed actions of the match, so they follow match time; offline, engine delays.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class EarthquakeEffect : public engine::Component {
public:
    engine::LineRenderer* lineRenderer = nullptr;  // the main crack line
    std::vector<engine::LineRenderer*> subCrackRenderers;
    std::vector<engine::Vec3> points = std::vector<engine::Vec3>(10);
    float upDownVariance = 0.15f;
    float direction = 1.0f;
    float t = 0.0f;

    EarthquakeEffect() = default;
    EarthquakeEffect(const EarthquakeEffect& o);

    // Builds a crack from start to end revealed over `time` seconds.
    void Setup(engine::Vec3 start, engine::Vec3 end, float time);
    void AddPoint();
    void AddSubCrack();
    void update() override;

    // The reveal delay in a match, in 1/4096 s: (trunc(time x 4096) x trunc(f x 4096)) / 4096.
    static std::int32_t MatchRevealDelay(float time, float f);

private:
    // Reveals scheduled by an earlier Setup of a reused crack do not touch the new one.
    std::uint32_t generation_ = 0;
};

}  // namespace ardenfall
