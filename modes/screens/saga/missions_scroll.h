#pragma once
// The saga map's scroll: a vertical scroll view drives the tilted camera along the map's
// depth (world z), and tells where a ground point lies on the screen (0 at the top edge,
// 1 at the bottom edge, beyond when off screen). Culled canvases and pop-ins read that ratio.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "modes/screens/saga/tilted_map_view.h"

namespace engine {
class Object;
}
namespace engine::ui {
class ScrollView;
class CanvasComponent;
}  // namespace engine::ui

namespace ardenfall {

class MissionsScroll : public engine::Component {
public:
    // --- scene data
    TiltedCamera* camera = nullptr;
    SagaMapGround* background = nullptr;
    // The scroll view in this object's canvas; made (full screen, vertical) when missing.
    std::string scrollRect = "MapScroll";
    // Renderers under this object draw through the tilted camera.
    engine::Object* map = nullptr;

    // --- computed when it starts
    engine::ui::ScrollView* scrollView = nullptr;
    float backOffset = 0;
    float mapTop = 0, mapBottom = 0;
    float mapLengthInWorldCoordinates = 0;
    float worldZTopOfCameraOffset = 0;     // ground seen at the screen's bottom edge
    float worldZBottomOfCameraOffset = 0;  // ground seen at the screen's top edge

    static inline MissionsScroll* instance = nullptr;

    void ComputeGeometry();
    void OnScrolled();
    void ScrollToNormalizedPosition(float z, bool isInstantMove);
    float GetNormalizedPositionForZ(float z) const;
    float GetRatioOfWorldZUpScreen(float worldZ) const;
    // The vertical normalised position (the scroll view's, or its own without one).
    float NormalizedPosition() const;
    void SetNormalizedPosition(float p);
    // Makes the renderers under `root` draw through the tilted camera.
    void Adopt(engine::Object& root);
    const TiltedMapProjection& Projection() const { return projection_; }

    void awake() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    static void registerComponent();

private:
    TiltedMapProjection projection_;
    float position_ = 0;
    std::size_t adoptedCount_ = static_cast<std::size_t>(-1);
};

// True when a ratio lies within half the visible band of either screen edge.
constexpr bool WithinCullingBand(float ratio) { return ratio > -0.5f && ratio < 1.5f; }

// Shows a map label's canvas only near the visible band.
class CullMissionModeCanvasIfOffScreen : public engine::Component {
public:
    MissionsScroll* missionsScroll = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;
    void awake() override;
    void update() override;
    static void registerComponent();
};

// Map position of a mission card (x across, z along the map) by its number: the path winds
// from side to side up the map.
engine::Vec3 SagaMapCardPosition(std::int32_t index);
// The map depth (z) of a list height of the saga menu (its map positions' units).
float SagaMapZForListY(float listY);

}  // namespace ardenfall
