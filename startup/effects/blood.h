#pragma once
// Blood effects of the battle's pools. Blood lies on the ground and fades after a while;
// a directional blood splash flies off in the hit direction, lands after the fall from
// the hit height and fades, living shorter while few pooled splashes are free.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/fwd.h"
#include "engine/render/vector_shape.h"

namespace ardenfall {

class Blood : public engine::Component {
public:
    engine::Renderer* spriteRenderer = nullptr;
    float t = 0.0f;
    float timeToStartFadingOut = 8.0f;
    float timeToFadeOutOver = 1.0f;

    void awake() override;
    void onEnable() override;
    void update() override;
};

// Our splashes are vector art: each "sprite" is a list of shapes.
using BloodShape = std::vector<engine::ShapeSpec>;

class DirectionalBlood : public engine::Component {
public:
    engine::ShapeRenderer* blood = nullptr;
    std::vector<BloodShape> bloodSprites;
    std::vector<BloodShape> bigBloodSprites;
    float _timeToAnimateOver = 0.0f;
    float timeToAnimateOverSmallBlood = 0.0f;
    float timeToAnimateOverBigBlood = 0.15f;
    float timeToFadeOver = 1.0f;
    float xOffsetDueToHeight = 0.0f;
    float t = 0.0f;
    engine::MaterialProperties* b = nullptr;
    static constexpr const char* T = "_T";

    DirectionalBlood() = default;
    DirectionalBlood(const DirectionalBlood& o);

    // Prepares a splash just placed at the hit unit: picks its shape, colour, landing
    // delay from the hit height and sideways push in the hit direction.
    void Setup(bool isCrit, engine::Color colour, float hitHeight, int dir);
    // Lifetime by the battle's pool counters (15 s while enough splashes are free).
    float AdjustedTimeToLive() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void UpdateShaderValue();
};

// Time to live of a directional blood splash: shorter while few pooled splashes are free.
float DirectionalBloodTimeToLive(int created, int active);

}  // namespace ardenfall
