#pragma once
// The path drawn through the saga map's mission cards, and the switch that hides the map's
// interface while a film of the map is recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/vec2.h"

namespace engine {
class LineRenderer;
class Object;
class Transform;
}  // namespace engine

namespace ardenfall {

// Marks a point the path passes through.
class MissionsLineGuide : public engine::Component {
public:
    static void registerComponent();
};

// The point at fraction u (0: first point, 1: last) along a Catmull-Rom path through the
// points; the ends are steered by points mirrored past them.
engine::Vec3 PointOnPath(const std::vector<engine::Vec3>& points, float u);

class MissionsLineCreater : public engine::Component {
public:
    engine::LineRenderer* line = nullptr;
    engine::Object* missionCardsRoot = nullptr;
    std::int32_t numPointsOnCurve = 1000;

    // The curve in map space, as made at the start.
    std::vector<engine::Vec3> curve;

    // The guides' points (shown guides, in order, 0.1 below each).
    std::vector<engine::Vec3> GuidePoints() const;
    void Build();
    void start() override { Build(); }
    // The line is flat: it is redrawn through the tilted camera as the map scrolls.
    void lateUpdate() override;
    static void registerComponent();

private:
    std::vector<engine::Vec2> flat_;
};

class MissionModeFilm : public engine::Component {
public:
    std::vector<engine::Object*> stuffToDisableWhenFilming;
    // Scene data: the same as object paths, found when it starts.
    std::vector<std::string> stuffPaths;
    void start() override;
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
