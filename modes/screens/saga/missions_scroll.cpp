#include "modes/screens/saga/missions_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_component.h"
#include "modes/saga/missions_controller.h"
#include "engine/ui/scroll_view.h"

namespace ardenfall {

namespace {

std::size_t CountObjects(const engine::Transform& t) {
    std::size_t n = 1;
    for (const engine::Transform* c : t.children()) n += CountObjects(*c);
    return n;
}

}  // namespace

void MissionsScroll::awake() {
    instance = this;
    projection_.camera = camera;
}

void MissionsScroll::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MissionsScroll::start() {
    projection_.camera = camera;
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
        scrollView = canvas->canvas().findAs<engine::ui::ScrollView>(scrollRect);
        if (!scrollView) {
            auto& view = canvas->canvas().add<engine::ui::ScrollView>(scrollRect);
            view.rect = engine::ui::RectTransform::stretch();
            view.horizontal = false;
            view.movementType = engine::ui::MovementType::Clamped;
            scrollView = &view;
        }
        scrollView->onValueChanged.push_back([this](engine::Vec2) { OnScrolled(); });
    }
    ComputeGeometry();
    if (map) Adopt(*map);
    // The map opens at its near end, the first missions.
    SetNormalizedPosition(0);
}

void MissionsScroll::ComputeGeometry() {
    if (!camera) return;
    camera->RefreshPicture();
    const engine::Vec3 cam = camera->Position();
    const float groundY = background ? background->GroundY() : 0.0f;
    const float a = camera->Pitch();
    backOffset = std::tan((90.0f - a) * 0.017453f) * (cam.y - groundY);
    // The ground plane at the ground's own height: the camera's height above it is what
    // the offset above measured.
    const engine::Vec2 screen = camera->ScreenSize();
    const float w = std::floor(screen.x), h = screen.y;
    // A ray that misses the ground (a camera looking above the horizon) sees a far point.
    auto groundZ = [&](engine::Vec2 s, float fallback) {
        auto hit = camera->GroundThrough(s, groundY);
        return hit ? hit->z : fallback;
    };
    const float g = groundZ({w, std::floor(h / 2)}, cam.z + backOffset);
    const float e = groundZ({w, 0}, g);
    const float f = groundZ({w, h}, g + 1000.0f);
    worldZTopOfCameraOffset = e - cam.z;
    worldZBottomOfCameraOffset = f - cam.z;
    const float minZ = background ? background->minZ : 0.0f;
    const float maxZ = background ? background->maxZ : 0.0f;
    mapBottom = std::fabs(f - g) + minZ;
    mapTop = std::fabs(e - g) + maxZ;
    mapLengthInWorldCoordinates = mapTop - mapBottom;
    if (scrollView && f - g != 0) {
        engine::Rect view = scrollView->viewport().canvasRect();
        if (view.h <= 0) {
            // Not laid out yet (the first frame): the canvas's own size.
            auto* canvas = getComponent<engine::ui::CanvasComponent>();
            const engine::Vec2 ref = canvas ? canvas->canvas().referenceResolution : engine::Vec2{1280, 720};
            view.w = ref.x;
            view.h = ref.y;
        }
        scrollView->content().rect.sizeDelta = {view.w, view.h * mapLengthInWorldCoordinates / (f - g)};
    }
}

float MissionsScroll::NormalizedPosition() const { return scrollView ? scrollView->normalizedPosition().y : position_; }

void MissionsScroll::SetNormalizedPosition(float p) {
    position_ = p;
    if (scrollView) scrollView->setNormalizedPosition({scrollView->normalizedPosition().x, p});
    OnScrolled();
}

void MissionsScroll::OnScrolled() {
    if (!camera) return;
    const float p = NormalizedPosition();
    engine::Vec3 pos = camera->transform().position();
    pos.z = mapBottom + p * (mapTop - mapBottom) - backOffset;
    camera->transform().setPosition(pos);
}

void MissionsScroll::ScrollToNormalizedPosition(float z, bool isInstantMove) {
    const float p = NormalizedPosition();
    SetNormalizedPosition(p + (z - p) * (isInstantMove ? 1.0f : 0.05f));
}

float MissionsScroll::GetNormalizedPositionForZ(float z) const {
    // A map without length (no camera or ground yet) has one position.
    if (mapTop == mapBottom) return 0;
    return (z - mapBottom) / (mapTop - mapBottom);
}

float MissionsScroll::GetRatioOfWorldZUpScreen(float worldZ) const {
    const float camZ = camera ? camera->Position().z : 0.0f;
    if (worldZTopOfCameraOffset == worldZBottomOfCameraOffset) return -1;  // no band: off screen
    return (worldZ - camZ - worldZBottomOfCameraOffset) / (worldZTopOfCameraOffset - worldZBottomOfCameraOffset);
}

void MissionsScroll::Adopt(engine::Object& root) {
    for (engine::Renderer* r : root.getComponentsInChildren<engine::Renderer>(true)) {
        // The ground draws its own slanted strips.
        if (r->getComponent<SagaMapGround>()) continue;
        r->projection = &projection_;
    }
    adoptedCount_ = CountObjects(root.transform());
}

void MissionsScroll::lateUpdate() {
    // Cards and figures made after the map started draw through the camera too.
    if (map && CountObjects(map->transform()) != adoptedCount_) Adopt(*map);
}

void MissionsScroll::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MissionsScroll>("MissionsScroll")
        .field("camera", &MissionsScroll::camera)
        .field("background", &MissionsScroll::background)
        .field("scrollRect", &MissionsScroll::scrollRect)
        .field("map", &MissionsScroll::map);
}

void CullMissionModeCanvasIfOffScreen::awake() {
    missionsScroll = MissionsScroll::instance;
    canvas = getComponent<engine::ui::CanvasComponent>();
}

void CullMissionModeCanvasIfOffScreen::update() {
    if (!missionsScroll || !canvas) return;
    canvas->setEnabled(WithinCullingBand(missionsScroll->GetRatioOfWorldZUpScreen(transform().position().z)));
}

void CullMissionModeCanvasIfOffScreen::registerComponent() {
    engine::ComponentRegistry::instance().add<CullMissionModeCanvasIfOffScreen>("CullMissionModeCanvasIfOffScreen");
}

engine::Vec3 SagaMapCardPosition(std::int32_t index) {
    // The saga's own map positions (list units, y up the list) laid on the ground: across
    // and along the map, the first card 6 units in.
    constexpr float kAcross = 0.0107f;
    const auto& all = MissionsController::SaguMissionPos();
    const engine::Vec2 p = all[static_cast<std::size_t>(std::clamp(index, 0, MissionsController::kMapPositions - 1))];
    return {p.x * kAcross, 0.0f, SagaMapZForListY(p.y)};
}

float SagaMapZForListY(float listY) {
    constexpr float kAlong = 0.0133f;
    return 6.0f + (listY - MissionsController::SaguMissionPos()[0].y) * kAlong;
}

}  // namespace ardenfall
