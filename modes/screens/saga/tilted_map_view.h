#pragma once
// The saga map is a long ground seen from above at a slant, while the engine draws flat.
// This layer is the slanted view: a camera with a position, a downward pitch and a field of
// view that casts rays at the ground and projects map points (x across, y up, z along the
// map) into the flat picture of the scene's orthographic camera, smaller with distance.
// Renderers under the map draw through it (TiltedMapProjection); canvases follow a map
// point (MapCanvasAnchor); the ground is redrawn as the slanted band it covers (SagaMapGround).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/renderer.h"
#include "engine/render/vec2.h"

namespace engine {
class ShapeRenderer;
}
namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class TiltedCamera;

// Where a map point lands in the flat picture.
struct MapProjection {
    engine::Vec2 picture;  // flat world position
    float scale = 0;       // flat units per map unit there
    float depth = 0;       // distance along the view direction (≤ 0: behind the camera)
};

class TiltedCamera : public engine::Component {
public:
    float fieldOfView = 40;  // vertical, degrees

    // Pitch down in degrees: the local rotation's x angle, made positive.
    float Pitch() const;
    engine::Vec3 Position() const;
    // Screen size in pixels and the flat picture the screen shows (from the scene's
    // orthographic main camera when there is one; 1280 x 720 around (0, 0), 5 high otherwise).
    engine::Vec2 ScreenSize() const { return screen_; }
    void RefreshPicture();

    MapProjection Project(engine::Vec3 mapPoint) const;
    // Ray from the camera through a screen point (pixels, bottom-left origin).
    engine::Vec3 RayThrough(engine::Vec2 screenPoint) const;
    // Where that ray meets the ground plane at height groundY; none when it runs level or
    // upwards and never reaches it.
    std::optional<engine::Vec3> GroundThrough(engine::Vec2 screenPoint, float groundY) const;

    void awake() override;
    void start() override { RefreshPicture(); }
    void update() override { RefreshPicture(); }
    static void registerComponent();

private:
    engine::Vec2 screen_{1280, 720};
    engine::Vec2 centre_{};
    float halfHeight_ = 5;
    float pitch_ = 0;
};

// Draws a renderer's object from its map position through the tilted camera: far things
// smaller, higher on the picture and behind near ones.
class TiltedMapProjection : public engine::PlacementProjection {
public:
    const TiltedCamera* camera = nullptr;
    void project(engine::Vec3 worldPosition, engine::Transform2D& flat) const override;
};

// Keeps the widgets of its object's canvas over its map point, scaled with distance.
class MapCanvasAnchor : public engine::Component {
public:
    float size = 1;    // the widgets' scale where one map unit spans 100 pixels
    float height = 0;  // map units above the object's point
    // Canvases draw over the world in their sorting order: the order follows the distance
    // (far first) below this base, so that near boards cover far ones and the map's own
    // scroll (lower still) leaves them the taps that land on them.
    std::int32_t sortingBase = -20000;
    void lateUpdate() override;
    static void registerComponent();

private:
    // The labels' own sizes: the widgets' scale does not reach the font.
    std::vector<std::pair<engine::ui::Text*, int>> texts_;
    bool textsFound_ = false;
};

// The map ground: a band of the ground plane from minZ to maxZ and width wide, drawn as the
// slanted strips the camera sees (alternating colours so that depth reads).
class SagaMapGround : public engine::Component {
public:
    float width = 16;
    float minZ = 0, maxZ = 100;
    float stripe = 4;  // map units per strip
    // Drawn this far beyond both bounds: the scroll's ends look past them.
    float drawnMargin = 30;
    std::string colorA = "#6f9a4c", colorB = "#7aa653", edge = "#4e6e37";
    TiltedCamera* camera = nullptr;

    float GroundY() const;
    void start() override;
    void lateUpdate() override;
    static void registerComponent();

private:
    engine::ShapeRenderer* shape_ = nullptr;
};

}  // namespace ardenfall
