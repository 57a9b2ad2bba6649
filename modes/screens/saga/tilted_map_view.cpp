/*
 * Turns points of a slanted map into positions, sizes and draw order in the flat picture.
 * TiltedCamera combines its own position and pitch with a copy of the main camera's picture, taken
 * again at every update. The renderer projection, the canvas anchor and the ground all go through
 * Project, so they agree on where a map point lands. The anchor finds the camera through
 * MissionsScroll::instance, and the ground does so when its own field is empty; without a camera
 * they change nothing.
 */
#include "modes/screens/saga/tilted_map_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "modes/screens/saga/missions_scroll.h"

namespace ardenfall {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The view's right axis is not stored: the camera is only pitched, never turned sideways, so right
// is the map's x axis.
struct Basis {
    engine::Vec3 forward, up;
};

// At 0 degrees forward is (0, 0, 1) and up is (0, 1, 0); at 90 degrees forward is straight down,
// (0, -1, 0), and up points along the map, (0, 0, 1).
Basis BasisFor(float pitchDegrees) {
    const float s = std::sin(pitchDegrees * kDegToRad), c = std::cos(pitchDegrees * kDegToRad);
    return {{0, -s, c}, {0, c, s}};
}

// Goes through the whole widget tree and notes each label with the font size it has now, so it
// must run before any label is resized.
void CollectTexts(engine::ui::Widget& w, std::vector<std::pair<engine::ui::Text*, int>>& out) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(&w)) out.emplace_back(t, t->style.size);
    for (const auto& c : w.children()) CollectTexts(*c, out);
}

// Text that does not parse as a colour gives white.
engine::Color ColorOf(const std::string& hex) { return engine::parseHexColor(hex).value_or(engine::Color::white()); }

}  // namespace

float TiltedCamera::Pitch() const { return pitch_; }

engine::Vec3 TiltedCamera::Position() const { return transform().position(); }

// The angle may arrive as 0 to 360: 330 becomes -30 and then 30, the same pitch as 30. The pitch
// is read only here, so turning the object later does not change the view.
void TiltedCamera::awake() {
    float x = transform().localEulerAngles().x;
    if (x > 180) x -= 360;
    pitch_ = std::fabs(x);
    RefreshPicture();
}

// Without a main camera the last known values stay, at first the defaults of the fields.
void TiltedCamera::RefreshPicture() {
    if (engine::Camera* flat = engine::Camera::main()) {
        screen_ = flat->targetSize();
        centre_ = flat->position;
        halfHeight_ = flat->orthographicSize;
    }
}

// Perspective division: scale falls with depth. With a field of view of 90 degrees and a half
// height of 5, a point 10 ahead gets scale 0.5 and one 20 ahead 0.25.
MapProjection TiltedCamera::Project(engine::Vec3 p) const {
    const Basis b = BasisFor(pitch_);
    const engine::Vec3 v = p - Position();
    MapProjection out;
    out.depth = engine::dot(v, b.forward);
    // Keeps the division below away from zero. The result then has scale 0 and no usable picture
    // position, so callers test depth first.
    if (out.depth <= 1e-3f) return out;
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    out.scale = halfHeight_ / (out.depth * tanHalf);
    out.picture = centre_ + engine::Vec2{v.x * out.scale, engine::dot(v, b.up) * out.scale};
    return out;
}

// The reverse of Project: pixels become -1 to 1 across the screen (x = 960 of 1280 gives 0.5),
// then slopes along the view's axes. A screen side of zero counts as its centre.
engine::Vec3 TiltedCamera::RayThrough(engine::Vec2 s) const {
    const Basis b = BasisFor(pitch_);
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float aspect = screen_.y > 0 ? screen_.x / screen_.y : 1.0f;
    const float nx = screen_.x > 0 ? 2 * s.x / screen_.x - 1 : 0;
    const float ny = screen_.y > 0 ? 2 * s.y / screen_.y - 1 : 0;
    return (b.forward + engine::Vec3{1, 0, 0} * (nx * tanHalf * aspect) + b.up * (ny * tanHalf)).normalized();
}

