#pragma once
// Orthographic 2D camera: where it looks (x, y), how much it shows (orthographic size =
// half the visible height in world units), and which part of the target it fills.
// As a component it looks from its object's position and joins the world's render system
// while enabled; on its own (tests, tools) `position` is set directly.
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/render_device.h"
#include "engine/render/vec2.h"

namespace engine {

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;
    ~Camera() override;

    Vec2 position;
    // Cameras render in ascending depth; the main camera is the one tagged "MainCamera"
    // (else the first enabled one).
    float depth = 0;
    float orthographicSize = 5.0f;
    // Normalised viewport in the target: (0, 0) bottom-left, (1, 1) top-right.
    Rect viewport{0, 0, 1, 1};
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    bool clearBackground = true;
    // Off-screen target to render into (kNoTexture: the window).
    TextureId targetTexture = kNoTexture;

    // Pixel size of the target the camera renders into; set by whoever renders it.
    void setTargetSize(Vec2 pixels) { targetSize_ = pixels; }
    Vec2 targetSize() const { return targetSize_; }

    // Viewport in target pixels (top-left origin).
    Rect pixelRect() const;
    float aspect() const;
    // Visible extents in world units.
    float visibleHeight() const { return orthographicSize * 2.0f; }
    float visibleWidth() const { return visibleHeight() * aspect(); }
    Bounds visibleBounds() const;

    // Screen positions are target pixels with the origin at the top-left.
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    // Screen positions as the game's input reports them: origin bottom-left.
    Vec2 worldToScreenBottomLeft(Vec2 world) const;
    Vec2 screenBottomLeftToWorld(Vec2 screen) const;
    // World units per pixel (same on both axes).
    float unitsPerPixel() const;

    // The main camera of the current world's render system (nullptr without one).
    static Camera* main();
    void syncPosition();
    void onEnable() override;
    void onDisable() override;

private:
    Vec2 targetSize_{1280, 720};
    bool onObject_ = false;
};

}  // namespace engine
