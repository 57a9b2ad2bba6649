#pragma once
// Effects that follow something or drift: background clouds, objects that keep a
// unit's or a target's depth, and the tether line from an arrow's hit to its unit.
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class Unit;

// Drifts left at its own speed (match clock) and wraps to the right marker.
class Cloud : public engine::Component {
public:
    float minSpeed = 0.02f;
    float maxSpeed = 0.1f;
    float speed = 0.0f;
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;

    void start() override;
    void update() override;
};

// Draws at the depth of `target`'s height on the ground.
class CorrectDepth : public engine::Component {
public:
    engine::Object* target = nullptr;
    void update() override;
};

// Keeps to a unit: (unit x + offset x, unit y + offset y, unit y + offset z).
class FollowUnit : public engine::Component {
public:
    Unit* unit = nullptr;
    engine::Vec3 offset;
    void update() override;
};

// A tether line from a point to a unit until a match-clock time.
class TeaTher : public engine::Component {
public:
    engine::LineRenderer* line = nullptr;
    Unit* unit = nullptr;
    float time = 0.0f;  // end time on the match clock
    bool shouldUpdate = false;

    void Init(Unit* unit, float time, engine::Vec3 pos);
    void update() override;
};

}  // namespace ardenfall