std::optional<engine::Vec3> TiltedCamera::GroundThrough(engine::Vec2 s, float groundY) const {
    const engine::Vec3 dir = RayThrough(s);
    const engine::Vec3 from = Position();
    if (dir.y >= -1e-5f) return std::nullopt;
    // Solves from.y + t * dir.y = groundY: from height 10 down to 0 with dir.y = -0.5, t is 20. A
    // negative t means the plane lies above the camera.
    const float t = (groundY - from.y) / dir.y;
    if (t < 0) return std::nullopt;
    return from + dir * t;
}

void TiltedCamera::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<TiltedCamera>("TiltedCamera")
        .field("fieldOfView", &TiltedCamera::fieldOfView);
}

// Position and z are replaced but scale is multiplied, so flat has to come in with the object's
// own scale on each call. Without a camera it stays as it was.
void TiltedMapProjection::project(engine::Vec3 worldPosition, engine::Transform2D& flat) const {
    if (!camera) return;
    const MapProjection p = camera->Project(worldPosition);
    if (p.depth <= 1e-3f) {
        // Behind the camera: nothing to draw.
        flat.scale = {0, 0};
        return;
    }
    flat.position = p.picture;
    flat.scale = flat.scale * p.scale;
    // The engine draws larger z first: far before near.
    flat.z = p.depth;
}

void MapCanvasAnchor::lateUpdate() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    MissionsScroll* scroll = MissionsScroll::instance;
    if (!canvas || !scroll || !scroll->camera) return;
    const TiltedCamera& cam = *scroll->camera;
    const MapProjection p = cam.Project(transform().position() + engine::Vec3{0, height, 0});
    engine::ui::Canvas& root = canvas->canvas();
    engine::Camera* flat = engine::Camera::main();
    engine::Vec2 screen = cam.ScreenSize();
    // Used when there is no main camera: the middle of the screen, and a picture 10 units high, so
    // 720 pixels give 72 per unit.
    engine::Vec2 pixel{screen.x * 0.5f, screen.y * 0.5f};
    float perUnit = screen.y / 10.0f;
    if (flat) {
        pixel = flat->worldToScreenBottomLeft(p.picture);
        perUnit = 1.0f / flat->unitsPerPixel();
    }
    const float canvasScale = root.scaleFactor() > 0 ? root.scaleFactor() : 1.0f;
    // At p.scale 0.5, 72 pixels per unit and size 1, a map unit spans 36 pixels and the widgets
    // get scale 0.36.
    const float scale = std::max(0.0f, p.scale * perUnit * size / 100.0f);
    // Tenths of a map unit decide the order: depth 12.5 lies 125 below the base. The cap on depth
    // keeps the order within 10000 of it.
    root.sortingOrder = sortingBase - static_cast<std::int32_t>(std::min(p.depth, 1000.0f) * 10.0f);
    // Done once, because a second pass would take resized labels for their base sizes. Labels
    // added later are not picked up.
    if (!textsFound_) {
        textsFound_ = true;
        CollectTexts(root, texts_);
    }
    // A few sizes only, each a third apart: every size change lays the label out and draws its
    // glyphs anew, which costs more than the whole map's logic.
    const int step =
        std::clamp(static_cast<int>(std::lround(std::log(std::max(scale, 1e-3f)) / std::log(1.33f))), -4, 2);
    // Scale 0.5 rounds to step -2 and gives about 0.57, so a label of size 30 is set to 17.
    const float stepScale = std::pow(1.33f, static_cast<float>(step));
    for (auto& [text, base] : texts_) {
        const int sized = std::max(8, static_cast<int>(std::lround(static_cast<float>(base) * stepScale)));
        if (text->style.size != sized) text->style.size = sized;
    }
    for (const auto& w : root.children()) {
        // Anchored to the bottom-left corner, the point from which pixel is counted; dividing by
        // the canvas scale turns pixels into canvas units.
        w->rect.anchorMin = w->rect.anchorMax = {0, 0};
        w->rect.anchoredPosition = pixel * (1.0f / canvasScale);
        w->rect.localScale = {scale, scale};
        // Written on every pass, so hiding one of these widgets from elsewhere does not last.
        w->active = p.depth > 1e-3f;
    }
}

