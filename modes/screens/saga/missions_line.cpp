/*
 * Turns the shown guides under the mission cards into a smooth curve and draws it as the saga
 * map's camera sees it. Build samples the guides into curve, in map space; lateUpdate then
 * projects that stored curve every frame and hands the result to the line renderer. Guides that
 * move later change nothing until Build runs again. A separate component keeps a list of scene
 * objects switched off for as long as it updates.
 */
#include "modes/screens/saga/missions_line.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "modes/screens/saga/missions_popins.h"
#include "modes/screens/saga/missions_scroll.h"

namespace ardenfall {

void MissionsLineGuide::registerComponent() {
    engine::ComponentRegistry::instance().add<MissionsLineGuide>("MissionsLineGuide");
}

engine::Vec3 PointOnPath(const std::vector<engine::Vec3>& points, float u) {
    if (points.empty()) return {};
    if (points.size() == 1) return points.front();
    std::vector<engine::Vec3> p;
    p.reserve(points.size() + 2);
    // A section needs a neighbour on both sides, so a mirrored point is added before the first and
    // after the last: points at x = 0 and x = 2 gain neighbours at -2 and 4.
    p.push_back(points[0] + (points[0] - points[1]));
    p.insert(p.end(), points.begin(), points.end());
    p.push_back(points.back() + (points.back() - points[points.size() - 2]));
    const int sections = static_cast<int>(p.size()) - 3;
    u = std::clamp(u, 0.0f, 1.0f);
    // At u = 1 the floor is one past the last section, so it is held back and s becomes 1, which
    // lands on the last point. Three points make two sections: u = 0.75 gives 1.5, so at = 1 and s
    // = 0.5, midway through the second section.
    const int at = std::min(static_cast<int>(std::floor(u * static_cast<float>(sections))), sections - 1);
    const float s = u * static_cast<float>(sections) - static_cast<float>(at);
    const engine::Vec3 a = p[static_cast<std::size_t>(at)], b = p[static_cast<std::size_t>(at) + 1],
                       c = p[static_cast<std::size_t>(at) + 2], d = p[static_cast<std::size_t>(at) + 3];
    return ((a * -1.0f + b * 3.0f - c * 3.0f + d) * (s * s * s) + (a * 2.0f - b * 5.0f + c * 4.0f - d) * (s * s) +
            (c - a) * s + b * 2.0f) *
           0.5f;
}

std::vector<engine::Vec3> MissionsLineCreater::GuidePoints() const {
    std::vector<engine::Vec3> points;
    if (!missionCardsRoot) return points;
    for (MissionsLineGuide* g : missionCardsRoot->getComponentsInChildren<MissionsLineGuide>(false)) {
        points.push_back(g->transform().position() - engine::Vec3{0, 0.1f, 0});
    }
    return points;
}

void MissionsLineCreater::Build() {
    const std::vector<engine::Vec3> points = GuidePoints();
    curve.clear();
    const std::int32_t n = std::max<std::int32_t>(numPointsOnCurve, 0);
    curve.reserve(static_cast<std::size_t>(n));
    // i / (n - 1): the last point lies on the last guide (i / n stops short of it, by most
    // of a section when the guides are many).
    if (!points.empty())
        for (std::int32_t i = 0; i < n; ++i)
            curve.push_back(PointOnPath(points, n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f));
    lateUpdate();
}

void MissionsLineCreater::lateUpdate() {
    if (!line) return;
    // Looked up anew each frame, because MissionsScroll clears the instance when it is destroyed.
    MissionsScroll* scroll = MissionsScroll::instance;
    flat_.clear();
    if (!scroll || !scroll->camera) {
        for (const engine::Vec3& p : curve) flat_.push_back({p.x, p.y});
    } else {
        // Only the stretch in front of the camera: a point behind it has no place on screen.
        for (const engine::Vec3& p : curve) {
            const MapProjection m = scroll->camera->Project(p);
            if (m.depth > 0.5f) flat_.push_back(m.picture);
        }
    }
    // The positions in flat_ are already projected, so the line's own transform must not move them
    // again.
    line->useWorldSpace = true;
    line->setPositions(flat_);
}

void MissionsLineCreater::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MissionsLineCreater>("MissionsLineCreater")
        .field("line", &MissionsLineCreater::line)
        .field("missionCardsRoot", &MissionsLineCreater::missionCardsRoot)
        .field("numPointsOnCurve", &MissionsLineCreater::numPointsOnCurve);
}

void MissionModeFilm::start() {
    // Paths that lead to no object are left out of the list.
    for (const std::string& path : stuffPaths)
        if (engine::Object* o = FindInScene(*this, path)) stuffToDisableWhenFilming.push_back(o);
}

void MissionModeFilm::update() {
    // Repeated every frame, so an object that other code switches on again goes off at the next
    // update.
    for (engine::Object* o : stuffToDisableWhenFilming)
        if (o) o->setActive(false);
}

void MissionModeFilm::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MissionModeFilm>("MissionModeFilm")
        .field("stuffToDisableWhenFilming", &MissionModeFilm::stuffPaths);
}

}  // namespace ardenfall
