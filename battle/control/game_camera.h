#pragma once
// The battle camera: it only moves along x, between the battlefield's two screen edges, and
// the player drags it through an invisible horizontal scroll view over the battlefield.
// Also how wide the visible battlefield is and whether a point is in view (effects skip
// what nobody would see).
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"
#include "engine/render/vec2.h"

namespace engine::ui {
class ScrollView;
}

namespace ardenfall {

class GameController;

class GameCamera : public engine::Component {
public:
    // Set while the component lives.
    static GameCamera* Instance;

    // The range of the camera's x: centre and width (never negative).
    struct Range {
        float centre = 0.0f;
        float width = 0.0f;
        float min() const { return centre - width / 2.0f; }
        float max() const { return centre + width / 2.0f; }
    };

    // The camera it looks through (the object's own when not set).
    engine::Camera* camera = nullptr;
    // The drag surface; its value changes move the camera. Optional.
    engine::ui::ScrollView* backgroundScrollRect = nullptr;
    // A canvas object to put the drag surface on when none was given (the battle scene's).
    engine::Object* scrollCanvas = nullptr;
    // Run after the player's drag moved the camera (and the level's parallax followed it).
    std::function<void()> onScrolled;

    // Visible width in world units: 2 x orthographic size x aspect; 0 without a camera.
    float ScreenWidth() const;
    // x strictly within half a screen width of the camera's x; y and z are not tested.
    bool IsOnScreen(float x, float y, float z) const;

    // The camera's range from the screen edges' colliders, and the drag surface sized to
    // the battlefield at the screen's pixel scale.
    void SetUpScrollRect();
    // Moves a share `lerp` (clamped to 0..1) of the way to x, kept inside the range; the
    // drag surface follows.
    void SetCameraPosition(float x, float lerp);
    // A drag: the normalised scroll position becomes the camera's x (when dragging is
    // allowed), and the level's middleground slides with it.
    void MoveCamera(engine::Vec2 position);
    void ScrollRectMove(engine::Vec2 position) { MoveCamera(position); }

    const Range& cameraBounds() const { return cameraBounds_; }
    float x() const;

    // How far (0..1) the camera has travelled across the foreground, for the middleground's
    // parallax; none when the foreground is no wider than the screen (nothing to travel).
    static std::optional<float> ParallaxFraction(float cameraX, float foregroundMinX, float foregroundWidth,
                                                 float screenWidth);
    // The middleground's x for that fraction inside its moving area; none as above.
    static std::optional<float> ParallaxX(float cameraX, float foregroundMinX, float foregroundWidth, float screenWidth,
                                          float movingAreaMinX, float movingAreaWidth);

    // The "GameCamera" template fields; idempotent.
    static void registerComponents();

    void awake() override;
    void start() override;
    // A resized window shows more or less of the field: the range and the drag surface
    // follow the new width, and the view stays inside the range.
    void lateUpdate() override;
    void onDestroy() override;

private:
    engine::Camera* view() const;
    void setX(float x);

    GameController* gameController_ = nullptr;
    Range cameraBounds_;
    // The screen width (world units) the range was set up for.
    float setUpWidth_ = -1.0f;
    // Set while the camera moves the drag surface itself, so the echo is not taken as a drag.
    bool settingScroll_ = false;
};

}  // namespace ardenfall
