/*
 * Lightning::Create starts a bolt and makes its first build; update makes further builds until the
 * bolt's time is up. BuildBranches fills molniya2 with chains of segments, and CreateM turns each
 * chain into a child object whose LineSubLightning draws it. Each of those then ages on its own
 * clock and destroys its object, so lines of several builds can overlap. molniya2 holds only the
 * newest build, since every build clears it.
 */
#include "startup/effects/lightning.h"

#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_fields.h"

namespace ardenfall {

namespace {

engine::Vec2 flat(engine::Vec3 v) { return {v.x, v.y}; }

// Signed angle in degrees between a direction and the world's right axis: the unsigned
// angle, negative when the direction points downward.
float capAngle(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    float length = d.length();
    // Coinciding points have no direction; returning 0 also avoids dividing by zero.
    if (length <= 0.0f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos would give NaN.
    float cosine = std::clamp(d.x / length, -1.0f, 1.0f);
    float degrees = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    // acos yields only 0 to 180, so the sign comes from y: a direction of (1, -1) gives -45.
    return d.y < 0.0f ? -degrees : degrees;
}

// A part missing from the template gives a null line, which the later steps skip.
engine::LineRenderer* lineOf(engine::Object* o) { return o ? o->getComponent<engine::LineRenderer>() : nullptr; }

// Places one cap and moves one end of its short line along the cap's own x-axis, leaving the other
// vertex as it was. Start caps move vertex 0 to minus half the width and end caps move vertex 1 to
// plus half, so a 0.2 wide line gets caps reaching 0.1 outward.
void setCap(engine::LineRenderer* line, engine::Object* object, engine::Vec3 at, int vertex, float x, float angle,
            bool rotate) {
    if (!line || !object) return;
    object->transform().setPosition(at);
    std::vector<engine::Vec2> points = line->positions();
    // Guarantees that vertex 0 or 1 exists before it is written.
    if (points.size() < 2) points.resize(2);
    points[std::size_t(vertex)] = {x, 0.0f};
    line->setPositions(points);
    line->setPositionCount(int(points.size()));
    if (rotate) object->transform().setAngleZ(angle);
}

}  // namespace

void LineSubLightning::CreateSubLightning(const std::vector<engine::Vec3>& points, engine::Color colour, float a,
                                          float sizeLine, float sizeLine_glow, float maxTimeLife,
                                          const std::string& nameLayer, int sortLayer) {
    startRend = lineOf(StartPointSp);
    centerRend = lineOf(CenterPointSp);
    endRend = lineOf(EndPointSp);
    startRend_glow = lineOf(StartPointSp_glow);
    centerRend_glow = lineOf(CenterPointSp_glow);
    endRend_glow = lineOf(EndPointSp_glow);
    // Until this is set, update leaves the object alone, so an unused one neither ages nor
    // disappears.
    isStart = true;

    std::vector<engine::Vec2> flatPoints;
    flatPoints.reserve(points.size());
    for (const auto& p : points) flatPoints.push_back(flat(p));
    for (engine::LineRenderer* centre : {centerRend, centerRend_glow}) {
        if (!centre) continue;
        centre->setPositions(flatPoints);
        centre->setPositionCount(int(flatPoints.size()));
    }

    if (!points.empty()) {
        // Points of a local-space centre line are offsets from this object; world-space
        // ones are where the caps go already.
        const bool local = centerRend && !centerRend->useWorldSpace;
        const engine::Vec3 origin = local ? transform().position() : engine::Vec3{};
        const engine::Vec3 first = points.front() + origin;
        const engine::Vec3 last = points.back() + origin;
        // A single point has no direction, so the caps then keep the angle they had.
        const bool rotate = points.size() >= 2;
        const float startAngle = rotate ? capAngle(points[0], points[1]) : 0.0f;
        const float endAngle = rotate ? capAngle(points[points.size() - 2], points.back()) : 0.0f;
        setCap(startRend, StartPointSp, first, 0, -sizeLine / 2.0f, startAngle, rotate);
        setCap(startRend_glow, StartPointSp_glow, first, 0, -sizeLine_glow / 2.0f, startAngle, rotate);
        setCap(endRend, EndPointSp, last, 1, sizeLine / 2.0f, endAngle, rotate);
        setCap(endRend_glow, EndPointSp_glow, last, 1, sizeLine_glow / 2.0f, endAngle, rotate);
    }

    for (engine::LineRenderer* line : {startRend, centerRend, endRend}) {
        if (!line) continue;
        line->setSortingLayer(nameLayer);
        line->sortingOrder = sortLayer;
        line->setWidth(sizeLine, sizeLine);
    }
    for (engine::LineRenderer* glow : {startRend_glow, centerRend_glow, endRend_glow}) {
        if (!glow) continue;
        glow->setSortingLayer(nameLayer);
        // One order lower than the core lines, so the glow lies behind them.
        glow->sortingOrder = sortLayer - 1;
        glow->setWidth(sizeLine_glow, sizeLine_glow);
    }

    start_a = a;
    color_glow = colour;
    // Dimmer branches also die sooner: with a 0.6 s life and a = 2/3, the branch lasts 0.4 s.
    MaxTimeLife = maxTimeLife * a;
    SetColor();
}

void LineSubLightning::SetColor() {
    // With start_a 1 and a life of 0.6, t = 0.45 gives a glow alpha of 0.25 and a centre alpha of
    // 0.5. A life of zero or less gives 0 instead of a division by zero.
    const float glowAlpha = MaxTimeLife > 0.0f ? start_a * (MaxTimeLife - t) / MaxTimeLife : 0.0f;
    const float centreAlpha = glowAlpha * 2.0f;
    for (engine::LineRenderer* glow : {startRend_glow, centerRend_glow, endRend_glow})
        if (glow) glow->properties.setColor(engine::material_property::kColor, color_glow.withAlpha(glowAlpha));
    for (engine::LineRenderer* line : {startRend, centerRend, endRend})
        if (line) line->properties.setColor(engine::material_property::kColor, color_center.withAlpha(centreAlpha));
}

void LineSubLightning::update() {
    // Removal waits for the update after the life runs out, so the last colours set are the fully
    // faded ones.
    if (IsEnd) {
        for (engine::LineRenderer* line : gameObject().getComponentsInChildren<engine::LineRenderer>(true))
            line->properties.clear();
        engine::Object::destroy(&gameObject());
        return;
    }
    if (!isStart) return;
    t += world().time().unscaledDeltaTime();
    if (t >= MaxTimeLife) {
        // Holding t at the limit keeps the alpha from going negative.
        t = MaxTimeLife;
        IsEnd = true;
    }
    SetColor();
}

void Lightning::Create(engine::Vec3 startPos, engine::Vec3 endPos) {
    StartPos = startPos;
    EndPos = endPos;
    HasStart = true;
    HasEnd = false;
    time = 0.0f;
    deltaTime = 0.0f;
    CreateM(StartPos, EndPos);
}

void Lightning::BuildBranches(engine::Vec3 start, engine::Vec3 end) {
    engine::Random& random = world().random();
    deltaTime = 0.0f;
    molniya2.clear();
    // The main bolt is always branch 0 and starts as one straight segment.
    molniya2.push_back({ListLineSubLightning{start, end, 1.0f, WidthLightning, WidthLightningGlow}});

    // The largest sideways shift grows with the bolt's length and halves after each pass:
    // OffsetLine 0.1 over a length of 4 with no extra gives 0.2, 0.1, 0.05 and so on.
    float amplitude = OffsetLine * ((end - start).length() * 0.5f + OffsetPlusDistanseLine);
    for (int pass = 0; pass < QuantityIterations; ++pass) {
        // The count is taken before the loop, so side branches born in this pass are first split
        // in the next one.
        const std::size_t branches = molniya2.size();
        for (std::size_t b = 0; b < branches; ++b) {
            // The segments are moved out because the push_back for a side branch may reallocate
            // molniya2; a reference into it would then dangle.
            std::vector<ListLineSubLightning> old = std::move(molniya2[b]);
            std::vector<ListLineSubLightning> split;
            split.reserve(old.size() * 2);
            for (const ListLineSubLightning& segment : old) {
                engine::Vec3 along = segment.endP - segment.startP;
                float length = along.length();
                // A nearly zero-length segment gets a zero direction, so it is split without
                // displacement.
                engine::Vec3 d = length > 0.00001f ? along / length : engine::Vec3{};
                engine::Vec3 displacement;
                if (TypeModeLightning == TypeMode::_2D) {
                    float r = random.range(-amplitude, amplitude);
                    // This is the direction turned a quarter round and scaled by r: (1, 0) with r
                    // = 0.1 moves the midpoint by (0, -0.1).
                    displacement = {d.y * r, -d.x * r, 0.0f};
                } else {
                    float ax = float(random.range(0, 360));
                    float ay = float(random.range(0, 360));
                    float az = float(random.range(0, 360));
                    engine::Vec3 across{-d.y, d.x, d.z};
                    displacement = engine::Quaternion::euler(ax, ay, az) * across * random.range(-amplitude, amplitude);
                }
                engine::Vec3 mid = segment.startP + along * 0.5f + displacement;
                // Both halves share mid, so a branch stays one unbroken chain, which CreateM
                // relies on. Five passes turn the main bolt into 32 segments.
                split.push_back({segment.startP, mid, segment.a, segment.widthLightning, segment.widthLightning_glow});
                split.push_back({mid, segment.endP, segment.a, segment.widthLightning, segment.widthLightning_glow});

                // A chance of zero is tested first, so no random number is drawn for it.
                if (ProbabilityAdditionalLightning > 0.0f && random.value() <= ProbabilityAdditionalLightning) {
                    float angle = random.range(-AngleAdditionalLightning, AngleAdditionalLightning);
                    engine::Quaternion turn = TypeModeLightning == TypeMode::_2D
                                                  ? engine::Quaternion::euler(0.0f, 0.0f, angle)
                                                  : engine::Quaternion::euler(angle, angle, angle);
                    // The side branch carries on from the first half's direction, turned by the
                    // random angle and scaled: a half of length 1 with scale 0.7 gives a branch of
                    // 0.7.
                    engine::Vec3 branchEnd = mid + (turn * (mid - segment.startP)) * LengthScaleAdditionalLightning;
                    molniya2.push_back({ListLineSubLightning{mid, branchEnd, segment.a / 1.5f,
                                                             segment.widthLightning / 2.5f,
                                                             segment.widthLightning_glow / 1.5f}});
                }
            }
            molniya2[b] = std::move(split);
        }
        amplitude *= 0.5f;
    }
}

void Lightning::CreateM(engine::Vec3 start, engine::Vec3 end) {
    BuildBranches(start, end);
    // Without a line template the branches are still built, but nothing is drawn.
    if (!MolniyaLych) return;
    for (const auto& branch : molniya2) {
        if (branch.empty()) continue;
        std::vector<engine::Vec3> points;
        points.reserve(branch.size() + 1);
        points.push_back(branch.front().startP);
        // Neighbouring segments share an end, so one start plus every endP gives the polyline: 32
        // segments make 33 points.
        for (const auto& segment : branch) points.push_back(segment.endP);
        // Made as a child of this object, which is how onDisable finds the line again.
        engine::Object& copy = engine::Object::instantiate(*MolniyaLych, &transform());
        if (auto* sub = copy.getComponent<LineSubLightning>())
            sub->CreateSubLightning(points, ColorLightning, branch.front().a, branch.front().widthLightning,
                                    branch.front().widthLightning_glow, MaxTimeLifeSubLightning, SortingLayer,
                                    OrderLayer);
    }
}

void Lightning::update() {
    if (!HasStart) return;
    const float dt = world().time().unscaledDeltaTime();
    time += dt;
    deltaTime += dt;
    if (time >= MaxTimeLifeLightning) {
        // A looping bolt only restarts its clock; otherwise the object is destroyed, and the
        // return prevents another build on the way out.
        if (HasLoop) {
            time = 0.0f;
        } else {
            HasStart = false;
            engine::Object::destroy(&gameObject());
            return;
        }
    }
    // deltaTime is set back to 0 inside BuildBranches, so the wait for the next build starts again
    // there.
    if (!HasEnd && deltaTime >= DeltaTimeNextSubLightning) CreateM(StartPos, EndPos);
}

void Lightning::onDisable() {
    // Skips a LineSubLightning on the bolt's own object, since destroying that would remove the
    // bolt itself.
    for (LineSubLightning* line : gameObject().getComponentsInChildren<LineSubLightning>(true))
        if (&line->gameObject() != &gameObject()) engine::Object::destroy(&line->gameObject());
}

void registerLightningComponents() {
    auto& reg = engine::ComponentRegistry::instance();
    // CreateSubLightning overwrites color_glow and MaxTimeLife, so their template values last only
    // until then; color_center is left as the template set it.
    reg.add<LineSubLightning>("LineSubLightning")
        .field("StartPointSp", &LineSubLightning::StartPointSp)
        .field("CenterPointSp", &LineSubLightning::CenterPointSp)
        .field("EndPointSp", &LineSubLightning::EndPointSp)
        .field("StartPointSp_glow", &LineSubLightning::StartPointSp_glow)
        .field("CenterPointSp_glow", &LineSubLightning::CenterPointSp_glow)
        .field("EndPointSp_glow", &LineSubLightning::EndPointSp_glow)
        .field("color_glow", &LineSubLightning::color_glow)
        .field("color_center", &LineSubLightning::color_center)
        .field("MaxTimeLife", &LineSubLightning::MaxTimeLife);
    // Only settings are bound; the end points, clocks, HasStart and molniya2 are run-time state
    // that Create and the builds fill.
    reg.add<Lightning>("Lightning")
        .field("MolniyaLych", &Lightning::MolniyaLych)
        .field("TypeModeLightning", &Lightning::TypeModeLightning)
        .field("SortingLayer", &Lightning::SortingLayer)
        .field("OrderLayer", &Lightning::OrderLayer)
        .field("MaxTimeLifeLightning", &Lightning::MaxTimeLifeLightning)
        .field("DeltaTimeNextSubLightning", &Lightning::DeltaTimeNextSubLightning)
        .field("MaxTimeLifeSubLightning", &Lightning::MaxTimeLifeSubLightning)
        .field("HasLoop", &Lightning::HasLoop)
        .field("ColorLightning", &Lightning::ColorLightning)
        .field("QuantityIterations", &Lightning::QuantityIterations)
        .field("OffsetLine", &Lightning::OffsetLine)
        .field("OffsetPlusDistanseLine", &Lightning::OffsetPlusDistanseLine)
        .field("AngleAdditionalLightning", &Lightning::AngleAdditionalLightning)
        .field("LengthScaleAdditionalLightning", &Lightning::LengthScaleAdditionalLightning)
        .field("ProbabilityAdditionalLightning", &Lightning::ProbabilityAdditionalLightning)
        .field("WidthLightning", &Lightning::WidthLightning)
        .field("WidthLightningGlow", &Lightning::WidthLightningGlow);
}

}  // namespace ardenfall
