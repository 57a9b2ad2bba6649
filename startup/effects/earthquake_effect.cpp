/*
 * Setup computes the whole jagged line at once, hides it by showing zero positions, and schedules
 * one reveal per point. Each reveal runs AddPoint, which shows one position more and often calls
 * AddSubCrack to wake an idle side line near the tip. update keeps the age in t and fades the
 * lines that Setup collected, so Setup has to come first.
 */
#include "startup/effects/earthquake_effect.h"

#include <algorithm>
#include <cmath>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"

namespace ardenfall {

namespace {
constexpr engine::Vec3 kUp{0, 1, 0};
constexpr engine::Vec3 kRight{1, 0, 0};
}  // namespace

// generation_ is not copied either: a copy starts at 0 with an empty sub-crack list, so
// AddSubCrack finds no line before Setup.
EarthquakeEffect::EarthquakeEffect(const EarthquakeEffect& o)
    : Component(o),
      lineRenderer(o.lineRenderer),  // re-pointed to the copy's own line by the registry
      points(o.points),
      upDownVariance(o.upDownVariance),
      direction(o.direction),
      t(o.t) {}  // the sub-cracks are the copy's own lines, found by Setup

std::int32_t EarthquakeEffect::MatchRevealDelay(float time, float f) {
    const std::int64_t timeQ = FixedPoint::FloatToFix64(time);
    // The product carries the 4096 scale twice, so one is divided out; 64 bits keep it from
    // overflowing first. Time 0.5 and f 0.25 give 2048 x 1024 / 4096 = 512, an eighth of a second.
    const std::int64_t fQ = FixedPoint::FloatToFix64(f);
    return std::int32_t(timeQ * fQ / 4096);
}

void EarthquakeEffect::Setup(engine::Vec3 start, engine::Vec3 end, float time) {
    engine::Random& random = world().random();
    const std::uint32_t generation = ++generation_;
    if (lineRenderer) lineRenderer->setColors(engine::Color::black(), engine::Color::black());
    t = 0.0f;
    direction = end.x - start.x >= 0.0f ? 1.0f : -1.0f;

    std::vector<engine::Vec3> built;
    const bool inMatch = MatchManager::instance().IsOnMatch();
    auto alive = gameObject().lifeToken();
    float f = 0.0f;
    float m = 0.4f;
    for (;;) {
        const float r = random.range(-1.0f, 1.0f);
        built.push_back(start + (end - start) * f + kUp * (r * upDownVariance));
        // The life token is tested first, so generation_ is not read through `this` once the token
        // reads false.
        auto reveal = [this, alive, generation] {
            if (*alive && generation == generation_) AddPoint();
        };
        if (inMatch) {
            MatchManager::instance().AddInvok(MatchRevealDelay(time, f), reveal);
        } else {
            invoke(reveal, f * time);
        }
        f += random.range(0.0f, m);
        if (f >= 1.0f) break;
        // m caps the next random step along the crack: 0.4, 0.24, 0.144, then 0.1 from there on,
        // so points crowd closer after the start.
        m = std::max(m * 0.6f, 0.1f);
    }

    points = built;
    if (lineRenderer) {
        std::vector<engine::Vec2> flat;
        flat.reserve(points.size());
        for (const auto& p : points) flat.push_back({p.x, p.y});
        lineRenderer->setPositions(std::move(flat));
        lineRenderer->setPositionCount(0);
    }
    subCrackRenderers = gameObject().getComponentsInChildren<engine::LineRenderer>(true);
    for (engine::LineRenderer* sub : subCrackRenderers) {
        if (sub == lineRenderer) continue;
        sub->gameObject().setActive(false);
        sub->setColors(engine::Color::black(), engine::Color::black());
    }
}

void EarthquakeEffect::AddPoint() {
    if (!lineRenderer) return;
    // Stops one short of the built points: with 6 points at most 5 show.
    if (lineRenderer->positionCount() < int(points.size()) - 1)
        lineRenderer->setPositionCount(lineRenderer->positionCount() + 1);
    if (world().random().value() < 0.75f) AddSubCrack();
}

void EarthquakeEffect::AddSubCrack() {
    if (!lineRenderer) return;
    const int shown = lineRenderer->positionCount();
    // points[shown] is the first hidden point, where the side crack starts, so the index must stay
    // below the size.
    if (shown <= 1 || shown >= int(points.size())) return;
    for (engine::LineRenderer* sub : subCrackRenderers) {
        // Takes the first inactive line; once all are in use, no more side cracks appear.
        if (sub->gameObject().activeSelf()) continue;
        engine::Random& random = world().random();
        sub->gameObject().setActive(true);
        sub->setWidth(0.04f, 0.01f);
        const engine::Vec3 from = points[std::size_t(shown)];
        const float reach = random.range(0.05f, 0.5f);
        const float lift = random.range(-1.0f, 1.0f);
        const engine::Vec3 to = from + kRight * (direction * reach) + kUp * (lift * upDownVariance);
        sub->setPositions({{from.x, from.y}, {to.x, to.y}});
        return;
    }
}

void EarthquakeEffect::update() {
    t += MatchHandle::deltaTime();
    if (t <= 2.0f || !lineRenderer) return;
    // The fade is quadratic: alpha is 0.75 at t = 3 and 0 at t = 4, and min holds it at 0
    // afterwards.
    const float alpha = 1.0f - std::min((t - 2.0f) * (t - 2.0f) / 4.0f, 1.0f);
    const engine::Color colour = lineRenderer->startColor.withAlpha(alpha);
    for (engine::LineRenderer* line : subCrackRenderers) line->setColors(colour, colour);
}

}  // namespace ardenfall