void MapCanvasAnchor::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MapCanvasAnchor>("MapCanvasAnchor")
        .field("size", &MapCanvasAnchor::size)
        .field("height", &MapCanvasAnchor::height)
        .field("sortingBase", &MapCanvasAnchor::sortingBase);
}

float SagaMapGround::GroundY() const { return transform().position().y; }

void SagaMapGround::start() {
    shape_ = getComponent<engine::ShapeRenderer>();
    if (!shape_) shape_ = &gameObject().addComponent<engine::ShapeRenderer>();
    shape_->sortingOrder = -100;
    lateUpdate();
}

void SagaMapGround::lateUpdate() {
    if (!shape_) return;
    // A camera that is already set wins; the scroll's is taken once and then kept.
    if (!camera && MissionsScroll::instance) camera = MissionsScroll::instance->camera;
    if (!camera) return;
    // The shape is drawn in flat world units around the renderer's own placement.
    const engine::Vec3 origin = transform().position();
    const float y = origin.y;
    const float cz = camera->Position().z;
    // Only the strips in front of the camera and within sight.
    const float lowZ = minZ - drawnMargin;
    const float nearZ = std::max(lowZ, cz + 0.5f);
    const float farZ = std::min(maxZ + drawnMargin, cz + 80.0f);
    std::vector<engine::ShapeSpec> shapes;
    if (farZ > nearZ) {
        // Strips are counted from lowZ, not from the camera, so edges and colours stay put on the
        // map while the view moves. With lowZ -30, nearZ 3.5 and stripe 4 the first is strip 8,
        // from 2 to 6, cut to start at 3.5.
        const float firstStripe = std::floor((nearZ - lowZ) / stripe);
        for (float k = firstStripe;; k += 1) {
            float z0 = std::max(nearZ, lowZ + k * stripe), z1 = std::min(farZ, lowZ + (k + 1) * stripe);
            if (z0 >= farZ) break;
            if (z1 <= z0) continue;
            const float hx = width * 0.5f;
            MapProjection a = camera->Project({origin.x - hx, y, z0}), b = camera->Project({origin.x + hx, y, z0});
            MapProjection c = camera->Project({origin.x + hx, y, z1}), d = camera->Project({origin.x - hx, y, z1});
            // Both ends of an edge have the same y and z and therefore the same depth, so the left
            // corners speak for the right ones.
            if (a.depth <= 0 || d.depth <= 0) continue;
            engine::ShapeSpec strip;
            strip.kind = engine::ShapeSpec::Kind::Polygon;
            // Relative to the renderer's own flat placement (the object's x, y).
            const engine::Vec2 o{origin.x, origin.y};
            a.picture -= o, b.picture -= o, c.picture -= o, d.picture -= o;
            strip.points = {a.picture, b.picture, c.picture, d.picture};
            strip.color = ColorOf(static_cast<long long>(k) % 2 == 0 ? colorA : colorB);
            shapes.push_back(std::move(strip));
            // The path's verges.
            for (float side : {-1.0f, 1.0f}) {
                engine::ShapeSpec verge;
                verge.kind = engine::ShapeSpec::Kind::Stroke;
                verge.points = {side < 0 ? a.picture : b.picture, side < 0 ? d.picture : c.picture};
                verge.width = 0.06f;
                verge.color = ColorOf(edge);
                shapes.push_back(std::move(verge));
            }
        }
    }
    // An empty list is set too, which clears the last drawing when no strip is in range.
    shape_->setShapes(std::move(shapes));
}

void SagaMapGround::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SagaMapGround>("SagaMapGround")
        .field("width", &SagaMapGround::width)
        .field("minZ", &SagaMapGround::minZ)
        .field("maxZ", &SagaMapGround::maxZ)
        .field("stripe", &SagaMapGround::stripe)
        .field("drawnMargin", &SagaMapGround::drawnMargin)
        .field("colorA", &SagaMapGround::colorA)
        .field("colorB", &SagaMapGround::colorB)
        .field("edge", &SagaMapGround::edge)
        .field("camera", &SagaMapGround::camera);
}

}  // namespace ardenfall
