#include "battle/core/units/side_colours.h"

#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

namespace {

constexpr platform::Color kLeftSide{0.184f, 0.435f, 0.816f, 1.0f};   // the friendly statue's sash
constexpr platform::Color kRightSide{0.753f, 0.224f, 0.169f, 1.0f};  // the enemy statue's sash
constexpr const char* kTorsoSlot = "torso";
// The band covers the torso from the hips to just under the neck and stands a little proud
// of it: a tunic in the side's colour, the figure's thickest part, read even in a crowd.
constexpr float kBandFrom = 0.08f, kBandTo = 0.86f;
constexpr float kBandWidth = 1.15f;

}  // namespace

platform::Color SideColour(std::int32_t direction) { return direction < 0 ? kRightSide : kLeftSide; }

bool WearSideColour(platform::SkeletonRenderer& figure, std::int32_t direction) {
    if (!figure.hasSkeleton()) return false;
    const platform::Slot* torso = figure.skeleton().findSlot(kTorsoSlot);
    const platform::Attachment* shape = torso ? torso->attachment : nullptr;
    if (!shape && torso && torso->data && !torso->data->attachment.empty()) {
        const int index = static_cast<int>(torso - figure.skeleton().slots().data());
        shape = figure.skeleton().getAttachment(index, torso->data->attachment);
    }
    if (!shape || shape->kind != platform::Attachment::Kind::Shape) return false;
    // The torso's thickest capsule gives its line and thickness (a robe's is its belt).
    const platform::ShapePart* line = nullptr;
    for (const platform::ShapePart& part : shape->parts) {
        if (part.kind != platform::ShapePart::Kind::Capsule || part.points.size() < 2) continue;
        if (!line || part.radius > line->radius) line = &part;
    }
    if (!line) return false;
    const platform::Vec2 a = line->points[0], b = line->points[1];
    const auto along = [&](float t) { return platform::Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
    platform::ShapePart band;
    band.kind = platform::ShapePart::Kind::Capsule;
    band.points = {along(kBandFrom), along(kBandTo)};
    band.radius = line->radius * kBandWidth;
    band.color = SideColour(direction);
    platform::Attachment sash;
    sash.name = "sideColour";
    sash.parts.push_back(std::move(band));
    return figure.setSlotOverlay(kTorsoSlot, std::move(sash));
}

}  // namespace ardenfall
